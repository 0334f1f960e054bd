/*
 * Provides the fitting arithmetic and the pixel storage that pages are made of. A page is given
 * either a picture or lines of text; the untouched default picture has width 0, which is what
 * isMessage tests.
 */
#include "desktop/slides/SlidePage.h"

#include <algorithm>

namespace desktop::slides {

PixelSize fittedSize(PixelSize image, PixelSize area)
{
    if (image.width <= 0 || image.height <= 0 || area.width <= 0 || area.height <= 0)
        return { 0, 0 };
    const int64_t w = image.width, h = image.height, aw = area.width, ah = area.height;
    // Rounded to the nearest pixel, so that a size that already fits one
    // side exactly comes back unchanged.
    if (w * ah >= h * aw) {
        // Adding half the divisor rounds to nearest: 1000 by 334 in 640 by 480 gives 428520 /
        // 2000, so a height of 214.
        int64_t height = (2 * h * aw + w) / (2 * w);
        return { area.width, static_cast<int>(std::clamp<int64_t>(height, 1, ah)) };
    }
    int64_t width = (2 * w * ah + h) / (2 * h);
    return { static_cast<int>(std::clamp<int64_t>(width, 1, aw)), area.height };
}

// The stride must be set before m_bits is sized from it. 5 pixels take 15 bytes, rounded up to 16.
// The bytes start at zero, so a new picture is black.
Picture::Picture(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_stride((size_t(width) * 3 + 3) / 4 * 4)
    , m_bits(m_stride * size_t(height))
{
}

// The position is not checked: x and y must lie inside the picture.
void Picture::setPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue)
{
    uint8_t* at = row(y) + size_t(x) * 3;
    at[0] = blue;
    at[1] = green;
    at[2] = red;
}

uint32_t Picture::pixel(int x, int y) const
{
    const uint8_t* at = row(y) + size_t(x) * 3;
    return uint32_t(at[2]) << 16 | uint32_t(at[1]) << 8 | at[0];
}

SlidePage SlidePage::ofPicture(Picture picture)
{
    SlidePage page;
    page.picture = std::move(picture);
    return page;
}

SlidePage SlidePage::ofMessage(std::vector<std::string> lines)
{
    SlidePage page;
    page.message = std::move(lines);
    return page;
}

}
