/*
 * Keeps a set of pixels as a list of non-empty rectangles that do not overlap, and does set
 * arithmetic on it. Cutting one rectangle out of another is the basic step: union, subtraction and
 * the one-step difference all go through it. Symmetric difference is built from those, and
 * equality from symmetric difference, because the same pixels can be split into rectangles in
 * different ways.
 */
#include "platform/gdi/Region.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <climits>

namespace gdi {

namespace {

    // Appends the parts of `rect` that lie outside `cut`.
    void appendDifference(const IntRect& rect, const IntRect& cut, RectList& out)
    {
        IntRect overlap = rect.intersected(cut);
        if (overlap.isEmpty()) {
            out.push_back(rect);
            return;
        }
        // The strips above and below take the full width and the side strips only the height of
        // the overlap, so no two pieces share a pixel. Cutting {2,3,5,6} from {0,0,10,10} gives
        // {0,0,10,3}, {0,6,10,10}, {0,3,2,6} and {5,3,10,6}.
        if (rect.top < overlap.top)
            out.push_back({ rect.left, rect.top, rect.right, overlap.top });
        if (overlap.bottom < rect.bottom)
            out.push_back({ rect.left, overlap.bottom, rect.right, rect.bottom });
        if (rect.left < overlap.left)
            out.push_back({ rect.left, overlap.top, overlap.left, overlap.bottom });
        if (overlap.right < rect.right)
            out.push_back({ overlap.right, overlap.top, rect.right, overlap.bottom });
    }

}

Region Region::difference(const IntRect& whole, const IntRect& cut)
{
    Region result;
    if (whole.isEmpty())
        return result;
    result.m_rects.reserve(4);
    appendDifference(whole, cut, result.m_rects);
    return result;
}

IntRect Region::boundsOfMany() const
{
    if (m_rects.empty())
        return {};
    IntRect box = m_rects.front();
    for (const IntRect& rect : m_rects) {
        box.left = std::min(box.left, rect.left);
        box.top = std::min(box.top, rect.top);
        box.right = std::max(box.right, rect.right);
        box.bottom = std::max(box.bottom, rect.bottom);
    }
    return box;
}

bool Region::contains(int32_t x, int32_t y) const
{
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const IntRect& rect) { return rect.contains(x, y); });
}

int Region::complexity() const
{
    if (m_rects.empty())
        return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void Region::unite(const IntRect& rect)
{
    if (rect.isEmpty())
        return;
    // Most rectangles added touch none of those already held.
    if (!intersects(rect)) {
        m_rects.push_back(rect);
        return;
    }
    RectList pieces;
    pieces.push_back(rect);
    // What is left of the new rectangle shrinks with every one already held, so the final pieces
    // overlap none of them. Nothing left means it was covered already.
    for (const IntRect& own : m_rects) {
        RectList remaining;
        for (const IntRect& piece : pieces)
            appendDifference(piece, own, remaining);
        pieces = std::move(remaining);
        if (pieces.empty())
            return;
    }
    m_rects.append(pieces.begin(), pieces.end());
}

void Region::unite(const Region& other)
{
    for (const IntRect& rect : other.m_rects)
        unite(rect);
}

void Region::intersectEach(const IntRect& rect)
{
    // In place: each rectangle can only shrink or go.
    size_t kept = 0;
    // The write position never passes the rectangle being read, so no unread one is overwritten.
    for (const IntRect& own : m_rects) {
        IntRect overlap = own.intersected(rect);
        if (!overlap.isEmpty())
            m_rects[kept++] = overlap;
    }
    m_rects.shrinkTo(kept);
}

void Region::intersectMany(const Region& other)
{
    // Both lists are free of overlaps, so the pairwise overlaps are too and can be added without
    // unite.
    RectList kept;
    for (const IntRect& own : m_rects) {
        for (const IntRect& rect : other.m_rects) {
            IntRect overlap = own.intersected(rect);
            if (!overlap.isEmpty())
                kept.push_back(overlap);
        }
    }
    m_rects = std::move(kept);
}

void Region::cutOut(const IntRect& rect)
{
    RectList kept;
    kept.reserve(m_rects.size() + 3);
    for (const IntRect& own : m_rects)
        appendDifference(own, rect, kept);
    m_rects = std::move(kept);
}

void Region::subtract(const Region& other)
{
    for (const IntRect& rect : other.m_rects)
        subtract(rect);
}

void Region::exclusiveOr(const Region& other)
{
    // Taken before this region changes: after subtract(other) the shared pixels would be gone from
    // it and would wrongly stay in onlyOther.
    Region onlyOther = other;
    onlyOther.subtract(*this);
    subtract(other);
    unite(onlyOther);
}

bool Region::operator==(const Region& other) const
{
    Region a = *this;
    a.exclusiveOr(other);
    return a.isEmpty();
}

}
