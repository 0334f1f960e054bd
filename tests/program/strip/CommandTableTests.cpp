// The strip's hit test in pen mode and the button states of the update
// handlers.
#include "res/resource.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"

#include <gtest/gtest.h>
#include <string>

using namespace orventest;

namespace {

// The command that a press at client x on the pen-mode strip posts, taken
// back off the queue; 0 when none is posted.
WORD postedCommand(MainFrameProbe& frame, int16_t x)
{
    frame.postStripCommand(x);
    // The command is taken off the queue, so it does not run: the frame stays in pen mode for the
    // next x, and nothing is left over to be mistaken for that one's command.
    MSG msg {};
    if (!::PeekMessage(&msg, frame.hwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
        return 0;
    EXPECT_EQ(msg.lParam, 0);
    return LOWORD(msg.wParam);
}

struct ZoneCase {
    uint16_t penMask;
    std::vector<std::pair<int16_t, WORD>> zones; // client x, command posted
};

class StripHitTest : public ::testing::TestWithParam<ZoneCase> { };

TEST_P(StripHitTest, TurnsTheClickedZoneIntoItsCommand)
{
    const ZoneCase& c = GetParam();
    OrvenSession session;
    // The mask in the settings chooses the pen-mode buttons, one bit for a button, so the zones to
    // the right of the first depend on it.
    session.writeIni(settingsText({ "Version=310", "Penmode Button=" + std::to_string(c.penMask) }));
    // The click enters pen mode. The zones are tried in a step of their own because the frame must
    // handle the click first, and steps run when it is idle.
    session.run({
        [] { click(elementCenterX(2), kStripMiddleY); },
        [&] {
            MainFrameProbe frame = MainFrameProbe::running();
            ASSERT_TRUE(frame.snapshot().penMode);
            for (auto [x, command] : c.zones)
                EXPECT_EQ(postedCommand(frame, x), command) << "x " << x;
        },
    });
}

// The first zone is 40 pixels wide and the others 23, so zone n after it covers 40 + 23 * (n - 1)
// to 39 + 23 * n. With mask 511 the seventh, for saving, ends at 200 and the eighth starts at 201;
// the cases sit on both sides of such borders. Mask 0 leaves the first zone alone.
INSTANTIATE_TEST_SUITE_P(Strips, StripHitTest,
    ::testing::Values(
        ZoneCase { 511,
            { { 0, ID_PEN_MODE }, { 20, ID_PEN_MODE }, { 39, ID_PEN_MODE }, { 40, ID_MARKER }, { 62, ID_MARKER },
                { 63, ID_ERASER }, { 85, ID_ERASER }, { 86, ID_PEN_WIDTH }, { 200, ID_SAVE_SCREEN },
                { 201, ID_PRINT_SCREEN }, { 223, ID_PRINT_SCREEN }, { 224, ID_CUT_OUT }, { 246, ID_CUT_OUT } } },
        ZoneCase { 0, { { 0, ID_PEN_MODE }, { 20, ID_PEN_MODE }, { 39, ID_PEN_MODE } } },
        ZoneCase { 2047, { { 269, ID_PAGE_FORWARD }, { 270, ID_PAGE_BACK }, { 292, ID_PAGE_BACK } } }));

// One press is spread over two steps: the button goes down and the mouse moves in the second, and
// the third looks at the frame while the button is still held.
TEST(StripHitTest, APressOnTheStripRunsItsCommandAndDrawsNothing)
{
    OrvenSession session;
    std::vector<uint32_t> below;
    session.run({
        [] { click(elementCenterX(2), kStripMiddleY); },
        [&] {
            // Taken with pen mode already on and before the press, so ink from the drag would show
            // as a difference at the end. The area starts at row 24, just below the strip.
            below = screenArea(0, 24, 640, 480);
            // The marker's zone; dragging away from the strip draws nothing.
            press(45, 5);
            move(200, 200);
            move(300, 250);
        },
        [&] {
            MainFrameProbe frame = MainFrameProbe::running();
            FrameSnapshot s = frame.snapshot();
            // The command has run on the press, without waiting for the release.
            EXPECT_TRUE(s.marker);
            EXPECT_FALSE(s.drawing);
            EXPECT_EQ(::GetCapture(), frame.hwnd());
            // No element of the tool bar is drawn pressed during the press.
            for (int i = 0; i < frame.elementCount(); ++i)
                EXPECT_FALSE(frame.toolBar().GetButtonStyle(i) & TBBS_PRESSED) << "element " << i;
            release(300, 250);
        },
        [&] {
            EXPECT_FALSE(MainFrameProbe::running().snapshot().drawing);
            EXPECT_TRUE(screenArea(0, 24, 640, 480) == below) << "ink below the strip";
        },
    });
}

// Records what an update handler asks of its element.
class RecordingCmdUI : public CCmdUI {
public:
    // The base class is not called, so no control is touched; the calls are just appended in
    // order. A handler that enables and then checks gives "Enable(1)SetCheck(1)", and the reverse
    // order would not match.
    void Enable(BOOL bOn) override { calls += "Enable(" + std::to_string(bOn ? 1 : 0) + ")"; }
    void SetCheck(int nCheck) override { calls += "SetCheck(" + std::to_string(nCheck) + ")"; }
    std::string calls;
};

// Sends the frame the update request for a command, with the recorder in place of a real element.
// A command for which nothing is called gives an empty string.
std::string updateCalls(UINT id)
{
    CMainFrame* pFrame = MainFrameProbe::find();
    RecordingCmdUI ui;
    ui.m_nID = id;
    pFrame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, NULL);
    return ui.calls;
}

struct UpdateCase {
    const char* state;
    std::vector<std::pair<UINT, std::string>> commands;
};

TEST(UpdateHandlers, SetEnabledAndPressedStatesFromTheMode)
{
    const std::vector<UpdateCase> cases = {
        { "normal",
            { { ID_PEN_MODE, "SetCheck(0)" }, { ID_OPERATION, "Enable(1)" }, { ID_ERASER, "Enable(0)SetCheck(0)" },
                { ID_MARKER, "Enable(0)SetCheck(0)" } } },
        { "pen",
            { { ID_PEN_MODE, "SetCheck(1)" }, { ID_OPERATION, "Enable(0)" }, { ID_ERASER, "Enable(1)SetCheck(0)" },
                { ID_MARKER, "Enable(1)SetCheck(0)" } } },
        { "marker", { { ID_ERASER, "Enable(1)SetCheck(0)" }, { ID_MARKER, "Enable(1)SetCheck(1)" } } },
        { "eraser", { { ID_ERASER, "Enable(1)SetCheck(1)" }, { ID_MARKER, "Enable(1)SetCheck(0)" } } },
    };
    // Returns a step that compares one row of cases. The index is copied because the step runs
    // after this lambda has returned; cases is held by reference, as it outlives the run.
    auto check = [&](size_t index) {
        return [&cases, index] {
            for (const auto& [id, calls] : cases[index].commands)
                EXPECT_EQ(updateCalls(id), calls) << cases[index].state << ", command " << id;
        };
    };
    OrvenSession session;
    // Element 2 is the pen-mode button at first and the marker once in pen mode, so the same click
    // does two different things. Element 3 then picks the eraser and puts the marker out. Each
    // state builds on the one before, so the steps cannot change places.
    session.run({
        check(0),
        [] { click(elementCenterX(2), kStripMiddleY); },
        check(1),
        [] { click(elementCenterX(2), kStripMiddleY); },
        check(2),
        [] { click(elementCenterX(3), kStripMiddleY); },
        check(3),
    });
}

// Looks at the tool bar's own button states instead of the handlers' calls, so it also covers the
// pass that carries one over to the other.
TEST(UpdateHandlers, TheStripShowsTheStatesWhenIdle)
{
    auto checked
        = [](int element) { return (MainFrameProbe::running().toolBar().GetButtonStyle(element) & TBBS_CHECKED) != 0; };
    auto disabled = [](int element) {
        return (MainFrameProbe::running().toolBar().GetButtonStyle(element) & TBBS_DISABLED) != 0;
    };
    OrvenSession session;
    session.run({
        [&] {
            EXPECT_FALSE(checked(2)) << "pen-mode button outside pen mode";
            EXPECT_FALSE(disabled(0)) << "operation button outside pen mode";
            click(elementCenterX(2), kStripMiddleY);
        },
        [&] {
            // The pen-mode button has moved from element 2 to element 0, and the marker stands in
            // its old place.
            EXPECT_TRUE(checked(0)) << "pen-mode button in pen mode";
            EXPECT_FALSE(checked(2)) << "marker";
            EXPECT_FALSE(disabled(2)) << "marker";
            click(elementCenterX(2), kStripMiddleY);
        },
        [&] {
            EXPECT_TRUE(checked(2)) << "marker on";
            click(elementCenterX(3), kStripMiddleY);
        },
        [&] {
            EXPECT_FALSE(checked(2)) << "marker after the eraser";
            EXPECT_TRUE(checked(3)) << "eraser on";
        },
    });
}

}
