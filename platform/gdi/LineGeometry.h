// Which pixels a line covers. Thin lines step pixel by pixel; wide lines
// are capsules: every pixel whose centre lies within half the pen width of
// the segment. Both are computed row by row or step by step in closed form,
// so a clipped part costs nothing beyond what it covers.
#pragma once

#include "platform/gdi/Region.h"

#include <cstdint>

namespace gdi {

class ThinLine {
public:
    ThinLine(IntPoint from, IntPoint to);

    // Pixels from `from` up to, not including, `to`.
    int64_t steps() const { return m_steps; }
    IntPoint at(int64_t step) const;
    bool isXMajor() const { return m_xMajor; }
    // The steps whose major coordinate lies in [low, high).
    void stepsWithin(int32_t low, int32_t high, int64_t& first, int64_t& last) const;

private:
    IntPoint m_from;
    int64_t m_dx, m_dy;
    int m_sx, m_sy;
    bool m_xMajor;
    int64_t m_steps;
};

// The columns of one row that a shape covers, inclusive; empty when left > right.
struct RowSpan {
    int32_t left;
    int32_t right;
    bool isEmpty() const { return left > right; }
};

class Capsule {
public:
    Capsule(IntPoint from, IntPoint to, int width);

    bool contains(int32_t x, int32_t y) const;
    // The spans of `count` rows from row `top`. The band between the end
    // discs has straight edges that are stepped exactly from row to row;
    // the discs' chords come from a table kept for the width.
    void rowSpans(int32_t top, int count, RowSpan* out) const;
    RowSpan rowSpan(int32_t y) const;
    IntRect bounds() const;

private:
    // Work in doubled coordinates so that pixel centres of even widths,
    // which fall between the segment's own coordinates, stay integers.
    int64_t centre(int32_t pixel) const { return 2 * int64_t(pixel) + m_offset; }
    // Half the chord of an end disc at a doubled distance from its centre, at most the radius.
    int64_t discChord(int64_t distance) const;
    void computeRowSpans(int32_t top, int count, RowSpan* out) const;
    // The spans of a capsule of the same move and width, worked out once and
    // kept, moved to this one's start; false when they are not kept.
    bool keptRowSpans(int32_t top, int count, RowSpan* out) const;

    int64_t m_ax, m_ay, m_bx, m_by;
    int64_t m_dx, m_dy;
    int64_t m_length2;
    int64_t m_radius; // doubled half width, that is the width
    int m_offset;
    const int32_t* m_discChords; // none for pens too wide to keep a table of
};

}
