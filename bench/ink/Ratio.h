// The time of our work over the time of a reference doing comparable work,
// both measured in the same run, taken turn about in every iteration so
// that both see the same machine ("ratio"; below 1 is faster).
#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace inkbench {

class Ratio {
public:
    using Clock = std::chrono::steady_clock;

    template<class Work> void timeOurs(Work&& work) { m_ours += timeOf(work); }
    template<class Work> void timeReference(Work&& work) { m_reference += timeOf(work); }

    // Counters "ours_ns" and "reference_ns" per unit (each timed turn did
    // `unitsPerTurn` units: segments, squares, clears) and "ratio".
    void report(benchmark::State& state, double unitsPerTurn, const std::string& prefix = {}) const;

private:
    template<class Work> static Clock::duration timeOf(Work& work)
    {
        Clock::time_point start = Clock::now();
        work();
        return Clock::now() - start;
    }

    Clock::duration m_ours {};
    Clock::duration m_reference {};
};

}
