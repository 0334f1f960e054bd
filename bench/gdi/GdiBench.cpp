// Graphics figures, each the time of our call over the time of a reference
// doing the same work in the same run ("ratio"; below 1 is faster).
#include "bench/support/CairoPen.h"
#include "bench/support/StrokeCheck.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cstring>
#include <time.h>
#include <vector>

namespace {

constexpr int Repetitions = 5;

// The thread's own CPU time, so that other work on the machine does not count.
int64_t threadNs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Runs `ours` and `reference` alternately, `batch` times each per
// iteration, and reports both and their ratio.
template<class Ours, class Reference> void compare(benchmark::State& state, int batch, Ours ours, Reference reference)
{
    int64_t oursNs = 0, referenceNs = 0;
    for (auto _ : state) {
        const int64_t start = threadNs();
        for (int i = 0; i < batch; ++i)
            ours();
        const int64_t middle = threadNs();
        for (int i = 0; i < batch; ++i)
            reference();
        const int64_t end = threadNs();
        oursNs += middle - start;
        referenceNs += end - middle;
    }
    const double runs = double(state.iterations()) * batch;
    state.counters["ours_ns"] = double(oursNs) / runs;
    state.counters["reference_ns"] = double(referenceNs) / runs;
    state.counters["ratio"] = referenceNs > 0 ? double(oursNs) / double(referenceNs) : 0;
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

// A bottom-up 24-bit DIB of the screen's size, as GetDIBits writes it.
struct ScreenDib {
    ScreenDib()
    {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = Width;
        info.bmiHeader.biHeight = Height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
    }
    static constexpr size_t stride = ((24 * Width + 31) / 32) * 4;
    BITMAPINFO info {};
    std::vector<uint8_t> bits = std::vector<uint8_t>(stride * Height);
};

// The reference's conversion: 0x00RRGGBB rows, top first, into the DIB.
void convertRows(const std::vector<uint32_t>& pixels, ScreenDib& dib)
{
    for (int y = 0; y < Height; ++y) {
        const uint32_t* row = pixels.data() + size_t(y) * Width;
        uint8_t* out = dib.bits.data() + size_t(Height - 1 - y) * ScreenDib::stride;
        for (int x = 0; x < Width; ++x) {
            uint32_t value = row[x];
            out[x * 3] = uint8_t(value);
            out[x * 3 + 1] = uint8_t(value >> 8);
            out[x * 3 + 2] = uint8_t(value >> 16);
        }
    }
}

// Whether the bitmap, which no context holds, has the screen's pixels.
bool holdsTheScreen(HDC screen, HBITMAP bitmap)
{
    ScreenDib ours, reference;
    GetDIBits(screen, bitmap, 0, Height, ours.bits.data(), &ours.info, DIB_RGB_COLORS);
    convertRows(benchsupport::screenPixels(Width, Height), reference);
    return ours.bits == reference.bits;
}

void ScreenCopyAgainstMemcpy(benchmark::State& state)
{
    NoisyScreen noisy;
    HDC screen = noisy.screen, memory = noisy.memory;
    HGDIOBJ old = SelectObject(memory, noisy.bitmap);
    std::vector<uint8_t> from(size_t(Width) * Height * 4, 1), to(from.size());
    BitBlt(memory, 0, 0, Width, Height, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    if (!holdsTheScreen(screen, noisy.bitmap)) {
        state.SkipWithError("the copy differs from the screen");
        return;
    }
    old = SelectObject(memory, noisy.bitmap);
    compare(
        state, 1, [&] { BitBlt(memory, 0, 0, Width, Height, screen, 0, 0, SRCCOPY); },
        [&] {
            std::memcpy(to.data(), from.data(), from.size());
            benchmark::DoNotOptimize(to.data());
        });
    SelectObject(memory, old);
}
BENCHMARK(ScreenCopyAgainstMemcpy)->Repetitions(Repetitions)->Unit(benchmark::kMillisecond);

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
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    benchsupport::strokeLikeOurPen(cr, width);
    cairo_set_source_rgb(cr, 1, 0, 0);
    const double offset = benchsupport::cairoOffset(width);
    auto ours = [&] {
        HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        HGDIOBJ old = SelectObject(dc, pen);
        ExcludeClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
        MoveTo(dc, from.x, from.y);
        LineTo(dc, to.x, to.y);
        SelectObject(dc, old);
        DeleteDC(dc);
    };
    auto reference = [&] {
        cairo_move_to(cr, from.x + offset, from.y + offset);
        cairo_line_to(cr, to.x + offset, to.y + offset);
        cairo_stroke(cr);
    };

    // Checked once: the first segment of each against the other.
    const std::vector<uint32_t> before = benchsupport::screenPixels(Width, Height);
    ours();
    reference();
    cairo_surface_flush(surface);
    const std::vector<uint32_t> after = benchsupport::screenPixels(Width, Height);
    const std::string fault = benchsupport::compareStrokes({ before, after, cairo_image_surface_get_data(surface),
                                                               cairo_image_surface_get_stride(surface), Width, Height },
        { from, to }, width, 0xFF0000);
    if (fault.empty())
        compare(state, 1000, ours, reference);
    else
        state.SkipWithError(fault.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    DeleteObject(pen);
}
BENCHMARK(StrokeSegmentAgainstCairo)->Arg(3)->Arg(20)->Repetitions(Repetitions)->Unit(benchmark::kMicrosecond);

void ScreenToDibAgainstPlainLoop(benchmark::State& state)
{
    NoisyScreen noisy;
    HDC screen = noisy.screen, memory = noisy.memory;
    HBITMAP bitmap = noisy.bitmap;
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, Width, Height, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);

    // The reference converts the same pixels, read from the screen once;
    // both must give the same DIB.
    const std::vector<uint32_t> pixels = benchsupport::screenPixels(Width, Height);
    if (!holdsTheScreen(screen, bitmap)) {
        state.SkipWithError("GetDIBits differs from the screen's pixels");
        return;
    }
    ScreenDib ours, reference;
    compare(
        state, 1, [&] { GetDIBits(screen, bitmap, 0, Height, ours.bits.data(), &ours.info, DIB_RGB_COLORS); },
        [&] {
            convertRows(pixels, reference);
            benchmark::DoNotOptimize(reference.bits.data());
        });
}
BENCHMARK(ScreenToDibAgainstPlainLoop)->Repetitions(Repetitions)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
