#include "platform/user/Repaint.h"

#include "platform/gdi/Display.h"
#include "platform/user/Dispatch.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowDCs.h"
#include "platform/user/WindowTree.h"

#include <algorithm>
#include <utility>

namespace user {

// The one reader and writer of the windows' paint state.
class Repainter {
public:
    static PaintState::Fields& of(Window& window) { return window.paintState.m_fields; }
    static const PaintState::Fields& of(const Window& window) { return window.paintState.m_fields; }
};

namespace {

    auto& state(Window& window)
    {
        return Repainter::of(window);
    }

    const auto& state(const Window& window)
    {
        return Repainter::of(window);
    }

    // The client rectangle in window coordinates.
    gdi::IntRect clientInWindow(const Window& window)
    {
        return { window.client.left - window.rect.left, window.client.top - window.rect.top,
            window.client.right - window.rect.left, window.client.bottom - window.rect.top };
    }

    // What of the window the system draws, in window coordinates: all
    // but the client area, or the whole cell of an icon it draws itself.
    gdi::Region wholeFrame(const Window& window)
    {
        gdi::IntRect all { 0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top };
        if (window.showsClassIcon())
            return gdi::Region(all);
        // A window without border or caption has no frame at all.
        gdi::IntRect client = clientInWindow(window);
        return client == all ? gdi::Region() : gdi::Region::difference(all, client);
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
        return !window.showsClassIcon();
    }

    bool waitsForAnything(const Window& window)
    {
        const auto& paint = state(window);
        return !window.destroyed && (!paint.update.isEmpty() || paint.internalPaint || !paint.frame.isEmpty());
    }

    // An icon that the system draws and whose drawing is due.
    bool iconWaiting(const Window& window)
    {
        return !state(window).frame.isEmpty() && window.showsClassIcon();
    }

    // needsPaint, inline for the search over the waiting windows.
    bool paintDue(const Window& window)
    {
        const auto& paint = state(window);
        return (!paint.update.isEmpty() || paint.internalPaint) && paintsItself(window) && window.isShown();
    }

    bool withinFilter(const Window& window, const Window* filter)
    {
        return !filter || &window == filter || window.isDescendantOf(filter);
    }

    using detail::WaitingWindow;
    using detail::waitingWindows;

    [[gnu::noinline]] void listWaiting(Window& window)
    {
        state(window).listedAsWaiting = true;
        waitingWindows.push_back({ &window, window.weak_from_this() });
    }

    // Mostly the window is listed already: that answer is inline.
    void noteWaiting(Window& window)
    {
        if (!state(window).listedAsWaiting)
            listWaiting(window);
    }

    // A painted window mostly waits for nothing more: it leaves the list
    // now, so that the loop's next ask finds the list empty at once.
    void forgetIfDone(Window& window)
    {
        if (!state(window).listedAsWaiting || waitsForAnything(window))
            return;
        state(window).listedAsWaiting = false;
        std::erase_if(waitingWindows, [&](const WaitingWindow& entry) { return entry.window == &window; });
    }

    // The windows of the list that could be painted, or drawn as an icon,
    // now: how many, and one of them.
    struct PaintProspects {
        size_t count = 0;
        Window* one = nullptr;
    };

    // Forgets the windows that wait for nothing any more and counts the
    // prospects among those left.
    PaintProspects paintProspects(const Window* filter)
    {
        PaintProspects prospects;
        std::erase_if(waitingWindows, [&](const WaitingWindow& entry) {
            if (entry.life.expired())
                return true;
            Window& window = *entry.window;
            if (!waitsForAnything(window)) {
                state(window).listedAsWaiting = false;
                return true;
            }
            if (withinFilter(window, filter) && (iconWaiting(window) || paintDue(window))) {
                ++prospects.count;
                prospects.one = &window;
            }
            return false;
        });
        return prospects;
    }

    // Whether the walks in paint order come to the window: it hangs in the
    // tree under the desktop, below no minimised window. A window is in its
    // parent's list from its creation until it is destroyed (a new parent
    // takes it within the one call), so no list needs searching.
    bool inPaintWalk(const Window& window)
    {
        const Window* desktop = WindowTree::the().desktop();
        if (!desktop)
            return false;
        for (const Window* each = &window; each != desktop; each = each->parent) {
            const Window* parent = each->parent;
            if (!parent || each->destroyed || (parent != desktop && parent->iconic))
                return false;
        }
        return true;
    }

    // The window when it waits for WM_PAINT; an icon the system draws is
    // noted among `icons` instead.
    Window* paintCandidate(Window& window, const Window* filter, std::vector<WindowPtr>& icons)
    {
        if (iconWaiting(window)) {
            if (withinFilter(window, filter))
                icons.push_back(window.shared_from_this());
            return nullptr;
        }
        return paintDue(window) && withinFilter(window, filter) ? &window : nullptr;
    }

    // firstToPaint from `window` down, in paint order, up to the first
    // window found.
    Window* firstToPaintIn(Window& window, const Window* filter, std::vector<WindowPtr>& icons)
    {
        if (Window* found = paintCandidate(window, filter, icons))
            return found;
        if (window.iconic)
            return nullptr;
        for (const auto& child : window.children) {
            if (Window* found = firstToPaintIn(*child, filter, icons))
                return found;
        }
        return nullptr;
    }

    // The first window in paint order that waits for WM_PAINT, and the
    // system-drawn icons due before it.
    Window* firstToPaint(const Window* filter, std::vector<WindowPtr>& icons)
    {
        Window* desktop = WindowTree::the().desktop();
        if (!desktop)
            return nullptr;
        for (const auto& window : desktop->children) {
            if (Window* found = firstToPaintIn(*window, filter, icons))
                return found;
        }
        return paintCandidate(*desktop, filter, icons);
    }

    using SharedWindows = std::vector<WindowPtr>;

    // Moves `window`, when it is among `windows`, to the end of `ordered`.
    void takeIfListed(Window& window, SharedWindows& windows, SharedWindows& ordered)
    {
        auto found
            = std::find_if(windows.begin(), windows.end(), [&](const auto& each) { return each.get() == &window; });
        if (found != windows.end())
            ordered.push_back(std::move(*found));
    }

    // takeIfListed for `root` and its descendants in paint order, while
    // `left` of them are still to be found.
    void takeInPaintOrder(Window& root, SharedWindows& windows, SharedWindows& ordered, size_t& left)
    {
        size_t before = ordered.size();
        takeIfListed(root, windows, ordered);
        left -= ordered.size() - before;
        if (root.iconic)
            return;
        for (const auto& child : root.children) {
            if (left == 0)
                return;
            takeInPaintOrder(*child, windows, ordered, left);
        }
    }

    // The windows in paint order; those outside the tree keep their order
    // after the others. The desktop comes after every window on it, so the
    // walk ends once the others are found.
    SharedWindows inPaintOrder(SharedWindows windows)
    {
        Window* desktop = WindowTree::the().desktop();
        if (windows.size() < 2 || !desktop)
            return windows;
        SharedWindows ordered;
        ordered.reserve(windows.size());
        size_t left = windows.size()
            - std::count_if(windows.begin(), windows.end(), [&](const auto& each) { return each.get() == desktop; });
        for (const auto& window : desktop->children) {
            if (left == 0)
                break;
            takeInPaintOrder(*window, windows, ordered, left);
        }
        takeIfListed(*desktop, windows, ordered);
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
        auto& paint = state(window);
        gdi::IntRect clientBox = window.clientArea();
        if (flags & RDW_INVALIDATE) {
            gdi::Region inClient = area ? *area : gdi::Region(clientBox);
            inClient.intersect(clientBox);
            if (!inClient.isEmpty() && paintsItself(window)) {
                paint.update.unite(inClient);
                if (flags & RDW_ERASE)
                    paint.erasePending = true;
                noteWaiting(window);
            }
            if (flags & RDW_FRAME) {
                gdi::Region frame = wholeFrame(window);
                if (area) {
                    gdi::Region inWindow = *area;
                    gdi::IntRect client = clientInWindow(window);
                    inWindow.offset(client.left, client.top);
                    frame.intersect(inWindow);
                }
                if (!frame.isEmpty()) {
                    paint.frame.unite(frame);
                    noteWaiting(window);
                }
            }
        } else if (flags & RDW_VALIDATE) {
            if (area)
                paint.update.subtract(*area);
            else
                paint.update.clear();
            if (paint.update.isEmpty())
                paint.erasePending = false;
            if (flags & RDW_NOERASE)
                paint.erasePending = false;
            if (flags & RDW_NOFRAME)
                paint.frame.clear();
            if (flags & RDW_NOINTERNALPAINT)
                paint.internalPaint = false;
        }
        if (flags & RDW_INTERNALPAINT) {
            paint.internalPaint = true;
            noteWaiting(window);
        }
        if (!childrenIncluded(window, flags) || window.iconic)
            return;
        std::vector<WindowPtr> children = window.children;
        for (const auto& child : children) {
            std::optional<gdi::Region> childArea;
            if (area) {
                childArea = *area;
                childArea->offset(-child->client.left, -child->client.top);
            }
            applyRedraw(*child, childArea, flags);
        }
    }

    void collectAffected(Window& window, UINT flags, std::vector<WindowPtr>& out)
    {
        if (!window.isShown())
            return;
        out.push_back(sharedWindow(window.handle));
        if (!childrenIncluded(window, flags) || window.iconic)
            return;
        for (const auto& child : window.children)
            collectAffected(*child, flags, out);
    }

    LRESULT sendErase(const WindowPtr& window, HDC dc)
    {
        return callWindow(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    }

    // WM_NCPAINT for what of the frame waits: wParam 1 for all of it,
    // else a region in screen coordinates. False when the window went
    // away meanwhile.
    [[gnu::noinline]] bool paintFrameNow(Window& window)
    {
        auto& paint = state(window);
        gdi::Region due = std::move(paint.frame);
        paint.frame.clear();
        if (due == wholeFrame(window)) {
            callWindow(window, WM_NCPAINT, 1, 0);
            return !window.destroyed;
        }
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        if (gdi::Region* held = gdi::regionOfHandle(region)) {
            gdi::IntRect bounds = window.screenRect();
            due.offset(bounds.left, bounds.top);
            *held = std::move(due);
            callWindow(window, WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
        }
        DeleteObject(region);
        return !window.destroyed;
    }

    // Mostly no frame waits: that answer is inline, the drawing apart.
    bool paintPendingFrame(Window& window)
    {
        if (state(window).frame.isEmpty())
            return !window.destroyed;
        return paintFrameNow(window);
    }

}

void redraw(Window& window, const std::optional<gdi::Region>& clientArea, UINT flags)
{
    applyRedraw(window, clientArea, flags);
    if (!(flags & (RDW_ERASENOW | RDW_UPDATENOW)))
        return;
    std::vector<WindowPtr> affected;
    collectAffected(window, flags, affected);
    repaintNow(affected, flags);
}

void repaintNow(const std::vector<WindowPtr>& windows, UINT flags)
{
    for (const auto& each : windows) {
        if (!each || each->destroyed)
            continue;
        if (flags & RDW_UPDATENOW)
            paintNow(*each);
        else if (flags & RDW_ERASENOW)
            eraseNow(each);
    }
}

namespace {

    bool within(const gdi::IntRect& inner, const gdi::IntRect& outer)
    {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
            && inner.bottom <= outer.bottom;
    }

    // `area`, in screen coordinates within the client, joins the update
    // region; an empty update region simply takes it over.
    void addToUpdate(Window& window, gdi::Region&& area, const gdi::IntRect& client)
    {
        auto& paint = state(window);
        area.offset(-client.left, -client.top);
        if (paint.update.isEmpty())
            paint.update = std::move(area);
        else
            paint.update.unite(area);
        paint.erasePending = true;
    }

    // What of `screenArea` the window draws on, as its own clipping styles
    // say, becomes invalid in it: its client part in the update region, the
    // rest in the frame. A parent that does not clip its children gets the
    // area under them too; its erase and paint come before theirs, so the
    // children end on top, and one that paints nothing there shows the
    // parent's background rather than what lay over it. The window is
    // shown, and `whole`, its rectangle on the screen, meets the area.
    // `left`, for a top-level window or the desktop, is what the top-level
    // windows above it leave of the area.
    void exposeInShown(Window& window, const gdi::IntRect& whole, const gdi::Region& screenArea,
        const gdi::Region* left, TouchedWindows& touched)
    {
        WindowTree& tree = WindowTree::the();
        gdi::Region own = left
            ? tree.visibleRegionLeft(window, screenArea, *left)
            : tree.visibleRegionWithin(window, WindowArea::Whole, ChildClipping::ByStyle, screenArea);
        if (own.isEmpty())
            return;
        auto& paint = state(window);
        gdi::IntRect client = window.screenClient();
        if (paintsItself(window)) {
            // Mostly the area lies in the client alone, and all of it goes
            // to the update region, with no frame to add.
            if (within(own.bounds(), client)) {
                addToUpdate(window, std::move(own), client);
                noteWaiting(window);
                touched.push_back(window);
                return;
            }
            gdi::Region inClient = own;
            inClient.intersect(client);
            own.subtract(client);
            if (!inClient.isEmpty())
                addToUpdate(window, std::move(inClient), client);
        }
        own.offset(-whole.left, -whole.top);
        paint.frame.unite(own);
        noteWaiting(window);
        touched.push_back(window);
    }

    void exposeIn(Window& window, const gdi::Region& screenArea, const gdi::IntRect& areaBounds,
        const gdi::Region* left, TouchedWindows& touched)
    {
        gdi::IntRect whole = window.screenRect();
        if (whole.overlaps(areaBounds) && window.isShown() && screenArea.intersects(whole))
            exposeInShown(window, whole, screenArea, left, touched);
    }

}

// The windows from the top of the Z order down, each with its descendants:
// once the top-level windows passed cover the area, nothing below shows
// any of it. What they leave uncovered is handed on to the next one and
// to the desktop, whose visible region in the area it mostly is already.
void exposeScreenArea(const gdi::Region& screenArea, TouchedWindows& touched)
{
    Window* desktop = WindowTree::the().desktop();
    if (screenArea.isEmpty() || !desktop)
        return;
    touched.startWalk(TouchedWindows::WalkOrder::Paint);
    const gdi::IntRect areaBounds = screenArea.bounds();
    gdi::Region uncovered = screenArea;
    auto expose = [&](Window& window) { exposeIn(window, screenArea, areaBounds, nullptr, touched); };
    // Every top-level window lies on the desktop's client area, so their
    // places on the screen come from one origin, worked out once; the
    // windows apart from what is left are told in the desktop's client
    // coordinates, without placing each on the screen.
    const POINT origin = desktop->clientOriginOnScreen();
    gdi::IntRect near = areaBounds.translated(-origin.x, -origin.y);
    for (const auto& window : desktop->children) {
        // Descendants lie within their top-level window: one apart from the
        // area has nothing in it to expose. What is left uncovered lies
        // within the area, so a window that meets it meets the area too.
        if (!window->isVisibleFlag() || !window->rect.overlaps(near))
            continue;
        gdi::IntRect covers = window->rect.translated(origin.x, origin.y);
        if (!window->isShown() || !uncovered.intersects(covers))
            continue;
        exposeInShown(*window, covers, screenArea, &uncovered, touched);
        if (!window->iconic) {
            for (const auto& child : window->children)
                WindowTree::walkTree(*child, expose);
        }
        uncovered.subtract(covers);
        if (uncovered.isEmpty())
            return;
        near = uncovered.bounds().translated(-origin.x, -origin.y);
    }
    exposeIn(*desktop, screenArea, areaBounds, &uncovered, touched);
}

// Only paint state changes on the way, so the tree is walked as it stands.
void invalidateWholeTree(Window& window, TouchedWindows& touched)
{
    auto invalidate = [&](Window& each) {
        if (!each.isShown())
            return;
        auto& paint = state(each);
        gdi::IntRect clientBox = each.clientArea();
        if (paintsItself(each) && !clientBox.isEmpty()) {
            paint.update = gdi::Region(clientBox);
            paint.erasePending = true;
        }
        paint.frame = wholeFrame(each);
        noteWaiting(each);
        touched.push_back(each);
    };
    // Windows paint before the desktop under them, which the walk visits first.
    touched.startWalk(window.isDesktop() && !window.children.empty() ? TouchedWindows::WalkOrder::Other
                                                                     : TouchedWindows::WalkOrder::Paint);
    WindowTree::walkTree(window, invalidate);
}

void eraseTouched(const TouchedWindows& touched)
{
    auto eraseIfThere = [](const WindowLink& link) {
        if (auto window = link.lock(); window && !window->destroyed)
            eraseNow(window);
    };
    if (touched.size() == 1) {
        eraseIfThere(touched.front());
        return;
    }
    // Windows touched by one walk in paint order are erased as touched.
    if (touched.inPaintOrder()) {
        for (const auto& link : touched)
            eraseIfThere(link);
        return;
    }
    std::vector<WindowPtr> windows;
    for (const auto& weak : touched) {
        auto window = weak.lock();
        if (window && std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.push_back(window);
    }
    // Parents before children and the upper windows first, as they paint.
    for (const auto& window : inPaintOrder(std::move(windows))) {
        if (!window->destroyed)
            eraseNow(window);
    }
}

void eraseNow(const WindowPtr& kept)
{
    Window& window = *kept;
    if (!window.isShown())
        return;
    if (!paintPendingFrame(window))
        return;
    auto& paint = state(window);
    if (!paint.erasePending)
        return;
    paint.erasePending = false;
    if (paint.update.isEmpty())
        return;
    HDC dc = WindowDCs::the().open(window, DCArea::Paint, &paint.update);
    if (!dc)
        return;
    bool unhandled = sendErase(kept, dc) == 0;
    WindowDCs::the().close(dc);
    state(window).eraseUnhandled = unhandled;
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
    if (!state(window).update.isEmpty() || state(window).internalPaint)
        callWindow(window, WM_PAINT, 0, 0);
}

bool needsPaint(const Window& window)
{
    return paintDue(window);
}

void discardUpdates(Window& window)
{
    auto discard = [](Window& each) {
        auto& paint = state(each);
        paint.update.clear();
        paint.frame.clear();
        paint.erasePending = false;
        paint.eraseUnhandled = false;
        paint.internalPaint = false;
    };
    WindowTree::walkTree(window, discard);
}

namespace detail {
    std::vector<WaitingWindow> waitingWindows;
}

// Every window waiting for anything is listed, so when one prospect is
// listed, the walk in paint order would find that one or none.
Window* searchNeedingPaint(Window* filter)
{
    PaintProspects prospects = paintProspects(filter);
    if (prospects.count == 0)
        return nullptr;
    // The one prospect was found within the filter, waiting for its paint
    // or its icon; mostly its paint, which needs no list of icons.
    Window* one = prospects.one;
    if (prospects.count == 1 && !iconWaiting(*one))
        return inPaintWalk(*one) ? one : nullptr;
    std::vector<WindowPtr> icons;
    Window* found = nullptr;
    if (prospects.count > 1)
        found = firstToPaint(filter, icons);
    else if (inPaintWalk(*one))
        icons.push_back(one->shared_from_this());
    if (icons.empty())
        return found;
    // Icons the system draws itself are drawn on the way; then the search
    // starts again, since drawing may have changed the windows.
    for (const auto& icon : icons) {
        if (!icon->destroyed)
            eraseNow(icon);
    }
    return windowNeedingPaint(filter);
}

LRESULT dispatchPaint(const WindowPtr& kept, WPARAM wParam, LPARAM lParam)
{
    Window& window = *kept;
    // A window that answers WM_PAINT without painting would be asked again
    // and again; what it left unpainted counts as painted.
    uint64_t before = state(window).paintCount;
    LRESULT result = callWindow(kept, WM_PAINT, wParam, lParam);
    if (!window.destroyed && state(window).paintCount == before) {
        auto& paint = state(window);
        paint.update.clear();
        paint.internalPaint = false;
        paint.erasePending = false;
    }
    forgetIfDone(window);
    return result;
}

bool updateBounds(Window& window, gdi::IntRect& bounds, EraseNow erase)
{
    gdi::Region update = state(window).update;
    update.intersect(window.clientArea());
    bounds = update.bounds();
    if (update.isEmpty())
        return false;
    if (erase == EraseNow::Yes && state(window).erasePending)
        eraseNow(window.keptAlive());
    return true;
}

HDC beginPaint(Window& window, PAINTSTRUCT& paint)
{
    paint = {};
    ++state(window).paintCount;
    if (!paintPendingFrame(window))
        return nullptr;
    // The update region mostly lies within the client area already, and
    // is then painted as it stands, without a copy cut to the client.
    const gdi::IntRect clientBox = window.clientArea();
    const gdi::Region* painted = &state(window).update;
    gdi::IntRect paintBox = painted->bounds();
    gdi::Region cut;
    if (!within(paintBox, clientBox)) {
        cut = *painted;
        cut.intersect(clientBox);
        painted = &cut;
        paintBox = cut.bounds();
    }
    HDC dc = WindowDCs::the().open(window, DCArea::Paint, painted);
    if (!dc)
        return nullptr;
    bool erase = state(window).eraseUnhandled;
    if (state(window).erasePending) {
        state(window).erasePending = false;
        erase = sendErase(window.keptAlive(), dc) == 0;
    }
    auto& waiting = state(window);
    waiting.eraseUnhandled = false;
    waiting.update.clear();
    waiting.internalPaint = false;
    paint.hdc = dc;
    paint.fErase = erase ? TRUE : FALSE;
    paint.rcPaint = paintBox.toRect();
    return dc;
}

void endPaint(Window& window, const PAINTSTRUCT& paint)
{
    if (paint.hdc)
        WindowDCs::the().closeFor(paint.hdc, window);
}

}
