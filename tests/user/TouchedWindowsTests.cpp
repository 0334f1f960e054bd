// The list of touched windows: the first places are kept in place, a
// longer list moves to the heap, and the order stays the order of touch.
#include "UserTestSupport.h"
#include "platform/user/TouchedWindows.h"

using namespace usertest;

namespace {

class TouchedWindowsList : public UserSession { };

TEST_F(TouchedWindowsList, KeepsEveryWindowInTheOrderTouchedPastThePlacesKeptInPlace)
{
    for (size_t count : { 0u, 1u, 4u, 5u, 9u }) {
        SCOPED_TRACE(count);
        std::vector<HWND> windows;
        user::TouchedWindows touched;
        for (size_t i = 0; i < count; ++i) {
            windows.push_back(create({ .x = int(i), .y = 0 }));
            touched.push_back(*user::windowFromHandle(windows.back()));
        }
        ASSERT_EQ(touched.size(), count);
        EXPECT_EQ(touched.empty(), count == 0);
        std::vector<HWND> listed;
        for (const user::WindowLink& link : touched)
            listed.push_back(link.lock()->handle);
        EXPECT_EQ(listed, windows);
        // A window destroyed meanwhile is no longer reached.
        if (count > 0) {
            DestroyWindow(windows.front());
            EXPECT_TRUE(touched.front().expired());
        }
        for (HWND window : windows)
            DestroyWindow(window);
    }
}

// Only a list that one walk in paint order made is taken to be in that
// order; a second walk that adds to it, or a walk in another order,
// leaves it to be put in order.
TEST_F(TouchedWindowsList, IsInPaintOrderOnlyWhileOneWalkInPaintOrderMadeIt)
{
    using Order = user::TouchedWindows::WalkOrder;
    user::Window& window = *user::windowFromHandle(create({}));
    struct Case {
        const char* name;
        std::vector<Order> walks; // each walk touches the window once
        bool inPaintOrder;
    };
    const std::vector<Case> cases = {
        { "no walk", {}, false },
        { "one walk in paint order", { Order::Paint }, true },
        { "one walk in another order", { Order::Other }, false },
        { "two walks in paint order", { Order::Paint, Order::Paint }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user::TouchedWindows touched;
        for (Order order : c.walks) {
            touched.startWalk(order);
            touched.push_back(window);
        }
        EXPECT_EQ(touched.inPaintOrder(), c.inPaintOrder);
    }
    // A walk that touched nothing leaves the next one to set the order.
    user::TouchedWindows touched;
    touched.startWalk(Order::Other);
    touched.startWalk(Order::Paint);
    touched.push_back(window);
    EXPECT_TRUE(touched.inPaintOrder());
}

}
