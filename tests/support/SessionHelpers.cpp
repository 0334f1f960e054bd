/*
 * Helpers that drive a session from a test and look at what it did. Input comes in two layers: the
 * inject functions just queue events, for use where a loop already runs, while the others queue
 * and then run the session until it is idle. A modal loop does not return to the test, so
 * runWithIdleSteps feeds it from the session's idle hook instead. The remaining helpers build
 * dialog items, find controls and read a pixel.
 */
#include "tests/support/SessionHelpers.h"

#include "platform/gdi/Display.h"
#include "platform/user/Session.h"

#include <gtest/gtest.h>
#include <memory>
#include <strings.h>

namespace testsupport {

kernel::DialogItemTemplate dialogItem(
    const char* className, const char* text, int16_t id, DWORD style, int16_t x, int16_t y, int16_t cx, int16_t cy)
{
    kernel::DialogItemTemplate result;
    result.className = className;
    result.text = text;
    result.id = id;
    // The caller's style is added to, so it needs to name only what is special to the control.
    result.style = style | WS_CHILD | WS_VISIBLE;
    result.x = x;
    result.y = y;
    result.cx = cx;
    result.cy = cy;
    return result;
}

HWND findChild(HWND parent, const std::string& text, const char* className)
{
    // Looks at direct children only and returns the first match. The class is compared without
    // regard to case, the text exactly and as a whole, of which 255 characters at most are read.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassName(child, name, sizeof name);
        char buffer[256] = {};
        GetWindowText(child, buffer, sizeof buffer);
        if ((!className || strcasecmp(name, className) == 0) && text == buffer)
            return child;
    }
    return nullptr;
}

POINT centreOf(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return { static_cast<int16_t>((rect.left + rect.right) / 2), static_cast<int16_t>((rect.top + rect.bottom) / 2) };
}

void injectClick(int x, int y)
{
    user::advanceClock(1000);
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, x, y);
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Release, x, y);
}

void injectKeyStroke(UINT virtualKey, Shift shift)
{
    // Shift goes down before the key and up after it, so that it is held for the whole stroke and
    // not left down for later input.
    if (shift == Shift::Held)
        user::injectKey(VK_SHIFT, user::KeyAction::Press);
    user::injectKey(virtualKey, user::KeyAction::Press);
    user::injectKey(virtualKey, user::KeyAction::Release);
    if (shift == Shift::Held)
        user::injectKey(VK_SHIFT, user::KeyAction::Release);
}

void pressAt(int x, int y)
{
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, x, y);
    user::runUntilIdle();
}

void moveTo(int x, int y)
{
    user::injectMouseMove(x, y);
    user::runUntilIdle();
}

void releaseAt(int x, int y)
{
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Release, x, y);
    user::runUntilIdle();
}

void keyStroke(UINT virtualKey, Shift shift)
{
    injectKeyStroke(virtualKey, shift);
    user::runUntilIdle();
}

void runWithIdleSteps(const std::function<void()>& body, std::vector<std::function<void()>> steps, const char* loop)
{
    // Shared, because the hook keeps its own copies of the pointers while the count is still read
    // here after the body has ended.
    auto remaining = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    auto next = std::make_shared<size_t>(0);
    user::setIdleHook([remaining, next, loop] {
        if (*next >= remaining->size()) {
            ADD_FAILURE() << loop << " was still running after its last step";
            return false;
        }
        (*remaining)[(*next)++]();
        return true;
    });
    body();
    // Taken away before the check, so that later idle runs don't call steps of this test.
    user::setIdleHook(nullptr);
    EXPECT_EQ(*next, remaining->size()) << loop << " ended before its last step";
}

uint32_t screenPixel(int x, int y)
{
    uint32_t value = 0;
    gdi::readScreenRgb({ x, y, x + 1, y + 1 }, &value, 1);
    return value;
}

}
