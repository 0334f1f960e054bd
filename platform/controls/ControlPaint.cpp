/*
 * Supplies the painting helpers that dialogs and controls share. Colours come from the window that
 * answers a control colour message, with system colours as the fallback. Faces and frames are
 * built from solid rectangles, each filled with a brush made and deleted on the spot. Two classes
 * tie GDI resources to a scope: one deletes its brush only if it made it, the other puts the
 * previous font back before it releases the device context.
 */
#include "platform/controls/ControlPaint.h"

#include <algorithm>
#include <string>

namespace controls {

ControlColors::ControlColors(HWND target, HWND control, HDC dc, UINT message)
{
    bool scrollBar = message == WM_CTLCOLORSCROLLBAR;
    // Set before the message goes out, so the target can override them, and a target that leaves
    // the DC alone still gets the window colours.
    SetTextColor(dc, systemColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, systemColor(COLOR_WINDOW));
    if (target)
        m_brush = reinterpret_cast<HBRUSH>(
            SendMessage(target, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    if (!m_brush) {
        m_brush = CreateSolidBrush(systemColor(scrollBar ? COLOR_SCROLLBAR : COLOR_WINDOW));
        m_ownsBrush = true;
    }
}

ControlColors::~ControlColors()
{
    if (m_ownsBrush)
        DeleteObject(m_brush);
}

WindowContext::WindowContext(HWND window, HFONT font)
    : m_window(window)
    , m_dc(GetDC(window))
{
    if (m_dc)
        m_previousFont = SelectObject(m_dc, fontOrSystem(font));
}

WindowContext::~WindowContext()
{
    if (!m_dc)
        return;
    if (m_previousFont)
        SelectObject(m_dc, m_previousFont);
    ReleaseDC(m_window, m_dc);
}

void repaintNow(HWND control)
{
    if (!IsWindowVisible(control))
        return;
    // The background is not erased, so the control's own painting must cover whatever its old
    // state left behind.
    InvalidateRect(control, nullptr, FALSE);
    UpdateWindow(control);
}

HGDIOBJ fontOrSystem(HFONT font)
{
    return font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT);
}

LRESULT setControlFont(HWND control, HFONT& font, WPARAM wParam, LPARAM lParam)
{
    font = reinterpret_cast<HFONT>(wParam);
    if (lParam)
        repaintNow(control);
    return 0;
}

void releaseCaptureOf(HWND window)
{
    if (GetCapture() == window)
        ReleaseCapture();
}

COLORREF systemColor(int index)
{
    return static_cast<COLORREF>(GetSysColor(index));
}

void fillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void fillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF color)
{
    // Coordinates are narrowed to 16 bits, so callers must stay within -32768 to 32767.
    RECT rect { static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
        static_cast<int16_t>(bottom) };
    fillSolid(dc, rect, color);
}

void frameSolid(HDC dc, const RECT& rect, COLORREF color)
{
    // Right and bottom are exclusive: for a rectangle from 0,0 to 10,8 the bottom strip fills row
    // 7 and the right strip column 9.
    fillSolid(dc, rect.left, rect.top, rect.right, rect.top + 1, color);
    fillSolid(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom, color);
    fillSolid(dc, rect.left, rect.top, rect.left + 1, rect.bottom, color);
    fillSolid(dc, rect.right - 1, rect.top, rect.right, rect.bottom, color);
}

void drawRaisedFace(HDC dc, const RECT& face, int bevel)
{
    fillSolid(dc, face, systemColor(COLOR_BTNFACE));
    COLORREF light = systemColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = systemColor(COLOR_BTNSHADOW);
    for (int i = 0; i < bevel; ++i) {
        // Each ring is one pixel further in; the shadow owns the corners
        // where light and shadow meet, so the face looks lit from the top left.
        int l = face.left + i, t = face.top + i, r = face.right - i, b = face.bottom - i;
        // A ring needs two pixels each way, one for light and one for shadow. With a face 5 pixels
        // wide and a bevel of 3, rings 5 and 3 wide are drawn and the one 1 wide ends the loop.
        if (r - l < 2 || b - t < 2)
            break;
        fillSolid(dc, l, t, r - 1, t + 1, light);
        fillSolid(dc, l, t, l + 1, b - 1, light);
        fillSolid(dc, l, b - 1, r, b, shadow);
        fillSolid(dc, r - 1, t, r, b, shadow);
    }
}

void drawPressedFace(HDC dc, const RECT& face)
{
    fillSolid(dc, face, systemColor(COLOR_BTNFACE));
    COLORREF shadow = systemColor(COLOR_BTNSHADOW);
    fillSolid(dc, face.left, face.top, face.right, face.top + 1, shadow);
    fillSolid(dc, face.left, face.top, face.left + 1, face.bottom, shadow);
}

RECT insetRect(const RECT& rect, int dx, int dy)
{
    RECT r = rect;
    InflateRect(&r, -dx, -dy);
    return r;
}

RECT clientRect(HWND window)
{
    RECT r {};
    GetClientRect(window, &r);
    return r;
}

int textWidth(HDC dc, std::string_view text)
{
    if (text.empty())
        return 0;
    // GetTextExtent packs the width in the low word and the height in the high one.
    return LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(text.size())));
}

int textHeight(HDC dc)
{
    TEXTMETRIC metrics {};
    // A failed query or a height of zero or less gives 16, so the result is positive in every
    // case.
    if (!GetTextMetrics(dc, &metrics) || metrics.tmHeight <= 0)
        return 16;
    return metrics.tmHeight;
}

std::string windowText(HWND window)
{
    int length = GetWindowTextLength(window);
    if (length <= 0)
        return {};
    // The extra character holds the terminator GetWindowText writes; the resize below then cuts
    // the string to what was really copied.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = GetWindowText(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

void notifyParent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (!parent)
        return;
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(MAKELONG(GetDlgCtrlID(control), code)),
        reinterpret_cast<LPARAM>(control));
}

}
