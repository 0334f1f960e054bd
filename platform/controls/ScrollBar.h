// The SCROLLBAR class (SBS_HORZ, SBS_VERT). The bar only reports what the
// user does, with WM_HSCROLL or WM_VSCROLL to its parent: a line or page
// step on a press, SB_THUMBTRACK while the thumb is dragged and
// SB_THUMBPOSITION where it is let go, SB_TOP and SB_BOTTOM for Home and
// End, and SB_ENDSCROLL after each. The parent moves the thumb with
// SetScrollPos.
#pragma once

#include "platform/controls/ScrollBarPainter.h"
#include "platform/controls/ScrollTracker.h"
#include "platform/user/User.h"

namespace controls {

class ScrollBar {
public:
    explicit ScrollBar(HWND window);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    const ScrollRange& range() const { return m_range; }
    int setPosition(int position, BOOL redraw);
    void setRange(int minimum, int maximum, BOOL redraw);

private:
    Orientation orientation() const;
    ScrollBarLayout layout() const;
    int alongOf(LPARAM lParam) const;

    void alignToStyle();
    void onButtonDown(int along);
    void onMouseMove(int along);
    void onButtonUp();
    void onKey(UINT key, bool press);
    void report(const ScrollReport& report);
    void paint(HDC dc);

    HWND m_window;
    ScrollRange m_range;
    bool m_focused = false;
    ScrollTracker m_tracker;
};

}
