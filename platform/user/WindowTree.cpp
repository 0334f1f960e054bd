#include "platform/user/WindowTree.h"

#include "platform/gdi/Display.h"

#include <algorithm>

namespace user {

constinit WindowTree WindowTree::s_tree;

void WindowTree::reset()
{
    m_desktop.reset();
    invalidateVisibleRegions();
}

gdi::IntRect WindowTree::screen() const
{
    if (m_desktop)
        return m_desktop->rect;
    gdi::DisplayInfo info = gdi::displayInfo();
    return { 0, 0, info.width, info.height };
}

size_t WindowTree::firstNormalIndex() const
{
    auto& list = m_desktop->children;
    size_t index = 0;
    while (index < list.size() && list[index]->isTopmost())
        ++index;
    return index;
}

void WindowTree::link(const WindowPtr& window)
{
    Window* parent = window->parent;
    if (!parent)
        return;
    if (parent->isDesktop()) {
        size_t index = window->isTopmost() ? 0 : firstNormalIndex();
        parent->children.insert(parent->children.begin() + static_cast<long>(index), window);
        countOwned(*window, +1);
        if (Window* owner = windowFromHandle(window->owner); owner && owner->isTopLevel())
            raiseOwnedAbove(*owner);
    } else {
        parent->children.push_back(window);
    }
    // Counted afresh: a window may have named this one's handle as its
    // owner before the handle was given out.
    window->m_ownedWindows = ownedWindows(*window).size();
    invalidateVisibleRegions();
}

void WindowTree::unlink(Window& window)
{
    if (!window.parent)
        return;
    auto& list = window.parent->children;
    if (std::erase_if(list, [&](const auto& entry) { return entry.get() == &window; }) && window.isTopLevel())
        countOwned(window, -1);
    invalidateVisibleRegions();
}

void WindowTree::setOwner(Window& window, HWND owner)
{
    bool linked = window.isTopLevel() && window.zIndex() < window.parent->children.size();
    if (linked)
        countOwned(window, -1);
    window.owner = owner;
    if (linked)
        countOwned(window, +1);
}

void WindowTree::countOwned(const Window& window, int change)
{
    Window* owner = windowFromHandle(window.owner);
    if (owner && change > 0)
        ++owner->m_ownedWindows;
    else if (owner && owner->m_ownedWindows > 0)
        --owner->m_ownedWindows;
}

std::vector<Window*> WindowTree::ownedWindows(const Window& owner) const
{
    std::vector<Window*> result;
    if (!m_desktop)
        return result;
    for (const auto& window : m_desktop->children) {
        if (window->owner == owner.handle)
            result.push_back(window.get());
    }
    return result;
}

void WindowTree::setTopmost(Window& window, bool topmost)
{
    if (topmost)
        window.exStyle |= WS_EX_TOPMOST;
    else
        window.exStyle &= ~WS_EX_TOPMOST;
    if (topmost) {
        for (Window* owned : ownedWindows(window)) {
            if (!owned->isTopmost())
                setTopmost(*owned, true);
        }
        return;
    }
    for (Window* owned : ownedWindows(window)) {
        if (owned->isTopmost())
            setTopmost(*owned, false);
    }
    if (Window* owner = windowFromHandle(window.owner); owner && owner->isTopLevel() && owner->isTopmost())
        setTopmost(*owner, false);
}

namespace {

    [[gnu::noinline]] void rotateEntry(std::vector<WindowPtr>& list, size_t from, size_t to)
    {
        auto at = [&](size_t index) { return list.begin() + static_cast<long>(index); };
        if (to < from)
            std::rotate(at(to), at(from), at(from + 1));
        else
            std::rotate(at(from), at(from + 1), at(to + 1));
    }

    // Moves the entry at `from` so that it ends at `to`, the others keeping
    // their order; false when it is there already, as a window raised
    // mostly is, which is told inline.
    bool moveEntry(std::vector<WindowPtr>& list, size_t from, size_t to)
    {
        if (from == to)
            return false;
        rotateEntry(list, from, to);
        return true;
    }

}

// The place is worked out in the list without the window, then the window
// is moved there in one step.
void WindowTree::restack(Window& window, HWND insertAfter)
{
    Window* parent = window.parent;
    if (!parent)
        return;
    auto& list = parent->children;
    const size_t from = window.zIndex();
    if (from == list.size())
        return;
    // The index in the list without the window of the entry at `index`.
    auto without = [&](size_t index) { return index > from ? index - 1 : index; };
    const size_t others = list.size() - 1;

    size_t index = 0;
    bool topLevel = parent->isDesktop();
    if (insertAfter == HWND_BOTTOM) {
        index = others;
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        index = 0;
    } else {
        auto after = std::find_if(list.begin(), list.end(),
            [&](const auto& entry) { return entry.get() != &window && entry->handle == insertAfter; });
        index = after == list.end() ? 0 : without(static_cast<size_t>(after - list.begin())) + 1;
    }
    if (topLevel) {
        size_t boundary = 0;
        for (size_t i = 0; i < list.size() && (i == from || list[i]->isTopmost()); ++i) {
            if (i != from)
                ++boundary;
        }
        index = window.isTopmost() ? std::min(index, boundary) : std::max(index, boundary);
    }
    if (moveEntry(list, from, index))
        invalidateVisibleRegions();

    if (!topLevel)
        return;
    // An owned window never goes below its owner.
    if (Window* owner = windowFromHandle(window.owner); owner && owner->parent == parent) {
        size_t ownerIndex = owner->zIndex();
        if (ownerIndex < index && moveEntry(list, index, ownerIndex))
            invalidateVisibleRegions();
    }
    raiseOwnedAbove(window);
}

void WindowTree::raiseFamilyAbove(Window& owner)
{
    auto& list = m_desktop->children;
    // The owner's family in Z order: every window owned by it, directly or
    // through other owned windows, that shares its band.
    std::vector<WindowPtr> family;
    std::vector<HWND> owners { owner.handle };
    bool grew = true;
    while (grew) {
        grew = false;
        for (const auto& window : list) {
            bool ownedByFamily = std::find(owners.begin(), owners.end(), window->owner) != owners.end();
            bool known = std::find(owners.begin(), owners.end(), window->handle) != owners.end();
            if (ownedByFamily && !known && window->isTopmost() == owner.isTopmost()) {
                owners.push_back(window->handle);
                grew = true;
            }
        }
    }
    for (const auto& window : list) {
        if (window.get() != &owner && std::find(owners.begin(), owners.end(), window->handle) != owners.end())
            family.push_back(window);
    }
    if (family.empty())
        return;
    std::erase_if(
        list, [&](const auto& window) { return std::find(family.begin(), family.end(), window) != family.end(); });
    size_t index = owner.zIndex();
    list.insert(list.begin() + static_cast<long>(index), family.begin(), family.end());
    invalidateVisibleRegions();
}

namespace {

    [[gnu::always_inline]] inline gdi::IntRect boundsOf(const Window& window, WindowArea area)
    {
        return area == WindowArea::Client ? window.screenClient() : window.screenRect();
    }

}

namespace {

    // Takes out of `region` the windows of `list` that are visible, down to
    // `stop`; `origin` is where their parent's client area lies on the
    // screen. The region only shrinks, so a window apart from `reach` (its
    // bounds when the cutting began) cuts nothing and is passed over; the
    // test is made in the parent's coordinates. Inline: it runs for every
    // visible region, and mostly passes over a few windows only.
    [[gnu::always_inline]] inline void subtractVisible(const std::vector<WindowPtr>& list, const Window* stop,
        POINT origin, const gdi::IntRect& reach, gdi::Region& region)
    {
        const gdi::IntRect near = reach.translated(-origin.x, -origin.y);
        for (const auto& each : list) {
            if (each.get() == stop)
                return;
            const gdi::IntRect& rect = each->rect;
            if (each->isVisibleFlag() && rect.overlaps(near)) {
                region.subtract(rect.translated(origin.x, origin.y));
                if (region.isEmpty())
                    return;
            }
        }
    }

}

// Takes from what the windows above left of a top-level window's start
// its children where it clips them; the desktop's children are the
// windows above, all taken already.
[[gnu::always_inline]] inline void WindowTree::cutChildren(
    const Window& window, bool clipChildren, const gdi::IntRect& start, gdi::Region& region) const
{
    if (clipChildren && !window.isDesktop() && !region.isEmpty())
        subtractVisible(window.children, nullptr, window.clientOriginOnScreen(), start, region);
}

// What of `start` (a part of the window's area on the screen) is left
// once the window's ancestors, the siblings above them and, by
// `clipping`, its children have taken what they hide; nothing when the
// window is not shown. A window with no children to clip gives the same
// answer whatever the clipping, so its asks share one kept region.
// Regions are kept for shown windows only, and a window stays shown for
// as long as the generation stays: a kept answer needs no test of that.
[[gnu::always_inline]] inline gdi::Region WindowTree::clippedToVisible(
    const Window& window, ChildClipping clipping, const gdi::IntRect& start, const gdi::Region* left) const
{
    bool clipChildren = !window.iconic && !window.children.empty()
        && (clipping == ChildClipping::Always
            || (clipping == ChildClipping::ByStyle && (window.isDesktop() || (window.style & WS_CLIPCHILDREN))));
    for (const KeptRegion& kept : m_kept) {
        if (kept.window == &window && kept.generation == m_generation && kept.start == start
            && kept.clipChildren == clipChildren)
            return *kept.region;
    }
    if (!window.isShown())
        return {};
    KeptRegion& slot = m_kept[m_nextKept];
    m_nextKept = (m_nextKept + 1) % KeptRegions;
    slot.window = &window;
    slot.generation = m_generation;
    slot.start = start;
    slot.clipChildren = clipChildren;
    if (left)
        cutChildren(window, clipChildren, start, slot.region.emplace(*left));
    else
        slot.region = cutToVisible(window, clipChildren, start);
    return *slot.region;
}

[[gnu::noinline]] gdi::Region WindowTree::cutToVisible(
    const Window& window, bool clipChildren, const gdi::IntRect& start) const
{
    gdi::Region region(start);
    const gdi::IntRect& reach = start;
    for (const Window* level = &window; level->parent; level = level->parent) {
        const Window* parent = level->parent;
        if (!parent->isDesktop())
            region.intersect(parent->screenClient());
        bool clipSiblings = parent->isDesktop() || (level->style & WS_CLIPSIBLINGS);
        if (clipSiblings && !region.isEmpty())
            subtractVisible(parent->children, level, parent->clientOriginOnScreen(), reach, region);
        if (region.isEmpty())
            return region;
    }
    if (clipChildren)
        subtractVisible(window.children, nullptr, window.clientOriginOnScreen(), reach, region);
    return region;
}

gdi::Region WindowTree::visibleRegionOfVisible(const Window& window, WindowArea area, ChildClipping clipping) const
{
    return clippedToVisible(window, clipping, boundsOf(window, area).intersected(screen()), nullptr);
}

// What lies outside the limit's bounds is cut away in the end, so the
// cutting starts from the part of the window within them: a small limit
// gives a small region to cut, whatever covers the rest of the window.
gdi::Region WindowTree::visibleRegionWithin(
    const Window& window, WindowArea area, ChildClipping clipping, const gdi::Region& limit) const
{
    if (!window.isVisibleFlag() || limit.isEmpty())
        return {};
    gdi::IntRect start = boundsOf(window, area).intersected(screen()).intersected(limit.bounds());
    if (start.isEmpty())
        return {};
    // A limit of one rectangle is its bounds, which the cutting began with;
    // the region is then handed on as made, without a copy.
    if (limit.rects().size() == 1)
        return clippedToVisible(window, clipping, start, nullptr);
    gdi::Region region = clippedToVisible(window, clipping, start, nullptr);
    region.intersect(limit);
    return region;
}

gdi::Region WindowTree::visibleRegionLeft(const Window& window, const gdi::Region& area, const gdi::Region& left) const
{
    if (area.rects().size() != 1 || !(window.isDesktop() || window.isTopLevel()) || !window.isVisibleFlag())
        return visibleRegionWithin(window, WindowArea::Whole, ChildClipping::ByStyle, area);
    const gdi::IntRect& start = area.rects().front();
    if (!window.screenRect().intersected(screen()).contains(start))
        return visibleRegionWithin(window, WindowArea::Whole, ChildClipping::ByStyle, area);
    return clippedToVisible(window, ChildClipping::ByStyle, start, &left);
}

void WindowTree::forEachInTree(Window& root, const std::function<void(Window&)>& visit)
{
    visit(root);
    if (root.iconic)
        return;
    std::vector<WindowPtr> children = root.children;
    for (const auto& child : children)
        forEachInTree(*child, visit);
}

std::vector<Window*> WindowTree::paintOrder() const
{
    std::vector<Window*> order;
    if (!m_desktop)
        return order;
    auto add = [&](Window& each) { order.push_back(&each); };
    for (const auto& window : m_desktop->children)
        walkTree(*window, add);
    order.push_back(m_desktop.get());
    return order;
}

}
