/*
 * Checks that the binary raster operations work on native pixel values, at depths from 1 to 32
 * bits. For each code a line one pixel long is drawn over known values and compared with a truth
 * table worked out bit by bit. A second test takes one operation through thin and wide pens.
 */
#include "tests/gdi/GdiTestSupport.h"

namespace gdi::test {
namespace {

    // The binary raster operation by its definition: bit (P * 2 + D) of (code - 1), bit by bit.
    uint32_t rop2Reference(int code, uint32_t pen, uint32_t dest, int bits)
    {
        // R2_XORPEN is 7, so its table is 6, binary 0110: the bit is set at positions 1 and 2,
        // where pen and destination differ.
        uint32_t result = 0;
        for (int bit = 0; bit < bits; ++bit) {
            unsigned p = (pen >> bit) & 1, d = (dest >> bit) & 1;
            result |= uint32_t(((code - 1) >> (p * 2 + d)) & 1) << bit;
        }
        return result;
    }

    // penNative is what the pen colour becomes at that depth: red is 9 at 4 bits, 249 at 8 and
    // 0xF800 at 16. The expected values are built from it, not from the RGB colour.
    struct Rop2Case {
        int depth;
        COLORREF pen;
        uint32_t penNative;
        std::vector<uint32_t> dests;
    };

    class Rop2Test : public ScreenTest, public ::testing::WithParamInterface<Rop2Case> { };

    TEST_P(Rop2Test, EveryCodeCombinesNativeValuesByItsTruthTable)
    {
        const Rop2Case& c = GetParam();
        useScreen(2, 1, c.depth);
        HDC dc = displayDC();
        HPEN pen = CreatePen(PS_SOLID, 1, c.pen);
        HGDIOBJ old = SelectObject(dc, pen);
        for (int code = R2_BLACK; code <= R2_WHITE; ++code) {
            for (uint32_t dest : c.dests) {
                // Both pixels are set again for each code, since the previous operation has
                // changed the first one.
                screen().setPixel(0, 0, dest);
                screen().setPixel(1, 0, dest);
                SetROP2(dc, code);
                MoveTo(dc, 0, 0);
                LineTo(dc, 1, 0);
                EXPECT_EQ(native(0, 0), rop2Reference(code, c.penNative, dest, c.depth))
                    << "depth " << c.depth << " code " << code << " dest " << dest;
                EXPECT_EQ(native(1, 0), dest) << "the end point is left out";
            }
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    }

    INSTANTIATE_TEST_SUITE_P(Depths, Rop2Test,
        ::testing::Values(Rop2Case { 1, RGB(255, 255, 255), 1, { 0, 1 } },
            Rop2Case { 4, RGB(255, 0, 0), 9, { 0, 5, 9, 15 } }, Rop2Case { 8, RGB(255, 0, 0), 249, { 0, 7, 100, 255 } },
            Rop2Case { 16, RGB(255, 0, 0), 0xF800, { 0, 0x07E0, 0xFFFF, 0x1234 } },
            Rop2Case { 24, RGB(0x12, 0x34, 0x56), 0x123456, { 0, 0xFFFFFF, 0xA5A5A5 } },
            Rop2Case { 32, RGB(0x12, 0x34, 0x56), 0x123456, { 0, 0xFFFFFF, 0x00A5C3E1 } }));

    TEST_F(ScreenTest, MaskPenKeepsBlackAndTintsWhite)
    {
        useScreen(4, 1, 32);
        HDC dc = displayDC();
        SetROP2(dc, R2_MASKPEN);
        for (int width : { 1, 3 }) {
            screen().setPixel(0, 0, 0xFFFFFF);
            screen().setPixel(1, 0, 0x000000);
            HPEN pen = CreatePen(PS_INSIDEFRAME, width, RGB(255, 255, 0));
            HGDIOBJ old = SelectObject(dc, pen);
            // Masking is a bitwise AND, so a second pass must change nothing: 0xFFFFFF & 0xFFFF00
            // is 0xFFFF00, and that value masked again stays the same.
            for (int pass = 0; pass < 2; ++pass) {
                MoveTo(dc, 0, 0);
                // The line runs to x = 2 so that the thin pen, which leaves out its end point,
                // still reaches pixel 1.
                LineTo(dc, 2, 0);
            }
            EXPECT_EQ(native(0, 0), 0xFFFF00u) << "width " << width;
            EXPECT_EQ(native(1, 0), 0u) << "width " << width;
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }

}
}
