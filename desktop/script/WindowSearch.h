// Finding the windows that script commands act on, as a person finds them
// on the screen: top-level windows by title, controls by their text as
// shown or by their id.
#pragma once

#include "platform/user/User.h"

#include <string>
#include <string_view>

namespace desktop::script {

// A control text as it is shown: "&" marks the next character as the
// mnemonic and is not drawn, "&&" shows one "&".
std::string textAsShown(std::string_view text);

// The first top-level window, top of the Z order first and hidden ones
// included, whose title is `title`.
HWND findTopLevelWindow(std::string_view title);

// The first visible, enabled push button, check box or radio button among
// the descendants of `root` whose text is `text`, as shown or as written.
HWND findButton(HWND root, std::string_view text);

// The first descendant of `root` with the control id `id`.
HWND findControl(HWND root, int id);

std::string windowText(HWND window);

std::string className(HWND window);
// Class names compare without regard to case.
bool isClass(const std::string& name, const char* wanted);
// Windows that answer the list box queries (LB_GETCOUNT, LB_GETTEXT,
// LB_GETCURSEL, LB_FINDSTRINGEXACT, LB_GETITEMRECT, ...): list boxes, the
// lists that combo boxes drop down, and the colour dialog's grids.
bool answersListQueries(const std::string& name);

}
