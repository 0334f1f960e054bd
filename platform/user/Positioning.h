// Moving, sizing, showing, hiding and restacking windows, with the
// repainting that what they uncover calls for.
#pragma once

#include "platform/user/Window.h"

namespace user {

// Lets SetWindowPos give a minimised window a size: only the system does.
constexpr UINT SWP_SYSTEMPLACEMENT = 0x8000;

BOOL setWindowPos(Window& window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL showWindow(Window& window, int command);
// Sends WM_SIZE and WM_MOVE for the window's current place.
void sendSizeAndMove(Window& window);
void minimize(Window& window, UINT extraFlags);
void maximize(Window& window, UINT extraFlags);
void restore(Window& window, UINT extraFlags);

}
