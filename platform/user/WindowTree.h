// The tree of windows under the desktop: Z order with the topmost band
// first and owned windows above their owners, visible regions, and the
// orders in which windows are visited.
#pragma once

#include "platform/user/Window.h"

#include <array>
#include <functional>
#include <optional>

namespace user {

enum class WindowArea { Client, Whole };
// Whether a visible region leaves out the window's children: as its
// WS_CLIPCHILDREN style says (the desktop always does), always, or never.
enum class ChildClipping { ByStyle, Always, Never };

class WindowTree {
public:
    // Asked on every message, so it is inline, and the one tree is made
    // before the program starts: it is reached without a guard.
    static WindowTree& the() { return s_tree; }

    Window* desktop() const { return m_desktop.get(); }
    void setDesktop(WindowPtr desktop)
    {
        m_desktop = std::move(desktop);
        invalidateVisibleRegions();
    }
    void reset();

    // Visible regions are kept while nothing they depend on changes; every
    // writer of the tree, a window's rectangles, its clipping and visible
    // style bits, its minimised or destroyed state calls this after the
    // change.
    void invalidateVisibleRegions() { ++m_generation; }
    // Counts the changes so far: a region kept is good while it stays.
    uint64_t generation() const { return m_generation; }

    gdi::IntRect screen() const;

    // Puts a new window into its parent's list: a top-level window at the
    // top of its band, a child at the bottom of its siblings.
    void link(const WindowPtr& window);
    void unlink(Window& window);
    // Names a top-level window's owner (GWW_HWNDPARENT).
    void setOwner(Window& window, HWND owner);

    // Moves a window in the Z order. For top-level windows the topmost
    // flag must already be what the move asks for.
    void restack(Window& window, HWND insertAfter);
    // Makes owned windows follow their owner into the topmost band or out
    // of it, as the system keeps an owner's family in one band.
    void setTopmost(Window& window, bool topmost);

    // What of a window is seen on the screen, in screen coordinates. A
    // hidden window, the most common to pass over, is told apart inline.
    gdi::Region visibleRegion(const Window& window, WindowArea area, ChildClipping clipping) const
    {
        if (!window.isVisibleFlag())
            return {};
        return visibleRegionOfVisible(window, area, clipping);
    }
    // visibleRegion(window, area, clipping) within `limit`: the rectangles
    // that intersecting the two would give, in the same order, worked out
    // without the parts of the screen away from `limit`.
    gdi::Region visibleRegionWithin(
        const Window& window, WindowArea area, ChildClipping clipping, const gdi::Region& limit) const;
    // visibleRegionWithin(window, WindowArea::Whole, ChildClipping::ByStyle,
    // area) for a top-level window or the desktop, where `left` is what of
    // `area` the shown top-level windows above it leave, cut from it top
    // first (all of them, for the desktop). When the window spans an area
    // of one rectangle, its cutting would take the same windows from the
    // same rectangle in the same order: `left` is then the answer, less
    // the window's children where it clips them, without a second walk.
    gdi::Region visibleRegionLeft(const Window& window, const gdi::Region& area, const gdi::Region& left) const;
    // Everything a window and its descendants cover on the screen.
    gdi::Region occupiedRegion(const Window& window) const
    {
        return visibleRegion(window, WindowArea::Whole, ChildClipping::Never);
    }

    // Visits the window and its descendants, parents before children and
    // each list from the top down.
    static void forEachInTree(Window& root, const std::function<void(Window&)>& visit);
    // The same order, for visits that leave the tree as it is.
    template<class Visit> static void walkTree(Window& root, Visit& visit)
    {
        visit(root);
        if (root.iconic)
            return;
        for (const auto& child : root.children)
            walkTree(*child, visit);
    }
    // Every window, top-level windows top first with their descendants,
    // the desktop last.
    std::vector<Window*> paintOrder() const;

    std::vector<Window*> ownedWindows(const Window& owner) const;

private:
    gdi::Region visibleRegionOfVisible(const Window& window, WindowArea area, ChildClipping clipping) const;
    // `left`, when given, is what the windows above leave of `start`.
    gdi::Region clippedToVisible(
        const Window& window, ChildClipping clipping, const gdi::IntRect& start, const gdi::Region* left) const;
    gdi::Region cutToVisible(const Window& window, bool clipChildren, const gdi::IntRect& start) const;
    void cutChildren(const Window& window, bool clipChildren, const gdi::IntRect& start, gdi::Region& region) const;
    // A window that owns none, as most do, has no family to raise.
    void raiseOwnedAbove(Window& owner)
    {
        if (owner.m_ownedWindows != 0)
            raiseFamilyAbove(owner);
    }
    void raiseFamilyAbove(Window& owner);
    // A top-level window joins (+1) or leaves (-1) its owner's count.
    static void countOwned(const Window& window, int change);
    size_t firstNormalIndex() const;

    static WindowTree s_tree;

    WindowPtr m_desktop;

    // The last regions worked out, as asked within one generation: showing
    // a window and hiding it again, or exposing a window, erasing it and
    // painting it, ask the same again with nothing changed between. Two
    // places serve an area exposed in one or two windows; every place
    // costs each ask a look, so there are no more.
    struct KeptRegion {
        const Window* window = nullptr;
        uint64_t generation = 0;
        gdi::IntRect start;
        bool clipChildren = false;
        // Made with the first region kept, so that the tree needs no
        // code to be made.
        std::optional<gdi::Region> region;
    };
    static constexpr size_t KeptRegions = 2;
    // Starts past the generation of the empty places.
    uint64_t m_generation = 1;
    mutable std::array<KeptRegion, KeptRegions> m_kept;
    mutable size_t m_nextKept = 0;
};

}
