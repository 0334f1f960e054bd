// A slide show in progress: its deck, the page shown and the pages kept
// decoded around it.
#pragma once

#include "desktop/slides/PageCache.h"
#include "desktop/slides/SlideDeck.h"

#include <memory>

namespace desktop::slides {

enum class Turn { Next, Previous, First, Last };

class SlideShow {
public:
    SlideShow(SlideDeck deck, PixelSize screen);

    const SlideDeck& deck() const { return m_deck; }
    int pageCount() const { return m_deck.pageCount(); }
    int currentIndex() const { return m_current; } // from 0

    // Moves to another page, staying at the first and last; false when
    // the page shown stays the same.
    bool turn(Turn turn);
    std::shared_ptr<const SlidePage> currentPage();
    // The page a presenter most likely asks for next, decoded ahead;
    // false when it is already held or there is none.
    bool decodeAhead();
    bool holdsNextPage() const;

private:
    std::shared_ptr<const SlidePage> page(int index);

    SlideDeck m_deck;
    PixelSize m_screen;
    PageCache m_cache;
    int m_current = 0;
};

}
