// Coordinates, metrics and colours; activation, enabling, focus and the
// mouse capture.
#include "platform/user/Activation.h"
#include "platform/user/Dispatch.h"
#include "platform/user/NonClient.h"
#include "platform/user/Positioning.h"
#include "platform/user/SystemSettings.h"
#include "platform/user/WindowTree.h"

using namespace user;

namespace {

// No window gives the point (0, 0), the origin of the screen, which is what lets MapWindowPoints
// take a null handle as screen coordinates.
POINT originOf(HWND handle)
{
    Window* window = handle ? windowFromHandle(handle) : nullptr;
    return window ? window->clientOriginOnScreen() : POINT {};
}

}

void GetWindowRect(HWND handle, LPRECT rect)
{
    Window* window = windowFromHandle(handle);
    // For an unknown window the caller's rectangle is left as it was, so it must not be read as an
    // answer.
    if (window && rect)
        *rect = window->screenRect().toRect();
}

void GetClientRect(HWND handle, LPRECT rect)
{
    Window* window = windowFromHandle(handle);
    if (window && rect)
        *rect = window->clientArea().toRect();
}

void ClientToScreen(HWND handle, POINT* point)
{
    Window* window = windowFromHandle(handle);
    if (!window || !point)
        return;
    POINT origin = window->clientOriginOnScreen();
    // Coordinates are kept to 16 bits and wrap: 32760 + 10 comes out as -32766.
    point->x = static_cast<int16_t>(point->x + origin.x);
    point->y = static_cast<int16_t>(point->y + origin.y);
}

void ScreenToClient(HWND handle, POINT* point)
{
    Window* window = windowFromHandle(handle);
    if (!window || !point)
        return;
    POINT origin = window->clientOriginOnScreen();
    point->x = static_cast<int16_t>(point->x - origin.x);
    point->y = static_cast<int16_t>(point->y - origin.y);
}

void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    // Unknown handles are refused before any point changes, since originOf would quietly treat
    // them as the screen.
    if (!points || (from && !windowFromHandle(from)) || (to && !windowFromHandle(to)))
        return;
    POINT a = originOf(from);
    POINT b = originOf(to);
    for (UINT i = 0; i < count; ++i) {
        // Goes through the screen: x = 5 in a window whose client starts at 100 is 105 on the
        // screen, and 75 in one that starts at 30.
        points[i].x = static_cast<int16_t>(points[i].x + a.x - b.x);
        points[i].y = static_cast<int16_t>(points[i].y + a.y - b.y);
    }
}

int GetSystemMetrics(int index)
{
    return systemMetric(index);
}

DWORD GetSysColor(int index)
{
    return systemColor(index);
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    // The client's offset in this layout is the room the frame takes at the left and top. The left
    // offset serves for the right side too, so with an offset of 4 the span 0 to 100 becomes -4 to
    // 104. The menu is added apart, as the layout is not told of it.
    FrameLayout frame = NonClient::layout(style, exStyle, 0, 0);
    rect->left = static_cast<int16_t>(rect->left - frame.client.left);
    rect->top = static_cast<int16_t>(rect->top - frame.client.top - (menu ? GetSystemMetrics(SM_CYMENU) : 0));
    rect->right = static_cast<int16_t>(rect->right + frame.client.left);
    rect->bottom = static_cast<int16_t>(rect->bottom + frame.frame);
    // The scroll bars lie at the right and bottom of the client area, so they move those edges
    // alone.
    if (style & WS_VSCROLL)
        rect->right = static_cast<int16_t>(rect->right + ScrollBarSize);
    if (style & WS_HSCROLL)
        rect->bottom = static_cast<int16_t>(rect->bottom + ScrollBarSize);
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

HWND SetActiveWindow(HWND handle)
{
    Window* window = windowFromHandle(handle);
    if (!window || window->isDesktop())
        return nullptr;
    // A child stands for its top-level window, and it is that window's enabled state that counts.
    window = window->topLevel();
    if (!window->isEnabled())
        return nullptr;
    Window* previous = Activation::the().active();
    // Taken before the activation, after which active() would no longer give the previous window.
    HWND previousHandle = previous ? previous->handle : nullptr;
    if (previous == window)
        return previousHandle;
    // Raises the window without activating it, so that the activation is left to the call below.
    setWindowPos(*window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Activation::the().activate(window, WA_ACTIVE);
    return previousHandle;
}

HWND GetActiveWindow()
{
    Window* window = Activation::the().active();
    return window ? window->handle : nullptr;
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    Window* window = windowFromHandle(handle);
    if (!window)
        return FALSE;
    // The result is the state before the call, and WM_ENABLE is sent only when the state changes.
    BOOL wasDisabled = window->isEnabled() ? FALSE : TRUE;
    if (enable && wasDisabled) {
        window->style &= ~WS_DISABLED;
        callWindow(*window, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // Held so that `destroyed` can still be read after capture and focus are taken away. The
        // style is set first, so the window already counts as disabled while that happens.
        WindowPtr keep = sharedWindow(handle);
        window->style |= WS_DISABLED;
        Activation::the().loseCaptureWithin(*window);
        Activation::the().loseFocusWithin(*window, false);
        if (!window->destroyed)
            callWindow(*window, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND handle)
{
    Window* window = windowFromHandle(handle);
    return window && window->isEnabled() ? TRUE : FALSE;
}

HWND SetFocus(HWND handle)
{
    // A null handle takes the focus away, while an unknown one leaves it where it is.
    if (!handle)
        return Activation::the().setFocus(nullptr);
    Window* window = windowFromHandle(handle);
    if (!window || window->isDesktop())
        return nullptr;
    return Activation::the().setFocus(window);
}

HWND GetFocus()
{
    Window* window = Activation::the().focus();
    return window ? window->handle : nullptr;
}

HWND SetCapture(HWND handle)
{
    Window* window = windowFromHandle(handle);
    // A null or unknown handle leaves the present capture alone; it does not release it.
    if (!window)
        return nullptr;
    return Activation::the().setCapture(window);
}

void ReleaseCapture()
{
    Activation::the().releaseCapture();
}

HWND GetCapture()
{
    Window* window = Activation::the().capture();
    return window ? window->handle : nullptr;
}
