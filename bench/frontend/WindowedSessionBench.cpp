// ORVEN drawn with the pen in a windowed session on a 1920 x 1080 virtual X
// display (Xvfb), as a person draws with a 1000 Hz mouse: 5000 moves sent
// through XTest one a millisecond while the button is held.
// - ORVEN's CPU time per move (all of its threads, from /proc), against
//   cairo drawing the same segment into an image of the screen's size
//   (thread CPU time, the same 5000 segments, each stroked alone);
// - how long after a move its ink shows in the window (every 53rd move is
//   watched), against the refresh interval of the display, and how many
//   watched moves waited for more than one refresh;
// - ORVEN's CPU time in a second without input.
// Skipped, saying why, where Xvfb is missing.
#include "bench/support/CairoPen.h"
#include "bench/support/CpuRatio.h"
#include "tests/desktop/JsonValue.h"
#include "tests/e2e/XvfbDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace benchsupport;
namespace fs = std::filesystem;

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Moves = 5000;
// A prime number of milliseconds, so that the watched moves fall at every
// phase of the display's refresh rather than always at the same one.
constexpr int WatchEvery = 53;
constexpr int PenWidth = 3; // ORVEN's default
constexpr int PenModeId = 32768; // ID_PEN_MODE
constexpr double RefreshMs = 1000.0 / 60; // what the front end assumes where the display does not say

struct Point {
    int x = 0;
    int y = 0;
};

// A serpentine below the strip: rows 40 pixels apart drawn 3 pixels a
// move, left to right and back, joined by short drops; it never crosses
// itself, so each move's segment inks pixels that were not ink.
std::vector<Point> strokePath()
{
    std::vector<Point> path { { 100, 300 } };
    int direction = 3;
    while (path.size() <= size_t(Moves)) {
        Point last = path.back();
        if ((direction > 0 && last.x + direction > 1800) || (direction < 0 && last.x + direction < 100)) {
            for (int step = 0; step < 13 && path.size() <= size_t(Moves); ++step)
                path.push_back({ last.x, last.y + 3 * (step + 1) + 1 });
            direction = -direction;
            continue;
        }
        path.push_back({ last.x + direction, last.y });
    }
    return path;
}

bool horizontal(const Point& a, const Point& b)
{
    return a.y == b.y;
}

// Nanoseconds of CPU that every thread of `pid` has used.
double processCpuNs(int pid)
{
    double total = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double ns = 0;
        if (stat >> ns)
            total += ns;
    }
    return total;
}

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The pen button's centre on ORVEN's strip, from the dump of a headless
// session of the same screen size.
std::optional<Point> penButtonCentre(const std::string& orven, const fs::path& directory)
{
    fs::path script = directory / "strip.orv";
    fs::path dump = directory / "strip.json";
    std::ofstream(script) << "start orven\ndump " << dump.string() << "\n";
    pid_t pid = fork();
    if (pid == 0) {
        execl(orven.c_str(), orven.c_str(), "--headless", "--screen", "1920x1080", "--windir",
            (directory / "headless").c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream file(dump);
    std::stringstream text;
    text << file.rdbuf();
    auto value = desktop::testing::JsonValue::parse(text.str());
    if (!value)
        return std::nullopt;
    std::vector<const desktop::testing::JsonValue*> windows;
    for (const auto& window : (*value)["windows"].asArray())
        windows.push_back(&window);
    while (!windows.empty()) {
        const desktop::testing::JsonValue& window = *windows.back();
        windows.pop_back();
        if (window.has("buttons")) {
            for (const auto& button : window["buttons"].asArray()) {
                if (button["id"].asInt() == PenModeId) {
                    const auto& rect = button["rect"];
                    return Point { int((rect[0].asInt() + rect[2].asInt()) / 2),
                        int((rect[1].asInt() + rect[3].asInt()) / 2) };
                }
            }
        }
        if (window.has("children")) {
            for (const auto& child : window["children"].asArray())
                windows.push_back(&child);
        }
    }
    return std::nullopt;
}

// The X side of the run: ORVEN's window, input through XTest, and its
// pixels read back.
class XClient {
public:
    explicit XClient(const std::string& display)
        : m_display(XOpenDisplay(display.c_str()))
    {
    }
    ~XClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool connected() const { return m_display; }

    // ORVEN's top-level window, waiting for it up to `timeoutMs`.
    bool findOrven(int timeoutMs)
    {
        double deadline = nowMs() + timeoutMs;
        while (nowMs() < deadline) {
            Window root, parent;
            Window* children = nullptr;
            unsigned count = 0;
            XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count);
            for (unsigned i = 0; i < count && !m_window; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(m_display, children[i], &name) && name && std::string(name) == "ORVEN"
                    && XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable)
                    m_window = children[i];
                if (name)
                    XFree(name);
            }
            if (children)
                XFree(children);
            if (m_window) {
                Window child;
                XTranslateCoordinates(
                    m_display, m_window, DefaultRootWindow(m_display), 0, 0, &m_origin.x, &m_origin.y, &child);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Screen pixels of the session to and from the host's.
    void moveTo(Point point)
    {
        XTestFakeMotionEvent(m_display, -1, m_origin.x + point.x, m_origin.y + point.y, CurrentTime);
        XFlush(m_display);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(m_display, 1, down, CurrentTime);
        XFlush(m_display);
    }
    uint32_t pixel(Point point)
    {
        XImage* image = XGetImage(m_display, m_window, point.x, point.y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xFFFFFFFF;
        uint32_t value = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return value;
    }

private:
    Display* m_display;
    Window m_window = 0;
    Point m_origin;
};

// Cairo stroking one segment of ORVEN's pen into an image of the screen.
class CairoSegments {
public:
    CairoSegments()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height))
        , m_cairo(cairo_create(m_surface))
    {
        cairo_set_source_rgb(m_cairo, 0, 0.5, 0.5);
        cairo_paint(m_cairo);
        benchsupport::strokeLikeOurPen(m_cairo, PenWidth);
        cairo_set_source_rgb(m_cairo, 0, 0, 0);
    }
    ~CairoSegments()
    {
        cairo_destroy(m_cairo);
        cairo_surface_destroy(m_surface);
    }
    void stroke(Point from, Point to)
    {
        cairo_move_to(m_cairo, from.x + 0.5, from.y + 0.5);
        cairo_line_to(m_cairo, to.x + 0.5, to.y + 0.5);
        cairo_stroke(m_cairo);
        cairo_surface_flush(m_surface);
    }
    uint32_t pixel(Point point) const
    {
        const uint8_t* row
            = cairo_image_surface_get_data(m_surface) + size_t(point.y) * cairo_image_surface_get_stride(m_surface);
        return reinterpret_cast<const uint32_t*>(row)[point.x] & 0xFFFFFF;
    }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
};

struct Watch {
    Point point;
    double sentMs = 0;
    double latencyMs = -1; // not seen yet
};

struct Run {
    CairoSegments cairo;
    CpuRatio ratio;
    double idleCpuNs = 0;
    std::vector<Watch> watches;
};

// Looks for the watched ink every quarter millisecond until `until`.
void lookForInk(XClient& x, std::vector<Watch>& watches, int& watching, std::chrono::steady_clock::time_point until)
{
    for (;;) {
        if (watching >= 0 && x.pixel(watches[size_t(watching)].point) == 0) {
            watches[size_t(watching)].latencyMs = nowMs() - watches[size_t(watching)].sentMs;
            watching = -1;
        }
        auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(250);
        if (watching < 0 || next >= until) {
            std::this_thread::sleep_until(until);
            return;
        }
        std::this_thread::sleep_until(next);
    }
}

// The stroke's moves one a millisecond; the ink of every 53rd looked for
// until it shows.
void drawStroke(XClient& x, const std::vector<Point>& path, int orven, Run& run)
{
    x.moveTo(path.front());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    x.button(true);
    double before = processCpuNs(orven);
    int watching = -1; // the watch whose ink has not shown yet
    auto start = std::chrono::steady_clock::now();
    for (int move = 1; move <= Moves; ++move) {
        lookForInk(x, run.watches, watching, start + std::chrono::microseconds(1000 * move));
        x.moveTo(path[size_t(move)]);
        const Point& from = path[size_t(move - 1)];
        const Point& to = path[size_t(move)];
        if (watching < 0 && move % WatchEvery == 0 && horizontal(from, to)) {
            run.watches.push_back({ { (from.x + to.x) / 2, to.y }, nowMs() });
            watching = int(run.watches.size()) - 1;
        }
    }
    lookForInk(x, run.watches, watching, std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    // The last frames come within a refresh.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    run.ratio.addOurs(processCpuNs(orven) - before);
    x.button(false);
}

bool runSession(benchmark::State& state, const std::vector<Point>& path, Run& run)
{
    std::string error;
    auto display = desktop::testing::XvfbDisplay::start(Width, Height, desktop::testing::WindowManager::Absent, error);
    if (!display) {
        state.SkipWithError(("skipped: " + error).c_str());
        return false;
    }
    fs::path directory = fs::temp_directory_path() / ("orven-windowed-bench-" + std::to_string(getpid()));
    fs::create_directories(directory / "run");
    fs::permissions(directory / "run", fs::perms::owner_all, fs::perm_options::replace);
    auto cleanUp = [&] { fs::remove_all(directory); };
    std::optional<Point> pen = penButtonCentre(ORVEN_BINARY, directory);
    if (!pen) {
        cleanUp();
        state.SkipWithError("ORVEN's strip has no pen button in the dump");
        return false;
    }
    int orven = display->launch({ ORVEN_BINARY, "--screen", "1920x1080", "--windir", (directory / "windows").string() },
        { "XDG_RUNTIME_DIR=" + (directory / "run").string(), "SDL_VIDEODRIVER=x11" });
    XClient x(display->name());
    bool ready = x.connected() && x.findOrven(10000);
    // The strip stands once its button differs from the desktop around it.
    for (int turn = 0; ready && turn < 500 && x.pixel(*pen) == x.pixel({ pen->x, 200 }); ++turn)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ready) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        x.moveTo(*pen);
        x.button(true);
        x.button(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        drawStroke(x, path, orven, run);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        double idleStart = processCpuNs(orven);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        run.idleCpuNs = processCpuNs(orven) - idleStart;
    }
    desktop::testing::endProcess(orven);
    cleanUp();
    if (!ready)
        state.SkipWithError("ORVEN's window did not come up on Xvfb");
    return ready;
}

void WindowedPenStrokeAgainstCairo(benchmark::State& state)
{
    const std::vector<Point> path = strokePath();
    for (auto _ : state) {
        Run run;
        if (!runSession(state, path, run))
            return;
        // The reference strokes the same segments one by one, five times
        // over; the middle time counts.
        std::vector<double> references;
        for (int turn = 0; turn < 5; ++turn) {
            double start = threadCpuNs();
            for (int move = 1; move <= Moves; ++move)
                run.cairo.stroke(path[size_t(move - 1)], path[size_t(move)]);
            references.push_back(threadCpuNs() - start);
        }
        std::sort(references.begin(), references.end());
        run.ratio.addReference(references[references.size() / 2]);
        std::vector<double> latencies;
        for (const Watch& watch : run.watches) {
            if (watch.latencyMs < 0 || run.cairo.pixel(watch.point) != 0) {
                state.SkipWithError("a watched move left no ink in ORVEN's window or in cairo's image");
                return;
            }
            latencies.push_back(watch.latencyMs);
        }
        if (latencies.empty()) {
            state.SkipWithError("no move was watched");
            return;
        }
        std::sort(latencies.begin(), latencies.end());
        run.ratio.report(state, Moves);
        state.counters["ink_shown_p50_ms"] = latencies[latencies.size() / 2];
        state.counters["ink_shown_p95_ms"] = latencies[latencies.size() * 95 / 100];
        state.counters["ink_shown_max_ms"] = latencies.back();
        state.counters["refresh_ms"] = RefreshMs;
        state.counters["within_refresh"]
            = double(std::count_if(latencies.begin(), latencies.end(), [](double ms) { return ms <= RefreshMs; }))
            / double(latencies.size());
        // A frame is made at most once a refresh, so a move taken just
        // after one waits for the next, and its ink shows a refresh plus
        // the making of that frame later; none may wait for a second.
        state.counters["ink_after_two_refreshes"] = double(
            std::count_if(latencies.begin(), latencies.end(), [](double ms) { return ms > 2 * RefreshMs; }));
        state.counters["idle_cpu_ms_per_s"] = run.idleCpuNs / 1e6;
    }
}
BENCHMARK(WindowedPenStrokeAgainstCairo)->Iterations(1)->Unit(benchmark::kSecond);

}
