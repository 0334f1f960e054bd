// Start-up of the program: one copy per desktop, and the About box.
#include "res/resource.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"
#include "tests/program/support/TestWindow.h"

#include <gtest/gtest.h>

using namespace orventest;

namespace {

enum class Shown { Normal, Minimised };

class SecondStart : public ::testing::TestWithParam<Shown> { };

// The first copy is recorded in one step and compared in the same step, right after the second
// start, so nothing else can have changed it in between. The last steps then click the strip to
// show that it still answers.
TEST_P(SecondStart, CreatesNoWindowAndLeavesTheFirstStripAsItWas)
{
    OrvenSession session;
    bool minimised = GetParam() == Shown::Minimised;
    // These outlive the steps, which capture them by reference and run one after another inside
    // session.run.
    std::vector<HWND> windowsBefore;
    FrameSnapshot frameBefore;
    Rect rectBefore {};
    session.run({
        [&] {
            if (minimised)
                ::ShowWindow(MainFrameProbe::running().hwnd(), SW_MINIMIZE);
        },
        [&] {
            MainFrameProbe frame = MainFrameProbe::running();
            windowsBefore = topLevelWindows();
            frameBefore = frame.snapshot();
            rectBefore = windowRect(frame.hwnd());
            // Counted so that the second start can be told from one that never happened.
            size_t tasksBefore = kernel::tasks().size();

            OrvenSession::startAgain();

            // The second copy must have been a task of its own and must have ended already,
            // leaving its entry last in the list.
            ASSERT_EQ(kernel::tasks().size(), tasksBefore + 1);
            EXPECT_FALSE(kernel::tasks().back().running);
            EXPECT_EQ(topLevelWindows(), windowsBefore);
            EXPECT_EQ(MainFrameProbe::find(), &frame.frame());
            EXPECT_EQ(frame.snapshot(), frameBefore);
            EXPECT_EQ(windowRect(frame.hwnd()), rectBefore);
            // A minimised strip has to stay minimised: the second start may not restore it.
            EXPECT_EQ(::IsIconic(frame.hwnd()) != 0, minimised);
            EXPECT_TRUE(::IsWindowVisible(frame.hwnd()));
        },
        [&] {
            // The first copy goes on working as before.
            if (minimised)
                ::ShowWindow(MainFrameProbe::running().hwnd(), SW_RESTORE);
        },
        [] { click(elementCenterX(2), kStripMiddleY); },
        [] { EXPECT_TRUE(MainFrameProbe::running().snapshot().penMode); },
    });
}

// Both states are tried, since bringing a running copy forward could easily restore a minimised
// window.
INSTANTIATE_TEST_SUITE_P(FirstStrip, SecondStart, ::testing::Values(Shown::Normal, Shown::Minimised));

TEST(Startup, AnotherProgramsWindowTitledOrvenStopsTheStart)
{
    OrvenSession session;
    // Created hidden, so that its being visible at the end can only come from the attempted start.
    HWND other = createTestWindow("ORVEN", 100, 100, 50, 30, { .visible = false });
    ASSERT_NE(other, nullptr);
    std::vector<HWND> windowsBefore = topLevelWindows();

    // The step runs only if the program gets as far as its message loop, so reaching it is itself
    // the failure.
    session.run({ [] { ADD_FAILURE() << "ORVEN started beside another window titled ORVEN"; } });

    EXPECT_EQ(topLevelWindows(), windowsBefore);
    // The title still leads to the other window, so no strip with that title has taken its place.
    EXPECT_EQ(::FindWindow(NULL, "ORVEN"), other);
    // The window found is shown, as the running copy's strip would be.
    EXPECT_TRUE(::IsWindowVisible(other));
    EXPECT_FALSE(kernel::tasks().back().running);
}

enum class Closing { OkButton, Enter, Escape };

class AboutBox : public ::testing::TestWithParam<Closing> { };

const char* const kAboutCaption = "ORVEN のバージョン情報";

// Each way of closing has to lead to the same end: no dialog, the frame enabled again, and a
// snapshot equal to the one taken before the click that opened the box.
TEST_P(AboutBox, ClosesAndChangesNothing)
{
    OrvenSession session;
    FrameSnapshot before;
    session.run({
        [&] {
            before = MainFrameProbe::running().snapshot();
            click(elementCenterX(3), kStripMiddleY);
        },
        [&] {
            HWND dialog = ::FindWindow(NULL, kAboutCaption);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(::GetActiveWindow(), dialog);
            // The box is modal to the strip: the strip owns it and takes no input while it is
            // open.
            EXPECT_EQ(::GetWindow(dialog, GW_OWNER), MainFrameProbe::running().hwnd());
            EXPECT_FALSE(::IsWindowEnabled(MainFrameProbe::running().hwnd()));
            switch (GetParam()) {
            case Closing::OkButton: {
                HWND ok = ::GetDlgItem(dialog, IDOK);
                ASSERT_NE(ok, nullptr);
                RECT rect;
                ::GetWindowRect(ok, &rect);
                // The middle of the button in screen coordinates, so the click takes the path of a
                // real one rather than sending the command directly.
                click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
                break;
            }
            case Closing::Enter:
                key(VK_RETURN);
                break;
            case Closing::Escape:
                key(VK_ESCAPE);
                break;
            }
        },
        [&] {
            // Checked in a step of its own, as the box closes only once the input from the step
            // before has been handled.
            EXPECT_EQ(::FindWindow(NULL, kAboutCaption), nullptr);
            MainFrameProbe frame = MainFrameProbe::running();
            EXPECT_TRUE(::IsWindowEnabled(frame.hwnd()));
            EXPECT_EQ(frame.snapshot(), before);
        },
    });
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutBox, ::testing::Values(Closing::OkButton, Closing::Enter, Closing::Escape));

// Here the command goes to the frame without a click on the strip, which tests the route of the
// command apart from the button.
TEST(AboutBox, TheAboutCommandSentToTheFrameReachesTheApplication)
{
    OrvenSession session;
    // Posted, so that the step ends at once. A call that waited for the command would not return
    // until the box was closed.
    session.run({
        [] { ::PostMessage(MainFrameProbe::running().hwnd(), WM_COMMAND, ID_APP_ABOUT, 0); },
        [] {
            HWND dialog = ::FindWindow(NULL, kAboutCaption);
            ASSERT_NE(dialog, nullptr);
            key(VK_ESCAPE);
        },
        [] { EXPECT_EQ(::FindWindow(NULL, kAboutCaption), nullptr); },
    });
}

}
