#include "platform/gdi/LineGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gdi {

ThinLine::ThinLine(IntPoint from, IntPoint to)
    : m_from(from)
    , m_dx(std::llabs(int64_t(to.x) - from.x))
    , m_dy(std::llabs(int64_t(to.y) - from.y))
    , m_sx(to.x >= from.x ? 1 : -1)
    , m_sy(to.y >= from.y ? 1 : -1)
    , m_xMajor(m_dx >= m_dy)
    , m_steps(std::max(m_dx, m_dy))
{
}

IntPoint ThinLine::at(int64_t step) const
{
    int64_t major = m_xMajor ? m_dx : m_dy;
    int64_t minor = m_xMajor ? m_dy : m_dx;
    // The minor offset is step * minor / major rounded to nearest, halves away from the start.
    int64_t minorStep = major ? (2 * step * minor + major) / (2 * major) : 0;
    if (m_xMajor)
        return { int32_t(m_from.x + m_sx * step), int32_t(m_from.y + m_sy * minorStep) };
    return { int32_t(m_from.x + m_sx * minorStep), int32_t(m_from.y + m_sy * step) };
}

void ThinLine::stepsWithin(int32_t low, int32_t high, int64_t& first, int64_t& last) const
{
    int64_t start = m_xMajor ? m_from.x : m_from.y;
    int sign = m_xMajor ? m_sx : m_sy;
    if (sign > 0) {
        first = int64_t(low) - start;
        last = int64_t(high) - 1 - start;
    } else {
        first = start - (int64_t(high) - 1);
        last = start - int64_t(low);
    }
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, m_steps - 1);
}

Capsule::Capsule(IntPoint from, IntPoint to, int width)
    : m_ax(2 * int64_t(from.x))
    , m_ay(2 * int64_t(from.y))
    , m_bx(2 * int64_t(to.x))
    , m_by(2 * int64_t(to.y))
    , m_radius(width)
    , m_offset(width % 2 == 0 ? 1 : 0)
    , m_width(width)
{
}

bool Capsule::contains(int32_t x, int32_t y) const
{
    const int64_t px = centre(x), py = centre(y);
    const int64_t dx = m_bx - m_ax, dy = m_by - m_ay;
    const int64_t length2 = dx * dx + dy * dy;
    const int64_t radius2 = m_radius * m_radius;
    const int64_t t = (px - m_ax) * dx + (py - m_ay) * dy;
    if (length2 == 0 || t <= 0) {
        int64_t ex = px - m_ax, ey = py - m_ay;
        return ex * ex + ey * ey <= radius2;
    }
    if (t >= length2) {
        int64_t ex = px - m_bx, ey = py - m_by;
        return ex * ex + ey * ey <= radius2;
    }
    __int128 cross = __int128(px - m_ax) * dy - __int128(py - m_ay) * dx;
    return cross * cross <= __int128(radius2) * length2;
}

IntRect Capsule::bounds() const
{
    // Pixels whose doubled centre lies within the doubled radius of the box.
    auto low = [&](int64_t v) { return int32_t(std::floor(double(v - m_radius - m_offset) / 2.0)); };
    auto high = [&](int64_t v) { return int32_t(std::ceil(double(v + m_radius - m_offset) / 2.0)) + 1; };
    return { low(std::min(m_ax, m_bx)), low(std::min(m_ay, m_by)), high(std::max(m_ax, m_bx)),
        high(std::max(m_ay, m_by)) };
}

// The x range of the doubled row `py` inside the capsule, computed in
// floating point: the union of both end discs and the band between them.
bool Capsule::roughSpan(int64_t py, double& low, double& high) const
{
    const double r = double(m_radius);
    low = INFINITY;
    high = -INFINITY;
    auto disc = [&](int64_t cx, int64_t cy) {
        double dy = double(py - cy);
        double rest = r * r - dy * dy;
        if (rest < 0)
            return;
        double half = std::sqrt(rest);
        low = std::min(low, double(cx) - half);
        high = std::max(high, double(cx) + half);
    };
    disc(m_ax, m_ay);
    disc(m_bx, m_by);

    const double dx = double(m_bx - m_ax), dy = double(m_by - m_ay);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length > 0) {
        // Along the segment: 0 <= (px - ax) dx + (py - ay) dy <= length^2.
        // Across it: |(px - ax) dy - (py - ay) dx| <= r * length.
        double bandLow = -INFINITY, bandHigh = INFINITY;
        auto limit = [&](double slope, double offset, double minimum, double maximum) {
            // A little slack: the exact test in rowSpan() decides the boundary.
            double slack = 1e-7 * (std::fabs(minimum) + std::fabs(maximum) + 1);
            minimum -= slack;
            maximum += slack;
            if (slope == 0) {
                if (offset < minimum || offset > maximum)
                    bandLow = INFINITY;
                return;
            }
            double a = (minimum - offset) / slope, b = (maximum - offset) / slope;
            bandLow = std::max(bandLow, std::min(a, b));
            bandHigh = std::min(bandHigh, std::max(a, b));
        };
        double ry = double(py - m_ay);
        limit(dx, -double(m_ax) * dx + ry * dy, 0, length * length);
        limit(dy, -double(m_ax) * dy - ry * dx, -r * length, r * length);
        if (bandLow <= bandHigh) {
            low = std::min(low, bandLow);
            high = std::max(high, bandHigh);
        }
    }
    return low <= high;
}

bool Capsule::rowSpan(int32_t y, int32_t& left, int32_t& right) const
{
    double low, high;
    if (!roughSpan(centre(y), low, high))
        return false;
    // Pixel x has the doubled centre 2x + offset; settle the rounded ends exactly.
    int64_t x0 = int64_t(std::ceil((low - 1 - m_offset) / 2.0));
    int64_t x1 = int64_t(std::floor((high + 1 - m_offset) / 2.0));
    while (x0 <= x1 && !contains(int32_t(x0), y))
        ++x0;
    while (x1 >= x0 && !contains(int32_t(x1), y))
        --x1;
    if (x0 > x1)
        return false;
    while (contains(int32_t(x0 - 1), y))
        --x0;
    while (contains(int32_t(x1 + 1), y))
        ++x1;
    left = int32_t(x0);
    right = int32_t(x1);
    return true;
}

}
