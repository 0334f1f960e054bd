// Message boxes whose buttons the caller names, for the system's own
// dialogs that speak the language of the user interface.
#pragma once

#include "platform/user/User.h"

#include <vector>

namespace controls {

struct MessageBoxButton {
    int id;
    const char* text;
};

// As MessageBox, with `buttons` in place of the set that `type` names; the
// icon, the default button and the modality still come from `type`. A box
// that offers only one button closes with it on Escape when it is IDOK.
int messageBoxWith(HWND owner, LPCSTR text, LPCSTR caption, UINT type, std::vector<MessageBoxButton> buttons);

}
