/*
 * Follows colours from a logical palette to the native values that reach the screen. On an 8-bit
 * display, realizing a palette puts its colours into free system entries, and a colour then
 * resolves by how it is written: by index, by palette match or as plain RGB. Displays of 32 and 4
 * bits have no entries to fill, and the tests pin down what the same calls report there.
 */
#include "tests/gdi/GdiTestSupport.h"

#include <cstring>

namespace gdi::test {
namespace {

    // LOGPALETTE ends in an array declared with one entry, so the block is sized by hand for the
    // header and the entries that follow it. The version must be 0x300 for CreatePalette to accept
    // it. The caller deletes the palette.
    HPALETTE makePalette(std::vector<PALETTEENTRY> entries)
    {
        std::vector<uint8_t> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
        auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
        logical->palVersion = 0x300;
        logical->palNumEntries = WORD(entries.size());
        std::memcpy(logical->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));
        return CreatePalette(logical);
    }

    // Shows how a colour resolves by painting pixel (0, 0) with it and reading the stored value,
    // so it overwrites that pixel.
    uint32_t drawnNative(ScreenTest& test, HDC dc, COLORREF color)
    {
        HBRUSH brush = CreateSolidBrush(color);
        HGDIOBJ old = SelectObject(dc, brush);
        PatBlt(dc, 0, 0, 1, 1, PATCOPY);
        SelectObject(dc, old);
        DeleteObject(brush);
        return DisplayDevice::the()->surface()->pixel(0, 0);
    }

    TEST_F(ScreenTest, RealizingFillsTheFreeSystemEntriesOnce)
    {
        useScreen(4, 4, 8);
        HDC dc = displayDC();
        HPALETTE palette = makePalette({ { 10, 20, 30, 0 }, { 255, 0, 0, 0 }, { 40, 50, 60, 0 } });
        ASSERT_NE(palette, nullptr);
        HPALETTE previous = SelectPalette(dc, palette, FALSE);
        EXPECT_EQ(previous, GetStockObject(DEFAULT_PALETTE));
        // Two of the three colours are new and go to entries 10 and 11, while red keeps the static
        // entry 249. The second call finds them in place and adds nothing.
        EXPECT_EQ(RealizePalette(dc), 2u) << "red is already a static colour";
        EXPECT_EQ(RealizePalette(dc), 0u);

        PALETTEENTRY system[256];
        EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, system), 256u);
        EXPECT_EQ(system[10].peRed, 10);
        EXPECT_EQ(system[11].peBlue, 60);
        EXPECT_EQ(system[255].peGreen, 255);

        EXPECT_EQ(drawnNative(*this, dc, PALETTEINDEX(0)), 10u);
        EXPECT_EQ(drawnNative(*this, dc, PALETTEINDEX(1)), 249u);
        // (38, 52, 61) is not in the palette, but (40, 50, 60) in entry 11 is the closest.
        EXPECT_EQ(drawnNative(*this, dc, PALETTERGB(38, 52, 61)), 11u);
        EXPECT_EQ(drawnNative(*this, dc, RGB(10, 20, 30)), 0u) << "plain colours keep to the static ones";

        HPALETTE other = makePalette({ { 1, 2, 3, 0 } });
        HDC second = displayDC();
        SelectPalette(second, other, FALSE);
        EXPECT_EQ(RealizePalette(second), 1u);
        EXPECT_EQ(GetNearestColor(second, PALETTEINDEX(0)), RGB(1, 2, 3));

        // Both contexts get the default palette back before the deletes, whose success is checked.
        SelectPalette(dc, previous, TRUE);
        SelectPalette(second, previous, TRUE);
        EXPECT_TRUE(DeleteObject(palette));
        EXPECT_TRUE(DeleteObject(other));
    }

    TEST_F(ScreenTest, PaletteEntriesAndNearestIndex)
    {
        useScreen(4, 4, 32);
        HDC dc = displayDC();
        HPALETTE palette = makePalette({ { 0, 0, 0, 0 }, { 200, 10, 10, 0 }, { 10, 10, 200, 0 } });
        WORD count = 0;
        EXPECT_EQ(GetObject(palette, sizeof count, &count), 2);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3u);
        EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(0, 0, 255)), 2u);
        const PALETTEENTRY green { 0, 255, 0, 0 };
        // Five entries are asked for from index 2 of a palette of three, so just one is written
        // and one source entry is enough.
        EXPECT_EQ(SetPaletteEntries(palette, 2, 5, &green), 1u);
        PALETTEENTRY back[3];
        EXPECT_EQ(GetPaletteEntries(palette, 1, 5, back), 2u);
        EXPECT_EQ(back[1].peGreen, 255);

        SelectPalette(dc, palette, FALSE);
        EXPECT_EQ(RealizePalette(dc), 0u) << "a true-colour display has no palette to fill";
        // The native value holds red in the highest of its three bytes: 200, 10, 10 is C8, 0A, 0A.
        EXPECT_EQ(drawnNative(*this, dc, PALETTEINDEX(1)), 0xC80A0Au);
        EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, back), 0u);
        SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
        DeleteObject(palette);

        LOGPALETTE bad { 0x200, 1, { { 0, 0, 0, 0 } } };
        EXPECT_EQ(CreatePalette(&bad), nullptr);
        EXPECT_EQ(GetNearestPaletteIndex(nullptr, 0), UINT(CLR_INVALID));
    }

    TEST_F(ScreenTest, FixedColourDisplaysReportTheirColoursAsTheSystemPalette)
    {
        useScreen(4, 4, 4);
        HDC dc = displayDC();
        PALETTEENTRY entries[16];
        // At 4 bits the sixteen colours are fixed, and they are reported without any palette being
        // realized.
        EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 16, entries), 16u);
        EXPECT_EQ(entries[9].peRed, 255);
        EXPECT_EQ(entries[7].peGreen, 192);
        EXPECT_EQ(GetNearestColor(dc, RGB(250, 10, 10)), RGB(255, 0, 0));
    }

}
}
