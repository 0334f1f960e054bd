/*
 * Turns a packed DIB into top-down RGB pixels or into the bytes of a bitmap file. Both functions
 * first go through packedDibOf, which checks the header, colour table and rows against the block's
 * size; the reads after it rely on that check.
 */
#include "desktop/clipboard/DibPixels.h"

#include "platform/gdi/Dib.h"

#include <cstring>
#include <limits>

namespace desktop {

namespace {

    // Where the parts of a packed DIB lie, once its header is found to fit
    // the block.
    struct PackedDib {
        gdi::DibLayout layout;
        size_t rowsAt;
        size_t end() const { return rowsAt + layout.imageSize(); }
    };

    std::optional<PackedDib> packedDibOf(const uint8_t* bytes, size_t size)
    {
        BITMAPINFOHEADER header {};
        if (!bytes || size < sizeof header)
            return std::nullopt;
        // Copied out, so that reading the fields does not depend on how `bytes` is aligned.
        std::memcpy(&header, bytes, sizeof header);
        // A longer header than BITMAPINFOHEADER is accepted; biSize, not the struct's size, then
        // tells where the colour table starts.
        if (header.biSize < sizeof header || header.biSize > size || header.biCompression != BI_RGB)
            return std::nullopt;
        auto layout = gdi::DibLayout::of(header);
        if (!layout)
            return std::nullopt;
        size_t tableBytes = size_t(layout->colorCount()) * sizeof(RGBQUAD);
        size_t rowsAt = header.biSize + tableBytes;
        // The order matters: once rowsAt is known to be within `size`, the subtraction cannot
        // wrap, and the image size is compared without a sum that could overflow.
        if (rowsAt > size || layout->imageSize() > size - rowsAt)
            return std::nullopt;
        return PackedDib { *layout, rowsAt };
    }

}

std::optional<Pixels> pixelsOfPackedDib(const uint8_t* bytes, size_t size)
{
    auto dib = packedDibOf(bytes, size);
    if (!dib)
        return std::nullopt;
    const gdi::DibLayout& layout = dib->layout;
    // Global memory is aligned for any record.
    std::vector<COLORREF> table
        = gdi::dibColorTable(*reinterpret_cast<const BITMAPINFO*>(bytes), layout, DIB_RGB_COLORS, nullptr);

    Pixels pixels;
    pixels.width = layout.width();
    pixels.height = layout.height();
    pixels.rgb.resize(size_t(pixels.width) * pixels.height);
    for (int scan = 0; scan < pixels.height; ++scan) {
        const uint8_t* row = bytes + dib->rowsAt + layout.stride() * size_t(scan);
        // Scans are read in the order they are stored, and topRowOfScan gives the row of the
        // picture where each belongs.
        uint32_t* out = pixels.rgb.data() + size_t(layout.topRowOfScan(scan)) * pixels.width;
        for (int x = 0; x < pixels.width; ++x) {
            COLORREF color = gdi::dibPixelColor(row, x, layout.bitCount(), table);
            // A COLORREF has red in its lowest byte, so the channels change places: 0x00332211
            // becomes 0x00112233.
            out[x] = (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
        }
    }
    return pixels;
}

std::optional<std::vector<uint8_t>> bitmapFileOfPackedDib(const uint8_t* bytes, size_t size)
{
    auto dib = packedDibOf(bytes, size);
    // The file header keeps the total size in a DWORD, so the DIB and the file header together
    // must fit one.
    if (!dib || dib->end() > std::numeric_limits<DWORD>::max() - sizeof(BITMAPFILEHEADER))
        return std::nullopt;
    BITMAPFILEHEADER fileHeader {};
    fileHeader.bfType = 0x4D42;
    fileHeader.bfSize = DWORD(sizeof fileHeader + dib->end());
    fileHeader.bfOffBits = DWORD(sizeof fileHeader + dib->rowsAt);
    std::vector<uint8_t> file(sizeof fileHeader + dib->end());
    std::memcpy(file.data(), &fileHeader, sizeof fileHeader);
    // Copies up to the end of the rows, not of the block, so spare bytes behind the picture stay
    // out of the file.
    std::memcpy(file.data() + sizeof fileHeader, bytes, dib->end());
    return file;
}

}
