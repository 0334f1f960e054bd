/*
 * Checks which pixels thin and wide lines touch, down to the spans that describe a wide line row
 * by row. Most tests draw through a display context with the stroke helper and read native pixel
 * values back, where zero means untouched or black. Wide lines are held against a floating-point
 * distance test written here, so that the expected result does not share code with the drawing.
 * The capsule tests need no screen: they compare the spans of a row with the capsule's own point
 * test.
 */
#include "platform/gdi/LineGeometry.h"
#include "tests/gdi/GdiTestSupport.h"

#include <cmath>

namespace gdi::test {
namespace {

    // Distance from pixel centres to the segment by plain floating point: odd
    // widths centre pixels on the segment's coordinates, even widths between them.
    bool insideWideLine(int x, int y, POINT a, POINT b, int width)
    {
        // With width 2 along y = 4 the centres of rows 3 and 4 lie at 3.5 and 4.5, both within 1
        // of the line, so two rows are covered. With width 3 there is no shift, and rows 3, 4 and
        // 5 lie within 1.5.
        double offset = width % 2 == 0 ? 0.5 : 0.0;
        double px = x + offset, py = y + offset;
        double dx = b.x - a.x, dy = b.y - a.y;
        double length2 = dx * dx + dy * dy;
        // Clamping t to the segment makes the nearest point an end point beyond either tip, which
        // gives round ends. A segment of no length would divide by zero, so it takes t = 0 and
        // becomes a disc around a.
        double t = length2 == 0 ? 0 : std::clamp(((px - a.x) * dx + (py - a.y) * dy) / length2, 0.0, 1.0);
        double ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
        // Squares are compared, so no root is needed. The small allowance keeps a centre that lies
        // exactly on the rim inside when rounding pushes it a little past.
        return ex * ex + ey * ey <= width * width / 4.0 + 1e-9;
    }

    class LineTest : public ScreenTest {
    protected:
        void SetUp() override { useScreen(32, 24, 8); }
        // Draws one segment with a white pen made for this call, leaving the context with the pen
        // it had before.
        void stroke(HDC dc, int style, int width, POINT from, POINT to)
        {
            HPEN pen = CreatePen(style, width, RGB(255, 255, 255));
            HGDIOBJ old = SelectObject(dc, pen);
            MoveTo(dc, from.x, from.y);
            LineTo(dc, to.x, to.y);
            // The old pen goes back first, because a pen should not be deleted while a context
            // still has it selected.
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    };

    TEST_F(LineTest, ThinLinesLeaveOutTheirEndPoint)
    {
        HDC dc = displayDC();
        stroke(dc, PS_SOLID, 0, { 1, 1 }, { 5, 1 });
        stroke(dc, PS_SOLID, 1, { 1, 3 }, { 1, 6 });
        // This diagonal sets (8,1), (7,2), (6,3) and (5,4), and stops before (4,5).
        stroke(dc, PS_SOLID, 1, { 8, 1 }, { 4, 5 });
        stroke(dc, PS_SOLID, 1, { 9, 9 }, { 9, 9 });
        // A row of text is 32 pixels and a line break, 33 characters, so this compares rows 0 to
        // 6.
        EXPECT_EQ(picture().substr(0, 33 * 7),
            "................................\n"
            ".####...#.......................\n"
            ".......#........................\n"
            ".#....#.........................\n"
            ".#...#..........................\n"
            ".#..............................\n"
            "................................\n");
    }

    TEST_F(LineTest, ThinLineStepsEveryMajorCoordinateOnce)
    {
        HDC dc = displayDC();
        // The line is wider than it is high, so x advances by one at each step: columns 0 to 30
        // get one pixel, and column 31 holds the end point that is left out.
        stroke(dc, PS_SOLID, 1, { 0, 0 }, { 31, 7 });
        for (int x = 0; x < 32; ++x) {
            int set = 0;
            for (int y = 0; y < 24; ++y)
                set += native(x, y) != 0;
            EXPECT_EQ(set, x < 31 ? 1 : 0) << "column " << x;
        }
        EXPECT_NE(native(0, 0), 0u);
    }

    struct WideCase {
        int width;
        POINT from, to;
    };

    class WideLineTest : public LineTest, public ::testing::WithParamInterface<WideCase> { };

    TEST_P(WideLineTest, CoversEveryPixelWhoseCentreIsWithinHalfTheWidth)
    {
        const WideCase& c = GetParam();
        // Palette screens and true-colour screens fill rows by different paths.
        for (int depth : { 8, 32 }) {
            // This replaces the 8-bit screen from SetUp, and the context is made afterwards so
            // that each depth is drawn through a context of its own.
            useScreen(32, 24, depth);
            HDC dc = displayDC();
            // For a line, unlike for a rectangle, both styles must cover the same pixels, so one
            // reference serves for both.
            for (int style : { PS_SOLID, PS_INSIDEFRAME }) {
                // Without clearing, pixels left by the previous style could hide a gap in this
                // one.
                screen().fill(0);
                stroke(dc, style, c.width, c.from, c.to);
                for (int y = 0; y < 24; ++y)
                    for (int x = 0; x < 32; ++x)
                        ASSERT_EQ(native(x, y) != 0, insideWideLine(x, y, c.from, c.to, c.width))
                            << "pixel " << x << "," << y << " width " << c.width << " depth " << depth;
            }
        }
    }

    // Widths 2 and 3 share a segment to compare even with odd. Width 7 has equal ends and must
    // give a disc, width 20 runs off the right edge, and width 9 has both ends off the screen. The
    // last two have radii of about 150 and segments far outside, so that just a slice of the rim
    // crosses the screen.
    INSTANTIATE_TEST_SUITE_P(Segments, WideLineTest,
        ::testing::Values(WideCase { 2, { 4, 4 }, { 20, 4 } }, WideCase { 3, { 4, 4 }, { 20, 4 } },
            WideCase { 4, { 10, 2 }, { 10, 20 } }, WideCase { 5, { 3, 3 }, { 25, 17 } },
            WideCase { 6, { 28, 2 }, { 5, 21 } }, WideCase { 7, { 16, 12 }, { 16, 12 } },
            WideCase { 20, { 16, 12 }, { 36, 12 } }, WideCase { 9, { -5, 30 }, { 40, -8 } },
            WideCase { 300, { -140, 12 }, { -139, 40 } }, WideCase { 301, { 180, -20 }, { 170, 30 } }));

    TEST_F(LineTest, RectangleCoordinatesAreInsideCorners)
    {
        HDC dc = displayDC();
        HPEN pen = CreatePen(PS_INSIDEFRAME, 3, RGB(255, 255, 255));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Rectangle(dc, 2, 2, 10, 9);
        // Right and bottom are exclusive, so the outline runs from column 2 to 9 and from row 2 to
        // 8. A frame 3 pixels thick leaves 5 to 7 across and 5 to 6 down, where the black brush
        // stores 0 and so reads as not set.
        IntRect outer { 2, 2, 10, 9 }, inner { 5, 5, 7, 6 };
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                EXPECT_EQ(native(x, y) != 0, outer.contains(x, y) && !inner.contains(x, y)) << x << "," << y;
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
    }

    TEST_F(LineTest, XorRectangleDrawnTwiceRestoresTheScreen)
    {
        HDC dc = displayDC();
        // Neighbouring pixels get different values, so a pixel restored from the wrong place or
        // with the wrong value shows up.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                screen().setPixel(x, y, uint32_t((x * 7 + y * 13) & 0xFF));
        std::vector<uint32_t> before;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                before.push_back(native(x, y));
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(dc, pen);
        SetROP2(dc, R2_XORPEN);
        POINT anchor { 3, 4 }, corner { 20, 15 };
        // A segment leaves out its end point and the next one starts there, so each corner is
        // inverted once per call. A corner hit twice would already be back to its old value after
        // one call, which the two checks after the first call would catch.
        auto band = [&] {
            MoveTo(dc, anchor.x, anchor.y);
            LineTo(dc, anchor.x, corner.y);
            LineTo(dc, corner.x, corner.y);
            LineTo(dc, corner.x, anchor.y);
            LineTo(dc, anchor.x, anchor.y);
        };
        band();
        EXPECT_NE(native(3, 4), before[4 * 32 + 3]);
        EXPECT_NE(native(20, 15), before[15 * 32 + 20]);
        // Pixel (3,4) starts as 21 + 52 = 73, becomes 73 ^ 255 = 182 with the white pen, and 182 ^
        // 255 gives 73 again.
        band();
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(native(x, y), before[size_t(y * 32 + x)]) << x << "," << y;
        SelectObject(dc, old);
        DeleteObject(pen);
    }

    TEST_F(LineTest, ClippingLeavesExcludedAndOutsideAreasAlone)
    {
        HDC dc = displayDC();
        // Taking columns 8 to 11 out of the full height leaves two separate parts, hence a complex
        // region.
        EXPECT_EQ(ExcludeClipRect(dc, 8, 0, 12, 24), COMPLEXREGION);
        stroke(dc, PS_SOLID, 1, { 0, 2 }, { 32, 2 });
        stroke(dc, PS_SOLID, 5, { 0, 10 }, { 32, 10 });
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(native(x, 2) != 0, x < 8 || x >= 12) << x;
            EXPECT_EQ(native(x, 10) != 0, x < 8 || x >= 12) << x;
        }
        // A clip belongs to its context, so the columns excluded from the first one do not limit
        // this one.
        HDC second = displayDC();
        EXPECT_EQ(IntersectClipRect(second, 4, 16, 6, 20), SIMPLEREGION);
        RECT box;
        EXPECT_EQ(GetClipBox(second, &box), SIMPLEREGION);
        EXPECT_EQ(box.left, 4);
        EXPECT_EQ(box.bottom, 20);
        PatBlt(second, 0, 0, 32, 24, WHITENESS);
        // The wide line above covers rows 8 to 12, so from row 14 down the screen is still black
        // apart from this fill.
        for (int y = 14; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                EXPECT_EQ(native(x, y) != 0, x >= 4 && x < 6 && y >= 16 && y < 20) << x << "," << y;
    }

    TEST_F(LineTest, HugePensAtExtremeCoordinatesAreClippedToTheScreen)
    {
        HDC dc = displayDC();
        // The ends use the limits of signed 16-bit coordinates, and each segment still passes
        // through or close to the small screen.
        const POINT extremes[][2]
            = { { { -32768, -32768 }, { 32767, 32767 } }, { { 32767, -32768 }, { -32768, 32767 } },
                  { { -32768, 12 }, { 32767, 12 } }, { { 16, 32767 }, { 16, -32768 } } };
        for (const auto& segment : extremes) {
            for (int width : { 1, 3, 30000, 32767 }) {
                screen().fill(0);
                stroke(dc, PS_INSIDEFRAME, width, segment[0], segment[1]);
                // With a radius of 15000 or more the line covers the whole screen, so a single '.'
                // means that a span overflowed or was clipped wrongly.
                if (width >= 30000) {
                    EXPECT_EQ(picture().find('.'), std::string::npos) << "width " << width;
                }
            }
        }
        screen().fill(0);
        // The nearer end is 32000 away on both axes and the radius is 15000, so nothing may reach
        // the screen; a coordinate that wrapped around could.
        stroke(dc, PS_SOLID, 30000, { -32768, -32768 }, { -32000, -32000 });
        EXPECT_EQ(picture().find('#'), std::string::npos);
    }

    // Rows computed one at a time and stepped from a first row agree with the exact test, for
    // every slope and parity of width, down to single pixels at the tips.
    TEST(Capsule, RowSpansMatchTheExactPredicate)
    {
        const POINT ends[][2] = { { { 3, 5 }, { 17, 11 } }, { { 10, 2 }, { 10, 20 } }, { { 2, 8 }, { 30, 8 } },
            { { 20, 3 }, { 4, 19 } }, { { 9, 9 }, { 9, 9 } }, { { 4, 4 }, { 10, 12 } } };
        for (const auto& end : ends) {
            for (int width : { 2, 3, 8, 11, 20 }) {
                Capsule capsule({ end[0].x, end[0].y }, { end[1].x, end[1].y }, width);
                RowSpan stepped[50];
                // Row -15 goes to stepped[0] and row 34 to stepped[49], hence the index y + 15
                // below. The widest pen reaches 10 pixels past the ends, so there are empty rows
                // on both sides, where a span must hold no x at all.
                capsule.rowSpans(-15, 50, stepped);
                for (int y = -15; y < 35; ++y) {
                    RowSpan alone = capsule.rowSpan(y);
                    for (int x = -20; x < 50; ++x) {
                        bool inside = capsule.contains(x, y);
                        ASSERT_EQ(inside, x >= alone.left && x <= alone.right) << x << "," << y << " w" << width;
                        ASSERT_EQ(inside, x >= stepped[y + 15].left && x <= stepped[y + 15].right)
                            << x << "," << y << " w" << width;
                    }
                }
            }
        }
    }

    // The spans of a short move are kept and moved to each start: capsules of every short move, at
    // starts on both sides of the origin and far from it, asked for again and again, agree with the
    // exact test on every row around them.
    TEST(Capsule, KeptSpansOfAMoveAgreeWithTheExactPredicateAtEveryStart)
    {
        const POINT starts[] = { { 0, 0 }, { -7, 5 }, { 30000, -29000 } };
        for (int pass = 0; pass < 2; ++pass) {
            for (int width : { 2, 3, 20 }) {
                for (int dy = -9; dy <= 9; ++dy) {
                    for (int dx = -9; dx <= 9; ++dx) {
                        // The start varies innermost, so the same move and width are asked for
                        // from three places in a row, and the second pass asks for the whole set
                        // again.
                        for (POINT start : starts) {
                            Capsule capsule({ start.x, start.y }, { start.x + dx, start.y + dy }, width);
                            const IntRect bounds = capsule.bounds();
                            // Two extra rows and columns on each side check that the spans also
                            // end where they should.
                            const IntRect around { bounds.left - 2, bounds.top - 2, bounds.right + 2, bounds.bottom + 2 };
                            RowSpan spans[64];
                            // This must come before the call below, which writes one span per row
                            // into the 64 there are. The tallest case, a move of 9 rows with width
                            // 20, needs roughly 34 with its margins.
                            ASSERT_LE(around.height(), 64);
                            capsule.rowSpans(around.top, around.height(), spans);
                            for (int y = around.top; y < around.bottom; ++y) {
                                const RowSpan& span = spans[y - around.top];
                                for (int x = around.left; x < around.right; ++x)
                                    ASSERT_EQ(capsule.contains(x, y), x >= span.left && x <= span.right)
                                        << x << "," << y << " from " << start.x << "," << start.y << " move " << dx
                                        << "," << dy << " w" << width;
                            }
                        }
                    }
                }
            }
        }
    }

}
}
