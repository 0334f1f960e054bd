// A small session for control tests: a display, the desktop, the system
// classes, a program instance with dialog templates, a parent window that
// records what its controls tell it, and input fed through the injection
// functions (directly, or step by step to a modal loop through the idle
// hook).
#pragma once

#include "platform/kernel/Module.h"
#include "platform/user/Session.h"
#include "platform/user/User.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace controls::test {

struct Notice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;

    UINT id() const { return LOWORD(wParam); }
    UINT code() const { return message == WM_COMMAND ? HIWORD(wParam) : LOWORD(wParam); }
    int position() const { return static_cast<int16_t>(HIWORD(wParam)); }
};

// A dialog item in dialog units.
kernel::DialogItemTemplate item(
    const char* className, const char* text, int16_t id, DWORD style, int16_t x, int16_t y, int16_t cx, int16_t cy);

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts the session on a screen of this size (the default is 320 x 200).
    void useScreen(int width, int height, int depth = 24);
    // Registers a module with these dialog templates and starts a task of it.
    HINSTANCE instanceWith(std::map<WORD, kernel::DialogTemplate> dialogs);

    // A visible top-level window that records WM_COMMAND, WM_HSCROLL and
    // WM_VSCROLL in notices(), and answers the control colours grey.
    HWND makeParent(int x = 0, int y = 0, int width = 200, int height = 100);
    HWND makeControl(const char* className, const char* text, DWORD style, int x, int y, int width, int height,
        int id = 100, HWND parent = nullptr);
    // A visible top-level window that owns the dialogs under test, in
    // m_owner, at the top left of a 640 x 480 screen.
    void useScreenWithOwner();
    std::vector<Notice>& notices();
    // The notices of one kind, in order.
    std::vector<Notice> noticesOf(UINT message);
    // The notification codes of the WM_COMMAND notices, in order.
    std::vector<UINT> commandCodes();

    // Input injected for a modal loop to take.
    void injectClick(int x, int y);
    void injectClickOn(HWND control); // the centre of the control
    void injectKeyStroke(UINT virtualKey, bool shift = false);
    void injectText(const std::string& utf8);

    // Input, each step run to idle.
    void clickAt(int x, int y);
    void pressAt(int x, int y);
    void moveTo(int x, int y);
    void releaseAt(int x, int y);
    void clickControl(HWND control, int x, int y); // client coordinates of the control
    void key(UINT virtualKey, bool shift = false);
    void type(const std::string& text);

    // Runs `dialog` (which calls DialogBox or MessageBox) with the steps
    // fed one at a time, each when the modal loop is idle. Fails the test
    // if the dialog outlives its steps.
    int runModal(const std::function<int()>& dialog, std::vector<std::function<void()>> steps);

    // The child of `parent` with this class (any when null) and text.
    static HWND childWithText(HWND parent, const char* text, const char* className = nullptr);
    static LONG styleOf(HWND window) { return GetWindowLong(window, GWL_STYLE); }

    uint32_t pixel(int x, int y);
    // The screen area as rows: each pixel one character from `legend`
    // (0x00RRGGBB to character), '?' for any other colour.
    std::string picture(int left, int top, int right, int bottom, const std::map<uint32_t, char>& legend);

    HWND m_parent = nullptr;
    HWND m_owner = nullptr;
};

// A COLORREF (0x00bbggrr) as the screen reads back (0x00RRGGBB).
inline uint32_t rgbOf(DWORD color)
{
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
inline uint32_t systemRgb(int index)
{
    return rgbOf(GetSysColor(index));
}

inline constexpr uint32_t Black = 0x000000;
inline constexpr uint32_t White = 0xFFFFFF;
inline constexpr uint32_t Grey = 0xC0C0C0;
inline constexpr uint32_t DarkGrey = 0x808080;

}
