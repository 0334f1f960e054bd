// The host's clipboard under a virtual X server: a region cut out in a
// windowed session is read back by xclip as a PNG with the region's pixels,
// and the offer ends with the session.
#include "tests/desktop/ImageFiles.h"
#include "tests/e2e/OrvenProcess.h"
#include "tests/e2e/XvfbDisplay.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using desktop::testing::OrvenProcess;
using desktop::testing::countPixels;
using desktop::testing::readPng;
using desktop::testing::RgbImage;
using desktop::testing::RunResult;
using desktop::testing::WindowManager;
using desktop::testing::XvfbDisplay;

bool waitForFile(const fs::path& file)
{
    for (int i = 0; i < 1000 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(file);
}

TEST(HostClipboard, OffersTheCutOutRegionAsAPngWhileTheSessionRuns)
{
    for (const char* tool : { "Xvfb", "xclip", "xdotool" }) {
        if (!desktop::testing::hasProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    }
    fs::path dir = fs::temp_directory_path() / ("orven-host-clipboard-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "windows");
    fs::create_directories(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(dir / "windows" / "ORVEN.INI") << "[Settings]\r\nStarting Button=32\r\nClipboard Copy=1\r\n";

    std::string error;
    auto display = XvfbDisplay::start(800, 600, WindowManager::Absent, error);
    ASSERT_TRUE(display) << error;

    OrvenProcess session({ "--screen", "640x480", "--windir", (dir / "windows").string(), "--script", "-" },
        dir.string(),
        { { "DISPLAY", display->name() }, { "WAYLAND_DISPLAY", std::nullopt }, { "SDL_VIDEODRIVER", "x11" },
            { "XDG_RUNTIME_DIR", (dir / "run").string() },
            // SDL's X11 and D-Bus libraries keep what they allocate until the
            // process ends, and are unloaded before the leak check could name
            // them; the headless tests check the session's own memory.
            { "ASAN_OPTIONS", "detect_leaks=0" } });
    ASSERT_TRUE(session.started());
    session.write("start window Slide 0 0 640 480 color=808080\n"
                  "start window Red 200 200 100 50 color=FF0000\n"
                  "start orven\n"
                  "dump started.json\n");
    ASSERT_TRUE(waitForFile(dir / "started.json"));

    // A person's mouse on the session's window: the strip's cut-out button,
    // then a drag from the lower right to the upper left.
    std::string window;
    ASSERT_EQ(display->run({ "xdotool", "search", "--sync", "--name", "^ORVEN$" }, &window), 0);
    window = window.substr(0, window.find('\n'));
    ASSERT_EQ(display->run({ "xdotool", "mousemove", "--sync", "--window", window, "73", "12", "click", "1", "mousemove",
                          "--sync", "--window", window, "450", "300", "mousedown", "1", "mousemove", "--sync",
                          "--window", window, "300", "220", "mousemove", "--sync", "--window", window, "150", "150",
                          "mouseup", "1" }),
        0);
    // The session takes the host's input while it waits.
    bool opened = false;
    for (int i = 0; i < 100 && !opened; ++i) {
        fs::remove(dir / "state.json");
        fs::remove(dir / "written.json");
        // The second dump begins once the first is written whole.
        session.write("wait 50\ndump state.json\ndump written.json\n");
        ASSERT_TRUE(waitForFile(dir / "written.json"));
        auto state = desktop::testing::readDump(dir / "state.json");
        opened = desktop::testing::windowTitled(state, "切り取り画面の処理") != nullptr;
    }
    ASSERT_TRUE(opened) << "the cut-out dialog did not open";

    std::string targets;
    EXPECT_EQ(display->run({ "xclip", "-selection", "clipboard", "-target", "TARGETS", "-out" }, &targets), 0);
    EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;

    std::string png;
    ASSERT_EQ(display->run({ "xclip", "-selection", "clipboard", "-target", "image/png", "-out" }, &png), 0);
    std::ofstream(dir / "region.png", std::ios::binary) << png;
    auto region = readPng((dir / "region.png").string());
    ASSERT_TRUE(region);
    EXPECT_EQ(region->width, 300);
    EXPECT_EQ(region->height, 150);
    // The red window lies at 200, 200 of the screen: 50, 50 of the region.
    EXPECT_EQ(countPixels(*region, 50, 50, 150, 100, 0xFF0000), 100 * 50);
    EXPECT_EQ(countPixels(*region, 0, 0, 300, 150, 0x808080), 300 * 150 - 100 * 50);

    session.write("button 終了\nquit\n");
    RunResult result = session.finish();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(display->run({ "xclip", "-selection", "clipboard", "-target", "image/png", "-out" }), 0)
        << "the offer ends with the session";
    if (!HasFailure())
        fs::remove_all(dir);
}

}
