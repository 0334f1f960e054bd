// The strip's measures shared by its layouts and its hit test: element 0
// and the separator after it take 40 pixels, and every button from element
// 2 on adds 23 (buttons are 24 wide and overlap by one).
#pragma once

namespace strip {

constexpr int kLeadWidth = 40;
constexpr int kButtonStep = 23;

// Width of a strip with this many buttons after the separator.
constexpr int stripWidth(int nButtons)
{
    return kLeadWidth + kButtonStep * nButtons;
}

}
