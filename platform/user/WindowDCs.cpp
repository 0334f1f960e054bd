#include "platform/user/WindowDCs.h"

#include "platform/gdi/Display.h"
#include "platform/user/WindowTree.h"

#include <algorithm>

namespace user {

bool WindowDCs::geometry(const Entry& entry, POINT& origin, gdi::Region& visible)
{
    auto window = entry.window.lock();
    if (!window)
        return false;
    geometry(*window, entry.area, entry.limited ? &entry.paintRegion : nullptr, origin, visible);
    return true;
}

// `limit` is in the context's own coordinates, as its paint region.
void WindowDCs::geometry(
    const Window& window, DCArea area, const gdi::Region* limit, POINT& origin, gdi::Region& visible)
{
    WindowTree& tree = WindowTree::the();
    auto onScreen = [&](const gdi::Region& region) {
        gdi::Region moved = region;
        moved.offset(origin.x, origin.y);
        return moved;
    };
    switch (area) {
    case DCArea::Client:
        origin = window.clientOriginOnScreen();
        visible = tree.visibleRegion(window, WindowArea::Client, ChildClipping::ByStyle);
        break;
    case DCArea::Whole: {
        gdi::IntRect whole = window.screenRect();
        origin = { static_cast<int16_t>(whole.left), static_cast<int16_t>(whole.top) };
        visible = tree.visibleRegion(window, WindowArea::Whole, ChildClipping::ByStyle);
        if (limit)
            visible.intersect(onScreen(*limit));
        break;
    }
    case DCArea::Paint:
        origin = window.clientOriginOnScreen();
        visible = limit ? tree.visibleRegionWithin(window, WindowArea::Client, ChildClipping::ByStyle, onScreen(*limit))
                        : gdi::Region {};
        break;
    case DCArea::Frame: {
        gdi::IntRect whole = window.screenRect();
        origin = { static_cast<int16_t>(whole.left), static_cast<int16_t>(whole.top) };
        if (limit)
            visible = tree.visibleRegionWithin(window, WindowArea::Whole, ChildClipping::Always, onScreen(*limit));
        else
            visible = tree.visibleRegion(window, WindowArea::Whole, ChildClipping::Always);
        // An icon that the program draws keeps its picture in the client.
        if (!window.showsClassIcon())
            visible.subtract(window.screenClient());
        break;
    }
    case DCArea::Screen:
        origin = { 0, 0 };
        visible = gdi::Region(tree.screen());
        break;
    }
}

HDC WindowDCs::open(Window& window, DCArea area, const gdi::Region* paintRegion)
{
    if (window.destroyed)
        return nullptr;
    POINT origin {};
    gdi::Region visible;
    geometry(window, area, paintRegion, origin, visible);
    HDC dc = gdi::createWindowDC(origin, visible);
    if (!dc)
        return nullptr;
    Entry& entry = m_entries.emplace_back();
    entry.dc = dc;
    entry.window = window.weak_from_this();
    entry.area = area;
    if (paintRegion) {
        entry.paintRegion = *paintRegion;
        entry.limited = true;
    }
    return dc;
}

bool WindowDCs::close(HDC dc)
{
    // Mostly the context opened last.
    auto found = std::find_if(m_entries.rbegin(), m_entries.rend(), [&](const Entry& entry) { return entry.dc == dc; });
    if (found == m_entries.rend())
        return false;
    m_entries.erase(std::next(found).base());
    DeleteDC(dc);
    return true;
}

bool WindowDCs::isOpenFor(HDC dc, const Window& window) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
        [&](const Entry& entry) { return entry.dc == dc && entry.window.lock().get() == &window; });
}

void WindowDCs::refreshAll()
{
    std::erase_if(m_entries, [](const Entry& entry) {
        POINT origin {};
        gdi::Region visible;
        if (!geometry(entry, origin, visible)) {
            DeleteDC(entry.dc);
            return true;
        }
        // A context the program deleted itself is forgotten.
        return !gdi::setWindowDCGeometry(entry.dc, origin, visible);
    });
}

void WindowDCs::closeAllOf(const Window& window)
{
    std::erase_if(m_entries, [&](const Entry& entry) {
        auto owner = entry.window.lock();
        if (owner && owner.get() != &window)
            return false;
        DeleteDC(entry.dc);
        return true;
    });
}

void WindowDCs::closeAll()
{
    for (const Entry& entry : m_entries)
        DeleteDC(entry.dc);
    m_entries.clear();
}

}
