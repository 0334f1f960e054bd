// A set of pixels made of disjoint rectangles: clip regions, visible
// regions of windows and update regions all use it.
#pragma once

#include "platform/gdi/IntRect.h"
#include "platform/gdi/RectList.h"

#include <span>

namespace gdi {

// The visible-region walk of the window tree asks these for every window
// above the one it clips, mostly of regions of one rectangle that the
// window misses: the quick answers are inline.
class Region {
public:
    // Provided, so that `Region {}` costs no clearing of the room it holds.
    Region() { }
    explicit Region(const IntRect& rect)
    {
        if (!rect.isEmpty())
            m_rects.push_back(rect);
    }
    // `whole` without `cut`, made at once.
    static Region difference(const IntRect& whole, const IntRect& cut);

    bool isEmpty() const { return m_rects.empty(); }
    std::span<const IntRect> rects() const { return { m_rects.data(), m_rects.size() }; }
    IntRect bounds() const { return m_rects.size() == 1 ? m_rects.front() : boundsOfMany(); }
    bool contains(int32_t x, int32_t y) const;
    bool intersects(const IntRect& rect) const
    {
        for (const IntRect& own : m_rects) {
            if (own.overlaps(rect))
                return true;
        }
        return false;
    }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION
    int complexity() const;

    void clear() { m_rects.clear(); }
    void unite(const IntRect& rect);
    void unite(const Region& other);
    void intersect(const IntRect& rect)
    {
        if (m_rects.size() != 1) {
            intersectEach(rect);
            return;
        }
        m_rects[0] = m_rects[0].intersected(rect);
        if (m_rects[0].isEmpty())
            m_rects.clear();
    }
    void intersect(const Region& other)
    {
        if (other.m_rects.size() == 1)
            intersect(other.m_rects.front());
        else
            intersectMany(other);
    }
    void subtract(const IntRect& rect)
    {
        if (intersects(rect))
            cutOut(rect);
    }
    void subtract(const Region& other);
    void exclusiveOr(const Region& other);
    // Most regions moved are of one rectangle: that is moved without a loop.
    void offset(int32_t dx, int32_t dy)
    {
        if (m_rects.size() == 1) {
            m_rects[0] = m_rects[0].translated(dx, dy);
            return;
        }
        for (IntRect& rect : m_rects)
            rect = rect.translated(dx, dy);
    }

    bool operator==(const Region& other) const;

private:
    IntRect boundsOfMany() const;
    void intersectEach(const IntRect& rect);
    void intersectMany(const Region& other);
    // `rect` overlaps the region.
    void cutOut(const IntRect& rect);

    RectList m_rects;
};

}
