// ORVEN's ink on a 1920 x 1080 x 32 screen with twenty other windows open,
// driven by injected input through the message loop, each figure against a
// reference measured in the same run:
// - a stroke of 1000 segments against cairo stroking each segment by
//   itself, as ORVEN draws each segment on the move that reports it;
// - clearing the screen against filling a screen-sized buffer once;
// - the eraser square against one plain 20 x 20 fill (pixman's).
// Every figure is checked once against its reference's pixels and
// reported for each of its repetitions.
#include "bench/ink/InkSession.h"
#include "bench/support/CairoPen.h"
#include "bench/support/CpuRatio.h"
#include "bench/support/StrokeCheck.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "res/resource.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <functional>
#include <numbers>
#include <pixman.h>
#include <vector>

using namespace inkbench;
using namespace benchsupport;

namespace {

constexpr uint32_t kInk = 0x000000; // ORVEN's pen colour unless the settings say otherwise
constexpr int kSegments = 1000;
constexpr int kRepetitions = 5;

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

// Cairo stroking a path segment by segment onto an image surface of the
// screen's size, as sharp as ours: no antialiasing, round caps, the
// segment's own move, line and stroke for every segment.
class CairoCanvas {
public:
    explicit CairoCanvas(int lineWidth)
        : m_canvas(CAIRO_FORMAT_ARGB32, kScreenWidth, kScreenHeight, 0xFFFFFF, lineWidth)
        , m_offset(cairoOffset(lineWidth))
    {
    }

    void strokeSegments(const std::vector<POINT>& path)
    {
        cairo_t* cairo = m_canvas.cairo();
        for (size_t i = 1; i < path.size(); ++i) {
            cairo_move_to(cairo, path[i - 1].x + m_offset, path[i - 1].y + m_offset);
            cairo_line_to(cairo, path[i].x + m_offset, path[i].y + m_offset);
            cairo_stroke(cairo);
        }
        m_canvas.flush();
    }

    const uint8_t* pixels() const { return m_canvas.pixels(); }
    int stride() const { return m_canvas.stride(); }

private:
    benchsupport::PenCanvas m_canvas;
    double m_offset;
};

std::vector<std::string> penSettings(int width)
{
    return { "Size=" + std::to_string(width) };
}

void skipUnless(benchmark::State& state, bool ran, const InkSession& session, const std::string& fault)
{
    if (!ran)
        state.SkipWithError(session.error().c_str());
    else if (!fault.empty())
        state.SkipWithError(fault.c_str());
}

// The moves of one stroke along `path` after its press, made ready for the
// frame's window.
using StrokeMoves = std::function<std::function<void()>(HWND frame, const std::vector<POINT>& path)>;

// Pen mode, one stroke and cairo's to see that they leave the same
// pixels, then a stroke per iteration: the press, the timed moves, the
// release (not timed), and cairo stroking the same segments. The figure
// is per segment.
void strokeAgainstCairo(benchmark::State& state, const StrokeMoves& strokeMoves)
{
    const int width = int(state.range(0));
    const std::vector<POINT> path = strokePath();
    CairoCanvas cairo(width);
    CpuRatio ratio;
    std::string fault = "the stroke was not checked";
    InkSession session(penSettings(width));
    bool ran = session.run([&](HWND frame) {
        command(frame, ID_PEN_MODE);
        const std::function<void()> moves = strokeMoves(frame, path);
        auto draw = [&] {
            press(path.front());
            ratio.timeOurs(moves);
            release(path.back());
        };
        const std::vector<uint32_t> before = screenPixels(kScreenWidth, kScreenHeight);
        draw();
        cairo.strokeSegments(path);
        const std::vector<uint32_t> after = screenPixels(kScreenWidth, kScreenHeight);
        fault = compareStrokes(
            { before, after, cairo.pixels(), cairo.stride(), kScreenWidth, kScreenHeight }, path, width, kInk);
        if (!fault.empty())
            return;
        ratio = {};
        for (auto _ : state) {
            draw();
            ratio.timeReference([&] { cairo.strokeSegments(path); });
        }
    });
    skipUnless(state, ran, session, fault);
    ratio.reportPerTurn(state, kSegments);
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
BENCHMARK(StrokeAgainstCairo)->Arg(3)->Arg(20)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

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
BENCHMARK(StrokeSentToFrameAgainstCairo)->Arg(3)->Arg(20)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

// The clear button in pen mode: the command posted as the strip's hit test
// posts it, then every window (desktop, twenty windows, the strip, the
// hidden eraser and whiteboard) repaints before the loop is idle again.
// Checked once: the screen after clearing is the screen before the ink,
// pixel for pixel.
void ClearScreenAgainstOneFill(benchmark::State& state)
{
    std::vector<uint32_t> buffer(size_t(kScreenWidth) * kScreenHeight);
    uint32_t value = 0;
    CpuRatio ratio;
    std::string fault = "clearing was not checked";
    InkSession session({});
    bool ran = session.run([&](HWND frame) {
        command(frame, ID_PEN_MODE);
        const std::vector<uint32_t> clean = screenPixels(kScreenWidth, kScreenHeight);
        const std::vector<POINT> path = strokePath();
        press(path.front());
        for (size_t i = 1; i < path.size(); ++i)
            move(path[i]);
        release(path.back());
        bool inked = screenPixel(path[kSegments / 2]) == kInk;
        command(frame, ID_EDIT_CLEAR_ALL);
        if (!inked)
            fault = "the stroke left no ink";
        else if (screenPixels(kScreenWidth, kScreenHeight) != clean)
            fault = "clearing did not give back the screen as it was before the ink";
        else
            fault.clear();
        if (!fault.empty())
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
    skipUnless(state, ran, session, fault);
    ratio.reportPerTurn(state, 1);
}
BENCHMARK(ClearScreenAgainstOneFill)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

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

// The reference: a plain 20 x 20 fill of a true-colour buffer of the
// screen's size at each square, by pixman.
class SquareFill {
public:
    SquareFill()
        : m_bits(size_t(kScreenWidth) * kScreenHeight)
    {
    }

    void fill(const std::vector<POINT>& squares, uint32_t value)
    {
        for (POINT point : squares)
            pixman_fill(m_bits.data(), kScreenWidth, 32, point.x - kEraserHalf, point.y - kEraserHalf, kEraserSquare,
                kEraserSquare, value);
        benchmark::ClobberMemory();
    }
    bool isFilled(int x, int y) const { return m_bits[size_t(y) * kScreenWidth + x] != 0; }

private:
    std::vector<uint32_t> m_bits;
};

// Checks that erasing one row gave back exactly the squares that the
// reference filled: inside them the screen as it was before the ink,
// everywhere else the ink left as it was.
std::string compareErased(const std::vector<uint32_t>& clean, const std::vector<uint32_t>& inked,
    const std::vector<uint32_t>& erased, const SquareFill& squares)
{
    long wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const size_t at = size_t(y) * kScreenWidth + x;
            if (erased[at] != (squares.isFilled(x, y) ? clean[at] : inked[at]))
                ++wrong;
        }
    }
    return wrong ? std::to_string(wrong) + " pixels differ from the filled squares" : std::string();
}

// The eraser off the whiteboard, passing across the screen row by row:
// each square shows the eraser window there and hides it again, and the
// windows under it (the desktop among them) repaint it, their WM_PAINT on
// the same turn of the loop. Against one plain 20 x 20 fill per square.
void EraserSquareAgainstFill(benchmark::State& state)
{
    CpuRatio ratio;
    SquareFill reference;
    std::string fault = "the eraser was not checked";
    InkSession session({});
    bool ran = session.run([&](HWND frame) {
        // The clean screen is taken with the eraser's button down, as the
        // strip shows it while erasing.
        command(frame, ID_PEN_MODE);
        command(frame, ID_ERASER);
        const std::vector<uint32_t> clean = screenPixels(kScreenWidth, kScreenHeight);
        command(frame, ID_ERASER);
        const std::vector<POINT> first = eraserRow(0);
        press(first.front());
        move(first.back());
        release(first.back());
        command(frame, ID_ERASER);
        const std::vector<uint32_t> inked = screenPixels(kScreenWidth, kScreenHeight);
        auto erase = [](const std::vector<POINT>& squares) {
            press(squares.front());
            for (size_t i = 1; i < squares.size(); ++i)
                move(squares[i]);
            release(squares.back());
        };
        erase(first);
        reference.fill(first, 1);
        fault = inked == clean ? "the stroke left no ink"
                               : compareErased(clean, inked, screenPixels(kScreenWidth, kScreenHeight), reference);
        if (!fault.empty())
            return;

        int row = 0;
        uint32_t value = 0;
        for (auto _ : state) {
            const std::vector<POINT> squares = eraserRow(row++ % kEraserRows);
            ratio.timeOurs([&] { erase(squares); });
            ratio.timeReference([&] { reference.fill(squares, ++value); });
        }
    });
    skipUnless(state, ran, session, fault);
    ratio.reportPerTurn(state, double(eraserRow(0).size()));
}
BENCHMARK(EraserSquareAgainstFill)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
