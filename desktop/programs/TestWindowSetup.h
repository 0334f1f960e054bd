// What a start of the test program `window` asks for, from its arguments.
#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct TestWindowSetup {
    std::string title;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    COLORREF color = RGB(255, 255, 255);
    bool caption = false;
    bool topmost = false;
    int hideCursor = 0; // how often to call ShowCursor(FALSE) at the start
    bool grab = false; // take the capture on every left and right press
};

// TITLE L T W H [color=RRGGBB] [caption] [topmost] [hidecursor=N] [grab]
std::optional<TestWindowSetup> parseTestWindowArguments(const std::vector<std::string>& arguments, std::string& error);

// What is wrong with the arguments of `start window`; empty when nothing.
std::string checkTestWindowArguments(const std::vector<std::string>& arguments);

}
