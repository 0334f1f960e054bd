// How long a headless session takes from its start to its first idle
// moment with one test window, against what no session can avoid: making
// a display of the same size and painting every pixel of it once, as the
// desktop's background does. The ratio shows what the windowing session
// and the window cost on top of that.
#include "desktop/Desktop.h"
#include "desktop/Programs.h"
#include "platform/gdi/Display.h"
#include "platform/user/Session.h"
#include "platform/user/User.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;
constexpr int Depth = 24;

std::string windowsDirectory()
{
    static const std::string directory
        = (std::filesystem::temp_directory_path() / ("orven-bench-" + std::to_string(getpid()))).string();
    return directory;
}

void DisplayAndOneFill(benchmark::State& state)
{
    for (auto _ : state) {
        gdi::createDisplay(Width, Height, Depth);
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        HGDIOBJ previous = SelectObject(screen, GetStockObject(GRAY_BRUSH));
        PatBlt(screen, 0, 0, Width, Height, PATCOPY);
        SelectObject(screen, previous);
        DeleteDC(screen);
        uint32_t pixel;
        gdi::readScreenRgb({ Width - 1, Height - 1, Width, Height }, &pixel, 1);
        benchmark::DoNotOptimize(pixel);
        gdi::destroyDisplay();
    }
}
BENCHMARK(DisplayAndOneFill)->Unit(benchmark::kMillisecond);

void SessionToIdleWithTestWindow(benchmark::State& state)
{
    for (auto _ : state) {
        std::string error;
        if (!desktop::startDesktop({ Width, Height, Depth, windowsDirectory() }, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        desktop::ProgramRegistry::the().start(
            "window", { "Bench", "100", "100", "400", "300", "caption", "color=FF8000" }, SW_SHOWNORMAL);
        user::runUntilIdle();
        desktop::endDesktop();
    }
}
BENCHMARK(SessionToIdleWithTestWindow)->Unit(benchmark::kMillisecond);

// Prints the figures and, at the end, each benchmark's time as a ratio
// of the reference measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto reference = m_times.find("DisplayAndOneFill");
        if (reference == m_times.end() || reference->second <= 0)
            return;
        for (const auto& [name, time] : m_times) {
            if (name != reference->first)
                std::printf("%s: %.3f ms, %.2f x DisplayAndOneFill (%.3f ms)\n", name.c_str(), time,
                    time / reference->second, reference->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(windowsDirectory());
    return 0;
}
