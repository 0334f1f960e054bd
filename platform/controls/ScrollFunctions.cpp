// SetScrollPos, GetScrollPos, SetScrollRange, GetScrollRange.
#include "platform/controls/ControlClass.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/WindowScrollValues.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace controls {

namespace {

    std::unordered_map<HWND, std::array<ScrollRange, 2>>& windowRanges()
    {
        static std::unordered_map<HWND, std::array<ScrollRange, 2>> ranges;
        return ranges;
    }

    ScrollBar* scrollBarControl(HWND window, int bar)
    {
        return bar == SB_CTL ? ControlClass<ScrollBar>::find(window) : nullptr;
    }

}

ScrollRange* windowScrollRange(HWND window, int bar)
{
    if ((bar != SB_HORZ && bar != SB_VERT) || !IsWindow(window))
        return nullptr;
    auto [it, added] = windowRanges().try_emplace(window);
    if (added) {
        // A window made with a standard bar starts with the range 0 to 100.
        LONG style = GetWindowLong(window, GWL_STYLE);
        if (style & WS_HSCROLL)
            it->second[SB_HORZ].maximum = 100;
        if (style & WS_VSCROLL)
            it->second[SB_VERT].maximum = 100;
    }
    return &it->second[static_cast<size_t>(bar)];
}

void forgetWindowScrollRanges()
{
    windowRanges().clear();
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
    range->position = std::clamp(position, range->minimum, std::max(range->minimum, range->maximum));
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
    range->minimum = std::min(minimum, maximum);
    range->maximum = std::max(minimum, maximum);
    range->position = std::clamp(range->position, range->minimum, range->maximum);
}

void GetScrollRange(HWND window, int bar, int* minimum, int* maximum)
{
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
