// What of a surface was drawn since it was last shown, as a few disjoint
// rectangles inside the surface's bounds. Overlapping rectangles merge
// into their bounds; past a handful the two that waste least merge, so the
// set stays small however much is drawn; a rectangle covering the whole
// surface leaves just that one.
#pragma once

#include "platform/gdi/Region.h"

#include <vector>

namespace gdi {

class DamageSet {
public:
    // More rectangles than this cost more to hand out than they save.
    static constexpr size_t MaxRects = 16;

    explicit DamageSet(const IntRect& bounds = {})
        : m_bounds(bounds)
    {
    }

    const IntRect& bounds() const { return m_bounds; }
    bool isEmpty() const { return m_rects.empty(); }
    const std::vector<IntRect>& rects() const { return m_rects; }
    bool isWhole() const { return m_rects.size() == 1 && m_rects.front() == m_bounds; }

    // Drawing mostly lands where the drawing before it did. The rectangles
    // lie within the bounds and apart, so one within the last changes
    // nothing, the order included. Every painter ends here, so that answer
    // is inline.
    void add(const IntRect& rect)
    {
        if (!m_rects.empty() && !rect.isEmpty() && m_rects.back().contains(rect))
            return;
        addBeyondLast(rect);
    }
    void addWhole();
    void clear() { m_rects.clear(); }
    std::vector<IntRect> take();

private:
    void addBeyondLast(const IntRect& rect);
    void mergeClosestPair();

    IntRect m_bounds;
    std::vector<IntRect> m_rects;
};

}
