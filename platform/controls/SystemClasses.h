// The window classes that the system provides to every program: BUTTON,
// STATIC, EDIT, SCROLLBAR, LISTBOX, COMBOBOX (with its drop-down list
// class) and the dialog class. The session host
// registers them right after user::startSession().
#pragma once

#include "platform/user/User.h"

namespace controls {

// Registers the classes and forgets every control of an earlier session.
void registerSystemClasses();

}
