// Paging another program's full-screen presentation from the pen-mode
// strip.
#include "res/resource.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"
#include "tests/program/support/TestWindow.h"

#include <gtest/gtest.h>

using namespace orventest;

namespace {

// Test windows play the other program's presentation, and the recorded mouse messages show what a
// page command sent them. Paging starts at the active window, goes down through the visible
// windows of screen size and gives each a button press and release; after that the frame holds the
// capture again. The tests enter pen mode in one step, post the page command in the next and check
// in the one after, because a posted command is handled between steps.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

const std::vector<UINT> kClicks = { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP };

// Forward is a left click and back a right one. Both messages carry position 0, and the release
// carries no button flag.
struct Direction {
    const char* name;
    UINT command;
    RecordedMessage down;
    RecordedMessage up;
};

class PageTurn : public ::testing::TestWithParam<Direction> { };

TEST_P(PageTurn, ClicksEveryFullScreenWindowFromTheActiveOneDown)
{
    const Direction& d = GetParam();
    OrvenSession session(kWidth, kHeight);
    // Later windows lie above earlier ones, so the expected order is the reverse of the creation
    // order: active, off screen, bottom.
    HWND bottom = createTestWindow("bottom", 0, 0, kWidth, kHeight);
    HWND oneShort = createTestWindow("one short", 0, 0, kWidth - 1, kHeight);
    HWND hidden = createTestWindow("hidden", 0, 0, kWidth, kHeight, { .visible = false });
    HWND iconic = createTestWindow("iconic", 0, 0, kWidth, kHeight);
    // The size counts and not the place: this window is 320 by 240 although it starts at -10, -10,
    // while the one of width 319 is left out.
    HWND offScreen = createTestWindow("off screen", -10, -10, kWidth, kHeight);
    HWND active = createTestWindow("active", 0, 0, kWidth, kHeight);
    // Has the right size but lies above the active window, where the walk begins, so it gets
    // nothing.
    HWND above = createTestWindow("above", 0, 0, kWidth, kHeight, { .topmost = true });
    session.run({
        [&] {
            ::ShowWindow(iconic, SW_MINIMIZE);
            postCommand(ID_PEN_MODE);
        },
        [&] {
            ::SetActiveWindow(active);
            ASSERT_EQ(::GetActiveWindow(), active);
            // Drops what was recorded while the windows were set up and activated.
            clearRecordedSequence();
            postCommand(d.command);
        },
        [&] {
            std::vector<std::pair<HWND, RecordedMessage>> expected = { { active, d.down }, { active, d.up },
                { offScreen, d.down }, { offScreen, d.up }, { bottom, d.down }, { bottom, d.up } };
            EXPECT_EQ(recordedSequence(kClicks), expected);
            for (HWND none : { oneShort, hidden, iconic, above })
                EXPECT_TRUE(recordedMessages(none, kClicks).empty());
            MainFrameProbe frame = MainFrameProbe::running();
            EXPECT_EQ(::GetCapture(), frame.hwnd());
            EXPECT_EQ(user::cursorState().shapeName, "107");
        },
    });
}

INSTANTIATE_TEST_SUITE_P(Directions, PageTurn,
    ::testing::Values(
        Direction { "Forward", ID_PAGE_FORWARD, { WM_LBUTTONDOWN, MK_LBUTTON, 0 }, { WM_LBUTTONUP, 0, 0 } },
        Direction { "Back", ID_PAGE_BACK, { WM_RBUTTONDOWN, MK_RBUTTON, 0 }, { WM_RBUTTONUP, 0, 0 } }),
    [](const ::testing::TestParamInfo<Direction>& info) { return std::string(info.param.name); });

TEST(PageTurn, TakesTheCaptureBackAndShowsTheCursorAndStripAgain)
{
    OrvenSession session(kWidth, kHeight);
    HWND show
        = createTestWindow("show", 0, 0, kWidth, kHeight, { .topmost = true, .grabOnPress = true, .hideCursor = 2 });
    ASSERT_NE(show, nullptr);
    session.run({
        [&] { postCommand(ID_PEN_MODE); },
        [&] {
            // The presentation comes up over the strip and hides the cursor.
            ::SetWindowPos(show, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            ::SetActiveWindow(show);
            // Each call lowers the count by one and returns the new value, so the loop ends at -2
            // or lower.
            int count = user::cursorState().showCount;
            while (count > -2)
                count = ::ShowCursor(FALSE);
            // Makes sure the strip really is covered; otherwise finding it on top later would
            // prove nothing.
            EXPECT_NE(::GetTopWindow(::GetDesktopWindow()), MainFrameProbe::running().hwnd());
            postCommand(ID_PAGE_FORWARD);
        },
        [&] {
            MainFrameProbe frame = MainFrameProbe::running();
            // One press and one release: the window is clicked once.
            EXPECT_EQ(recordedMessages(show, kClicks).size(), 2u);
            EXPECT_EQ(::GetCapture(), frame.hwnd()) << "the presentation grabbed the mouse";
            EXPECT_TRUE(user::cursorState().visible);
            EXPECT_GE(user::cursorState().showCount, 0);
            EXPECT_EQ(::GetTopWindow(::GetDesktopWindow()), frame.hwnd());
            EXPECT_EQ(user::cursorState().shapeName, "107");
        },
    });
}

TEST(PageTurn, WithNoWindowOfScreenSizeSendsNothingAndStillRecaptures)
{
    OrvenSession session(kWidth, kHeight);
    HWND small = createTestWindow("small", 10, 30, 100, 100);
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [&] {
            ::SetActiveWindow(small);
            ::ReleaseCapture();
            // The capture was given up just before, so the frame holding it in the next step shows
            // that the command took it back even with no window to click.
            postCommand(ID_PAGE_BACK);
        },
        [&] {
            EXPECT_TRUE(recordedMessages(small, kClicks).empty());
            EXPECT_EQ(::GetCapture(), MainFrameProbe::running().hwnd());
        },
    });
}

}
