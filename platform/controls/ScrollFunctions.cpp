// SetScrollPos, GetScrollPos, SetScrollRange, GetScrollRange.
#include "platform/controls/ControlClass.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/WindowScrollValues.h"

#include <algorithm>

namespace controls {

namespace {

    // Gives null for SB_HORZ and SB_VERT, which sends the callers on to the window's own bars. An
    // SB_CTL without a control ends up there too, and windowScrollRange refuses it with null.
    ScrollBar* scrollBarControl(HWND window, int bar)
    {
        return bar == SB_CTL ? ControlClass<ScrollBar>::find(window) : nullptr;
    }

}

}

using namespace controls;

int SetScrollPos(HWND window, int bar, int position, BOOL redraw)
{
    if (ScrollBar* control = scrollBarControl(window, bar))
        return control->setPosition(position, redraw);
    ScrollRange* range = windowScrollRange(window, bar);
    if (!range)
        return 0;
    int previous = range->position;
    // With a range of 0 to 100, a request for 130 stores 100. The change is announced only if the
    // stored value differs, so asking for 130 again draws nothing.
    range->position = std::clamp(position, range->minimum, std::max(range->minimum, range->maximum));
    if (range->position != previous)
        windowScrollRangeChanged(window, bar, ScrollChange::Position, redraw);
    return previous;
}

int GetScrollPos(HWND window, int bar)
{
    if (ScrollBar* control = scrollBarControl(window, bar))
        return control->range().position;
    ScrollRange* range = windowScrollRange(window, bar);
    return range ? range->position : 0;
}

void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw)
{
    if (ScrollBar* control = scrollBarControl(window, bar)) {
        control->setRange(minimum, maximum, redraw);
        return;
    }
    ScrollRange* range = windowScrollRange(window, bar);
    if (!range)
        return;
    // Limits given in reverse are put in order, since the clamp below needs minimum <= maximum. A
    // position of 80 becomes 50 when the range shrinks to 0 to 50.
    range->minimum = std::min(minimum, maximum);
    range->maximum = std::max(minimum, maximum);
    range->position = std::clamp(range->position, range->minimum, range->maximum);
    windowScrollRangeChanged(window, bar, ScrollChange::Range, redraw);
}

void GetScrollRange(HWND window, int bar, int* minimum, int* maximum)
{
    // Stands in when neither a control nor a window bar is found, so the caller reads 0 and 0.
    // Either output pointer may be null.
    ScrollRange empty;
    const ScrollRange* range = nullptr;
    if (ScrollBar* control = scrollBarControl(window, bar))
        range = &control->range();
    else
        range = windowScrollRange(window, bar);
    if (!range)
        range = &empty;
    if (minimum)
        *minimum = range->minimum;
    if (maximum)
        *maximum = range->maximum;
}
