/*
 * Converts colours between RGB bytes and hue, luminosity and saturation in whole numbers, without
 * floating point or stored state. One way finds the largest and smallest primary and derives all
 * three values from them; the other rebuilds those two extremes and reads each primary off the hue
 * circle. The 256 greys share 241 luminosities, so a colour converted there and back may differ
 * slightly.
 */
#include "platform/commdlg/ColorModel.h"

#include <algorithm>

namespace commdlg {

namespace {

    constexpr int RgbMax = 255;
    constexpr int GreyHue = HlsMax * 2 / 3;

    // Rounded division of non-negative numbers.
    int divRound(int numerator, int denominator)
    {
        // Adding half the denominator rounds halves up: 7 / 2 gives (7 + 1) / 2 = 4.
        return (numerator + denominator / 2) / denominator;
    }

    // One primary's share along the hue circle between the two magic
    // values of the luminosity and saturation.
    int hueToPrimary(int low, int high, int hue)
    {
        // Callers pass a hue shifted by a third of the circle either way, so one turn is enough to
        // bring it back.
        if (hue < 0)
            hue += HlsMax;
        if (hue > HlsMax)
            hue -= HlsMax;
        // The share climbs from low to high over hues 0 to 39, stays high to 119, falls back up to
        // 159 and is low for the rest.
        if (hue < HlsMax / 6)
            return low + divRound((high - low) * hue, HlsMax / 6);
        if (hue < HlsMax / 2)
            return high;
        if (hue < HlsMax * 2 / 3)
            return low + divRound((high - low) * (HlsMax * 2 / 3 - hue), HlsMax / 6);
        return low;
    }

    int primaryToByte(int value)
    {
        return std::clamp(divRound(value * RgbMax, HlsMax), 0, RgbMax);
    }

}

Hls hlsFromRgb(COLORREF color)
{
    int red = GetRValue(color);
    int green = GetGValue(color);
    int blue = GetBValue(color);
    int high = std::max({ red, green, blue });
    int low = std::min({ red, green, blue });

    Hls hls;
    hls.luminosity = divRound((high + low) * HlsMax, 2 * RgbMax);
    // Greys must leave here: the range is 0 and would be divided by below. Saturation keeps its
    // default of 0.
    if (high == low) {
        hls.hue = GreyHue;
        return hls;
    }
    int range = high - low;
    int sum = high + low;
    hls.saturation = hls.luminosity <= HlsMax / 2 ? divRound(range * HlsMax, sum)
                                                  : divRound(range * HlsMax, 2 * RgbMax - sum);
    // Each delta tells how far a primary lies below the highest, from 0 to 40. RGB(255, 128, 0)
    // gives 0, 20 and 40, so its hue is 40 - 20 = 20, between red and yellow.
    int redDelta = divRound((high - red) * (HlsMax / 6), range);
    int greenDelta = divRound((high - green) * (HlsMax / 6), range);
    int blueDelta = divRound((high - blue) * (HlsMax / 6), range);
    int hue = 0;
    if (red == high)
        hue = blueDelta - greenDelta;
    else if (green == high)
        hue = HlsMax / 3 + redDelta - blueDelta;
    else
        hue = HlsMax * 2 / 3 + greenDelta - redDelta;
    // Colours between magenta and red come out negative: RGB(255, 0, 128) gives 20 - 40 = -20,
    // which becomes 220.
    if (hue < 0)
        hue += HlsMax;
    if (hue > HueMax)
        hue -= HlsMax;
    hls.hue = hue;
    return hls;
}

COLORREF rgbFromHls(const Hls& hls)
{
    int hue = std::clamp(hls.hue, 0, HueMax);
    int saturation = std::clamp(hls.saturation, 0, HlsMax);
    int luminosity = std::clamp(hls.luminosity, 0, HlsMax);
    if (saturation == 0) {
        int grey = primaryToByte(luminosity);
        return RGB(grey, grey, grey);
    }
    int high = luminosity <= HlsMax / 2 ? divRound(luminosity * (HlsMax + saturation), HlsMax)
                                        : luminosity + saturation - divRound(luminosity * saturation, HlsMax);
    // Luminosity is the midpoint of the two extremes, so low mirrors high.
    int low = 2 * luminosity - high;
    // Red is read a third of the circle ahead and blue a third behind. Hue 20, saturation 240 and
    // luminosity 120 give extremes 240 and 0, then shares 240, 120 and 0: RGB(255, 128, 0).
    int red = primaryToByte(hueToPrimary(low, high, hue + HlsMax / 3));
    int green = primaryToByte(hueToPrimary(low, high, hue));
    int blue = primaryToByte(hueToPrimary(low, high, hue - HlsMax / 3));
    return RGB(red, green, blue);
}

}
