// Draws a scroll bar: the black outline, the arrow boxes, the track in
// the given brush and the thumb, as a press shows them.
#pragma once

#include "platform/controls/ScrollTracker.h"

namespace controls {

enum class Orientation { Horizontal, Vertical };

void paintScrollBar(HDC dc, const RECT& bounds, Orientation orientation, const ScrollBarLayout& bar,
    const ScrollBarLook& look, HBRUSH track, bool enabled);

}
