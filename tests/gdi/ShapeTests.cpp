/*
 * Covers outlines, fills, regions, clipping and hatches by drawing on small screens and comparing
 * the pixels. The shape tests turn the screen into text that tells pen, brush and untouched pixels
 * apart, and the region tests probe points chosen to lie in one, the other or both of two
 * rectangles. The later tests aim at solid fills, whose speed depends on special paths: they sweep
 * widths, starts, clips, depths and raster operations, and check the neighbours of the fill as
 * well as the fill itself.
 */
#include "tests/gdi/GdiTestSupport.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace gdi::test {
namespace {

    class ShapeTest : public ScreenTest {
    protected:
        void SetUp() override { useScreen(16, 12, 8); }
        // Draws with a white pen of `style` and `width` and a black brush over a grey screen:
        // '#' is pen, '.' brush, ' ' untouched.
        std::string drawn(int style, int width, auto draw)
        {
            // The value 7 is neither the pen's 255 nor the brush's 0, so an untouched pixel cannot
            // be taken for a drawn one.
            screen().fill(7);
            // A new context per call keeps modes and colours that an earlier draw set from leaking
            // into this one.
            HDC dc = displayDC();
            HPEN pen = CreatePen(style, width, RGB(255, 255, 255));
            HGDIOBJ oldPen = SelectObject(dc, pen);
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
            draw(dc);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(pen);
            std::string out;
            for (int y = 0; y < screen().height(); ++y) {
                for (int x = 0; x < screen().width(); ++x)
                    out += native(x, y) == 255 ? '#' : native(x, y) == 0 ? '.' : ' ';
                out += '\n';
            }
            return out;
        }
    };

    // The corners are passed to Rectangle as they stand, so a case may give them in reverse order.
    struct RectangleCase {
        int style, width;
        RECT rect;
        const char* rows[5]; // rows 1 to 5 of the screen
    };

    class RectangleTest : public ShapeTest, public ::testing::WithParamInterface<RectangleCase> { };

    TEST_P(RectangleTest, OutlineAndFillFollowThePenStyle)
    {
        const RectangleCase& c = GetParam();
        std::string picture = drawn(
            c.style, c.width, [&](HDC dc) { Rectangle(dc, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom); });
        // A row of text is 16 pixels and a line break, so row 1 starts at character 17. Row 0 is
        // skipped.
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(picture.substr(size_t(row + 1) * 17, 16), c.rows[row]) << "row " << row + 1;
    }

    // The first two cases are the same rectangle with its corners swapped. Without a pen the fill
    // ends one pixel earlier at the right and the bottom. An inside frame grows inwards, so width
    // 2 leaves columns 4 to 6 of row 3. A solid pen of width 3 is centred on the outline: around
    // columns 3 and 8 it covers 2 to 4 and 7 to 9, and its lower edge lies below the rows
    // compared.
    INSTANTIATE_TEST_SUITE_P(Pens, RectangleTest,
        ::testing::Values(RectangleCase { PS_SOLID, 1, { 2, 1, 8, 5 },
                              { "  ######        ", "  #....#        ", "  #....#        ", "  ######        ",
                                  "                " } },
            RectangleCase { PS_SOLID, 1, { 8, 5, 2, 1 },
                { "  ######        ", "  #....#        ", "  #....#        ", "  ######        ",
                    "                " } },
            RectangleCase { PS_NULL, 1, { 2, 1, 8, 5 },
                { "  .....         ", "  .....         ", "  .....         ", "                ",
                    "                " } },
            RectangleCase { PS_INSIDEFRAME, 2, { 2, 1, 9, 6 },
                { "  #######       ", "  #######       ", "  ##...##       ", "  #######       ",
                    "  #######       " } },
            RectangleCase { PS_SOLID, 3, { 3, 2, 9, 9 },
                { "  ########      ", "  ########      ", "  ########      ", "  ###..###      ",
                    "  ###..###      " } }));

    TEST_F(ShapeTest, EllipsesStayInTheirBoxAndAreSymmetric)
    {
        for (int style : { PS_SOLID, PS_INSIDEFRAME }) {
            std::string picture = drawn(style, style == PS_SOLID ? 1 : 2, [](HDC dc) { Ellipse(dc, 2, 1, 14, 11); });
            auto at = [&](int x, int y) { return picture[size_t(y * 17 + x)]; };
            for (int y = 0; y < 12; ++y) {
                for (int x = 0; x < 16; ++x) {
                    // Right and bottom are exclusive, so the ellipse may use columns 2 to 13 and
                    // rows 1 to 10.
                    bool inBox = x >= 2 && x < 14 && y >= 1 && y < 11;
                    if (!inBox) {
                        EXPECT_EQ(at(x, y), ' ') << x << "," << y;
                    }
                    // The box's first and last columns add up to 15 and its first and last rows to
                    // 11, so 15 - x and 11 - y are the mirror images.
                    EXPECT_EQ(at(x, y), at(15 - x, y)) << "mirrored across " << x << "," << y;
                    EXPECT_EQ(at(x, y), at(x, 11 - y)) << "mirrored along " << x << "," << y;
                }
            }
            // The outline must reach the left, right and top edges of the box, while the centre
            // shows the brush and the corner stays empty.
            EXPECT_EQ(at(2, 5), '#');
            EXPECT_EQ(at(13, 5), '#');
            EXPECT_EQ(at(8, 1), '#');
            EXPECT_EQ(at(8, 5), '.');
            EXPECT_EQ(at(2, 1), ' ');
        }
    }

    TEST_F(ShapeTest, DashedThinPensLeaveGapsOrPaintThemWithTheBackground)
    {
        // The dots are three pixels on and three off. Transparent gaps keep the screen's 7 and
        // read as spaces; opaque gaps get the black background and read as '.'. The line ends at x
        // = 16, just off the screen, so pixel 15 is drawn as well.
        for (int mode : { TRANSPARENT, OPAQUE }) {
            std::string picture = drawn(PS_DOT, 1, [&](HDC dc) {
                SetBkMode(dc, mode);
                SetBkColor(dc, RGB(0, 0, 0));
                MoveTo(dc, 0, 0);
                LineTo(dc, 16, 0);
            });
            EXPECT_EQ(picture.substr(0, 16), mode == OPAQUE ? "###...###...###." : "###   ###   ### ");
        }
    }

    TEST_F(ShapeTest, PolylineJoinsSegmentsAndCurrentPositionFollowsLineTo)
    {
        HDC dc = displayDC();
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(dc, pen);
        screen().fill(0);
        const POINT points[] = { { 1, 1 }, { 5, 1 }, { 5, 4 } };
        EXPECT_TRUE(Polyline(dc, points, 3));
        // A single point makes no segment, so the call must fail.
        EXPECT_FALSE(Polyline(dc, points, 1));
        EXPECT_NE(native(4, 1), 0u);
        // The first segment leaves out (5, 1), but the second starts there, so the joint has no
        // gap. The last point (5, 4) has no segment after it and stays black.
        EXPECT_NE(native(5, 1), 0u);
        EXPECT_NE(native(5, 3), 0u);
        EXPECT_EQ(native(5, 4), 0u);
        MoveTo(dc, 10, 10);
        LineTo(dc, 12, 10);
        POINT previous;
        // LineTo does not paint its end point, yet it moves the current position there, and
        // MoveToEx hands that position back.
        MoveToEx(dc, 0, 0, &previous);
        EXPECT_EQ(previous.x, 12);
        EXPECT_EQ(previous.y, 10);
        SelectObject(dc, old);
        DeleteObject(pen);
    }

    TEST_F(ShapeTest, RegionsCombineAndFill)
    {
        HDC dc = displayDC();
        screen().fill(0);
        HRGN a = CreateRectRgn(0, 0, 6, 4);
        HRGN b = CreateRectRgn(3, 2, 9, 6);
        // CombineRgn writes into a region that exists already, so an empty one is made to receive
        // the results.
        HRGN result = CreateRectRgn(0, 0, 0, 0);
        struct Case {
            int mode, complexity;
            bool inA, inB, inBoth;
        } cases[] = { { RGN_AND, SIMPLEREGION, false, false, true }, { RGN_OR, COMPLEXREGION, true, true, true },
            { RGN_XOR, COMPLEXREGION, true, true, false }, { RGN_DIFF, COMPLEXREGION, true, false, false },
            { RGN_COPY, SIMPLEREGION, true, false, true } };
        // The rectangles share columns 3 to 5 of rows 2 and 3. Point (1,1) lies in a alone, (7,5)
        // in b alone and (4,3) in both, so the three probes tell the modes apart. Taking b from a
        // leaves an L shape, which needs more than one rectangle and so counts as complex.
        for (const Case& c : cases) {
            EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.complexity) << c.mode;
            EXPECT_EQ(PtInRegion(result, 1, 1), c.inA) << c.mode;
            EXPECT_EQ(PtInRegion(result, 7, 5), c.inB) << c.mode;
            EXPECT_EQ(PtInRegion(result, 4, 3), c.inBoth) << c.mode;
        }
        // OR needs a second region, while RGN_COPY further down works without one.
        EXPECT_EQ(CombineRgn(result, a, nullptr, RGN_OR), ERROR);
        ASSERT_NE(regionOfHandle(a), nullptr);
        EXPECT_EQ(regionOfHandle(a)->bounds(), (IntRect { 0, 0, 6, 4 }));
        // A handle of another kind must not be taken for a region, even when it is cast to one.
        EXPECT_EQ(regionOfHandle(reinterpret_cast<HRGN>(dc)), nullptr);
        CombineRgn(result, a, b, RGN_XOR);
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        // The origin moves the fill one pixel to the right: pixel (5, 3) is point (4, 3) of the
        // region, in the part that XOR removed, and pixel (9, 5) is point (8, 5), which lies in b
        // alone.
        SetViewportOrg(dc, 1, 0);
        EXPECT_TRUE(FillRgn(dc, result, white));
        EXPECT_NE(native(1, 0), 0u);
        EXPECT_EQ(native(5, 3), 0u) << "the shared part stays out";
        EXPECT_NE(native(9, 5), 0u);
        RECT box;
        EXPECT_EQ(GetRgnBox(result, &box), COMPLEXREGION);
        // The box is in the region's own coordinates, so the viewport origin does not show in it.
        EXPECT_EQ(box.right, 9);
        HRGN copy = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(copy, result, nullptr, RGN_COPY);
        EXPECT_TRUE(EqualRgn(copy, result));
        // The copy keeps its shape and just moves, so equality must take position into account.
        OffsetRgn(copy, 1, 0);
        EXPECT_FALSE(EqualRgn(copy, result));
        for (HRGN region : { a, b, result, copy })
            DeleteObject(region);
        DeleteObject(white);
    }

    TEST_F(ShapeTest, ClipRegionsAreCopiedAndOffsetByTheWindowOrigin)
    {
        HDC dc = createWindowDC({ 4, 2 }, Region(IntRect { 0, 0, 16, 12 }));
        HRGN region = CreateRectRgn(0, 0, 2, 2);
        EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
        // Enlarging the region after it was selected must not widen the clip, because the context
        // holds a copy.
        SetRectRgn(region, 0, 0, 16, 12);
        screen().fill(0);
        PatBlt(dc, 0, 0, 16, 12, WHITENESS);
        // The window origin (4, 2) carries the 2 by 2 clip to columns 4 and 5 and rows 2 and 3 of
        // the screen, although the fill asks for far more.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(native(x, y) != 0, x >= 4 && x < 6 && y >= 2 && y < 4) << x << "," << y;
        EXPECT_TRUE(PtVisible(dc, 1, 1));
        EXPECT_FALSE(PtVisible(dc, 2, 1));
        // A null region takes the selected clip away again.
        EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
        DeleteObject(region);
        // This context did not come from displayDC, so TearDown does not know it and the test
        // deletes it here.
        DeleteDC(dc);
    }

    TEST_F(ShapeTest, PrintingRefusesContextsWithoutAPrinter)
    {
        HDC dc = displayDC();
        DOCINFO info { sizeof(DOCINFO), "doc", nullptr };
        // A display context has no print job, so the calls that make up a document must report an
        // error, and a printer context cannot be created either.
        EXPECT_EQ(StartDoc(dc, &info), SP_ERROR);
        EXPECT_EQ(StartPage(dc), SP_ERROR);
        EXPECT_EQ(EndPage(dc), SP_ERROR);
        EXPECT_EQ(EndDoc(dc), SP_ERROR);
        EXPECT_EQ(AbortDoc(nullptr), SP_ERROR);
        EXPECT_EQ(CreateDC("WINSPOOL", "Printer", nullptr, nullptr), nullptr);
    }

}
}

namespace gdi::test {
namespace {

    TEST_F(ScreenTest, HatchesRepeatEveryEightPixelsWithTheirBackgroundByTheMode)
    {
        // The screen is a little larger than one 8 by 8 tile, so columns 8 and 9 and row 8 show
        // whether the pattern repeats.
        useScreen(10, 9, 8);
        HDC dc = displayDC();
        HBRUSH cross = CreateHatchBrush(HS_CROSS, RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(dc, cross);
        SetBkColor(dc, RGB(0, 0, 0));
        for (int mode : { TRANSPARENT, OPAQUE }) {
            screen().fill(7);
            SetBkMode(dc, mode);
            PatBlt(dc, 0, 0, 10, 9, PATCOPY);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 10; ++x) {
                    // The cross has its lines in the last column and the last row of a tile.
                    // Between them opaque mode paints the black background, and transparent mode
                    // leaves the 7 from the fill above.
                    uint32_t expected = (x % 8 == 7 || y % 8 == 7) ? 255u : mode == OPAQUE ? 0u : 7u;
                    ASSERT_EQ(native(x, y), expected) << x << "," << y << " mode " << mode;
                }
        }
        SelectObject(dc, old);
        DeleteObject(cross);
        EXPECT_EQ(CreateHatchBrush(9, 0), nullptr);
    }

    // Solid fills on a true-colour screen are stored several pixels at a
    // time: every width and start must still fill its rectangle exactly,
    // through a clip that cuts it, and leave its neighbours alone.
    TEST_F(ScreenTest, SolidFillsOfEveryWidthCoverTheirRectangleExactly)
    {
        useScreen(40, 3, 32);
        HDC dc = displayDC();
        HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
        HGDIOBJ old = SelectObject(dc, brush);
        // The full width has to come first: the clip can just shrink here, so once it is cut to 27
        // columns it stays that way.
        for (int clipRight : { 40, 27 }) {
            if (clipRight < 40)
                IntersectClipRect(dc, 0, 0, clipRight, 3);
            for (int left : { 0, 1, 3 }) {
                // The fill ends at column 36 at the latest, which leaves at least four columns on
                // the right to reveal a store that runs over.
                for (int width = 1; width <= 36 - left; ++width) {
                    screen().fill(7);
                    PatBlt(dc, left, 1, width, 1, PATCOPY);
                    for (int y = 0; y < 3; ++y)
                        for (int x = 0; x < 40; ++x) {
                            // With the clip at 27, a fill from 3 with width 30 covers columns 3 to
                            // 26, so a group of pixels stored at once may have to be split at the
                            // clip.
                            const bool inside = y == 1 && x >= left && x < left + width && x < clipRight;
                            ASSERT_EQ(native(x, y), inside ? 0x123456u : 7u)
                                << x << "," << y << " left " << left << " width " << width << " clip " << clipRight;
                        }
                }
            }
        }
        SelectObject(dc, old);
        DeleteObject(brush);
    }

    // Narrow rows have every store laid out in line, wider ones take a loop:
    // both, and the width where one gives way to the other, over rows that
    // follow each other.
    TEST_F(ScreenTest, SolidBlocksNarrowAndWideCoverTheirRectangleExactly)
    {
        constexpr int Width = 90;
        useScreen(Width, 4, 32);
        HDC dc = displayDC();
        HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
        HGDIOBJ old = SelectObject(dc, brush);
        auto rowOf = [&](int y) {
            std::vector<uint32_t> row;
            for (int x = 0; x < Width; ++x)
                row.push_back(native(x, y));
            return row;
        };
        const std::vector<uint32_t> untouched(Width, 7u);
        // Widths 35, 36 and 37 stand side by side to catch an error at the changeover, and 36 and
        // 37 are repeated from column 5. The last case, 6 + 84 = 90, ends exactly at the right
        // edge of the screen.
        for (const auto& [left, width] : { std::pair { 0, 4 }, { 0, 35 }, { 0, 36 }, { 0, 37 }, { 5, 36 }, { 5, 37 },
                 { 3, 40 }, { 1, 63 }, { 0, 84 }, { 6, 84 } }) {
            screen().fill(7);
            // Two rows are filled so that the step from the end of one row to the start of the
            // next is tested too; rows 0 and 3 must stay as they were.
            PatBlt(dc, left, 1, width, 2, PATCOPY);
            std::vector<uint32_t> filled = untouched;
            std::fill(filled.begin() + left, filled.begin() + left + width, 0x123456u);
            EXPECT_EQ(rowOf(0), untouched) << "left " << left << " width " << width;
            EXPECT_EQ(rowOf(1), filled) << "left " << left << " width " << width;
            EXPECT_EQ(rowOf(2), filled) << "left " << left << " width " << width;
            EXPECT_EQ(rowOf(3), untouched) << "left " << left << " width " << width;
        }
        SelectObject(dc, old);
        DeleteObject(brush);
    }

    // A solid fill within a window's visible region takes a shorter way to
    // the pixels than a fill through a clip selected into the context:
    // both leave the same pixels and the same damage, at every depth, for
    // every raster operation a solid fill may take, for a brush given or
    // selected, and for a region of one rectangle or more.
    TEST_F(ScreenTest, SolidFillsWithinAVisibleRegionLeaveWhatASelectedClipLeaves)
    {
        constexpr int Width = 16, Height = 10;
        const DWORD rops[] = { PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, 0x00AA0029, 0x00A000C9 };
        Region twoParts(IntRect { 2, 1, 14, 5 });
        // The two rectangles touch at row 5 but differ in width, so they cannot merge into one.
        // The check below makes sure that the region really has two parts.
        twoParts.unite(IntRect { 3, 5, 9, 9 });
        ASSERT_EQ(twoParts.rects().size(), 2u);
        for (const Region& visible : { Region(IntRect { 2, 1, 14, 9 }), twoParts })
            for (int depth : { 1, 4, 8, 16, 32 }) {
                useScreen(Width, Height, depth);
                HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x80, 0xF0));
                for (DWORD rop : rops) {
                    for (bool selected : { false, true }) {
                        auto fill = [&](bool throughSelectedClip) {
                            // The pattern is cut to the bits that a pixel has at this depth. It
                            // varies from pixel to pixel, so operations that read the destination
                            // give results worth comparing.
                            const uint32_t mask = screen().info().valueMask;
                            for (int y = 0; y < Height; ++y)
                                for (int x = 0; x < Width; ++x)
                                    screen().setPixel(x, y, uint32_t(x * 7 + y * 13) & mask);
                            // Drops the damage gathered so far, so that what is taken after the
                            // fill comes from the fill alone.
                            takeScreenDamage();
                            HDC dc = createWindowDC({ 1, 1 }, visible);
                            if (throughSelectedClip) {
                                // The region is larger than the screen on all sides, so selecting
                                // it changes the way taken but not the pixels allowed. It can be
                                // deleted at once because the context has its own copy.
                                HRGN all = CreateRectRgn(-5, -5, 40, 40);
                                SelectClipRgn(dc, all);
                                DeleteObject(all);
                            }
                            if (selected) {
                                HGDIOBJ old = SelectObject(dc, brush);
                                // From the origin (1, 1) the fill starts at screen column 0 and
                                // row 3 and is 20 rows high, so it sticks out of the visible
                                // region at the left and the bottom and has to be cut.
                                EXPECT_TRUE(PatBlt(dc, -1, 2, 12, 20, rop));
                                SelectObject(dc, old);
                            } else {
                                // Here the brush is handed over without being selected, and the
                                // result must say that the fill was done, not just leave the right
                                // pixels.
                                EXPECT_EQ(patBltWithBrush(dc, brush, -1, 2, 12, 20, rop), BrushFill::Filled);
                            }
                            DeleteDC(dc);
                            std::vector<uint32_t> pixels;
                            for (int y = 0; y < Height; ++y)
                                for (int x = 0; x < Width; ++x)
                                    pixels.push_back(native(x, y));
                            return std::pair { pixels, takeScreenDamage() };
                        };
                        // The braces run the two fills from left to right, and each one sets up
                        // the screen afresh, so the first leaves nothing behind for the second.
                        const auto [oneClip, anyClip] = std::pair { fill(false), fill(true) };
                        EXPECT_EQ(oneClip.first, anyClip.first) << "depth " << depth << " rop " << std::hex << rop;
                        EXPECT_TRUE(oneClip.second == anyClip.second)
                            << "depth " << depth << " rop " << std::hex << rop;
                    }
                }
                DeleteObject(brush);
            }
    }

}
}
