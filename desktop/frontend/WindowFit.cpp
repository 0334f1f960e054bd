/*
 * Works out in whole numbers how large the screen is shown and which host pixels show which of its
 * pixels. fitWindow() chooses the opening size; a ScreenPlacement is then built for a given window
 * size and maps both ways. toScreen() rounds down and toWindow() rounds up, which makes the two
 * agree on every host pixel. The screen's sides must be above zero, as they are divided by.
 */
#include "desktop/frontend/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace desktop {

namespace {

    std::string sizeText(int width, int height)
    {
        return std::to_string(width) + "x" + std::to_string(height);
    }

    // The largest size of the screen's aspect within `width` x `height`.
    void fitAspect(int screenWidth, int screenHeight, int& width, int& height)
    {
        // Compares the two scales by cross-multiplying, in 64 bits against overflow. A 640 x 480
        // screen in 1000 x 600 gives 480000 against 384000, so the height limits and the width
        // becomes 800.
        if (int64_t(width) * screenHeight <= int64_t(height) * screenWidth)
            height = std::max(1, int(int64_t(screenHeight) * width / screenWidth));
        else
            width = std::max(1, int(int64_t(screenWidth) * height / screenHeight));
    }

    // Host pixels from `start` of a placement `placed` wide that show
    // screen pixels from `screen` on, of a screen `whole` wide.
    int64_t firstHostPixel(int64_t screen, int64_t placed, int64_t whole)
    {
        // Rounds up to the first host pixel that shows `screen`: with 640 pixels placed 800 wide,
        // pixel 1 starts at 2 and pixel 2 at 3.
        return (screen * placed + whole - 1) / whole;
    }

}

WindowFit fitWindow(int screenWidth, int screenHeight, int zoom, int monitorWidth, int monitorHeight)
{
    WindowFit fit;
    fit.zoom = std::max(1, zoom);
    while (fit.zoom > 1
        && (int64_t(screenWidth) * fit.zoom > monitorWidth || int64_t(screenHeight) * fit.zoom > monitorHeight))
        --fit.zoom;
    fit.width = screenWidth * fit.zoom;
    fit.height = screenHeight * fit.zoom;
    std::string monitor = " does not fit the monitor (" + sizeText(monitorWidth, monitorHeight) + ")";
    // Can hold only at zoom 1, since the loop leaves a higher zoom only when it fits.
    if (fit.width > monitorWidth || fit.height > monitorHeight) {
        fit.width = monitorWidth;
        fit.height = monitorHeight;
        fitAspect(screenWidth, screenHeight, fit.width, fit.height);
        fit.note = "the screen " + sizeText(screenWidth, screenHeight) + monitor + "; shown scaled down to "
            + sizeText(fit.width, fit.height);
    } else if (fit.zoom != zoom) {
        fit.note = "zoom " + std::to_string(zoom) + " of the screen " + sizeText(screenWidth, screenHeight) + monitor
            + "; zoom " + std::to_string(fit.zoom) + " instead";
    }
    return fit;
}

ScreenPlacement::ScreenPlacement(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
    : m_screenWidth(screenWidth)
    , m_screenHeight(screenHeight)
{
    // A window without any size still gets a place of at least 1 x 1, which later divisions by the
    // place's sides rely on.
    int width = std::max(1, windowWidth);
    int height = std::max(1, windowHeight);
    fitAspect(screenWidth, screenHeight, width, height);
    int left = (windowWidth - width) / 2;
    int top = (windowHeight - height) / 2;
    m_place = { left, top, left + width, top + height };
}

bool ScreenPlacement::isIntegerScale() const
{
    // Both sides need the same factor; twice as wide but three times as high does not count.
    return m_place.width() % m_screenWidth == 0 && m_place.height() % m_screenHeight == 0
        && m_place.width() / m_screenWidth == m_place.height() / m_screenHeight;
}

gdi::IntRect ScreenPlacement::toWindow(const gdi::IntRect& area) const
{
    const int64_t width = m_place.width();
    const int64_t height = m_place.height();
    // Right and bottom edges are rounded like left and top ones, so touching areas stay touching.
    // When scaled down, a narrow area can come out empty: with 640 placed 320 wide, column 1 alone
    // has no host pixel.
    return { int(m_place.left + firstHostPixel(area.left, width, m_screenWidth)),
        int(m_place.top + firstHostPixel(area.top, height, m_screenHeight)),
        int(m_place.left + firstHostPixel(area.right, width, m_screenWidth)),
        int(m_place.top + firstHostPixel(area.bottom, height, m_screenHeight)) };
}

gdi::IntPoint ScreenPlacement::toScreen(int windowX, int windowY) const
{
    // Points on the bars around the place count as its nearest edge pixel.
    int x = std::clamp(windowX - m_place.left, 0, m_place.width() - 1);
    int y = std::clamp(windowY - m_place.top, 0, m_place.height() - 1);
    return { screenColumnOf(x), screenRowOf(y) };
}

}
