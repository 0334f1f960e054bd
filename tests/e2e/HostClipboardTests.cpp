// The host's clipboard under a virtual X server: a region cut out in a
// windowed session is read back by xclip as a PNG and as a BMP at the
// session's depth with the region's pixels, and the helper that offers it
// is gone once another program copies something or the session ends.
#include "tests/desktop/ImageFiles.h"
#include "tests/e2e/OrvenProcess.h"
#include "tests/e2e/XvfbDisplay.h"
#include "tests/program/capture/BitmapReader.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using desktop::testing::countPixels;
using desktop::testing::OrvenProcess;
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

// The session's clipboard helper, or -1.
int helperOf(int session)
{
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state;
        int parent = 0;
        if (stat >> pid >> name >> state >> parent && parent == session && name == "(orven-clipboard)")
            return std::stoi(pid);
    }
    return -1;
}

// Whether `pid` has ended (a child not yet waited for counts as ended).
bool hasEnded(int pid)
{
    for (int i = 0; i < 250; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string skipped, state;
        if (!(stat >> skipped >> skipped >> state) || state == "Z")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A windowed session on a virtual display of its own, with ORVEN started
// over a grey slide and a red window at 200, 200, the clipboard setting on.
class HostClipboardSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : { "Xvfb", "xclip", "xdotool" }) {
            if (!desktop::testing::hasProgram(tool))
                GTEST_SKIP() << tool << " is not installed";
        }
        // The hand-over socket's path must stay short.
        m_dir = fs::temp_directory_path() / ("orven-host-clipboard-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "windows");
        fs::create_directories(m_dir / "run");
        fs::permissions(m_dir / "run", fs::perms::owner_all, fs::perm_options::replace);
        std::ofstream(m_dir / "windows" / "ORVEN.INI") << "[Settings]\r\nStarting Button=32\r\nClipboard Copy=1\r\n";
        std::string error;
        // Wide enough for the largest screen at zoom 1.
        m_display = XvfbDisplay::start(2000, 1200, WindowManager::Absent, error);
        ASSERT_TRUE(m_display) << error;
    }

    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(m_dir);
    }

    // `binary` is the `orven` under test unless given.
    void startSession(const std::string& screen, int depth, const std::string& binary = {})
    {
        m_session = std::make_unique<OrvenProcess>(
            std::vector<std::string> { "--screen", screen, "--depth", std::to_string(depth), "--windir",
                (m_dir / "windows").string(), "--script", "-" },
            m_dir.string(),
            desktop::testing::EnvironmentChanges { { "DISPLAY", m_display->name() },
                { "WAYLAND_DISPLAY", std::nullopt }, { "SDL_VIDEODRIVER", "x11" },
                { "XDG_RUNTIME_DIR", (m_dir / "run").string() },
                // SDL's X11 and D-Bus libraries (and GTK's, in the helper)
                // keep what they allocate until the process ends, and are
                // unloaded before the leak check could name them; the
                // headless tests check the session's own memory.
                { "ASAN_OPTIONS", "detect_leaks=0" } },
            binary);
        ASSERT_TRUE(m_session->started());
        std::string size = screen;
        size[size.find('x')] = ' ';
        m_session->write("start window Slide 0 0 " + size
            + " color=808080\n"
              "start window Red 200 200 100 50 color=FF0000\n"
              "start orven\n"
              "dump started.json\n");
        ASSERT_TRUE(waitForFile(m_dir / "started.json"));
    }

    // Waits for the cut-out dialog, which has put the region on the
    // session's clipboard when it shows, and for the host's offer of it.
    void waitForTheCutOutDialog()
    {
        bool opened = false;
        for (int i = 0; i < 100 && !opened; ++i) {
            fs::remove(m_dir / "state.json");
            fs::remove(m_dir / "written.json");
            // The second dump begins once the first is written whole.
            m_session->write("wait 50\ndump state.json\ndump written.json\n");
            ASSERT_TRUE(waitForFile(m_dir / "written.json"));
            auto state = desktop::testing::readDump(m_dir / "state.json");
            opened = desktop::testing::windowTitled(state, "切り取り画面の処理") != nullptr;
        }
        ASSERT_TRUE(opened) << "the cut-out dialog did not open";
        waitForTheOffer();
    }

    // The session hears between its rounds whether its helper took the
    // host's clipboard (or falls back to xclip): the session runs on until
    // a picture is offered there.
    void waitForTheOffer()
    {
        for (int i = 0; i < 200; ++i) {
            std::string listed;
            if (m_display->run({ "xclip", "-selection", "clipboard", "-target", "TARGETS", "-out" }, &listed) == 0
                && listed.find("image/png") != std::string::npos)
                return;
            m_session->write("wait 50\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "no picture was offered on the host's clipboard";
    }

    // The host's clipboard in `target`, written to a file of that name.
    fs::path paste(const std::string& target)
    {
        std::string bytes;
        EXPECT_EQ(m_display->run({ "xclip", "-selection", "clipboard", "-target", target, "-out" }, &bytes), 0);
        fs::path file = m_dir / ("pasted." + target.substr(target.find('/') + 1));
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    std::string targets()
    {
        std::string listed;
        EXPECT_EQ(m_display->run({ "xclip", "-selection", "clipboard", "-target", "TARGETS", "-out" }, &listed), 0);
        return listed;
    }

    void endSession(const std::string& expectedErrors = "")
    {
        m_session->write("button 終了\nquit\n");
        RunResult result = m_session->finish();
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, expectedErrors);
    }

    fs::path m_dir;
    std::unique_ptr<XvfbDisplay> m_display;
    std::unique_ptr<OrvenProcess> m_session;
};

TEST_F(HostClipboardSession, OffersTheRegionCutOutWithTheMouseUntilTheSessionEnds)
{
    startSession("640x480", 24);
    // A person's mouse on the session's window: the strip's cut-out button,
    // then a drag from the lower right to the upper left.
    std::string window;
    ASSERT_EQ(m_display->run({ "xdotool", "search", "--sync", "--name", "^ORVEN$" }, &window), 0);
    window = window.substr(0, window.find('\n'));
    ASSERT_EQ(
        m_display->run({ "xdotool", "mousemove", "--sync", "--window", window, "73", "12", "click", "1", "mousemove",
            "--sync", "--window", window, "450", "300", "mousedown", "1", "mousemove", "--sync", "--window", window,
            "300", "220", "mousemove", "--sync", "--window", window, "150", "150", "mouseup", "1" }),
        0);
    waitForTheCutOutDialog();

    std::string listed = targets();
    EXPECT_NE(listed.find("image/png"), std::string::npos) << listed;
    EXPECT_NE(listed.find("image/bmp"), std::string::npos) << listed;
    auto region = readPng(paste("image/png").string());
    ASSERT_TRUE(region);
    EXPECT_EQ(region->width, 300);
    EXPECT_EQ(region->height, 150);
    // The red window lies at 200, 200 of the screen: 50, 50 of the region.
    EXPECT_EQ(countPixels(*region, 50, 50, 150, 100, 0xFF0000), 100 * 50);
    EXPECT_EQ(countPixels(*region, 0, 0, 300, 150, 0x808080), 300 * 150 - 100 * 50);

    int helper = helperOf(m_session->pid());
    EXPECT_GT(helper, 0);
    endSession();
    EXPECT_NE(m_display->run({ "xclip", "-selection", "clipboard", "-target", "image/png", "-out" }), 0)
        << "the offer ends with the session";
    EXPECT_TRUE(helper <= 0 || hasEnded(helper)) << "the helper outlived the session";
}

struct BitmapCase {
    const char* screen;
    int depth;
    int left, top, right, bottom; // the drag, from the lower right corner
};

void PrintTo(const BitmapCase& c, std::ostream* out)
{
    *out << c.screen << " at " << c.depth << " bits";
}

class HostClipboardBitmap : public HostClipboardSession, public ::testing::WithParamInterface<BitmapCase> { };

TEST_P(HostClipboardBitmap, IsABitmapFileAtTheSessionsDepthUntilAnotherProgramCopies)
{
    const BitmapCase& c = GetParam();
    startSession(c.screen, c.depth);
    m_session->write("click 73 12\ndrag " + std::to_string(c.right) + " " + std::to_string(c.bottom) + " "
        + std::to_string(c.left) + " " + std::to_string(c.top) + "\n");
    waitForTheCutOutDialog();
    int width = c.right - c.left, height = c.bottom - c.top;

    fs::path file = paste("image/bmp");
    std::vector<uint8_t> bytes = orventest::fileBytes(file.string());
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(orventest::littleEndian16(bytes, 0), 0x4D42);
    EXPECT_EQ(orventest::littleEndian32(bytes, 2), bytes.size()) << "bfSize";
    size_t colours = c.depth <= 8 ? size_t(1) << c.depth : 0;
    EXPECT_EQ(orventest::littleEndian32(bytes, 10), 14 + 40 + 4 * colours) << "bfOffBits";
    EXPECT_EQ(orventest::littleEndian16(bytes, 28), c.depth) << "biBitCount";
    auto region = orventest::readWithImageMagick(file.string());
    ASSERT_TRUE(region);
    ASSERT_EQ(region->width, width);
    ASSERT_EQ(region->height, height);
    // The slide's grey and the red window at 200, 200, below the strip.
    int red = 0, grey = 0, belowTheStrip = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool inRed = x + c.left >= 200 && x + c.left < 300 && y + c.top >= 200 && y + c.top < 250;
            belowTheStrip += !inRed && y + c.top >= 100;
            (inRed ? red : grey) += region->at(x, y) == (inRed ? 0xFF0000u : 0x808080u);
        }
    }
    EXPECT_EQ(red, 100 * 50);
    EXPECT_GE(grey, belowTheStrip);

    int helper = helperOf(m_session->pid());
    ASSERT_GT(helper, 0);
    std::ofstream(m_dir / "text.txt") << "something else";
    // xclip holds the text in the foreground until it is ended.
    int other
        = m_display->launch({ "xclip", "-quiet", "-selection", "clipboard", "-in", (m_dir / "text.txt").string() },
            std::vector<std::string> {});
    ASSERT_GT(other, 0);
    EXPECT_TRUE(hasEnded(helper)) << "the helper stays after another program took the clipboard";
    bool reaped = false;
    for (int i = 0; i < 100 && !reaped; ++i) {
        m_session->write("wait 50\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reaped = !fs::exists("/proc/" + std::to_string(helper));
    }
    EXPECT_TRUE(reaped) << "the ended helper is left a zombie";
    EXPECT_EQ(targets().find("image/bmp"), std::string::npos);
    desktop::testing::endProcess(other);
    endSession();
}

INSTANTIATE_TEST_SUITE_P(Depths, HostClipboardBitmap,
    ::testing::Values(BitmapCase { "640x480", 24, 150, 150, 450, 300 }, BitmapCase { "640x480", 8, 150, 150, 450, 300 },
        // About 6 MB, more than one request carries.
        BitmapCase { "1920x1080", 24, 0, 0, 1919, 1079 }),
    [](const ::testing::TestParamInfo<BitmapCase>& info) {
        return std::string(info.param.screen) + "at" + std::to_string(info.param.depth);
    });

struct FallbackCase {
    const char* name;
    const char* helper; // the helper's script, or none installed
    const char* told;
};

void PrintTo(const FallbackCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostClipboardFallback : public HostClipboardSession, public ::testing::WithParamInterface<FallbackCase> { };

TEST_P(HostClipboardFallback, OffersThePngAloneThroughXclip)
{
    const FallbackCase& c = GetParam();
    // `orven` installed in a folder of its own, with the helper as the case has it.
    fs::path bin = m_dir / "bin";
    fs::create_directories(bin);
    std::error_code linked;
    fs::create_hard_link(desktop::testing::orvenBinary(), bin / "orven", linked);
    if (linked)
        fs::copy_file(desktop::testing::orvenBinary(), bin / "orven");
    if (c.helper) {
        std::ofstream(bin / "orven-clipboard") << c.helper;
        fs::permissions(bin / "orven-clipboard", fs::perms::owner_all, fs::perm_options::replace);
    }
    startSession("640x480", 24, (bin / "orven").string());
    m_session->write("click 73 12\ndrag 450 300 150 150\n");
    waitForTheCutOutDialog();

    std::string listed = targets();
    EXPECT_NE(listed.find("image/png"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("image/bmp"), std::string::npos) << listed;
    auto region = readPng(paste("image/png").string());
    ASSERT_TRUE(region);
    EXPECT_EQ(region->width, 300);
    EXPECT_EQ(region->height, 150);
    endSession(c.told);
}

INSTANTIATE_TEST_SUITE_P(Helpers, HostClipboardFallback,
    ::testing::Values(FallbackCase { "Missing", nullptr, "" },
        FallbackCase { "WithoutTheDisplay", "#!/bin/sh\nexit 2\n",
            "orven: orven-clipboard cannot offer the picture on this display: offering it as image/png alone\n" }),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

}
