// Hue, saturation and luminosity as the colour dialog shows them.
#include "platform/commdlg/ColorModel.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace commdlg {

namespace {

    // A colour and the hue, saturation and luminosity it must convert to.
    struct Known {
        COLORREF color;
        Hls hls;
    };

    TEST(ColorModel, KnownColorsHaveTheirPlaceOnTheCircle)
    {
        // The six pure colours lie 40 steps apart on a circle of 240. Luminosity is the sum of the
        // largest and smallest primary, scaled so that 510 becomes 240 and rounded: 192 + 192
        // gives 180.7, hence 181. Greys take the fixed hue 160.
        const Known known[] = {
            { RGB(255, 0, 0), { 0, 240, 120 } },
            { RGB(255, 255, 0), { 40, 240, 120 } },
            { RGB(0, 255, 0), { 80, 240, 120 } },
            { RGB(0, 255, 255), { 120, 240, 120 } },
            { RGB(0, 0, 255), { 160, 240, 120 } },
            { RGB(255, 0, 255), { 200, 240, 120 } },
            { RGB(128, 0, 0), { 0, 240, 60 } },
            { RGB(255, 128, 128), { 0, 240, 180 } },
            // Greys have no hue of their own.
            { RGB(0, 0, 0), { 160, 0, 0 } },
            { RGB(255, 255, 255), { 160, 0, 240 } },
            { RGB(192, 192, 192), { 160, 0, 181 } },
        };
        for (const Known& k : known) {
            SCOPED_TRACE(k.color);
            Hls hls = hlsFromRgb(k.color);
            EXPECT_EQ(hls.hue, k.hls.hue);
            EXPECT_EQ(hls.saturation, k.hls.saturation);
            EXPECT_EQ(hls.luminosity, k.hls.luminosity);
        }
        EXPECT_EQ(rgbFromHls({ 0, 240, 120 }), RGB(255, 0, 0));
        EXPECT_EQ(rgbFromHls({ 80, 240, 120 }), RGB(0, 255, 0));
        EXPECT_EQ(rgbFromHls({ 160, 240, 120 }), RGB(0, 0, 255));
        // With saturation 0 the hue has no effect, and with luminosity 0 neither hue nor
        // saturation has any, so arbitrary values stand there.
        EXPECT_EQ(rgbFromHls({ 123, 0, 240 }), RGB(255, 255, 255));
        EXPECT_EQ(rgbFromHls({ 45, 200, 0 }), RGB(0, 0, 0));
    }

    // 240 steps round the circle cannot tell every colour apart; each comes
    // back within a few values of each primary.
    TEST(ColorModel, RoundTripsComeBackClose)
    {
        // Steps of 15 reach both 0 and 255, giving 18 values for each primary and 5832 colours in
        // all.
        for (int red = 0; red < 256; red += 15) {
            for (int green = 0; green < 256; green += 15) {
                for (int blue = 0; blue < 256; blue += 15) {
                    COLORREF color = RGB(red, green, blue);
                    COLORREF back = rgbFromHls(hlsFromRgb(color));
                    ASSERT_LE(std::abs(GetRValue(back) - red), 4) << color;
                    ASSERT_LE(std::abs(GetGValue(back) - green), 4) << color;
                    ASSERT_LE(std::abs(GetBValue(back) - blue), 4) << color;
                }
            }
        }
    }

    TEST(ColorModel, ValuesOutsideTheirRangesAreHeldAtTheEnds)
    {
        // Hue is held at its end and not taken round the circle. Wrapping would turn 500 into 20,
        // a different colour.
        EXPECT_EQ(rgbFromHls({ 500, 240, 120 }), rgbFromHls({ HueMax, 240, 120 }));
        EXPECT_EQ(rgbFromHls({ -3, 400, 120 }), rgbFromHls({ 0, 240, 120 }));
        EXPECT_EQ(rgbFromHls({ 0, 0, 999 }), RGB(255, 255, 255));
    }

}

}
