// The steady clock of a display's refreshes that a front end keeps its
// frames to, so that it shows at most one frame a refresh and the session
// takes the input that comes meanwhile in one go.
#pragma once

#include <chrono>
#include <optional>

namespace desktop {

class FrameClock {
public:
    // What a display that does not say refreshes at.
    static constexpr double DefaultRefreshRate = 60;

    // `hertz` not above zero stands for the default rate.
    explicit FrameClock(double hertz = DefaultRefreshRate) { setRefreshRate(hertz); }
    void setRefreshRate(double hertz);

    // Notes a frame shown now.
    void frameShown();
    // Whether a frame was shown since the clock started.
    bool running() const { return m_nextFrame.has_value(); }
    // How long until the next frame is due; zero when it is now.
    std::chrono::microseconds timeToNextFrame() const;
    std::chrono::steady_clock::duration refreshInterval() const { return m_refresh; }

private:
    using Clock = std::chrono::steady_clock;

    Clock::duration m_refresh {};
    std::optional<Clock::time_point> m_nextFrame;
};

}
