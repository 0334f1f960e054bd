// Splitting a script line into its arguments and writing arguments back
// as a line: ASCII spaces and tabs separate, double quotes protect spaces,
// tabs and quotes; inside quotes \" stands for a quote and \\ for a
// backslash, and every other backslash is kept as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop::script {

// The arguments of `line`, or nothing with `error` set when a quote is
// left open.
std::optional<std::vector<std::string>> splitArguments(std::string_view line, std::string& error);

// `argument` quoted when it needs to be, so that splitArguments gives it back.
std::string quoteArgument(std::string_view argument);
std::string joinArguments(const std::vector<std::string>& arguments);

}
