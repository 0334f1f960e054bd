// ORVEN drawn with the pen over the desktop (`orven --overlay`) on a
// 1920 x 1080 virtual X display (Xvfb) without a compositing manager, over
// the tests' presentation program covering the screen, as a person draws
// with a 1000 Hz mouse (see bench/support/PenSession.h); and the windowed
// session drawn the same way in the same run. ORVEN's CPU time per move
// of each (all of its threads, from /proc) against cairo drawing the same
// segment ("overlay_ratio", "windowed_ratio"), and the overlay's against
// the windowed session's ("ratio"; at most 1 is the goal), the middle of
// three rounds taken turn about. Skipped, saying why, where Xvfb is
// missing.
#include "bench/support/CpuRatio.h"
#include "bench/support/PenSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

using namespace benchsupport;

namespace {

constexpr uint32_t FirstPage = 0x2040C0; // the presenter's first page, as it paints it
constexpr int Rounds = 3;

// Whether the presenter shows its first page, waiting up to ten seconds.
bool presenterShows(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    bool shows = false;
    for (int turn = 0; turn < 500 && !shows; ++turn) {
        XImage* image = XGetImage(
            display, DefaultRootWindow(display), PenScreenWidth / 2, PenScreenHeight / 2, 1, 1, AllPlanes, ZPixmap);
        shows = image && (XGetPixel(image, 0, 0) & 0xFFFFFF) == FirstPage;
        if (image)
            XDestroyImage(image);
        if (!shows)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    return shows;
}

enum class Beneath {
    Nothing, // the bare root window
    Presenter, // the presentation program over the screen
};

std::optional<PenSessionResult> drawOnANewDisplay(const PenSessionKind& kind, Beneath beneath, std::string& error)
{
    auto display = desktop::testing::XvfbDisplay::start(
        PenScreenWidth, PenScreenHeight, desktop::testing::WindowManager::Absent, error);
    if (!display)
        return std::nullopt;
    if (beneath == Beneath::Presenter
        && (!display->launch({ ORVEN_PRESENTER }, "/dev/null") || !presenterShows(display->name()))) {
        error = "the presentation program did not show";
        return std::nullopt;
    }
    return drawInPenSession(*display, ORVEN_BINARY, kind, error);
}

// The session of the middle cost of `rounds`.
const PenSessionResult& middle(std::vector<PenSessionResult>& rounds)
{
    std::sort(rounds.begin(), rounds.end(),
        [](const PenSessionResult& a, const PenSessionResult& b) { return a.strokeCpuNs < b.strokeCpuNs; });
    return rounds[rounds.size() / 2];
}

void OverlayPenStrokeAgainstWindowed(benchmark::State& state)
{
    const PenSessionKind windowedKind { { "--screen", "1920x1080" }, "ORVEN" };
    const PenSessionKind overlayKind { { "--overlay" }, "ORVEN overlay" };
    for (auto _ : state) {
        // Turn about, so that both see the machine as it is; the middle
        // round of each counts.
        std::vector<PenSessionResult> windowedRounds;
        std::vector<PenSessionResult> overlayRounds;
        std::vector<ScreenPoint> watched;
        for (int round = 0; round < Rounds; ++round) {
            std::string error;
            auto windowed = drawOnANewDisplay(windowedKind, Beneath::Nothing, error);
            auto overlay = windowed ? drawOnANewDisplay(overlayKind, Beneath::Presenter, error) : std::nullopt;
            if (!overlay) {
                state.SkipWithError(("skipped: " + error).c_str());
                return;
            }
            for (const PenSessionResult* session : { &*windowed, &*overlay })
                watched.insert(watched.end(), session->watched.begin(), session->watched.end());
            windowedRounds.push_back(std::move(*windowed));
            overlayRounds.push_back(std::move(*overlay));
        }
        bool inked = false;
        double reference = cairoStrokeNs(watched, inked);
        if (!inked) {
            state.SkipWithError("a watched move left no ink in cairo's image");
            return;
        }
        const PenSessionResult& windowed = middle(windowedRounds);
        const PenSessionResult& overlay = middle(overlayRounds);
        CpuRatio againstWindowed;
        againstWindowed.addOurs(overlay.strokeCpuNs);
        againstWindowed.addReference(windowed.strokeCpuNs);
        againstWindowed.report(state, PenMoves);
        state.counters["overlay_ratio"] = overlay.strokeCpuNs / reference;
        state.counters["windowed_ratio"] = windowed.strokeCpuNs / reference;
        state.counters["cairo_ns"] = reference / PenMoves;
        state.counters["overlay_ink_shown_p50_ms"] = overlay.latenciesMs[overlay.latenciesMs.size() / 2];
        // As in the window, no watched move may wait for a second frame.
        state.counters["overlay_ink_after_two_refreshes"] = double(std::count_if(
            overlay.latenciesMs.begin(), overlay.latenciesMs.end(), [](double ms) { return ms > 2 * RefreshMs; }));
        state.counters["windowed_ink_shown_p50_ms"] = windowed.latenciesMs[windowed.latenciesMs.size() / 2];
        state.counters["overlay_idle_cpu_ms_per_s"] = overlay.idleCpuNs / 1e6;
    }
}
BENCHMARK(OverlayPenStrokeAgainstWindowed)->Iterations(1)->Unit(benchmark::kSecond);

}
