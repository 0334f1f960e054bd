// Names of window messages as the state dump writes them ("WM_PAINT").
#pragma once

#include "platform/kernel/Types.h"

#include <string>

namespace desktop {

// The message's name; "WM_USER+N" for the private range from WM_USER to
// 0x7FFF, and "0xNNNN" for a number that has no name.
std::string messageName(UINT message);

// Whether the message's lParam points at a record (a CREATESTRUCT, a
// WINDOWPOS, a text buffer): its value is an address of this process, the
// same in no two runs.
bool lParamIsAddress(UINT message);

}
