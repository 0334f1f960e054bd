// The pictures of the system's own cursors and icons.
#pragma once

#include "platform/kernel/Module.h"

namespace user {

// For IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW; false for
// other ids.
bool systemCursorImage(WORD id, kernel::CursorImage& out);
const char* systemCursorName(WORD id);
// For IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION and
// IDI_ASTERISK.
bool systemIconImage(WORD id, kernel::IconImage& out);

}
