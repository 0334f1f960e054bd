/*
 * Gives each window test a fresh display and session, and keeps a record of what its windows are
 * told. Windows made by create() share one window procedure, which appends the message to the log
 * and, on WM_PAINT, fills the client area with the colour stored for that handle. The log and the
 * colour map are static and outlive a fixture, so TearDown empties both and startScreen clears the
 * log once startup has settled. Tests act through the session, then read the log through
 * messagesOf and entriesOf, or the screen through pixel.
 */
#include "UserTestSupport.h"

#include "platform/gdi/Display.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Module.h"
#include "tests/support/SessionHelpers.h"

#include <algorithm>
#include <map>

namespace usertest {

namespace {

    struct PaintColor {
        bool paints;
        COLORREF color;
    };

    std::map<HWND, PaintColor>& paintColors()
    {
        static std::map<HWND, PaintColor> colors;
        return colors;
    }

    LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        log().push_back({ window, message, wParam, lParam });
        if (message == WM_PAINT) {
            // BeginPaint and EndPaint run even for a window that paints nothing: they validate the
            // update region, and without them WM_PAINT would keep coming and the message loop
            // would not become idle.
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            auto found = paintColors().find(window);
            if (found != paintColors().end() && found->second.paints) {
                HBRUSH brush = CreateSolidBrush(found->second.color);
                RECT area;
                GetClientRect(window, &area);
                FillRect(dc, &area, brush);
                DeleteObject(brush);
            }
            EndPaint(window, &paint);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }

}

std::vector<Logged>& log()
{
    static std::vector<Logged> entries;
    return entries;
}

void clearLog()
{
    log().clear();
}

std::vector<UINT> messagesOf(HWND window, const std::vector<UINT>& only)
{
    std::vector<UINT> result;
    for (const Logged& entry : log()) {
        if (entry.window != window)
            continue;
        // An empty filter lets each message through; a filter given drops what it does not name
        // but keeps the order of arrival.
        if (!only.empty() && std::find(only.begin(), only.end(), entry.message) == only.end())
            continue;
        result.push_back(entry.message);
    }
    return result;
}

std::vector<Logged> entriesOf(HWND window, UINT message)
{
    std::vector<Logged> result;
    for (const Logged& entry : log()) {
        if (entry.window == window && entry.message == message)
            result.push_back(entry);
    }
    return result;
}

void UserSession::SetUp()
{
    startScreen(64, 48, 24);
}

void UserSession::startScreen(int width, int height, int depth)
{
    // Ending the session first lets a test call this again after SetUp, to get a screen of another
    // size. Windows made before the call do not survive it.
    user::endSession();
    ASSERT_TRUE(gdi::createDisplay(width, height, depth));
    ASSERT_TRUE(user::startSession());
    user::setIdleHook(nullptr);
    user::runUntilIdle();
    clearLog();
}

void UserSession::TearDown()
{
    // The session goes first, while the class brushes and the display its windows use still exist.
    user::endSession();
    for (HBRUSH brush : m_brushes)
        DeleteObject(brush);
    paintColors().clear();
    clearLog();
    kernel::resetTasks();
    gdi::destroyDisplay();
}

HWND UserSession::create(const WindowSetup& setup)
{
    // The counter gives each window its own class, TestClass1, then TestClass2, so one window's
    // brush, icon or class style cannot affect another's.
    std::string name = "TestClass" + std::to_string(++m_classes);
    WNDCLASS wndClass {};
    wndClass.style = setup.classStyle;
    wndClass.lpfnWndProc = recordingProc;
    wndClass.hCursor = setup.cursor;
    wndClass.hIcon = setup.icon;
    if (!setup.noBrush) {
        wndClass.hbrBackground = CreateSolidBrush(setup.brush);
        m_brushes.push_back(wndClass.hbrBackground);
    }
    wndClass.lpszClassName = name.c_str();
    EXPECT_NE(RegisterClass(&wndClass), 0);
    // The colour is known before the first message arrives.
    PaintColor color { !setup.noPaint, setup.paint };
    user::setWindowCreateHook([color](HWND created) { paintColors()[created] = color; });
    HWND window = nullptr;
    // For a child the menu argument is its identifier, so children made here share the number 100.
    window = CreateWindowEx(setup.exStyle, name.c_str(), setup.title, setup.style, setup.x, setup.y, setup.width,
        setup.height, setup.parent, (setup.style & WS_CHILD) ? reinterpret_cast<HMENU>(uintptr_t { 100 }) : nullptr,
        nullptr, nullptr);
    // Clears the hook so this colour is not recorded for windows that tests create directly.
    user::setWindowCreateHook(nullptr);
    return window;
}

COLORREF UserSession::pixel(int x, int y) const
{
    uint32_t rgb = testsupport::screenPixel(x, y);
    // The screen value has red in its high byte and COLORREF has it in the low one: 0xFF0000 is
    // read as RGB(255, 0, 0), which is 0x0000FF.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void UserSession::ink(int left, int top, int right, int bottom, COLORREF color)
{
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBRUSH brush = CreateSolidBrush(color);
    RECT area { static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
        static_cast<int16_t>(bottom) };
    FillRect(screen, &area, brush);
    DeleteObject(brush);
    DeleteDC(screen);
}

void UserSession::click(int x, int y)
{
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, x, y);
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Release, x, y);
}

std::vector<HWND> UserSession::topLevelOrder() const
{
    std::vector<HWND> order;
    for (HWND window = GetTopWindow(nullptr); window; window = GetNextWindow(window, GW_HWNDNEXT))
        order.push_back(window);
    return order;
}

}
