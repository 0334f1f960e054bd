// How a window created by the framework finds its object: the object is
// named before the window is created, and the system's creation hook
// attaches it (and routes the window's messages through AfxWndProc)
// before the window's first message. Windows created with no object
// named are dialogs of the dialog manager (message boxes) or controls;
// those of dialog class get the task's dialog colours.
#pragma once

#include "platform/framework/AfxDefs.h"

namespace afx {

void installCreateHook();
// Names the object of the next window created; returns the one named
// before, which endWindowCreation puts back.
CWnd* setWindowBeingCreated(CWnd* wnd);
void endWindowCreation(CWnd* wnd, CWnd* previous);

// Gives a new dialog-class window without an object the dialog colours
// of its task, if the task has set them.
void greyDialogWindow(HWND hWnd);

// Registers `name` for the running instance as a class whose windows the
// framework runs through AfxWndProc, unless the instance holds that class
// already. False when the system refuses the class.
bool registerFrameworkClass(LPCSTR name, UINT style, HCURSOR cursor, HBRUSH background = 0, HICON icon = 0);

}
