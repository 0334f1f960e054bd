// The native pixel formats of the display and of device-dependent bitmaps.
// A pixel is held as one storage unit (8, 16 or 32 bits) whose low bits are
// the native value; raster operations combine those values and mask the
// result to the format's bits, as the hardware would.
#pragma once

#include "platform/kernel/Types.h"

#include <array>
#include <cstdint>

namespace gdi {

enum class PixelFormat : uint8_t {
    Mono1, // 1 plane x 1 bit: 0 black, 1 white
    Planar4, // 4 planes x 1 bit: an index into the 16 standard VGA colours
    Indexed8, // an index into the 256-entry system palette
    Rgb565,
    Rgb24, // 0x00RRGGBB
    Rgb32, // 0x00RRGGBB, the top byte unused
};

struct PixelFormatInfo {
    int planes;
    int bitsPerPlane;
    int unitBytes; // bytes of one stored pixel
    uint32_t valueMask;
    int depth() const { return planes * bitsPerPlane; }
};

PixelFormatInfo pixelFormatInfo(PixelFormat);
bool pixelFormatForDepth(int planes, int bitsPerPixel, PixelFormat& out);
bool pixelFormatForDepth(int depth, PixelFormat& out);
// Asked for every colour that reaches a surface, so it is inline.
inline bool isIndexed(PixelFormat format)
{
    return format == PixelFormat::Mono1 || format == PixelFormat::Planar4 || format == PixelFormat::Indexed8;
}

// Bytes of one row of a device-dependent bitmap as GetBitmapBits lays it
// out: per plane for the planar format, rounded up to a 16-bit word.
int deviceRowBytes(PixelFormat, int width);

constexpr uint32_t rgbToXrgb(COLORREF color)
{
    return (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}
constexpr COLORREF xrgbToRgb(uint32_t xrgb)
{
    return RGB((xrgb >> 16) & 0xFF, (xrgb >> 8) & 0xFF, xrgb & 0xFF);
}

// The 16 colours of the planar display, in the order of its indices; an
// index and its complement (index ^ 15) are complementary colours.
const std::array<COLORREF, 16>& vgaColors();
// The 20 colours every palette display reserves: the first ten occupy
// entries 0-9 of the system palette, the last ten entries 246-255.
const std::array<COLORREF, 20>& staticColors();
int staticColorSystemIndex(int staticIndex);

// Squared distance of two colours, the measure of every nearest-colour choice.
int colorDistance(COLORREF a, COLORREF b);
// Mono: white where the colour is at least half as bright as white.
bool isLightColor(COLORREF color);

// Conversions for the formats that need no colour table.
uint32_t directNativeOf(PixelFormat, COLORREF color);
COLORREF directRgbOf(PixelFormat, uint32_t native);

}
