#include "platform/controls/ScrollBar.h"

#include "platform/controls/ControlClass.h"
#include "platform/controls/ControlPaint.h"

#include <algorithm>

namespace controls {

namespace {

    UINT codeOf(ScrollPart part)
    {
        switch (part) {
        case ScrollPart::LineUp:
            return SB_LINEUP;
        case ScrollPart::LineDown:
            return SB_LINEDOWN;
        case ScrollPart::PageUp:
            return SB_PAGEUP;
        case ScrollPart::PageDown:
            return SB_PAGEDOWN;
        default:
            return SB_ENDSCROLL;
        }
    }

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

LRESULT ScrollBar::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ControlClass<ScrollBar>::windowProc(window, message, wParam, lParam);
}

bool ScrollBar::vertical() const
{
    return GetWindowLong(m_window, GWL_STYLE) & SBS_VERT;
}

int ScrollBar::thickness() const
{
    RECT client = clientRect(m_window);
    return vertical() ? client.right : client.bottom;
}

ScrollBarLayout ScrollBar::layout() const
{
    RECT client = clientRect(m_window);
    int length = vertical() ? client.bottom : client.right;
    return ScrollBarLayout(length, thickness(), m_range, IsWindowEnabled(m_window) ? ThumbShown::Yes : ThumbShown::No);
}

int ScrollBar::alongOf(LPARAM lParam) const
{
    POINT point = MAKEPOINT(lParam);
    return vertical() ? point.y : point.x;
}

RECT ScrollBar::span(int start, int end) const
{
    int across = thickness();
    if (vertical())
        return RECT { 0, static_cast<int16_t>(start), static_cast<int16_t>(across), static_cast<int16_t>(end) };
    return RECT { static_cast<int16_t>(start), 0, static_cast<int16_t>(end), static_cast<int16_t>(across) };
}

LRESULT ScrollBar::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        alignToStyle();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_window, &ps);
        if (dc)
            paint(dc);
        EndPaint(m_window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focused = message == WM_SETFOCUS;
        repaintNow();
        return 0;
    case WM_ENABLE:
        repaintNow();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        onButtonDown(alongOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(alongOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        onButtonUp();
        return 0;
    case WM_CANCELMODE:
        if (m_pressed != ScrollPart::None) {
            m_pressed = ScrollPart::None;
            if (GetCapture() == m_window)
                ReleaseCapture();
            repaintNow();
            report(SB_ENDSCROLL);
        }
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
    m_range.position = std::clamp(position, m_range.minimum, std::max(m_range.minimum, m_range.maximum));
    if (redraw && m_range.position != previous)
        repaintNow();
    return previous;
}

void ScrollBar::setRange(int minimum, int maximum, BOOL redraw)
{
    m_range.minimum = std::min(minimum, maximum);
    m_range.maximum = std::max(minimum, maximum);
    m_range.position = std::clamp(m_range.position, m_range.minimum, m_range.maximum);
    if (redraw)
        repaintNow();
}

void ScrollBar::alignToStyle()
{
    // An aligned bar takes the system's thickness at that side of the
    // rectangle it was created in.
    LONG style = GetWindowLong(m_window, GWL_STYLE);
    bool first = style & SBS_TOPALIGN, last = style & SBS_BOTTOMALIGN;
    if (!first && !last)
        return;
    RECT rect;
    GetWindowRect(m_window, &rect);
    POINT origin { rect.left, rect.top };
    if (HWND parent = GetParent(m_window))
        ScreenToClient(parent, &origin);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (vertical()) {
        int size = GetSystemMetrics(SM_CXVSCROLL);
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
    if (m_pressed != ScrollPart::None)
        return;
    if ((GetWindowLong(m_window, GWL_STYLE) & WS_TABSTOP) && GetFocus() != m_window)
        SetFocus(m_window);
    ScrollBarLayout bar = layout();
    ScrollPart part = bar.hit(along);
    if (part == ScrollPart::None)
        return;
    SetCapture(m_window);
    m_pressed = part;
    m_pressedInside = true;
    if (part == ScrollPart::Thumb) {
        m_dragOffset = along - bar.thumbStart();
        m_dragThumb = bar.thumbStart();
        m_dragPosition = m_range.position;
        repaintNow();
        return;
    }
    repaintNow();
    report(codeOf(part));
}

void ScrollBar::onMouseMove(int along)
{
    if (m_pressed == ScrollPart::None)
        return;
    ScrollBarLayout bar = layout();
    if (m_pressed != ScrollPart::Thumb) {
        bool inside = bar.hit(along) == m_pressed;
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            repaintNow();
        }
        return;
    }
    int thumb = bar.clampThumbStart(along - m_dragOffset);
    if (thumb == m_dragThumb)
        return;
    m_dragThumb = thumb;
    repaintNow();
    int position = bar.positionFor(thumb);
    if (position == m_dragPosition)
        return;
    m_dragPosition = position;
    report(SB_THUMBTRACK, position);
}

void ScrollBar::onButtonUp()
{
    if (m_pressed == ScrollPart::None)
        return;
    ScrollPart part = m_pressed;
    m_pressed = ScrollPart::None;
    if (GetCapture() == m_window)
        ReleaseCapture();
    repaintNow();
    HWND window = m_window;
    if (part == ScrollPart::Thumb)
        report(SB_THUMBPOSITION, m_dragPosition);
    if (IsWindow(window))
        report(SB_ENDSCROLL);
}

void ScrollBar::onKey(UINT key, bool press)
{
    int code = keyCode(key);
    if (code < 0)
        return;
    report(press ? static_cast<UINT>(code) : SB_ENDSCROLL);
}

void ScrollBar::report(UINT code, int position)
{
    HWND parent = GetParent(m_window);
    if (!parent)
        return;
    SendMessage(parent, vertical() ? WM_VSCROLL : WM_HSCROLL,
        static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(code, position))), reinterpret_cast<LPARAM>(m_window));
}

void ScrollBar::repaintNow()
{
    if (!IsWindowVisible(m_window))
        return;
    InvalidateRect(m_window, nullptr, FALSE);
    UpdateWindow(m_window);
}

void ScrollBar::paint(HDC dc)
{
    RECT client = clientRect(m_window);
    const COLORREF frame = systemColor(COLOR_WINDOWFRAME);
    ScrollBarLayout bar = layout();
    bool enabled = IsWindowEnabled(m_window);

    RECT track = span(bar.trackStart(), bar.trackEnd());
    {
        ControlColors colors(GetParent(m_window), m_window, dc, parentColorsMessage(CTLCOLOR_SCROLLBAR));
        FillRect(dc, &track, colors.brush());
    }
    frameSolid(dc, client, frame);
    if (bar.arrowSize() <= 0)
        return;
    paintArrow(dc, span(0, bar.arrowSize()), ScrollPart::LineUp, enabled);
    paintArrow(dc, span(bar.length() - bar.arrowSize(), bar.length()), ScrollPart::LineDown, enabled);
    if (!bar.hasThumb())
        return;
    int thumb = m_pressed == ScrollPart::Thumb ? m_dragThumb : bar.thumbStart();
    if (m_pressedInside && (m_pressed == ScrollPart::PageUp || m_pressed == ScrollPart::PageDown)) {
        // The page area being stepped through shows inverted while held.
        RECT page = m_pressed == ScrollPart::PageUp ? span(bar.trackStart(), thumb)
                                                    : span(thumb + bar.thumbSize(), bar.trackEnd());
        page = vertical() ? insetRect(page, 1, 0) : insetRect(page, 0, 1);
        InvertRect(dc, &page);
    }
    paintThumb(dc, span(thumb, thumb + bar.thumbSize()));
}

void ScrollBar::paintArrow(HDC dc, const RECT& box, ScrollPart part, bool enabled)
{
    frameSolid(dc, box, systemColor(COLOR_WINDOWFRAME));
    RECT face = insetRect(box, 1, 1);
    bool pressed = m_pressed == part && m_pressedInside;
    if (pressed)
        drawPressedFace(dc, face);
    else
        drawRaisedFace(dc, face, 1);
    int w = face.right - face.left, h = face.bottom - face.top;
    int depth = std::max(1, (std::min(w, h) + 2) / 4);
    int shift = pressed ? 1 : 0;
    int cx = face.left + w / 2 + shift, cy = face.top + h / 2 + shift;
    COLORREF color = systemColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    bool towardStart = part == ScrollPart::LineUp;
    // A solid triangle: its rows (or columns) widen by two pixels a step
    // away from the point.
    for (int i = 0; i < depth; ++i) {
        int step = towardStart ? i : depth - 1 - i;
        int at = (vertical() ? cy : cx) - depth / 2 + i;
        if (vertical())
            fillSolid(dc, cx - step, at, cx + step + 1, at + 1, color);
        else
            fillSolid(dc, at, cy - step, at + 1, cy + step + 1, color);
    }
}

void ScrollBar::paintThumb(HDC dc, const RECT& box)
{
    frameSolid(dc, box, systemColor(COLOR_WINDOWFRAME));
    RECT face = insetRect(box, 1, 1);
    drawRaisedFace(dc, face, 1);
    if (m_focused) {
        RECT focus = insetRect(face, 2, 2);
        if (focus.right > focus.left && focus.bottom > focus.top)
            DrawFocusRect(dc, &focus);
    }
}

}
