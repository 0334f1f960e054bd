#include "platform/gdi/LineGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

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

namespace {

    // floor(a / b) for b > 0. Below 2^52 the floating quotient, much cheaper
    // than an integer division, is within one of it and settled exactly.
    int64_t floorDiv(int64_t a, int64_t b)
    {
        constexpr int64_t Exact = int64_t(1) << 52;
        if (a > -Exact && a < Exact && b < Exact) {
            int64_t q = int64_t(double(a) / double(b));
            if (q * b > a)
                --q;
            else if ((q + 1) * b <= a)
                ++q;
            return q;
        }
        int64_t q = a / b;
        return (a % b != 0 && a < 0) ? q - 1 : q;
    }
    // floor(a / 2) and ceil(a / 2): from doubled coordinates back to pixels.
    int64_t floorHalf(int64_t a)
    {
        return a >> 1;
    }
    int64_t ceilHalf(int64_t a)
    {
        return -((-a) >> 1);
    }

    // The square root of a value below 2^62 rounded down: the floating root is within one of it.
    int64_t isqrtSmall(int64_t value)
    {
        int64_t root = int64_t(std::sqrt(double(value)));
        if (root * root > value)
            --root;
        else if ((root + 1) * (root + 1) <= value)
            ++root;
        return root;
    }

    int64_t isqrt(__int128 value)
    {
        if (value <= 0)
            return 0;
        if (value < (__int128(1) << 62))
            return isqrtSmall(int64_t(value));
        int64_t root = int64_t(std::sqrt(double(value)));
        while (__int128(root) * root > value)
            --root;
        while (__int128(root + 1) * (root + 1) <= value)
            ++root;
        return root;
    }

    // Half chords of the end discs, in doubled coordinates, by doubled row
    // distance from the disc's centre: isqrt(width^2 - d^2) for d in 0..width.
    // The few widths a session strokes with are worked out once per thread.
    struct DiscChords {
        static constexpr int Largest = 255;
        int width = 0;
        int32_t halves[Largest + 1];
    };

    const int32_t* discChordsOf(int width)
    {
        if (width > DiscChords::Largest)
            return nullptr;
        constexpr int Kept = 4;
        thread_local DiscChords kept[Kept];
        thread_local int next = 0;
        for (DiscChords& chords : kept) {
            if (chords.width == width)
                return chords.halves;
        }
        DiscChords& chords = kept[next];
        next = (next + 1) % Kept;
        chords.width = width;
        const int64_t radius2 = int64_t(width) * width;
        for (int d = 0; d <= width; ++d)
            chords.halves[d] = int32_t(isqrtSmall(radius2 - int64_t(d) * d));
        return chords.halves;
    }

}

Capsule::Capsule(IntPoint from, IntPoint to, int width)
    : m_ax(2 * int64_t(from.x))
    , m_ay(2 * int64_t(from.y))
    , m_bx(2 * int64_t(to.x))
    , m_by(2 * int64_t(to.y))
    , m_dx(m_bx - m_ax)
    , m_dy(m_by - m_ay)
    , m_length2(m_dx * m_dx + m_dy * m_dy)
    , m_radius(width)
    , m_offset(width % 2 == 0 ? 1 : 0)
    , m_discChords(discChordsOf(width))
{
}

bool Capsule::contains(int32_t x, int32_t y) const
{
    const int64_t px = centre(x), py = centre(y);
    const int64_t radius2 = m_radius * m_radius;
    const int64_t t = (px - m_ax) * m_dx + (py - m_ay) * m_dy;
    if (m_length2 == 0 || t <= 0) {
        int64_t ex = px - m_ax, ey = py - m_ay;
        return ex * ex + ey * ey <= radius2;
    }
    if (t >= m_length2) {
        int64_t ex = px - m_bx, ey = py - m_by;
        return ex * ex + ey * ey <= radius2;
    }
    __int128 cross = __int128(px - m_ax) * m_dy - __int128(py - m_ay) * m_dx;
    return cross * cross <= __int128(radius2) * m_length2;
}

IntRect Capsule::bounds() const
{
    // Pixels whose doubled centre lies within the doubled radius of the box.
    auto low = [&](int64_t v) { return int32_t(ceilHalf(v - m_radius - m_offset)); };
    auto high = [&](int64_t v) { return int32_t(floorHalf(v + m_radius - m_offset)) + 1; };
    return { low(std::min(m_ax, m_bx)), low(std::min(m_ay, m_by)), high(std::max(m_ax, m_bx)),
        high(std::max(m_ay, m_by)) };
}

int64_t Capsule::discChord(int64_t distance) const
{
    if (m_discChords)
        return m_discChords[distance];
    return isqrtSmall(m_radius * m_radius - distance * distance);
}

RowSpan Capsule::rowSpan(int32_t y) const
{
    RowSpan span { 0, -1 };
    rowSpans(y, 1, &span);
    return span;
}

namespace {

    // floor((start + step * n) / divisor) for n = 0, 1, 2, ... with no division per step.
    struct FloorStepper {
        FloorStepper() = default;
        FloorStepper(int64_t start, int64_t step, int64_t divisor)
            : quotient(floorDiv(start, divisor))
            , remainder(start - quotient * divisor)
            , stepQuotient(floorDiv(step, divisor))
            , stepRemainder(step - stepQuotient * divisor)
            , divisor(divisor)
        {
        }
        void advance()
        {
            quotient += stepQuotient;
            remainder += stepRemainder;
            const int64_t carry = remainder >= divisor;
            quotient += carry;
            remainder -= carry * divisor;
        }
        int64_t quotient = 0, remainder = 0, stepQuotient = 0, stepRemainder = 0, divisor = 1;
    };

    // lower <= slope * px + offset <= upper on each row, the offset moving by a
    // fixed amount from row to row. With n = offset - lower and the width
    // w = upper - lower = Q * slope + R, the columns are
    // -floor(n / slope) <= px <= floor((w - n) / slope), and the second bound
    // follows from the quotient and remainder of the first: Q - q - (r > R).
    struct RowConstraint {
        RowConstraint(int64_t slope, int64_t offset, int64_t offsetPerRow, int64_t lower, int64_t upper)
        {
            if (slope == 0) {
                flat = true;
                this->offset = offset;
                this->offsetPerRow = offsetPerRow;
                this->lower = lower;
                this->upper = upper;
                return;
            }
            if (slope < 0) {
                slope = -slope;
                offset = -offset;
                offsetPerRow = -offsetPerRow;
                std::swap(lower, upper);
                lower = -lower;
                upper = -upper;
            }
            numerator = FloorStepper(offset - lower, offsetPerRow, slope);
            widthQuotient = floorDiv(upper - lower, slope);
            widthRemainder = (upper - lower) - widthQuotient * slope;
        }
        bool limit(int64_t& from, int64_t& to) const
        {
            if (flat)
                return offset >= lower && offset <= upper;
            from = std::max(from, -numerator.quotient);
            to = std::min(to, widthQuotient - numerator.quotient - (numerator.remainder > widthRemainder ? 1 : 0));
            return true;
        }
        void advance()
        {
            if (flat)
                offset += offsetPerRow;
            else
                numerator.advance();
        }

        bool flat = false;
        int64_t offset = 0, offsetPerRow = 0, lower = 0, upper = 0;
        FloorStepper numerator;
        int64_t widthQuotient = 0, widthRemainder = 0;
    };

    // A capsule's pixels depend only on its move and width, and moving its
    // start by whole pixels moves them alike. A stroke repeats the same few
    // short moves, so their spans are worked out once per thread, relative
    // to the start, and kept in a table indexed by move and width.
    struct SpanShape {
        static constexpr int MaxRows = 48;
        int64_t dx = 0, dy = 0, width = -1;
        int32_t top = 0;
        int rows = 0;
        RowSpan spans[MaxRows];
    };

    // Sets of a few shapes each, so that the moves of one stroke seldom push each other out.
    struct ShapeSet {
        static constexpr int Ways = 4;
        SpanShape ways[Ways];
        int nextVictim = 0;
    };
    constexpr int ShapeSetBits = 6;
    // Starts this far from the origin keep every moved column within 32 bits.
    constexpr int64_t KeptStartLimit = int64_t(1) << 30;

    // The kept shape of this move and width, or the one to be replaced by it.
    SpanShape& shapeSlot(int64_t dx, int64_t dy, int64_t width)
    {
        thread_local std::unique_ptr<ShapeSet[]> sets;
        if (!sets)
            sets = std::make_unique<ShapeSet[]>(size_t(1) << ShapeSetBits);
        const uint64_t hash = uint64_t(dx) * 0x9E3779B97F4A7C15u ^ uint64_t(dy) * 0xC2B2AE3D27D4EB4Fu
            ^ uint64_t(width) * 0x165667B19E3779F9u;
        ShapeSet& set = sets[hash >> (64 - ShapeSetBits)];
        for (SpanShape& shape : set.ways) {
            if (shape.dx == dx && shape.dy == dy && shape.width == width)
                return shape;
        }
        SpanShape& victim = set.ways[set.nextVictim];
        set.nextVictim = (set.nextVictim + 1) % ShapeSet::Ways;
        return victim;
    }

}

bool Capsule::keptRowSpans(int32_t top, int count, RowSpan* out) const
{
    if (!m_discChords || std::llabs(m_ax) >= 2 * KeptStartLimit || std::llabs(m_ay) >= 2 * KeptStartLimit
        || std::llabs(m_dx) >= 2 * SpanShape::MaxRows || std::llabs(m_dy) >= 2 * SpanShape::MaxRows)
        return false;
    SpanShape& shape = shapeSlot(m_dx, m_dy, m_radius);
    if (shape.dx != m_dx || shape.dy != m_dy || shape.width != m_radius) {
        const Capsule moved({ 0, 0 }, { int32_t(m_dx / 2), int32_t(m_dy / 2) }, int(m_radius));
        const IntRect bounds = moved.bounds();
        if (bounds.height() > SpanShape::MaxRows)
            return false;
        moved.computeRowSpans(bounds.top, bounds.height(), shape.spans);
        shape.dx = m_dx;
        shape.dy = m_dy;
        shape.width = m_radius;
        shape.top = bounds.top;
        shape.rows = bounds.height();
    }
    const int32_t startX = int32_t(m_ax / 2);
    const int64_t first = int64_t(top) - m_ay / 2 - shape.top;
    for (int i = 0; i < count; ++i) {
        const int64_t row = first + i;
        const RowSpan* span = row >= 0 && row < shape.rows ? &shape.spans[row] : nullptr;
        out[i] = span && !span->isEmpty() ? RowSpan { span->left + startX, span->right + startX } : RowSpan { 0, -1 };
    }
    return true;
}

void Capsule::rowSpans(int32_t top, int count, RowSpan* out) const
{
    if (!keptRowSpans(top, count, out))
        computeRowSpans(top, count, out);
}

// Between the ends: 0 <= (p - a) . d <= |d|^2 and |(p - a) x d| <= crossLimit,
// both linear in px on one row; a row down adds 2 to py. The capsule is
// convex, so each row is one interval: the union of what both discs and the
// band hold of it.
void Capsule::computeRowSpans(int32_t top, int count, RowSpan* out) const
{
    int64_t py = centre(top);
    const int64_t ry = py - m_ay;
    const bool band = m_length2 != 0;
    RowConstraint along(m_dx, ry * m_dy - m_ax * m_dx, 2 * m_dy, 0, m_length2);
    // The largest |cross product| of a point inside the band.
    const int64_t crossLimit = isqrt(__int128(m_radius) * m_radius * m_length2);
    RowConstraint across(m_dy, -m_ax * m_dy - ry * m_dx, -2 * m_dx, -crossLimit, crossLimit);
    for (int i = 0; i < count; ++i, py += 2, along.advance(), across.advance()) {
        int64_t low = INT64_MAX, high = INT64_MIN;
        const int64_t startDistance = py > m_ay ? py - m_ay : m_ay - py;
        const int64_t endDistance = py > m_by ? py - m_by : m_by - py;
        // More than the radius away from both ends, a row between them
        // crosses neither end line, so the sides of the band alone bound
        // it; a row beyond both ends misses the capsule.
        if (startDistance > m_radius && endDistance > m_radius) {
            const bool between = (py - m_ay > 0) != (py - m_by > 0);
            int64_t from = INT64_MIN / 4, to = INT64_MAX / 4;
            if (between && across.limit(from, to) && from <= to) {
                low = from;
                high = to;
            }
        } else {
            if (startDistance <= m_radius) {
                const int64_t half = discChord(startDistance);
                low = m_ax - half;
                high = m_ax + half;
            }
            if (endDistance <= m_radius) {
                const int64_t half = discChord(endDistance);
                low = std::min(low, m_bx - half);
                high = std::max(high, m_bx + half);
            }
            int64_t from = INT64_MIN / 4, to = INT64_MAX / 4;
            if (band && along.limit(from, to) && across.limit(from, to) && from <= to) {
                low = std::min(low, from);
                high = std::max(high, to);
            }
        }
        RowSpan& span = out[i];
        if (low > high) {
            span = { 0, -1 };
            continue;
        }
        // Pixel x has the doubled centre 2x + offset.
        span.left = int32_t(ceilHalf(low - m_offset));
        span.right = int32_t(floorHalf(high - m_offset));
    }
}

}
