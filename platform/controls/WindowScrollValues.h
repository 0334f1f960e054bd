// The ranges and positions of the standard scroll bars of ordinary
// windows (SB_HORZ, SB_VERT), which the windowing layer has this library
// draw in the windows' frames and track under the mouse.
#pragma once

#include "platform/controls/ScrollBarLayout.h"
#include "platform/user/User.h"

namespace controls {

ScrollRange* windowScrollRange(HWND window, int bar);

enum class ScrollChange { Position, Range };
// Shows the change: an empty range hides the bar, a range shows it.
void windowScrollRangeChanged(HWND window, int bar, ScrollChange change, BOOL redraw);

void forgetWindowScrollRanges();
void installWindowScrollBars();

}
