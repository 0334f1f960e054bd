/*
 * Runs one measured pen stroke through a live ORVEN process and has cairo repeat its segments.
 * drawInPenSession learns from a headless run where the pen button is, launches the real session
 * and hands an XClient to drawWhenReady, which clicks that button, draws and fills the result.
 * drawStroke sends moves on a fixed schedule and lets lookForInk fill the gaps with pixel reads,
 * so sending and watching share one thread. Both sides walk penStrokePath; cairoStrokeNs also
 * checks that the points watched in a session are inked in cairo's image.
 */
#include "bench/support/PenSession.h"

#include "bench/support/CairoPen.h"
#include "bench/support/CpuRatio.h"
#include "tests/desktop/JsonValue.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace benchsupport {

namespace {

    namespace fs = std::filesystem;

    // A prime number of milliseconds, so that the watched moves fall at
    // every phase of the display's refresh rather than always at the same
    // one.
    constexpr int WatchEvery = 53;
    constexpr int PenWidth = 3; // ORVEN's default
    constexpr int PenModeId = 32768; // ID_PEN_MODE

    // Rows 40 pixels apart below the strip drawn 3 pixels a move, left to
    // right and back, joined by short drops; each move's segment inks
    // pixels that were not ink.
    std::vector<ScreenPoint> serpentine()
    {
        // The path ends with PenMoves + 1 points, as the first is only where the button goes down.
        // A row from x 100 to 1798 takes 566 moves and a drop 13, so 5000 moves end in the ninth
        // row, at y 620.
        std::vector<ScreenPoint> path { { 100, 300 } };
        int direction = 3;
        while (path.size() <= size_t(PenMoves)) {
            // A copy, because the push_back calls below may move the vector's storage.
            ScreenPoint last = path.back();
            if ((direction > 0 && last.x + direction > 1800) || (direction < 0 && last.x + direction < 100)) {
                // A drop goes down 4 pixels and then 3 at a time: from y 300 through 304 and 307
                // to 340.
                for (int step = 0; step < 13 && path.size() <= size_t(PenMoves); ++step)
                    path.push_back({ last.x, last.y + 3 * (step + 1) + 1 });
                direction = -direction;
                continue;
            }
            path.push_back({ last.x + direction, last.y });
        }
        return path;
    }

    bool horizontal(const ScreenPoint& a, const ScreenPoint& b)
    {
        return a.y == b.y;
    }

    // Nanoseconds of CPU that every thread of `pid` has used.
    double processCpuNs(int pid)
    {
        // The first number in a thread's schedstat is its time on the CPU in nanoseconds. A thread
        // whose file cannot be read adds nothing, and a process without a task folder gives 0.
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

    std::optional<ScreenPoint> penButtonIn(const desktop::testing::JsonValue& dump)
    {
        // A stack of windows still to visit, nested ones included. It holds pointers, not copies,
        // so the dump must outlive the walk.
        std::vector<const desktop::testing::JsonValue*> windows;
        for (const auto& window : dump["windows"].asArray())
            windows.push_back(&window);
        while (!windows.empty()) {
            const desktop::testing::JsonValue& window = *windows.back();
            windows.pop_back();
            if (window.has("buttons")) {
                for (const auto& button : window["buttons"].asArray()) {
                    if (button["id"].asInt() == PenModeId) {
                        const auto& rect = button["rect"];
                        return ScreenPoint { int((rect[0].asInt() + rect[2].asInt()) / 2),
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

    // The pen button's centre on ORVEN's strip, from the dump of a
    // headless session of the same screen size.
    std::optional<ScreenPoint> penButtonCentre(const std::string& orven, const fs::path& directory)
    {
        fs::path script = directory / "strip.orv";
        fs::path dump = directory / "strip.json";
        // The stream is a temporary, closed and so flushed at the end of this statement, before
        // the child reads the script.
        std::ofstream(script) << "start orven\ndump " << dump.string() << "\n";
        pid_t pid = fork();
        if (pid == 0) {
            execl(orven.c_str(), orven.c_str(), "--headless", "--screen", "1920x1080", "--windir",
                (directory / "headless").c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stdio buffers
            // copied from the parent.
            _exit(127);
        }
        int status = 0;
        // The child has to be finished before its dump is read. Its exit status is not looked at;
        // a failed run shows only through the dump.
        waitpid(pid, &status, 0);
        std::ifstream file(dump);
        std::stringstream text;
        text << file.rdbuf();
        auto value = desktop::testing::JsonValue::parse(text.str());
        return value ? penButtonIn(*value) : std::nullopt;
    }

    // The X side of the run: the session's window, input through XTest,
    // and what the display shows read back.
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
        XClient(const XClient&) = delete;
        XClient& operator=(const XClient&) = delete;
        bool connected() const { return m_display; }

        // The session's top-level window, waiting for it up to `timeoutMs`.
        bool find(const std::string& name, int timeoutMs)
        {
            double deadline = nowMs() + timeoutMs;
            while (nowMs() < deadline) {
                if (Window window = viewableWindow(name)) {
                    Window child;
                    // The window's corner becomes the offset added to every session point: with
                    // the window at (10, 20), session point (100, 300) is (110, 320) on the
                    // display. So find has to succeed before input is sent or pixels are read.
                    XTranslateCoordinates(
                        m_display, window, DefaultRootWindow(m_display), 0, 0, &m_origin.x, &m_origin.y, &child);
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return false;
        }

        // Screen pixels of the session to and from the display's.
        void moveTo(ScreenPoint point)
        {
            // The last argument is a delay, and CurrentTime is 0. Xlib buffers requests, so
            // without the flush the move could leave later than the time noted for it.
            XTestFakeMotionEvent(m_display, -1, m_origin.x + point.x, m_origin.y + point.y, CurrentTime);
            XFlush(m_display);
        }
        void button(bool down)
        {
            XTestFakeButtonEvent(m_display, 1, down, CurrentTime);
            XFlush(m_display);
        }
        uint32_t pixel(ScreenPoint point)
        {
            XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), m_origin.x + point.x,
                m_origin.y + point.y, 1, 1, AllPlanes, ZPixmap);
            // Bits above the 24 colour bits are set here, so a failed read never passes for black
            // ink.
            if (!image)
                return 0xFFFFFFFF;
            uint32_t value = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
            XDestroyImage(image);
            return value;
        }

    private:
        Window viewableWindow(const std::string& wanted)
        {
            Window root, parent, found = 0;
            Window* children = nullptr;
            unsigned count = 0;
            XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count);
            for (unsigned i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes;
                // A window can carry its name before it is mapped, so the name alone does not show
                // that it is ready for input.
                if (XFetchName(m_display, children[i], &name) && name && name == wanted
                    && XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable)
                    found = children[i];
                if (name)
                    XFree(name);
            }
            if (children)
                XFree(children);
            return found;
        }

        Display* m_display;
        ScreenPoint m_origin;
    };

    struct Watch {
        ScreenPoint point;
        double sentMs = 0;
        double latencyMs = -1; // not seen yet
    };

    // Looks for the watched ink every quarter millisecond until `until`.
    void lookForInk(XClient& x, std::vector<Watch>& watches, int& watching, std::chrono::steady_clock::time_point until)
    {
        // The pixel is read at least once while a watch is open, even if `until` has passed. At
        // most four reads fit into the millisecond between two moves, which limits how finely a
        // latency is resolved.
        for (;;) {
            if (watching >= 0 && x.pixel(watches[size_t(watching)].point) == 0) {
                watches[size_t(watching)].latencyMs = nowMs() - watches[size_t(watching)].sentMs;
                watching = -1;
            }
            auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(250);
            // Ink not seen by now stays in `watching`, and the next call carries on with it.
            if (watching < 0 || next >= until) {
                std::this_thread::sleep_until(until);
                return;
            }
            std::this_thread::sleep_until(next);
        }
    }

    // The stroke's moves one a millisecond; the ink of every 53rd looked
    // for until it shows. ORVEN's CPU over it.
    double drawStroke(XClient& x, int orven, std::vector<Watch>& watches)
    {
        const std::vector<ScreenPoint>& path = penStrokePath();
        x.moveTo(path.front());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        x.button(true);
        double before = processCpuNs(orven);
        int watching = -1; // the watch whose ink has not shown yet
        auto start = std::chrono::steady_clock::now();
        for (int move = 1; move <= PenMoves; ++move) {
            // Each move's time counts from `start`, so a late move does not push back the ones
            // after it; move 5000 is due after five seconds.
            lookForInk(x, watches, watching, start + std::chrono::microseconds(1000 * move));
            x.moveTo(path[size_t(move)]);
            const ScreenPoint& from = path[size_t(move - 1)];
            const ScreenPoint& to = path[size_t(move)];
            // One watch at a time: while ink is awaited, further multiples of 53 go unwatched, so
            // there are at most 94 watches. The first is move 53, from x 256 to 259 at y 300,
            // watched at x 257.
            if (watching < 0 && move % WatchEvery == 0 && horizontal(from, to)) {
                watches.push_back({ { (from.x + to.x) / 2, to.y }, nowMs() });
                watching = int(watches.size()) - 1;
            }
        }
        lookForInk(x, watches, watching, std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
        // The last frames come within a refresh.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Read before the button goes up: the wait for the last ink counts, the release does not.
        double cpu = processCpuNs(orven) - before;
        x.button(false);
        return cpu;
    }

    // Turns pen mode on once the strip stands (its pen button differs
    // from what lies around it), draws and then idles a second.
    bool drawWhenReady(XClient& x, int orven, ScreenPoint pen, PenSessionResult& result, std::string& error)
    {
        // Waits up to ten seconds, 500 turns of 20 ms, and then goes on either way. Two failed
        // reads are equal too, so they keep it waiting.
        for (int turn = 0; turn < 500 && x.pixel(pen) == x.pixel({ pen.x, 200 }); ++turn)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        x.moveTo(pen);
        x.button(true);
        x.button(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<Watch> watches;
        result.strokeCpuNs = drawStroke(x, orven, watches);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        double idleStart = processCpuNs(orven);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        result.idleCpuNs = processCpuNs(orven) - idleStart;
        // One unseen watch fails the whole run; its latency of -1 would otherwise sort in as the
        // fastest.
        for (const Watch& watch : watches) {
            if (watch.latencyMs < 0) {
                error = "a watched move left no ink on the display";
                return false;
            }
            result.watched.push_back(watch.point);
            result.latenciesMs.push_back(watch.latencyMs);
        }
        // Sorting ends the pairing: `watched` stays in stroke order, so equal indexes no longer
        // mean the same move.
        std::sort(result.latenciesMs.begin(), result.latenciesMs.end());
        if (result.watched.empty())
            error = "no move was watched";
        return !result.watched.empty();
    }

    // Cairo stroking one segment of ORVEN's pen into an image of the
    // screen.
    class CairoSegments {
    public:
        // The background must not be black, since a pixel value of 0 is what counts as ink.
        CairoSegments()
            : m_canvas(CAIRO_FORMAT_RGB24, PenScreenWidth, PenScreenHeight, 0x008080, PenWidth)
        {
        }
        void stroke(ScreenPoint from, ScreenPoint to)
        {
            cairo_t* cairo = m_canvas.cairo();
            // Half a pixel moves the points to pixel centres. A level stroke 3 wide at y 300 then
            // spans 299 to 302 and covers rows 299, 300 and 301 whole.
            cairo_move_to(cairo, from.x + 0.5, from.y + 0.5);
            cairo_line_to(cairo, to.x + 0.5, to.y + 0.5);
            cairo_stroke(cairo);
            m_canvas.flush();
        }
        uint32_t pixel(ScreenPoint point) const
        {
            const uint8_t* row = m_canvas.pixels() + size_t(point.y) * m_canvas.stride();
            return reinterpret_cast<const uint32_t*>(row)[point.x] & 0xFFFFFF;
        }

    private:
        PenCanvas m_canvas;
    };

}

const std::vector<ScreenPoint>& penStrokePath()
{
    static const std::vector<ScreenPoint> path = serpentine();
    return path;
}

std::optional<PenSessionResult> drawInPenSession(
    desktop::testing::XvfbDisplay& display, const std::string& orven, const PenSessionKind& kind, std::string& error)
{
    fs::path directory = fs::temp_directory_path() / ("orven-pen-bench-" + std::to_string(getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory / "run");
    // The XDG runtime directory has to be accessible to its owner alone.
    fs::permissions(directory / "run", fs::perms::owner_all, fs::perm_options::replace);
    std::optional<ScreenPoint> pen = penButtonCentre(orven, directory);
    if (!pen) {
        fs::remove_all(directory);
        error = "ORVEN's strip has no pen button in the dump";
        return std::nullopt;
    }
    std::vector<std::string> command { orven };
    command.insert(command.end(), kind.arguments.begin(), kind.arguments.end());
    command.insert(command.end(), { "--windir", (directory / "windows").string() });
    int pid = display.launch(command, { "XDG_RUNTIME_DIR=" + (directory / "run").string(), "SDL_VIDEODRIVER=x11" });
    PenSessionResult result;
    XClient x(display.name());
    bool drawn = false;
    if (!x.connected() || !x.find(kind.windowName, 10000))
        error = "ORVEN's window did not come up on Xvfb";
    else
        drawn = drawWhenReady(x, pid, *pen, result, error);
    // Done whether or not the drawing worked, and before the folders the process uses are removed.
    desktop::testing::endProcess(pid);
    fs::remove_all(directory);
    return drawn ? std::optional(result) : std::nullopt;
}

double cairoStrokeNs(const std::vector<ScreenPoint>& watched, bool& inked)
{
    const std::vector<ScreenPoint>& path = penStrokePath();
    CairoSegments cairo;
    std::vector<double> turns;
    for (int turn = 0; turn < 5; ++turn) {
        double start = threadCpuNs();
        for (int move = 1; move <= PenMoves; ++move)
            cairo.stroke(path[size_t(move - 1)], path[size_t(move)]);
        turns.push_back(threadCpuNs() - start);
    }
    inked = std::all_of(watched.begin(), watched.end(), [&](ScreenPoint point) { return cairo.pixel(point) == 0; });
    std::sort(turns.begin(), turns.end());
    // Index 2 of the five sorted times, so a single disturbed turn does not set the result.
    return turns[turns.size() / 2];
}

}
