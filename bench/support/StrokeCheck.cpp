/*
 * Checks a stroke on the screen against cairo's by geometry instead of pixel by pixel equality.
 * compareStrokes has pathDistances measure how far each pixel centre lies from the path, then
 * demands ink well inside the stroke and untouched background well outside it. Colours are
 * compared as 24 bits, the top byte masked off.
 */
#include "bench/support/StrokeCheck.h"

#include "platform/gdi/Display.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace benchsupport {

namespace {

    // The distance of the point (px, py) from the segment a-b.
    double segmentDistance(double px, double py, double ax, double ay, double bx, double by)
    {
        const double dx = bx - ax, dy = by - ay;
        const double length2 = dx * dx + dy * dy;
        // The nearest point is kept between the ends. From (0, 0)-(10, 0), the point (13, 4) gets
        // t = 1.3, clamped to 1, and distance 5. A segment of no length counts as its first point.
        double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
    }

    // Each pixel centre's distance from the path, for the pixels within
    // `reach` of it; farther ones keep infinity.
    std::vector<double> pathDistances(const std::vector<POINT>& path, int width, double reach, int columns, int rows)
    {
        std::vector<double> distances(size_t(columns) * rows, std::numeric_limits<double>::infinity());
        const double offset = cairoOffset(width);
        for (size_t i = 1; i < path.size(); ++i) {
            const double ax = path[i - 1].x + offset, ay = path[i - 1].y + offset;
            const double bx = path[i].x + offset, by = path[i].y + offset;
            // Only a box around the segment is visited, cut to the screen; one wholly outside
            // leaves an empty loop.
            const int left = std::max(0, int(std::floor(std::min(ax, bx) - reach)));
            const int right = std::min(columns - 1, int(std::ceil(std::max(ax, bx) + reach)));
            const int top = std::max(0, int(std::floor(std::min(ay, by) - reach)));
            const int bottom = std::min(rows - 1, int(std::ceil(std::max(ay, by) + reach)));
            for (int y = top; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x) {
                    double& kept = distances[size_t(y) * columns + x];
                    kept = std::min(kept, segmentDistance(x + 0.5, y + 0.5, ax, ay, bx, by));
                }
            }
        }
        return distances;
    }

    uint32_t cairoPixel(const StrokeImages& images, int x, int y)
    {
        uint32_t argb;
        std::memcpy(&argb, images.cairo + size_t(y) * images.cairoStride + size_t(x) * 4, 4);
        return argb & 0xFFFFFF;
    }

}

double cairoOffset(int width)
{
    // An odd width is centred on a pixel, an even one on a pixel boundary: at 10, width 3 covers
    // pixels 9 to 11 and width 2 covers 9 and 10.
    return width % 2 ? 0.5 : 0.0;
}

std::vector<uint32_t> screenPixels(int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width) * height);
    gdi::readScreenRgb({ 0, 0, width, height }, pixels.data(), width);
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

std::string compareStrokes(const StrokeImages& images, const std::vector<POINT>& path, int width, uint32_t ink)
{
    constexpr uint32_t kWhite = 0xFFFFFF;
    const double half = width / 2.0;
    const std::vector<double> distances = pathDistances(path, width, half + 2, images.screenWidth, images.screenHeight);
    long wrong = 0;
    std::string first;
    for (int y = 0; y < images.screenHeight; ++y) {
        for (int x = 0; x < images.screenWidth; ++x) {
            const size_t at = size_t(y) * images.screenWidth + x;
            const double distance = distances[at];
            bool agrees = true;
            // For width 3, pixels up to 0.5 from the path must be ink and those beyond 2.5
            // background. The band between is not judged, as the two may round edges differently.
            if (distance <= half - 1)
                agrees = images.after[at] == ink && cairoPixel(images, x, y) == ink;
            else if (distance > half + 1)
                agrees = images.after[at] == images.before[at] && cairoPixel(images, x, y) == kWhite;
            if (!agrees && wrong++ == 0)
                first = "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    if (wrong == 0)
        return {};
    return std::to_string(wrong) + " pixels differ from cairo's stroke, the first at " + first;
}

}
