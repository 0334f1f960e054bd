// Graphics figures, each the time of our call over the time of a reference
// doing the same work in the same run ("ratio"; below 1 is faster).
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Runs `ours` and `reference` alternately, `batch` times each per
// iteration, and reports both and their ratio.
template<class Ours, class Reference> void compare(benchmark::State& state, int batch, Ours ours, Reference reference)
{
    Clock::duration oursTime {}, referenceTime {};
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < batch; ++i)
            ours();
        auto middle = Clock::now();
        for (int i = 0; i < batch; ++i)
            reference();
        auto end = Clock::now();
        oursTime += middle - start;
        referenceTime += end - middle;
    }
    const double runs = double(state.iterations()) * batch;
    const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / runs;
    const double referenceNs = std::chrono::duration<double, std::nano>(referenceTime).count() / runs;
    state.counters["ours_ns"] = oursNs;
    state.counters["reference_ns"] = referenceNs;
    state.counters["ratio"] = oursNs / referenceNs;
}

constexpr int Width = 1920;
constexpr int Height = 1080;

void fillScreenWithNoise(HDC dc)
{
    for (int y = 0; y < Height; y += 7)
        for (int x = 0; x < Width; x += 5)
            SetPixel(dc, x, y, RGB(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
}

// A full-size true-colour screen of noise beside a compatible memory
// context and a bitmap of the screen's size, not yet selected into it.
struct NoisyScreen {
    NoisyScreen()
    {
        gdi::createDisplay(Width, Height, 32);
        screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        fillScreenWithNoise(screen);
        memory = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, Width, Height);
    }
    ~NoisyScreen()
    {
        DeleteObject(bitmap);
        DeleteDC(memory);
        DeleteDC(screen);
    }
    NoisyScreen(const NoisyScreen&) = delete;
    NoisyScreen& operator=(const NoisyScreen&) = delete;

    HDC screen;
    HDC memory;
    HBITMAP bitmap;
};

void ScreenCopyAgainstMemcpy(benchmark::State& state)
{
    NoisyScreen noisy;
    HDC screen = noisy.screen, memory = noisy.memory;
    HGDIOBJ old = SelectObject(memory, noisy.bitmap);
    std::vector<uint8_t> from(size_t(Width) * Height * 4, 1), to(from.size());
    compare(
        state, 1, [&] { BitBlt(memory, 0, 0, Width, Height, screen, 0, 0, SRCCOPY); },
        [&] {
            std::memcpy(to.data(), from.data(), from.size());
            benchmark::DoNotOptimize(to.data());
        });
    SelectObject(memory, old);
}
BENCHMARK(ScreenCopyAgainstMemcpy)->Unit(benchmark::kMillisecond);

// One segment of a stroke as the pen tool draws it: a fresh display
// context, the strip's place excluded, one MoveTo/LineTo, all undone.
void StrokeSegmentAgainstCairo(benchmark::State& state)
{
    const int width = int(state.range(0));
    gdi::createDisplay(Width, Height, 32);
    HPEN pen = CreatePen(PS_INSIDEFRAME, width, RGB(255, 0, 0));
    const RECT strip { 600, 0, 1320, 24 };
    const POINT from { 500, 400 }, to { 516, 412 }; // 20 pixels long
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    cairo_set_source_rgb(cr, 1, 0, 0);
    compare(
        state, 1000,
        [&] {
            HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
            HGDIOBJ old = SelectObject(dc, pen);
            ExcludeClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
            MoveTo(dc, from.x, from.y);
            LineTo(dc, to.x, to.y);
            SelectObject(dc, old);
            DeleteDC(dc);
        },
        [&] {
            cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
            cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
            cairo_stroke(cr);
        });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    DeleteObject(pen);
}
BENCHMARK(StrokeSegmentAgainstCairo)->Arg(3)->Arg(20)->Unit(benchmark::kMicrosecond);

void ScreenToDibAgainstPlainLoop(benchmark::State& state)
{
    NoisyScreen noisy;
    HDC screen = noisy.screen, memory = noisy.memory;
    HBITMAP bitmap = noisy.bitmap;
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, Width, Height, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    const size_t stride = ((24 * Width + 31) / 32) * 4;
    std::vector<uint8_t> dib(stride * Height);
    std::vector<uint32_t> pixels(size_t(Width) * Height, 0x00123456);
    compare(
        state, 1, [&] { GetDIBits(screen, bitmap, 0, Height, dib.data(), &info, DIB_RGB_COLORS); },
        [&] {
            for (int y = 0; y < Height; ++y) {
                const uint32_t* row = pixels.data() + size_t(y) * Width;
                uint8_t* out = dib.data() + size_t(Height - 1 - y) * stride;
                for (int x = 0; x < Width; ++x) {
                    uint32_t value = row[x];
                    out[x * 3] = uint8_t(value);
                    out[x * 3 + 1] = uint8_t(value >> 8);
                    out[x * 3 + 2] = uint8_t(value >> 16);
                }
            }
            benchmark::DoNotOptimize(dib.data());
        });
}
BENCHMARK(ScreenToDibAgainstPlainLoop)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
