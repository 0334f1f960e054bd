/*
 * Opens, tracks and closes the device contexts of windows, and works out where each one lies and
 * what it may draw on. Every open context has an entry in one list, tying its handle to a weak
 * link to the window, the kind of area and an optional limit. The GDI side is given visibleOf as a
 * callback, which finds the entry again by handle and asks the window tree for the region. When
 * windows change, the refresh moves limits along with their windows and drops entries whose window
 * or context is gone.
 */
#include "platform/user/WindowDCs.h"

#include "platform/gdi/Display.h"
#include "platform/user/WindowTree.h"

#include <algorithm>

namespace user {

POINT WindowDCs::originOf(const Window& window, DCArea area)
{
    switch (area) {
    case DCArea::Client:
    case DCArea::Paint:
        return window.clientOriginOnScreen();
    case DCArea::Whole:
    case DCArea::Frame: {
        gdi::IntRect whole = window.screenRect();
        return { static_cast<int16_t>(whole.left), static_cast<int16_t>(whole.top) };
    }
    case DCArea::Screen:
        break;
    }
    return { 0, 0 };
}

// A limited context keeps its limit where it lies in the window, so a
// window moved meanwhile takes its limit along.
bool WindowDCs::geometry(Entry& entry, POINT& origin)
{
    auto window = entry.window.lock();
    if (!window)
        return false;
    // The limit is shifted by the difference only: placed for (100, 50) with the window now at
    // (130, 40), it moves by (30, -10). Storing the new origin keeps the next call from applying
    // the same shift twice.
    origin = originOf(*window, entry.area);
    if (entry.limited && (origin.x != entry.limitOrigin.x || origin.y != entry.limitOrigin.y)) {
        entry.limit.offset(origin.x - entry.limitOrigin.x, origin.y - entry.limitOrigin.y);
        entry.limitOrigin = origin;
    }
    return true;
}

// A context is asked about while it is open, so its entry is there; one
// whose window is gone shows nothing.
gdi::Region WindowDCs::visibleOf(HDC dc)
{
    const std::vector<Entry>& entries = the().m_entries;
    // Searched from the back, so the newest entry is found should a handle value occur twice.
    auto found = std::find_if(entries.rbegin(), entries.rend(), [&](const Entry& entry) { return entry.dc == dc; });
    if (found == entries.rend())
        return {};
    auto window = found->window.lock();
    if (!window)
        return {};
    return visibleRegion(*window, found->area, found->limited ? &found->limit : nullptr);
}

// The limit counts for Whole, Paint and Frame; Client and Screen ignore it.
gdi::Region WindowDCs::visibleRegion(const Window& window, DCArea area, const gdi::Region* limit)
{
    WindowTree& tree = WindowTree::the();
    switch (area) {
    case DCArea::Client:
        return tree.visibleRegion(window, WindowArea::Client, ChildClipping::ByStyle);
    case DCArea::Whole: {
        gdi::Region visible = tree.visibleRegion(window, WindowArea::Whole, ChildClipping::ByStyle);
        if (limit)
            visible.intersect(*limit);
        return visible;
    }
    case DCArea::Paint:
        // Without a limit a Paint context shows nothing, rather than the whole client area.
        return limit ? tree.visibleRegionWithin(window, WindowArea::Client, ChildClipping::ByStyle, *limit)
                     : gdi::Region {};
    case DCArea::Frame: {
        // Children are left out whatever the window's style says, so drawing the frame cannot
        // touch them.
        gdi::Region visible = limit ? tree.visibleRegionWithin(window, WindowArea::Whole, ChildClipping::Always, *limit)
                                    : tree.visibleRegion(window, WindowArea::Whole, ChildClipping::Always);
        // An icon that the program draws keeps its picture in the client.
        if (!window.showsClassIcon())
            visible.subtract(window.screenClient());
        return visible;
    }
    case DCArea::Screen:
        break;
    }
    // The desktop's area is the full screen, with no window cut out of it.
    return gdi::Region(tree.screen());
}

HDC WindowDCs::open(Window& window, DCArea area, const gdi::Region* paintRegion)
{
    if (window.destroyed)
        return nullptr;
    // Made in place: its limit is never copied again.
    Entry& entry = m_entries.emplace_back();
    entry.area = area;
    // Recorded for unlimited contexts too, as it is also the origin the context is created with.
    entry.limitOrigin = originOf(window, area);
    if (paintRegion) {
        entry.limit = *paintRegion;
        // From window or client coordinates to the screen: with the origin at (200, 100), a region
        // starting at (5, 5) then starts at (205, 105).
        entry.limit.offset(entry.limitOrigin.x, entry.limitOrigin.y);
        entry.limited = true;
    }
    // The handle is known only once this returns, so until then visibleOf cannot find the entry by
    // it.
    entry.dc = gdi::createWindowDC(entry.limitOrigin, &visibleOf);
    if (!entry.dc) {
        m_entries.pop_back();
        return nullptr;
    }
    // The link works only for a window owned by a shared pointer; otherwise it would be empty and
    // the context treated as one whose window is gone.
    entry.window = window.weak_from_this();
    return entry.dc;
}

bool WindowDCs::close(HDC dc)
{
    // Mostly the context opened last.
    auto found = std::find_if(m_entries.rbegin(), m_entries.rend(), [&](const Entry& entry) { return entry.dc == dc; });
    if (found == m_entries.rend())
        return false;
    // The base of a reverse iterator is one place past its element, so stepping on once first
    // gives the element itself: for the last of three entries, index 2 and not the end.
    closeEntry(std::next(found).base());
    return true;
}

bool WindowDCs::closeFor(HDC dc, const Window& window)
{
    auto found = std::find_if(m_entries.rbegin(), m_entries.rend(), [&](const Entry& entry) { return entry.dc == dc; });
    // A window already gone locks to null, which never equals the address of `window`, so its
    // context is not closed here.
    if (found == m_entries.rend() || found->window.lock().get() != &window)
        return false;
    closeEntry(std::next(found).base());
    return true;
}

void WindowDCs::closeEntry(std::vector<Entry>::iterator entry)
{
    // Copied out first, because erasing invalidates the iterator.
    HDC dc = entry->dc;
    m_entries.erase(entry);
    DeleteDC(dc);
}

void WindowDCs::refreshOpen()
{
    std::erase_if(m_entries, [](Entry& entry) {
        POINT origin {};
        // Besides testing for the window, this call updates the entry's limit, so it must come
        // before the context is given its new geometry.
        if (!geometry(entry, origin)) {
            DeleteDC(entry.dc);
            return true;
        }
        // A context the program deleted itself is forgotten.
        return !gdi::setWindowDCGeometry(entry.dc, origin, &visibleOf);
    });
}

void WindowDCs::closeAllOf(const Window& window)
{
    std::erase_if(m_entries, [&](const Entry& entry) {
        auto owner = entry.window.lock();
        // Entries whose window no longer exists are closed as well, whichever window was asked
        // for.
        if (owner && owner.get() != &window)
            return false;
        DeleteDC(entry.dc);
        return true;
    });
}

void WindowDCs::closeAll()
{
    // The handles are deleted while the list still holds them; after the clear, close returns
    // false for each.
    for (const Entry& entry : m_entries)
        DeleteDC(entry.dc);
    m_entries.clear();
}

}
