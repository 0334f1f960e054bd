#include "desktop/clipboard/DibPixels.h"

#include "platform/gdi/Dib.h"

#include <cstring>

namespace desktop {

std::optional<Pixels> pixelsOfPackedDib(const uint8_t* bytes, size_t size)
{
    BITMAPINFOHEADER header {};
    if (!bytes || size < sizeof header)
        return std::nullopt;
    std::memcpy(&header, bytes, sizeof header);
    if (header.biSize < sizeof header || header.biSize > size || header.biCompression != BI_RGB)
        return std::nullopt;
    auto layout = gdi::DibLayout::of(header);
    if (!layout)
        return std::nullopt;
    size_t tableBytes = size_t(layout->colorCount()) * sizeof(RGBQUAD);
    size_t rowsAt = header.biSize + tableBytes;
    if (rowsAt > size || layout->imageSize() > size - rowsAt)
        return std::nullopt;

    // Global memory is aligned for any record.
    std::vector<COLORREF> table
        = gdi::dibColorTable(*reinterpret_cast<const BITMAPINFO*>(bytes), *layout, DIB_RGB_COLORS, nullptr);

    Pixels pixels;
    pixels.width = layout->width();
    pixels.height = layout->height();
    pixels.rgb.resize(size_t(pixels.width) * pixels.height);
    for (int scan = 0; scan < pixels.height; ++scan) {
        const uint8_t* row = bytes + rowsAt + layout->stride() * size_t(scan);
        uint32_t* out = pixels.rgb.data() + size_t(layout->topRowOfScan(scan)) * pixels.width;
        for (int x = 0; x < pixels.width; ++x) {
            COLORREF color = gdi::dibPixelColor(row, x, layout->bitCount(), table);
            out[x] = (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
        }
    }
    return pixels;
}

}
