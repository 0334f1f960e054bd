// A rectangle of pixels in one native format: the screen, a bitmap, and
// later a printer's page raster. It knows nothing of clipping or raster
// operations; the Painter does all drawing on it.
#pragma once

#include "platform/gdi/DamageSet.h"
#include "platform/gdi/PixelFormat.h"
#include "platform/gdi/Region.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace gdi {

class Surface {
public:
    // Null when the size is not positive or the pixels cannot be had.
    static std::unique_ptr<Surface> create(int width, int height, PixelFormat format);
    std::unique_ptr<Surface> clone() const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    IntRect bounds() const { return { 0, 0, m_width, m_height }; }
    PixelFormat format() const { return m_format; }
    const PixelFormatInfo& info() const { return m_info; }
    size_t stride() const { return m_stride; }

    uint8_t* rowBytes(int y) { return m_pixels.data() + size_t(y) * m_stride; }
    const uint8_t* rowBytes(int y) const { return m_pixels.data() + size_t(y) * m_stride; }
    template<class Unit> Unit* row(int y) { return reinterpret_cast<Unit*>(rowBytes(y)); }
    template<class Unit> const Unit* row(int y) const { return reinterpret_cast<const Unit*>(rowBytes(y)); }

    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t value);
    void fill(uint32_t value);

    // Everything drawn since the last take, for presenting the screen.
    void addDamage(const IntRect& rect) { m_damage.add(rect); }
    std::vector<IntRect> takeDamage() { return m_damage.take(); }

    // Device-dependent bits as GetBitmapBits and SetBitmapBits exchange them.
    size_t deviceBitsSize() const { return size_t(deviceRowBytes(m_format, m_width)) * m_info.planes * m_height; }
    size_t readDeviceBits(uint8_t* out, size_t size) const;
    size_t writeDeviceBits(const uint8_t* in, size_t size);

private:
    Surface(int width, int height, PixelFormat format);

    int m_width;
    int m_height;
    PixelFormat m_format;
    PixelFormatInfo m_info;
    size_t m_stride;
    std::vector<uint8_t> m_pixels;
    DamageSet m_damage;
};

// Calls `f` with a null pointer of the storage unit type: 1, 2 or 4 bytes.
template<class F> decltype(auto) withPixelUnit(int unitBytes, F&& f)
{
    switch (unitBytes) {
    case 2:
        return f(static_cast<uint16_t*>(nullptr));
    case 4:
        return f(static_cast<uint32_t*>(nullptr));
    default:
        return f(static_cast<uint8_t*>(nullptr));
    }
}

template<class F> decltype(auto) withPixelUnit(PixelFormat format, F&& f)
{
    return withPixelUnit(pixelFormatInfo(format).unitBytes, std::forward<F>(f));
}

}
