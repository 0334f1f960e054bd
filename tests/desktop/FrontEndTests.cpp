// What reaches a front end: only the areas drawn since the last frame and
// the cursor's old and new places, and, in the SDL window's own pixels,
// only those areas.
#include "desktop/Desktop.h"
#include "desktop/frontend/FrameCollector.h"
#include "desktop/frontend/HeadlessFrontEnd.h"
#include "desktop/frontend/ScreenMirror.h"
#include "desktop/frontend/SdlSurfacePresenter.h"
#include "desktop/frontend/SoftwareCursor.h"
#include "platform/gdi/Display.h"
#include "platform/user/Session.h"
#include "platform/user/User.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace desktop {
namespace {

    constexpr int Width = 160;
    constexpr int Height = 120;

    // Runs each test on a fresh desktop of 160 x 120 pixels. Rectangles are given as left, top,
    // right, bottom, with right and bottom exclusive.
    class FrontEnd : public ::testing::Test {
    protected:
        void SetUp() override
        {
            std::string error;
            ASSERT_TRUE(startDesktop({ Width, Height, 24, {} }, error)) << error;
            user::runUntilIdle();
        }
        void TearDown() override { endDesktop(); }

        // Draws through a display DC, as a program would, so the change reaches the collector by
        // the ordinary route. The old brush is selected back before the DC goes.
        static void fill(const gdi::IntRect& rect, int stockBrush)
        {
            HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
            HGDIOBJ previous = SelectObject(screen, GetStockObject(stockBrush));
            PatBlt(screen, rect.left, rect.top, rect.width(), rect.height(), PATCOPY);
            SelectObject(screen, previous);
            DeleteDC(screen);
        }

        // The frame of what changed since the last, handed to `frontEnd`.
        void presentChanges(FrameCollector& frames, HeadlessFrontEnd& frontEnd)
        {
            // Nothing is presented when nothing changed, so the front end's frame count tells how
            // many frames had something to show.
            frames.collect();
            if (frames.hasChanges())
                frontEnd.present(frames.take());
        }

        // Reads the screen itself, past any mirror or window, as the reference for what those
        // should hold.
        static uint32_t screenPixel(int x, int y)
        {
            uint32_t value = 0;
            gdi::readScreenRgb({ x, y, x + 1, y + 1 }, &value, 1);
            return value;
        }
    };

    TEST_F(FrontEnd, GetsTheWholeScreenFirstThenOnlyWhatWasDrawnAndNothingWhileIdle)
    {
        FrameCollector frames(Width, Height);
        HeadlessFrontEnd frontEnd;
        presentChanges(frames, frontEnd);
        EXPECT_EQ(frontEnd.frames(), 1);
        EXPECT_EQ(frontEnd.lastFrame().damage, (std::vector<gdi::IntRect> { { 0, 0, Width, Height } }));

        // Idle turns must add no frame: the count stays at the 1 of the first, full frame.
        for (int turn = 0; turn < 5; ++turn) {
            user::runUntilIdle();
            presentChanges(frames, frontEnd);
        }
        EXPECT_EQ(frontEnd.frames(), 1);

        fill({ 60, 40, 64, 44 }, BLACK_BRUSH);
        fill({ 150, 110, 160, 120 }, WHITE_BRUSH);
        // The two fills lie far apart and must stay two areas; one rectangle around both would
        // cost most of the screen.
        presentChanges(frames, frontEnd);
        EXPECT_EQ(frontEnd.frames(), 2);
        EXPECT_EQ(
            frontEnd.lastFrame().damage, (std::vector<gdi::IntRect> { { 60, 40, 64, 44 }, { 150, 110, 160, 120 } }));
    }

    TEST_F(FrontEnd, AMovedCursorCostsItsOldAndNewPlaces)
    {
        // The cursor is placed before the collector exists, so the first frame already has it at
        // 10, 10 and the later move is the only change.
        user::injectMouseMove(10, 10);
        user::runUntilIdle();
        FrameCollector frames(Width, Height);
        HeadlessFrontEnd frontEnd;
        presentChanges(frames, frontEnd);
        // A copy, because presenting again changes what lastFrame gives, and the old image is
        // still needed for the expected areas.
        const FrameCursor before = frontEnd.lastFrame().cursor;
        ASSERT_NE(before.image, nullptr);

        user::injectMouseMove(100, 70);
        user::runUntilIdle();
        presentChanges(frames, frontEnd);
        const Frame& frame = frontEnd.lastFrame();
        EXPECT_EQ(frame.cursor.x, 100);
        EXPECT_EQ(frame.cursor.y, 70);
        // The old place comes first, then the new one. Both are clipped to the screen, as a cursor
        // near an edge can reach beyond it.
        std::vector<gdi::IntRect> expected { cursorBounds(*before.image, 10, 10).intersected({ 0, 0, Width, Height }),
            cursorBounds(*frame.cursor.image, 100, 70).intersected({ 0, 0, Width, Height }) };
        EXPECT_EQ(frame.damage, expected);
    }

    TEST_F(FrontEnd, ACursorTheHostDrawsCostsNoArea)
    {
        FrameCollector frames(Width, Height, CursorDrawing::Host);
        HeadlessFrontEnd frontEnd;
        presentChanges(frames, frontEnd);
        user::injectMouseMove(100, 70);
        user::runUntilIdle();
        // Collected by hand rather than through presentChanges, to see that the move alone counts
        // as no change. The new position still travels with the next frame that has an area to
        // show.
        frames.collect();
        EXPECT_FALSE(frames.hasChanges());
        fill({ 60, 40, 64, 44 }, BLACK_BRUSH);
        presentChanges(frames, frontEnd);
        EXPECT_EQ(frontEnd.lastFrame().damage, (std::vector<gdi::IntRect> { { 60, 40, 64, 44 } }));
        EXPECT_EQ(frontEnd.lastFrame().cursor.x, 100);
    }

    TEST_F(FrontEnd, TheMirrorReadsBackOnlyTheFramesAreasWithTheCursorDrawnIn)
    {
        FrameCollector frames(Width, Height);
        ScreenMirror mirror(Width, Height);
        // Taken without a collect: a new collector's first frame already covers the whole screen,
        // which gives the mirror its background.
        mirror.update(frames.take());
        const uint32_t background = screenPixel(0, 0);
        EXPECT_EQ(*mirror.pixelAt(50, 50), background);

        fill({ 0, 0, Width, Height }, BLACK_BRUSH);
        // The whole screen is black by now, but this handmade frame names only 40 to 59 in both
        // directions. Pixels 39 and 60 must keep the old background, which shows that the mirror
        // reads nothing outside the damage. The empty cursor draws nothing.
        mirror.update({ { { 40, 40, 60, 60 } }, {} });
        EXPECT_EQ(*mirror.pixelAt(40, 40), 0u);
        EXPECT_EQ(*mirror.pixelAt(59, 59), 0u);
        EXPECT_EQ(*mirror.pixelAt(60, 60), background);
        EXPECT_EQ(*mirror.pixelAt(39, 40), background);

        user::CursorState cursor = user::cursorState();
        ASSERT_NE(cursor.image, nullptr);
        // The arrow's tip is white on the black screen where the frame
        // reaches, and the screen shows through it elsewhere.
        mirror.update({ { { 0, 0, 20, 20 } }, { cursor.image, 0, 0 } });
        // The reference is the cursor drawn over black by the same drawCursor. Only its part
        // inside the 20 x 20 area may show up in the mirror; the rest of the square was in neither
        // update and still holds the background.
        std::vector<uint32_t> expected(size_t(CursorSize) * CursorSize, 0);
        drawCursor(*cursor.image, 0, 0, { 0, 0, CursorSize, CursorSize }, expected.data(), CursorSize);
        for (int y = 0; y < CursorSize; ++y) {
            for (int x = 0; x < CursorSize; ++x) {
                uint32_t want = x < 20 && y < 20 ? expected[size_t(y) * CursorSize + x] : background;
                ASSERT_EQ(*mirror.pixelAt(x, y), want) << x << "," << y;
            }
        }
    }

    // SDL's display-less driver keeps the window's pixels in memory, which
    // is all this needs.
    class WindowSurface : public FrontEnd {
    protected:
        void SetUp() override
        {
            FrontEnd::SetUp();
            // The hint has to come before SDL_Init, which is where SDL picks its video driver.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        void TearDown() override
        {
            // The window goes before SDL_Quit and the desktop last. The pointer is still null if a
            // test ended before opening a window.
            if (m_window)
                SDL_DestroyWindow(m_window);
            SDL_Quit();
            FrontEnd::TearDown();
        }

        SDL_Window* openWindow(int width, int height)
        {
            m_window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
            return m_window;
        }

        // The surface belongs to the window and is not freed here. Its pitch counts bytes, so the
        // row is found on a byte pointer before the pixel is read as 32 bits; the mask drops the
        // top byte, which holds no colour.
        uint32_t windowPixel(int x, int y) const
        {
            SDL_Surface* surface = SDL_GetWindowSurface(m_window);
            return reinterpret_cast<const uint32_t*>(
                       static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch)[x]
                & 0xFFFFFF;
        }

        // Fills the window with a colour that the screen does not use, so a pixel that show leaves
        // alone can be told from one it rewrites.
        void poison(uint32_t value) const
        {
            SDL_Surface* surface = SDL_GetWindowSurface(m_window);
            SDL_FillRect(surface, nullptr, value);
        }

        SDL_Window* m_window = nullptr;
    };

    TEST_F(WindowSurface, ShowsTheScreenScaledAndRewritesOnlyTheAreasGiven)
    {
        // Twice the screen's width, and more than twice its height: the
        // screen sits at zoom 2 in the middle.
        ASSERT_TRUE(openWindow(2 * Width, 2 * Height + 10));
        std::string error;
        auto presenter = SdlSurfacePresenter::create(m_window, error);
        ASSERT_TRUE(presenter) << error;
        // The window is 320 x 250 and the screen at zoom 2 takes 320 x 240, which leaves 5 rows
        // above and 5 below. A screen pixel x, y therefore starts at 2x, 2y + 5 in the window.
        ScreenPlacement placement(Width, Height, 2 * Width, 2 * Height + 10);
        ASSERT_EQ(placement.place(), (gdi::IntRect { 0, 5, 2 * Width, 2 * Height + 5 }));

        // Keeps the cursor, which is drawn into the mirror, away from the corners and the two
        // fills checked below.
        user::injectMouseMove(120, 60);
        user::runUntilIdle();
        FrameCollector frames(Width, Height);
        ScreenMirror mirror(Width, Height);
        frames.collect();
        Frame first = frames.take();
        mirror.update(first);
        ASSERT_TRUE(presenter->show(mirror, first.damage, placement, error)) << error;
        const uint32_t background = screenPixel(0, 0);
        // Row 0 lies in the black border; row 5 holds the screen's first pixel and row 2 * Height
        // + 4 its last.
        EXPECT_EQ(windowPixel(0, 0), 0u);
        EXPECT_EQ(windowPixel(0, 5), background);
        EXPECT_EQ(windowPixel(2 * Width - 1, 2 * Height + 4), background);

        fill({ 10, 10, 20, 15 }, WHITE_BRUSH);
        fill({ 100, 100, 101, 101 }, WHITE_BRUSH);
        frames.collect();
        Frame frame = frames.take();
        mirror.update(frame);
        constexpr uint32_t Poison = 0x123456;
        // Poisoned between the two calls to show, so everything outside the second frame's areas
        // must still have this colour.
        poison(Poison);
        ASSERT_TRUE(presenter->show(mirror, frame.damage, placement, error)) << error;
        for (int y = 0; y < 2 * Height + 10; ++y) {
            for (int x = 0; x < 2 * Width; ++x) {
                // The fill at 10, 10 to 20, 15 becomes x 20 to 39 and y 25 to 34, with 2 * 10 + 5
                // = 25. The single pixel at 100, 100 becomes the 2 x 2 block at 200, 205.
                bool inFirst = x >= 20 && x < 40 && y >= 25 && y < 35;
                bool inSecond = x >= 200 && x < 202 && y >= 205 && y < 207;
                uint32_t want = inFirst || inSecond ? 0xFFFFFF : Poison;
                ASSERT_EQ(windowPixel(x, y), want) << x << "," << y;
            }
        }
    }

}
}
