// A first-in first-out list in one vector. Taking from the front moves
// where the list starts, and the vector is emptied, its storage kept, as
// the last item goes: a queue that runs empty between messages, as the
// loop's does, allocates nothing once it has held a few. It has nothing
// to make before it is used, so a queue can hold one from the start.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace user {

template<typename T> class Fifo {
public:
    // An empty list starts at the vector's start, so emptiness is one test.
    bool empty() const { return m_items.empty(); }
    size_t size() const { return m_items.size() - m_start; }
    T& front() { return m_items[m_start]; }
    T* begin() { return m_items.data() + m_start; }
    T* end() { return m_items.data() + m_items.size(); }

    void push_back(const T& item) { m_items.push_back(item); }
    template<typename... Arguments> void emplace_back(Arguments&&... arguments)
    {
        m_items.emplace_back(std::forward<Arguments>(arguments)...);
    }
    // Mostly the place of an item just taken, which is free.
    void push_front(const T& item)
    {
        if (m_start > 0) {
            m_items[--m_start] = item;
            return;
        }
        m_items.insert(m_items.begin(), item);
    }
    void pop_front()
    {
        // Where the next item lies against the end, without the size,
        // which would divide by the item's size.
        if (m_items.begin() + static_cast<std::ptrdiff_t>(++m_start) == m_items.end()) {
            clear();
            return;
        }
        // A queue that never runs empty drops what it has taken now and
        // then, at a cost shared out over the items taken meanwhile.
        if (m_start >= CompactFrom && 2 * m_start >= m_items.size()) {
            m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_start));
            m_start = 0;
        }
    }
    void erase(T* item)
    {
        m_items.erase(m_items.begin() + (item - m_items.data()));
        if (m_start == m_items.size())
            clear();
    }
    template<typename Predicate> void eraseIf(Predicate predicate)
    {
        auto start = m_items.begin() + static_cast<std::ptrdiff_t>(m_start);
        m_items.erase(std::remove_if(start, m_items.end(), predicate), m_items.end());
        if (m_start == m_items.size())
            clear();
    }
    void clear()
    {
        m_items.clear();
        m_start = 0;
    }

private:
    static constexpr size_t CompactFrom = 64;

    std::vector<T> m_items;
    size_t m_start = 0;
};

}
