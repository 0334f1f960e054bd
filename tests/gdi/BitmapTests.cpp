/*
 * Checks how bitmaps are created, selected, copied and stretched, and how their pixels are laid
 * out in memory. A test sets up a screen of a chosen size and depth, draws through the GDI calls,
 * and reads the result back as raw pixel values, as a text picture or as bitmap bytes. Pixels are
 * often written straight to a surface, so that the operation under test is the first one to
 * interpret them. Objects are selected out of their contexts before they are deleted, because a
 * selected bitmap refuses deletion.
 */
#include "platform/gdi/GdiObjects.h"
#include "tests/gdi/GdiTestSupport.h"

namespace gdi::test {
namespace {

    // Gives direct access to the pixels, past any context, colour conversion or raster operation.
    // Nothing is checked here, so the handle must name a live bitmap.
    Surface& surfaceOf(HBITMAP bitmap)
    {
        return *lookup<Bitmap>(bitmap)->surface;
    }

    // The ternary operation by its definition: bit (P << 2 | S << 1 | D) of the index, bit by bit.
    uint32_t rop3Reference(uint8_t index, uint32_t p, uint32_t s, uint32_t d, int bits)
    {
        uint32_t result = 0;
        for (int bit = 0; bit < bits; ++bit) {
            // The three operand bits form a number from 0 to 7 that picks one bit of the index.
            // With index 0xCC and P=0, S=1, D=0 the term is 2, and bit 2 of 0xCC is 1: the result
            // follows the source.
            unsigned term = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
            result |= uint32_t((index >> term) & 1) << bit;
        }
        return result;
    }

    class TernaryRopTest : public ScreenTest, public ::testing::WithParamInterface<int> { };

    TEST_P(TernaryRopTest, AllCodesMatchTheirTruthTable)
    {
        const int depth = GetParam();
        const int bits = depth;
        // Shifting a 32-bit value by 32 is undefined, so the full depth gets its mask written out.
        // Depth 4 gives 15.
        const uint32_t mask = depth == 32 ? 0xFFFFFFFF : (1u << depth) - 1;
        useScreen(12, 4, depth);
        HDC screenDC = displayDC();
        HDC memory = CreateCompatibleDC(screenDC);
        HBITMAP sourceBitmap = CreateCompatibleBitmap(screenDC, 12, 4);
        HBITMAP patternBitmap = CreateCompatibleBitmap(screenDC, 8, 8);
        // Unsigned wrap-around scatters the values, and the seed sets pattern, source and
        // destination apart. The same call later recomputes each operand for the expected result,
        // so nothing has to be saved.
        auto value
            = [&](int x, int y, uint32_t seed) { return (uint32_t(x * 2654435761u + y * 40503u) ^ seed) & mask; };
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                surfaceOf(patternBitmap).setPixel(x, y, value(x, y, 0x5A5A5A5A));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 12; ++x)
                surfaceOf(sourceBitmap).setPixel(x, y, value(x, y, 0x3C3C3C3C));
        HBRUSH pattern = CreatePatternBrush(patternBitmap);
        HGDIOBJ oldBitmap = SelectObject(memory, sourceBitmap);
        HGDIOBJ oldBrush = SelectObject(screenDC, pattern);
        for (int index = 0; index < 256; ++index) {
            // The previous operation has overwritten the destination, so it is filled afresh for
            // each index.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 12; ++x)
                    screen().setPixel(x, y, value(x, y, 0x69696969));
            // The index sits in bits 16 to 23 of the operation code, as 0xCC does in SRCCOPY. The
            // low word stays zero here, so the index alone has to select the operation.
            ASSERT_TRUE(BitBlt(screenDC, 0, 0, 12, 4, memory, 0, 0, DWORD(index) << 16));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 12; ++x) {
                    // The 8 by 8 pattern repeats across the screen: column 9 takes pattern column
                    // 1.
                    uint32_t expected = rop3Reference(uint8_t(index), value(x & 7, y & 7, 0x5A5A5A5A),
                        value(x, y, 0x3C3C3C3C), value(x, y, 0x69696969), bits);
                    ASSERT_EQ(native(x, y), expected) << "rop " << index << " at " << x << "," << y;
                }
        }
        SelectObject(memory, oldBitmap);
        SelectObject(screenDC, oldBrush);
        DeleteObject(pattern);
        DeleteObject(patternBitmap);
        DeleteObject(sourceBitmap);
        DeleteDC(memory);
    }

    INSTANTIATE_TEST_SUITE_P(Depths, TernaryRopTest, ::testing::Values(1, 4, 8, 16, 32));

    TEST_F(ScreenTest, PatBltRefusesSourceOperationsAndFillsWithThePattern)
    {
        useScreen(8, 2, 8);
        HDC dc = displayDC();
        EXPECT_FALSE(PatBlt(dc, 0, 0, 8, 2, SRCCOPY));
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(dc, brush);
        // Negative sizes extend left and up from the start point: 6 with width -4 covers columns 2
        // to 5, and 2 with height -1 covers row 1.
        EXPECT_TRUE(PatBlt(dc, 6, 2, -4, -1, PATCOPY));
        EXPECT_EQ(picture(), "........\n..####..\n");
        // Inverting combines the brush's index with the screen by exclusive or. Untouched pixels
        // go from 0 to 249, and those already filled with 249 go back to 0.
        EXPECT_TRUE(PatBlt(dc, 0, 0, 8, 2, PATINVERT));
        EXPECT_EQ(native(0, 0), 249u);
        EXPECT_EQ(native(2, 1), 0u);
        SelectObject(dc, old);
        DeleteObject(brush);
    }

    TEST_F(ScreenTest, MonochromeConversionUsesTextAndBackgroundColours)
    {
        useScreen(4, 1, 32);
        HDC screenDC = displayDC();
        HDC memory = CreateCompatibleDC(screenDC);
        // The leftmost pixel is the highest bit, and the second byte pads the row to a 16-bit
        // boundary.
        const uint8_t monoBits[] = { 0x50, 0 }; // 0 1 0 1
        HBITMAP mono = CreateBitmap(4, 1, 1, 1, monoBits);
        HGDIOBJ old = SelectObject(memory, mono);
        SetTextColor(screenDC, RGB(0x10, 0x20, 0x30));
        SetBkColor(screenDC, RGB(0xA0, 0xB0, 0xC0));
        BitBlt(screenDC, 0, 0, 4, 1, memory, 0, 0, SRCCOPY);
        // Zero bits take the text colour and one bits the background colour. Raw 32-bit pixels
        // keep red in the high byte, unlike the values RGB builds.
        EXPECT_EQ(native(0, 0), 0x102030u);
        EXPECT_EQ(native(1, 0), 0xA0B0C0u);
        EXPECT_EQ(native(3, 0), 0xA0B0C0u);

        // In the other direction, pixels equal to the source context's background colour become 1
        // and the others 0. Only pixel 2 is green, so the row reads 0010 0000, or 0x20.
        screen().setPixel(2, 0, 0x00FF00);
        SetBkColor(screenDC, RGB(0, 0xFF, 0));
        BitBlt(memory, 0, 0, 4, 1, screenDC, 0, 0, SRCCOPY);
        uint8_t back[2] = {};
        GetBitmapBits(mono, 2, back);
        EXPECT_EQ(back[0], 0x20);
        SelectObject(memory, old);
        DeleteObject(mono);
        DeleteDC(memory);
    }

    TEST_F(ScreenTest, CompatibleBitmapsFollowTheContextAndEmptySizesGiveOneMonochromePixel)
    {
        for (int depth : { 1, 4, 8, 16, 24, 32 }) {
            useScreen(8, 8, depth);
            HDC dc = displayDC();
            HDC memory = CreateCompatibleDC(dc);
            struct Case {
                HDC dc;
                int width, height;
                int expectWidth, expectPlanesTimesBits;
            } cases[] = { { dc, 5, 3, 5, depth }, { dc, 0, 3, 1, 1 }, { dc, 7, 0, 1, 1 }, { memory, 5, 3, 5, 1 } };
            // The last case uses a new memory context, which still holds its monochrome starting
            // bitmap, so the result has one bit per pixel at every screen depth.
            for (const Case& c : cases) {
                HBITMAP bitmap = CreateCompatibleBitmap(c.dc, c.width, c.height);
                ASSERT_NE(bitmap, nullptr);
                BITMAP info {};
                EXPECT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
                EXPECT_EQ(info.bmWidth, c.expectWidth) << depth;
                // A depth may be divided between planes and bits per pixel, so only the product is
                // compared.
                EXPECT_EQ(info.bmPlanes * info.bmBitsPixel, c.expectPlanesTimesBits) << depth;
                EXPECT_EQ(info.bmWidthBytes % 2, 0);
                DeleteObject(bitmap);
            }
            EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 4), nullptr);
            DeleteDC(memory);
        }
    }

    TEST_F(ScreenTest, BitmapBitsUseTheDeviceRowLayout)
    {
        useScreen(8, 8, 4);
        // Nine pixels need two bytes a row. Pixel 8 is therefore the top bit of the second byte,
        // and row 1 starts at the third byte, where 0x01 sets pixel 7.
        const uint8_t monoBits[] = { 0xFF, 0x80, 0x01, 0x00 };
        HBITMAP mono = CreateBitmap(9, 2, 1, 1, monoBits);
        BITMAP info {};
        GetObject(mono, sizeof info, &info);
        EXPECT_EQ(info.bmWidthBytes, 2);
        EXPECT_EQ(surfaceOf(mono).pixel(8, 0), 1u);
        EXPECT_EQ(surfaceOf(mono).pixel(0, 1), 0u);
        EXPECT_EQ(surfaceOf(mono).pixel(7, 1), 1u);
        uint8_t out[4] = {};
        EXPECT_EQ(GetBitmapBits(mono, 4, out), 4);
        EXPECT_EQ(out[1], 0x80);
        EXPECT_EQ(out[2], 0x01);
        DeleteObject(mono);

        HBITMAP planar = CreateBitmap(3, 1, 4, 1, nullptr);
        surfaceOf(planar).setPixel(0, 0, 0x9);
        surfaceOf(planar).setPixel(2, 0, 0x6);
        uint8_t planes[8] = {};
        EXPECT_EQ(GetBitmapBits(planar, 8, planes), 8);
        // Each plane has its own two-byte row, lowest colour bit first. Pixel 0 holds 9, so it
        // sets 0x80 in planes 0 and 3; pixel 2 holds 6, so it sets 0x20 in planes 1 and 2.
        const uint8_t expected[8] = { 0x80, 0, 0x20, 0, 0x20, 0, 0x80, 0 };
        EXPECT_EQ(std::vector<uint8_t>(planes, planes + 8), std::vector<uint8_t>(expected, expected + 8));
        DeleteObject(planar);
        EXPECT_EQ(CreateBitmap(4, 4, 1, 3, nullptr), nullptr);
    }

    TEST_F(ScreenTest, OverlappingCopiesWithinTheScreenSeeTheOriginalPixels)
    {
        useScreen(8, 1, 8);
        HDC dc = displayDC();
        for (int x = 0; x < 8; ++x)
            screen().setPixel(x, 0, uint32_t(x + 1));
        // A plain left-to-right copy would read pixels it had already overwritten and give 1 2 1 2
        // 1 2 1 2.
        BitBlt(dc, 2, 0, 6, 1, dc, 0, 0, SRCCOPY);
        const uint32_t expected[] = { 1, 2, 1, 2, 3, 4, 5, 6 };
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(native(x, 0), expected[x]) << x;
    }

    // A negative destWidth asks for a mirrored copy.
    struct StretchCase {
        int mode;
        int destWidth;
        const char* expected;
    };

    class StretchTest : public ScreenTest, public ::testing::WithParamInterface<StretchCase> { };

    TEST_P(StretchTest, ShrinkingCombinesOrDropsPixelsByTheStretchMode)
    {
        const StretchCase& c = GetParam();
        useScreen(8, 1, 1);
        HDC dc = displayDC();
        HDC memory = CreateCompatibleDC(dc);
        const uint8_t bits[] = { 0x6C, 0 }; // 0 1 1 0 1 1 0 0
        HBITMAP source = CreateBitmap(8, 1, 1, 1, bits);
        HGDIOBJ old = SelectObject(memory, source);
        SetStretchBltMode(dc, c.mode);
        // A mirrored copy starts at the right edge and runs left, so width -8 starts at 8 and
        // still covers columns 0 to 7.
        StretchBlt(dc, c.destWidth < 0 ? -c.destWidth : 0, 0, c.destWidth, 1, memory, 0, 0, 8, 1, SRCCOPY);
        EXPECT_EQ(picture(), c.expected);
        SelectObject(memory, old);
        DeleteObject(source);
        DeleteDC(memory);
    }

    // At width 4 the source pairs are 01, 10, 11 and 00. BLACKONWHITE joins each pair with and,
    // WHITEONBLACK with or, and COLORONCOLOR keeps the first pixel. Width 16 doubles each pixel,
    // and the screen shows the first eight.
    INSTANTIATE_TEST_SUITE_P(Modes, StretchTest,
        ::testing::Values(StretchCase { BLACKONWHITE, 4, "..#.....\n" }, StretchCase { WHITEONBLACK, 4, "###.....\n" },
            StretchCase { COLORONCOLOR, 4, ".##.....\n" }, StretchCase { COLORONCOLOR, 8, ".##.##..\n" },
            StretchCase { COLORONCOLOR, -8, "..##.##.\n" }, StretchCase { COLORONCOLOR, 16, "..####..\n" }));

}
}

namespace gdi::test {
namespace {

    TEST_F(ScreenTest, MemoryContextsStartMonochromeAndABitmapLivesInOneAtATime)
    {
        useScreen(8, 8, 8);
        HDC screenDC = displayDC();
        HDC first = CreateCompatibleDC(screenDC);
        HDC second = CreateCompatibleDC(nullptr);
        RECT box;
        // The clip box of a new memory context is the single pixel of its starting bitmap, while
        // the device capabilities still report the screen's 8 bits.
        EXPECT_EQ(GetClipBox(first, &box), SIMPLEREGION);
        EXPECT_EQ(box.right, 1);
        EXPECT_EQ(box.bottom, 1);
        EXPECT_EQ(GetDeviceCaps(first, BITSPIXEL), 8);

        HBITMAP bitmap = CreateCompatibleBitmap(screenDC, 4, 4);
        HGDIOBJ original = SelectObject(first, bitmap);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(SelectObject(second, bitmap), nullptr);
        EXPECT_EQ(SelectObject(screenDC, bitmap), nullptr) << "only memory contexts take bitmaps";
        EXPECT_FALSE(DeleteObject(bitmap));
        PatBlt(first, 0, 0, 4, 4, WHITENESS);
        EXPECT_EQ(GetPixel(first, 3, 3), RGB(255, 255, 255));
        // Column 4 lies just outside the four-pixel bitmap, so there is no colour to return.
        EXPECT_EQ(GetPixel(first, 4, 0), CLR_INVALID);

        EXPECT_EQ(SelectObject(first, original), bitmap);
        EXPECT_NE(SelectObject(second, bitmap), nullptr);
        // Deleting the context also ends its hold on the bitmap, so the DeleteObject that failed
        // earlier now succeeds.
        DeleteDC(second);
        EXPECT_TRUE(DeleteObject(bitmap));
        DeleteDC(first);
    }

}
}
