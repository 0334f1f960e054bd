// A long run of random mouse input in pen mode, under every combination
// of the behaviour switches and with extreme widths: no fault, no object
// left behind, and the frame's invariants kept after every event.
#include "res/resource.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"
#include "tests/program/support/TestWindow.h"

#include <gtest/gtest.h>
#include <random>

using namespace orventest;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kTotalEvents = 100000;
// Marker, eraser, clear, whiteboard and both page buttons: every pen-mode
// command that opens no dialog.
constexpr int kPenButtons = 1 | 2 | 16 | 32 | 512 | 1024;

struct Combination {
    bool rButton;
    bool toolEraseMode;
    int point;
    int penWidth;
    int markerWidth;
};

std::vector<Combination> everyCombination()
{
    std::vector<Combination> all;
    for (bool rButton : { false, true })
        for (bool toolEraseMode : { false, true })
            for (int point : { 0, 1 })
                for (int penWidth : { 0, 3, 30000 })
                    for (int markerWidth : { 1, 20 })
                        all.push_back({ rButton, toolEraseMode, point, penWidth, markerWidth });
    return all;
}

void checkInvariants(const HandleCounts& baseline, const char* where)
{
    MainFrameProbe frame = MainFrameProbe::running();
    FrameSnapshot s = frame.snapshot();
    SCOPED_TRACE(where);
    ASSERT_FALSE(s.marker && s.eraser);
    if (s.penMode) {
        uint16_t cursor = s.eraser ? 112 : s.marker ? 113 : 107;
        ASSERT_EQ(s.cursorId, cursor);
        ASSERT_EQ(::GetCapture(), frame.hwnd());
    }
    ASSERT_TRUE(!s.drawing || s.penMode || s.cutMode);
    ASSERT_TRUE(!s.penHeld || s.drawing);
    ASSERT_EQ(s.rcStrip[2] - s.rcStrip[0], 40 + 23 * s.stripButtons);
    ASSERT_EQ(s.rcStrip[3] - s.rcStrip[1], 24);
    HandleCounts now = handleCounts();
    HandleCounts expected = baseline;
    expected.pen += s.penHeld ? 1 : 0;
    ASSERT_EQ(now, expected);
}

// One random event; presses on the strip go only where no dialog opens.
void randomEvent(std::mt19937& random, bool& leftDown)
{
    FrameSnapshot s = MainFrameProbe::running().snapshot();
    auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int x = uniform(0, kWidth - 1);
    int y = uniform(0, kHeight - 1);
    int kind = uniform(0, 99);
    if (!s.penMode && kind < 30) {
        // Back into pen mode through the normal strip's pen-mode button.
        click(s.rcStrip[0] + uniform(40, 60), s.rcStrip[1] + uniform(1, 22));
        leftDown = false;
    } else if (kind < 50) {
        move(x, y);
    } else if (kind < 65) {
        if (!s.penMode && s.rcStrip[1] <= y && y < s.rcStrip[3])
            x = s.rcStrip[0] + uniform(40, 60);
        press(x, y);
        leftDown = true;
    } else if (kind < 80) {
        release(x, y);
        leftDown = false;
    } else if (kind < 85) {
        user::injectMouseButton(user::MouseButton::Right, user::ButtonAction::Press, x, y);
    } else if (kind < 92) {
        release(x, y, user::MouseButton::Right);
    } else if (kind < 96 && s.penMode && s.stripShown) {
        // A press on the shown pen-mode strip.
        press(s.rcStrip[0] + uniform(0, s.rcStrip[2] - s.rcStrip[0] - 1), s.rcStrip[1] + uniform(0, 23));
        leftDown = true;
    } else {
        // The quick second press of a double click where the last one was;
        // never on the normal strip, whose About button opens a dialog.
        POINT at = { static_cast<int16_t>(user::cursorState().x), static_cast<int16_t>(user::cursorState().y) };
        RECT strip = { s.rcStrip[0], s.rcStrip[1], s.rcStrip[2], s.rcStrip[3] };
        if (!s.penMode && ::PtInRect(&strip, at))
            return;
        user::advanceClock(10);
        user::injectMouseButton(
            user::MouseButton::Left, user::ButtonAction::Press, user::cursorState().x, user::cursorState().y);
        leftDown = true;
    }
}

TEST(RandomInput, EveryCombinationKeepsTheInvariantsAndLeavesNothingBehind)
{
    std::mt19937 random(20261220);
    const std::vector<Combination> combinations = everyCombination();
    const int eventsEach = kTotalEvents / static_cast<int>(combinations.size()) + 1;
    for (const Combination& c : combinations) {
        SCOPED_TRACE(testing::Message() << "RButton " << c.rButton << ", Tool Erase Mode " << c.toolEraseMode
                                        << ", Point " << c.point << ", widths " << c.penWidth << "/" << c.markerWidth);
        OrvenSession session(kWidth, kHeight);
        session.writeIni(settingsText({ "Version=310", "Penmode Button=" + std::to_string(kPenButtons),
            "RButton=" + std::to_string(c.rButton), "Tool Erase Mode=" + std::to_string(c.toolEraseMode),
            "Point=" + std::to_string(c.point), "Size=" + std::to_string(c.penWidth),
            "Marker Size=" + std::to_string(c.markerWidth), "Color=0000ff" }));
        createTestWindow("white", 0, 0, kWidth, kHeight);
        HandleCounts baseline;
        bool leftDown = false;
        std::vector<Step> steps;
        steps.push_back([&] {
            baseline = handleCounts();
            ::PostMessage(MainFrameProbe::running().hwnd(), WM_COMMAND, ID_PEN_MODE, 0);
        });
        // One event a step: each is chosen from the state the one before
        // left, as a person would choose it.
        for (int sent = 0; sent < eventsEach; ++sent) {
            steps.push_back([&] {
                checkInvariants(baseline, "after an event");
                randomEvent(random, leftDown);
            });
        }
        steps.push_back([&] {
            checkInvariants(baseline, "after the last batch");
            if (leftDown)
                release(user::cursorState().x, user::cursorState().y);
        });
        steps.push_back([&] {
            checkInvariants(baseline, "at the end");
            EXPECT_FALSE(MainFrameProbe::running().snapshot().penHeld);
            EXPECT_EQ(handleCounts(), baseline);
        });
        session.run(steps);
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
}

}
