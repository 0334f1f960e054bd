// Runs the `orven` command as a user would, for the end-to-end tests:
// its own working directory and environment, standard input fed from the
// test, standard output and error collected.
#pragma once

#include "tests/desktop/JsonValue.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop::testing {

struct RunResult {
    int status = -1; // exit status, or -1 when killed by a signal or timed out
    std::string out;
    std::string err;
};

// Variables to set (a value) or to remove (nothing) for the child.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

class OrvenProcess {
public:
    // `binary` is the `orven` under test unless given.
    OrvenProcess(const std::vector<std::string>& arguments, const std::string& workingDirectory,
        const EnvironmentChanges& environment = {}, const std::string& binary = {});
    ~OrvenProcess();
    OrvenProcess(const OrvenProcess&) = delete;
    OrvenProcess& operator=(const OrvenProcess&) = delete;

    bool started() const { return m_pid > 0; }
    int pid() const { return m_pid; }
    void write(const std::string& text);
    void closeInput();
    void sendSignal(int signal);
    // Whether the process has ended, without waiting.
    bool hasEnded();
    // Closes standard input, collects the output and waits for the end,
    // killing the process after `timeoutSeconds`.
    RunResult finish(int timeoutSeconds = 60);

private:
    int m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_err = -1;
    std::optional<int> m_status;
    std::string m_collectedOut;
    std::string m_collectedErr;
};

// The path of the `orven` binary under test.
std::string orvenBinary();

RunResult runOrven(const std::vector<std::string>& arguments, const std::string& workingDirectory,
    const std::string& input = {}, const EnvironmentChanges& environment = {});

// What a session leaves behind, as the tests read it.
// The state dump in `file`; the test fails (and the value is empty) when
// it cannot be read as JSON.
JsonValue readDump(const std::filesystem::path& file);
// The dump's top-level window with this title, or null.
const JsonValue* windowTitled(const JsonValue& dump, const std::string& title);
// A JSON array of integers, such as a rectangle.
std::vector<int64_t> integersOf(const JsonValue& array);

}
