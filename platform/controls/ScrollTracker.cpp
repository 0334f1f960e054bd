/*
 * Follows one press from start to end as a small state machine, without sending messages itself. A
 * press on a part makes it active, moves update the look or the dragged thumb, and release hands
 * back the closing reports and makes it idle again. Callers pass a layout with each press and
 * move, and send the reports they get.
 */
#include "platform/controls/ScrollTracker.h"

namespace controls {

namespace {

    UINT codeOf(ScrollPart part)
    {
        switch (part) {
        case ScrollPart::LineUp:
            return SB_LINEUP;
        case ScrollPart::LineDown:
            return SB_LINEDOWN;
        case ScrollPart::PageUp:
            return SB_PAGEUP;
        case ScrollPart::PageDown:
            return SB_PAGEDOWN;
        default:
            return SB_ENDSCROLL;
        }
    }

}

ScrollBarLook ScrollTracker::look() const
{
    ScrollBarLook look;
    look.pressed = m_pressed;
    look.pressedInside = m_pressedInside;
    if (m_pressed == ScrollPart::Thumb)
        look.draggedThumb = m_dragThumb;
    return look;
}

std::optional<ScrollReport> ScrollTracker::press(int along, const ScrollBarLayout& bar, int position)
{
    if (active())
        return std::nullopt;
    ScrollPart part = bar.hit(along);
    if (part == ScrollPart::None)
        return std::nullopt;
    m_pressed = part;
    m_pressedInside = true;
    if (part == ScrollPart::Thumb) {
        // Keeping the grab point stops the thumb from jumping to the mouse: a thumb at 92 taken at
        // 97 gives 5, so a move to 107 puts it at 102.
        m_dragOffset = along - bar.thumbStart();
        m_dragThumb = bar.thumbStart();
        // A release without a move then reports the caller's exact position, not one rounded from
        // pixels.
        m_dragPosition = position;
        return std::nullopt;
    }
    return ScrollReport { codeOf(part), 0 };
}

ScrollTracker::Move ScrollTracker::move(int along, const ScrollBarLayout& bar)
{
    Move result;
    if (!active())
        return result;
    if (m_pressed != ScrollPart::Thumb) {
        bool inside = bar.hit(along) == m_pressed;
        result.changedLook = inside != m_pressedInside;
        m_pressedInside = inside;
        return result;
    }
    int thumb = bar.clampThumbStart(along - m_dragOffset);
    if (thumb == m_dragThumb)
        return result;
    m_dragThumb = thumb;
    result.changedLook = true;
    int position = bar.positionFor(thumb);
    // Several pixels can share one position in a small range, so the thumb may move without a new
    // report.
    if (position != m_dragPosition) {
        m_dragPosition = position;
        result.report = ScrollReport { SB_THUMBTRACK, position };
    }
    return result;
}

std::vector<ScrollReport> ScrollTracker::release()
{
    std::vector<ScrollReport> reports;
    if (!active())
        return reports;
    if (m_pressed == ScrollPart::Thumb)
        reports.push_back({ SB_THUMBPOSITION, m_dragPosition });
    reports.push_back({ SB_ENDSCROLL, 0 });
    m_pressed = ScrollPart::None;
    m_pressedInside = false;
    return reports;
}

}
