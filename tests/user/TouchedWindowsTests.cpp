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

}
