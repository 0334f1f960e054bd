// Groups of sibling controls: a group starts at a control with WS_GROUP
// (or at the first child) and runs, in Z order, up to the next control
// that starts one. Radio buttons uncheck each other within a group and
// the arrow keys move the focus within one.
#pragma once

#include "platform/user/User.h"

#include <vector>

namespace controls {

bool startsGroup(HWND control);
// Every control of `control`'s group in Z order, `control` included.
std::vector<HWND> groupMembers(HWND control);

// The code a control answers to WM_GETDLGCODE.
UINT dialogCode(HWND control, const MSG* message = nullptr);

}
