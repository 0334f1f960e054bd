// Drawing shared by the system controls: the colours a parent chooses
// through the control colour messages, solid fills, the raised and
// pressed faces of buttons, and text measured in the system font.
#pragma once

#include "platform/user/User.h"

#include <string_view>

namespace controls {

// The brush and DC colours for a control, asked of `target` with
// `message` (one of WM_CTLCOLORxxx). When the target leaves them to the
// system, the window colours (or the scroll bar colour) are used.
class ControlColors {
public:
    ControlColors(HWND target, HWND control, HDC dc, UINT message);
    ~ControlColors();
    ControlColors(const ControlColors&) = delete;
    ControlColors& operator=(const ControlColors&) = delete;

    HBRUSH brush() const { return m_brush; }

private:
    HBRUSH m_brush = nullptr;
    bool m_ownsBrush = false;
};

// A control's own device context for measuring and immediate drawing,
// with the system font selected.
class WindowContext {
public:
    explicit WindowContext(HWND window, HFONT font = nullptr);
    ~WindowContext();
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    HDC dc() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
    HGDIOBJ m_previousFont = nullptr;
};

// Answers WM_PAINT. The paint is always ended, even when no context could
// be begun, so that the window stops waiting for it.
template<class Paint> LRESULT paintWindow(HWND window, Paint paint)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc)
        paint(dc);
    EndPaint(window, &ps);
    return 0;
}

// Draws a visible control at once, so a change of its state shows before
// the message that made it returns.
void repaintNow(HWND control);

// The font a control draws with: the one it was given, or the system font.
HGDIOBJ fontOrSystem(HFONT font);

// Answers WM_SETFONT: keeps the font in `font` and redraws at once when
// the sender asks for it.
LRESULT setControlFont(HWND control, HFONT& font, WPARAM wParam, LPARAM lParam);

// Lets go of the mouse if `window` still holds it; another window may have
// taken it in the meantime.
void releaseCaptureOf(HWND window);

// Asks a control's parent for its colours.
inline UINT parentColorsMessage(int kind)
{
    return static_cast<UINT>(WM_CTLCOLORMSGBOX + kind);
}

COLORREF systemColor(int index);
void fillSolid(HDC dc, const RECT& rect, COLORREF color);
void fillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF color);
void frameSolid(HDC dc, const RECT& rect, COLORREF color);

// The face of a button inside its black frame: light on the top and left
// edges, shadow on the bottom and right, each `bevel` pixels wide.
void drawRaisedFace(HDC dc, const RECT& face, int bevel);
// The face of a button held down: one shadow line along the top and left.
void drawPressedFace(HDC dc, const RECT& face);

// A rectangle shrunk by `dx` and `dy` on every side.
RECT insetRect(const RECT& rect, int dx, int dy);
RECT clientRect(HWND window);

int textWidth(HDC dc, std::string_view text);
int textHeight(HDC dc);

// The window's text as it stands.
std::string windowText(HWND window);

// Sends WM_COMMAND with a notification code to the control's parent.
void notifyParent(HWND control, WORD code);

}
