/*
 * Tracks the current page of a deck and gets pages through a small cache. Turning changes just the
 * index; the decoding happens in page, when currentPage or decodeAhead asks for something the
 * cache does not hold. Message pages are cached like pictures, so a page that failed is not tried
 * again while it is held.
 */
#include "desktop/slides/SlideShow.h"

#include <algorithm>

namespace desktop::slides {

namespace {

    // The page shown, the one before and the one after.
    constexpr size_t PagesKept = 3;

}

SlideShow::SlideShow(SlideDeck deck, PixelSize screen)
    : m_deck(std::move(deck))
    , m_screen(screen)
    , m_cache(PagesKept)
{
}

bool SlideShow::turn(Turn turn)
{
    const int last = pageCount() - 1;
    int target = m_current;
    switch (turn) {
    case Turn::Next:
        target = m_current + 1;
        break;
    case Turn::Previous:
        target = m_current - 1;
        break;
    case Turn::First:
        target = 0;
        break;
    case Turn::Last:
        target = last;
        break;
    }
    // On the last of 5 pages Next gives 5, which is clamped back to 4, and the result is false.
    // The clamp needs last to be at least 0, which the deck's count ensures.
    target = std::clamp(target, 0, last);
    if (target == m_current)
        return false;
    m_current = target;
    return true;
}

std::shared_ptr<const SlidePage> SlideShow::page(int index)
{
    if (auto held = m_cache.find(index))
        return held;
    return m_cache.insert(index, m_deck.renderPage(index, m_screen));
}

std::shared_ptr<const SlidePage> SlideShow::currentPage()
{
    return page(m_current);
}

// Also true on the last page, where there is nothing to decode. It asks through holds, which
// leaves the cache's order of use alone.
bool SlideShow::holdsNextPage() const
{
    return m_current + 1 >= pageCount() || m_cache.holds(m_current + 1);
}

bool SlideShow::decodeAhead()
{
    if (holdsNextPage())
        return false;
    // Decoding ahead must not push out the page shown.
    m_cache.find(m_current);
    page(m_current + 1);
    return true;
}

}
