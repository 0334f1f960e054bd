// Calling window procedures: inside the task that owns the window, with
// the window kept in memory until the call returns, whatever it does.
#pragma once

#include "platform/kernel/Module.h"
#include "platform/user/Window.h"

namespace user {

// Calls the window's procedure for a caller that holds `kept`, a
// reference to the window, across the call. Every message passes here,
// most of them several times on their way, so it is inline.
inline LRESULT callWindow(const WindowPtr& kept, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Window& window = *kept;
    if (window.destroyed || !window.proc)
        return 0;
    WNDPROC proc = window.proc;
    kernel::TaskScope scope(window.task);
    return proc(window.handle, message, wParam, lParam);
}
// The window is kept for the call by a reference taken here.
inline LRESULT callWindow(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return callWindow(window.keptAlive(), message, wParam, lParam);
}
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
