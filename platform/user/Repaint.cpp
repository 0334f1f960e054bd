#include "platform/user/Repaint.h"

#include "platform/user/Dispatch.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowDCs.h"
#include "platform/user/WindowTree.h"

#include <algorithm>

namespace user {

namespace {

    gdi::IntRect frameBoundsInClient(const Window& window)
    {
        return { window.rect.left - window.client.left, window.rect.top - window.client.top,
            window.rect.right - window.client.left, window.rect.bottom - window.client.top };
    }

    bool hasFrameArea(const Window& window)
    {
        return window.iconic || window.rect != window.client;
    }

    bool childrenIncluded(const Window& window, UINT flags)
    {
        if (flags & RDW_ALLCHILDREN)
            return true;
        if (flags & RDW_NOCHILDREN)
            return false;
        return !(window.style & WS_CLIPCHILDREN);
    }

    // System-drawn icons need no painting of their own.
    bool paintsItself(const Window& window)
    {
        return !window.iconic || !window.windowClass || !window.windowClass->icon;
    }

    bool waitsForAnything(const Window& window)
    {
        return !window.destroyed && (!window.update.isEmpty() || window.internalPaint || window.framePending);
    }

    // An icon that the system draws and whose drawing is due.
    bool iconWaiting(const Window& window)
    {
        return window.iconic && !paintsItself(window) && window.framePending;
    }

    bool withinFilter(const Window& window, const Window* filter)
    {
        return !filter || &window == filter || window.isDescendantOf(filter);
    }

    // Every window that was given something to paint, erase or frame since
    // it last waited for nothing. The loop asks for the next WM_PAINT
    // whenever the queue is empty; when no window here could answer, it has
    // its answer without walking the tree.
    std::vector<std::weak_ptr<Window>>& waitingWindows()
    {
        static std::vector<std::weak_ptr<Window>> windows;
        return windows;
    }

    void noteWaiting(Window& window)
    {
        if (window.listedAsWaiting)
            return;
        window.listedAsWaiting = true;
        waitingWindows().push_back(window.weak_from_this());
    }

    // Forgets the windows that wait for nothing any more; true when one of
    // those left could be painted, or drawn as an icon, now.
    bool mayPaintSoon(const Window* filter)
    {
        bool may = false;
        std::erase_if(waitingWindows(), [&](const std::weak_ptr<Window>& entry) {
            std::shared_ptr<Window> window = entry.lock();
            if (!window || !waitsForAnything(*window)) {
                if (window)
                    window->listedAsWaiting = false;
                return true;
            }
            if (withinFilter(*window, filter) && (iconWaiting(*window) || needsPaint(*window)))
                may = true;
            return false;
        });
        return may;
    }

    // The first window in paint order that waits for WM_PAINT, and the
    // system-drawn icons due before it.
    Window* firstToPaint(const Window* filter, std::vector<std::shared_ptr<Window>>& icons)
    {
        Window* desktop = WindowTree::the().desktop();
        if (!desktop)
            return nullptr;
        Window* found = nullptr;
        auto visit = [&](Window& window) {
            if (found || !withinFilter(window, filter))
                return;
            if (iconWaiting(window))
                icons.push_back(window.shared_from_this());
            else if (needsPaint(window))
                found = &window;
        };
        for (const auto& window : desktop->children)
            WindowTree::walkTree(*window, visit);
        visit(*desktop);
        return found;
    }

    // The windows in paint order; those outside the tree keep their order
    // after the others.
    std::vector<std::shared_ptr<Window>> inPaintOrder(std::vector<std::shared_ptr<Window>> windows)
    {
        Window* desktop = WindowTree::the().desktop();
        if (windows.size() < 2 || !desktop)
            return windows;
        std::vector<std::shared_ptr<Window>> ordered;
        ordered.reserve(windows.size());
        auto visit = [&](Window& each) {
            auto found = std::find_if(
                windows.begin(), windows.end(), [&](const auto& window) { return window.get() == &each; });
            if (found != windows.end())
                ordered.push_back(std::move(*found));
        };
        for (const auto& window : desktop->children)
            WindowTree::walkTree(*window, visit);
        visit(*desktop);
        for (auto& window : windows) {
            if (window)
                ordered.push_back(std::move(window));
        }
        return ordered;
    }

    void applyRedraw(Window& window, const std::optional<gdi::Region>& area, UINT flags)
    {
        if (!window.isShown())
            return;
        gdi::IntRect clientBox = window.clientArea();
        if (flags & RDW_INVALIDATE) {
            gdi::Region inClient = area ? *area : gdi::Region(clientBox);
            inClient.intersect(clientBox);
            if (!inClient.isEmpty() && paintsItself(window)) {
                window.update.unite(inClient);
                if (flags & RDW_ERASE)
                    window.erasePending = true;
                noteWaiting(window);
            }
            if (flags & RDW_FRAME) {
                gdi::Region frame(frameBoundsInClient(window));
                frame.subtract(clientBox);
                if (area)
                    frame.intersect(*area);
                if (!frame.isEmpty() || (!area && hasFrameArea(window))) {
                    window.framePending = true;
                    noteWaiting(window);
                }
            }
        } else if (flags & RDW_VALIDATE) {
            if (area)
                window.update.subtract(*area);
            else
                window.update.clear();
            if (window.update.isEmpty())
                window.erasePending = false;
            if (flags & RDW_NOERASE)
                window.erasePending = false;
            if (flags & RDW_NOFRAME)
                window.framePending = false;
            if (flags & RDW_NOINTERNALPAINT)
                window.internalPaint = false;
        }
        if (flags & RDW_INTERNALPAINT) {
            window.internalPaint = true;
            noteWaiting(window);
        }
        if (!childrenIncluded(window, flags) || window.iconic)
            return;
        std::vector<std::shared_ptr<Window>> children = window.children;
        for (const auto& child : children) {
            std::optional<gdi::Region> childArea;
            if (area) {
                childArea = *area;
                childArea->offset(-child->client.left, -child->client.top);
            }
            applyRedraw(*child, childArea, flags);
        }
    }

    void collectAffected(Window& window, UINT flags, std::vector<std::shared_ptr<Window>>& out)
    {
        if (!window.isShown())
            return;
        out.push_back(sharedWindow(window.handle));
        if (!childrenIncluded(window, flags) || window.iconic)
            return;
        for (const auto& child : window.children)
            collectAffected(*child, flags, out);
    }

    LRESULT sendErase(Window& window, HDC dc)
    {
        return callWindow(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    }

    // WM_NCPAINT when the frame waits for it; false when the window went
    // away meanwhile.
    bool paintPendingFrame(Window& window)
    {
        if (window.framePending) {
            window.framePending = false;
            callWindow(window, WM_NCPAINT, 1, 0);
        }
        return !window.destroyed;
    }

}

void redraw(Window& window, const std::optional<gdi::Region>& clientArea, UINT flags)
{
    applyRedraw(window, clientArea, flags);
    if (!(flags & (RDW_ERASENOW | RDW_UPDATENOW)))
        return;
    std::vector<std::shared_ptr<Window>> affected;
    collectAffected(window, flags, affected);
    repaintNow(affected, flags);
}

void repaintNow(const std::vector<std::shared_ptr<Window>>& windows, UINT flags)
{
    for (const auto& each : windows) {
        if (!each || each->destroyed)
            continue;
        if (flags & RDW_UPDATENOW)
            paintNow(*each);
        else if (flags & RDW_ERASENOW)
            eraseNow(*each);
    }
}

namespace {

    // What of `screenArea` the window shows becomes invalid in it: its
    // client part in the update region, the rest in the frame.
    void exposeIn(Window& window, const gdi::Region& screenArea, TouchedWindows& touched)
    {
        if (!window.isShown() || !screenArea.intersects(window.screenRect()))
            return;
        gdi::Region own
            = WindowTree::the().visibleRegionWithin(window, WindowArea::Whole, ChildClipping::Always, screenArea);
        if (own.isEmpty())
            return;
        gdi::IntRect client = window.screenClient();
        gdi::Region inClient = own;
        inClient.intersect(client);
        if (!inClient.isEmpty() && paintsItself(window)) {
            inClient.offset(-client.left, -client.top);
            window.update.unite(inClient);
            window.erasePending = true;
        }
        own.subtract(client);
        if (!own.isEmpty() || window.iconic)
            window.framePending = true;
        noteWaiting(window);
        touched.push_back(window.weak_from_this());
    }

}

// The windows from the top of the Z order down, each with its descendants:
// once the top-level windows passed cover the area, nothing below shows
// any of it.
void exposeScreenArea(const gdi::Region& screenArea, TouchedWindows& touched)
{
    Window* desktop = WindowTree::the().desktop();
    if (screenArea.isEmpty() || !desktop)
        return;
    gdi::Region uncovered = screenArea;
    auto expose = [&](Window& window) { exposeIn(window, screenArea, touched); };
    for (const auto& window : desktop->children) {
        WindowTree::walkTree(*window, expose);
        gdi::IntRect covers = window->screenRect();
        if (window->isVisibleFlag() && uncovered.intersects(covers)) {
            uncovered.subtract(covers);
            if (uncovered.isEmpty())
                return;
        }
    }
    expose(*desktop);
}

void invalidateWholeTree(Window& window, TouchedWindows& touched)
{
    WindowTree::forEachInTree(window, [&](Window& each) {
        if (!each.isShown())
            return;
        if (paintsItself(each) && !each.clientArea().isEmpty()) {
            each.update = gdi::Region(each.clientArea());
            each.erasePending = true;
        }
        each.framePending = true;
        noteWaiting(each);
        touched.push_back(sharedWindow(each.handle));
    });
}

void eraseTouched(const TouchedWindows& touched)
{
    std::vector<std::shared_ptr<Window>> windows;
    for (const auto& weak : touched) {
        auto window = weak.lock();
        if (window && std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.push_back(window);
    }
    // Parents before children and the upper windows first, as they paint.
    for (const auto& window : inPaintOrder(std::move(windows))) {
        if (!window->destroyed)
            eraseNow(*window);
    }
}

void eraseNow(Window& window)
{
    if (!window.isShown())
        return;
    if (!paintPendingFrame(window))
        return;
    if (!window.erasePending)
        return;
    window.erasePending = false;
    if (window.update.isEmpty())
        return;
    HDC dc = WindowDCs::the().open(window, DCArea::Paint, &window.update);
    if (!dc)
        return;
    window.eraseUnhandled = sendErase(window, dc) == 0;
    WindowDCs::the().close(dc);
}

void paintNow(Window& window)
{
    if (!window.isShown())
        return;
    if (!paintPendingFrame(window))
        return;
    if (!paintsItself(window)) {
        discardUpdates(window);
        return;
    }
    if (!window.update.isEmpty() || window.internalPaint)
        callWindow(window, WM_PAINT, 0, 0);
}

bool needsPaint(const Window& window)
{
    return window.isShown() && paintsItself(window) && (!window.update.isEmpty() || window.internalPaint);
}

void discardUpdates(Window& window)
{
    WindowTree::forEachInTree(window, [](Window& each) {
        each.update.clear();
        each.erasePending = false;
        each.eraseUnhandled = false;
        each.framePending = false;
        each.internalPaint = false;
    });
}

Window* windowNeedingPaint(Window* filter)
{
    if (!mayPaintSoon(filter))
        return nullptr;
    std::vector<std::shared_ptr<Window>> icons;
    Window* found = firstToPaint(filter, icons);
    if (icons.empty())
        return found;
    // Icons the system draws itself are drawn on the way; then the search
    // starts again, since drawing may have changed the windows.
    for (const auto& icon : icons) {
        if (!icon->destroyed)
            eraseNow(*icon);
    }
    return windowNeedingPaint(filter);
}

HDC beginPaint(Window& window, PAINTSTRUCT& paint)
{
    paint = {};
    ++window.paintCount;
    if (!paintPendingFrame(window))
        return nullptr;
    gdi::Region region = window.update;
    region.intersect(window.clientArea());
    HDC dc = WindowDCs::the().open(window, DCArea::Paint, &region);
    if (!dc)
        return nullptr;
    bool erase = window.eraseUnhandled;
    if (window.erasePending) {
        window.erasePending = false;
        erase = sendErase(window, dc) == 0;
    }
    window.eraseUnhandled = false;
    window.update.clear();
    window.internalPaint = false;
    paint.hdc = dc;
    paint.fErase = erase ? TRUE : FALSE;
    paint.rcPaint = region.bounds().toRect();
    return dc;
}

void endPaint(Window& window, const PAINTSTRUCT& paint)
{
    if (paint.hdc && WindowDCs::the().isOpenFor(paint.hdc, window))
        WindowDCs::the().close(paint.hdc);
}

}
