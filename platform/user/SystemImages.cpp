/*
 * Draws the system cursors and icons from data and arithmetic instead of loading them from
 * resources. Cursors are stored as rows of characters, which systemCursorImage turns into an AND
 * mask and an XOR mask. Icons are painted on a Canvas, which keeps a colour index per pixel and an
 * AND mask in step, and the finished image is copied out. Both kinds are 32 x 32, and both write
 * their masks through setBit.
 */
#include "platform/user/SystemImages.h"

#include "platform/user/User.h"

#include <array>
#include <cmath>
#include <cstring>

namespace user {

namespace {

    // Cursor pictures, 32 x 32: '.' shows the screen, 'X' black, 'O' white,
    // '~' the inverted screen. Missing rows and columns show the screen.
    struct CursorArt {
        WORD id;
        const char* name;
        // Counted from the top left pixel. The cross has 15, 15, where its full row 15 meets the
        // line in column 15.
        int16_t hotX, hotY;
        // Places left out of the initializer are null pointers, so a reader must test a row before
        // using it.
        std::array<const char*, 32> rows;
    };

    const CursorArt Cursors[] = {
        { 32512, "arrow", 0, 0,
            { "X", "XX", "XOX", "XOOX", "XOOOX", "XOOOOX", "XOOOOOX", "XOOOOOOX", "XOOOOOOOX", "XOOOOOOOOX",
                "XOOOOOXXXXX", "XOOXOOX", "XOX XOOX", "XX  XOOX", "X    XOOX", "     XOOX", "      XOOX", "      XOOX",
                "       XX" } },
        { 32513, "ibeam", 4, 8,
            { "XXX.XXX", "...X", "...X", "...X", "...X", "...X", "...X", "...X", "...X", "...X", "...X", "...X", "...X",
                "...X", "...X", "...X", "XXX.XXX" } },
        { 32514, "wait", 7, 10,
            { "XXXXXXXXXXXXXX", "XOOOOOOOOOOOOX", "XXXXXXXXXXXXXX", ".XOOOOOOOOOOX", ".XOOOOOOOOOOX", ".XOXOXOXOXOOX",
                "..XOXOXOXOX", "...XOXOXOX", "....XOXOX", ".....XOX", ".....XOX", "....XOOOX", "...XOOXOOX",
                "..XOOOOOOOX", ".XOOOOXOOOOX", ".XOOOXOXOOOX", ".XOOXOXOXOOX", ".XOXOXOXOXOX", "XXXXXXXXXXXXXX",
                "XOOOOOOOOOOOOX", "XXXXXXXXXXXXXX" } },
        { 32515, "cross", 15, 15,
            { "...............X", "...............X", "...............X", "...............X", "...............X",
                "...............X", "...............X", "...............X", "...............X", "...............X",
                "...............X", "...............X", "...............X", "...............X", "...............X",
                "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", "...............X", "...............X", "...............X",
                "...............X", "...............X", "...............X", "...............X", "...............X",
                "...............X", "...............X", "...............X", "...............X", "...............X",
                "...............X", "...............X" } },
        { 32516, "uparrow", 7, 0,
            { ".......X", "......XOX", ".....XOOOX", "....XOOOOOX", "...XOOOOOOOX", "..XOOOOOOOOOX", ".XOOOOOOOOOOOX",
                "XXXXXOOOOOXXXXX", "....XOOOOOX", "....XOOOOOX", "....XOOOOOX", "....XOOOOOX", "....XOOOOOX",
                "....XOOOOOX", "....XOOOOOX", "....XXXXXXX" } },
    };

    // A mask row takes 4 bytes, with the leftmost pixel in the highest bit: x 10, y 2 is byte 9,
    // bit 0x20. There is no range check here, so callers must keep x and y within 0 to 31 and pass
    // a mask of 128 bytes.
    void setBit(std::vector<uint8_t>& mask, int x, int y, bool on)
    {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
        uint8_t& byte = mask[static_cast<size_t>(y * 4 + x / 8)];
        byte = on ? (byte | bit) : (byte & ~bit);
    }

    // Icon colours are indices of the 16 standard colours.
    constexpr uint8_t Black = 0, Yellow = 11, Blue = 12, Red = 9, White = 15, DarkBlue = 4;

    struct Canvas {
        kernel::IconImage image;
        Canvas()
        {
            // One byte for each of 32 x 32 pixels. Black is also the value of untouched pixels, so
            // the AND mask alone tells painted black from transparent.
            image.colors.assign(1024, Black);
            image.andMask.assign(128, 0xFF);
        }
        // Points off the canvas are dropped, so shapes may overlap its border. Painting also
        // clears the mask bit, which makes the pixel opaque.
        void set(int x, int y, uint8_t color)
        {
            if (x < 0 || y < 0 || x >= 32 || y >= 32)
                return;
            image.colors[static_cast<size_t>(y * 32 + x)] = color;
            setBit(image.andMask, x, y, false);
        }
        void disc(double cx, double cy, double radius, uint8_t fill, uint8_t outline)
        {
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    // Measured from the pixel's centre, hence the 0.5. For the disc of radius 15
                    // around 16, pixel (1, 15) lies about 14.5 away, beyond 13.8, and gets the
                    // outline; (2, 15) at about 13.5 gets the fill.
                    double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                    if (d <= radius)
                        set(x, y, d > radius - 1.2 ? outline : fill);
                }
            }
        }
        // A glyph drawn from rows of '#', centred at (cx, cy).
        void glyph(const std::vector<const char*>& rows, int cx, int cy, uint8_t color)
        {
            int height = static_cast<int>(rows.size());
            // The first row sets the width used for centring, so rows must not be empty. An 8 x 8
            // glyph centred at 16 covers 12 to 19.
            int width = static_cast<int>(std::strlen(rows[0]));
            for (int row = 0; row < height; ++row) {
                for (int column = 0; rows[row][column]; ++column) {
                    if (rows[row][column] == '#')
                        set(cx - width / 2 + column, cy - height / 2 + row, color);
                }
            }
        }
    };

    kernel::IconImage applicationIcon()
    {
        Canvas canvas;
        for (int y = 3; y < 29; ++y) {
            for (int x = 2; x < 30; ++x) {
                // The line at row 8 parts the dark blue title rows, 4 to 7, from the white body.
                bool edge = x == 2 || x == 29 || y == 3 || y == 28 || y == 8;
                canvas.set(x, y, edge ? Black : y < 8 ? DarkBlue : White);
            }
        }
        return canvas.image;
    }

    kernel::IconImage handIcon()
    {
        Canvas canvas;
        // An octagon: the stop sign.
        for (int y = 1; y < 31; ++y) {
            for (int x = 1; x < 31; ++x) {
                // Distances to the nearest side. Where they add up to less than 8 the corner is
                // cut off, and at exactly 8 lies the slanted edge: (4, 4) gives 6 and stays
                // transparent, (5, 5) gives 8 and is black.
                int dx = std::min(x - 1, 30 - x);
                int dy = std::min(y - 1, 30 - y);
                if (dx + dy < 8)
                    continue;
                bool edge = dx == 0 || dy == 0 || dx + dy == 8;
                canvas.set(x, y, edge ? Black : Red);
            }
        }
        canvas.glyph({ "##....##", "###..###", ".######.", "..####..", "..####..", ".######.", "###..###", "##....##" },
            16, 16, White);
        return canvas.image;
    }

    // The mark is painted after the disc because later pixels replace earlier ones.
    kernel::IconImage circleIcon(uint8_t fill, const std::vector<const char*>& mark, uint8_t markColor)
    {
        Canvas canvas;
        canvas.disc(16, 16, 15, fill, Black);
        canvas.glyph(mark, 16, 16, markColor);
        return canvas.image;
    }

}

// When the id is unknown, returns false and leaves out untouched.
bool systemCursorImage(WORD id, kernel::CursorImage& out)
{
    for (const CursorArt& art : Cursors) {
        if (art.id != id)
            continue;
        out.hotX = art.hotX;
        out.hotY = art.hotY;
        out.andMask.assign(128, 0xFF);
        out.xorMask.assign(128, 0x00);
        for (int y = 0; y < 32; ++y) {
            const char* row = art.rows[static_cast<size_t>(y)];
            for (int x = 0; row && row[x] && x < 32; ++x) {
                char c = row[x];
                // The screen is ANDed with one mask, then XORed with the other: 'X' is 0 and 0 for
                // black, 'O' 0 and 1 for white, '~' 1 and 1 to invert, and anything else 1 and 0,
                // which keeps the screen.
                bool opaque = c == 'X' || c == 'O';
                bool flip = c == 'O' || c == '~';
                setBit(out.andMask, x, y, !opaque);
                setBit(out.xorMask, x, y, flip);
            }
        }
        return true;
    }
    return false;
}

const char* systemCursorName(WORD id)
{
    for (const CursorArt& art : Cursors) {
        if (art.id == id)
            return art.name;
    }
    return nullptr;
}

// These ids have the same numbers as the cursors but name other pictures: 32513 is the hand here
// and the ibeam there.
bool systemIconImage(WORD id, kernel::IconImage& out)
{
    switch (id) {
    case 32512:
        out = applicationIcon();
        return true;
    case 32513:
        out = handIcon();
        return true;
    case 32514:
        out = circleIcon(
            White, { ".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##.." }, Blue);
        return true;
    case 32515:
        out = circleIcon(Yellow, { "##", "##", "##", "##", "##", "##", "##", "..", "##", "##" }, Black);
        return true;
    case 32516:
        out = circleIcon(Blue, { "##", "##", "..", "##", "##", "##", "##", "##", "##", "##" }, White);
        return true;
    default:
        return false;
    }
}

}
