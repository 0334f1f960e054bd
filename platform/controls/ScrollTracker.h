// What a press on a scroll bar starts and how it goes on: a line or page
// step reported at once, or the thumb dragged along the bar. Shared by
// the scroll bar controls and the standard bars of windows; measured
// along the bar as its layout is.
#pragma once

#include "platform/controls/ScrollBarLayout.h"
#include "platform/user/User.h"

#include <optional>
#include <utility>
#include <vector>

namespace controls {

// How the bar shows the press.
struct ScrollBarLook {
    ScrollPart pressed = ScrollPart::None;
    bool pressedInside = false;
    std::optional<int> draggedThumb; // the start of the thumb being dragged
    bool focused = false;
};

// A scroll code with the position it carries.
using ScrollReport = std::pair<UINT, int>;

class ScrollTracker {
public:
    bool active() const { return m_pressed != ScrollPart::None; }
    ScrollBarLook look() const;

    // A press at `along`: the report to make at once, if any.
    std::optional<ScrollReport> press(int along, const ScrollBarLayout& bar, int position);
    struct Move {
        bool changedLook = false;
        std::optional<ScrollReport> report;
    };
    Move move(int along, const ScrollBarLayout& bar);
    // The reports that end the press.
    std::vector<ScrollReport> release();

private:
    ScrollPart m_pressed = ScrollPart::None;
    bool m_pressedInside = false;
    int m_dragOffset = 0; // from the thumb's start to where it was taken
    int m_dragThumb = 0;
    int m_dragPosition = 0;
};

}
