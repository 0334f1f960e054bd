// The ranges and positions of the standard scroll bars of ordinary
// windows (SB_HORZ, SB_VERT). They are kept for the program to read back;
// the bars themselves are not drawn.
#pragma once

#include "platform/controls/ScrollBarLayout.h"
#include "platform/user/User.h"

namespace controls {

ScrollRange* windowScrollRange(HWND window, int bar);
void forgetWindowScrollRanges();

}
