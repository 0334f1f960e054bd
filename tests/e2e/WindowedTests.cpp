// The SDL front end on a real X display (Xvfb with a window manager),
// driven through xdotool as a user drives it: the window resized with the
// screen scaled into it, and F11 switching to the whole monitor and back
// without reaching the session.
#include "tests/e2e/OrvenProcess.h"
#include "tests/e2e/XvfbDisplay.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace desktop::testing {
namespace {

    namespace fs = std::filesystem;

    // The first test expects F11 to give the window exactly this size, and the second asks for one
    // larger than it.
    constexpr int MonitorWidth = 1280;
    constexpr int MonitorHeight = 1024;
    // The Windows virtual-key code of F2, as the message log holds it.
    constexpr int VkF2 = 0x71;

    // Both numbers stay 0 when no geometry could be read, so such a result equals none of the
    // sizes the tests expect.
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    // Gives each test a display and a working directory of its own. A session is local to the test
    // body and so is gone before the fixture's display is.
    class Windowed : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // A skip returns from here at once. The test body is then left out, but TearDown()
            // still runs, with m_dir still empty.
            if (!hasProgram("xdotool"))
                GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
            std::string error;
            m_display = XvfbDisplay::start(MonitorWidth, MonitorHeight, WindowManager::Openbox, error);
            if (!m_display)
                GTEST_SKIP() << error;
            m_dir = fs::temp_directory_path() / ("orven-windowed-" + std::to_string(getpid()));
            // The name holds only the process id, so an earlier failed test of this process may
            // have left its files under the same path.
            fs::remove_all(m_dir);
            fs::create_directories(m_dir / "run");
            // XDG_RUNTIME_DIR must be open to its owner alone; the mode is replaced because the
            // umask may have left rights for others.
            fs::permissions(m_dir / "run", fs::perms::owner_all, fs::perm_options::replace);
        }
        void TearDown() override
        {
            // After a failure the directory stays, with any state dump in it.
            if (!HasFailure() && !m_dir.empty())
                fs::remove_all(m_dir);
        }

        // A windowed session whose script comes from the test, line by line.
        std::unique_ptr<OrvenProcess> startSession(const std::vector<std::string>& extra)
        {
            // The dash makes standard input the script, which is what lets the tests steer the
            // session with write(). A relative name in a script, such as state.json, lands in
            // m_dir, the working directory.
            std::vector<std::string> arguments { "--windir", (m_dir / "windows").string(), "--script", "-" };
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            return std::make_unique<OrvenProcess>(arguments, m_dir.string(),
                EnvironmentChanges { { "DISPLAY", m_display->name() }, { "SDL_VIDEODRIVER", "x11" },
                    { "XDG_RUNTIME_DIR", (m_dir / "run").string() },
                    // SDL's X11 libraries keep what they allocate until the
                    // process ends; the headless tests check the session's
                    // own memory.
                    { "ASAN_OPTIONS", "detect_leaks=0" } });
        }

        // Taken by value because the program name is put in front; arguments[1] is then the
        // xdotool command, which names the call that failed. A failure is recorded but does not
        // stop the test.
        std::string xdotool(std::vector<std::string> arguments)
        {
            arguments.insert(arguments.begin(), "xdotool");
            std::string output;
            EXPECT_EQ(m_display->run(arguments, &output), 0) << arguments[1];
            return output;
        }

        // The session's window, once it is there. A search fails when a
        // window goes away while it looks, so it is tried again.
        std::string findOrvenWindow()
        {
            for (int turn = 0; turn < 100; ++turn) {
                std::string output;
                // The anchors keep out windows that merely contain the name. With several matches
                // the first line's id is taken.
                if (m_display->run({ "xdotool", "search", "--name", "^ORVEN$" }, &output) == 0 && !output.empty())
                    return output.substr(0, output.find('\n'));
                // A hundred turns of 50 ms allow about five seconds, plus the time the searches
                // take.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return {};
        }

        Size windowSize(const std::string& window)
        {
            // The output is one NAME=value per line: "WIDTH=640" gives 640 from position 6 on.
            // Lines with other names are passed over.
            std::istringstream lines(xdotool({ "getwindowgeometry", "--shell", window }));
            Size size;
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("WIDTH=", 0) == 0)
                    size.width = std::stoi(line.substr(6));
                else if (line.rfind("HEIGHT=", 0) == 0)
                    size.height = std::stoi(line.substr(7));
            }
            return size;
        }

        // The session takes host input while its script waits; lets it
        // wait until the ORVEN window has `size`.
        bool waitForSize(OrvenProcess& session, const std::string& window, Size size)
        {
            for (int turn = 0; turn < 50; ++turn) {
                // Each turn feeds the script one more wait as long as the sleep below, so the
                // session is taking host input while the window changes. Without it the script
                // would run dry and the resize might go unseen.
                session.write("wait 100\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (windowSize(window) == size)
                    return true;
            }
            return false;
        }

        std::unique_ptr<XvfbDisplay> m_display;
        fs::path m_dir;
    };

    // The dump keys its message logs by window id written as text, so the title is first turned
    // into an id. Null when no window has the title; `dump` must outlive the result.
    const JsonValue::Array* messagesOf(const JsonValue& dump, const std::string& title)
    {
        const JsonValue* window = windowTitled(dump, title);
        if (!window)
            return nullptr;
        return &dump["messages"][std::to_string((*window)["id"].asInt())].asArray();
    }

    TEST_F(Windowed, TheScreenFillsAResizedWindowAndF11SwitchesTheWholeMonitor)
    {
        auto session = startSession({ "--screen", "640x480" });
        ASSERT_TRUE(session->started());
        // The window covers the whole 640x480 screen from 0, 0, so the positions in its mouse
        // messages can be compared with screen pixels.
        session->write("start window Keys 0 0 640 480\nwait 100\n");
        std::string window = findOrvenWindow();
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(windowSize(window), (Size { 640, 480 }));

        xdotool({ "key", "--window", window, "F11" });
        EXPECT_TRUE(waitForSize(*session, window, { MonitorWidth, MonitorHeight }));
        // The second F11 must bring back the earlier size, not just leave the whole monitor.
        xdotool({ "key", "--window", window, "F11" });
        EXPECT_TRUE(waitForSize(*session, window, { 640, 480 }));

        xdotool({ "windowsize", window, "1280", "960" });
        ASSERT_TRUE(waitForSize(*session, window, { 1280, 960 }));
        // Twice the size: host pixel (201, 301) shows screen pixel (100, 150).
        xdotool({ "mousemove", "--window", window, "201", "301", "click", "1" });
        // F2 does belong to the session. Its arrival shows that keys get through, so a missing F11
        // in the log means something.
        xdotool({ "key", "--window", window, "F2" });
        // The wait leaves time for the click and the key to arrive before the state is written.
        session->write("wait 300\ndump state.json\nquit\n");
        RunResult result = session->finish(30);
        // The dump is read only after a clean exit, when it is complete.
        ASSERT_EQ(result.status, 0) << result.err;

        JsonValue dump = readDump(m_dir / "state.json");
        const JsonValue::Array* log = messagesOf(dump, "Keys");
        ASSERT_TRUE(log);
        std::vector<int64_t> keys;
        std::vector<int64_t> presses;
        for (const auto& message : *log) {
            // An entry holds the message's name, then the key code at 1 and, for the mouse, the
            // packed position at 2.
            if (message[0].asString() == "WM_KEYDOWN" || message[0].asString() == "WM_KEYUP")
                keys.push_back(message[1].asInt());
            if (message[0].asString() == "WM_LBUTTONDOWN")
                presses.push_back(message[2].asInt());
        }
        // One press and one release of F2; an F11 let through would add entries of its own.
        EXPECT_EQ(keys, (std::vector<int64_t> { VkF2, VkF2 })) << "F11 stays with the front end";
        // The position has y in the high 16 bits and x in the low: 150 * 65536 + 100 = 9830500.
        EXPECT_EQ(presses, (std::vector<int64_t> { (150 << 16) | 100 }));
    }

    TEST_F(Windowed, AWindowTooLargeForTheMonitorIsFittedAndSaysSo)
    {
        // Zoom 2 asks for 1600x1200, more than the 1280x1024 monitor in both directions, so the
        // window is expected at zoom 1.
        auto session = startSession({ "--screen", "800x600", "--zoom", "2" });
        ASSERT_TRUE(session->started());
        session->write("wait 100\n");
        std::string window = findOrvenWindow();
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(windowSize(window), (Size { 800, 600 }));
        session->write("quit\n");
        RunResult result = session->finish(30);
        EXPECT_EQ(result.status, 0) << result.err;
        // The fitting is reported on standard error, while the exit status stays 0.
        EXPECT_NE(result.err.find("orven: zoom 2 of the screen 800x600 does not fit the monitor"), std::string::npos)
            << result.err;
    }

}
}
