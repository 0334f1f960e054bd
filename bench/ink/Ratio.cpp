/*
 * Publishes the two summed CPU times as counters per unit of work, together with their ratio.
 */
#include "bench/ink/Ratio.h"

namespace inkbench {

void Ratio::report(benchmark::State& state, double unitsPerTurn, const std::string& prefix) const
{
    const double units = double(state.iterations()) * unitsPerTurn;
    // Without iterations or reference time no counter is set, which keeps both divisors above
    // zero.
    if (units <= 0 || m_referenceNs <= 0)
        return;
    const double oursNs = double(m_oursNs) / units;
    const double referenceNs = double(m_referenceNs) / units;
    state.counters[prefix + "ours_ns"] = oursNs;
    state.counters[prefix + "reference_ns"] = referenceNs;
    state.counters[prefix + "ratio"] = oursNs / referenceNs;
}

}
