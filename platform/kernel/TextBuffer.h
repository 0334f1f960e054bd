// Copying text out to the caller's fixed-size buffers, the way every
// service that returns a string does: cut to fit, never in the middle of
// a UTF-8 character, always terminated.
#pragma once

#include <cstddef>
#include <string_view>

namespace kernel {

// The length of the longest start of `text` that is at most `limit` bytes
// and does not end inside a UTF-8 character. Bytes that are not UTF-8 are
// cut like single characters.
size_t utf8PrefixLength(std::string_view text, size_t limit);

// Copies as much of `text` as fits in `size` - 1 bytes, then a NUL.
// Returns the bytes copied; 0 and nothing written when size < 1.
int copyToBuffer(std::string_view text, char* buffer, int size);

// ASCII letters compare without regard to case; every other byte as is.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}
