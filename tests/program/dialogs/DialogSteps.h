// What the dialog tests do inside ORVEN's dialogs, as a person would:
// find the dialog and its controls, click them, type into an edit, and
// read what the controls show.
#pragma once

#include "platform/kernel/Types.h"

#include <string>
#include <string_view>

namespace orventest {

inline constexpr const char* kOperationTitle = "ORVEN の 操作";
inline constexpr const char* kPenWidthTitle = "ペンの太さ";
inline constexpr const char* kMarkerWidthTitle = "マーカーの太さ";
inline constexpr const char* kColorTitle = "色の設定";
inline constexpr const char* kAppTitle = "Windows アプリケーション ORVEN";

// The top-level window with this title; the test fails when there is none.
HWND dialogTitled(const char* title);

// A click on the middle of the dialog's control with this id, or of its
// button with this text.
void clickItem(HWND dialog, int id);
void clickButton(HWND dialog, std::string_view text);
// Focuses the edit as the Tab key would (selecting all its text) and
// types the text over it.
void typeInto(HWND dialog, int id, std::string_view text);

std::string itemText(HWND dialog, int id);
bool isChecked(HWND dialog, int id);
// A scroll message to the dialog from its scroll bar with this id.
void scroll(HWND dialog, int id, UINT code, UINT thumb = 0);

// The text of the message box shown now (its caption the program's
// title), or nothing when there is none.
std::string messageBoxText();

}
