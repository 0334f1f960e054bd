// Strokes on the screen: pen and marker lines, the strip's gap, eraser
// squares, double-click strokes and pens of any width.
#include "res/resource.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"
#include "tests/program/support/TestWindow.h"

#include <gtest/gtest.h>

using namespace orventest;

namespace {

// Colours read back from the screen are written 0xRRGGBB. The Color setting has them the other way
// round, with red last, so "Color=00ffff" in the tests below stands for kYellow, 0xFFFF00.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0xFFFF00; // the marker's colour in these tests

// The pixels of column x from top to bottom that have the colour.
int columnCount(int x, int top, int bottom, uint32_t rgb)
{
    // The right and bottom edges are not counted, so x to x + 1 is one column, and a horizontal
    // line crossing it gives its thickness as the result. The range must hold the whole line: 100
    // to 140 around y 120 leaves room for 9 pixels.
    return countPixels(x, top, x + 1, bottom, rgb);
}

// The marker combines its colour with the screen by a bitwise AND. White gives yellow, black stays
// black, and light cyan 0x80FFFF & 0xFFFF00 gives 0x80FF00. A second AND with the same colour
// changes nothing, which is why the same check must hold after the way back over the line.
TEST(Marker, MasksTheScreenAndDoesNotDeepenWhereItOverlaps)
{
    OrvenSession session(320, 240);
    // Yellow, 9 pixels wide, over white, black and light cyan.
    session.writeIni(settingsText({ "Color=00ffff", "Marker Size=9" }));
    createTestWindow("white", 0, 24, 100, 216);
    createTestWindow("black", 100, 24, 100, 216, { .color = RGB(0, 0, 0) });
    createTestWindow("cyan", 200, 24, 120, 216, { .color = RGB(128, 255, 255) });
    // Run after each of the two passes. The thickness is checked too, so the return stroke may not
    // widen the line either.
    auto check = [] {
        EXPECT_EQ(pixel(50, 120), kYellow) << "over white";
        EXPECT_EQ(pixel(150, 120), kBlack) << "over black";
        EXPECT_EQ(pixel(250, 120), 0x80FF00u) << "over cyan";
        EXPECT_EQ(columnCount(50, 100, 140, kYellow), 9);
    };
    // Commands are posted, so their effect is looked for in a later step and not in the one that
    // posts them.
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { postCommand(ID_MARKER); },
        [] { drag(20, 120, 300, 120, 28); },
        check,
        [] { drag(300, 120, 20, 120, 7); },
        check,
    });
}

// Two strokes enter the strip's place from outside, one from the right and one from below. The ink
// has to stop at its edge, while the parts of the strokes outside it are drawn as usual.
TEST(Stroke, LeavesTheStripsPlaceAlone)
{
    OrvenSession session(320, 240);
    session.writeIni(settingsText({ "Size=3" }));
    createTestWindow("white", 0, 0, 320, 240);
    std::vector<uint32_t> strip;
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [&] {
            // The picture has to be taken after pen mode has brought up the strip and before the
            // first drag, or the comparison in the next step would not show ink that the strokes
            // added.
            strip = screenArea(0, 0, 247, 24);
            drag(300, 12, 100, 12, 20);
            drag(150, 100, 150, 0, 10);
        },
        [&] {
            EXPECT_TRUE(screenArea(0, 0, 247, 24) == strip) << "ink on the strip";
            EXPECT_EQ(pixel(280, 12), kBlack);
            // Just right of the compared area, which ends before x 247. With the check at y 24,
            // the first row under the strip, it shows that the clipping takes away no more than
            // the strip's place.
            EXPECT_EQ(pixel(250, 12), kBlack);
            EXPECT_EQ(pixel(150, 60), kBlack);
            EXPECT_EQ(pixel(150, 24), kBlack);
        },
    });
}

// The stroke begins at y 10, inside the strip's place, and goes down to y 60. Ink at y 40 proves
// that the press was taken as the start of a stroke, and the empty rows 0 to 23 prove that the
// place is still cut out of the drawing.
TEST(Stroke, AParkedStripsPlaceIsClippedButStartsStrokes)
{
    OrvenSession session(320, 240);
    session.writeIni(settingsText({ "Tool Erase Mode=1", "Size=1" }));
    createTestWindow("white", 0, 0, 320, 240);
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { drag(50, 10, 50, 60, 10); },
        [] {
            EXPECT_FALSE(MainFrameProbe::running().snapshot().drawing);
            EXPECT_EQ(columnCount(50, 0, 24, kBlack), 0) << "ink inside the strip's place";
            EXPECT_EQ(pixel(50, 40), kBlack);
        },
    });
}

// The pen is 9 pixels wide so that even a single dot would change the picture. The area starts at
// y 24 to keep the strip out of the comparison.
TEST(Stroke, AClickWithoutAMoveLeavesNoInk)
{
    OrvenSession session(320, 240);
    session.writeIni(settingsText({ "Size=9" }));
    createTestWindow("white", 0, 0, 320, 240);
    std::vector<uint32_t> before;
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [&] {
            before = screenArea(0, 24, 320, 240);
            click(150, 150);
        },
        [&] {
            EXPECT_TRUE(screenArea(0, 24, 320, 240) == before);
            EXPECT_FALSE(MainFrameProbe::running().snapshot().penHeld);
        },
    });
}

struct WidthCase {
    // The same 16-bit range as the extreme marker width -32768 used further down. Width 0 is a
    // case of its own: a GDI pen of width 0 draws a line one pixel thick.
    int16_t width;
    int thickness; // pixels of a horizontal line in one column; -1: the whole screen
};

class PenWidth : public ::testing::TestWithParam<WidthCase> { };

// Draws one horizontal line and measures it in column 100, well inside its ends at 60 and 140. The
// very wide pen has no edge on this small screen, so for it the test counts black pixels over the
// screen instead.
TEST_P(PenWidth, DrawsWhateverWidthTheSettingsGive)
{
    const WidthCase& c = GetParam();
    OrvenSession session(160, 120);
    // The strip reaches to x 247 in other tests, which is more than this 160-pixel screen. Here it
    // has to end by x 40, because the widest case expects ink in the columns from there to the
    // right edge.
    session.writeIni(settingsText({ "Size=" + std::to_string(c.width), "Version=310", "Penmode Button=0" }));
    createTestWindow("white", 0, 0, 160, 120);
    HandleCounts before;
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [&] {
            // Taken after pen mode is on, so that handles made on entering it don't count. The
            // equal count after the stroke means that what the stroke created was released again,
            // whatever the width.
            before = handleCounts();
            drag(60, 80, 140, 80, 4);
        },
        [&] {
            if (c.thickness < 0) {
                // 96 is the 120 rows of the screen less the 24 beside and under the strip; not one
                // pixel may keep the window's white.
                EXPECT_EQ(countPixels(0, 24, 160, 120, kBlack), 160 * 96);
                EXPECT_EQ(countPixels(40, 0, 160, 24, kBlack), 120 * 24) << "beside the strip";
            } else {
                EXPECT_EQ(columnCount(100, 24, 120, kBlack), c.thickness);
            }
            EXPECT_EQ(handleCounts(), before);
        },
    });
}

// Widths 0 and 1 both give one pixel, 3 gives three, and 30000 covers the screen.
INSTANTIATE_TEST_SUITE_P(Widths, PenWidth,
    ::testing::Values(WidthCase { 0, 1 }, WidthCase { 1, 1 }, WidthCase { 3, 3 }, WidthCase { 30000, -1 }));

// A plain TEST, since a negative width has no thickness to compare with. It asks only that both
// tools get through a stroke and that ink is there at the end. -32768 is the lowest 16-bit value,
// whose negation does not fit in 16 bits.
TEST(PenWidth, ANegativeWidthDrawsWithoutFault)
{
    OrvenSession session(160, 120);
    session.writeIni(settingsText({ "Size=-5", "Marker Size=-32768" }));
    createTestWindow("white", 0, 0, 160, 120);
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { drag(60, 80, 140, 80, 4); },
        [] { postCommand(ID_MARKER); },
        [] { drag(60, 60, 140, 60, 4); },
        [] { EXPECT_GT(countPixels(0, 24, 160, 120, kBlack), 0); },
    });
}

// An eraser square is 20 pixels wide and centred on the pointer, so x 100 clears 90 to 109. The
// next one needs more than 10 pixels from the last square, not from the last move: 110 is too
// near, 111 clears 101 to 120. The jump to 150 clears 140 to 159 and leaves the ink from 121 to
// 139.
TEST(Eraser, PlacesSquaresAfterMoreThanTenPixelsAndNothingBetween)
{
    OrvenSession session(320, 240);
    session.writeIni(settingsText({ "Size=5" }));
    createTestWindow("white", 0, 0, 320, 240);
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { drag(20, 120, 300, 120, 28); },
        [] { postCommand(ID_ERASER); },
        [] {
            // The press itself places the first square. The button stays down until the next step
            // has looked at the eraser window, so its checks see the state in the middle of
            // erasing.
            press(100, 120);
            move(110, 120); // 10 pixels: no square
            move(111, 120); // 11: a square at 111
            move(150, 120); // a jump: a square at 150 only
        },
        [] {
            MainFrameProbe frame = MainFrameProbe::running();
            RECT rect;
            ::GetWindowRect(frame.eraserHwnd(), &rect);
            // The window keeps the place of the last square, 150 - 10 and 120 - 10, though it is
            // already hidden again.
            EXPECT_EQ(rect.left, 140);
            EXPECT_EQ(rect.top, 110);
            EXPECT_EQ(rect.right - rect.left, 20);
            EXPECT_EQ(rect.bottom - rect.top, 20);
            EXPECT_FALSE(::IsWindowVisible(frame.eraserHwnd()));
            // The button is still down here, but with the eraser that does not count as holding
            // the pen.
            EXPECT_FALSE(frame.snapshot().penHeld);
            release(150, 120);
        },
        [] {
            EXPECT_EQ(pixel(85, 120), kBlack) << "before the first square";
            EXPECT_EQ(pixel(90, 120), kWhite) << "first square, left edge";
            EXPECT_EQ(pixel(109, 120), kWhite) << "first square, right edge";
            EXPECT_EQ(pixel(120, 120), kWhite) << "second square, right edge";
            EXPECT_EQ(pixel(121, 120), kBlack) << "the gap after the jump";
            EXPECT_EQ(pixel(139, 120), kBlack) << "the gap after the jump";
            EXPECT_EQ(pixel(140, 120), kWhite) << "third square";
            EXPECT_EQ(pixel(159, 120), kWhite) << "third square";
            EXPECT_EQ(pixel(160, 120), kBlack) << "after the last square";
            // The line is 5 pixels thick and the square covers rows 110 to 129, so its full
            // thickness has to be gone and not just the middle row.
            EXPECT_EQ(columnCount(100, 100, 140, kBlack), 0);
        },
    });
}

// The line runs over both windows. The topmost one covers x 200 to 299, so the square at 250 lies
// on it and the one at 180, covering 170 to 189, lies clear of it. Only the second may remove ink.
TEST(Eraser, LeavesInkOnAnotherProgramsTopmostWindow)
{
    OrvenSession session(320, 240);
    session.writeIni(settingsText({ "Size=5" }));
    createTestWindow("white", 0, 0, 320, 240);
    createTestWindow("on top", 200, 60, 100, 120, { .color = RGB(0, 255, 0), .topmost = true });
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { drag(150, 120, 300, 120, 15); },
        [] { postCommand(ID_ERASER); },
        [] {
            press(250, 120);
            move(180, 120);
            release(180, 120);
        },
        [] {
            EXPECT_EQ(pixel(250, 120), kBlack) << "ink on the topmost window stays";
            EXPECT_EQ(pixel(180, 120), kWhite) << "ink on the ordinary window goes";
            // A point away from the line: the topmost window also keeps its own colour where the
            // eraser has been.
            EXPECT_EQ(pixel(250, 100), 0x00FF00u);
        },
    });
}

// Pen and marker have widths 3 and 15 so that the result tells them apart. A stroke begun by a
// double click has the pen's 3 pixels although the marker is on, but keeps the chosen yellow.
TEST(DoubleClick, StartsAStrokeOfThePensWidthWithTheMarker)
{
    OrvenSession session(320, 240);
    session.writeIni(settingsText({ "Color=00ffff", "Size=3", "Marker Size=15" }));
    createTestWindow("white", 0, 0, 320, 240);
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { postCommand(ID_MARKER); },
        [] {
            press(150, 150);
            release(150, 150);
            // The second press follows shortly after the first and at the same point, as Windows
            // requires for a double click. The moves after it then draw the stroke.
            user::advanceClock(10);
            user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, 150, 150);
            for (int x = 160; x <= 250; x += 10)
                move(x, 150);
            release(250, 150);
        },
        [] {
            EXPECT_EQ(columnCount(200, 130, 170, kYellow), 3);
            EXPECT_FALSE(MainFrameProbe::running().snapshot().drawing);
        },
    });
}

// The first click runs the button's command, and the second press starts a stroke from inside the
// strip. The pointer goes from x 51 to 150 along the strip before it turns down, so ink would show
// there if the strip were not clipped.
TEST(DoubleClick, OnAStripButtonRunsItOnceAndStartsAStrokeClippedThere)
{
    OrvenSession session(320, 240);
    session.writeIni(settingsText({ "Size=3" }));
    createTestWindow("white", 0, 0, 320, 240);
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] {
            press(51, 12);
            release(51, 12);
            user::advanceClock(10);
            user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, 51, 12);
            // Along the strip over other buttons, then away from it.
            move(150, 12);
            move(150, 100);
            release(150, 100);
        },
        [] {
            MainFrameProbe frame = MainFrameProbe::running();
            EXPECT_TRUE(frame.snapshot().marker) << "the marker command ran once";
            EXPECT_EQ(pixel(150, 60), kBlack) << "the second press started a stroke";
            // The first row below the strip: the stroke becomes visible right at the edge.
            EXPECT_EQ(pixel(150, 24), kBlack);
            // A strip without ink looks the same after it repaints.
            std::vector<uint32_t> strip = screenArea(0, 0, 247, 24);
            ::RedrawWindow(frame.toolBarHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            EXPECT_TRUE(screenArea(0, 0, 247, 24) == strip) << "ink on the strip";
        },
    });
}

TEST(DoubleClick, OnTheWhiteboardWithTheEraserDrawsWithThePen)
{
    OrvenSession session(320, 240);
    session.writeIni(settingsText({ "Size=3" }));
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { postCommand(ID_WHITEBOARD); },
        [] { postCommand(ID_ERASER); },
        [] {
            press(150, 150);
            release(150, 150);
            user::advanceClock(10);
            user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, 150, 150);
            for (int x = 160; x <= 250; x += 10)
                move(x, 150);
            release(250, 150);
        },
        [] { EXPECT_EQ(columnCount(200, 130, 170, kBlack), 3); },
    });
}

// On the whiteboard the marker replaces what is below it. With the AND used over other windows,
// yellow on the black bar would stay black. The eraser leaves a continuous line here and not
// separate squares.
TEST(Whiteboard, MarkerIsOpaqueAndEraserDrawsWhiteLines)
{
    OrvenSession session(320, 240);
    session.writeIni(settingsText({ "Size=30", "Marker Size=5" }));
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { postCommand(ID_WHITEBOARD); },
        // A black bar 30 pixels high across the whiteboard.
        [] { drag(50, 150, 270, 150, 11); },
        [] {
            // Changed only after the bar is drawn, so the bar stays black and the marker's line
            // across it is yellow.
            MainFrameProbe::running().setPenColor(RGB(255, 255, 0));
            postCommand(ID_MARKER);
        },
        [] { drag(160, 60, 160, 220, 8); },
        [] {
            EXPECT_EQ(pixel(160, 150), kYellow) << "the marker covers the bar";
            // All 100 rows are yellow, those of the bar included, so the marker's line has no
            // break where it crosses the bar.
            EXPECT_EQ(columnCount(160, 100, 200, kYellow), 100);
            postCommand(ID_ERASER);
        },
        [] { drag(100, 100, 100, 200, 5); },
        [] {
            EXPECT_EQ(pixel(100, 150), kWhite);
            EXPECT_EQ(pixel(120, 150), kBlack);
            // Row 150 runs through the bar, and columns 80 to 120 lie inside it. Of these 41
            // pixels only the eraser's 20 may be white; the rest are still the bar's black.
            EXPECT_EQ(countPixels(80, 150, 121, 151, kWhite), 20) << "the eraser's line is 20 pixels wide";
        },
    });
}

}
