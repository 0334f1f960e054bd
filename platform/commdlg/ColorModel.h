// Hue, saturation and luminosity as the colour dialog shows them: hue
// from 0 to 239 around the colour circle (0 red, 80 green, 160 blue),
// saturation and luminosity from 0 to 240. Conversions round to the
// nearest step; a grey has no hue of its own and gets 160.
#pragma once

#include "platform/kernel/Types.h"

namespace commdlg {

inline constexpr int HlsMax = 240;
inline constexpr int HueMax = HlsMax - 1;

struct Hls {
    int hue = 0;
    int saturation = 0;
    int luminosity = 0;
    bool operator==(const Hls&) const = default;
};

Hls hlsFromRgb(COLORREF color);
COLORREF rgbFromHls(const Hls& hls);

}
