#include "platform/user/WindowDCs.h"

#include "platform/gdi/Display.h"
#include "platform/user/WindowTree.h"

#include <algorithm>

namespace user {

WindowDCs& WindowDCs::the()
{
    static WindowDCs dcs;
    return dcs;
}

bool WindowDCs::geometry(const Entry& entry, POINT& origin, gdi::Region& visible)
{
    auto window = entry.window.lock();
    if (!window)
        return false;
    WindowTree& tree = WindowTree::the();
    gdi::IntRect whole = window->screenRect();
    gdi::IntRect client = window->screenClient();
    switch (entry.area) {
    case DCArea::Client:
        origin = window->clientOriginOnScreen();
        visible = tree.visibleRegion(*window, WindowArea::Client, ChildClipping::ByStyle);
        break;
    case DCArea::Whole:
        origin = { static_cast<int16_t>(whole.left), static_cast<int16_t>(whole.top) };
        visible = tree.visibleRegion(*window, WindowArea::Whole, ChildClipping::ByStyle);
        if (entry.limited) {
            gdi::Region limit = entry.paintRegion;
            limit.offset(origin.x, origin.y);
            visible.intersect(limit);
        }
        break;
    case DCArea::Paint: {
        origin = window->clientOriginOnScreen();
        gdi::Region limit = entry.paintRegion;
        limit.offset(origin.x, origin.y);
        visible = tree.visibleRegionWithin(*window, WindowArea::Client, ChildClipping::ByStyle, limit);
        break;
    }
    case DCArea::Frame:
        origin = { static_cast<int16_t>(whole.left), static_cast<int16_t>(whole.top) };
        if (entry.limited) {
            gdi::Region limit = entry.paintRegion;
            limit.offset(origin.x, origin.y);
            visible = tree.visibleRegionWithin(*window, WindowArea::Whole, ChildClipping::Always, limit);
        } else {
            visible = tree.visibleRegion(*window, WindowArea::Whole, ChildClipping::Always);
        }
        // An icon that the program draws keeps its picture in the client.
        if (!window->showsClassIcon())
            visible.subtract(client);
        break;
    case DCArea::Screen:
        origin = { 0, 0 };
        visible = gdi::Region(tree.screen());
        break;
    }
    return true;
}

HDC WindowDCs::open(Window& window, DCArea area, const gdi::Region* paintRegion)
{
    Entry entry;
    if (!window.destroyed)
        entry.window = window.weak_from_this();
    entry.area = area;
    if (paintRegion) {
        entry.paintRegion = *paintRegion;
        entry.limited = true;
    }
    POINT origin {};
    gdi::Region visible;
    if (!geometry(entry, origin, visible))
        return nullptr;
    entry.dc = gdi::createWindowDC(origin, visible);
    if (!entry.dc)
        return nullptr;
    m_entries.push_back(std::move(entry));
    return m_entries.back().dc;
}

bool WindowDCs::close(HDC dc)
{
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.dc == dc; });
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    DeleteDC(dc);
    return true;
}

bool WindowDCs::isOpenFor(HDC dc, const Window& window) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        auto owner = entry.window.lock();
        return entry.dc == dc && owner.get() == &window;
    });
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
