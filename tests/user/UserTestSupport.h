// A small session for the windowing tests: a tiny screen, the desktop,
// windows that log their messages and paint in a colour, and readers of
// the screen's pixels.
#pragma once

#include "platform/user/Session.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace usertest {

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message the test windows receive, in order.
std::vector<Logged>& log();
void clearLog();
// The messages of one window, optionally only those in `only`.
std::vector<UINT> messagesOf(HWND window, const std::vector<UINT>& only = {});
std::vector<Logged> entriesOf(HWND window, UINT message);

constexpr COLORREF Desktop = RGB(0, 128, 128);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Yellow = RGB(255, 255, 0);

struct WindowSetup {
    int x = 0, y = 0, width = 20, height = 20;
    DWORD style = WS_POPUP | WS_VISIBLE;
    DWORD exStyle = 0;
    COLORREF brush = Red; // class background
    bool noBrush = false;
    COLORREF paint = Red; // filled by WM_PAINT
    bool noPaint = false;
    UINT classStyle = 0;
    HCURSOR cursor = nullptr;
    HICON icon = nullptr;
    HWND parent = nullptr;
    const char* title = "";
};

class UserSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void startScreen(int width, int height, int depth);

    HWND create(const WindowSetup& setup);
    COLORREF pixel(int x, int y) const;
    // Draws straight onto the screen, as a program does through "DISPLAY".
    void ink(int left, int top, int right, int bottom, COLORREF color);
    std::vector<HWND> topLevelOrder() const;
    // Presses and releases the left button at a point.
    static void click(int x, int y);

private:
    std::vector<HBRUSH> m_brushes;
    int m_classes = 0;
};

}
