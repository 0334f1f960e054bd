// A set of pixels made of disjoint rectangles: clip regions, visible
// regions of windows and update regions all use it.
#pragma once

#include "platform/gdi/IntRect.h"
#include "platform/gdi/RectList.h"

#include <span>

namespace gdi {

class Region {
public:
    Region() = default;
    explicit Region(const IntRect& rect);
    // `whole` without `cut`, made at once.
    static Region difference(const IntRect& whole, const IntRect& cut);

    bool isEmpty() const { return m_rects.empty(); }
    std::span<const IntRect> rects() const { return { m_rects.data(), m_rects.size() }; }
    IntRect bounds() const;
    bool contains(int32_t x, int32_t y) const;
    bool intersects(const IntRect& rect) const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION
    int complexity() const;

    void clear() { m_rects.clear(); }
    void unite(const IntRect& rect);
    void unite(const Region& other);
    void intersect(const IntRect& rect);
    void intersect(const Region& other);
    void subtract(const IntRect& rect);
    void subtract(const Region& other);
    void exclusiveOr(const Region& other);
    void offset(int32_t dx, int32_t dy);

    bool operator==(const Region& other) const;

private:
    RectList m_rects;
};

}
