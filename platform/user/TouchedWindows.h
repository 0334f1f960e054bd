// The windows that a change on the screen left something to draw in, in
// the order they were touched. A move or a hide mostly touches one or two,
// so the first few are kept in place and only a longer list is allocated.
#pragma once

#include "platform/user/Window.h"

#include <memory>
#include <new>
#include <vector>

namespace user {

class TouchedWindows {
public:
    // Every move of a window makes one, mostly to touch a window or none:
    // the places are left unmade until a window goes there.
    TouchedWindows() { }
    TouchedWindows(const TouchedWindows&) = delete;
    TouchedWindows& operator=(const TouchedWindows&) = delete;
    ~TouchedWindows()
    {
        if (m_more.empty())
            std::destroy_n(m_inPlace.links, m_count);
    }

    // The link is made where it is kept.
    void push_back(Window& window)
    {
        if (m_more.empty() && m_count < InPlace) [[likely]] {
            new (&m_inPlace.links[m_count++]) WindowLink(window.weak_from_this());
            return;
        }
        pushMore(window);
    }

    // Windows are touched by walks of the tree, each of which starts here.
    // While a single walk in paint order has touched any, the list is in
    // paint order already and names each window once.
    enum class WalkOrder { Paint, Other };
    void startWalk(WalkOrder order) { m_inPaintOrder = order == WalkOrder::Paint && m_count == 0; }
    bool inPaintOrder() const { return m_inPaintOrder; }

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const WindowLink& front() const { return *begin(); }
    const WindowLink* begin() const { return m_more.empty() ? m_inPlace.links : m_more.data(); }
    const WindowLink* end() const { return begin() + m_count; }

private:
    static constexpr size_t InPlace = 4;

    // Out of line, so that the common case stays small enough to inline.
    [[gnu::noinline]] void pushMore(Window& window)
    {
        if (m_more.empty()) {
            m_more.reserve(2 * InPlace);
            for (WindowLink& each : m_inPlace.links)
                m_more.push_back(std::move(each));
            std::destroy_n(m_inPlace.links, InPlace);
        }
        m_more.push_back(window.weak_from_this());
        ++m_count;
    }

    // The first `m_count` places are made while the list lives here.
    union Places {
        Places() { }
        ~Places() { }
        WindowLink links[InPlace];
    } m_inPlace;
    // Once the list outgrows the places, all of it lives here.
    std::vector<WindowLink> m_more;
    size_t m_count = 0;
    bool m_inPaintOrder = false;
};

}
