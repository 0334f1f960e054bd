/*
 * Turns a bar's length, thickness and range into pixel places, and a dragged thumb's place back
 * into a position. The constructor fixes the arrow, track and thumb sizes that the hit test and
 * both conversions then read.
 */
#include "platform/controls/ScrollBarLayout.h"

#include <algorithm>
#include <cstdint>

namespace controls {

ScrollBarLayout::ScrollBarLayout(int length, int thickness, const ScrollRange& range, ThumbShown shown)
    : m_length(std::max(length, 0))
    , m_arrowSize(std::max(0, std::min(thickness, m_length / 2)))
    , m_thumbSize(m_arrowSize)
    , m_range(range)
{
    // A 40 pixel bar 16 thick leaves a track of 8, too short for its 16 pixel thumb, so it has
    // none.
    m_hasThumb = shown == ThumbShown::Yes && range.maximum > range.minimum && m_thumbSize > 0
        && trackEnd() - trackStart() >= m_thumbSize;
    if (m_hasThumb)
        m_thumbStart = thumbStartFor(range.position);
}

ScrollPart ScrollBarLayout::hit(int along, int thumbStart) const
{
    if (along < 0 || along >= m_length)
        return ScrollPart::None;
    if (along < trackStart())
        return ScrollPart::LineUp;
    if (along >= trackEnd())
        return ScrollPart::LineDown;
    if (!m_hasThumb)
        return ScrollPart::None;
    if (along < thumbStart)
        return ScrollPart::PageUp;
    if (along >= thumbStart + m_thumbSize)
        return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

int ScrollBarLayout::thumbStartFor(int position) const
{
    int64_t range = int64_t(m_range.maximum) - m_range.minimum;
    int64_t room = trackEnd() - trackStart() - m_thumbSize;
    if (range <= 0 || room <= 0)
        return trackStart();
    int64_t offset = std::clamp<int64_t>(int64_t(position) - m_range.minimum, 0, range);
    // Half the range is added to round to nearest: with a track from 16 to 184, a 16 pixel thumb
    // and range 0 to 100, position 50 gives 16 + 7650 / 100 = 92.
    return trackStart() + static_cast<int>((offset * room + range / 2) / range);
}

int ScrollBarLayout::clampThumbStart(int thumbStart) const
{
    // The inner max keeps the upper limit from falling below the lower, which std::clamp does not
    // allow.
    return std::clamp(thumbStart, trackStart(), std::max(trackStart(), trackEnd() - m_thumbSize));
}

int ScrollBarLayout::positionFor(int thumbStart) const
{
    int64_t range = int64_t(m_range.maximum) - m_range.minimum;
    int64_t room = trackEnd() - trackStart() - m_thumbSize;
    if (range <= 0 || room <= 0)
        return m_range.minimum;
    int64_t offset = clampThumbStart(thumbStart) - trackStart();
    return m_range.minimum + static_cast<int>((offset * range + room / 2) / room);
}

}
