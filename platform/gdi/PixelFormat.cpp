/*
 * Describes the native pixel formats and converts single colours to and from their values where no
 * palette is needed. The format table supplies the sizes from which depth lookup and row lengths
 * are worked out. The direct conversions lean on the VGA table for planar pixels and on the
 * brightness test for mono ones.
 */
#include "platform/gdi/PixelFormat.h"

#include <algorithm>

namespace gdi {

PixelFormatInfo pixelFormatInfo(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Mono1:
        return { 1, 1, 1, 0x1 };
    case PixelFormat::Planar4:
        return { 4, 1, 1, 0xF };
    case PixelFormat::Indexed8:
        return { 1, 8, 1, 0xFF };
    case PixelFormat::Rgb565:
        return { 1, 16, 2, 0xFFFF };
    case PixelFormat::Rgb24:
        // Stored in four bytes although its depth is 24, so both RGB formats share one 32-bit
        // unit.
        return { 1, 24, 4, 0xFFFFFF };
    case PixelFormat::Rgb32:
        return { 1, 32, 4, 0xFFFFFFFF };
    }
    return { 1, 1, 1, 0x1 };
}

bool pixelFormatForDepth(int depth, PixelFormat& out)
{
    // A depth that no format has, such as 15, leaves `out` untouched.
    for (PixelFormat format : { PixelFormat::Mono1, PixelFormat::Planar4, PixelFormat::Indexed8, PixelFormat::Rgb565,
             PixelFormat::Rgb24, PixelFormat::Rgb32 }) {
        if (pixelFormatInfo(format).depth() == depth) {
            out = format;
            return true;
        }
    }
    return false;
}

bool pixelFormatForDepth(int planes, int bitsPerPixel, PixelFormat& out)
{
    if (planes == 4 && bitsPerPixel == 1) {
        out = PixelFormat::Planar4;
        return true;
    }
    // One plane of four bits passes on and still yields Planar4, as only the depth is compared.
    if (planes != 1)
        return false;
    return pixelFormatForDepth(bitsPerPixel, out);
}

int deviceRowBytes(PixelFormat format, int width)
{
    PixelFormatInfo info = pixelFormatInfo(format);
    int bits = width * info.bitsPerPlane;
    // Seventeen mono pixels take (17 + 15) / 16 = 2 words, so 4 bytes.
    return ((bits + 15) / 16) * 2;
}

const std::array<COLORREF, 16>& vgaColors()
{
    // Planar4 values index this table directly and staticColors() splits it after entry 7, so the
    // order must stay.
    static const std::array<COLORREF, 16> colors {
        RGB(0, 0, 0),
        RGB(0x80, 0, 0),
        RGB(0, 0x80, 0),
        RGB(0x80, 0x80, 0),
        RGB(0, 0, 0x80),
        RGB(0x80, 0, 0x80),
        RGB(0, 0x80, 0x80),
        RGB(0xC0, 0xC0, 0xC0),
        RGB(0x80, 0x80, 0x80),
        RGB(0xFF, 0, 0),
        RGB(0, 0xFF, 0),
        RGB(0xFF, 0xFF, 0),
        RGB(0, 0, 0xFF),
        RGB(0xFF, 0, 0xFF),
        RGB(0, 0xFF, 0xFF),
        RGB(0xFF, 0xFF, 0xFF),
    };
    return colors;
}

// The eight dark VGA colours, four reserved pastels, then the eight bright
// VGA colours.
const std::array<COLORREF, 20>& staticColors()
{
    static const std::array<COLORREF, 20> colors = [] {
        const auto& vga = vgaColors();
        std::array<COLORREF, 20> all {};
        std::copy(vga.begin(), vga.begin() + 8, all.begin());
        all[8] = RGB(0xC0, 0xDC, 0xC0);
        all[9] = RGB(0xA6, 0xCA, 0xF0);
        all[10] = RGB(0xFF, 0xFB, 0xF0);
        all[11] = RGB(0xA0, 0xA0, 0xA4);
        std::copy(vga.begin() + 8, vga.end(), all.begin() + 12);
        return all;
    }();
    return colors;
}

int staticColorSystemIndex(int staticIndex)
{
    // Index 9 stays 9, 10 becomes 246 and 19 becomes 255.
    return staticIndex < 10 ? staticIndex : 236 + staticIndex;
}

int colorDistance(COLORREF a, COLORREF b)
{
    int dr = int(GetRValue(a)) - GetRValue(b);
    int dg = int(GetGValue(a)) - GetGValue(b);
    int db = int(GetBValue(a)) - GetBValue(b);
    return dr * dr + dg * dg + db * db;
}

bool isLightColor(COLORREF color)
{
    int intensity = GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11;
    // The weights add up to 100, so grey 128 gives exactly 12800 and counts as light, while grey
    // 127 gives 12700 and does not.
    return intensity >= 128 * 100;
}

uint32_t directNativeOf(PixelFormat format, COLORREF color)
{
    switch (format) {
    case PixelFormat::Rgb565:
        return ((GetRValue(color) >> 3) << 11) | ((GetGValue(color) >> 2) << 5) | (GetBValue(color) >> 3);
    case PixelFormat::Rgb24:
    case PixelFormat::Rgb32:
        return rgbToXrgb(color);
    case PixelFormat::Mono1:
        return isLightColor(color) ? 1 : 0;
    default:
        return 0;
    }
}

COLORREF directRgbOf(PixelFormat format, uint32_t native)
{
    switch (format) {
    case PixelFormat::Rgb565: {
        uint32_t r = (native >> 11) & 0x1F, g = (native >> 5) & 0x3F, b = native & 0x1F;
        // The top bits are repeated in the low ones so that full intensity returns as 255: 31
        // gives 248 | 7. Grey 0x80 is stored as 0x8410 and comes back as (132, 130, 132).
        return RGB((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
    }
    case PixelFormat::Rgb24:
    case PixelFormat::Rgb32:
        return xrgbToRgb(native);
    case PixelFormat::Mono1:
        return (native & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    case PixelFormat::Planar4:
        return vgaColors()[native & 0xF];
    default:
        return 0;
    }
}

}
