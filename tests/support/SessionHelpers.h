// What the session tests of several layers share: dialog items, finding a
// control, input injected as a person gives it, modal loops stepped from
// the idle hook, and the screen read back.
#pragma once

#include "platform/kernel/Module.h"
#include "platform/user/User.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A visible child dialog item in dialog units.
kernel::DialogItemTemplate dialogItem(
    const char* className, const char* text, int16_t id, DWORD style, int16_t x, int16_t y, int16_t cx, int16_t cy);

// The child of `parent` with this text and class (any class when null).
HWND findChild(HWND parent, const std::string& text, const char* className = nullptr);
// The middle of the window on the screen.
POINT centreOf(HWND window);

enum class Shift {
    Up,
    Held,
};

// Input only queued; whoever runs the session takes it.
// A click well after the one before, so that no two make a double click.
void injectClick(int x, int y);
void injectKeyStroke(UINT virtualKey, Shift shift = Shift::Up);

// Input, each event run to idle.
void pressAt(int x, int y);
void moveTo(int x, int y);
void releaseAt(int x, int y);
void keyStroke(UINT virtualKey, Shift shift = Shift::Up);

// Runs `body`, which enters a modal loop, with the steps fed one at a
// time, each when the loop is idle. The test fails when the loop (named
// `loop` in the failure) outlives its steps or ends before the last one.
void runWithIdleSteps(const std::function<void()>& body, std::vector<std::function<void()>> steps, const char* loop);

// The screen's pixel as 0x00RRGGBB.
uint32_t screenPixel(int x, int y);

}
