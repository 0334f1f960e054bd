/*
 * Tests moving pixels between device bitmaps and device-independent ones: reading with GetDIBits,
 * writing with SetDIBits, StretchDIBits and SetDIBitsToDevice, and creating with CreateDIBitmap. A
 * local header with a full colour table describes each buffer, and small helpers size it and
 * decode its pixels. Two rules run through the tests: rows are stored bottom first, and each row
 * is padded to a multiple of four bytes. One test looks up the bitmap's surface directly, to check
 * native pixel values that GetPixel would turn into colours.
 */
#include "platform/gdi/GdiObjects.h"
#include "tests/gdi/GdiTestSupport.h"

#include <cstring>

namespace gdi::test {
namespace {

    // A BITMAPINFO with room for a full colour table.
    struct DibInfo {
        // The table must follow the header directly, because info() hands this struct out as a
        // BITMAPINFO, which declares room for only one entry.
        BITMAPINFOHEADER header {};
        RGBQUAD colors[256] {};
        BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(this); }
    };

    DibInfo headerFor(int width, int height, int bits)
    {
        DibInfo dib;
        dib.header.biSize = sizeof(BITMAPINFOHEADER);
        dib.header.biWidth = width;
        dib.header.biHeight = height;
        dib.header.biPlanes = 1;
        dib.header.biBitCount = WORD(bits);
        // Rows round up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
        // gives 4 words or 16 bytes, and 3 such rows take 48.
        dib.header.biSizeImage = DWORD(((bits * width + 31) / 32) * height * 4);
        return dib;
    }

    // Reads one pixel of an uncompressed row as a colour. Below 8 bits the leftmost pixel sits in
    // the highest bits: at 4 bits, x = 3 is the low half of row[1]. Bit counts other than 1, 4 and
    // 8 are read as 24, stored blue, green, red.
    COLORREF dibColor(const DibInfo& dib, const uint8_t* row, int x)
    {
        auto entry = [&](int index) {
            const RGBQUAD& q = dib.colors[index];
            return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
        };
        switch (dib.header.biBitCount) {
        case 1:
            return entry((row[x / 8] >> (7 - x % 8)) & 1);
        case 4:
            return entry((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
        case 8:
            return entry(row[x]);
        default:
            return RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        }
    }

    // A screen depth and the DIB depth it is fetched at. Screens of 16 and 32 bits are fetched as
    // 24, which has no colour table, so tableStart is empty.
    struct CaptureCase {
        int depth;
        int dibBits;
        std::vector<COLORREF> tableStart; // the first entries of the colour table
    };

    class ScreenCaptureTest : public ScreenTest, public ::testing::WithParamInterface<CaptureCase> { };

    // The screen copied into a compatible bitmap and fetched as a DIB, as a snapshot is taken.
    TEST_P(ScreenCaptureTest, RowsComeBottomUpPaddedWithTheDeviceColourTable)
    {
        const CaptureCase& c = GetParam();
        const int width = 5, height = 3;
        useScreen(width, height, c.depth);
        HDC screenDC = displayDC();
        const COLORREF palette[] = { RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255) };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetPixel(screenDC, x, y, palette[(x + 2 * y) % 4]);

        HBITMAP bitmap = CreateCompatibleBitmap(screenDC, width, height);
        HDC memory = CreateCompatibleDC(screenDC);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screenDC, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        BITMAP info {};
        GetObject(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmPlanes * info.bmBitsPixel, c.depth);

        DibInfo dib = headerFor(width, height, c.dibBits);
        const size_t stride = size_t(((c.dibBits * width + 31) / 32) * 4);
        std::vector<uint8_t> bits(dib.header.biSizeImage + 8, 0xEE);
        ASSERT_EQ(GetDIBits(screenDC, bitmap, 0, height, bits.data(), dib.info(), DIB_RGB_COLORS), height);
        EXPECT_EQ(dib.header.biSizeImage, stride * height);
        EXPECT_EQ(bits[stride * height], 0xEE) << "nothing written past the image";
        for (size_t i = 0; i < c.tableStart.size(); ++i) {
            const RGBQUAD& q = dib.colors[i];
            EXPECT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), c.tableStart[i]) << "entry " << i;
        }
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = bits.data() + size_t(height - 1 - y) * stride;
            // Compared with what the screen gives back rather than with palette, since a 1-bit
            // screen cannot hold red or blue.
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(dibColor(dib, row, x), GetPixel(screenDC, x, y)) << x << "," << y;
            // Bytes that carry pixels; the rest must be zero. At 4 bits, 5 pixels take 3 bytes and
            // one is padding.
            const size_t used = size_t((c.dibBits * width + 7) / 8);
            for (size_t pad = used; pad < stride; ++pad)
                EXPECT_EQ(row[pad], 0) << "padding of row " << y;
        }
        DeleteDC(memory);
        DeleteObject(bitmap);
    }

    INSTANTIATE_TEST_SUITE_P(Depths, ScreenCaptureTest,
        ::testing::Values(CaptureCase { 1, 1, { RGB(0, 0, 0), RGB(255, 255, 255) } },
            CaptureCase { 4, 4, { RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128) } },
            CaptureCase { 8, 8, { RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0) } },
            CaptureCase { 16, 24, {} }, CaptureCase { 24, 24, {} }, CaptureCase { 32, 24, {} }));

    TEST_F(ScreenTest, GetDIBitsAnswersHeadersPartialScansAndBadRequests)
    {
        useScreen(4, 4, 8);
        HDC dc = displayDC();
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 4);
        DibInfo query {};
        // A bit count of 0 and no buffer ask for the bitmap's format; 3 bytes a row pad to 4, so 4
        // rows give 16.
        query.header.biSize = sizeof(BITMAPINFOHEADER);
        EXPECT_NE(GetDIBits(dc, bitmap, 0, 4, nullptr, query.info(), DIB_RGB_COLORS), 0);
        EXPECT_EQ(query.header.biWidth, 3);
        EXPECT_EQ(query.header.biHeight, 4);
        EXPECT_EQ(query.header.biBitCount, 8);
        EXPECT_EQ(query.header.biSizeImage, 16u);

        DibInfo dib = headerFor(3, 4, 8);
        uint8_t bits[16] = {};
        EXPECT_EQ(GetDIBits(dc, bitmap, 0, 0, bits, dib.info(), DIB_RGB_COLORS), 0);
        EXPECT_EQ(GetDIBits(dc, bitmap, 4, 1, bits, dib.info(), DIB_RGB_COLORS), 0);
        EXPECT_EQ(GetDIBits(dc, bitmap, 3, 5, bits, dib.info(), DIB_RGB_COLORS), 1);
        EXPECT_EQ(GetDIBits(dc, nullptr, 0, 4, bits, dib.info(), DIB_RGB_COLORS), 0);
        EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 4, bits, dib.info(), DIB_RGB_COLORS), 0);
        DibInfo rle = headerFor(3, 4, 8);
        rle.header.biCompression = BI_RLE8;
        rle.header.biBitCount = 3;
        EXPECT_EQ(GetDIBits(dc, bitmap, 0, 4, bits, rle.info(), DIB_RGB_COLORS), 0);
        DeleteObject(bitmap);
    }

    // The buffer is laid out by the header the caller gives, whatever the bitmap's size; scan
    // line 0 is the bitmap's bottom row either way.
    TEST_F(ScreenTest, DibsSmallerThanTheBitmapStayInTheirBufferAndMeetItAtTheBottom)
    {
        useScreen(4, 4, 8);
        HDC dc = displayDC();
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 6, 5);
        // The native value 10 * y + x names its own position: 42 is column 2 of row 4.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                lookup<Bitmap>(bitmap)->surface->setPixel(x, y, uint32_t(10 * y + x));
        DibInfo small = headerFor(2, 2, 8);
        std::vector<uint8_t> bits(8 + 4, 0xEE);
        EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, bits.data(), small.info(), DIB_RGB_COLORS), 2);
        EXPECT_EQ(small.header.biWidth, 2);
        EXPECT_EQ(small.header.biSizeImage, 8u);
        // Bottom row 4 comes first as 40, 41, then row 3, with zeros as padding and the last four
        // guard bytes intact.
        const std::vector<uint8_t> expected { 40, 41, 0, 0, 30, 31, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE };
        EXPECT_EQ(bits, expected);

        const uint8_t row[4] = { 7, 8, 0, 0 };
        DibInfo one = headerFor(2, 1, 8);
        // Entries are blue, green, red, reserved, so 7 is red and 8 is blue; they land as device
        // indices 249 and 252 in the bottom row.
        for (int i = 0; i < 256; ++i)
            one.colors[i] = { BYTE(i == 8 ? 255 : 0), 0, BYTE(i == 7 ? 255 : 0), 0 };
        EXPECT_EQ(SetDIBits(dc, bitmap, 0, 1, row, one.info(), DIB_RGB_COLORS), 1);
        EXPECT_EQ(lookup<Bitmap>(bitmap)->surface->pixel(0, 4), 249u);
        EXPECT_EQ(lookup<Bitmap>(bitmap)->surface->pixel(1, 4), 252u);
        EXPECT_EQ(lookup<Bitmap>(bitmap)->surface->pixel(2, 4), 42u);
        EXPECT_EQ(lookup<Bitmap>(bitmap)->surface->pixel(0, 0), 0u);
        DeleteObject(bitmap);
    }

    TEST_F(ScreenTest, StretchDIBitsCountsSourceRowsFromTheBottom)
    {
        useScreen(8, 6, 32);
        HDC dc = displayDC();
        DibInfo dib = headerFor(2, 2, 24);
        // Bottom row first: blue, green; then the top row: red, white.
        uint8_t bits[16] = { 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0 };
        // Source row 1 counts from the bottom, so the top row, red and white, is drawn.
        EXPECT_EQ(StretchDIBits(dc, 1, 1, 2, 1, 0, 1, 2, 1, bits, dib.info(), DIB_RGB_COLORS, SRCCOPY), 1);
        EXPECT_EQ(native(1, 1), 0xFF0000u);
        EXPECT_EQ(native(2, 1), 0xFFFFFFu);
        EXPECT_EQ(native(1, 2), 0u);
        // Doubles the image: each source pixel becomes a 2 by 2 block, so red fills (4, 2) to (5,
        // 3) and blue starts at (4, 4).
        StretchDIBits(dc, 4, 2, 4, 4, 0, 0, 2, 2, bits, dib.info(), DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(native(4, 2), 0xFF0000u);
        EXPECT_EQ(native(5, 3), 0xFF0000u);
        EXPECT_EQ(native(7, 3), 0xFFFFFFu);
        EXPECT_EQ(native(4, 4), 0x0000FFu);
        EXPECT_EQ(native(7, 5), 0x00FF00u);

        screen().fill(0);
        SetDIBitsToDevice(dc, 0, 0, 2, 2, 0, 0, 1, 1, bits + 8, dib.info(), DIB_RGB_COLORS);
        EXPECT_EQ(native(0, 0), 0xFF0000u) << "scan line 1 is the top row";
        EXPECT_EQ(native(0, 1), 0u) << "scan line 0 was not given";
    }

    TEST_F(ScreenTest, DibsMakeBitmapsThroughTheirColourTables)
    {
        useScreen(4, 4, 8);
        HDC dc = displayDC();
        DibInfo dib = headerFor(4, 1, 4);
        dib.colors[1] = { 0, 0, 255, 0 };
        dib.colors[2] = { 255, 255, 255, 0 };
        // The high half comes first: 0x12 gives index 1, red, then index 2, white; the next pixel
        // is index 0, black.
        const uint8_t bits[4] = { 0x12, 0x00, 0, 0 };
        HBITMAP bitmap = CreateDIBitmap(dc, &dib.header, CBM_INIT, bits, dib.info(), DIB_RGB_COLORS);
        ASSERT_NE(bitmap, nullptr);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bitmap);
        EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(memory, 1, 0), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(memory, 2, 0), RGB(0, 0, 0));
        SelectObject(memory, old);

        // Palette entries run red, green, blue, the reverse of the colour table, so these are blue
        // and green.
        const PALETTEENTRY entries[2] = { { 0, 0, 255, 0 }, { 0, 255, 0, 0 } };
        std::vector<uint8_t> block(sizeof(LOGPALETTE) + sizeof entries);
        auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
        logical->palVersion = 0x300;
        logical->palNumEntries = 2;
        std::memcpy(logical->palPalEntry, entries, sizeof entries);
        HPALETTE palette = CreatePalette(logical);
        SelectPalette(dc, palette, FALSE);
        DibInfo indexed = headerFor(4, 1, 8);
        // With DIB_PAL_COLORS the table holds 16-bit indices into the palette selected in dc.
        // Swapping them makes pixel value 0 green and 1 blue.
        reinterpret_cast<WORD*>(indexed.colors)[0] = 1;
        reinterpret_cast<WORD*>(indexed.colors)[1] = 0;
        const uint8_t pixels[4] = { 0, 1, 0, 1 };
        EXPECT_EQ(SetDIBits(dc, bitmap, 0, 1, pixels, indexed.info(), DIB_PAL_COLORS), 1);
        SelectObject(memory, bitmap);
        EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 255, 0));
        EXPECT_EQ(GetPixel(memory, 1, 0), RGB(0, 0, 255));
        SelectObject(memory, old);
        // Puts the default palette back so that the one made here is no longer selected when it is
        // deleted.
        SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
        DeleteObject(palette);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }

}
}
