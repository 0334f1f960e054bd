/*
 * Turns a BITMAPINFO into a checked layout and a colour table, and converts single pixels between
 * packed rows and colours. DibLayout::of comes first: it refuses what the rest cannot handle, and
 * its colour count sizes the table that dibColorTable reads and dibPixelColor looks indices up in.
 * The pixel functions take the start of one row and check neither x nor the length of the row, so
 * callers must stay inside the layout's width. setDibPixel is the writing counterpart and takes a
 * value already matched to the depth.
 */
#include "platform/gdi/Dib.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelFormat.h"

#include <cstdlib>

namespace gdi {

std::optional<DibLayout> DibLayout::of(const BITMAPINFOHEADER& header)
{
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB || header.biPlanes > 1)
        return std::nullopt;
    const int bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    // With both sides at most 32767 the largest image, 131068 bytes a row at 32 bits, comes to
    // 4,294,705,156 bytes, which still fits 32 bits.
    if (header.biWidth <= 0 || header.biWidth > 0x7FFF || header.biHeight == 0 || std::labs(header.biHeight) > 0x7FFF)
        return std::nullopt;
    DibLayout layout;
    layout.m_width = header.biWidth;
    layout.m_height = int(std::labs(header.biHeight));
    layout.m_topDown = header.biHeight < 0;
    layout.m_bitCount = bits;
    // Five pixels of 24 bits are 120 bits, rounded up to four 32-bit words: a stride of 16 bytes,
    // not 15.
    layout.m_stride = strideFor(layout.m_width, bits);
    // Deeper formats keep a count of 0 even when biClrUsed is set, so no table is read for them.
    if (bits <= 8) {
        int full = 1 << bits;
        layout.m_colorCount = header.biClrUsed && int(header.biClrUsed) < full ? int(header.biClrUsed) : full;
    }
    return layout;
}

int64_t DibLayout::bufferRow(int topRow, int firstScan, int scanCount) const
{
    int64_t scan = m_topDown ? topRow : int64_t(m_height) - 1 - topRow;
    if (scan < firstScan || scan >= int64_t(firstScan) + scanCount)
        return -1;
    return scan - firstScan;
}

std::vector<COLORREF> dibColorTable(
    const BITMAPINFO& info, const DibLayout& layout, UINT usage, const LogicalPalette* selected)
{
    std::vector<COLORREF> table(size_t(layout.colorCount()), RGB(0, 0, 0));
    // The table is found through biSize, not bmiColors, because a header longer than
    // BITMAPINFOHEADER is accepted and pushes it further back.
    const auto* colors = reinterpret_cast<const uint8_t*>(&info) + info.bmiHeader.biSize;
    for (size_t i = 0; i < table.size(); ++i) {
        if (usage == DIB_PAL_COLORS) {
            WORD index = reinterpret_cast<const WORD*>(colors)[i];
            // Without a palette, or with an index beyond its end, the entry stays the black it was
            // filled with.
            if (selected && index < selected->entries.size()) {
                const PALETTEENTRY& e = selected->entries[index];
                table[i] = RGB(e.peRed, e.peGreen, e.peBlue);
            }
        } else {
            const auto* quad = reinterpret_cast<const RGBQUAD*>(colors) + i;
            table[i] = RGB(quad->rgbRed, quad->rgbGreen, quad->rgbBlue);
        }
    }
    return table;
}

COLORREF dibPixelColor(const uint8_t* row, int x, int bitCount, const std::vector<COLORREF>& table)
{
    // A table may be shorter than the depth allows, so a pixel can hold an index past its end;
    // that reads as black.
    auto entry = [&](unsigned index) { return index < table.size() ? table[index] : RGB(0, 0, 0); };
    switch (bitCount) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5.
        return entry((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4:
        return entry((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
    case 8:
        return entry(row[x]);
    case 16: {
        unsigned value = row[x * 2] | (unsigned(row[x * 2 + 1]) << 8);
        unsigned r = (value >> 10) & 0x1F, g = (value >> 5) & 0x1F, b = value & 0x1F;
        // Repeating the top bits in the low ones spreads 5 bits over the full range: 31 becomes
        // 248 | 7 = 255, where a shift alone would stop at 248.
        return RGB((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
    }
    case 24:
        return RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    default:
        return RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
    }
}

void setDibPixel(uint8_t* row, int x, int bitCount, uint32_t value)
{
    switch (bitCount) {
    case 1: {
        uint8_t bit = uint8_t(0x80 >> (x & 7));
        row[x >> 3] = (value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        return;
    }
    case 4: {
        int shift = (x & 1) ? 0 : 4;
        // Two pixels share the byte, so the other half is kept; even x is the high half.
        row[x >> 1] = uint8_t((row[x >> 1] & ~(0xF << shift)) | ((value & 0xF) << shift));
        return;
    }
    case 8:
        row[x] = uint8_t(value);
        return;
    case 16: {
        // Takes the top five bits of each channel: 0xFF8000 gives 31, 16 and 0, packed as 0x7E00.
        unsigned packed = (((value >> 19) & 0x1F) << 10) | (((value >> 11) & 0x1F) << 5) | ((value >> 3) & 0x1F);
        row[x * 2] = uint8_t(packed);
        row[x * 2 + 1] = uint8_t(packed >> 8);
        return;
    }
    case 24:
        row[x * 3] = uint8_t(value);
        row[x * 3 + 1] = uint8_t(value >> 8);
        row[x * 3 + 2] = uint8_t(value >> 16);
        return;
    default:
        row[x * 4] = uint8_t(value);
        row[x * 4 + 1] = uint8_t(value >> 8);
        row[x * 4 + 2] = uint8_t(value >> 16);
        row[x * 4 + 3] = 0;
        return;
    }
}

std::vector<COLORREF> standardColorTable(int bitCount)
{
    std::vector<COLORREF> table;
    if (bitCount == 1) {
        table = { RGB(0, 0, 0), RGB(255, 255, 255) };
    } else if (bitCount == 4) {
        table.assign(vgaColors().begin(), vgaColors().end());
    } else if (bitCount == 8) {
        // The static colours at their places, a 6 x 6 x 6 cube and greys between.
        table.assign(256, RGB(0, 0, 0));
        for (int i = 0; i < 20; ++i)
            table[size_t(staticColorSystemIndex(i))] = staticColors()[size_t(i)];
        // The cube fills 10 to 225 with blue running fastest, so pure red lands on 10 + 5 * 36 =
        // 190. The greys then take 226 to 245, from 9 to 180, leaving ten entries at either end to
        // the static colours.
        int next = 10;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    table[size_t(next++)] = RGB(r * 51, g * 51, b * 51);
        for (int grey = 1; next < 246; ++grey)
            table[size_t(next++)] = RGB(grey * 9, grey * 9, grey * 9);
    }
    return table;
}

}
