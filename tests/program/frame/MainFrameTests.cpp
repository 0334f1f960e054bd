// The main frame's window, its helper windows, and its life from start-up
// to close.
#include "platform/kernel/Module.h"
#include "res/OrvenResources.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"

#include <gtest/gtest.h>

using namespace orventest;

namespace {

// The tests start the program in an OrvenSession, act on the live frame from the steps given to
// run, and look at it through MainFrameProbe. Settings are written before run, because the frame
// takes its place from them at the start. What the end of the program has to clean up is checked
// after run returns, against handle counts taken before it. windowText reads back the titles of
// the helper windows.
std::string windowText(HWND hWnd)
{
    char text[64] = {};
    ::GetWindowText(hWnd, text, sizeof text);
    return text;
}

TEST(MainFrame, StartsAsTheNormalStripWithItsHelperWindowsHidden)
{
    OrvenSession session;
    session.run({ [] {
        MainFrameProbe frame = MainFrameProbe::running();
        FrameSnapshot s = frame.snapshot();
        EXPECT_EQ(s.cxScreen, 640);
        EXPECT_EQ(s.cyScreen, 480);
        EXPECT_EQ(s.cyStrip, 24);
        EXPECT_EQ(s.cursorId, 107);
        EXPECT_TRUE(s.stripShown);
        EXPECT_FALSE(s.penMode || s.drawing || s.cutMode || s.marker || s.eraser || s.whiteboard || s.bandShown);
        EXPECT_FALSE(s.penHeld);
        EXPECT_TRUE(s.buttonIds.empty());

        HWND hWnd = frame.hwnd();
        // The three bits masked out may be set or clear; the rest has to match exactly, so an
        // extra caption or border bit fails here.
        EXPECT_EQ(
            static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE)) & ~(WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
            static_cast<DWORD>(WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX));
        EXPECT_TRUE(isTopmost(hWnd));
        EXPECT_TRUE(::GetClassLong(hWnd, GCW_STYLE) & CS_DBLCLKS);
        EXPECT_EQ(windowRect(hWnd), (Rect { 0, 0, 86, 24 }));
        EXPECT_EQ(windowRect(frame.toolBarHwnd()), (Rect { 0, 0, 86, 24 }));

        struct Helper {
            HWND hWnd;
            const char* title;
            Rect rect;
        };
        for (const Helper& helper : { Helper { frame.eraserHwnd(), "Orven Eraser", { 0, 0, 16, 16 } },
                 Helper { frame.whiteboardHwnd(), "Orven WB", { 0, 0, 640, 480 } } }) {
            ASSERT_TRUE(::IsWindow(helper.hWnd)) << helper.title;
            EXPECT_EQ(windowText(helper.hWnd), helper.title);
            EXPECT_FALSE(::IsWindowVisible(helper.hWnd)) << helper.title;
            EXPECT_EQ(windowRect(helper.hWnd), helper.rect) << helper.title;
            EXPECT_FALSE(isTopmost(helper.hWnd)) << helper.title;
            EXPECT_EQ(::GetParent(helper.hWnd), nullptr) << helper.title;
            EXPECT_EQ(::GetWindow(helper.hWnd, GW_OWNER), nullptr) << helper.title;
            // Comparing the masked value with both bits fails if either one is missing, where a
            // plain truth test would pass with one.
            EXPECT_EQ(
                ::GetClassLong(helper.hWnd, GCW_STYLE) & (CS_CLASSDC | CS_GLOBALCLASS), CS_CLASSDC | CS_GLOBALCLASS);
            EXPECT_EQ(::GetClassWord(helper.hWnd, GCW_HBRBACKGROUND), 0) << helper.title;
            EXPECT_EQ(::GetClassWord(helper.hWnd, GCW_HCURSOR), 0) << helper.title;
        }
    } });
}

TEST(MainFrame, MinimisedLeavesTheTopmostBandAndRestoredComesBack)
{
    OrvenSession session;
    session.writeIni(settingsText({ "Position=200", "Point=1" }));
    // Point=1 puts the strip at the bottom edge and Position gives its left side: 200 + 86 = 286
    // and 480 - 24 = 456.
    const Rect place = { 200, 456, 286, 480 };
    session.run({
        [] { ::ShowWindow(MainFrameProbe::running().hwnd(), SW_MINIMIZE); },
        [] {
            HWND hWnd = MainFrameProbe::running().hwnd();
            EXPECT_TRUE(::IsIconic(hWnd));
            EXPECT_FALSE(isTopmost(hWnd));
            ::ShowWindow(hWnd, SW_RESTORE);
        },
        [&] {
            HWND hWnd = MainFrameProbe::running().hwnd();
            EXPECT_FALSE(::IsIconic(hWnd));
            // The minimised frame had lost its topmost place, so being restored is not enough: the
            // place has to be given back as well.
            EXPECT_TRUE(isTopmost(hWnd));
            EXPECT_EQ(windowRect(hWnd), place);
        },
    });
}

TEST(MainFrame, ClosingInPenModeEndsTheProgramAndItsCapture)
{
    OrvenSession session;
    HandleCounts before = handleCounts();
    // No step leaves pen mode, so the program ends with it on and the capture still held.
    session.run({
        [] { click(elementCenterX(2), kStripMiddleY); },
        [] {
            MainFrameProbe frame = MainFrameProbe::running();
            EXPECT_TRUE(frame.snapshot().penMode);
            EXPECT_EQ(::GetCapture(), frame.hwnd());
        },
    });
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(::FindWindow(NULL, "ORVEN"), nullptr);
    EXPECT_EQ(::FindWindow(NULL, "Orven Eraser"), nullptr);
    EXPECT_EQ(::FindWindow(NULL, "Orven WB"), nullptr);
    EXPECT_EQ(handleCounts().window, before.window);
    EXPECT_EQ(handleCounts().pen, before.pen);
    EXPECT_EQ(handleCounts().dc, before.dc);
}

TEST(MainFrame, AWindowThatCannotBeCreatedEndsTheStartWithNothingLeft)
{
    OrvenSession session;
    // Without the tool bar's bitmap the frame's creation fails.
    auto broken = std::make_shared<kernel::Module>(*orvenResources());
    // The change is made to a copy, so the module that orvenResources returns keeps its bitmaps.
    broken->bitmaps.clear();
    kernel::registerModule(broken);
    // Taken after the changed module is registered, so that registering it cannot count as
    // something left behind.
    HandleCounts before = handleCounts();
    // The step list is empty because there is no running frame for a step to look at.
    session.run({});
    EXPECT_EQ(::FindWindow(NULL, "ORVEN"), nullptr);
    EXPECT_EQ(::FindWindow(NULL, "Orven Eraser"), nullptr);
    EXPECT_EQ(handleCounts().window, before.window);
    EXPECT_EQ(handleCounts().bitmap, before.bitmap);
}

}
