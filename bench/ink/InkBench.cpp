// ORVEN's ink on a 1920 x 1080 x 32 screen with twenty other windows open,
// driven by injected input through the message loop, each figure against a
// reference measured in the same run:
// - a stroke of 1000 segments against cairo stroking the same path once;
// - clearing the screen against filling a screen-sized buffer once;
// - the eraser square against one 20 x 20 fill.
#include "bench/ink/InkSession.h"
#include "bench/ink/Ratio.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "res/resource.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using namespace inkbench;

namespace {

constexpr uint32_t kInk = 0x000000; // ORVEN's pen colour unless the settings say otherwise
constexpr int kSegments = 1000;

// A wave across the screen below the strip's row, as a hand draws it:
// moves of 2 to 13 pixels, in every direction but backwards.
std::vector<POINT> strokePath()
{
    std::vector<POINT> path;
    for (int i = 0; i <= kSegments; ++i) {
        double wave = 400 * std::sin(2 * std::numbers::pi * i / 200);
        path.push_back({ int16_t(60 + i * 9 / 5), int16_t(540 + std::lround(wave)) });
    }
    return path;
}

// Cairo stroking a path onto an image surface of the screen's size, as
// sharp as ours: no antialiasing, round caps and joins.
class CairoCanvas {
public:
    explicit CairoCanvas(int lineWidth)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScreenWidth, kScreenHeight))
        , m_cairo(cairo_create(m_surface))
    {
        cairo_set_source_rgb(m_cairo, 1, 1, 1);
        cairo_paint(m_cairo);
        cairo_set_antialias(m_cairo, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_cap(m_cairo, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(m_cairo, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(m_cairo, lineWidth);
        cairo_set_source_rgb(m_cairo, 0, 0, 0);
    }
    ~CairoCanvas()
    {
        cairo_destroy(m_cairo);
        cairo_surface_destroy(m_surface);
    }
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    void stroke(const std::vector<POINT>& path)
    {
        cairo_move_to(m_cairo, path.front().x + 0.5, path.front().y + 0.5);
        for (size_t i = 1; i < path.size(); ++i)
            cairo_line_to(m_cairo, path[i].x + 0.5, path[i].y + 0.5);
        cairo_stroke(m_cairo);
        cairo_surface_flush(m_surface);
    }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
};

std::vector<std::string> penSettings(int width)
{
    return { "Size=" + std::to_string(width) };
}

void skipUnless(benchmark::State& state, bool ran, const InkSession& session, bool checked, const char* what)
{
    if (!ran)
        state.SkipWithError(session.error().c_str());
    else if (!checked)
        state.SkipWithError(what);
}

// The moves of one stroke along `path` after its press, made ready for the
// frame's window.
using StrokeMoves = std::function<std::function<void()>(HWND frame, const std::vector<POINT>& path)>;

// Pen mode, one stroke to see that it leaves ink, then a stroke per
// iteration: the press, the timed moves, the release (not timed), and
// cairo stroking the same path once. The figure is per segment.
void strokeAgainstCairo(benchmark::State& state, const StrokeMoves& strokeMoves)
{
    const int width = int(state.range(0));
    const std::vector<POINT> path = strokePath();
    CairoCanvas cairo(width);
    Ratio ratio;
    bool inked = false;
    InkSession session(penSettings(width));
    bool ran = session.run([&](HWND frame) {
        command(frame, ID_PEN_MODE);
        const std::function<void()> moves = strokeMoves(frame, path);
        auto draw = [&] {
            press(path.front());
            ratio.timeOurs(moves);
            release(path.back());
        };
        draw();
        inked = screenPixel(path[kSegments / 2]) == kInk;
        if (!inked)
            return;
        ratio = {};
        for (auto _ : state) {
            draw();
            ratio.timeReference([&] { cairo.stroke(path); });
        }
    });
    skipUnless(state, ran, session, inked, "the stroke left no ink");
    ratio.report(state, kSegments);
}

// As a person draws: every move is taken by the message loop on a turn of
// its own, the capture sends it to the frame, whose OnMouseMove draws one
// segment, and the idle work of the turn runs.
void StrokeAgainstCairo(benchmark::State& state)
{
    strokeAgainstCairo(state, [](HWND, const std::vector<POINT>& path) {
        return [&path] {
            for (size_t i = 1; i < path.size(); ++i)
                move(path[i]);
        };
    });
}
BENCHMARK(StrokeAgainstCairo)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond);

// Each move sent straight to the frame's window procedure, which hands it
// to OnMouseMove: the segment's own cost, without the input queue, the
// capture's routing and the idle work.
void StrokeSentToFrameAgainstCairo(benchmark::State& state)
{
    strokeAgainstCairo(state, [](HWND frame, const std::vector<POINT>& path) {
        std::vector<LPARAM> clientPoints;
        for (POINT point : path) {
            ::ScreenToClient(frame, &point);
            clientPoints.push_back(MAKELPARAM(uint16_t(point.x), uint16_t(point.y)));
        }
        return [frame, clientPoints] {
            for (size_t i = 1; i < clientPoints.size(); ++i)
                ::SendMessage(frame, WM_MOUSEMOVE, MK_LBUTTON, clientPoints[i]);
        };
    });
}
BENCHMARK(StrokeSentToFrameAgainstCairo)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond);

// The clear button in pen mode: the command posted as the strip's hit test
// posts it, then every window (desktop, twenty windows, the strip, the
// hidden eraser and whiteboard) repaints before the loop is idle again.
void ClearScreenAgainstOneFill(benchmark::State& state)
{
    std::vector<uint32_t> buffer(size_t(kScreenWidth) * kScreenHeight);
    uint32_t value = 0;
    Ratio ratio;
    bool cleared = false;
    InkSession session({});
    bool ran = session.run([&](HWND frame) {
        command(frame, ID_PEN_MODE);
        const std::vector<POINT> path = strokePath();
        press(path.front());
        for (size_t i = 1; i < path.size(); ++i)
            move(path[i]);
        release(path.back());
        bool inked = screenPixel(path[kSegments / 2]) == kInk;
        command(frame, ID_EDIT_CLEAR_ALL);
        cleared = inked && screenPixel(path[kSegments / 2]) != kInk;
        if (!cleared)
            return;
        for (auto _ : state) {
            ratio.timeOurs([&] { command(frame, ID_EDIT_CLEAR_ALL); });
            ratio.timeReference([&] {
                ++value;
                for (uint32_t& pixel : buffer)
                    pixel = value;
                benchmark::DoNotOptimize(buffer.data());
                benchmark::ClobberMemory();
            });
        }
    });
    skipUnless(state, ran, session, cleared, "clearing left the ink");
    ratio.report(state, 1);
}
BENCHMARK(ClearScreenAgainstOneFill)->Unit(benchmark::kMillisecond);

constexpr int kEraserStep = 11;
constexpr int kEraserHalf = 10;
constexpr int kEraserSquare = 20;
constexpr int kEraserRows = 22;

// Where the squares of one pass fall: a row across the whole screen, the
// press at its left end and one move of 11 pixels for every next square.
std::vector<POINT> eraserRow(int row)
{
    std::vector<POINT> squares;
    const int16_t y = int16_t(100 + 40 * row);
    for (int x = 15; x < kScreenWidth - kEraserHalf; x += kEraserStep)
        squares.push_back({ int16_t(x), y });
    return squares;
}

// The eraser off the whiteboard, passing across the screen row by row:
// each square shows the eraser window there and hides it again, and the
// windows under it (the desktop among them) repaint it, their WM_PAINT on
// the same turn of the loop. Against one 20 x 20 fill of the screen with
// a brush.
void EraserSquareAgainstFill(benchmark::State& state)
{
    Ratio ratio;
    bool erased = false;
    InkSession session({});
    bool ran = session.run([&](HWND frame) {
        command(frame, ID_PEN_MODE);
        const std::vector<POINT> first = eraserRow(0);
        press(first.front());
        move(first.back());
        release(first.back());
        const POINT probe = first[first.size() / 2];
        bool inked = screenPixel(probe) == kInk;
        command(frame, ID_ERASER);
        auto erase = [](const std::vector<POINT>& squares) {
            press(squares.front());
            for (size_t i = 1; i < squares.size(); ++i)
                move(squares[i]);
            release(squares.back());
        };
        erase(first);
        erased = inked && screenPixel(probe) != kInk;
        if (!erased)
            return;

        HDC screen = ::CreateDC("DISPLAY", NULL, NULL, NULL);
        HGDIOBJ previous = ::SelectObject(screen, ::GetStockObject(GRAY_BRUSH));
        int row = 0;
        for (auto _ : state) {
            const std::vector<POINT> squares = eraserRow(row++ % kEraserRows);
            ratio.timeOurs([&] { erase(squares); });
            ratio.timeReference([&] {
                for (POINT point : squares)
                    ::PatBlt(
                        screen, point.x - kEraserHalf, point.y - kEraserHalf, kEraserSquare, kEraserSquare, PATCOPY);
            });
        }
        ::SelectObject(screen, previous);
        ::DeleteDC(screen);
    });
    skipUnless(state, ran, session, erased, "the eraser left the ink");
    ratio.report(state, double(eraserRow(0).size()));
}
BENCHMARK(EraserSquareAgainstFill)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
