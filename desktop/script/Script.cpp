/*
 * Delivers a script's commands one at a time with their line numbers. The stream pointer decides
 * how: without it the text is held whole, parsed at the first call and handed out from a list;
 * with it each call reads on until a line gives a command or a fault. Both ways go through
 * parseLine, so the rules for a line are the same.
 */
#include "desktop/script/Script.h"

#include "desktop/Utf8.h"
#include "desktop/script/Arguments.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace desktop::script {

namespace {

    std::vector<std::string> splitLines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(std::move(line));
        return lines;
    }

    bool isBlankOrComment(std::string_view line)
    {
        size_t first = line.find_first_not_of(" \t");
        return first == std::string_view::npos || line[first] == '#';
    }

}

std::unique_ptr<Script> Script::open(const std::string& path, std::string& error)
{
    std::unique_ptr<Script> script(new Script);
    if (path == "-") {
        script->m_name = "<stdin>";
        script->m_stream = &std::cin;
        return script;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read script " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::ostringstream text;
    // For an empty file this sets the fail bit on `text`, not on `file`, so the file opens as a
    // script without lines.
    text << file.rdbuf();
    if (file.bad()) {
        error = "cannot read script " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    script->m_name = path;
    script->m_lines = splitLines(text.str());
    return script;
}

std::string Script::faultText(int line, const std::string& reason) const
{
    return m_name + ":" + std::to_string(line) + ": " + cutToCharacters(reason, MaxFaultCharacters);
}

std::unique_ptr<Script> Script::fromText(std::string name, std::string text)
{
    std::unique_ptr<Script> script(new Script);
    script->m_name = std::move(name);
    script->m_lines = splitLines(text);
    return script;
}

void Script::parseWhole(const ProgramRegistry& programs)
{
    // Parsing happens once, so a later call with other programs changes nothing.
    if (m_parsed)
        return;
    m_parsed = true;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (auto line = parseLine(static_cast<int>(i + 1), std::move(m_lines[i]), programs))
            m_commandLines.push_back(std::move(*line));
    }
    m_lines = {};
}

std::optional<ScriptLine> Script::parseLine(int number, std::string text, const ProgramRegistry& programs)
{
    // The carriage return has to go first: it is no separator, so it would stick to the last
    // argument or make a blank line look like a command.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    if (number == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    ScriptLine line;
    line.number = number;
    // Tested before comments are skipped, so a comment with bad bytes is a fault too.
    if (!isValidUtf8(text)) {
        line.error = "line is not valid UTF-8";
        return line;
    }
    if (isBlankOrComment(text))
        return std::nullopt;
    auto arguments = splitArguments(text, line.error);
    if (arguments)
        line.command = parseCommand(*arguments, programs, line.error);
    return line;
}

std::optional<ScriptLine> Script::next(const ProgramRegistry& programs)
{
    if (!m_stream) {
        parseWhole(programs);
        if (m_nextCommandLine >= m_commandLines.size())
            return std::nullopt;
        // Moving leaves an emptied entry behind; firstFault starts at m_nextCommandLine and so
        // passes over it.
        return std::move(m_commandLines[m_nextCommandLine++]);
    }
    std::string text;
    while (std::getline(*m_stream, text)) {
        // The number goes up for skipped lines as well, so it matches the line's place in the
        // input.
        if (auto line = parseLine(++m_lineNumber, std::move(text), programs))
            return line;
    }
    return std::nullopt;
}

std::optional<ScriptLine> Script::firstFault(const ProgramRegistry& programs)
{
    if (m_stream)
        return std::nullopt;
    parseWhole(programs);
    for (size_t i = m_nextCommandLine; i < m_commandLines.size(); ++i) {
        // This is a copy and the position stays put, so next still returns the line in its turn.
        if (!m_commandLines[i].command)
            return m_commandLines[i];
    }
    return std::nullopt;
}

}
