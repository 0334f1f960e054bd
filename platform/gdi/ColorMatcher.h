// Turns colours into the native values of one pixel format and back, with
// the system palette and the palette selected into the device context.
#pragma once

#include "platform/gdi/PixelFormat.h"

namespace gdi {

class LogicalPalette;
class SystemPalette;

class ColorMatcher {
public:
    ColorMatcher(PixelFormat format, const SystemPalette& system, const LogicalPalette* selected);

    PixelFormat format() const { return m_format; }
    // A pen, brush or text colour: an RGB value takes the nearest static
    // colour of a palette display, PALETTEINDEX and PALETTERGB go through
    // the selected palette.
    uint32_t solid(COLORREF color) const;
    // A pixel of an image: the nearest colour the device shows at the moment.
    uint32_t image(COLORREF rgb) const;
    COLORREF rgbOf(uint32_t native) const;

private:
    COLORREF logicalEntry(int index) const;
    uint32_t paletteEntryNative(int index) const;

    PixelFormat m_format;
    const SystemPalette& m_system;
    const LogicalPalette* m_selected;
};

}
