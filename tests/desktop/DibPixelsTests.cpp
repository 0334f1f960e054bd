// Packed DIBs from the session's clipboard read into pixels for the host
// and wrapped as bitmap files: every depth with its table, rows turned
// top-down, and blocks whose header promises more than they hold refused.
#include "desktop/clipboard/DibPixels.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using desktop::bitmapFileOfPackedDib;
using desktop::pixelsOfPackedDib;

// A 2 x 2 DIB, bottom-up, with the given rows (bottom row first).
std::vector<uint8_t> packedDib(int bitCount, std::vector<RGBQUAD> table, std::vector<uint8_t> rows)
{
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = BI_RGB;
    std::vector<uint8_t> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    for (const RGBQUAD& quad : table) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&quad);
        bytes.insert(bytes.end(), raw, raw + sizeof quad);
    }
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    return bytes;
}

TEST(DibPixels, ReadsTrueColourRowsTopDown)
{
    // Bottom row: blue, green; top row: red, white (BGR bytes, rows of 8).
    auto dib = packedDib(24, {}, { 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0 });
    auto pixels = pixelsOfPackedDib(dib.data(), dib.size());
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 2);
    EXPECT_EQ(pixels->height, 2);
    EXPECT_EQ(pixels->rgb, (std::vector<uint32_t> { 0xFF0000, 0xFFFFFF, 0x0000FF, 0x00FF00 }));
}

TEST(DibPixels, TakesPaletteColoursFromTheTable)
{
    std::vector<RGBQUAD> table(256, RGBQUAD {});
    table[7] = { 0x30, 0x20, 0x10, 0 };
    table[9] = { 0, 0, 0xFF, 0 };
    auto dib = packedDib(8, table, { 7, 9, 0, 0, 9, 7, 0, 0 });
    auto pixels = pixelsOfPackedDib(dib.data(), dib.size());
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->rgb, (std::vector<uint32_t> { 0xFF0000, 0x102030, 0x102030, 0xFF0000 }));
}

TEST(DibPixels, WrapsTheBlockAsABitmapFileBeforeAnythingItCarriesAfterIt)
{
    std::vector<RGBQUAD> table(16, RGBQUAD { 1, 2, 3, 0 });
    auto dib = packedDib(4, table, { 0x12, 0, 0, 0, 0x34, 0, 0, 0 });
    std::vector<uint8_t> trailing = dib;
    trailing.resize(dib.size() + 5, 0xEE); // global blocks may be rounded up
    auto file = bitmapFileOfPackedDib(trailing.data(), trailing.size());
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), sizeof(BITMAPFILEHEADER) + dib.size());
    BITMAPFILEHEADER header;
    std::memcpy(&header, file->data(), sizeof header);
    // Copies, since the packed fields are not aligned for a reference.
    WORD type = header.bfType;
    DWORD size = header.bfSize, offBits = header.bfOffBits;
    EXPECT_EQ(type, 0x4D42);
    EXPECT_EQ(size, file->size());
    EXPECT_EQ(offBits, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD));
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), file->begin() + sizeof header));
}

TEST(DibPixels, RefusesBlocksThatDoNotHoldWhatTheirHeaderSays)
{
    auto refused = [](const std::vector<uint8_t>& bytes, size_t size) {
        return !pixelsOfPackedDib(bytes.data(), size) && !bitmapFileOfPackedDib(bytes.data(), size);
    };
    auto dib = packedDib(24, {}, std::vector<uint8_t>(16, 0));
    EXPECT_TRUE(pixelsOfPackedDib(dib.data(), dib.size()));
    EXPECT_TRUE(bitmapFileOfPackedDib(dib.data(), dib.size()));
    EXPECT_TRUE(refused(dib, dib.size() - 1)) << "a row cut short";
    EXPECT_TRUE(refused(dib, 20)) << "a header cut short";
    EXPECT_FALSE(pixelsOfPackedDib(nullptr, 0));
    EXPECT_FALSE(bitmapFileOfPackedDib(nullptr, 0));

    auto paletted = packedDib(8, std::vector<RGBQUAD>(10, RGBQUAD {}), std::vector<uint8_t>(8, 0));
    EXPECT_TRUE(refused(paletted, paletted.size())) << "a colour table cut short";

    auto compressed = dib;
    compressed[16] = BI_RLE8;
    EXPECT_TRUE(refused(compressed, compressed.size()));
    auto huge = dib;
    huge[0] = 0xFF; // biSize beyond the block
    EXPECT_TRUE(refused(huge, huge.size()));
}

}
