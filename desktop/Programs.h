// The programs bundled with the session (ORVEN, the test program `window`,
// later the slide viewer): what scripts and the front end start by name,
// each with its entry point and its module of resources. Every start is a
// new task of the program.
#pragma once

#include "platform/kernel/Module.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desktop {

// Checks the arguments that follow `start NAME` in a script; returns an
// empty text when they are right, else what is wrong with them.
using ArgumentCheck = std::string (*)(const std::vector<std::string>& arguments);

// Keys that the state dump adds for a top-level window of the program,
// with their values (the slide viewer's "page" and "pages").
using WindowFacts = std::vector<std::pair<std::string, int>> (*)(HWND window);

struct BundledProgram {
    std::string name; // as scripts and the state dump call it: "orven", "window", "slides"
    kernel::TaskEntry entry = nullptr; // null: known by name, but not part of this build
    std::shared_ptr<const kernel::Module> module; // its resources; the task takes the module's name
    kernel::TaskLifetime lifetime = kernel::TaskLifetime::EndsWithEntry;
    ArgumentCheck checkArguments = nullptr; // null: the program takes no arguments
    WindowFacts windowFacts = nullptr; // null: nothing beyond the common keys
};

// A program that stays resident after its entry returns and carries no
// resources: its module is empty and named as the program is.
BundledProgram residentProgram(std::string name, kernel::TaskEntry entry, ArgumentCheck checkArguments);

class ProgramRegistry {
public:
    static ProgramRegistry& the();

    // Adds a program, or replaces the one of the same name.
    void add(BundledProgram program);
    const BundledProgram* find(std::string_view name) const;
    bool isAvailable(std::string_view name) const;

    // What is wrong with starting `name` with `arguments`: empty when the
    // start can go ahead.
    std::string checkStart(std::string_view name, const std::vector<std::string>& arguments) const;

    // Starts a new task of the program, whose entry receives the arguments
    // as its command line (quoted as a script quotes them). Registers the
    // program's module on its first start. Returns the task id, 0 when the
    // program is not available or its module is refused.
    uint32_t start(std::string_view name, const std::vector<std::string>& arguments, int cmdShow);

    // The command line of the start in progress, for an entry point that
    // the task machinery does not hand one; empty outside a start.
    static const std::string& startingCommandLine();

    // The program a task runs, as the state dump names it: the name of
    // the bundled program whose module the task runs, else the task's own
    // name; "desktop" for the system (task 0).
    std::string programOfTask(uint32_t taskId) const;

private:
    std::map<std::string, BundledProgram, std::less<>> m_programs;
};

}
