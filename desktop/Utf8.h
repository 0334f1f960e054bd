// UTF-8 checks shared by the script reader, the typing of text and the
// JSON writer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// Length of the valid UTF-8 sequence at the start of `text` (overlong
// forms, surrogates and values past U+10FFFF are invalid), 0 when there is
// none. Stores the code point when `codePoint` is given.
size_t utf8SequenceLength(std::string_view text, uint32_t* codePoint = nullptr);

bool isValidUtf8(std::string_view text);

// `text` cut after `characters` code points, with "..." to show the cut;
// unchanged when it is no longer. A byte that starts no valid sequence
// counts as one character.
std::string cutToCharacters(std::string_view text, size_t characters);

// The code points of `text`, or nothing when it is not valid UTF-8.
std::optional<std::vector<uint32_t>> decodeUtf8(std::string_view text);

}
