// One frame after a stroke segment changed the screen, against one frame
// of the whole screen, both through the same way of presenting on a
// 1920 x 1080 x 32 screen: the window's surface and a streaming texture
// (SDL's software renderer, as a machine without a GPU has it), each at
// zoom 1 and 2. SDL runs on its display-less "dummy" driver, which keeps
// the window's pixels in memory, so the figures count our copying and
// SDL's, in this thread, and not a display server's.
#include "bench/support/CpuRatio.h"
#include "desktop/Desktop.h"
#include "desktop/frontend/FrameCollector.h"
#include "desktop/frontend/ScreenMirror.h"
#include "desktop/frontend/SdlSurfacePresenter.h"
#include "desktop/frontend/SdlTexturePresenter.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Session.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace benchsupport;

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

enum class Path { Surface, Texture };

// The screen of a session, a window of the dummy driver showing it at a
// zoom, and the way of presenting under test.
class FrameSetup {
public:
    FrameSetup(Path path, int zoom)
        : m_placement(Width, Height, Width * zoom, Height * zoom)
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            m_error = SDL_GetError();
            return;
        }
        m_window = SDL_CreateWindow("bench", 0, 0, Width * zoom, Height * zoom, SDL_WINDOW_HIDDEN);
        if (!m_window) {
            m_error = SDL_GetError();
            return;
        }
        if (path == Path::Surface)
            m_presenter = desktop::SdlSurfacePresenter::create(m_window, m_error);
        else
            m_presenter = desktop::SdlTexturePresenter::create(m_window, Width, Height, m_error);
        m_windowsDirectory
            = (std::filesystem::temp_directory_path() / ("orven-frame-bench-" + std::to_string(getpid()))).string();
        if (m_presenter && !desktop::startDesktop({ Width, Height, 32, m_windowsDirectory }, m_error))
            m_presenter.reset();
        if (!m_presenter)
            return;
        m_desktop = true;
        user::runUntilIdle();
        m_frames.emplace(Width, Height);
        m_mirror.emplace(Width, Height);
        wholeFrame();
    }
    ~FrameSetup()
    {
        m_presenter.reset();
        if (m_desktop)
            desktop::endDesktop();
        if (m_window)
            SDL_DestroyWindow(m_window);
        SDL_Quit();
        std::filesystem::remove_all(m_windowsDirectory);
    }

    bool ready() const { return m_presenter != nullptr; }
    const std::string& error() const { return m_error; }

    // A segment of ORVEN's default pen (3 pixels, black) drawn straight
    // onto the screen, somewhere new each time.
    void drawSegment()
    {
        int x = 100 + (m_segments * 7) % 1700;
        int y = 200 + (m_segments * 7) / 1700 * 9 % 800;
        ++m_segments;
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
        HGDIOBJ previous = SelectObject(screen, pen);
        MoveTo(screen, x, y);
        LineTo(screen, x + 6, y + 3);
        SelectObject(screen, previous);
        DeleteObject(pen);
        DeleteDC(screen);
    }

    // What changed, collected, read back and shown.
    void changedFrame()
    {
        m_frames->collect();
        show(m_frames->take());
    }

    void wholeFrame()
    {
        m_frames->collect();
        m_frames->take();
        show({ { { 0, 0, Width, Height } }, {} });
    }

    // The window's pixels as shown.
    std::vector<uint32_t> windowPixels() const
    {
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        std::vector<uint32_t> pixels;
        if (!surface)
            return pixels;
        for (int y = 0; y < surface->h; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch);
            pixels.insert(pixels.end(), row, row + surface->w);
        }
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFF;
        return pixels;
    }

private:
    void show(const desktop::Frame& frame)
    {
        m_mirror->update(frame);
        std::string error;
        m_presenter->show(*m_mirror, frame.damage, m_placement, error);
    }

    SDL_Window* m_window = nullptr;
    std::unique_ptr<desktop::SdlPresenter> m_presenter;
    std::optional<desktop::FrameCollector> m_frames;
    std::optional<desktop::ScreenMirror> m_mirror;
    desktop::ScreenPlacement m_placement;
    std::string m_windowsDirectory;
    std::string m_error;
    bool m_desktop = false;
    int m_segments = 0;
};

void FrameAfterOneSegment(benchmark::State& state, Path path, int zoom)
{
    FrameSetup setup(path, zoom);
    if (!setup.ready()) {
        state.SkipWithError(setup.error().c_str());
        return;
    }
    // The frame of the change shows what a whole frame shows.
    setup.drawSegment();
    setup.changedFrame();
    std::vector<uint32_t> changed = setup.windowPixels();
    setup.wholeFrame();
    if (changed.empty() || changed != setup.windowPixels()) {
        state.SkipWithError("the frame of the change shows other pixels than a whole frame");
        return;
    }
    CpuRatio ratio;
    for (auto _ : state) {
        setup.drawSegment();
        ratio.timeOurs([&] { setup.changedFrame(); });
        ratio.timeReference([&] { setup.wholeFrame(); });
    }
    ratio.report(state, double(state.iterations()));
}

BENCHMARK_CAPTURE(FrameAfterOneSegment, surface_zoom1, Path::Surface, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameAfterOneSegment, surface_zoom2, Path::Surface, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameAfterOneSegment, texture_zoom1, Path::Texture, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameAfterOneSegment, texture_zoom2, Path::Texture, 2)->Unit(benchmark::kMicrosecond);

}
