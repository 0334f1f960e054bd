/*
 * Lays a 32 x 32 cursor made of two bit masks over a buffer holding one area of the screen. The
 * cursor is placed by its hot spot and clipped to that area, so drawing it into neighbouring areas
 * in turn gives parts that join up.
 */
#include "desktop/frontend/SoftwareCursor.h"

namespace desktop {

namespace {

    bool maskBit(const std::vector<uint8_t>& mask, int row, int column, bool missing)
    {
        // Four bytes a row, leftmost pixel in the highest bit: row 2, column 10 is byte 9, bit 5.
        size_t index = static_cast<size_t>(row) * (CursorSize / 8) + column / 8;
        if (index >= mask.size())
            return missing;
        return (mask[index] >> (7 - column % 8)) & 1;
    }

}

gdi::IntRect cursorBounds(const kernel::CursorImage& image, int x, int y)
{
    int left = x - image.hotX;
    int top = y - image.hotY;
    return { left, top, left + CursorSize, top + CursorSize };
}

void drawCursor(const kernel::CursorImage& image, int x, int y, const gdi::IntRect& area, uint32_t* pixels, int stride)
{
    gdi::IntRect bounds = cursorBounds(image, x, y);
    gdi::IntRect covered = bounds.intersected(area);
    if (covered.isEmpty())
        return;
    for (int screenY = covered.top; screenY < covered.bottom; ++screenY) {
        int row = screenY - bounds.top;
        uint32_t* line = pixels + static_cast<size_t>(screenY - area.top) * stride;
        for (int screenX = covered.left; screenX < covered.right; ++screenX) {
            int column = screenX - bounds.left;
            uint32_t& pixel = line[screenX - area.left];
            // A short mask keeps the screen and inverts nothing where it ends.
            if (!maskBit(image.andMask, row, column, true))
                pixel = 0;
            // Over a kept pixel this inverts, 0x00123456 becoming 0x00EDCBA9; over a blackened one
            // it gives white.
            if (maskBit(image.xorMask, row, column, false))
                pixel ^= 0x00FFFFFF;
        }
    }
}

}
