// `orven --overlay` over a real X display (Xvfb) on which a small
// presentation program of the tests' own shows its pages: the strip over
// it with clicks passing through outside pen mode, pen and marker ink
// over its pixels, the eraser and clearing bringing them back, the page
// buttons paging it, a save holding its pixels with the ink, and the
// mouse handed back after pen mode; the whiteboard covering it and
// coming off it; a cut-out of its pixels and a print of the screen, both
// with the ink; without and with a compositing manager. The session is driven through xdotool as a user drives it and
// the screen read back from the X server.
#include "tests/e2e/OrvenProcess.h"
#include "tests/e2e/XvfbDisplay.h"
#include "tests/program/capture/BitmapReader.h"
#include "tests/support/ToolOutput.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's None would stand for the window manager's.
constexpr unsigned long NoXResource = None;
#undef None

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace desktop::testing {
namespace {

    namespace fs = std::filesystem;

    constexpr int MonitorWidth = 640;
    constexpr int MonitorHeight = 480;
    // The presenter's pages, as it paints them.
    constexpr uint32_t Pages[] = { 0x2040C0, 0x20A040, 0xC08020, 0x802080 };
    constexpr uint32_t Red = 0xFF0000;
    constexpr uint32_t White = 0xFFFFFF;

    // Where the strips' buttons are (the pen-mode strip with every button).
    struct Point {
        int x;
        int y;
    };
    constexpr Point PenButton { 50, 12 };
    constexpr Point LeaveButton { 20, 12 };
    constexpr Point MarkerButton { 50, 12 };
    constexpr Point EraserButton { 73, 12 };
    constexpr Point ClearButton { 142, 12 };
    constexpr Point WhiteboardButton { 165, 12 };
    constexpr Point SaveButton { 188, 12 };
    constexpr Point PrintButton { 211, 12 };
    constexpr Point CutOutButton { 234, 12 };
    constexpr Point ForwardButton { 258, 12 };
    constexpr Point BackButton { 281, 12 };

    enum class Compositing { Without, With };

    class Overlay : public ::testing::TestWithParam<Compositing> {
    protected:
        void SetUp() override
        {
            if (!hasProgram("xdotool"))
                GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
            std::string error;
            m_display = XvfbDisplay::start(MonitorWidth, MonitorHeight, WindowManager::Absent, error);
            if (!m_display)
                GTEST_SKIP() << error;
            m_dir = fs::temp_directory_path()
                / ("orven-overlay-" + std::to_string(getpid()) + "-"
                    + (GetParam() == Compositing::With ? "composited" : "shaped"));
            fs::remove_all(m_dir);
            fs::create_directories(m_dir / "windows");
            fs::create_directories(m_dir / "run");
            fs::permissions(m_dir / "run", fs::perms::owner_all, fs::perm_options::replace);
            std::ofstream(m_dir / "windows" / "ORVEN.INI")
                << "[Settings]\r\nVersion=310\r\nPenmode Button=2047\r\nColor=0000ff\r\n";
            m_x = XOpenDisplay(m_display->name().c_str());
            ASSERT_TRUE(m_x);
            ASSERT_TRUE(m_display->launch({ ORVEN_PRESENTER }, (m_dir / "clicks.log").string()));
            ASSERT_TRUE(eventually([&] { return pixel(320, 240) == Pages[0]; })) << "the presenter did not show";
            if (GetParam() == Compositing::With)
                startCompositingManager();
        }
        void TearDown() override
        {
            if (m_session) {
                RunResult result = m_session->finish(10);
                if (HasFailure())
                    std::cerr << "the session's errors:\n" << result.err;
            }
            if (m_x)
                XCloseDisplay(m_x);
            if (!HasFailure() && !m_dir.empty())
                fs::remove_all(m_dir);
        }

        void startCompositingManager()
        {
            if (!hasProgram("xcompmgr"))
                GTEST_SKIP() << "xcompmgr is not installed (Debian package xcompmgr): no composited case";
            ASSERT_TRUE(m_display->launch({ "xcompmgr" }, (m_dir / "xcompmgr.log").string()));
            Atom selection = XInternAtom(m_x, "_NET_WM_CM_S0", False);
            if (!eventually([&] { return XGetSelectionOwner(m_x, selection) != NoXResource; }))
                GTEST_SKIP() << "xcompmgr does not run under Xvfb here: no composited case";
        }

        void startSession()
        {
            m_session = std::make_unique<OrvenProcess>(
                std::vector<std::string> { "--overlay", "--windir", (m_dir / "windows").string(), "--spool",
                    (m_dir / "prints").string(), "--script", "-" },
                m_dir.string(),
                EnvironmentChanges { { "DISPLAY", m_display->name() },
                    { "XDG_RUNTIME_DIR", (m_dir / "run").string() } });
            m_session->write("start orven\n");
        }

        // A session in pen mode with a line of ink at 100 to 200, 100.
        void startInPenModeWithInk()
        {
            startSession();
            ASSERT_TRUE(eventually([&] { return pixel(20, 12) != Pages[0]; })) << "the strip did not show";
            click(PenButton);
            settle();
            stroke(100, 200, 100);
            ASSERT_TRUE(eventually([&] { return pixel(150, 100) == Red; }));
        }

        // What the monitor shows at x, y, as 0xRRGGBB.
        uint32_t pixel(int x, int y)
        {
            XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), x, y, 1, 1, AllPlanes, ZPixmap);
            if (!image)
                return 0xFFFFFFFF;
            uint32_t value = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
            XDestroyImage(image);
            return value;
        }

        // Lets the session run (its script waits, showing and taking input)
        // until `condition` holds; false after five seconds.
        bool eventually(const std::function<bool()>& condition)
        {
            for (int turn = 0; turn < 50; ++turn) {
                if (condition())
                    return true;
                if (m_session)
                    m_session->write("wait 100\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            return condition();
        }
        // Lets the session run a while, for what must not happen.
        void settle()
        {
            eventually([] { return false; });
        }

        void xdotool(std::vector<std::string> arguments)
        {
            arguments.insert(arguments.begin(), "xdotool");
            EXPECT_EQ(m_display->run(arguments), 0) << arguments[1];
        }
        void click(Point point, const char* button = "1")
        {
            xdotool({ "mousemove", std::to_string(point.x), std::to_string(point.y), "click", button });
        }
        // A click whose button stays down while the session runs, as a
        // slow hand clicks.
        void slowClick(Point point)
        {
            xdotool({ "mousemove", std::to_string(point.x), std::to_string(point.y), "mousedown", "1" });
            for (int turn = 0; turn < 3; ++turn) {
                m_session->write("wait 100\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            xdotool({ "mouseup", "1" });
        }
        // A press, moves along a horizontal line and a release, as a hand draws.
        void stroke(int x1, int x2, int y)
        {
            xdotool({ "mousemove", std::to_string(x1), std::to_string(y), "mousedown", "1" });
            for (int x = x1; x <= x2; x += 10)
                xdotool({ "mousemove", std::to_string(x), std::to_string(y) });
            xdotool({ "mouseup", "1" });
        }

        // The depth of the session's window over the monitor: 32 for the
        // see-through one a compositing manager blends, else 24; 0 while
        // there is none.
        int overlayDepth()
        {
            Window root = DefaultRootWindow(m_x);
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            int depth = 0;
            if (!XQueryTree(m_x, root, &root, &parent, &children, &count))
                return 0;
            for (unsigned i = 0; i < count; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(m_x, children[i], &name) && name && std::string(name) == "ORVEN overlay"
                    && XGetWindowAttributes(m_x, children[i], &attributes))
                    depth = attributes.depth;
                if (name)
                    XFree(name);
            }
            if (children)
                XFree(children);
            return depth;
        }

        // The session's state dump, once it is written.
        std::optional<JsonValue> state()
        {
            fs::path file = m_dir / "state.json";
            fs::remove(file);
            m_session->write("dump " + file.string() + "\n");
            if (!eventually([&] { return fs::exists(file); }))
                return std::nullopt;
            return readDump(file);
        }
        // The centre of the button reading `text` in the session's window
        // titled `title`, once the window shows it.
        std::optional<Point> buttonOf(const std::string& title, const std::string& text)
        {
            std::optional<Point> found;
            eventually([&] {
                std::optional<JsonValue> dump = state();
                const JsonValue* window = dump ? windowTitled(*dump, title) : nullptr;
                if (!window || !(*window)["visible"].asBool())
                    return false;
                for (const auto& child : (*window)["children"].asArray()) {
                    std::vector<int64_t> rect = integersOf(child["rect"]);
                    if (child["text"].asString() == text && rect.size() == 4)
                        found = Point { int(rect[0] + rect[2]) / 2, int(rect[1] + rect[3]) / 2 };
                }
                return found.has_value();
            });
            return found;
        }
        void clickButton(const std::string& title, const std::string& text)
        {
            std::optional<Point> button = buttonOf(title, text);
            ASSERT_TRUE(button) << "no button " << text << " in " << title;
            click(*button);
        }

        // The colour printed for the screen's pixel x, y on the file
        // printer's page (A4 at 300 dpi, the 640 x 480 screen 1984 pixels
        // wide at 248, 248), read back by Poppler.
        static std::optional<uint32_t> printedPixel(const std::string& pdf, int x, int y)
        {
            auto toPage = [](int screen) { return std::to_string(248 + (screen * 1984 + 992) / MonitorWidth); };
            std::optional<std::string> ppm = testsupport::runTool(
                { "pdftoppm", "-r", "300", "-x", toPage(x), "-y", toPage(y), "-W", "1", "-H", "1", pdf });
            std::optional<testsupport::PpmImage> image
                = ppm ? testsupport::PpmImage::parse(std::move(*ppm)) : std::nullopt;
            return image ? std::optional(image->at(0, 0)) : std::nullopt;
        }

        std::string clicks()
        {
            std::ifstream file(m_dir / "clicks.log");
            std::stringstream text;
            text << file.rdbuf();
            return text.str();
        }

        std::unique_ptr<XvfbDisplay> m_display;
        std::unique_ptr<OrvenProcess> m_session;
        Display* m_x = nullptr;
        fs::path m_dir;
    };

    TEST_P(Overlay, AnnotatesPagesAndSavesThePresenterWithTheInk)
    {
        startSession();
        ASSERT_TRUE(eventually([&] { return pixel(20, 12) != Pages[0]; })) << "the strip did not show";
        EXPECT_EQ(pixel(320, 240), Pages[0]);
        EXPECT_EQ(overlayDepth(), GetParam() == Compositing::With ? 32 : 24);

        // Outside pen mode the presenter gets the clicks, the strip its own.
        click({ 320, 300 });
        ASSERT_TRUE(eventually([&] { return pixel(320, 240) == Pages[1]; })) << clicks();
        EXPECT_EQ(clicks(), "left 2\n");

        // In pen mode the overlay takes the mouse: ink, no clicks below.
        click(PenButton);
        settle();
        stroke(100, 200, 100);
        EXPECT_TRUE(eventually([&] { return pixel(150, 100) == Red; }));
        EXPECT_EQ(pixel(150, 200), Pages[1]);
        EXPECT_EQ(clicks(), "left 2\n");

        // The marker's mask combines with the presenter's pixels.
        click(MarkerButton);
        stroke(100, 200, 300);
        EXPECT_TRUE(eventually([&] { return pixel(150, 300) == (Pages[1] & Red); }))
            << std::hex << pixel(150, 300);

        // The eraser brings back exactly the pixels under its square.
        click(EraserButton);
        click({ 150, 100 });
        EXPECT_TRUE(eventually([&] { return pixel(150, 100) == Pages[1]; })) << std::hex << pixel(150, 100);
        EXPECT_EQ(pixel(110, 100), Red);

        // A save of the screen holds the presenter's pixels and the ink.
        click(SaveButton);
        settle();
        xdotool({ "type", "shot" });
        xdotool({ "key", "Return" });
        ASSERT_TRUE(eventually([&] { return fs::exists(m_dir / "shot.BMP"); }));
        settle();
        auto saved = orventest::readWithImageMagick((m_dir / "shot.BMP").string());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->at(110, 100), Red);
        EXPECT_EQ(saved->at(150, 100), Pages[1]);
        EXPECT_EQ(saved->at(320, 240), Pages[1]);

        // Clearing brings back the presenter's whole picture.
        click(ClearButton);
        EXPECT_TRUE(eventually([&] { return pixel(110, 100) == Pages[1] && pixel(150, 300) == Pages[1]; }));

        // The page buttons page it once each, its new page without ink,
        // also when the button is let go only after the strip acted.
        stroke(100, 200, 100);
        ASSERT_TRUE(eventually([&] { return pixel(150, 100) == Red; }));
        slowClick(ForwardButton);
        EXPECT_TRUE(eventually([&] { return pixel(320, 240) == Pages[2] && pixel(150, 100) == Pages[2]; }));
        EXPECT_EQ(clicks(), "left 2\nleft 3\n");
        // The presenter's drawing of its new page may still be reported
        // after it shows, and would take new ink with it.
        settle();
        stroke(100, 200, 100);
        ASSERT_TRUE(eventually([&] { return pixel(150, 100) == Red; }));
        click(BackButton);
        EXPECT_TRUE(eventually([&] { return pixel(320, 240) == Pages[1] && pixel(150, 100) == Pages[1]; }));
        EXPECT_EQ(clicks(), "left 2\nleft 3\nright 2\n");

        // Leaving pen mode hands the mouse back.
        click(LeaveButton);
        settle();
        click({ 320, 300 });
        EXPECT_TRUE(eventually([&] { return pixel(320, 240) == Pages[2]; }));
        EXPECT_EQ(clicks(), "left 2\nleft 3\nright 2\nleft 3\n");
    }

    TEST_P(Overlay, TheWhiteboardCoversThePresenterAndComesOffIt)
    {
        startInPenModeWithInk();
        if (HasFatalFailure())
            return;

        // It covers the presenter below the strip, the ink before it gone.
        click(WhiteboardButton);
        EXPECT_TRUE(eventually([&] { return pixel(320, 240) == White && pixel(150, 100) == White; }))
            << std::hex << pixel(320, 240);
        stroke(100, 200, 300);
        EXPECT_TRUE(eventually([&] { return pixel(150, 300) == Red; }));

        // Clearing takes it away with its ink: the presenter's page again.
        click(ClearButton);
        EXPECT_TRUE(eventually([&] { return pixel(320, 240) == Pages[0] && pixel(150, 300) == Pages[0]; }))
            << std::hex << pixel(320, 240);

        // So does leaving pen mode, which hands the mouse back.
        click(WhiteboardButton);
        ASSERT_TRUE(eventually([&] { return pixel(320, 240) == White; }));
        click(LeaveButton);
        EXPECT_TRUE(eventually([&] { return pixel(320, 240) == Pages[0]; }));
        settle();
        click({ 320, 300 });
        EXPECT_TRUE(eventually([&] { return pixel(320, 240) == Pages[1]; }));
        EXPECT_EQ(clicks(), "left 2\n");
    }

    TEST_P(Overlay, CutsOutAndPrintsThePresentersPixelsWithTheInk)
    {
        startInPenModeWithInk();
        if (HasFatalFailure())
            return;

        // A region dragged over the ink, saved from the cut-out dialog.
        click(CutOutButton);
        ASSERT_TRUE(eventually([&] { return pixel(20, 12) == Pages[0]; })) << "the strip did not give way";
        xdotool({ "mousemove", "90", "80", "mousedown", "1" });
        for (int step = 1; step <= 5; ++step)
            xdotool({ "mousemove", std::to_string(90 + 26 * step), std::to_string(80 + 16 * step) });
        xdotool({ "mouseup", "1" });
        clickButton("切り取り画面の処理", "保存");
        ASSERT_TRUE(buttonOf("名前を付けて保存", "OK"));
        xdotool({ "type", "cut" });
        xdotool({ "key", "Return" });
        std::optional<orventest::RgbPicture> cut;
        ASSERT_TRUE(eventually([&] {
            return fs::exists(m_dir / "cut.BMP")
                && (cut = orventest::readWithImageMagick((m_dir / "cut.BMP").string())).has_value();
        }));
        EXPECT_GE(cut->width, 120);
        EXPECT_GE(cut->height, 70);
        EXPECT_EQ(cut->at(60, 20), Red); // the ink at 150, 100
        EXPECT_EQ(cut->at(20, 60), Pages[0]);
        clickButton("切り取り画面の処理", "終了");
        // The presenter shows again where the dialog stood, without the ink.
        ASSERT_TRUE(eventually([&] { return pixel(150, 100) == Pages[0] && pixel(300, 200) == Pages[0]; }));

        // The whole screen printed to the file printer, with new ink.
        stroke(100, 200, 400);
        ASSERT_TRUE(eventually([&] { return pixel(150, 400) == Red; }));
        click(PrintButton);
        clickButton("印刷", "OK");
        std::string pdf;
        ASSERT_TRUE(eventually([&] {
            std::optional<JsonValue> dump = state();
            if (dump && (*dump)["printed"].size() > 0)
                pdf = (*dump)["printed"][size_t(0)]["file"].asString();
            return !pdf.empty();
        })) << "nothing was printed";
        EXPECT_EQ(printedPixel(pdf, 150, 400), Red);
        EXPECT_EQ(printedPixel(pdf, 320, 240), Pages[0]);
    }

    INSTANTIATE_TEST_SUITE_P(Compositing, Overlay, ::testing::Values(Compositing::Without, Compositing::With),
        [](const auto& info) { return info.param == Compositing::With ? "Composited" : "Shaped"; });

    TEST(OverlayStart, WithoutAnXDisplaySaysWhyAndExitsTwo)
    {
        auto dir = fs::temp_directory_path() / ("orven-overlay-nodisplay-" + std::to_string(getpid()));
        fs::create_directories(dir);
        RunResult result = runOrven({ "--overlay", "--windir", (dir / "windows").string() }, dir.string(), {},
            { { "DISPLAY", std::nullopt }, { "WAYLAND_DISPLAY", "wayland-0" } });
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("Wayland without XWayland"), std::string::npos) << result.err;
        fs::remove_all(dir);
    }

}
}
