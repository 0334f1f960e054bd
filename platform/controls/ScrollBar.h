// The SCROLLBAR class (SBS_HORZ, SBS_VERT). The bar only reports what the
// user does, with WM_HSCROLL or WM_VSCROLL to its parent: a line or page
// step on a press, SB_THUMBTRACK while the thumb is dragged and
// SB_THUMBPOSITION where it is let go, SB_TOP and SB_BOTTOM for Home and
// End, and SB_ENDSCROLL after each. The parent moves the thumb with
// SetScrollPos.
#pragma once

#include "platform/controls/ScrollBarLayout.h"
#include "platform/user/User.h"

namespace controls {

class ScrollBar {
public:
    explicit ScrollBar(HWND window);
    static LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    const ScrollRange& range() const { return m_range; }
    int setPosition(int position, BOOL redraw);
    void setRange(int minimum, int maximum, BOOL redraw);

private:
    bool vertical() const;
    int thickness() const;
    ScrollBarLayout layout() const;
    int alongOf(LPARAM lParam) const;
    RECT span(int start, int end) const;

    void alignToStyle();
    void onButtonDown(int along);
    void onMouseMove(int along);
    void onButtonUp();
    void onKey(UINT key, bool press);
    void report(UINT code, int position = 0);
    void repaintNow();

    void paint(HDC dc);
    void paintArrow(HDC dc, const RECT& box, ScrollPart part, bool enabled);
    void paintThumb(HDC dc, const RECT& box);

    HWND m_window;
    ScrollRange m_range;
    bool m_focused = false;
    ScrollPart m_pressed = ScrollPart::None;
    bool m_pressedInside = false;
    int m_dragOffset = 0; // from the thumb's start to where it was taken
    int m_dragThumb = 0; // the dragged thumb's start
    int m_dragPosition = 0;
};

}
