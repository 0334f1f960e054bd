// The visible regions the window tree keeps between asks: every kind of
// change to what they depend on counts as a change, and the next ask
// gets a fresh answer.
#include "UserTestSupport.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTree.h"

#include <functional>

using namespace usertest;

namespace {

// Pairs two ways of asking for a region: visibleOf may be answered from what the tree keeps, while
// freshVisibleOf drops that first. A difference between the two means that a kept region has gone
// stale.
class VisibleRegions : public UserSession {
protected:
    static gdi::Region visibleOf(HWND handle, user::ChildClipping clipping = user::ChildClipping::ByStyle)
    {
        user::Window* window = user::windowFromHandle(handle);
        // A handle that names no window gives an empty region, so a case may ask about a destroyed
        // one.
        return window ? user::WindowTree::the().visibleRegion(*window, user::WindowArea::Whole, clipping)
                      : gdi::Region();
    }
    // The same ask with nothing kept.
    static gdi::Region freshVisibleOf(HWND handle, user::ChildClipping clipping = user::ChildClipping::ByStyle)
    {
        user::WindowTree::the().invalidateVisibleRegions();
        return visibleOf(handle, clipping);
    }
};

// A window at (0, 0)-(20, 20) with a child at (2, 2)-(8, 8), partly under
// another window at (10, 10)-(30, 30).
struct Scene {
    HWND window;
    HWND child;
    HWND above;
};

TEST_F(VisibleRegions, EveryKindOfChangeGivesAFreshAnswer)
{
    // Without a repaint the change asks for few regions of its own, and
    // the one asked before is still kept.
    constexpr UINT Keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
    struct Case {
        const char* name;
        std::function<void(const Scene&)> change;
        // ByStyle cuts children out only where the window has WS_CLIPCHILDREN, which the scene's
        // window lacks at first. Cases that change the child but ask about its parent need Always,
        // or the region would be the same before and after.
        user::ChildClipping clipping = user::ChildClipping::ByStyle;
        bool ofChild = false; // the region asked for is the child's
    };
    // Most cases lift one flag from Keep: without SWP_NOMOVE only the position counts, and the 0,
    // 0 given as size is ignored. Moving the upper window to (15, 15), for example, shrinks what
    // it hides of the lower one from (10, 10)-(20, 20) to (15, 15)-(20, 20).
    const std::vector<Case> cases = {
        { "a window above moves",
            [](const Scene& s) { SetWindowPos(s.above, nullptr, 15, 15, 0, 0, Keep & ~SWP_NOMOVE); } },
        { "a window above changes size",
            [](const Scene& s) { SetWindowPos(s.above, nullptr, 0, 0, 5, 5, Keep & ~SWP_NOSIZE); } },
        { "a window above hides", [](const Scene& s) { ShowWindow(s.above, SW_HIDE); } },
        { "a window above is destroyed", [](const Scene& s) { DestroyWindow(s.above); } },
        { "a new window comes above", [this](const Scene&) { create({ .x = 0, .y = 0, .width = 5, .height = 5 }); } },
        { "the window rises above the other",
            [](const Scene& s) {
                // Keep is not used here because it holds SWP_NOZORDER, which would stop the change
                // being tested. Once on top, the window gains the corner (10, 10)-(20, 20).
                SetWindowPos(s.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            } },
        { "the window comes to clip its children",
            [](const Scene& s) {
                // With the style set, a ByStyle region loses the child's square (2, 2)-(8, 8).
                SetWindowLong(s.window, GWL_STYLE, GetWindowLong(s.window, GWL_STYLE) | WS_CLIPCHILDREN);
            } },
        { "the child moves", [](const Scene& s) { SetWindowPos(s.child, nullptr, 4, 4, 0, 0, Keep & ~SWP_NOMOVE); },
            user::ChildClipping::Always },
        { "the child hides", [](const Scene& s) { SetWindowPos(s.child, nullptr, 0, 0, 0, 0, Keep | SWP_HIDEWINDOW); },
            user::ChildClipping::Always },
        { "the child goes to another parent", [](const Scene& s) { SetParent(s.child, s.above); },
            user::ChildClipping::Always },
        { "the window is minimised", [](const Scene& s) { ShowWindow(s.window, SW_SHOWMINNOACTIVE); },
            user::ChildClipping::Always },
        { "the parent hides",
            [](const Scene& s) { SetWindowPos(s.window, nullptr, 0, 0, 0, 0, Keep | SWP_HIDEWINDOW); },
            user::ChildClipping::ByStyle, true },
        { "the parent moves", [](const Scene& s) { SetWindowPos(s.window, nullptr, 3, 3, 0, 0, Keep & ~SWP_NOMOVE); },
            user::ChildClipping::ByStyle, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.window = create({ .x = 0, .y = 0, .width = 20, .height = 20 });
        s.child
            = create({ .x = 2, .y = 2, .width = 6, .height = 6, .style = WS_CHILD | WS_VISIBLE, .parent = s.window });
        // Created last, so it lies on top of the other two without any reordering.
        s.above = create({ .x = 10, .y = 10, .width = 20, .height = 20 });
        const HWND asked = c.ofChild ? s.child : s.window;
        const gdi::Region before = visibleOf(asked, c.clipping);
        // The second ask must agree with the first, and leaves a region kept for the change to
        // make stale.
        ASSERT_EQ(visibleOf(asked, c.clipping), before);
        // Read after both asks, so that only the change itself can account for a higher number.
        const uint64_t generation = user::WindowTree::the().generation();
        c.change(s);
        EXPECT_GT(user::WindowTree::the().generation(), generation);
        // This ask has to come before the fresh one, which throws away the kept regions and would
        // hide a stale answer.
        const gdi::Region after = visibleOf(asked, c.clipping);
        EXPECT_EQ(after, freshVisibleOf(asked, c.clipping));
        // Guards the case itself: if the change left the region as it was, a stale answer would
        // pass the check above.
        EXPECT_FALSE(after == before);
        // The child goes with its parent. Where the case has already destroyed the upper window,
        // the second DestroyWindow merely fails.
        for (HWND window : { s.above, s.window })
            DestroyWindow(window);
    }
}

// An area exposed is handed down the top-level windows with what those
// above leave of it; the region made from that is, rectangle for
// rectangle, the one a fresh cutting gives, and is the one kept.
TEST_F(VisibleRegions, WhatTheWindowsAboveLeaveGivesTheRegionCutAfresh)
{
    // WS_CLIPCHILDREN makes the child's square (3, 3)-(7, 7) a hole in this window's own region.
    const HWND low
        = create({ .x = 0, .y = 0, .width = 20, .height = 20, .style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN });
    create({ .x = 3, .y = 3, .width = 4, .height = 4, .style = WS_CHILD | WS_VISIBLE, .parent = low });
    const HWND middle = create({ .x = 10, .y = 5, .width = 20, .height = 20 });
    const HWND top = create({ .x = 5, .y = 12, .width = 10, .height = 18 });
    user::WindowTree& tree = user::WindowTree::the();
    // Front to back, the reverse of creation, with the desktop last. The loop below relies on this
    // order, since what is left for a window is what those before it did not take.
    const std::vector<user::Window*> order
        = { user::windowFromHandle(top), user::windowFromHandle(middle), user::windowFromHandle(low), tree.desktop() };
    // Comparing the lists of rectangles is stricter than comparing the points covered: the split
    // and its order must agree too.
    auto rectsOf = [](const gdi::Region& region) {
        return std::vector<gdi::IntRect>(region.rects().begin(), region.rects().end());
    };
    // The areas meet the windows in different ways: { 4, 4, 6, 6 } lies wholly inside the child, {
    // 12, 2, 14, 40 } crosses the three popups and the desktop, and { 25, 26, 35, 38 } touches the
    // desktop alone.
    const std::vector<gdi::IntRect> areas
        = { { 1, 1, 9, 9 }, { 8, 8, 18, 18 }, { 0, 0, 40, 40 }, { 12, 2, 14, 40 }, { 4, 4, 6, 6 }, { 25, 26, 35, 38 } };
    for (const gdi::IntRect& rect : areas) {
        SCOPED_TRACE(testing::Message() << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom);
        const gdi::Region area(rect);
        gdi::Region left = area;
        for (user::Window* window : order) {
            tree.invalidateVisibleRegions();
            const gdi::Region made = tree.visibleRegionLeft(*window, area, left);
            // Nothing is invalidated between the two calls, so this ask can be answered with the
            // region that visibleRegionLeft has just made.
            EXPECT_EQ(
                rectsOf(tree.visibleRegionWithin(*window, user::WindowArea::Whole, user::ChildClipping::ByStyle, area)),
                rectsOf(made));
            // Dropping what is kept forces the same region to be cut again from the window tree,
            // independently of `left`.
            tree.invalidateVisibleRegions();
            EXPECT_EQ(
                rectsOf(tree.visibleRegionWithin(*window, user::WindowArea::Whole, user::ChildClipping::ByStyle, area)),
                rectsOf(made));
            // Takes this window out of what the next one gets. Of { 8, 8, 18, 18 }, the top and
            // middle windows leave only (8, 8)-(10, 12) for the low one, and then nothing remains
            // for the desktop, which has no window below it.
            if (!window->isDesktop())
                left.subtract(window->rect);
        }
    }
}

}
