// ORVEN drawn with the pen in a session on a 1920 x 1080 virtual X display
// (Xvfb), as a person draws with a 1000 Hz mouse: 5000 moves sent through
// XTest one a millisecond while the button is held, along a serpentine
// that never crosses itself. What the session cost (ORVEN's CPU, all of
// its threads, from /proc), how soon the ink of every 53rd move showed on
// the display, and cairo drawing the same segments as the reference.
#pragma once

#include "tests/e2e/XvfbDisplay.h"

#include <optional>
#include <string>
#include <vector>

namespace benchsupport {

constexpr int PenScreenWidth = 1920;
constexpr int PenScreenHeight = 1080;
constexpr int PenMoves = 5000;
// The refresh interval the front ends assume where the display does not
// say, as Xvfb does not.
constexpr double RefreshMs = 1000.0 / 60;

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// How the session is started: its arguments after the binary (without
// --windir, which the run adds), and the name of its top-level window,
// whose top left corner stands for the session's screen's.
struct PenSessionKind {
    std::vector<std::string> arguments;
    std::string windowName;
};

struct PenSessionResult {
    double strokeCpuNs = 0; // over the whole stroke
    double idleCpuNs = 0; // over a second without input after it
    std::vector<ScreenPoint> watched; // where the watched moves' ink showed
    std::vector<double> latenciesMs; // how soon, sorted
};

// The stroke's points: the first where the button goes down, one more for
// each move.
const std::vector<ScreenPoint>& penStrokePath();

// Starts ORVEN on `display` as `kind` says, turns pen mode on from its
// strip, draws the stroke and ends ORVEN. Null with `error` where the
// session did not come up or a watched move's ink never showed.
std::optional<PenSessionResult> drawInPenSession(
    desktop::testing::XvfbDisplay& display, const std::string& orven, const PenSessionKind& kind, std::string& error);

// Cairo stroking the same segments one by one, each alone, into an image
// of the screen's size: the thread's CPU time of the middle of five
// turns. False in `inked` where a point of `watched` is not ink there.
double cairoStrokeNs(const std::vector<ScreenPoint>& watched, bool& inked);

}
