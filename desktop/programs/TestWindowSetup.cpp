/*
 * Turns the argument list of a test window into a setup, or into a message about the first bad
 * argument. The title and four numbers are read by position, and whatever follows is taken as
 * options in any order. The check at the end runs the same parser and keeps only its message, so
 * both apply the same rules.
 */
#include "desktop/programs/TestWindowSetup.h"

#include <charconv>
#include <string_view>

namespace desktop {

namespace {

    // The whole text has to be a number: from_chars stops at the first character that does not
    // fit, so "12a" fails the pointer test. `out` may be written even when the range test fails,
    // so use it only after true.
    bool parseNumber(std::string_view text, int minimum, int maximum, int& out)
    {
        auto result = std::from_chars(text.data(), text.data() + text.size(), out);
        return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size() && out >= minimum
            && out <= maximum;
    }

    bool parseColor(std::string_view text, COLORREF& out)
    {
        if (text.size() != 6)
            return false;
        unsigned value = 0;
        auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size())
            return false;
        // COLORREF keeps red in the low byte, so the bytes change places: FF8000 gives red 255,
        // green 128 and blue 0.
        out = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        return true;
    }

}

std::optional<TestWindowSetup> parseTestWindowArguments(const std::vector<std::string>& arguments, std::string& error)
{
    if (arguments.size() < 5) {
        error = "start window expects TITLE L T W H [color=RRGGBB] [caption] [topmost] [hidecursor=N] [grab]";
        return std::nullopt;
    }
    TestWindowSetup setup;
    setup.title = arguments[0];
    const char* names[] = { "left", "top", "width", "height" };
    int* fields[] = { &setup.left, &setup.top, &setup.width, &setup.height };
    for (int i = 0; i < 4; ++i) {
        // Positions may be negative, sizes may not. Argument i + 1 belongs to entry i of both
        // arrays, since the title comes first.
        int minimum = i < 2 ? -32768 : 0;
        if (!parseNumber(arguments[i + 1], minimum, 32767, *fields[i])) {
            error = std::string("bad window ") + names[i] + " '" + arguments[i + 1] + "'";
            return std::nullopt;
        }
    }
    for (size_t i = 5; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        if (option == "caption") {
            setup.caption = true;
        } else if (option == "topmost") {
            setup.topmost = true;
        } else if (option == "grab") {
            setup.grab = true;
        } else if (option.rfind("color=", 0) == 0) {
            // When an option is repeated, the last one wins.
            if (!parseColor(option.substr(6), setup.color)) {
                error = "bad colour '" + std::string(option.substr(6)) + "' (expected RRGGBB in hexadecimal)";
                return std::nullopt;
            }
        } else if (option.rfind("hidecursor=", 0) == 0) {
            if (!parseNumber(option.substr(11), 0, 1000, setup.hideCursor)) {
                error = "bad count in '" + std::string(option) + "' (expected 0 to 1000)";
                return std::nullopt;
            }
        } else {
            error = "unknown window option '" + std::string(option) + "'";
            return std::nullopt;
        }
    }
    return setup;
}

std::string checkTestWindowArguments(const std::vector<std::string>& arguments)
{
    std::string error;
    return parseTestWindowArguments(arguments, error) ? std::string() : error;
}

}
