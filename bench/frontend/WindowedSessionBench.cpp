// ORVEN drawn with the pen in a windowed session on a 1920 x 1080 virtual X
// display (Xvfb), as a person draws with a 1000 Hz mouse (see
// bench/support/PenSession.h):
// - ORVEN's CPU time per move (all of its threads, from /proc), against
//   cairo drawing the same segment into an image of the screen's size
//   (thread CPU time, the same 5000 segments, each stroked alone);
// - how long after a move its ink shows in the window (every 53rd move is
//   watched), against the refresh interval of the display, and how many
//   watched moves waited for more than one refresh;
// - ORVEN's CPU time in a second without input.
// Skipped, saying why, where Xvfb is missing.
#include "bench/support/CpuRatio.h"
#include "bench/support/PenSession.h"

#include <algorithm>
#include <benchmark/benchmark.h>

using namespace benchsupport;

namespace {

void WindowedPenStrokeAgainstCairo(benchmark::State& state)
{
    for (auto _ : state) {
        std::string error;
        auto display = desktop::testing::XvfbDisplay::start(
            PenScreenWidth, PenScreenHeight, desktop::testing::WindowManager::Absent, error);
        if (!display) {
            state.SkipWithError(("skipped: " + error).c_str());
            return;
        }
        auto session = drawInPenSession(*display, ORVEN_BINARY, { { "--screen", "1920x1080" }, "ORVEN" }, error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        bool inked = false;
        CpuRatio ratio;
        ratio.addOurs(session->strokeCpuNs);
        ratio.addReference(cairoStrokeNs(session->watched, inked));
        if (!inked) {
            state.SkipWithError("a watched move left no ink in cairo's image");
            return;
        }
        const std::vector<double>& latencies = session->latenciesMs;
        ratio.report(state, PenMoves);
        state.counters["ink_shown_p50_ms"] = latencies[latencies.size() / 2];
        state.counters["ink_shown_p95_ms"] = latencies[latencies.size() * 95 / 100];
        state.counters["ink_shown_max_ms"] = latencies.back();
        state.counters["refresh_ms"] = RefreshMs;
        state.counters["within_refresh"]
            = double(std::count_if(latencies.begin(), latencies.end(), [](double ms) { return ms <= RefreshMs; }))
            / double(latencies.size());
        // A frame is made at most once a refresh, so a move taken just
        // after one waits for the next, and its ink shows a refresh plus
        // the making of that frame later; none may wait for a second.
        state.counters["ink_after_two_refreshes"] = double(
            std::count_if(latencies.begin(), latencies.end(), [](double ms) { return ms > 2 * RefreshMs; }));
        state.counters["idle_cpu_ms_per_s"] = session->idleCpuNs / 1e6;
    }
}
BENCHMARK(WindowedPenStrokeAgainstCairo)->Iterations(1)->Unit(benchmark::kSecond);

}
