/*
 * Checks how a session's screen is fitted to a monitor and then mapped into a window of another
 * size. fitWindow picks the zoom, the window size and a note for the user, and a table of cases
 * covers each outcome. ScreenPlacement takes the screen size and the window size. Its place,
 * toWindow and toScreen must agree with each other, so the later tests compare their results on
 * the same placement.
 */
#include "desktop/frontend/WindowFit.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

    TEST(WindowFit, TheZoomIsLoweredAndALargeScreenScaledDownToFitTheMonitor)
    {
        struct Case {
            int screenWidth, screenHeight, zoom, monitorWidth, monitorHeight;
            int zoomShown, width, height;
            bool noted;
        };
        // A zoom that does not fit is lowered first: 640x480 at zoom 3 needs 1440 rows, so zoom 2
        // gives 1280x960. A screen too large even at zoom 1 shrinks by the smaller ratio:
        // 2560x1600 allows 0.75 across but 0.675 down, giving 1728x1080.
        const Case cases[] = {
            { 1024, 768, 1, 1920, 1080, 1, 1024, 768, false },
            { 1024, 768, 2, 1920, 1080, 1, 1024, 768, true },
            { 640, 480, 3, 1920, 1080, 2, 1280, 960, true },
            { 640, 480, 2, 1280, 960, 2, 1280, 960, false }, // exactly the monitor
            { 2560, 1440, 1, 1920, 1080, 1, 1920, 1080, true },
            { 2560, 1600, 2, 1920, 1080, 1, 1728, 1080, true }, // height-bound
            { 3000, 1000, 1, 1920, 1080, 1, 1920, 640, true }, // width-bound
            { 1920, 1080, 1, 1920, 1080, 1, 1920, 1080, false },
        };
        for (const Case& c : cases) {
            WindowFit fit = fitWindow(c.screenWidth, c.screenHeight, c.zoom, c.monitorWidth, c.monitorHeight);
            SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + " zoom "
                + std::to_string(c.zoom) + " on " + std::to_string(c.monitorWidth) + "x"
                + std::to_string(c.monitorHeight));
            EXPECT_EQ(fit.zoom, c.zoomShown);
            EXPECT_EQ(fit.width, c.width);
            EXPECT_EQ(fit.height, c.height);
            // A note appears exactly when the request was changed, and the next check keeps it on
            // one line.
            EXPECT_EQ(!fit.note.empty(), c.noted) << fit.note;
            EXPECT_EQ(fit.note.find('\n'), std::string::npos);
        }
        EXPECT_EQ(fitWindow(1024, 768, 2, 1920, 1080).note,
            "zoom 2 of the screen 1024x768 does not fit the monitor (1920x1080); zoom 1 instead");
        EXPECT_EQ(fitWindow(2560, 1440, 1, 1920, 1080).note,
            "the screen 2560x1440 does not fit the monitor (1920x1080); shown scaled down to 1920x1080");
    }

    TEST(WindowFit, TheScreenFillsAResizedWindowCentredWithItsAspect)
    {
        ScreenPlacement same(640, 480, 640, 480);
        EXPECT_TRUE(same.isUnscaled());
        EXPECT_TRUE(same.isIntegerScale());

        ScreenPlacement doubled(640, 480, 1280, 960);
        EXPECT_EQ(doubled.place(), (gdi::IntRect { 0, 0, 1280, 960 }));
        EXPECT_TRUE(doubled.isIntegerScale());
        EXPECT_EQ(doubled.toWindow({ 10, 20, 11, 22 }), (gdi::IntRect { 20, 40, 22, 44 }));

        // The ratios are 1.5625 across and 2 down. The smaller one wins, giving 1000x750, and the
        // 210 rows left over are split into 105 above and 105 below.
        ScreenPlacement wide(640, 480, 1000, 960);
        EXPECT_EQ(wide.place(), (gdi::IntRect { 0, 105, 1000, 855 }));
        EXPECT_FALSE(wide.isIntegerScale());

        ScreenPlacement tall(640, 480, 2000, 960);
        EXPECT_EQ(tall.place(), (gdi::IntRect { 360, 0, 1640, 960 }));
        EXPECT_TRUE(tall.isIntegerScale());
        // Points in the empty bars go to the nearest screen edge: x 0 lies left of 360 and gives
        // column 0, x 1999 gives column 639.
        EXPECT_EQ(tall.toScreen(0, 0), (gdi::IntPoint { 0, 0 }));
        EXPECT_EQ(tall.toScreen(1999, 959), (gdi::IntPoint { 639, 479 }));
        EXPECT_EQ(tall.toScreen(361, 3), (gdi::IntPoint { 0, 1 }));
    }

    // At any scale, the host pixels of a screen rectangle are exactly those
    // that show its screen pixels, so neighbouring rectangles neither
    // overlap nor leave a seam.
    TEST(WindowFit, HostPixelsOfAScreenAreaShowJustThatArea)
    {
        // At 1000x750 the scale is 1.5625, so column 301 starts at 470.3, inside a host pixel.
        // Such fractions are where rounding in toWindow and toScreen could disagree.
        for (auto [windowWidth, windowHeight] :
            { std::pair { 1000, 750 }, { 333, 250 }, { 1280, 960 }, { 640, 480 } }) {
            ScreenPlacement placement(640, 480, windowWidth, windowHeight);
            const gdi::IntRect left { 0, 0, 301, 480 };
            const gdi::IntRect right { 301, 0, 640, 480 };
            gdi::IntRect leftHost = placement.toWindow(left);
            gdi::IntRect rightHost = placement.toWindow(right);
            EXPECT_EQ(leftHost.right, rightHost.left);
            EXPECT_EQ(leftHost.left, placement.place().left);
            EXPECT_EQ(rightHost.right, placement.place().right);
            for (int x = leftHost.left; x < rightHost.right; ++x) {
                gdi::IntPoint shown = placement.toScreen(x, leftHost.top);
                EXPECT_EQ(shown.x < 301, x < leftHost.right) << windowWidth << " at " << x;
            }
        }
    }

}
}
