#include "desktop/frontend/SoftwareCursor.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

    // A cursor whose top-left 2 x 2 pixels show the four mask combinations
    // and which keeps the screen everywhere else.
    kernel::CursorImage fourWayCursor()
    {
        kernel::CursorImage image;
        image.hotX = 1;
        image.hotY = 1;
        image.andMask.assign(128, 0xFF);
        image.xorMask.assign(128, 0x00);
        // Row 0: (and 0, xor 0) black, (and 0, xor 1) white.
        image.andMask[0] = 0b0011'1111;
        image.xorMask[0] = 0b0100'0000;
        // Row 1: (and 1, xor 0) screen, (and 1, xor 1) inverted screen.
        image.xorMask[4] = 0b0100'0000;
        return image;
    }

    TEST(SoftwareCursor, CombinesScreenAndMasks)
    {
        kernel::CursorImage image = fourWayCursor();
        constexpr int Size = 4;
        uint32_t pixels[Size * Size];
        std::fill(std::begin(pixels), std::end(pixels), 0x00123456);
        // Hot spot at (2, 2): the cursor's top-left pixel lands on (1, 1).
        drawCursor(image, 2, 2, { 0, 0, Size, Size }, pixels, Size);
        EXPECT_EQ(pixels[1 * Size + 1], 0x00000000u);
        EXPECT_EQ(pixels[1 * Size + 2], 0x00FFFFFFu);
        EXPECT_EQ(pixels[2 * Size + 1], 0x00123456u);
        EXPECT_EQ(pixels[2 * Size + 2], 0x00EDCBA9u);
        EXPECT_EQ(pixels[0], 0x00123456u);
        EXPECT_EQ(cursorBounds(image, 2, 2), (gdi::IntRect { 1, 1, 33, 33 }));
    }

    TEST(SoftwareCursor, DrawsOnlyInsideTheGivenArea)
    {
        kernel::CursorImage image = fourWayCursor();
        // The area starts at (10, 20) on the screen; the cursor's black pixel
        // lands on (9, 20), outside it, and its white one on (10, 20).
        uint32_t pixels[2 * 2] = { 0x111111, 0x111111, 0x111111, 0x111111 };
        drawCursor(image, 10, 21, { 10, 20, 12, 22 }, pixels, 2);
        EXPECT_EQ(pixels[0], 0x00FFFFFFu);
        EXPECT_EQ(pixels[1], 0x111111u);
        EXPECT_EQ(pixels[2], 0x00EEEEEEu);

        // Far away: nothing changes.
        drawCursor(image, 500, 500, { 10, 20, 12, 22 }, pixels, 2);
        EXPECT_EQ(pixels[1], 0x111111u);
    }

}
}
