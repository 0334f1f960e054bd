// ORVEN drawn with the pen over the desktop (`orven --overlay`) on a
// 1920 x 1080 virtual X display (Xvfb) without a compositing manager, over
// the tests' presentation program covering the screen, as a person draws
// with a 1000 Hz mouse (see bench/support/PenSession.h); and the windowed
// session drawn the same way in the same run. ORVEN's CPU time per move
// of each (all of its threads, from /proc) against cairo drawing the same
// segment ("overlay_ratio", "windowed_ratio"), and the overlay's against
// the windowed session's ("ratio"; at most 1 is the goal). Skipped, saying
// why, where Xvfb is missing.
#include "bench/support/CpuRatio.h"
#include "bench/support/PenSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

using namespace benchsupport;

namespace {

constexpr uint32_t FirstPage = 0x2040C0; // the presenter's first page, as it paints it

// Whether the presenter shows its first page, waiting up to ten seconds.
bool presenterShows(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    bool shows = false;
    for (int turn = 0; turn < 500 && !shows; ++turn) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), PenScreenWidth / 2, PenScreenHeight / 2, 1,
            1, AllPlanes, ZPixmap);
        shows = image && (XGetPixel(image, 0, 0) & 0xFFFFFF) == FirstPage;
        if (image)
            XDestroyImage(image);
        if (!shows)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    return shows;
}

std::optional<PenSessionResult> drawOnANewDisplay(
    const PenSessionKind& kind, bool overThePresenter, std::string& error)
{
    auto display = desktop::testing::XvfbDisplay::start(
        PenScreenWidth, PenScreenHeight, desktop::testing::WindowManager::Absent, error);
    if (!display)
        return std::nullopt;
    if (overThePresenter
        && (!display->launch({ ORVEN_PRESENTER }, "/dev/null") || !presenterShows(display->name()))) {
        error = "the presentation program did not show";
        return std::nullopt;
    }
    return drawInPenSession(*display, ORVEN_BINARY, kind, error);
}

void OverlayPenStrokeAgainstWindowed(benchmark::State& state)
{
    for (auto _ : state) {
        std::string error;
        auto windowed = drawOnANewDisplay({ { "--screen", "1920x1080" }, "ORVEN" }, false, error);
        auto overlay = windowed ? drawOnANewDisplay({ { "--overlay" }, "ORVEN overlay" }, true, error) : std::nullopt;
        if (!overlay) {
            state.SkipWithError(("skipped: " + error).c_str());
            return;
        }
        std::vector<ScreenPoint> watched = windowed->watched;
        watched.insert(watched.end(), overlay->watched.begin(), overlay->watched.end());
        bool inked = false;
        double reference = cairoStrokeNs(watched, inked);
        if (!inked) {
            state.SkipWithError("a watched move left no ink in cairo's image");
            return;
        }
        CpuRatio againstWindowed;
        againstWindowed.addOurs(overlay->strokeCpuNs);
        againstWindowed.addReference(windowed->strokeCpuNs);
        againstWindowed.report(state, PenMoves);
        state.counters["overlay_ratio"] = overlay->strokeCpuNs / reference;
        state.counters["windowed_ratio"] = windowed->strokeCpuNs / reference;
        state.counters["cairo_ns"] = reference / PenMoves;
        state.counters["overlay_ink_shown_p50_ms"] = overlay->latenciesMs[overlay->latenciesMs.size() / 2];
        state.counters["windowed_ink_shown_p50_ms"] = windowed->latenciesMs[windowed->latenciesMs.size() / 2];
        state.counters["overlay_idle_cpu_ms_per_s"] = overlay->idleCpuNs / 1e6;
    }
}
BENCHMARK(OverlayPenStrokeAgainstWindowed)->Iterations(1)->Unit(benchmark::kSecond);

}
