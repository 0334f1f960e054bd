#include "desktop/frontend/FrameClock.h"

#include <gtest/gtest.h>
#include <thread>

namespace desktop {
namespace {

    using namespace std::chrono_literals;

    TEST(FrameClock, AFrameIsDueAtOnceThenOneRefreshLaterAndAgainAtOnceAfterAnIdleSpell)
    {
        // A slow rate, so that a loaded machine's pauses between the steps
        // stay well inside one refresh.
        FrameClock clock(2);
        EXPECT_EQ(clock.timeToNextFrame(), 0us);
        EXPECT_FALSE(clock.running());

        clock.frameShown();
        EXPECT_TRUE(clock.running());
        EXPECT_GT(clock.timeToNextFrame(), 0us);
        EXPECT_LE(clock.timeToNextFrame(), 500001us);

        std::this_thread::sleep_for(600ms);
        EXPECT_EQ(clock.timeToNextFrame(), 0us);
        clock.frameShown(); // the clock starts anew from here
        EXPECT_GT(clock.timeToNextFrame(), 0us);
    }

    TEST(FrameClock, ARateTheDisplayDoesNotSayIsSixtyHertz)
    {
        for (double hertz : { 0.0, -5.0 }) {
            FrameClock clock(hertz);
            EXPECT_EQ(clock.refreshInterval(), FrameClock(FrameClock::DefaultRefreshRate).refreshInterval());
        }
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(FrameClock(50).refreshInterval()), 20000us);
    }

}
}
