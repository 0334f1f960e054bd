// UTF-8 text as the system handles it: code points, character widths of
// the system font, and cutting text without splitting a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace user {

// Decodes the code point at `offset` and advances it; a malformed byte
// counts as one character U+FFFD.
uint32_t nextCodePoint(std::string_view text, size_t& offset);
// The longest prefix of at most `maxBytes` bytes that ends on a character.
size_t utf8PrefixFitting(std::string_view text, size_t maxBytes);
// Full-width characters of the system font (16 pixels wide).
bool isWideCharacter(uint32_t codePoint);

}
