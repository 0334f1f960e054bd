#include "desktop/frontend/FrameClock.h"

namespace desktop {

void FrameClock::setRefreshRate(double hertz)
{
    if (!(hertz > 0))
        hertz = DefaultRefreshRate;
    m_refresh = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / hertz));
}

// Frames keep to a steady clock of refreshes, as a display's own refresh
// does: the next is due one refresh after the one this frame belongs to,
// so neither the time showing takes nor a late wake-up makes every frame
// later; after an idle spell the clock starts anew.
void FrameClock::frameShown()
{
    Clock::time_point now = Clock::now();
    bool inItsRefresh = m_nextFrame && now >= *m_nextFrame && now - *m_nextFrame < m_refresh;
    m_nextFrame = (inItsRefresh ? *m_nextFrame : now) + m_refresh;
}

std::chrono::microseconds FrameClock::timeToNextFrame() const
{
    Clock::time_point now = Clock::now();
    if (!m_nextFrame || now >= *m_nextFrame)
        return {};
    return std::chrono::duration_cast<std::chrono::microseconds>(*m_nextFrame - now) + std::chrono::microseconds(1);
}

}
