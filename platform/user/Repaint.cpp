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
            }
            if (flags & RDW_FRAME) {
                gdi::Region frame(frameBoundsInClient(window));
                frame.subtract(clientBox);
                if (area)
                    frame.intersect(*area);
                if (!frame.isEmpty() || (!area && hasFrameArea(window)))
                    window.framePending = true;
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
        if (flags & RDW_INTERNALPAINT)
            window.internalPaint = true;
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

void exposeScreenArea(const gdi::Region& screenArea, TouchedWindows& touched)
{
    if (screenArea.isEmpty())
        return;
    WindowTree& tree = WindowTree::the();
    for (Window* window : tree.paintOrder()) {
        if (!window->isShown())
            continue;
        gdi::Region own = tree.visibleRegion(*window, WindowArea::Whole, ChildClipping::Always);
        own.intersect(screenArea);
        if (own.isEmpty())
            continue;
        gdi::IntRect client = window->screenClient();
        gdi::Region inClient = own;
        inClient.intersect(client);
        if (!inClient.isEmpty() && paintsItself(*window)) {
            inClient.offset(-client.left, -client.top);
            window->update.unite(inClient);
            window->erasePending = true;
        }
        own.subtract(client);
        if (!own.isEmpty() || window->iconic)
            window->framePending = true;
        touched.push_back(sharedWindow(window->handle));
    }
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
    std::vector<Window*> order = WindowTree::the().paintOrder();
    std::stable_sort(windows.begin(), windows.end(), [&](const auto& a, const auto& b) {
        auto ia = std::find(order.begin(), order.end(), a.get());
        auto ib = std::find(order.begin(), order.end(), b.get());
        return ia < ib;
    });
    for (const auto& window : windows) {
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
    std::vector<std::shared_ptr<Window>> icons;
    Window* found = nullptr;
    for (Window* window : WindowTree::the().paintOrder()) {
        if (filter && window != filter && !window->isDescendantOf(filter))
            continue;
        if (window->iconic && !paintsItself(*window) && window->framePending) {
            icons.push_back(sharedWindow(window->handle));
            continue;
        }
        if (needsPaint(*window)) {
            found = window;
            break;
        }
    }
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
