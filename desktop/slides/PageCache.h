// The few pages a slide show keeps decoded: the one shown and those next
// to it, so that turning back and forth does not decode them again.
#pragma once

#include "desktop/slides/SlidePage.h"

#include <memory>
#include <utility>
#include <vector>

namespace desktop::slides {

class PageCache {
public:
    explicit PageCache(size_t capacity);

    // The page held for `index`, now the most recently used; null when
    // it is not held.
    std::shared_ptr<const SlidePage> find(int index);
    bool holds(int index) const;
    // Holds `page` for `index`, letting the least recently used go.
    std::shared_ptr<const SlidePage> insert(int index, SlidePage page);
    size_t size() const { return m_entries.size(); }

private:
    size_t m_capacity;
    std::vector<std::pair<int, std::shared_ptr<const SlidePage>>> m_entries; // most recently used first
};

}
