/*
 * Turns mouse and keyboard input on a scroll bar control into WM_HSCROLL or WM_VSCROLL messages to
 * its parent. A press, the moves after it and the release pass through m_tracker, which decides
 * what to report and how the bar looks. Input does not move the bar's own position: that changes
 * through setPosition() and setRange(), so the parent has to answer a report by setting it.
 * Reports run the parent's code at once, which is why they are sent after the bar's own state and
 * picture are up to date.
 */
#include "platform/controls/ScrollBar.h"

#include "platform/controls/ControlPaint.h"

#include <algorithm>

namespace controls {

namespace {

    // Both pairs of arrow keys work whatever the orientation, because the codes for left and right
    // have the same values as those for up and down. -1 stands for a key that does not scroll.
    int keyCode(UINT key)
    {
        switch (key) {
        case VK_LEFT:
        case VK_UP:
            return SB_LINEUP;
        case VK_RIGHT:
        case VK_DOWN:
            return SB_LINEDOWN;
        case VK_PRIOR:
            return SB_PAGEUP;
        case VK_NEXT:
            return SB_PAGEDOWN;
        case VK_HOME:
            return SB_TOP;
        case VK_END:
            return SB_BOTTOM;
        default:
            return -1;
        }
    }

}

ScrollBar::ScrollBar(HWND window)
    : m_window(window)
{
}

Orientation ScrollBar::orientation() const
{
    return (GetWindowLong(m_window, GWL_STYLE) & SBS_VERT) ? Orientation::Vertical : Orientation::Horizontal;
}

// Worked out afresh at each call, so it fits the current size, range and position. The length runs
// along the bar and the thickness across it, so a vertical bar swaps the client's sides. A
// disabled bar shows no thumb.
ScrollBarLayout ScrollBar::layout() const
{
    RECT client = clientRect(m_window);
    bool vertical = orientation() == Orientation::Vertical;
    return ScrollBarLayout(vertical ? client.bottom : client.right, vertical ? client.right : client.bottom, m_range,
        IsWindowEnabled(m_window) ? ThumbShown::Yes : ThumbShown::No);
}

int ScrollBar::alongOf(LPARAM lParam) const
{
    POINT point = MAKEPOINT(lParam);
    return orientation() == Orientation::Vertical ? point.y : point.x;
}

LRESULT ScrollBar::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        alignToStyle();
        return 0;
    case WM_PAINT:
        return paintWindow(m_window, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focused = message == WM_SETFOCUS;
        repaintNow(m_window);
        return 0;
    case WM_ENABLE:
        repaintNow(m_window);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        onButtonDown(alongOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(alongOf(lParam));
        return 0;
    case WM_LBUTTONUP:
    // A cancelled mode ends tracking just as a release does; without tracking, onButtonUp() does
    // nothing.
    case WM_CANCELMODE:
        onButtonUp();
        return 0;
    case WM_KEYDOWN:
        onKey(static_cast<UINT>(wParam), true);
        return 0;
    case WM_KEYUP:
        onKey(static_cast<UINT>(wParam), false);
        return 0;
    default:
        break;
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

int ScrollBar::setPosition(int position, BOOL redraw)
{
    int previous = m_range.position;
    // A position out of range goes to the nearer end: 120 in a range of 0 to 100 becomes 100. The
    // inner std::max() keeps the upper bound from falling below the lower, which std::clamp()
    // requires.
    m_range.position = std::clamp(position, m_range.minimum, std::max(m_range.minimum, m_range.maximum));
    if (redraw && m_range.position != previous)
        repaintNow(m_window);
    return previous;
}

// The ends may come in either order: 100 and 0 give the range 0 to 100. The position is pulled
// into the new range, and no report is sent for that.
void ScrollBar::setRange(int minimum, int maximum, BOOL redraw)
{
    m_range.minimum = std::min(minimum, maximum);
    m_range.maximum = std::max(minimum, maximum);
    m_range.position = std::clamp(m_range.position, m_range.minimum, m_range.maximum);
    if (redraw)
        repaintNow(m_window);
}

void ScrollBar::alignToStyle()
{
    // An aligned bar takes the system's thickness at that side of the
    // rectangle it was created in.
    LONG style = GetWindowLong(m_window, GWL_STYLE);
    // The same two style bits mean left and right on a vertical bar, so one test serves both
    // orientations.
    bool first = style & SBS_TOPALIGN, last = style & SBS_BOTTOMALIGN;
    if (!first && !last)
        return;
    RECT rect;
    GetWindowRect(m_window, &rect);
    POINT origin { rect.left, rect.top };
    // GetWindowRect() answers in screen coordinates, but SetWindowPos() places a child relative to
    // its parent.
    if (HWND parent = GetParent(m_window))
        ScreenToClient(parent, &origin);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (orientation() == Orientation::Vertical) {
        int size = GetSystemMetrics(SM_CXVSCROLL);
        // Right-aligned, the bar keeps its far edge: x 10 and width 50 with a thickness of 16 give
        // 10 + 50 - 16 = 44.
        if (last)
            origin.x = static_cast<int16_t>(origin.x + width - size);
        width = size;
    } else {
        int size = GetSystemMetrics(SM_CYHSCROLL);
        if (last)
            origin.y = static_cast<int16_t>(origin.y + height - size);
        height = size;
    }
    SetWindowPos(m_window, nullptr, origin.x, origin.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ScrollBar::onButtonDown(int along)
{
    // A further press while one is being tracked is ignored, so the tracker sees one press for
    // each release.
    if (m_tracker.active())
        return;
    // Only a bar that the Tab key can reach takes the focus on a click.
    if ((GetWindowLong(m_window, GWL_STYLE) & WS_TABSTOP) && GetFocus() != m_window)
        SetFocus(m_window);
    ScrollBarLayout bar = layout();
    if (bar.hit(along) == ScrollPart::None)
        return;
    std::optional<ScrollReport> first = m_tracker.press(along, bar, m_range.position);
    // The capture keeps moves and the release coming when the mouse leaves the bar. It is taken
    // before the first report, so the parent's handler already finds the press under way.
    SetCapture(m_window);
    repaintNow(m_window);
    if (first)
        report(*first);
}

void ScrollBar::onMouseMove(int along)
{
    ScrollTracker::Move move = m_tracker.move(along, layout());
    if (move.changedLook)
        repaintNow(m_window);
    if (move.report)
        report(*move.report);
}

void ScrollBar::onButtonUp()
{
    if (!m_tracker.active())
        return;
    std::vector<ScrollReport> reports = m_tracker.release();
    releaseCaptureOf(m_window);
    repaintNow(m_window);
    // A report may lead the parent to destroy the bar, so the handle is copied and tested before
    // each further report, without touching a member first.
    HWND window = m_window;
    for (const ScrollReport& r : reports) {
        if (!IsWindow(window))
            break;
        report(r);
    }
}

// Each key press reports its scroll code, repeats of a held key included, and the release reports
// SB_ENDSCROLL. The position is 0, as none of these codes carries one.
void ScrollBar::onKey(UINT key, bool press)
{
    int code = keyCode(key);
    if (code < 0)
        return;
    report({ press ? static_cast<UINT>(code) : SB_ENDSCROLL, 0 });
}

void ScrollBar::report(const ScrollReport& r)
{
    HWND parent = GetParent(m_window);
    if (!parent)
        return;
    // The code goes in the low word and the position in the high word; the bar's handle in lParam
    // tells the parent which control scrolled. The cast to DWORD keeps a position from 0x8000 up
    // from being sign-extended where WPARAM is wider.
    UINT message = orientation() == Orientation::Vertical ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(parent, message, static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(r.first, r.second))),
        reinterpret_cast<LPARAM>(m_window));
}

void ScrollBar::paint(HDC dc)
{
    ControlColors colors(GetParent(m_window), m_window, dc, parentColorsMessage(CTLCOLOR_SCROLLBAR));
    // The tracker knows nothing of the focus, so that part of the look is added here.
    ScrollBarLook look = m_tracker.look();
    look.focused = m_focused;
    paintScrollBar(dc, clientRect(m_window), orientation(), layout(), look, colors.brush(), IsWindowEnabled(m_window));
}

}
