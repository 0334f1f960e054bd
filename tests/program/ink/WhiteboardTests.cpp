// The whiteboard and clearing the screen.
#include "res/resource.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"
#include "tests/program/support/TestWindow.h"

#include <gtest/gtest.h>

using namespace orventest;

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kGreen = 0x00FF00;

// Screen 320 x 240: a grey window over all of it, with the pen-mode strip
// (240 pixels wide with mask 511) at the top left.
constexpr int kWidth = 320;
// Most checks leave out the strip by starting at row 24, and at column 247 or 250 for the part
// beside it.
constexpr int kHeight = 240;

// Gives the place in a list of windows, or -1 if the window is not in it. In a list ordered from
// the top down, a smaller index means nearer to the top.
int indexIn(const std::vector<HWND>& windows, HWND hWnd)
{
    auto found = std::find(windows.begin(), windows.end(), hWnd);
    return found == windows.end() ? -1 : static_cast<int>(found - windows.begin());
}

// Ink and the eraser are both there before the whiteboard is shown, so the test can see that
// showing it removes the one and switches off the other. The whiteboard must then fill the screen
// outside the strip, above the grey window and under the program's main window.
TEST(Whiteboard, IsShownClearedOfInkBelowTheStripAndAboveOrdinaryWindows)
{
    OrvenSession session(kWidth, kHeight);
    HWND grey = createTestWindow("grey", 0, 0, kWidth, kHeight, { .color = RGB(128, 128, 128) });
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { drag(20, 100, 300, 100, 14); },
        [] {
            // Proves that there was ink to remove; without it the count of white pixels later
            // would say nothing about clearing.
            ASSERT_EQ(pixel(150, 100), kBlack);
            postCommand(ID_ERASER);
        },
        [] { postCommand(ID_WHITEBOARD); },
        [&] {
            MainFrameProbe frame = MainFrameProbe::running();
            FrameSnapshot s = frame.snapshot();
            EXPECT_TRUE(s.whiteboard);
            EXPECT_FALSE(s.eraser) << "showing the whiteboard clears the screen first";
            EXPECT_EQ(s.cursorId, 107);
            // With the capture, mouse input goes to the main window even where the whiteboard or
            // another window lies under the pointer.
            EXPECT_EQ(::GetCapture(), frame.hwnd());
            EXPECT_TRUE(::IsWindowVisible(frame.whiteboardHwnd()));
            // 320 x 216 pixels, all white: one pixel of grey or of the black line would make the
            // count too small.
            EXPECT_EQ(countPixels(0, 24, kWidth, kHeight, kWhite), kWidth * (kHeight - 24));
            EXPECT_EQ(countPixels(247, 0, kWidth, 24, kWhite), (kWidth - 247) * 24);
            std::vector<HWND> windows = topLevelWindows();
            EXPECT_EQ(indexIn(windows, frame.hwnd()), 0);
            EXPECT_LT(indexIn(windows, frame.whiteboardHwnd()), indexIn(windows, grey));
        },
    });
}

// The command given while the whiteboard is already up acts differently from the first time: it
// leaves the whiteboard on and the eraser chosen, and it paints over topmost windows that the
// first showing left alone.
TEST(Whiteboard, ShownAgainWipesTheWholeScreenAndKeepsTheEraser)
{
    OrvenSession session(kWidth, kHeight);
    createTestWindow("grey", 0, 0, kWidth, kHeight, { .color = RGB(128, 128, 128) });
    HWND onTop = createTestWindow("on top", 250, 100, 60, 60, { .color = RGB(0, 255, 0), .topmost = true });
    std::vector<uint32_t> strip;
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { postCommand(ID_WHITEBOARD); },
        [&] {
            EXPECT_EQ(pixel(280, 130), kGreen) << "another topmost window stays above the whiteboard";
            postCommand(ID_ERASER);
        },
        [&] {
            // Taken after the eraser is chosen and just before the second command, so the strip
            // should look the same in both pictures.
            strip = screenArea(0, 0, 247, 24);
            postCommand(ID_WHITEBOARD);
        },
        [&] {
            MainFrameProbe frame = MainFrameProbe::running();
            FrameSnapshot s = frame.snapshot();
            EXPECT_TRUE(s.whiteboard);
            EXPECT_TRUE(s.eraser);
            EXPECT_EQ(::GetCapture(), frame.hwnd());
            EXPECT_TRUE(::IsWindowVisible(frame.hwnd()));
            EXPECT_EQ(pixel(280, 130), kWhite) << "the wipe goes over other topmost windows";
            EXPECT_EQ(countPixels(0, 24, kWidth, kHeight, kWhite), kWidth * (kHeight - 24));
            EXPECT_TRUE(screenArea(0, 0, 247, 24) == strip) << "the strip is shown again";
            // The green window is only painted over. It has not been hidden or closed, although
            // its pixels are white now.
            EXPECT_TRUE(::IsWindowVisible(onTop));
        },
    });
}

// One way for the whiteboard to end, with the name that the test carries in the report.
struct EndCase {
    const char* name;
    UINT command; // 0: close the strip
};

class WhiteboardEnds : public ::testing::TestWithParam<EndCase> { };

// Each way starts from a whiteboard with ink on it and the eraser on. For the two commands the
// result is checked inside the run, while the program still lives; for closing the strip it can
// only be checked after the run.
TEST_P(WhiteboardEnds, EveryWindowRepaintsAndTheEraserGoesOff)
{
    const EndCase& c = GetParam();
    OrvenSession session(kWidth, kHeight);
    createTestWindow("grey", 0, 0, kWidth, kHeight, { .color = RGB(128, 128, 128) });
    // Counting grey covers white and ink at once: if each pixel outside the strip has the window's
    // colour, nothing else is left there. The part beside the strip starts at 250, a little to the
    // right of it.
    auto expectNoWhiteAndNoInk = [] {
        EXPECT_EQ(countPixels(0, 24, kWidth, kHeight, kGrey), kWidth * (kHeight - 24));
        EXPECT_EQ(countPixels(250, 0, kWidth, 24, kGrey), (kWidth - 250) * 24);
    };
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { postCommand(ID_WHITEBOARD); },
        [] { drag(20, 100, 300, 100, 14); },
        [] { postCommand(ID_ERASER); },
        [&] {
            // ID_PEN_MODE was posted once to enter pen mode, and posting it again leaves it. For
            // command 0 nothing is posted, and the end of the run closes the program.
            if (c.command)
                postCommand(c.command);
        },
        [&] {
            if (!c.command)
                return;
            MainFrameProbe frame = MainFrameProbe::running();
            FrameSnapshot s = frame.snapshot();
            EXPECT_FALSE(s.whiteboard);
            EXPECT_FALSE(s.eraser);
            EXPECT_EQ(s.cursorId, 107);
            EXPECT_FALSE(::IsWindowVisible(frame.whiteboardHwnd()));
            expectNoWhiteAndNoInk();
        },
    });
    if (!c.command) {
        // The program has ended; its strip's place shows what is below.
        user::runUntilIdle();
        EXPECT_EQ(::FindWindow(NULL, "ORVEN"), nullptr);
        // No strip is left to spare, so the count takes in the whole screen, 320 x 240 = 76800
        // pixels.
        EXPECT_EQ(countPixels(0, 0, kWidth, kHeight, kGrey), kWidth * kHeight);
    }
}

// The last argument turns each case's name into the end of its test's name. GoogleTest wants these
// to be unique and made of letters, digits and underscores, so a new case needs such a name too.
INSTANTIATE_TEST_SUITE_P(Ways, WhiteboardEnds,
    ::testing::Values(EndCase { "Clear", ID_EDIT_CLEAR_ALL }, EndCase { "LeavePenMode", ID_PEN_MODE },
        EndCase { "CloseTheStrip", 0 }),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The ink is only on the screen. When the whiteboard is made to repaint, it fills itself with
// white and the line is gone. RDW_UPDATENOW does the painting before the call returns, so the
// pixel can be read at once.
TEST(Whiteboard, KeepsNoInkOfItsOwn)
{
    OrvenSession session(kWidth, kHeight);
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { postCommand(ID_WHITEBOARD); },
        [] { drag(20, 100, 300, 100, 14); },
        [] {
            ASSERT_EQ(pixel(150, 100), kBlack);
            ::RedrawWindow(
                MainFrameProbe::running().whiteboardHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            EXPECT_EQ(pixel(150, 100), kWhite);
        },
    });
}

// The window covers x 60 to 259 and y 60 to 179. The first line crosses it from the desktop on one
// side to the other, and the second runs along y 65, near its top edge, so the frame and caption
// get ink as well.
TEST(ClearScreen, RemovesInkFromDesktopFramesAndClientsAlike)
{
    OrvenSession session(kWidth, kHeight);
    HWND captioned = createTestWindow("captioned", 60, 60, 200, 120, { .color = RGB(128, 128, 128), .caption = true });
    ASSERT_NE(captioned, nullptr);
    std::vector<uint32_t> clean;
    session.run({
        [&] {
            // The picture is taken before pen mode starts and from row 24 down, so the strip that
            // appears later is not part of the comparison.
            clean = screenArea(0, 24, kWidth, kHeight);
            postCommand(ID_PEN_MODE);
        },
        [] {
            // Across the desktop, the frame and caption, and the client area.
            drag(10, 40, 310, 230, 30);
            drag(10, 65, 310, 65, 30);
        },
        [&] {
            // Makes sure that the strokes changed the picture, so that its return to the clean
            // state means something.
            EXPECT_FALSE(screenArea(0, 24, kWidth, kHeight) == clean);
            postCommand(ID_EDIT_CLEAR_ALL);
        },
        [&] {
            EXPECT_TRUE(screenArea(0, 24, kWidth, kHeight) == clean) << "ink left after clearing";
            // A second clearing with no ink left must change nothing and must not leave pen mode.
            postCommand(ID_EDIT_CLEAR_ALL);
        },
        [&] {
            EXPECT_TRUE(screenArea(0, 24, kWidth, kHeight) == clean) << "clearing twice";
            EXPECT_TRUE(MainFrameProbe::running().snapshot().penMode);
        },
    });
}

}
