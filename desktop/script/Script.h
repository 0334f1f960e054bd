// A session script: its lines read from a file, or from standard input as
// they are played, each parsed into a command once. Blank lines and
// comments are skipped; a line that does not parse carries its fault.
#pragma once

#include "desktop/script/ScriptCommand.h"

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace desktop::script {

struct ScriptLine {
    int number = 0;
    std::optional<ScriptCommand> command;
    std::string error; // set when there is no command
};

class Script {
public:
    // Reads a whole FILE now; for "-", standard input line by line.
    static std::unique_ptr<Script> open(const std::string& path, std::string& error);
    static std::unique_ptr<Script> fromText(std::string name, std::string text);

    // How faults name the script: its path, or "<stdin>".
    const std::string& name() const { return m_name; }

    // How a fault is reported: "NAME:LINE: REASON", the reason cut to
    // MaxFaultCharacters characters, since it may echo a line of any length.
    static constexpr size_t MaxFaultCharacters = 200;
    std::string faultText(int line, const std::string& reason) const;

    // The next line with a command, parsed; nothing at the end.
    std::optional<ScriptLine> next(const ProgramRegistry& programs);

    // The first line not yet played of a script read whole that does not
    // parse, so that a fault is reported before anything runs. Standard
    // input is only checked line by line as it is played.
    std::optional<ScriptLine> firstFault(const ProgramRegistry& programs);

private:
    Script() = default;
    // A script read whole is parsed at the first look at it; its text
    // is dropped then.
    void parseWhole(const ProgramRegistry& programs);
    static std::optional<ScriptLine> parseLine(int number, std::string text, const ProgramRegistry& programs);

    std::string m_name;
    std::vector<std::string> m_lines; // a script read whole, until it is parsed
    bool m_parsed = false;
    std::vector<ScriptLine> m_commandLines; // its lines with a command or a fault
    size_t m_nextCommandLine = 0;
    std::istream* m_stream = nullptr; // standard input
    int m_lineNumber = 0;
};

}
