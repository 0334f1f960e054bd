// Device-independent bitmaps: the header and colour table of a BITMAPINFO,
// checked once, and the layout of its rows (bottom-up unless the height is
// negative, each padded to four bytes).
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace gdi {

class ColorMatcher;
class LogicalPalette;

class DibLayout {
public:
    // None for a header this system cannot read or write.
    static std::optional<DibLayout> of(const BITMAPINFOHEADER& header);
    static size_t strideFor(int width, int bitCount) { return ((size_t(width) * bitCount + 31) / 32) * 4; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int bitCount() const { return m_bitCount; }
    bool isTopDown() const { return m_topDown; }
    // The row, counted from the top of the image, of scan line `scan`.
    int topRowOfScan(int scan) const { return m_topDown ? scan : m_height - 1 - scan; }
    size_t stride() const { return m_stride; }
    size_t imageSize() const { return m_stride * size_t(m_height); }
    // Entries of the colour table that follows the header.
    int colorCount() const { return m_colorCount; }
    // The row, counted from the top of the image, among the scan lines
    // that begin with scan line `firstScan` (scan lines count from the bottom
    // of a bottom-up image); -1 when it is not among `scanCount` lines.
    int64_t bufferRow(int topRow, int firstScan, int scanCount) const;

private:
    int m_width = 0;
    int m_height = 0;
    bool m_topDown = false;
    int m_bitCount = 0;
    size_t m_stride = 0;
    int m_colorCount = 0;
};

// The colours of a DIB's table: RGB quads, or with DIB_PAL_COLORS indices
// into the palette selected into the context.
std::vector<COLORREF> dibColorTable(
    const BITMAPINFO& info, const DibLayout& layout, UINT usage, const LogicalPalette* selected);

// Reading one DIB pixel as a colour.
COLORREF dibPixelColor(const uint8_t* row, int x, int bitCount, const std::vector<COLORREF>& table);
// Writing one DIB pixel; `value` is an index for tables, else 0x00RRGGBB.
void setDibPixel(uint8_t* row, int x, int bitCount, uint32_t value);

// The colour table GetDIBits writes for a DIB of 1, 4 or 8 bits taken from
// a bitmap whose own colours are not those of the DIB.
std::vector<COLORREF> standardColorTable(int bitCount);

}
