// The `orven` command run as a user runs it: scripts from tests/e2e/scripts,
// their dumps and shots checked.
#include "tests/desktop/ImageFiles.h"
#include "tests/desktop/JsonValue.h"
#include "tests/e2e/OrvenProcess.h"
#include "tests/e2e/XvfbDisplay.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace desktop::testing {
namespace {

    namespace fs = std::filesystem;

    // Packs two coordinates the way a mouse message's lParam holds them, x in the low word and y
    // in the high one. Each is first cut to 16 bits, so that a negative x cannot spill into y. The
    // result is signed: (10, 10) gives 655370 and (-15, -15) gives 0xFFF1FFF1, which is -917519.
    constexpr int64_t makeLong(int low, int high)
    {
        return static_cast<int32_t>(
            (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16) | static_cast<uint16_t>(low));
    }

    // ORVEN_E2E_SCRIPTS has to be defined as a string when this is compiled.
    std::string scriptPath(const std::string& name)
    {
        return std::string(ORVEN_E2E_SCRIPTS) + "/" + name;
    }

    // Gives each test a directory of its own, where the sessions run. Relative names in a script,
    // as in "dump state.json", are therefore looked for under m_dir afterwards.
    class EndToEnd : public ::testing::Test {
    protected:
        void SetUp() override
        {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            // The process id and the test's names keep test runs that go on side by side apart.
            // The id can come round again, so whatever an earlier run left under the same name is
            // removed first.
            m_dir = fs::temp_directory_path()
                / ("orven-e2e-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
            fs::remove_all(m_dir);
            fs::create_directories(m_dir);
        }
        void TearDown() override
        {
            // A failed test keeps its directory, so that its dumps, shots and scripts can be
            // looked at.
            if (!HasFailure())
                fs::remove_all(m_dir);
        }

        // A headless session on `script` with its own Windows directory.
        RunResult play(const std::string& script, std::vector<std::string> extra = {}, const std::string& input = {},
            const EnvironmentChanges& environment = {})
        {
            // The Windows directory lies inside m_dir, so several plays in one test share it.
            // Their dumps also overwrite each other when the names match, so a test reads a dump
            // before it plays again.
            std::vector<std::string> arguments
                = { "--headless", "--windir", (m_dir / "windows").string(), "--script", script };
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            return runOrven(arguments, m_dir.string(), input, environment);
        }

        // The full name is needed: inside the class a plain readDump finds this member and not the
        // free function that takes a path.
        JsonValue readDump(const std::string& name = "state.json") { return desktop::testing::readDump(m_dir / name); }

        std::string write(const std::string& name, const std::string& text)
        {
            // The stream is a temporary and closes at the end of this statement, so the text is in
            // the file before the path goes to a process. A folder in the name has to exist
            // already, as the stream creates none.
            std::ofstream(m_dir / name) << text;
            return (m_dir / name).string();
        }

        fs::path m_dir;
    };

    // The messages a test window received: [name, wParam, lParam] each.
    const JsonValue::Array& messagesOf(const JsonValue& dump, const JsonValue& window)
    {
        // The logs are keyed by the window's id written as text, since the keys of a JSON object
        // are strings. The result is a reference, so the dump must stay alive as long as the log
        // is used.
        return dump["messages"][std::to_string(window["id"].asInt())].asArray();
    }

    // All three values must match within one message; a name from one message and parameters from
    // another do not count.
    bool received(const JsonValue::Array& log, const std::string& name, int64_t wParam, int64_t lParam)
    {
        for (const auto& message : log) {
            if (message[0].asString() == name && message[1].asInt() == wParam && message[2].asInt() == lParam)
                return true;
        }
        return false;
    }

    int countOf(const JsonValue::Array& log, const std::string& name)
    {
        int count = 0;
        for (const auto& message : log)
            count += message[0].asString() == name;
        return count;
    }

    // Keeps the order of arrival, so a comparison with a list checks the sequence as well as the
    // values.
    std::vector<int64_t> wParamsOf(const JsonValue::Array& log, const std::string& name)
    {
        std::vector<int64_t> values;
        for (const auto& message : log) {
            if (message[0].asString() == name)
                values.push_back(message[1].asInt());
        }
        return values;
    }

    // Holds the expected outcome of two_windows.orv for the headless and the windowed test alike,
    // so a change here applies to both. A failed ASSERT leaves only this function, and the calling
    // test goes on.
    void expectTwoWindowsState(const JsonValue& dump)
    {
        EXPECT_EQ(dump["screen"]["width"].asInt(), 1024);
        EXPECT_EQ(dump["screen"]["height"].asInt(), 768);
        EXPECT_EQ(dump["screen"]["planes"].asInt(), 1);
        EXPECT_EQ(dump["screen"]["bits"].asInt(), 24);
        // Two clicks of three input events each.
        EXPECT_EQ(dump["clock"].asInt(), 60);
        // The second click was made at (150, 100), and the cursor stays there.
        EXPECT_EQ(dump["cursor"]["x"].asInt(), 150);
        EXPECT_EQ(dump["cursor"]["y"].asInt(), 100);
        EXPECT_EQ(dump["cursor"]["count"].asInt(), 0);
        EXPECT_TRUE(dump["cursor"]["visible"].asBool());
        EXPECT_EQ(dump["cursor"]["shape"].asString(), "arrow");
        EXPECT_TRUE(dump["capture"].isNull());
        EXPECT_EQ(dump["beeps"].asInt(), 0);

        // Blue and red are read by index below, so there must be at least two entries. Further
        // windows may follow them. The front window comes first: blue covers part of red and is
        // the active one.
        ASSERT_GE(dump["windows"].size(), 2u);
        const JsonValue& blue = dump["windows"][0];
        const JsonValue& red = dump["windows"][1];
        EXPECT_EQ(blue["title"].asString(), "Blue one");
        EXPECT_EQ(red["title"].asString(), "Red");
        EXPECT_EQ(dump["active"].asInt(), blue["id"].asInt());
        EXPECT_EQ(dump["focus"].asInt(), blue["id"].asInt());
        for (const JsonValue* window : { &blue, &red }) {
            EXPECT_EQ((*window)["program"].asString(), "window");
            EXPECT_EQ((*window)["class"].asString(), "OrvenTestWindow");
            EXPECT_TRUE((*window)["visible"].asBool());
            EXPECT_FALSE((*window)["iconic"].asBool());
            EXPECT_FALSE((*window)["topmost"].asBool());
            EXPECT_TRUE((*window)["enabled"].asBool());
            EXPECT_TRUE((*window)["owner"].isNull());
            EXPECT_EQ((*window)["children"].size(), 0u);
        }
        // Rectangles are left, top, right and bottom in screen pixels, with right and bottom just
        // outside. Red has no frame, so its client area equals its window: 100 wide and 80 high.
        EXPECT_EQ(integersOf(red["rect"]), (std::vector<int64_t> { 10, 10, 110, 90 }));
        EXPECT_EQ(integersOf(red["client"]), (std::vector<int64_t> { 10, 10, 110, 90 }));
        EXPECT_EQ(integersOf(blue["rect"]), (std::vector<int64_t> { 60, 40, 180, 130 }));
        auto client = integersOf(blue["client"]);
        EXPECT_GT(client[1], 40) << "a caption window's client area lies below its caption";

        const auto& redLog = messagesOf(dump, red);
        // Red's client area starts at (10, 10), so a click at screen point (20, 20) arrives as
        // (10, 10). The wParam holds the buttons that are down: 1 for the left one at the press, 0
        // once it is released.
        EXPECT_TRUE(received(redLog, "WM_LBUTTONDOWN", 1, makeLong(10, 10)));
        EXPECT_TRUE(received(redLog, "WM_LBUTTONUP", 0, makeLong(10, 10)));
        EXPECT_EQ(countOf(redLog, "WM_CREATE"), 1);
        EXPECT_TRUE(received(redLog, "WM_CREATE", 0, 0)) << "no address of the process in the dump";
        const auto& blueLog = messagesOf(dump, blue);
        // The height of the caption is not fixed here, so the expected point is worked out from
        // the client origin in the dump: screen (150, 100) less the client's left and top.
        int x = 150 - static_cast<int>(client[0]);
        int y = 100 - static_cast<int>(client[1]);
        EXPECT_TRUE(received(blueLog, "WM_LBUTTONDOWN", 1, makeLong(x, y)));
        EXPECT_GE(countOf(blueLog, "WM_PAINT"), 1);

        // Each start counts as a program of its own, even when both have the same name.
        ASSERT_EQ(dump["programs"].size(), 2u);
        for (const auto& program : dump["programs"].asArray()) {
            EXPECT_EQ(program["name"].asString(), "window");
            EXPECT_TRUE(program["running"].asBool());
            EXPECT_TRUE(program["result"].isNull());
            EXPECT_GT(program["instance"].asInt(), 0);
        }
        EXPECT_EQ(dump["clipboard"].size(), 0u);
        EXPECT_EQ(dump["printed"].size(), 0u);
        // Each kind of handle must have a count in the dump. Only the window count has a known
        // lower bound, the two test windows.
        for (const char* kind :
            { "dc", "pen", "brush", "bitmap", "palette", "font", "region", "global", "local", "window" })
            EXPECT_TRUE(dump["handles"][kind].isNumber()) << kind;
        EXPECT_GE(dump["handles"]["window"].asInt(), 2);
    }

    TEST_F(EndToEnd, TwoTestWindowsTakeClicksAndShowInTheShots)
    {
        RunResult result = play(scriptPath("two_windows.orv"));
        // Stops here when the session failed, and shows its error text; the dump and the shots
        // need not exist then.
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        expectTwoWindowsState(readDump());

        auto png = readPng((m_dir / "screen.png").string());
        ASSERT_TRUE(png);
        ASSERT_EQ(png->width, 1024);
        ASSERT_EQ(png->height, 768);
        EXPECT_EQ(png->at(20, 20), 0xFF0000u);
        EXPECT_EQ(png->at(150, 100), 0x0000FFu);
        // Red ends before column 110 and row 90, and blue starts at column 60. So (59, 89) is the
        // last red pixel left of blue on red's bottom row, while (109, 89) is red's last corner
        // and lies in both windows.
        EXPECT_EQ(png->at(59, 89), 0xFF0000u);
        EXPECT_EQ(png->at(109, 89), 0x0000FFu) << "the blue window lies on top";
        EXPECT_NE(png->at(5, 5), 0xFF0000u);
        EXPECT_EQ(png->at(500, 500), png->at(5, 5)) << "the desktop shows one colour";

        auto bmp = readBmp((m_dir / "screen.bmp").string());
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->bitCount, 24);
        EXPECT_EQ(bmp->width, 1024);
        EXPECT_EQ(bmp->height, 768);
        // The two formats must agree on a point in each window, on the desktop and on the last
        // pixel of the screen, where a wrong row order or row length would show.
        for (auto [x, y] : { std::pair { 20, 20 }, { 150, 100 }, { 5, 5 }, { 1023, 767 } })
            EXPECT_EQ(bmp->rgbAt(x, y), png->at(x, y)) << x << "," << y;
    }

    TEST_F(EndToEnd, DoubleClicksNeedTheWindowsClassAndTheTime)
    {
        RunResult result = play(scriptPath("double_click.orv"));
        ASSERT_EQ(result.status, 0) << result.err;
        JsonValue dump = readDump();
        const JsonValue* window = windowTitled(dump, "Clicks");
        ASSERT_TRUE(window);
        const auto& log = messagesOf(dump, *window);
        // There are four presses. The one that completes a double click arrives as
        // WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, so one and three together match the four
        // releases.
        EXPECT_EQ(countOf(log, "WM_LBUTTONDBLCLK"), 1);
        EXPECT_EQ(countOf(log, "WM_LBUTTONDOWN"), 3);
        EXPECT_EQ(countOf(log, "WM_LBUTTONUP"), 4);
        // The sum is 1110. An exact value can be expected because the session's clock follows the
        // script and not the time the test takes.
        EXPECT_EQ(dump["clock"].asInt(), 50 + 500 + 30 + 500 + 30);
    }

    TEST_F(EndToEnd, TestProgramOptionsGrabHideTheCursorAndStayOnTop)
    {
        RunResult result = play(scriptPath("capture_and_cursor.orv"));
        ASSERT_EQ(result.status, 0) << result.err;
        JsonValue dump = readDump();
        // The count is the one that ShowCursor moves up and down; the cursor shows only while it
        // is zero or more, so -2 hides it.
        EXPECT_EQ(dump["cursor"]["count"].asInt(), -2);
        EXPECT_FALSE(dump["cursor"]["visible"].asBool());
        ASSERT_GE(dump["windows"].size(), 3u);
        EXPECT_EQ(dump["windows"][0]["title"].asString(), "Top");
        EXPECT_TRUE(dump["windows"][0]["topmost"].asBool());
        const JsonValue* grab = windowTitled(dump, "Grab");
        ASSERT_TRUE(grab);
        // The capture is still held when the dump is made, although the button is up by then.
        EXPECT_EQ(dump["capture"].asInt(), (*grab)["id"].asInt());
        const auto& log = messagesOf(dump, *grab);
        EXPECT_TRUE(received(log, "WM_LBUTTONDOWN", 1, makeLong(10, 10)));
        // With the capture, the window also gets the mouse outside its client area. Points left of
        // and above it are negative, which is why makeLong cuts each half to 16 bits. The wParam
        // is still 1 because the button is down during the move.
        EXPECT_TRUE(received(log, "WM_MOUSEMOVE", 1, makeLong(-15, -15)));
        EXPECT_TRUE(received(log, "WM_LBUTTONUP", 0, makeLong(-15, -15)));
    }

    TEST_F(EndToEnd, KeysTypedTextAndCloseReachTheWindow)
    {
        RunResult result = play(scriptPath("keys_and_close.orv"));
        ASSERT_EQ(result.status, 0) << result.err;
        JsonValue dump = readDump();
        // The window is gone from the dump, while its program stays listed as ended, with its
        // result.
        EXPECT_FALSE(windowTitled(dump, "Keys"));
        ASSERT_EQ(dump["programs"].size(), 1u);
        EXPECT_FALSE(dump["programs"][0]["running"].asBool());
        EXPECT_EQ(dump["programs"][0]["result"].asInt(), 0);

        // Messages outlive their window. Its id can no longer be looked up by title, so the only
        // log there is gets taken.
        ASSERT_EQ(dump["messages"].size(), 1u);
        const auto& log = dump["messages"].asObject().begin()->second.asArray();
        // 0x10 is the virtual key code of Shift, which goes down before A and comes up after it.
        // The other two characters below have no WM_KEYDOWN, so typed text reaches the window as
        // WM_CHAR alone.
        EXPECT_EQ(wParamsOf(log, "WM_KEYDOWN"), (std::vector<int64_t> { 0x10, 'A' }));
        EXPECT_EQ(wParamsOf(log, "WM_KEYUP"), (std::vector<int64_t> { 'A', 0x10 }));
        EXPECT_EQ(wParamsOf(log, "WM_CHAR"), (std::vector<int64_t> { 'A', 0xE9, 0x65E5 }));
        for (const char* name : { "WM_CLOSE", "WM_DESTROY", "WM_NCDESTROY" })
            EXPECT_EQ(countOf(log, name), 1) << name;
        // Each kind of handle must be back at the count that before.json recorded. A handle left
        // behind when the window closes makes its kind differ, and the message names that kind.
        JsonValue before = readDump("before.json");
        for (const auto& [kind, count] : before["handles"].asObject())
            EXPECT_EQ(dump["handles"][kind].asInt(), count.asInt()) << kind;
    }

    TEST_F(EndToEnd, ShotsKeepTheDisplaysDepth)
    {
        for (int depth : { 1, 4, 8, 16, 24, 32 }) {
            SCOPED_TRACE("depth " + std::to_string(depth));
            RunResult result = play(scriptPath("depth.orv"), { "--screen", "16x12", "--depth", std::to_string(depth) });
            ASSERT_EQ(result.status, 0) << result.err;
            JsonValue dump = readDump();
            // A display of depth 4 reports four planes of one bit, the other depths one plane with
            // all the bits. Planes times bits gives the depth in either case.
            EXPECT_EQ(dump["screen"]["planes"].asInt(), depth == 4 ? 4 : 1);
            EXPECT_EQ(dump["screen"]["bits"].asInt(), depth == 4 ? 1 : depth);

            auto bmp = readBmp((m_dir / "screen.bmp").string());
            ASSERT_TRUE(bmp);
            // Up to 8 bits a pixel is an index, so the table has an entry for each value: 2, 16 or
            // 256. Deeper bitmaps hold their colours directly and have no table.
            size_t colors = depth <= 8 ? 1u << depth : 0;
            // Rows of a bitmap file are padded to whole 32-bit units. Sixteen pixels take 4 bytes
            // at depth 1, with 2 of them padding, and 48 bytes at depth 24.
            size_t stride = ((16u * depth + 31) / 32) * 4;
            EXPECT_EQ(bmp->type, 0x4D42);
            EXPECT_EQ(bmp->bitCount, depth);
            // The file has one plane even at depth 4, where the display has four, so the shot
            // packs the planes into 4-bit pixels.
            EXPECT_EQ(bmp->planes, 1);
            EXPECT_EQ(bmp->width, 16);
            EXPECT_EQ(bmp->height, 12);
            EXPECT_EQ(bmp->compression, 0u);
            EXPECT_EQ(bmp->headerSize, 40u);
            EXPECT_EQ(bmp->colorTable.size(), colors);
            // The pixels follow a file header of 14 bytes, an info header of 40 and 4 bytes for
            // each table entry. At depth 8 that is 14 + 40 + 1024 = 1078.
            EXPECT_EQ(bmp->offBits, 14 + 40 + colors * 4);
            EXPECT_EQ(bmp->sizeImage, stride * 12);
            EXPECT_EQ(bmp->fileSize, bmp->offBits + stride * 12);
            EXPECT_EQ(bmp->actualSize, bmp->fileSize);

            auto png = readPng((m_dir / "screen.png").string());
            ASSERT_TRUE(png);
            EXPECT_EQ(png->at(3, 3), 0xFFFFFFu);
            EXPECT_EQ(bmp->rgbAt(3, 3), 0xFFFFFFu);
            // At 16 bits a colour channel has fewer than eight bits and must be widened to
            // compare. There the two files are compared only on white, above.
            if (depth != 16) {
                EXPECT_EQ(bmp->rgbAt(12, 10), png->at(12, 10)) << "the desktop as the display holds it";
            }
        }
    }

    TEST_F(EndToEnd, ScriptFromStandardInputDumpsToStandardOutput)
    {
        // A script named "-" is read from standard input, and a dump without a file name goes to
        // standard output. The output is then parsed as JSON.
        RunResult result = play("-", {}, "start window Piped 0 0 10 10\ndump\n");
        ASSERT_EQ(result.status, 0) << result.err;
        auto dump = JsonValue::parse(result.out);
        ASSERT_TRUE(dump) << result.out;
        EXPECT_TRUE(windowTitled(*dump, "Piped"));

        // Lines count from 1, and <stdin> takes the place of the script's path in the message.
        result = play("-", {}, "wait 1\nbogus\n");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "<stdin>:2: unknown command 'bogus'\n");
    }

    TEST_F(EndToEnd, AFailedLineEndsTheSessionWithItsPlace)
    {
        // What the message echoes of a line is cut to 200 characters.
        std::string longLine = "bogus" + std::string(300, 'x');
        std::string bogus = write("bogus.orv", longLine + "\n");
        RunResult cut = play(bogus);
        EXPECT_EQ(cut.status, 1);
        // The 200 characters include the words before the line. "unknown command '" takes 17 of
        // them, so 183 of the line's 305 characters remain, and the closing quote gives way to the
        // dots.
        EXPECT_EQ(cut.err, bogus + ":1: " + ("unknown command '" + longLine).substr(0, 200) + "...\n");

        // A line that does not parse stops the script before anything runs.
        std::string bad = write("bad.orv", "start window A 0 0 10 10\n\n# comment\nmove 1\ndump state.json\n");
        RunResult result = play(bad);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, bad + ":4: move expects X Y\n");
        EXPECT_FALSE(fs::exists(m_dir / "state.json"));

        // A button that is not there fails when its line runs.
        std::string missing = write("missing.orv", "start window A 0 0 10 10\ndump state.json\nbutton OK\nquit\n");
        result = play(missing);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(missing + ":3: no visible, enabled button \"OK\""), std::string::npos) << result.err;
        EXPECT_TRUE(fs::exists(m_dir / "state.json"));

        for (const char* line : { "close Nobody", "settext 5 x", "minimize Nobody" }) {
            std::string script = write("one.orv", std::string("start window A 0 0 10 10\n") + line + "\n");
            result = play(script);
            EXPECT_EQ(result.status, 1) << line;
            EXPECT_NE(result.err.find(script + ":2: "), std::string::npos) << result.err;
        }
    }

    TEST_F(EndToEnd, QuitEndsTheScriptAndEveryProgram)
    {
        // The dump stands after quit, so its file would appear if the script went on. Leaving this
        // way counts as success.
        std::string script = write("quit.orv", "start window A 0 0 10 10\nquit\ndump state.json\n");
        RunResult result = play(script);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_FALSE(fs::exists(m_dir / "state.json"));
    }

    TEST_F(EndToEnd, TheSlideViewerShowsAFolderPageByPage)
    {
        // The script gets no path from the test, so the names of the folder and its files have to
        // be those that slides.orv expects. Each page is one plain colour of 4 x 3 = 12 pixels, so
        // a shot tells which one is showing.
        fs::create_directories(m_dir / "deck");
        RgbImage red { 4, 3, std::vector<uint32_t>(12, 0xFF0000) };
        RgbImage green { 4, 3, std::vector<uint32_t>(12, 0x00FF00) };
        ASSERT_TRUE(writePng((m_dir / "deck" / "1.png").string(), red));
        ASSERT_TRUE(writePng((m_dir / "deck" / "2.png").string(), green));
        RunResult result = play(scriptPath("slides.orv"), { "--screen", "64x48" });
        ASSERT_EQ(result.status, 0) << result.err;
        // The script dumps once on each page, and the page numbers start at 1.
        for (auto [file, page] : { std::pair { "first.json", 1 }, { "second.json", 2 } }) {
            JsonValue dump = readDump(file);
            ASSERT_GE(dump["windows"].size(), 1u);
            const JsonValue& viewer = dump["windows"][0];
            EXPECT_EQ(viewer["program"].asString(), "slides");
            EXPECT_EQ(viewer["page"].asInt(), page) << file;
            EXPECT_EQ(viewer["pages"].asInt(), 2);
        }
        auto shot = readPng((m_dir / "second.png").string());
        ASSERT_TRUE(shot);
        // (32, 24) is the middle of the 64x48 screen, well away from any edge of the page.
        EXPECT_EQ(shot->at(32, 24), 0x00FF00u);
    }

    TEST_F(EndToEnd, OrvensToolBarShowsItsButtons)
    {
        std::string script = write("orven.orv", "start orven\ndump state.json\n");
        RunResult result = play(script);
        ASSERT_EQ(result.status, 0) << result.err;
        JsonValue dump = readDump();
        const JsonValue* strip = windowTitled(dump, "ORVEN");
        ASSERT_TRUE(strip);
        EXPECT_EQ((*strip)["program"].asString(), "orven");
        const JsonValue* toolBar = nullptr;
        // The tool bar is known by its list of buttons, which does not depend on its title or
        // class.
        for (const auto& child : (*strip)["children"].asArray()) {
            if (child.has("buttons"))
                toolBar = &child;
        }
        ASSERT_TRUE(toolBar);
        const auto& buttons = (*toolBar)["buttons"].asArray();
        // The loop would pass on an empty list, and the checks after it read the first button.
        ASSERT_FALSE(buttons.empty());
        for (size_t i = 0; i < buttons.size(); ++i) {
            const JsonValue& button = buttons[i];
            // The element is the button's position in the bar, counted from 0, and is separate
            // from its id.
            EXPECT_EQ(button["element"].asInt(), static_cast<int64_t>(i));
            EXPECT_TRUE(button["id"].isNumber());
            EXPECT_TRUE(button["separator"].isBool());
            EXPECT_TRUE(button["image"].isNumber());
            EXPECT_EQ(button["rect"].size(), 4u);
            EXPECT_TRUE(button["checked"].isNumber());
            EXPECT_TRUE(button["enabled"].isBool());
        }
        // The first button lies inside the tool bar, in screen pixels.
        EXPECT_GE(buttons[0]["rect"][0].asInt(), (*toolBar)["rect"][0].asInt());
        EXPECT_LE(buttons[0]["rect"][3].asInt(), (*toolBar)["rect"][3].asInt());
    }

    TEST_F(EndToEnd, TerminatingAWindowedSessionEndsItInOrder)
    {
        fs::create_directories(m_dir / "run");
        // A runtime directory has to belong to its user alone. Replacing the permissions sets
        // exactly these, whatever the process's file mode mask left.
        fs::permissions(m_dir / "run", fs::perms::owner_all, fs::perm_options::replace);
        OrvenProcess session({ "--windir", (m_dir / "windows").string(), "--screen", "320x240" }, m_dir.string(),
            { { "SDL_VIDEODRIVER", "dummy" }, { "XDG_RUNTIME_DIR", (m_dir / "run").string() } });
        ASSERT_TRUE(session.started());
        // Waits up to 500 times 10 ms, about five seconds, for the socket, which shows that the
        // session is up. A signal sent earlier could arrive before the session is ready to handle
        // it.
        for (int i = 0; i < 500 && !fs::exists(m_dir / "run" / "orven-dummy.socket"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(m_dir / "run" / "orven-dummy.socket"));
        session.sendSignal(SIGTERM);
        RunResult result = session.finish(10);
        // The status follows the shell's custom for signals: 128 + 15 = 143. The socket must be
        // gone as well, which shows that the session cleaned up before it ended.
        EXPECT_EQ(result.status, 128 + SIGTERM) << result.err;
        EXPECT_FALSE(fs::exists(m_dir / "run" / "orven-dummy.socket"));
    }

    // One command line and what must come of it. The two texts are looked for anywhere in the
    // output, so they need only be a telling part of it.
    struct OptionCase {
        std::vector<std::string> arguments;
        int status;
        const char* inOut; // expected in standard output
        const char* inErr; // expected in standard error
    };

    TEST_F(EndToEnd, CommandLineOptions)
    {
        // An empty script is valid and ends with status 0, so the cases that use it test their
        // other options alone.
        std::string script = write("empty.orv", "");
        fs::create_directories(m_dir / "no slides");
        write("no slides/notes.txt", "not a slide");
        // Status 2 means that the command line cannot be used as given, which includes a folder as
        // script and slides that cannot be shown. Status 1 is for a script file that cannot be
        // read.
        const OptionCase cases[] = {
            { { "--help" }, 0, "Usage: orven", "" },
            { { "--version" }, 0, "orven ", "" },
            { { "--bogus" }, 2, "", "unknown option '--bogus'" },
            { { "--depth", "7", "--headless", "--script", script }, 2, "", "Usage: orven" },
            { { "--headless" }, 2, "", "--headless needs --script" },
            { { "--screen", "319x200" }, 2, "", "too small for a window" },
            { { "--headless", "--script", "/nonexistent.orv" }, 1, "", "cannot read script /nonexistent.orv" },
            { { "--headless", "--script", script, "--slides", "deck.pdf" }, 2, "", "start slides PATH" },
            { { "--headless", "--script", script, "--windir", (m_dir / "new" / "windows").string() }, 0, "", "" },
            { { "--headless", "--script", m_dir.string() }, 2, "", "is a folder; it needs a script file" },
            { { "--slides", (m_dir / "absent").string() }, 2, "", "absent: No such file or directory" },
            { { "--slides", (m_dir / "no slides").string() }, 2, "", "orven: --slides: No slides in " },
        };
        for (const auto& c : cases) {
            // Runs the command directly, since play would add --headless, --windir and --script to
            // the options under test.
            RunResult result = runOrven(c.arguments, m_dir.string());
            SCOPED_TRACE(c.arguments[0]);
            EXPECT_EQ(result.status, c.status) << result.err;
            EXPECT_NE(result.out.find(c.inOut), std::string::npos) << result.out;
            EXPECT_NE(result.err.find(c.inErr), std::string::npos) << result.err;
        }
        // The case with --windir named a folder whose parent did not exist either; the session
        // created both.
        EXPECT_TRUE(fs::is_directory(m_dir / "new" / "windows"));
    }

    TEST_F(EndToEnd, WithoutADisplayTheCommandShowsTheHeadlessForm)
    {
        // With no driver named, SDL falls back to one that draws nowhere:
        // that is no display either.
        for (std::optional<std::string> driver :
            { std::optional<std::string> { "x11" }, std::optional<std::string> {} }) {
            // A variable given as nullopt is not set at all. Both display variables are taken
            // away, so the machine's own display cannot make the command succeed.
            RunResult result = runOrven({ "--script", scriptPath("two_windows.orv") }, m_dir.string(), {},
                { { "DISPLAY", std::nullopt }, { "WAYLAND_DISPLAY", std::nullopt }, { "SDL_VIDEODRIVER", driver } });
            EXPECT_EQ(result.status, 1) << driver.value_or("no driver named");
            EXPECT_NE(result.err.find("orven --headless --script FILE"), std::string::npos) << result.err;
        }
    }

    // The SDL front end on SDL's display-less driver: the same script, the
    // same results as headless.
    TEST_F(EndToEnd, TheWindowedFrontEndPlaysScriptsAlike)
    {
        fs::create_directories(m_dir / "run");
        fs::permissions(m_dir / "run", fs::perms::owner_all, fs::perm_options::replace);
        // The command is run directly because play would make it headless. At zoom 2 the window
        // has twice the screen's width and height, yet the dump must show the same numbers, as it
        // counts in screen pixels.
        RunResult result = runOrven(
            { "--windir", (m_dir / "windows").string(), "--zoom", "2", "--script", scriptPath("two_windows.orv") },
            m_dir.string(), {}, { { "SDL_VIDEODRIVER", "dummy" }, { "XDG_RUNTIME_DIR", (m_dir / "run").string() } });
        ASSERT_EQ(result.status, 0) << result.err;
        expectTwoWindowsState(readDump());
        EXPECT_FALSE(fs::exists(m_dir / "run" / "orven-dummy.socket")) << "the session takes its socket away";
    }

    TEST_F(EndToEnd, ASecondStartHandsOverToTheRunningSession)
    {
        fs::create_directories(m_dir / "run");
        fs::permissions(m_dir / "run", fs::perms::owner_all, fs::perm_options::replace);
        // Both processes get the same driver and runtime directory, so they arrive at the same
        // socket name and the second can find the first.
        EnvironmentChanges environment
            = { { "SDL_VIDEODRIVER", "dummy" }, { "XDG_RUNTIME_DIR", (m_dir / "run").string() } };
        // The script comes through standard input, which stays open. The session lives on until it
        // is sent quit, and the test can give it lines when needed.
        OrvenProcess session(
            { "--windir", (m_dir / "windows").string(), "--script", "-" }, m_dir.string(), environment);
        ASSERT_TRUE(session.started());
        session.write("start window First 0 0 20 20\n");
        for (int i = 0; i < 500 && !fs::exists(m_dir / "run" / "orven-dummy.socket"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(m_dir / "run" / "orven-dummy.socket"));

        // This one has no script, so it would go on as a session of its own if the handover
        // failed; the loop below ends after 500 tries.
        OrvenProcess second({ "--windir", (m_dir / "windows").string() }, m_dir.string(), environment);
        ASSERT_TRUE(second.started());
        // The session answers when it is idle, which a script line makes it.
        for (int i = 0; i < 500 && !second.hasEnded(); ++i) {
            session.write("wait 1\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        RunResult handedOver = second.finish(10);
        EXPECT_EQ(handedOver.status, 0) << handedOver.err;
        EXPECT_EQ(handedOver.out, "orven: ORVEN was already running on this display (dummy); it was started there\n");

        // The dump is asked for only after the second process has ended, so the start it handed
        // over is already included.
        session.write("dump state.json\nquit\n");
        RunResult result = session.finish();
        ASSERT_EQ(result.status, 0) << result.err;
        JsonValue dump = readDump();
        EXPECT_EQ(dump["programs"].size(), 2u) << "the handed-over start ran in the session";
    }

    // Sessions on two X displays: a start goes to the session on its own
    // display, never to one on another.
    TEST_F(EndToEnd, ASecondStartOnAnotherDisplayStartsASessionThere)
    {
        std::string error;
        // Each server gets its own display name. Its screen is as large as the one the sessions
        // ask for, 320x240.
        auto firstDisplay = XvfbDisplay::start(320, 240, WindowManager::Absent, error);
        ASSERT_TRUE(firstDisplay) << error;
        auto otherDisplay = XvfbDisplay::start(320, 240, WindowManager::Absent, error);
        ASSERT_TRUE(otherDisplay) << error;
        const XvfbDisplay& first = *firstDisplay;
        const XvfbDisplay& other = *otherDisplay;
        fs::create_directories(m_dir / "run");
        fs::permissions(m_dir / "run", fs::perms::owner_all, fs::perm_options::replace);
        // The runtime directory is the same for both displays, so only the display name can keep
        // the sessions apart.
        auto on = [&](const XvfbDisplay& display) {
            return EnvironmentChanges { { "SDL_VIDEODRIVER", "x11" }, { "DISPLAY", display.name() },
                { "XDG_RUNTIME_DIR", (m_dir / "run").string() } };
        };
        // The display's name is part of the socket's name, so both sockets can lie in one
        // directory.
        auto socketOf = [&](const XvfbDisplay& display) { return m_dir / "run" / ("orven-x11-" + display.name() + ".socket"); };
        // Feeds a session short waits while looking for the file, for up to about five seconds.
        // The last look decides the result, so running out of time returns false.
        auto waitFor = [](const fs::path& file, OrvenProcess& feeding) {
            for (int i = 0; i < 500 && !fs::exists(file); ++i) {
                feeding.write("wait 1\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return fs::exists(file);
        };
        std::vector<std::string> window = { "--windir", (m_dir / "windows").string(), "--screen", "320x240" };
        std::vector<std::string> scripted = window;
        // Only the first session reads a script; the plain starts take the same options without
        // one.
        scripted.insert(scripted.end(), { "--script", "-" });
        OrvenProcess session(scripted, m_dir.string(), on(first));
        ASSERT_TRUE(session.started());
        session.write("start window First 0 0 20 20\n");
        ASSERT_TRUE(waitFor(socketOf(first), session));

        OrvenProcess elsewhere(window, m_dir.string(), on(other));
        ASSERT_TRUE(waitFor(socketOf(other), session)) << "the start on the other display has a session of its own";
        // Without a script this session has no end of its own, so a signal ends it. Its status and
        // its empty output show that it ran itself and handed nothing over.
        elsewhere.sendSignal(SIGTERM);
        RunResult own = elsewhere.finish(10);
        EXPECT_EQ(own.status, 128 + SIGTERM) << own.err;
        EXPECT_EQ(own.out, "");

        OrvenProcess here(window, m_dir.string(), on(first));
        // The first session has to be given lines while the new process waits for its answer.
        for (int i = 0; i < 500 && !here.hasEnded(); ++i) {
            session.write("wait 1\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        RunResult handedOver = here.finish(10);
        EXPECT_EQ(handedOver.status, 0) << handedOver.err;
        EXPECT_EQ(handedOver.out,
            "orven: ORVEN was already running on this display (x11-" + first.name() + "); it was started there\n");

        session.write("dump state.json\nquit\n");
        RunResult result = session.finish();
        ASSERT_EQ(result.status, 0) << result.err;
        // The two are the window First and the start handed over on this display. Had the one from
        // the other display come here as well, there would be three.
        EXPECT_EQ(readDump()["programs"].size(), 2u) << "only the start on this display ran in the session";
    }

}
}
