/*
 * Tests the slide viewer from outside, as a program started in a session on a very small screen.
 * The fixture creates the display, starts the session and registers the viewer; a test then writes
 * slides to a temporary folder, starts the viewer on it, injects keys or clicks and runs the
 * session until it is idle. Results are read from two sides: the page number the viewer reports
 * and the pixels on the screen. Two helpers, for wrapping message lines and for reading the
 * command line, are tested directly with tables of cases.
 */
#include "desktop/Programs.h"
#include "desktop/slides/SlidePainter.h"
#include "desktop/slides/SlideViewer.h"
#include "platform/gdi/Display.h"
#include "platform/kernel/Module.h"
#include "platform/user/Session.h"
#include "platform/user/User.h"
#include "tests/slides/SlideFixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace desktop::slides::test {
namespace {

    // Colours as the screen is read back, with no alpha. TestImage::filled takes its argument as
    // it stands, so the tests add 0xFF000000 there to make the pixels opaque.
    constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, Black = 0, White = 0xFFFFFF;
    constexpr int ScreenWidth = 32, ScreenHeight = 24;

    // One session per test on a 32 x 24 display of 24 bits, deep enough for the test colours to
    // come back exactly. If an ASSERT in SetUp fails, gtest skips the test body but still runs
    // TearDown.
    class SlideViewerSession : public ::testing::Test {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(gdi::createDisplay(ScreenWidth, ScreenHeight, 24));
            ASSERT_TRUE(user::startSession());
            m_programs.add(slideViewerProgram());
        }

        // Undoes SetUp in reverse: the session ends while its display still exists, and the tasks
        // are reset last so that the next test starts with none.
        void TearDown() override
        {
            user::endSession();
            gdi::destroyDisplay();
            kernel::resetTasks();
        }

        // Starts the viewer as a script's `start slides PATH` does.
        HWND start(const std::string& path)
        {
            // m_task keeps just the latest task started here. The window exists only after the
            // session has run, hence the wait before looking for it. The search goes by class name
            // alone, so it does not tell two viewers apart.
            m_task = m_programs.start("slides", { path }, SW_SHOWNORMAL);
            EXPECT_NE(m_task, 0u);
            user::runUntilIdle();
            return FindWindow(SlideViewerClassName, nullptr);
        }

        // Three pages, each of one colour.
        void writeColourPages(const TemporaryFolder& folder)
        {
            writePng(folder.file("1.png"), TestImage::filled(4, 3, 0xFF000000 | Red));
            writeBmp(folder.file("2.bmp"), TestImage::filled(4, 3, 0xFF000000 | Green));
            writePng(folder.file("3.png"), TestImage::filled(4, 3, 0xFF000000 | Blue));
        }

        static uint32_t pixel(int x, int y)
        {
            uint32_t value = 0;
            // A rectangle one pixel wide and high, as right and bottom are exclusive; the last
            // argument is the row length of the buffer in pixels.
            gdi::readScreenRgb({ x, y, x + 1, y + 1 }, &value, 1);
            return value;
        }

        static std::vector<uint32_t> screen()
        {
            std::vector<uint32_t> pixels(size_t(ScreenWidth) * ScreenHeight);
            gdi::readScreenRgb({ 0, 0, ScreenWidth, ScreenHeight }, pixels.data(), ScreenWidth);
            return pixels;
        }

        // The current page, counted from 1. The query itself is checked, so a window that is no
        // longer a viewer fails the test here.
        static int pageOf(HWND window)
        {
            int page = 0, pages = 0;
            EXPECT_TRUE(slideViewerPage(window, &page, &pages));
            return page;
        }

        static int pagesOf(HWND window)
        {
            int page = 0, pages = 0;
            EXPECT_TRUE(slideViewerPage(window, &page, &pages));
            return pages;
        }

        // A full stroke, then the session runs until idle, so the page has turned and been painted
        // before the caller looks.
        static void key(UINT virtualKey)
        {
            user::injectKey(virtualKey, user::KeyAction::Press);
            user::injectKey(virtualKey, user::KeyAction::Release);
            user::runUntilIdle();
        }

        // Presses and releases at 16, 12, the middle of the 32 x 24 screen, which the viewer's
        // window covers.
        static void click(user::MouseButton button)
        {
            user::injectMouseButton(button, user::ButtonAction::Press, 16, 12);
            user::injectMouseButton(button, user::ButtonAction::Release, 16, 12);
            user::runUntilIdle();
        }

        ProgramRegistry m_programs;
        uint32_t m_task = 0;
    };

    TEST_F(SlideViewerSession, CoversExactlyTheScreenAsABorderlessPopup)
    {
        TemporaryFolder folder;
        writeColourPages(folder);
        HWND window = start(folder.path());
        ASSERT_TRUE(window);
        RECT rect;
        GetWindowRect(window, &rect);
        // Compared as vectors so that a failure prints the four edges together.
        EXPECT_EQ((std::vector<int> { rect.left, rect.top, rect.right, rect.bottom }),
            (std::vector<int> { 0, 0, ScreenWidth, ScreenHeight }));
        GetClientRect(window, &rect);
        EXPECT_EQ(rect.right - rect.left, ScreenWidth);
        EXPECT_EQ(rect.bottom - rect.top, ScreenHeight);
        DWORD style = DWORD(GetWindowLong(window, GWL_STYLE));
        EXPECT_TRUE(style & WS_POPUP);
        EXPECT_TRUE(style & WS_VISIBLE);
        EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
        EXPECT_FALSE(GetWindowLong(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
        char title[128] = {};
        GetWindowText(window, title, sizeof title);
        // The title carries the last part of the path, not the whole of it.
        EXPECT_EQ(std::string(title), "Slides - " + std::filesystem::path(folder.path()).filename().string());
        EXPECT_EQ(m_programs.programOfTask(user::windowTask(window)), "slides");
        EXPECT_EQ(pageOf(window), 1);
        EXPECT_EQ(pagesOf(window), 3);
        // The desktop is no viewer window, so the query must say no, here with null for both
        // results.
        EXPECT_FALSE(slideViewerPage(GetDesktopWindow(), nullptr, nullptr));
    }

    TEST_F(SlideViewerSession, FitsTheImageToTheScreenCentredOnBlack)
    {
        TemporaryFolder folder;
        // Quarters: red and blue above, blue and red below.
        TestImage image = TestImage::filled(4, 4, 0);
        // The two comparisons agree in the upper left and lower right quarters: at 1, 1 both are
        // true and at 3, 3 both are false, so both are red; at 3, 1 they differ, which gives blue.
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                image.pixels[size_t(y * 4 + x)] = 0xFF000000 | ((x < 2) == (y < 2) ? Red : Blue);
        }
        writePng(folder.file("quarters.png"), image);
        ASSERT_TRUE(start(folder.path()));

        // 4 x 4 fitted to 32 x 24 is 24 x 24 at x = 4; each pixel 6 x 6.
        auto shown = screen();
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                // Columns 0 to 3 and 28 to 31 are the black borders. Inside, 4 is taken off x
                // before the halves are compared: x = 15 gives 11, still left, and x = 16 gives
                // 12, the first column on the right. A fit that is off by one pixel or blends at
                // the edges fails.
                uint32_t expected = x < 4 || x >= 28 ? Black : ((x - 4) < 12) == (y < 12) ? Red : Blue;
                ASSERT_EQ(shown[size_t(y * ScreenWidth + x)], expected) << x << "," << y;
            }
        }
    }

    TEST_F(SlideViewerSession, TurnsPagesByKeysAndButtonsAndStaysAtTheEnds)
    {
        TemporaryFolder folder;
        writeColourPages(folder);
        HWND window = start(folder.path());
        ASSERT_TRUE(window);
        // Indexed by page number less one, in the order in which writeColourPages names its files.
        const uint32_t colours[] = { Red, Green, Blue };
        EXPECT_EQ(pixel(16, 12), Red);

        using user::MouseButton;
        struct Step {
            const char* what;
            UINT key; // 0: a button press
            MouseButton button;
            int page;
        };
        // The steps form one walk: each starts on the page where the one before ended, so a step
        // can't be moved or removed without changing the pages expected after it.
        const Step steps[] = {
            { "Right", VK_RIGHT, {}, 2 },
            { "Space", VK_SPACE, {}, 3 },
            { "Page Down at the end", VK_NEXT, {}, 3 },
            { "Left", VK_LEFT, {}, 2 },
            { "Page Up", VK_PRIOR, {}, 1 },
            { "Left at the start", VK_LEFT, {}, 1 },
            { "Page Down", VK_NEXT, {}, 2 },
            { "Up", VK_UP, {}, 1 },
            { "Down", VK_DOWN, {}, 2 },
            { "BackSpace", VK_BACK, {}, 1 },
            { "Enter", VK_RETURN, {}, 2 },
            { "P", 'P', {}, 1 },
            { "N", 'N', {}, 2 },
            { "left button", 0, MouseButton::Left, 3 },
            { "left button at the end", 0, MouseButton::Left, 3 },
            { "right button", 0, MouseButton::Right, 2 },
            { "right button", 0, MouseButton::Right, 1 },
            { "right button at the start", 0, MouseButton::Right, 1 },
            { "End", VK_END, {}, 3 },
            { "Home", VK_HOME, {}, 1 },
            { "a key that turns no page", 'A', {}, 1 },
        };
        for (const auto& step : steps) {
            if (step.key)
                key(step.key);
            else
                click(step.button);
            // The number and the picture are checked separately, since the page could change
            // without the screen being painted again.
            EXPECT_EQ(pageOf(window), step.page) << step.what;
            EXPECT_EQ(pixel(16, 12), colours[step.page - 1]) << step.what;
        }
    }

    // ORVEN's page turning sends a press and a release to every window
    // that covers the screen; the press alone turns the page, once.
    TEST_F(SlideViewerSession, TurnsOnePageForEachPressItIsSent)
    {
        TemporaryFolder folder;
        writeColourPages(folder);
        HWND window = start(folder.path());
        ASSERT_TRUE(window);
        // Sent straight to the window, past the input queue. Page 2 afterwards means that the
        // release did not turn a second page.
        SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessage(window, WM_LBUTTONUP, 0, 0);
        user::runUntilIdle();
        EXPECT_EQ(pageOf(window), 2);
        EXPECT_EQ(pixel(16, 12), Green);
        // Forward to page 3 and back to 2 with no idle run between, so each press must count when
        // it is sent, not when the page is painted.
        SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessage(window, WM_LBUTTONUP, 0, 0);
        SendMessage(window, WM_RBUTTONDOWN, MK_RBUTTON, 0);
        SendMessage(window, WM_RBUTTONUP, 0, 0);
        user::runUntilIdle();
        EXPECT_EQ(pageOf(window), 2);
    }

    TEST_F(SlideViewerSession, HidesTheCursorWhileItShowsAndEndsOnEscape)
    {
        TemporaryFolder folder;
        writeColourPages(folder);
        // The count is taken before the start and compared relative to that, so the test does not
        // depend on where the session begins it.
        const int before = user::cursorState().showCount;
        HWND window = start(folder.path());
        ASSERT_TRUE(window);
        EXPECT_EQ(user::cursorState().showCount, before - 1);
        EXPECT_FALSE(user::cursorState().visible);
        ASSERT_TRUE(kernel::taskById(m_task)->running);

        key(VK_ESCAPE);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(user::cursorState().showCount, before);
        EXPECT_TRUE(user::cursorState().visible);
        EXPECT_FALSE(kernel::taskById(m_task)->running);
        // The handle is stale by now; the query must refuse it as it refuses a window of another
        // kind.
        EXPECT_FALSE(slideViewerPage(window, nullptr, nullptr));

        // Ended from outside, as when the session ends: the cursor comes back too.
        window = start(folder.path());
        ASSERT_TRUE(window);
        // No key reaches the viewer on this way out, so the cursor must be restored by the ending
        // of the task itself.
        kernel::endTask(m_task, 0);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(user::cursorState().showCount, before);
    }

    TEST_F(SlideViewerSession, ShowsADamagedImageAsAMessagePageAmongTheOthers)
    {
        TemporaryFolder folder;
        writePng(folder.file("1.png"), TestImage::filled(4, 3, 0xFF000000 | Red));
        // The eight signature bytes of a PNG are right and what follows is not, so the file can be
        // recognised as a PNG but not decoded.
        folder.write("2.png", "\x89PNG\r\n\x1a\n and then nothing that a PNG holds");
        writePng(folder.file("3.png"), TestImage::filled(4, 3, 0xFF000000 | Blue));
        HWND window = start(folder.path());
        ASSERT_TRUE(window);
        EXPECT_EQ(pagesOf(window), 3);

        key(VK_RIGHT);
        EXPECT_EQ(pageOf(window), 2);
        auto shown = screen();
        EXPECT_NE(std::count(shown.begin(), shown.end(), White), 0) << "no text";
        // White and black together make up the 768 pixels, so no remains of the red page before
        // and no half-tones at the edges of letters are left.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), White) + std::count(shown.begin(), shown.end(), Black),
            long(shown.size()))
            << "only white text on black";

        // Going on to page 3 shows that the damaged file neither stops the show nor is left out of
        // the count.
        key(VK_RIGHT);
        EXPECT_EQ(pageOf(window), 3);
        EXPECT_EQ(pixel(16, 12), Blue);
    }

    TEST_F(SlideViewerSession, SaysSoWhenThereIsNothingToShow)
    {
        TemporaryFolder folder;
        HWND window = start(folder.path());
        ASSERT_TRUE(window);
        // An empty folder still gives a window with one page, the message, and the Right key has
        // nowhere to go from there.
        EXPECT_EQ(pageOf(window), 1);
        EXPECT_EQ(pagesOf(window), 1);
        auto shown = screen();
        EXPECT_NE(std::count(shown.begin(), shown.end(), White), 0);
        key(VK_RIGHT);
        EXPECT_EQ(pageOf(window), 1);
    }

    TEST_F(SlideViewerSession, ShowsThePagesOfAPdf)
    {
        TemporaryFolder folder;
        // The ending is in capitals, so the type must be recognised whatever the case. The two
        // pages have different shapes, so each has to be fitted by itself.
        writePdf(folder.file("talk.PDF"), { { 400, 300, Red }, { 300, 400, Blue } });
        HWND window = start(folder.file("talk.PDF"));
        ASSERT_TRUE(window);
        EXPECT_EQ(pagesOf(window), 2);
        // 400 x 300 points fill 32 x 24.
        EXPECT_EQ(pixel(0, 0), Red);
        EXPECT_EQ(pixel(31, 23), Red);
        key(VK_NEXT);
        EXPECT_EQ(pageOf(window), 2);
        // 300 x 400 points: 18 x 24 in the middle.
        EXPECT_EQ(pixel(16, 12), Blue);
        // The scale is 24 / 400 = 0.06, so the page is 18 wide and starts at (32 - 18) / 2 = 7. It
        // covers columns 7 to 24, and 6 and 25 are the nearest black ones.
        EXPECT_EQ(pixel(6, 12), Black);
        EXPECT_EQ(pixel(25, 12), Black);
    }

    TEST_F(SlideViewerSession, TakesOnePathEvenWithBlanksInIt)
    {
        TemporaryFolder folder;
        std::filesystem::create_directory(folder.file("my slides"));
        writePng(folder.file("my slides/a.png"), TestImage::filled(2, 2, 0xFF000000 | Green));
        writePng(folder.file("my slides/b.png"), TestImage::filled(2, 2, 0xFF000000 | Blue));
        HWND window = start(folder.file("my slides"));
        ASSERT_TRUE(window);
        EXPECT_EQ(pagesOf(window), 2);
        // Green is a.png, so the files are shown in the order of their names. A 2 x 2 picture
        // grows to 24 x 24, which covers the middle of the screen.
        EXPECT_EQ(pixel(16, 12), Green);

        // An empty answer means that the arguments will do. The viewer takes exactly one path:
        // none and two are both refused with a text.
        EXPECT_EQ(m_programs.checkStart("slides", { folder.path() }), "");
        EXPECT_NE(m_programs.checkStart("slides", {}), "");
        EXPECT_NE(m_programs.checkStart("slides", { "a", "b" }), "");
    }

    // Every depth shows the picture in the nearest colour it has; on a
    // palette display that is one of the viewer's own colours, not the
    // nearest static colour a pen would get.
    TEST(SlideViewerDepths, ShowsPicturesAtEveryDepth)
    {
        constexpr uint32_t Slate = 0x336699;
        TemporaryFolder folder;
        writePng(folder.file("slate.png"), TestImage::filled(4, 3, 0xFF000000 | Slate));
        // The fixture is tied to 24 bits, so this test makes and ends a whole session for each
        // depth, in the same order as SetUp and TearDown.
        for (int depth : { 1, 4, 8, 16, 24, 32 }) {
            ASSERT_TRUE(gdi::createDisplay(ScreenWidth, ScreenHeight, depth));
            ASSERT_TRUE(user::startSession());
            ProgramRegistry programs;
            programs.add(slideViewerProgram());
            programs.start("slides", { folder.path() }, SW_SHOWNORMAL);
            user::runUntilIdle();
            uint32_t shown = 0;
            gdi::readScreenRgb({ 16, 12, 17, 13 }, &shown, 1);
            HDC screen = GetDC(nullptr);
            // Asked while the session and its display are still up, since the answer depends on
            // the depth. The three values are those of Slate.
            COLORREF nearest = GetNearestColor(screen, RGB(0x33, 0x66, 0x99));
            ReleaseDC(nullptr, screen);
            // At 8 bits the viewer's palette must hold the colour exactly. Elsewhere the nearest
            // colour is repacked, because a COLORREF has red in its lowest byte and the screen is
            // read back with red in the highest.
            const uint32_t expected = depth == 8
                ? Slate
                : uint32_t(GetRValue(nearest)) << 16 | uint32_t(GetGValue(nearest)) << 8 | GetBValue(nearest);
            EXPECT_EQ(shown, expected) << "depth " << depth;
            user::endSession();
            gdi::destroyDisplay();
            kernel::resetTasks();
        }
    }

    // The system font is 8 pixels a half-width character, 16 a full-width one.
    TEST_F(SlideViewerSession, BreaksMessageLinesToFitTheScreen)
    {
        struct Case {
            const char* text;
            int width;
            std::vector<std::string> lines;
        };
        // 160 pixels hold 20 half-width characters, and the first text has 19. 96 hold 12, too few
        // for the 16 of the path, so it breaks after a slash. A word with no such place is cut at
        // the width, and 40 pixels take two full-width characters, as a third would need 48. A
        // width below one character still puts one on each line, and empty text gives one empty
        // line.
        const Case cases[] = {
            { "No slides in /talks", 160, { "No slides in /talks" } },
            { "Cannot show /talks/intro.png", 96, { "Cannot show", "/talks/", "intro.png" } },
            { "abcdefghij", 32, { "abcd", "efgh", "ij" } },
            { "日本語の資料", 40, { "日本", "語の", "資料" } },
            { "wide", 4, { "w", "i", "d", "e" } },
            { "", 32, { "" } },
        };
        HDC dc = GetDC(nullptr);
        for (const auto& c : cases)
            EXPECT_EQ(wrapLine(dc, c.text, c.width), c.lines) << c.text;
        ReleaseDC(nullptr, dc);
    }

    TEST(SlideViewerCommandLine, TakesThePathAsQuotedOrAsItStands)
    {
        struct Case {
            const char* line;
            const char* path;
        };
        // Blanks around the line go, and so does a pair of quotes enclosing it; inside the pair a
        // backslash escapes a quote or another backslash. An opening quote with no partner stays
        // part of the path. Two quoted paths are not split: the outermost quotes go and the inner
        // ones stay.
        const Case cases[] = {
            { "/talks/intro", "/talks/intro" },
            { "\"/talks/my talk\"", "/talks/my talk" },
            { "  /talks/my talk  ", "/talks/my talk" },
            { "\"/talks/say \\\"hi\\\"\"", "/talks/say \"hi\"" },
            { "\"C:\\\\talks\"", "C:\\talks" },
            { "\"/talks/open", "\"/talks/open" },
            { "\"/a\" \"/b\"", "/a\" \"/b" },
            { "", "" },
        };
        for (const auto& c : cases)
            EXPECT_EQ(slidePathFromCommandLine(c.line), c.path) << c.line;
    }

    TEST_F(SlideViewerSession, RunsTwoShowsAtOnce)
    {
        TemporaryFolder first, second;
        writeColourPages(first);
        writePng(second.file("only.png"), TestImage::filled(2, 2, 0xFF000000 | Green));
        HWND one = start(first.path());
        uint32_t firstTask = m_task;
        ASSERT_TRUE(one);
        // Started without the fixture's start(), which would look the window up by a class name
        // that both viewers share. The newer window is taken from the top of the desktop instead.
        m_programs.start("slides", { second.path() }, SW_SHOWNORMAL);
        user::runUntilIdle();
        HWND two = GetTopWindow(GetDesktopWindow());
        ASSERT_TRUE(two);
        ASSERT_NE(one, two);
        EXPECT_EQ(pagesOf(two), 1);
        EXPECT_EQ(pixel(16, 12), Green);
        // Escape must end just the show in front. The red read afterwards shows that the first one
        // was painted again where the second had covered it.
        key(VK_ESCAPE);
        EXPECT_FALSE(IsWindow(two));
        EXPECT_TRUE(kernel::taskById(firstTask)->running);
        EXPECT_EQ(pixel(16, 12), Red);
        EXPECT_EQ(pagesOf(one), 3);
    }

}
}
