// Taking the host's real pixels for a repaint of the whole 1920x1080
// screen, as the overlay's stand-in does (the host's windows read one by
// one from their off-screen contents through shared memory), against one
// XShmGetImage of the whole root window, on a virtual X server with one
// window over the screen. Most of both is the X server's work, so both are
// timed by the clock on the wall, alternately in the same run; checked once
// that both read the same pixels.
#include "tests/e2e/XvfbDisplay.h"
// Named before Xlib makes None a macro.
constexpr auto NoWindowManager = desktop::testing::WindowManager::Absent;

#include "desktop/overlay/HostPixels.h"

#include <benchmark/benchmark.h>

#include <X11/Xutil.h>

#include <chrono>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

using Clock = std::chrono::steady_clock;

// A window over the screen holding a pattern that no two rows share.
Window showPattern(Display* display)
{
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, Width, Height, 0, 0, 0);
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
    XMapWindow(display, window);
    std::vector<uint32_t> pattern(size_t(Width) * Height);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    XImage* image = XCreateImage(display, DefaultVisual(display, 0), 24, ZPixmap, 0,
        reinterpret_cast<char*>(pattern.data()), Width, Height, 32, Width * 4);
    XPutImage(display, window, DefaultGC(display, 0), image, 0, 0, 0, 0, Width, Height);
    image->data = nullptr;
    XDestroyImage(image);
    XSync(display, False);
    return window;
}

struct RootReader {
    XShmSegmentInfo shm {};
    XImage* image = nullptr;
};

bool openRootReader(Display* display, RootReader& reader)
{
    reader.image = XShmCreateImage(
        display, DefaultVisual(display, 0), 24, ZPixmap, nullptr, &reader.shm, Width, Height);
    reader.shm.shmid = shmget(IPC_PRIVATE, size_t(reader.image->bytes_per_line) * Height, IPC_CREAT | 0600);
    reader.shm.shmaddr = reader.image->data = static_cast<char*>(shmat(reader.shm.shmid, nullptr, 0));
    shmctl(reader.shm.shmid, IPC_RMID, nullptr);
    reader.shm.readOnly = False;
    return XShmAttach(display, &reader.shm);
}

void BM_RealPixelsOfTheWholeScreen(benchmark::State& state)
{
    std::string error;
    auto server = desktop::testing::XvfbDisplay::start(Width, Height, NoWindowManager, error);
    if (!server) {
        state.SkipWithError(("no virtual X server: " + error).c_str());
        return;
    }
    Display* display = XOpenDisplay(server->name().c_str());
    auto host = display ? desktop::HostPixels::open(display, Width, Height, error) : nullptr;
    RootReader root;
    if (!host || !openRootReader(display, root)) {
        state.SkipWithError(("the X server cannot be read: " + error).c_str());
        return;
    }
    showPattern(display);
    std::vector<uint32_t> pixels(size_t(Width) * Height);

    host->read({ 0, 0, Width, Height }, pixels.data(), Width);
    XShmGetImage(display, DefaultRootWindow(display), root.image, 0, 0, AllPlanes);
    for (int y = 0; y < Height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(root.image->data + size_t(y) * root.image->bytes_per_line);
        for (int x = 0; x < Width; ++x) {
            if ((row[x] & 0xFFFFFF) != pixels[size_t(y) * Width + x]) {
                state.SkipWithError("the real pixels differ from the root's");
                return;
            }
        }
    }

    Clock::duration reference {};
    Clock::duration measured {};
    for (auto _ : state) {
        auto start = Clock::now();
        XShmGetImage(display, DefaultRootWindow(display), root.image, 0, 0, AllPlanes);
        auto middle = Clock::now();
        host->read({ 0, 0, Width, Height }, pixels.data(), Width);
        auto end = Clock::now();
        benchmark::DoNotOptimize(pixels.data());
        reference += middle - start;
        measured += end - middle;
    }
    state.counters["ratio"] = double(measured.count()) / double(reference.count());
    state.counters["XShmGetImage_ms"] = std::chrono::duration<double, std::milli>(reference).count() / state.iterations();
    state.counters["real_pixels_ms"] = std::chrono::duration<double, std::milli>(measured).count() / state.iterations();
    host.reset();
    XShmDetach(display, &root.shm);
    XCloseDisplay(display);
    shmdt(root.shm.shmaddr);
}
BENCHMARK(BM_RealPixelsOfTheWholeScreen)->Unit(benchmark::kMillisecond)->Iterations(50);

}

BENCHMARK_MAIN();
