/*
 * Collects drawn rectangles, cut to the bounds and kept apart. What the inline add cannot dismiss
 * goes to addBeyondLast, which may call mergeClosestPair, which feeds its result back through add.
 * That recursion ends because each round takes out two rectangles before putting one in.
 */
#include "platform/gdi/DamageSet.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace gdi {

namespace {

    int64_t areaOf(const IntRect& rect)
    {
        return int64_t(rect.width()) * rect.height();
    }

}

void DamageSet::addBeyondLast(const IntRect& rect)
{
    IntRect grown = rect.intersected(m_bounds);
    if (grown.isEmpty())
        return;
    // Cut to the bounds, it may lie within the last after all.
    if (!m_rects.empty() && m_rects.back().contains(grown))
        return;
    // A merge can reach rectangles the first one missed, so the search
    // starts over until the grown rectangle overlaps none.
    for (size_t i = 0; i < m_rects.size();) {
        if (m_rects[i].overlaps(grown)) {
            grown = grown.united(m_rects[i]);
            m_rects[i] = m_rects.back();
            m_rects.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    m_rects.push_back(grown);
    if (m_rects.size() > MaxRects)
        mergeClosestPair();
}

void DamageSet::addWhole()
{
    m_rects.clear();
    if (!m_bounds.isEmpty())
        m_rects.push_back(m_bounds);
}

void DamageSet::mergeClosestPair()
{
    size_t first = 0;
    size_t second = 1;
    int64_t leastWaste = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < m_rects.size(); ++i) {
        for (size_t j = i + 1; j < m_rects.size(); ++j) {
            // Two 10 by 10 squares with a gap of 10 between them have a union of 30 by 10, so the
            // waste is 300 - 100 - 100 = 100.
            int64_t waste = areaOf(m_rects[i].united(m_rects[j])) - areaOf(m_rects[i]) - areaOf(m_rects[j]);
            if (waste < leastWaste) {
                leastWaste = waste;
                first = i;
                second = j;
            }
        }
    }
    IntRect merged = m_rects[first].united(m_rects[second]);
    // The higher index goes first: filling its place from the back leaves first, which is lower,
    // still valid.
    m_rects[second] = m_rects.back();
    m_rects.pop_back();
    m_rects[first] = m_rects.back();
    m_rects.pop_back();
    add(merged);
}

std::vector<IntRect> DamageSet::take()
{
    return std::exchange(m_rects, {});
}

}
