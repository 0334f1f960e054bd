// Calling window procedures: inside the task that owns the window, with
// the window kept in memory until the call returns, whatever it does.
#pragma once

#include "platform/user/Window.h"

namespace user {

LRESULT callWindow(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT sendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessage to a window already in hand.
LRESULT sendTo(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
bool insideSendFromOtherTask();

// Tokens that stand for window procedures in 32-bit values.
LONG procToken(WNDPROC proc);
WNDPROC procFromToken(LONG token);
WNDPROC resolveProc(WNDPROC procOrToken);
void forgetProcTokens();

}
