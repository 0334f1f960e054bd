// Our work's CPU time over a reference's, both timed on this thread in the
// same run (so that other work on the machine does not count) and taken
// turn about in every iteration, so that both see the same machine and
// caches ("ratio"; below 1 is cheaper).
#pragma once

#include <benchmark/benchmark.h>
#include <ctime>

namespace benchsupport {

// CPU time of the calling thread in nanoseconds.
inline double threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

class CpuRatio {
public:
    template<class Work> void timeOurs(Work&& work) { m_ours += timeOf(work); }
    template<class Work> void timeReference(Work&& work) { m_reference += timeOf(work); }
    // Times measured elsewhere: another process's CPU, a chosen turn.
    void addOurs(double nanoseconds) { m_ours += nanoseconds; }
    void addReference(double nanoseconds) { m_reference += nanoseconds; }

    // Counters "ours_ns" and "reference_ns" per unit and "ratio", where
    // each side did `units` units in all.
    void report(benchmark::State& state, double units) const
    {
        if (units <= 0 || m_reference <= 0)
            return;
        state.counters["ours_ns"] = m_ours / units;
        state.counters["reference_ns"] = m_reference / units;
        state.counters["ratio"] = m_ours / m_reference;
    }

    // The same, where each timed turn did `unitsPerTurn` units (segments,
    // squares, clears) and there was one turn an iteration.
    void reportPerTurn(benchmark::State& state, double unitsPerTurn) const
    {
        report(state, double(state.iterations()) * unitsPerTurn);
    }

private:
    template<class Work> static double timeOf(Work& work)
    {
        double start = threadCpuNs();
        work();
        return threadCpuNs() - start;
    }

    double m_ours = 0;
    double m_reference = 0;
};

}
