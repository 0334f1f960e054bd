// Where the parts of a scroll bar lie along its length: two square arrow
// boxes at the ends, the track between them and a square thumb in the
// track at the place of the position within the range. Measured along
// the bar from its left or top edge, in pixels.
#pragma once

namespace controls {

struct ScrollRange {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
};

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

enum class ThumbShown { No, Yes };

class ScrollBarLayout {
public:
    ScrollBarLayout(int length, int thickness, const ScrollRange& range, ThumbShown shown);

    int length() const { return m_length; }
    int arrowSize() const { return m_arrowSize; }
    int trackStart() const { return m_arrowSize; }
    int trackEnd() const { return m_length - m_arrowSize; }
    bool hasThumb() const { return m_hasThumb; }
    int thumbSize() const { return m_thumbSize; }
    int thumbStart() const { return m_thumbStart; }

    // The part under a point `along` the bar, with the thumb at `thumbStart`.
    ScrollPart hit(int along, int thumbStart) const;
    ScrollPart hit(int along) const { return hit(along, m_thumbStart); }
    int thumbStartFor(int position) const;
    int clampThumbStart(int thumbStart) const;
    // The position whose thumb starts nearest to `thumbStart`.
    int positionFor(int thumbStart) const;

private:
    int m_length;
    int m_arrowSize;
    int m_thumbSize;
    bool m_hasThumb;
    int m_thumbStart = 0;
    ScrollRange m_range;
};

}
