// Painting: update regions, paint and window device contexts.
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Dispatch.h"
#include "platform/user/Repaint.h"
#include "platform/user/WindowDCs.h"
#include "platform/user/WindowTree.h"

#include <optional>

using namespace user;

namespace {

// A null handle stands for the desktop. For another handle the answer of windowFromHandle is
// passed on as it is, so callers test the result for null.
Window* windowOrDesktop(HWND handle)
{
    return handle ? windowFromHandle(handle) : WindowTree::the().desktop();
}

// The region behind a region handle of the graphics services.
gdi::Region regionOf(HRGN handle)
{
    const gdi::RegionObject* object = gdi::lookup<gdi::RegionObject>(handle);
    return object ? object->region : gdi::Region {};
}

// No area and an empty area are different answers. A null handle gives nullopt, which sets no
// limit; a handle that names no region object gives an empty region through regionOf, a limit with
// nothing inside.
std::optional<gdi::Region> areaOf(HRGN region)
{
    if (!region)
        return std::nullopt;
    return regionOf(region);
}

std::optional<gdi::Region> areaOf(LPCRECT rect)
{
    if (!rect)
        return std::nullopt;
    return gdi::Region(gdi::IntRect::fromRect(*rect));
}

// Looks the handle up directly and not through windowOrDesktop, so a null handle is not turned
// into the desktop here.
void redrawArea(HWND handle, const std::optional<gdi::Region>& area, UINT flags)
{
    if (Window* window = windowFromHandle(handle))
        redraw(*window, area, flags);
}

}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint)
{
    Window* window = windowFromHandle(handle);
    if (!window || !paint)
        return nullptr;
    return beginPaint(*window, *paint);
}

void EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    Window* window = windowFromHandle(handle);
    if (window && paint)
        endPaint(*window, *paint);
}

HDC GetDC(HWND handle)
{
    Window* window = windowOrDesktop(handle);
    if (!window)
        return nullptr;
    return WindowDCs::the().open(*window, window->isDesktop() ? DCArea::Screen : DCArea::Client);
}

HDC GetWindowDC(HWND handle)
{
    Window* window = windowOrDesktop(handle);
    if (!window)
        return nullptr;
    return WindowDCs::the().open(*window, window->isDesktop() ? DCArea::Screen : DCArea::Whole);
}

int ReleaseDC(HWND handle, HDC dc)
{
    // Resolves a null handle as GetDC and GetWindowDC do, so a context opened with a null handle
    // can be given back with one.
    Window* window = windowOrDesktop(handle);
    return window && WindowDCs::the().closeFor(dc, *window) ? 1 : 0;
}

void InvalidateRect(HWND handle, LPCRECT rect, BOOL erase)
{
    UINT flags = RDW_INVALIDATE | (erase ? RDW_ERASE : 0);
    if (!handle) {
        // Every window, as the system does for a null window.
        RedrawWindow(nullptr, rect, nullptr, flags | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return;
    }
    RedrawWindow(handle, rect, nullptr, flags);
}

void InvalidateRgn(HWND handle, HRGN region, BOOL erase)
{
    redrawArea(handle, areaOf(region), RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

void ValidateRect(HWND handle, LPCRECT rect)
{
    redrawArea(handle, areaOf(rect), RDW_VALIDATE | RDW_NOCHILDREN);
}

void ValidateRgn(HWND handle, HRGN region)
{
    redrawArea(handle, areaOf(region), RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL erase)
{
    Window* window = windowFromHandle(handle);
    if (!window)
        return FALSE;
    gdi::IntRect bounds;
    bool waits = updateBounds(*window, bounds, erase ? EraseNow::Yes : EraseNow::No);
    if (rect)
        *rect = bounds.toRect();
    return waits ? TRUE : FALSE;
}

void UpdateWindow(HWND handle)
{
    // Without RDW_INVALIDATE nothing new is marked; only what already waits is painted, in the
    // children too.
    RedrawWindow(handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL RedrawWindow(HWND handle, LPCRECT rect, HRGN region, UINT flags)
{
    Window* window = windowOrDesktop(handle);
    if (!window)
        return FALSE;
    std::optional<gdi::Region> area;
    // The region wins when both are given. With neither, `area` stays unset and sets no limit.
    if (region)
        area = regionOf(region);
    else if (rect)
        area = gdi::Region(gdi::IntRect::fromRect(*rect));
    // Takes a null handle together with RDW_ALLCHILDREN; the desktop's own handle goes on to the
    // plain redraw below.
    if (window->isDesktop() && !handle && (flags & RDW_ALLCHILDREN)) {
        // The whole screen: the desktop and every window on it, each in
        // its own coordinates.
        redraw(*window, area, flags & ~RDW_ALLCHILDREN & ~(RDW_UPDATENOW | RDW_ERASENOW));
        for (Window* each : WindowTree::the().paintOrder()) {
            if (each->isDesktop() || !each->isTopLevel())
                continue;
            std::optional<gdi::Region> own;
            // The area came in screen coordinates, so each window gets its own shifted copy. With
            // a client origin of (100, 50), the area (120, 60)-(140, 80) becomes (20, 10)-(40,
            // 30).
            if (area) {
                own = *area;
                POINT origin = each->clientOriginOnScreen();
                own->offset(-origin.x, -origin.y);
            }
            redraw(*each, own, flags & ~(RDW_UPDATENOW | RDW_ERASENOW));
        }
        // Painting at once was held back in the loop above, so that every window is marked before
        // the first one paints. The windows are held by shared pointers because painting runs
        // their code, which may destroy windows or change the order being walked.
        if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
            std::vector<WindowPtr> windows;
            for (Window* each : WindowTree::the().paintOrder())
                windows.push_back(sharedWindow(each->handle));
            repaintNow(windows, flags);
        }
        return TRUE;
    }
    redraw(*window, area, flags);
    return TRUE;
}
