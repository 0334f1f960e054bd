// The rectangles of a region: up to four are held in place, which covers
// a rectangle, a rectangle with one cut out of it and most visible regions
// of a window within a small area, so that those regions cost no memory
// of their own; more move to the heap.
#pragma once

#include "platform/gdi/IntRect.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace gdi {

class RectList {
public:
    // Provided, so that even a value-initialised list leaves its unused
    // room unset.
    RectList() { }
    // Most lists copied fit in place: those copy inline, the rest out of line.
    RectList(const RectList& other)
    {
        if (other.m_size > InPlace) [[unlikely]] {
            assignGrowing(other);
            return;
        }
        copyRects(other.data(), other.m_size, m_inPlace.rects);
        m_size = other.m_size;
    }
    RectList(RectList&& other) noexcept { take(other); }
    RectList& operator=(const RectList& other)
    {
        if (this != &other) {
            m_size = 0;
            assign(other);
        }
        return *this;
    }
    RectList& operator=(RectList&& other) noexcept
    {
        if (this != &other) {
            m_heap.reset();
            m_capacity = InPlace;
            take(other);
        }
        return *this;
    }

    IntRect* begin() { return data(); }
    IntRect* end() { return data() + m_size; }
    const IntRect* begin() const { return data(); }
    const IntRect* end() const { return data() + m_size; }
    IntRect* data() { return m_heap ? m_heap.get() : m_inPlace.rects; }
    const IntRect* data() const { return m_heap ? m_heap.get() : m_inPlace.rects; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    IntRect& operator[](size_t i) { return data()[i]; }
    const IntRect& operator[](size_t i) const { return data()[i]; }
    const IntRect& front() const { return data()[0]; }

    void clear() { m_size = 0; }
    // Keeps the first `count` rectangles; never grows.
    void shrinkTo(size_t count) { m_size = std::min(m_size, count); }
    void reserve(size_t count)
    {
        if (count <= m_capacity)
            return;
        size_t capacity = std::max(count, 2 * m_capacity);
        std::unique_ptr<IntRect[]> heap(new IntRect[capacity]);
        std::copy(begin(), end(), heap.get());
        m_heap = std::move(heap);
        m_capacity = capacity;
    }
    void push_back(const IntRect& rect)
    {
        if (m_size == m_capacity) [[unlikely]] {
            pushGrowing(rect);
            return;
        }
        data()[m_size++] = rect;
    }
    void append(const IntRect* first, const IntRect* last)
    {
        reserve(m_size + size_t(last - first));
        std::copy(first, last, end());
        m_size += size_t(last - first);
    }

private:
    static constexpr size_t InPlace = 4;

    // Out of line, so that adding to a list with room stays small enough to inline.
    __attribute__((noinline)) void pushGrowing(const IntRect& rect)
    {
        const IntRect copy = rect; // `rect` may lie in this list
        reserve(m_size + 1);
        data()[m_size++] = copy;
    }

    // A few rectangles, as most lists hold, are copied one move each, in
    // line, for the regions copied on every repaint: as a block the
    // compiler may make the copy a string move, slow to start. It cannot
    // tell either that no list counts more rectangles than it set, and
    // would warn of the unset ones past a short list's count.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    static void copyRects(const IntRect* from, size_t count, IntRect* to)
    {
        static_assert(InPlace == 4);
        switch (count) {
        case 4:
            to[3] = from[3];
            [[fallthrough]];
        case 3:
            to[2] = from[2];
            [[fallthrough]];
        case 2:
            to[1] = from[1];
            [[fallthrough]];
        case 1:
            to[0] = from[0];
            [[fallthrough]];
        case 0:
            return;
        default:
            std::copy(from, from + count, to);
        }
    }
#pragma GCC diagnostic pop
    __attribute__((noinline)) void assignGrowing(const RectList& other)
    {
        assign(other);
    }
    void assign(const RectList& other)
    {
        reserve(other.m_size);
        copyRects(other.data(), other.m_size, data());
        m_size = other.m_size;
    }
    void take(RectList& other)
    {
        if (other.m_heap) {
            m_heap = std::move(other.m_heap);
            m_capacity = other.m_capacity;
        } else {
            copyRects(other.m_inPlace.rects, other.m_size, m_inPlace.rects);
        }
        m_size = other.m_size;
        other.m_size = 0;
        other.m_capacity = InPlace;
    }

    // Left unset until used: regions are made in great numbers, mostly
    // for a rectangle or none.
    union InPlaceRects {
        InPlaceRects() { }
        IntRect rects[InPlace];
    } m_inPlace;
    std::unique_ptr<IntRect[]> m_heap;
    size_t m_size = 0;
    size_t m_capacity = InPlace;
};

}
