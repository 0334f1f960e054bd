/*
 * Scans a line once from left to right with a flag for being inside quotes, and does the reverse
 * by quoting whatever the scan would otherwise split or change. The two directions have to agree:
 * a new separator or escape in one needs its match in the other.
 */
#include "desktop/script/Arguments.h"

namespace desktop::script {

namespace {

    bool isSeparator(char c)
    {
        return c == ' ' || c == '\t';
    }

}

std::optional<std::vector<std::string>> splitArguments(std::string_view line, std::string& error)
{
    std::vector<std::string> arguments;
    size_t i = 0;
    while (true) {
        while (i < line.size() && isSeparator(line[i]))
            ++i;
        if (i == line.size())
            return arguments;
        std::string argument;
        bool quoted = false;
        for (; i < line.size() && (quoted || !isSeparator(line[i])); ++i) {
            char c = line[i];
            // Quotes may open and close in mid-argument: a"b c"d is the single argument ab cd.
            if (c == '"') {
                quoted = !quoted;
            } else if (quoted && c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                argument += line[++i];
            } else {
                argument += c;
            }
        }
        if (quoted) {
            error = "unterminated quoted argument";
            return std::nullopt;
        }
        // Pushed even when empty, so "" on the line counts as an argument.
        arguments.push_back(std::move(argument));
    }
}

std::string quoteArgument(std::string_view argument)
{
    bool needsQuotes = argument.empty();
    for (char c : argument) {
        if (isSeparator(c) || c == '"' || c == '\\')
            needsQuotes = true;
    }
    if (!needsQuotes)
        return std::string(argument);
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string joinArguments(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const auto& argument : arguments) {
        // Even an empty argument adds two quotes, so `line` is empty only before the first one.
        if (!line.empty())
            line += ' ';
        line += quoteArgument(argument);
    }
    return line;
}

}
