// The two strip layouts chosen by the masks, and the strip's place.
#include "res/resource.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"

#include <gtest/gtest.h>

using namespace orventest;

namespace {

// The probe reduces a style to its separator bit, so an expected element needs no style but these
// two. For a separator the third value is its width in pixels, 8 or 23 here, and not an image.
constexpr UINT B = TBBS_BUTTON;
constexpr UINT S = TBBS_SEPARATOR;

struct NormalCase {
    // One bit for each optional button: bit 0 is the pen width, then colour, clear, save, print
    // and cut out.
    uint16_t mask;
    std::vector<ToolBarElement> elements; // from element 0 on
    // Counts the pen-mode and about buttons along with the chosen ones, but not the operation
    // button: 2 for mask 0, 8 for mask 63.
    int16_t stripButtons;
};

class NormalLayout : public ::testing::TestWithParam<NormalCase> { };

TEST_P(NormalLayout, ShowsTheChosenButtonsInBitOrder)
{
    const NormalCase& c = GetParam();
    OrvenSession session;
    session.writeIni(settingsText({ "Starting Button=" + std::to_string(c.mask) }));
    session.run({ [&] {
        MainFrameProbe frame = MainFrameProbe::running();
        std::vector<ToolBarElement> all = frame.elements();
        // The tool bar keeps 13 elements whatever the mask, so the list is cut to the part that a
        // case describes. The check also keeps resize from padding a shorter list with blank
        // elements.
        ASSERT_EQ(all.size(), 13u);
        all.resize(c.elements.size());
        EXPECT_EQ(all, c.elements);
        FrameSnapshot s = frame.snapshot();
        EXPECT_EQ(s.stripButtons, c.stripButtons);
        // The operation button and the gap after it take 40 pixels and each counted button 23:
        // mask 40 shows 4, so the strip is 40 + 92 = 132 wide.
        int width = 40 + 23 * c.stripButtons;
        EXPECT_EQ(windowRect(frame.hwnd()), (Rect { 0, 0, int16_t(width), 24 }));
        EXPECT_TRUE(::IsWindowVisible(frame.hwnd()));
        EXPECT_TRUE(isTopmost(frame.hwnd()));
    } });
}

// 40 is 8 + 32, bits 3 and 5, hence save and cut out. 0xFFC1 has bit 0 and bits 6 to 15 set, of
// which bit 0 alone has a button.
INSTANTIATE_TEST_SUITE_P(Masks, NormalLayout,
    ::testing::Values(
        // Mask 0: the elements past the wide separator keep what the tool
        // bar was created with.
        NormalCase { 0,
            { { ID_OPERATION, B, 0 }, { 0, S, 8 }, { ID_PEN_MODE, B, 1 }, { ID_APP_ABOUT, B, 6 }, { 0, S, 23 },
                { ID_PEN_WIDTH, B, 4 }, { ID_PEN_COLOR, B, 5 }, { ID_EDIT_CLEAR_ALL, B, 6 }, { 0, S, 8 }, { 0, S, 8 },
                { 0, S, 8 }, { 0, S, 8 }, { 0, S, 8 } },
            2 },
        NormalCase { 40,
            { { ID_OPERATION, B, 0 }, { 0, S, 8 }, { ID_PEN_MODE, B, 1 }, { ID_SAVE_SCREEN, B, 9 },
                { ID_CUT_OUT, B, 11 }, { ID_APP_ABOUT, B, 6 }, { 0, S, 23 } },
            4 },
        NormalCase { 63,
            { { ID_OPERATION, B, 0 }, { 0, S, 8 }, { ID_PEN_MODE, B, 1 }, { ID_PEN_WIDTH, B, 3 },
                { ID_PEN_COLOR, B, 4 }, { ID_EDIT_CLEAR_ALL, B, 5 }, { ID_SAVE_SCREEN, B, 9 },
                { ID_PRINT_SCREEN, B, 10 }, { ID_CUT_OUT, B, 11 }, { ID_APP_ABOUT, B, 6 }, { 0, S, 23 } },
            8 },
        // Bits above bit 5 change nothing.
        NormalCase { 0xFFC1,
            { { ID_OPERATION, B, 0 }, { 0, S, 8 }, { ID_PEN_MODE, B, 1 }, { ID_PEN_WIDTH, B, 3 },
                { ID_APP_ABOUT, B, 6 }, { 0, S, 23 } },
            3 }));

struct PenCase {
    // Bits 0 to 10 stand for the buttons of kAllPenButtons in order, from its third entry on.
    uint16_t mask;
    std::vector<ToolBarElement> elements;
    // Here the pen-mode button is left out of the count, though it is the first entry of
    // buttonIds. That list is therefore one longer: 12 commands against 11 buttons for mask 2047.
    int16_t stripButtons;
    std::vector<WORD> buttonIds;
};

class PenLayout : public ::testing::TestWithParam<PenCase> { };

TEST_P(PenLayout, ShowsTheChosenButtonsAndRecordsTheirCommands)
{
    const PenCase& c = GetParam();
    OrvenSession session;
    session.writeIni(settingsText({ "Version=310", "Penmode Button=" + std::to_string(c.mask) }));
    session.run({
        [] { click(elementCenterX(2), kStripMiddleY); },
        [&] {
            MainFrameProbe frame = MainFrameProbe::running();
            FrameSnapshot s = frame.snapshot();
            ASSERT_TRUE(s.penMode);
            std::vector<ToolBarElement> all = frame.elements();
            ASSERT_EQ(all.size(), 13u);
            all.resize(c.elements.size());
            EXPECT_EQ(all, c.elements);
            EXPECT_EQ(s.stripButtons, c.stripButtons);
            EXPECT_EQ(s.buttonIds, c.buttonIds);
            int width = 40 + 23 * c.stripButtons;
            EXPECT_EQ(windowRect(frame.hwnd()), (Rect { 0, 0, int16_t(width), 24 }));
            EXPECT_EQ(s.rcStrip, (Rect { 0, 0, int16_t(width), 24 }));
        },
    });
}

// The full pen-mode bar: the pen-mode button, a gap, then the buttons of bits 0 to 10, which
// together fill all 13 elements.
const std::vector<ToolBarElement> kAllPenButtons
    = { { ID_PEN_MODE, B, 8 }, { 0, S, 8 }, { ID_MARKER, B, 14 }, { ID_ERASER, B, 2 }, { ID_PEN_WIDTH, B, 3 },
          { ID_PEN_COLOR, B, 4 }, { ID_EDIT_CLEAR_ALL, B, 5 }, { ID_WHITEBOARD, B, 7 }, { ID_SAVE_SCREEN, B, 9 },
          { ID_PRINT_SCREEN, B, 10 }, { ID_CUT_OUT, B, 11 }, { ID_PAGE_FORWARD, B, 12 }, { ID_PAGE_BACK, B, 13 } };

// Takes the first count entries of the full bar and puts tail after them. count must not exceed
// 13, the length of the list; 11 gives the two fixed elements and the nine buttons of mask 511.
std::vector<ToolBarElement> firstPenElements(size_t count, std::vector<ToolBarElement> tail)
{
    std::vector<ToolBarElement> elements(kAllPenButtons.begin(), kAllPenButtons.begin() + count);
    elements.insert(elements.end(), tail.begin(), tail.end());
    return elements;
}

// 0xF802 sets bit 1 and bits 11 to 15, which leaves the eraser: one counted button, a strip 63
// pixels wide and two recorded commands.
INSTANTIATE_TEST_SUITE_P(Masks, PenLayout,
    ::testing::Values(PenCase { 0, { { ID_PEN_MODE, B, 8 }, { 0, S, 8 }, { 0, S, 23 } }, 0, { ID_PEN_MODE } },
        PenCase { 511, firstPenElements(11, { { 0, S, 23 } }), 9,
            { ID_PEN_MODE, ID_MARKER, ID_ERASER, ID_PEN_WIDTH, ID_PEN_COLOR, ID_EDIT_CLEAR_ALL, ID_WHITEBOARD,
                ID_SAVE_SCREEN, ID_PRINT_SCREEN, ID_CUT_OUT } },
        // Every element a button: no wide separator follows.
        PenCase { 2047, kAllPenButtons, 11,
            { ID_PEN_MODE, ID_MARKER, ID_ERASER, ID_PEN_WIDTH, ID_PEN_COLOR, ID_EDIT_CLEAR_ALL, ID_WHITEBOARD,
                ID_SAVE_SCREEN, ID_PRINT_SCREEN, ID_CUT_OUT, ID_PAGE_FORWARD, ID_PAGE_BACK } },
        // Bits above bit 10 change nothing.
        PenCase { 0xF802, { { ID_PEN_MODE, B, 8 }, { 0, S, 8 }, { ID_ERASER, B, 2 }, { 0, S, 23 } }, 1,
            { ID_PEN_MODE, ID_ERASER } }));

// Goes from the longest pen layout back to the normal one by clicking element 0, which is the
// pen-mode button while pen mode is on.
TEST(StripLayout, AShorterLayoutLeavesTheLongerOnesTailOutOfSight)
{
    OrvenSession session;
    session.writeIni(settingsText({ "Version=310", "Penmode Button=2047" }));
    session.run({
        [] { click(elementCenterX(2), kStripMiddleY); },
        [] { click(elementCenterX(0), kStripMiddleY); },
        [] {
            MainFrameProbe frame = MainFrameProbe::running();
            ASSERT_FALSE(frame.snapshot().penMode);
            std::vector<ToolBarElement> all = frame.elements();
            ASSERT_EQ(all.size(), 13u);
            EXPECT_EQ(all[3], (ToolBarElement { ID_APP_ABOUT, B, 6 }));
            EXPECT_EQ(all[4], (ToolBarElement { 0, S, 23 }));
            // The normal layout fills elements 0 to 4 here and leaves the others alone, so they
            // still hold pen buttons. They are out of sight because the window ends at 40 + 2 * 23
            // = 86.
            for (size_t i = 5; i < 13; ++i)
                EXPECT_EQ(all[i], kAllPenButtons[i]) << "element " << i;
            EXPECT_EQ(windowRect(frame.hwnd()), (Rect { 0, 0, 86, 24 }));
        },
    });
}

struct PlaceCase {
    int screenWidth;
    int screenHeight;
    std::vector<std::string> settings;
    Rect rect;
};

class StripPlace : public ::testing::TestWithParam<PlaceCase> { };

TEST_P(StripPlace, FollowsPositionAndEdge)
{
    const PlaceCase& c = GetParam();
    OrvenSession session(c.screenWidth, c.screenHeight);
    session.writeIni(settingsText(c.settings));
    session.run({ [&] {
        MainFrameProbe frame = MainFrameProbe::running();
        EXPECT_EQ(windowRect(frame.hwnd()), c.rect);
        EXPECT_EQ(frame.snapshot().rcStrip, c.rect);
    } });
}

// The normal strip is 86 by 24 by default, so on a screen of 640 its left edge can be at most 640
// - 86 = 554, and 555 is drawn back to that. Point=1 puts the strip at the lower edge: 480 - 24 =
// 456. With mask 63 the width is 40 + 8 * 23 = 224, and on a screen of 200 the left edge comes to
// -24.
INSTANTIATE_TEST_SUITE_P(Positions, StripPlace,
    ::testing::Values(PlaceCase { 640, 480, {}, { 0, 0, 86, 24 } },
        PlaceCase { 640, 480, { "Position=100" }, { 100, 0, 186, 24 } },
        // Pushed left only as far as the right edge of the screen needs.
        PlaceCase { 640, 480, { "Position=5000" }, { 554, 0, 640, 24 } },
        PlaceCase { 640, 480, { "Position=554" }, { 554, 0, 640, 24 } },
        PlaceCase { 640, 480, { "Position=555" }, { 554, 0, 640, 24 } },
        // No lower limit.
        PlaceCase { 640, 480, { "Position=-30" }, { -30, 0, 56, 24 } },
        PlaceCase { 640, 480, { "Point=1" }, { 0, 456, 86, 480 } },
        PlaceCase { 320, 200, { "Point=1", "Position=32767" }, { 234, 176, 320, 200 } },
        // A strip wider than the screen starts left of it.
        PlaceCase { 200, 100, { "Starting Button=63" }, { -24, 0, 200, 24 } }));

// With Tool Erase Mode on, entering pen mode puts the strip away, and a right click below it
// brings it back or puts it away again. Away means moved off the screen: the window keeps its
// visible and topmost styles, so stripShown has to be asked instead.
TEST(StripPlace, AParkedStripStaysShownAndTopmostOffTheScreen)
{
    OrvenSession session;
    session.writeIni(settingsText({ "Tool Erase Mode=1", "Position=50" }));
    // The default pen layout counts nine buttons: 40 + 9 * 23 = 247, and 50 + 247 = 297.
    const Rect place = { 50, 0, 297, 24 };
    // The right and bottom edges lie just outside a window, so with both at 0 no pixel of it falls
    // on the screen.
    const Rect parked = { -16, -16, 0, 0 };
    // elementCenterX counts from the strip's left edge, so the strip's position is added.
    session.run({
        [] { click(50 + elementCenterX(2), kStripMiddleY); },
        [&] {
            MainFrameProbe frame = MainFrameProbe::running();
            FrameSnapshot s = frame.snapshot();
            ASSERT_TRUE(s.penMode);
            EXPECT_FALSE(s.stripShown);
            EXPECT_EQ(windowRect(frame.hwnd()), parked);
            EXPECT_TRUE(::IsWindowVisible(frame.hwnd()));
            EXPECT_TRUE(isTopmost(frame.hwnd()));
            // rcStrip keeps the place to come back to while the window itself is parked.
            EXPECT_EQ(s.rcStrip, place);
            click(300, 300, user::MouseButton::Right);
        },
        [&] {
            MainFrameProbe frame = MainFrameProbe::running();
            EXPECT_TRUE(frame.snapshot().stripShown);
            EXPECT_EQ(windowRect(frame.hwnd()), place);
            click(300, 300, user::MouseButton::Right);
        },
        [&] {
            MainFrameProbe frame = MainFrameProbe::running();
            EXPECT_FALSE(frame.snapshot().stripShown);
            EXPECT_EQ(windowRect(frame.hwnd()), parked);
            EXPECT_EQ(frame.snapshot().rcStrip, place);
        },
    });
}

}
