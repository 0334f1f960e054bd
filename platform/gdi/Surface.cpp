/*
 * Creates pixel rasters that hold one whole unit per pixel, and converts them to and from the
 * packed rows of device bitmaps. Surfaces come from create, which checks the size before it
 * allocates. Single-pixel access and fill pick the unit type from the format, while the two bulk
 * transfers work row by row and share one line layout, so that bits read out can be written back.
 */
#include "platform/gdi/Surface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace gdi {

namespace {
    // Larger than any screen or page raster the session makes; keeps a bad
    // size from exhausting memory.
    constexpr size_t MaxSurfaceBytes = size_t(512) << 20;
}

// Rows are padded to a multiple of four bytes: five pixels of two bytes take 10, rounded up to 12.
// The stride is computed from m_info, which must therefore be declared before it in the class. The
// damage starts as the whole surface.
Surface::Surface(int width, int height, PixelFormat format)
    : m_width(width)
    , m_height(height)
    , m_format(format)
    , m_info(pixelFormatInfo(format))
    , m_stride((size_t(width) * m_info.unitBytes + 3) & ~size_t(3))
    , m_damage({ 0, 0, width, height })
{
}

std::unique_ptr<Surface> Surface::create(int width, int height, PixelFormat format)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<Surface> surface(new Surface(width, height, format));
    // The constructor has only worked out the stride; the pixels are allocated below. A product
    // that wrapped around does not divide back to the stride, so overflow is caught before the
    // limit is compared. At four bytes a pixel, 16384 x 8192 just meets the limit and is accepted.
    size_t bytes = surface->m_stride * size_t(height);
    if (bytes / size_t(height) != surface->m_stride || bytes > MaxSurfaceBytes)
        return nullptr;
    try {
        surface->m_pixels.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        // Running out of memory for the pixels is reported like a bad size, as null.
        return nullptr;
    }
    return surface;
}

// Copies the pixels but not the damage, which covers the whole copy as for a new surface. Returns
// null if the copy cannot be allocated.
std::unique_ptr<Surface> Surface::clone() const
{
    auto copy = create(m_width, m_height, m_format);
    if (copy)
        copy->m_pixels = m_pixels;
    return copy;
}

uint32_t Surface::pixel(int x, int y) const
{
    return withPixelUnit(m_format, [&]<class Unit>(Unit*) -> uint32_t { return row<Unit>(y)[x]; });
}

void Surface::setPixel(int x, int y, uint32_t value)
{
    // Bits outside the format's mask are dropped before the value is narrowed to the unit. The
    // coordinates must lie inside the surface.
    withPixelUnit(m_format, [&]<class Unit>(Unit*) { row<Unit>(y)[x] = Unit(value & m_info.valueMask); });
}

void Surface::fill(uint32_t value)
{
    withPixelUnit(m_format, [&]<class Unit>(Unit*) {
        for (int y = 0; y < m_height; ++y)
            std::fill_n(row<Unit>(y), m_width, Unit(value & m_info.valueMask));
    });
}

// Rows follow each other top-down; a row of the planar format holds its
// four planes one after the other, each packed eight pixels to a byte with
// the leftmost pixel in the high bit. Multi-byte pixels are little-endian.
size_t Surface::readDeviceBits(uint8_t* out, size_t size) const
{
    const int planeBytes = deviceRowBytes(m_format, m_width);
    const size_t lineBytes = size_t(planeBytes) * m_info.planes;
    // Only whole rows are transferred: with lines of 4 bytes, a size of 10 gives two rows and a
    // return value of 8.
    size_t rows = std::min<size_t>(size / lineBytes, size_t(m_height));
    std::vector<uint8_t> line(lineBytes);
    for (size_t y = 0; y < rows; ++y) {
        // Set bits are only ORed in below, so bits of the previous row would otherwise remain;
        // this also leaves the padding zero.
        std::fill(line.begin(), line.end(), 0);
        const uint8_t* src = rowBytes(int(y));
        switch (m_format) {
        case PixelFormat::Mono1:
        case PixelFormat::Planar4:
            for (int plane = 0; plane < m_info.planes; ++plane) {
                uint8_t* dst = line.data() + size_t(plane) * planeBytes;
                for (int x = 0; x < m_width; ++x) {
                    // For example, value 5 at x = 10 sets 0x20 in byte 1 of planes 0 and 2.
                    if ((src[x] >> plane) & 1)
                        dst[x >> 3] |= uint8_t(0x80 >> (x & 7));
                }
            }
            break;
        case PixelFormat::Indexed8:
            std::memcpy(line.data(), src, size_t(m_width));
            break;
        case PixelFormat::Rgb565:
            std::memcpy(line.data(), src, size_t(m_width) * 2);
            break;
        case PixelFormat::Rgb24:
            for (int x = 0; x < m_width; ++x) {
                // Held in 32 bits but written as three bytes, low byte first: 0x123456 becomes 56
                // 34 12.
                uint32_t value = reinterpret_cast<const uint32_t*>(src)[x];
                line[x * 3] = uint8_t(value);
                line[x * 3 + 1] = uint8_t(value >> 8);
                line[x * 3 + 2] = uint8_t(value >> 16);
            }
            break;
        case PixelFormat::Rgb32:
            std::memcpy(line.data(), src, size_t(m_width) * 4);
            break;
        }
        std::memcpy(out + y * lineBytes, line.data(), lineBytes);
    }
    return rows * lineBytes;
}

// The reverse of readDeviceBits. Rows beyond the supplied data keep their pixels, a partial last
// line is ignored, and the result is the number of bytes used.
size_t Surface::writeDeviceBits(const uint8_t* in, size_t size)
{
    const int planeBytes = deviceRowBytes(m_format, m_width);
    const size_t lineBytes = size_t(planeBytes) * m_info.planes;
    size_t rows = std::min<size_t>(size / lineBytes, size_t(m_height));
    for (size_t y = 0; y < rows; ++y) {
        const uint8_t* line = in + y * lineBytes;
        uint8_t* dst = rowBytes(int(y));
        switch (m_format) {
        case PixelFormat::Mono1:
        case PixelFormat::Planar4:
            for (int x = 0; x < m_width; ++x) {
                uint8_t value = 0;
                for (int plane = 0; plane < m_info.planes; ++plane) {
                    // Gathers one bit from the same position in each plane, plane 0 giving the
                    // lowest bit of the pixel value.
                    if (line[size_t(plane) * planeBytes + (x >> 3)] & (0x80 >> (x & 7)))
                        value |= uint8_t(1 << plane);
                }
                dst[x] = value;
            }
            break;
        case PixelFormat::Indexed8:
            std::memcpy(dst, line, size_t(m_width));
            break;
        case PixelFormat::Rgb565:
            std::memcpy(dst, line, size_t(m_width) * 2);
            break;
        case PixelFormat::Rgb24:
            for (int x = 0; x < m_width; ++x) {
                reinterpret_cast<uint32_t*>(dst)[x]
                    = line[x * 3] | (uint32_t(line[x * 3 + 1]) << 8) | (uint32_t(line[x * 3 + 2]) << 16);
            }
            break;
        case PixelFormat::Rgb32:
            std::memcpy(dst, line, size_t(m_width) * 4);
            break;
        }
    }
    return rows * lineBytes;
}

}
