// The time of our work over the time of a reference doing the same work,
// both measured in the same run on the thread's own CPU clock (so that
// other work on the machine does not count), taken turn about in every
// iteration so that both see the same caches ("ratio"; below 1 is faster).
#pragma once

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <time.h>

namespace inkbench {

class Ratio {
public:
    template<class Work> void timeOurs(Work&& work) { m_oursNs += timeOf(work); }
    template<class Work> void timeReference(Work&& work) { m_referenceNs += timeOf(work); }

    // Counters "ours_ns" and "reference_ns" per unit (each timed turn did
    // `unitsPerTurn` units: segments, squares, clears) and "ratio".
    void report(benchmark::State& state, double unitsPerTurn, const std::string& prefix = {}) const;

private:
    static int64_t threadNs()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    template<class Work> static int64_t timeOf(Work& work)
    {
        int64_t start = threadNs();
        work();
        return threadNs() - start;
    }

    int64_t m_oursNs = 0;
    int64_t m_referenceNs = 0;
};

}
