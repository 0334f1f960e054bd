// Update regions and the painting they call for; the one owner of every
// window's paint state. With no backing store,
// whatever a window uncovers on the screen becomes invalid in the windows
// that show there now; their frames and backgrounds are drawn at once,
// their WM_PAINT comes when the queue runs empty.
#pragma once

#include "platform/user/TouchedWindows.h"
#include "platform/user/Window.h"

#include <memory>
#include <optional>
#include <vector>

namespace user {

// RedrawWindow's work on one window and, by its flags, its children.
// `clientArea` is in client coordinates; without it the whole window.
void redraw(Window& window, const std::optional<gdi::Region>& clientArea, UINT flags);

// With RDW_UPDATENOW paints, with RDW_ERASENOW erases, the windows that
// wait for it, in the order given.
void repaintNow(const std::vector<WindowPtr>& windows, UINT flags);

// Makes `screenArea` invalid in every shown window that draws there, as
// its clipping styles say, noting the windows it touched.
void exposeScreenArea(const gdi::Region& screenArea, TouchedWindows& touched);
// Makes a window and all its descendants wholly invalid, frames included.
void invalidateWholeTree(Window& window, TouchedWindows& touched);
// Draws the frames and backgrounds that the touched windows wait for,
// parents before children.
void eraseTouched(const TouchedWindows& touched);

// The caller holds `window` across the erase.
void eraseNow(const WindowPtr& window);
// WM_NCPAINT and WM_PAINT as far as the window waits for them.
void paintNow(Window& window);
bool needsPaint(const Window& window);
// Forgets the update state of a window and its descendants (hidden).
void discardUpdates(Window& window);

// WM_PAINT taken from the queue, sent to the window; the caller's
// reference keeps it across the call.
LRESULT dispatchPaint(const WindowPtr& kept, WPARAM wParam, LPARAM lParam);

// GetUpdateRect: the bounds of the update region in client coordinates;
// false when it is empty. EraseNow::Yes erases first what waits for it.
enum class EraseNow { No, Yes };
bool updateBounds(Window& window, gdi::IntRect& bounds, EraseNow erase);

namespace detail {
    // A window is reached through `window` for as long as `life` says it
    // is there, without taking a reference at every look.
    struct WaitingWindow {
        Window* window;
        WindowLink life;
    };
    // Every window that was given something to paint, erase or frame since
    // it last waited for nothing. Only the repaint code changes the list;
    // it lies here so that the loop's ask below is answered inline when it
    // is empty, without walking the tree.
    extern std::vector<WaitingWindow> waitingWindows;
}
Window* searchNeedingPaint(Window* filter);

// The next window, in paint order, that waits for WM_PAINT; `filter`
// limits the search to a window and its descendants. The loop asks
// whenever its queue runs empty, mostly when no window is listed at all:
// that answer is inline.
inline Window* windowNeedingPaint(Window* filter)
{
    return detail::waitingWindows.empty() ? nullptr : searchNeedingPaint(filter);
}

// BeginPaint and EndPaint.
HDC beginPaint(Window& window, PAINTSTRUCT& paint);
void endPaint(Window& window, const PAINTSTRUCT& paint);

}
