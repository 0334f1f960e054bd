/*
 * Keeps decoded pages in a short vector whose order is the order of use. A successful find and an
 * insert put their page at the front, so making room means dropping the back; holds looks without
 * reordering.
 */
#include "desktop/slides/PageCache.h"

#include <algorithm>

namespace desktop::slides {

// At least one entry, since with a capacity of zero insert would call pop_back on an empty vector.
PageCache::PageCache(size_t capacity)
    : m_capacity(std::max<size_t>(capacity, 1))
{
}

std::shared_ptr<const SlidePage> PageCache::find(int index)
{
    auto found
        = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& entry) { return entry.first == index; });
    if (found == m_entries.end())
        return nullptr;
    // Moves the hit to the front and shifts the entries before it back by one, keeping their
    // order.
    std::rotate(m_entries.begin(), found, found + 1);
    return m_entries.front().second;
}

bool PageCache::holds(int index) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& entry) { return entry.first == index; });
}

std::shared_ptr<const SlidePage> PageCache::insert(int index, SlidePage page)
{
    std::erase_if(m_entries, [&](const auto& entry) { return entry.first == index; });
    if (m_entries.size() >= m_capacity)
        m_entries.pop_back();
    m_entries.insert(m_entries.begin(), { index, std::make_shared<const SlidePage>(std::move(page)) });
    return m_entries.front().second;
}

}
