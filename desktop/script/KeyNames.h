// Key names of the script's `key` command and the virtual keys they stand
// for: a letter or digit, Enter, Escape, Tab, Space, BackSpace, Delete, the
// arrows, Home, End, PageUp, PageDown, Insert and F1 to F12, with any of the
// modifiers shift+, ctrl+ and alt+ in front. Names match without regard
// to case.
#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop::script {

struct KeyChord {
    std::vector<UINT> modifiers; // VK_SHIFT, VK_CONTROL, VK_MENU in the order written
    UINT key = 0;
    bool operator==(const KeyChord&) const = default;
};

std::optional<UINT> virtualKeyOf(std::string_view name);
std::optional<KeyChord> parseKeyChord(std::string_view text, std::string& error);

}
