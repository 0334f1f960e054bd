#include "bench/ink/Ratio.h"

namespace inkbench {

void Ratio::report(benchmark::State& state, double unitsPerTurn, const std::string& prefix) const
{
    const double units = double(state.iterations()) * unitsPerTurn;
    if (units <= 0 || m_reference.count() <= 0)
        return;
    const double oursNs = std::chrono::duration<double, std::nano>(m_ours).count() / units;
    const double referenceNs = std::chrono::duration<double, std::nano>(m_reference).count() / units;
    state.counters[prefix + "ours_ns"] = oursNs;
    state.counters[prefix + "reference_ns"] = referenceNs;
    state.counters[prefix + "ratio"] = oursNs / referenceNs;
}

}
