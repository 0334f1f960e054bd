// Pen mode and the tools: every transition, the right button, and the
// cursor taken back from programs that hide it.
#include "res/resource.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"
#include "tests/program/support/TestWindow.h"

#include <gtest/gtest.h>

using namespace orventest;

namespace {

// Each transition case turns its list of actions into steps, one action a step, and a last step
// compares the frame with the expected state. The other tests use the same actions but look at
// strokes on the screen, at the cursor's show count, or at the cursor's shape. Most actions post a
// command, which is handled after the step returns, so an effect has to be checked in a later
// step. Settings are written before run because the frame reads them when it starts.
enum class Action { Pen, Eraser, Marker, Whiteboard, Clear, RightClick, RightMessage, LoseCapture };

// Needs a running frame, so it may be called from inside a step but not while the steps are being
// built.
void perform(Action action)
{
    HWND frame = MainFrameProbe::running().hwnd();
    switch (action) {
    case Action::Pen:
        postCommand(ID_PEN_MODE);
        break;
    case Action::Eraser:
        postCommand(ID_ERASER);
        break;
    case Action::Marker:
        postCommand(ID_MARKER);
        break;
    case Action::Whiteboard:
        postCommand(ID_WHITEBOARD);
        break;
    case Action::Clear:
        postCommand(ID_EDIT_CLEAR_ALL);
        break;
    case Action::RightClick:
        // The point lies well below the strip, so the click reaches the frame through the capture
        // and not through the tool bar.
        click(300, 300, user::MouseButton::Right);
        break;
    // Outside pen mode the frame does not hold the capture, so a click on the screen would go to
    // whatever lies there. The message is therefore sent straight to the frame.
    case Action::RightMessage:
        ::SendMessage(frame, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        break;
    case Action::LoseCapture:
        ::ReleaseCapture();
        break;
    }
}

// The last two members have defaults, so a row names them just where the strip is hidden or the
// whiteboard is up.
struct Expected {
    BOOL penMode;
    BOOL marker;
    BOOL eraser;
    // The cursor the frame has stored, which can differ from the one shown: after leaving with the
    // eraser on it is still 112 while the screen shows the arrow.
    uint16_t cursorId;
    bool captured;
    const char* cursor; // the shape shown, or null to leave it unchecked
    BOOL stripShown = 1;
    BOOL whiteboard = 0;
};

struct TransitionCase {
    const char* name;
    std::vector<std::string> settings;
    std::vector<Action> actions;
    Expected expected;
};

class ToolTransitions : public ::testing::TestWithParam<TransitionCase> { };

TEST_P(ToolTransitions, EndInTheExpectedState)
{
    const TransitionCase& c = GetParam();
    OrvenSession session;
    session.writeIni(settingsText(c.settings));
    std::vector<Step> steps;
    // The action is captured by value because the loop variable is gone by the time the steps run.
    for (Action action : c.actions)
        steps.push_back([action] { perform(action); });
    steps.push_back([&] {
        MainFrameProbe frame = MainFrameProbe::running();
        FrameSnapshot s = frame.snapshot();
        const Expected& e = c.expected;
        EXPECT_EQ(s.penMode, e.penMode);
        EXPECT_EQ(s.marker, e.marker);
        EXPECT_EQ(s.eraser, e.eraser);
        EXPECT_EQ(s.cursorId, e.cursorId);
        EXPECT_EQ(::GetCapture() == frame.hwnd(), e.captured);
        if (e.cursor) {
            EXPECT_EQ(user::cursorState().shapeName, e.cursor);
        }
        EXPECT_EQ(s.stripShown, e.stripShown);
        EXPECT_EQ(s.whiteboard, e.whiteboard);
        // This check and the next hold for every row: no tool change starts a stroke, and marker
        // and eraser are never on together.
        EXPECT_FALSE(s.drawing);
        EXPECT_FALSE(s.marker && s.eraser);
    });
    session.run(steps);
}

using A = Action;

// Leaving pen mode clears the marker but keeps the eraser, unless the whiteboard was up; entering
// again starts with the pen either way. The first whiteboard command turns the eraser off, while a
// second one, which wipes, leaves it on. With both switches set, Tool Erase Mode wins over
// RButton: the right button shows or hides the strip, and pen mode goes on.
INSTANTIATE_TEST_SUITE_P(Table, ToolTransitions,
    ::testing::Values(TransitionCase { "EnterPenMode", {}, { A::Pen }, { 1, 0, 0, 107, true, "107" } },
        TransitionCase {
            "EnterWithToolEraseMode", { "Tool Erase Mode=1" }, { A::Pen }, { 1, 0, 0, 107, true, "107", 0 } },
        TransitionCase { "Leave", {}, { A::Pen, A::Pen }, { 0, 0, 0, 107, false, "arrow" } },
        TransitionCase { "LeaveKeepsTheEraser", {}, { A::Pen, A::Eraser, A::Pen }, { 0, 0, 1, 112, false, "arrow" } },
        TransitionCase { "LeaveClearsTheMarker", {}, { A::Pen, A::Marker, A::Pen }, { 0, 0, 0, 113, false, "arrow" } },
        TransitionCase {
            "EnterAgainStartsWithThePen", {}, { A::Pen, A::Eraser, A::Pen, A::Pen }, { 1, 0, 0, 107, true, "107" } },
        TransitionCase { "Eraser", {}, { A::Pen, A::Eraser }, { 1, 0, 1, 112, true, "112" } },
        TransitionCase { "EraserTwice", {}, { A::Pen, A::Eraser, A::Eraser }, { 1, 0, 0, 107, true, "107" } },
        TransitionCase { "Marker", {}, { A::Pen, A::Marker }, { 1, 1, 0, 113, true, "113" } },
        TransitionCase { "MarkerTwice", {}, { A::Pen, A::Marker, A::Marker }, { 1, 0, 0, 107, true, "107" } },
        TransitionCase { "MarkerWhileEraser", {}, { A::Pen, A::Eraser, A::Marker }, { 1, 1, 0, 113, true, "113" } },
        TransitionCase { "EraserWhileMarker", {}, { A::Pen, A::Marker, A::Eraser }, { 1, 0, 1, 112, true, "112" } },
        TransitionCase { "ToolCommandsTakeTheCaptureBack", {}, { A::Pen, A::LoseCapture, A::Marker },
            { 1, 1, 0, 113, true, "113" } },
        TransitionCase {
            "EraserTakesTheCaptureBack", {}, { A::Pen, A::LoseCapture, A::Eraser }, { 1, 0, 1, 112, true, "112" } },
        // Clearing turns the eraser off; the cursor follows at the next move.
        TransitionCase {
            "ClearTurnsTheEraserOff", {}, { A::Pen, A::Eraser, A::Clear }, { 1, 0, 0, 107, true, nullptr } },
        TransitionCase { "LeaveWithTheWhiteboard", {}, { A::Pen, A::Whiteboard, A::Eraser, A::Pen },
            { 0, 0, 0, 107, false, "arrow" } },
        TransitionCase { "WhiteboardFirstTurnsTheEraserOff", {}, { A::Pen, A::Eraser, A::Whiteboard },
            { 1, 0, 0, 107, true, "107", 1, 1 } },
        TransitionCase { "WipingKeepsTheEraser", {}, { A::Pen, A::Whiteboard, A::Eraser, A::Whiteboard },
            { 1, 0, 1, 112, true, "112", 1, 1 } },
        TransitionCase { "RightWithToolEraseModeShows", { "Tool Erase Mode=1", "RButton=1" }, { A::Pen, A::RightClick },
            { 1, 0, 0, 107, true, "107", 1 } },
        TransitionCase { "RightWithToolEraseModeHidesAgain", { "Tool Erase Mode=1", "RButton=1" },
            { A::Pen, A::RightClick, A::RightClick }, { 1, 0, 0, 107, true, "107", 0 } },
        TransitionCase { "RightWithRButtonLeaves", { "RButton=1" }, { A::Pen, A::Marker, A::RightClick },
            { 0, 0, 0, 113, false, nullptr } },
        TransitionCase { "RightWithNeither", {}, { A::Pen, A::Marker, A::RightClick }, { 1, 1, 0, 113, true, "113" } },
        TransitionCase { "RightOutsidePenMode", { "Tool Erase Mode=1", "RButton=1" }, { A::RightMessage },
            { 0, 0, 0, 107, false, nullptr } }),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

TEST(RightButton, WithRButtonEndsTheStrokeInProgress)
{
    OrvenSession session;
    session.writeIni(settingsText({ "RButton=1" }));
    std::vector<uint32_t> after;
    session.run({
        [] { perform(Action::Pen); },
        [] {
            press(100, 100);
            // The left button stays down, so the stroke is still open when the right click comes
            // in the next step.
            move(120, 100);
        },
        [] {
            EXPECT_TRUE(MainFrameProbe::running().snapshot().drawing);
            click(120, 100, user::MouseButton::Right);
        },
        [&] {
            FrameSnapshot s = MainFrameProbe::running().snapshot();
            EXPECT_FALSE(s.penMode);
            EXPECT_FALSE(s.drawing);
            EXPECT_FALSE(s.penHeld);
            // The area starts below the 24 pixels of the strip, so the strip's own repainting on
            // leaving pen mode does not count as drawing.
            after = screenArea(0, 24, 640, 480);
            // The left button is still down: nothing more is drawn.
            move(200, 200);
            move(300, 100);
            release(300, 100);
        },
        [&] { EXPECT_TRUE(screenArea(0, 24, 640, 480) == after); },
    });
}

TEST(RightButton, WithToolEraseModeLetsTheStrokeGoOn)
{
    OrvenSession session(320, 240);
    session.writeIni(settingsText({ "Tool Erase Mode=1", "RButton=1", "Size=1" }));
    HWND below = createTestWindow("white", 0, 0, 320, 240);
    ASSERT_NE(below, nullptr);
    session.run({
        [] { perform(Action::Pen); },
        [] {
            press(100, 100);
            move(120, 100);
            // The right click falls in the middle of the stroke, at the point the pen has reached.
            click(120, 100, user::MouseButton::Right);
        },
        [] {
            FrameSnapshot s = MainFrameProbe::running().snapshot();
            // RButton is set as well, yet pen mode stays on. The strip was hidden on entering, so
            // seeing it shows that the click did its work.
            EXPECT_TRUE(s.penMode);
            EXPECT_TRUE(s.stripShown);
            EXPECT_TRUE(s.drawing);
            move(160, 100);
            release(160, 100);
        },
        [] {
            // The first point lies on the part drawn before the right click, from 100 to 120, and
            // the second on the part drawn after it.
            EXPECT_EQ(pixel(110, 100), 0x000000u);
            EXPECT_EQ(pixel(150, 100), 0x000000u) << "the stroke goes on after the right button";
        },
    });
}

// Starting from a show count of -hiddenBy, the count goes up by two, and further if the cursor
// would still be hidden: 0 gives 2, -1 gives 1, and -3 would give -1, so it is raised to 0. The
// strip is put on top again where the count started below zero.
struct CursorCountCase {
    int hiddenBy; // ShowCursor(FALSE) calls before the mouse comes to the strip
    int countAfter;
    bool stripPlacedAgain;
};

class RestoreCursor : public ::testing::TestWithParam<CursorCountCase> { };

TEST_P(RestoreCursor, ShowsTheCursorAndBringsTheStripBackWhenItWasHidden)
{
    const CursorCountCase& c = GetParam();
    OrvenSession session;
    HWND cover = nullptr;
    session.run({
        [&] {
            // Another program's topmost window over the right part of the
            // strip, and the cursor hidden by it.
            cover = createTestWindow("cover", 40, 0, 100, 50, { .topmost = true });
            ASSERT_NE(cover, nullptr);
            EXPECT_EQ(::GetTopWindow(::GetDesktopWindow()), cover);
            move(600, 400);
        },
        [&] {
            int count = user::cursorState().showCount;
            while (count > -c.hiddenBy)
                count = ::ShowCursor(FALSE);
            // The expected counts hold for this exact start, so a different one stops the step
            // here.
            ASSERT_EQ(count, -c.hiddenBy);
            move(10, 12);
        },
        [&] {
            EXPECT_EQ(user::cursorState().showCount, c.countAfter);
            EXPECT_TRUE(user::cursorState().visible);
            HWND top = ::GetTopWindow(::GetDesktopWindow());
            // Where the cursor was not hidden, the other program's window has to stay on top.
            EXPECT_EQ(top == MainFrameProbe::running().hwnd(), c.stripPlacedAgain);
        },
    });
}

INSTANTIATE_TEST_SUITE_P(Counts, RestoreCursor,
    ::testing::Values(CursorCountCase { 0, 2, false }, CursorCountCase { 1, 1, true }, CursorCountCase { 3, 0, true }));

TEST(RestoreCursor, LeavesTheStripAsItWasDrawnOverAPresentationThatHidTheCursor)
{
    // The frame repaints its whole client area when the cursor comes back;
    // its background must not cover the tool bar, which has drawn itself
    // already.
    OrvenSession session;
    std::vector<uint32_t> before;
    Rect strip {};
    session.run({
        [&] {
            ASSERT_NE(
                createTestWindow("show", 0, 0, 640, 480, { .color = RGB(200, 30, 30), .hideCursor = 1 }), nullptr);
            move(600, 400);
        },
        [&] {
            strip = windowRect(MainFrameProbe::running().hwnd());
            before = screenArea(strip[0], strip[1], strip[2], strip[3]);
            // Without a hidden cursor the move to the strip would cause no repaint, and the
            // comparison at the end would say nothing.
            ASSERT_LT(user::cursorState().showCount, 0);
            move(elementCenterX(3), kStripMiddleY);
        },
        [&] {
            // Proves that the cursor did come back, so the unchanged pixels are those left after
            // the repaint.
            ASSERT_GE(user::cursorState().showCount, 0);
            EXPECT_EQ(screenArea(strip[0], strip[1], strip[2], strip[3]), before);
        },
    });
}

TEST(SetCursor, EveryMessageRaisesTheCountByTwoInAndOutOfPenMode)
{
    OrvenSession session;
    int before = 0;
    session.run({
        [&] {
            move(400, 400);
            before = user::cursorState().showCount;
        },
        [&] { move(10, 12); },
        [&] {
            // At least two, because one move may bring more than one message.
            EXPECT_GE(user::cursorState().showCount, before + 2);
            EXPECT_EQ(user::cursorState().shapeName, "arrow");
            perform(Action::Pen);
        },
        [&] {
            // A lost capture lets WM_SETCURSOR reach the frame again.
            ::ReleaseCapture();
            move(400, 400);
        },
        [&] {
            // The count is read afresh, since entering pen mode may have changed it since the
            // first reading.
            before = user::cursorState().showCount;
            move(12, 12);
        },
        [&] { EXPECT_GE(user::cursorState().showCount, before + 2); },
    });
}

TEST(PenModeCursor, ShowsTheArrowOverTheStripsPlaceAndTheToolElsewhere)
{
    OrvenSession session;
    // With this switch the strip is hidden on entering pen mode, so the frame has to choose the
    // arrow from the position alone. The point 100, 10 lies beyond the 86 pixels of the normal
    // strip, so it is the wider pen-mode strip whose place counts.
    session.writeIni(settingsText({ "Tool Erase Mode=1" }));
    session.run({
        [] { perform(Action::Pen); },
        [] { perform(Action::Eraser); },
        [] { move(100, 10); },
        [] {
            EXPECT_EQ(user::cursorState().shapeName, "arrow") << "over the parked strip's place";
            // The same column, but below the strip's 24 pixels, where the eraser's cursor has to
            // return.
            move(100, 200);
        },
        [] { EXPECT_EQ(user::cursorState().shapeName, "112"); },
    });
}

}
