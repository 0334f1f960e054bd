/*
 * Builds the bytes of bitmaps, cursors and icons from pixel art. Each of the three public
 * functions first checks what its kind of image demands, then visits every pixel and turns its ink
 * into a colour index or mask bits. Bitmap rows go out bottom-up with padding, while cursor and
 * icon rows stay top-down. What an image cannot show throws a SourceError that points into the art
 * file.
 */
#include "res/compiler/ResourceImages.h"

#include <string>

namespace rc {

// Must keep the order of the ink names, because ink numbers are written out as indices into this
// table: 7 is light-grey and 8 dark-grey.
const std::array<uint32_t, 16> standardColors = {
    0x000000,
    0x800000,
    0x008000,
    0x808000,
    0x000080,
    0x800080,
    0x008080,
    0xC0C0C0,
    0x808080,
    0xFF0000,
    0x00FF00,
    0xFFFF00,
    0x0000FF,
    0xFF00FF,
    0x00FFFF,
    0xFFFFFF,
};

namespace {

    constexpr int iconSize = 32;
    // One bit a pixel makes 4 bytes a row and 128 bytes a mask.
    constexpr int maskRowBytes = iconSize / 8;

    bool isColor(Ink ink)
    {
        return int(ink) < 16;
    }

    void putWord(std::vector<uint8_t>& out, uint32_t value)
    {
        out.insert(out.end(), { uint8_t(value), uint8_t(value >> 8) });
    }

    // Low byte first: 0x12345678 goes out as 78 56 34 12.
    void putDword(std::vector<uint8_t>& out, uint32_t value)
    {
        putWord(out, value & 0xFFFF);
        putWord(out, value >> 16);
    }

    void requireSize(const PixelArt& art, const char* what)
    {
        if (art.width != iconSize || art.height != iconSize)
            throw SourceError({ art.file, art.sizeLine },
                std::string(what) + " is 32 x 32 pixels, not " + std::to_string(art.width) + " x "
                    + std::to_string(art.height));
        // Parsed art has at least one picture, so a count other than 1 means there is a second one
        // to point at.
        if (art.pictures.size() != 1)
            throw SourceError({ art.file, art.pictures[1].line }, std::string(what) + " has one picture only");
    }

    [[noreturn]] void badInk(const PixelArt& art, const Picture& picture, int x, int y, const char* what)
    {
        throw SourceError({ art.file, picture.line + 1 + y },
            std::string(what) + " cannot show " + inkName(art.at(picture, x, y)) + " (column " + std::to_string(x + 1)
                + ")");
    }

    void setMaskBit(std::vector<uint8_t>& mask, int x, int y)
    {
        // The leftmost pixel is the top bit. For x 10, y 2 the byte is 2 * 4 + 1 = 9 and the bit
        // 0x80 >> 2 = 0x20.
        mask[size_t(y) * maskRowBytes + x / 8] |= 0x80 >> (x % 8);
    }

}

std::vector<uint8_t> packedDibOf(const PixelArt& art)
{
    if (art.hotSpot)
        throw SourceError({ art.file, art.hotSpotLine }, "a bitmap has no hot spot");
    const int width = art.width * int(art.pictures.size());
    const int height = art.height;
    // A DIB row fills whole groups of 4 bytes. A width of 17 needs 68 bits, so (68 + 31) / 32 = 3
    // groups or 12 bytes, though the pixels take only 9.
    const uint32_t rowBytes = ((uint32_t(width) * 4 + 31) / 32) * 4;
    std::vector<uint8_t> dib;
    // The 40 bytes of a BITMAPINFOHEADER, whose field order is fixed; the 16 near the end is the
    // number of colours in the table that follows.
    putDword(dib, 40);
    putDword(dib, uint32_t(width));
    putDword(dib, uint32_t(height)); // positive: the rows run bottom-up
    putWord(dib, 1);
    putWord(dib, 4);
    putDword(dib, 0); // BI_RGB
    putDword(dib, rowBytes * uint32_t(height));
    putDword(dib, 0);
    putDword(dib, 0);
    putDword(dib, 16);
    putDword(dib, 0);
    // Table entries are blue, green, red and a zero byte, so dark-red, 0x800000, goes out as 00 00
    // 80 00.
    for (uint32_t rgb : standardColors)
        dib.insert(dib.end(), { uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 0 });
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            // x runs across the whole strip: with pictures 16 wide, x 20 is column 4 of the second
            // picture.
            const Picture& picture = art.pictures[size_t(x / art.width)];
            int px = x % art.width;
            Ink ink = art.at(picture, px, y);
            // Inks 16 and 17 do not fit into four bits.
            if (!isColor(ink))
                badInk(art, picture, px, y, "a bitmap");
            // The left pixel of a pair takes the high half: inks 9 and 4 make 0x94.
            row[size_t(x / 2)] |= uint8_t(int(ink) << (x % 2 ? 0 : 4));
        }
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return dib;
}

kernel::CursorImage cursorOf(const PixelArt& art)
{
    requireSize(art, "a cursor");
    if (!art.hotSpot)
        throw SourceError({ art.file, art.sizeLine }, "a cursor needs a hotspot line");
    auto [hotX, hotY] = *art.hotSpot;
    // Only the upper bound needs a test, as the art parser accepts no minus sign.
    if (hotX >= iconSize || hotY >= iconSize)
        throw SourceError({ art.file, art.hotSpotLine }, "the hot spot lies outside the 32 x 32 cursor");
    kernel::CursorImage cursor;
    cursor.hotX = int16_t(hotX);
    cursor.hotY = int16_t(hotY);
    cursor.andMask.assign(iconSize * maskRowBytes, 0);
    cursor.xorMask.assign(iconSize * maskRowBytes, 0);
    const Picture& picture = art.pictures[0];
    for (int y = 0; y < iconSize; ++y) {
        for (int x = 0; x < iconSize; ++x) {
            // The screen is ANDed with the first mask, then XORed with the second. White is 0 and
            // 1, transparent 1 and 0, inverted 1 and 1. Inks 1 to 14 have no such pair and are
            // refused.
            switch (Ink ink = art.at(picture, x, y); int(ink)) {
            case 0: // black: and 0, xor 0
                break;
            case 15: // white
                setMaskBit(cursor.xorMask, x, y);
                break;
            case int(Ink::Transparent):
                setMaskBit(cursor.andMask, x, y);
                break;
            case int(Ink::Inverted):
                setMaskBit(cursor.andMask, x, y);
                setMaskBit(cursor.xorMask, x, y);
                break;
            default:
                badInk(art, picture, x, y, "a cursor");
            }
        }
    }
    return cursor;
}

kernel::IconImage iconOf(const PixelArt& art)
{
    requireSize(art, "an icon");
    if (art.hotSpot)
        throw SourceError({ art.file, art.hotSpotLine }, "an icon has no hot spot");
    kernel::IconImage icon;
    // Zero is black, and a transparent pixel keeps it, so that the XOR leaves the screen as it is.
    icon.colors.assign(iconSize * iconSize, 0);
    icon.andMask.assign(iconSize * maskRowBytes, 0);
    const Picture& picture = art.pictures[0];
    for (int y = 0; y < iconSize; ++y) {
        for (int x = 0; x < iconSize; ++x) {
            Ink ink = art.at(picture, x, y);
            if (ink == Ink::Transparent)
                setMaskBit(icon.andMask, x, y);
            else if (ink == Ink::Inverted) {
                setMaskBit(icon.andMask, x, y);
                // White over a set mask bit flips the screen, the same pair that cursorOf() uses
                // for inverted.
                icon.colors[size_t(y) * iconSize + x] = 15;
            } else
                icon.colors[size_t(y) * iconSize + x] = uint8_t(ink);
        }
    }
    return icon;
}

}
