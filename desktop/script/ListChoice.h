// Choosing an item of a list box or combo box as a person does with the
// mouse: a combo box's drop button is clicked first to drop its list, then
// the item is found by its text and clicked in the middle.
#pragma once

#include "desktop/script/ScriptCommand.h"
#include "platform/user/User.h"

#include <string>

namespace desktop::script {

struct ListChoice {
    HWND control = nullptr; // the list box or combo box
    bool comboBox = false;
};

// Where to click next, or why there is nothing to click.
struct ClickTarget {
    std::string error;
    ScreenPoint point;
};

// Finds control `id` in the active window; for a combo box, the point that
// drops its list.
ClickTarget beginChoice(int id, ListChoice& choice);
// The middle of the item `text` in the list (a combo box's dropped one),
// scrolled into view first. A combo box whose list has no such item is
// closed again.
ClickTarget itemToClick(const ListChoice& choice, const std::string& text);

}
