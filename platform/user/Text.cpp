/*
 * Decodes UTF-8, finds where text can be cut between characters, and tells which code points are
 * double width.
 */
#include "platform/user/Text.h"

namespace user {

// The offset must lie inside the text, as the lead byte is read unchecked.
uint32_t nextCodePoint(std::string_view text, size_t& offset)
{
    auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
    uint8_t lead = byte(offset);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || offset + static_cast<size_t>(length) > text.size()) {
        ++offset;
        return 0xFFFD;
    }
    if (length == 1) {
        ++offset;
        return lead;
    }
    // Strips the length marker: a lead of 0xE3 has length 3, so the mask is 0x0F and 3 remains.
    uint32_t value = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        uint8_t next = byte(offset + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Skips just the lead byte, so a valid character right after it is still decoded.
            ++offset;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    offset += static_cast<size_t>(length);
    return value;
}

size_t utf8PrefixFitting(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    size_t end = maxBytes;
    // Backs up from the middle of a character to its lead byte.
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

bool isWideCharacter(uint32_t c)
{
    if (c >= 0xFF61 && c <= 0xFF9F) // half-width katakana
        return false;
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3040 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD)
        || c == 0x3000;
}

}
