/*
 * Handles the messages of a static control and paints it according to the low bits of its window
 * style. Text stays with the default window procedure and is read back at each paint, while the
 * icon, font and creating instance are kept here. For the icon kind, the window text names a
 * resource, which is loaded at creation and again whenever the text is set.
 */
#include "platform/controls/Static.h"

#include "platform/controls/ControlPaint.h"

#include <cstdlib>
#include <string>

namespace controls {

Static::Static(HWND window)
    : m_window(window)
{
}

// Read from the style at each call, so a later style change takes effect at the next paint.
UINT Static::kind() const
{
    return static_cast<UINT>(GetWindowLong(m_window, GWL_STYLE) & 0x0F);
}

LRESULT Static::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
        // Must be stored before loadIcon runs, which looks the resource up in this instance; later
        // text changes use it again.
        m_instance = create->hInstance;
        if (kind() == SS_ICON)
            loadIcon(create->lpszName);
        return 0;
    }
    case WM_PAINT:
        return paintWindow(m_window, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        // Reports the background as erased, so nothing is cleared before paint, which fills what
        // each kind needs.
        return TRUE;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETTEXT: {
        // The default procedure stores the new text first, so the repaint below reads the new one.
        LRESULT result = DefWindowProc(m_window, message, wParam, lParam);
        if (kind() == SS_ICON)
            loadIcon(reinterpret_cast<LPCSTR>(lParam));
        repaintNow(m_window);
        return result;
    }
    case WM_ENABLE:
        repaintNow(m_window);
        return 0;
    case WM_SETFONT:
        return setControlFont(m_window, m_font, wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case STM_SETICON: {
        // The old icon goes back to the sender and is not destroyed here.
        HICON previous = m_icon;
        setIcon(reinterpret_cast<HICON>(wParam));
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(m_icon);
    default:
        break;
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

void Static::loadIcon(LPCSTR text)
{
    // The text names the icon: a decimal id, or "#" and the id.
    if (!text || !*text)
        return;
    std::string name(text);
    if (name[0] == '#')
        name.erase(0, 1);
    char* end = nullptr;
    long id = std::strtol(name.c_str(), &end, 10);
    HICON icon = nullptr;
    // The whole text must be a number from 1 to 65535, the range a 16-bit resource id can hold.
    // "#32" and "32" both load id 32, while "12ab" stops at the "a" and is looked up as a name,
    // with the original text.
    if (!name.empty() && end && *end == '\0' && id > 0 && id <= 0xFFFF)
        icon = LoadIcon(m_instance, MAKEINTRESOURCE(id));
    else
        icon = LoadIcon(m_instance, text);
    // A failed load leaves the present icon in place.
    if (icon)
        setIcon(icon);
}

void Static::setIcon(HICON icon)
{
    m_icon = icon;
    // Setting an icon fits the control to the system icon size without moving it; clearing it with
    // null keeps the size.
    if (icon) {
        SetWindowPos(m_window, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    repaintNow(m_window);
}

void Static::paint(HDC dc)
{
    RECT client = clientRect(m_window);
    switch (kind()) {
    case SS_BLACKRECT:
        fillSolid(dc, client, systemColor(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYRECT:
        fillSolid(dc, client, systemColor(COLOR_BACKGROUND));
        return;
    case SS_WHITERECT:
        fillSolid(dc, client, systemColor(COLOR_WINDOW));
        return;
    // A frame leaves its inside alone: a program may draw there.
    case SS_BLACKFRAME:
        frameSolid(dc, client, systemColor(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYFRAME:
        frameSolid(dc, client, systemColor(COLOR_BACKGROUND));
        return;
    case SS_WHITEFRAME:
        frameSolid(dc, client, systemColor(COLOR_WINDOW));
        return;
    case SS_ICON: {
        ControlColors colors(GetParent(m_window), m_window, dc, parentColorsMessage(CTLCOLOR_STATIC));
        FillRect(dc, &client, colors.brush());
        if (m_icon)
            DrawIcon(dc, 0, 0, m_icon);
        return;
    }
    default:
        paintText(dc, client);
        return;
    }
}

void Static::paintText(HDC dc, const RECT& client)
{
    ControlColors colors(GetParent(m_window), m_window, dc, parentColorsMessage(CTLCOLOR_STATIC));
    HGDIOBJ previousFont = SelectObject(dc, fontOrSystem(m_font));
    LONG style = GetWindowLong(m_window, GWL_STYLE);
    UINT format = DT_EXPANDTABS;
    switch (kind()) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
        format |= DT_LEFT;
        break;
    case SS_SIMPLE:
        // Assigns instead of adding, so this kind also loses DT_EXPANDTABS.
        format = DT_LEFT | DT_SINGLELINE;
        break;
    default:
        format |= DT_LEFT | DT_WORDBREAK;
        break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    FillRect(dc, &client, colors.brush());
    SetBkMode(dc, TRANSPARENT);
    // Comes after the colours are set up, so that grey wins over a text colour chosen there.
    if (!IsWindowEnabled(m_window))
        SetTextColor(dc, systemColor(COLOR_GRAYTEXT));
    std::string text = windowText(m_window);
    RECT area = client;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
    // Puts the earlier font back so that the control's font does not stay selected in the DC.
    SelectObject(dc, previousFont);
}

}
