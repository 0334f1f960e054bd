/*
 * Cuts text at UTF-8 character borders to fit fixed-size buffers, and compares names by folding
 * ASCII letters alone, independent of the locale.
 */
#include "platform/kernel/TextBuffer.h"

#include <cstring>

namespace kernel {

namespace {

    bool isContinuation(unsigned char byte)
    {
        return (byte & 0xC0) == 0x80;
    }

    size_t sequenceLength(unsigned char lead)
    {
        if (lead >= 0xF0)
            return 4;
        if (lead >= 0xE0)
            return 3;
        if (lead >= 0xC0)
            return 2;
        return 1;
    }

    unsigned char lowerAscii(unsigned char c)
    {
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    }

}

size_t utf8PrefixLength(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    if (!isContinuation(static_cast<unsigned char>(text[limit])))
        return limit;
    // The cut falls on a continuation byte: find the lead of its character
    // and drop the character when it would not end before the cut.
    size_t lowest = limit >= 3 ? limit - 3 : 0;
    // Looks back three bytes at most, since a character has no more than three continuation bytes.
    // For 61 E3 81 82 and limit 3, the lead E3 at position 1 would end at 4, past the cut, so the
    // result is 1.
    for (size_t position = limit; position > lowest;) {
        --position;
        auto byte = static_cast<unsigned char>(text[position]);
        if (isContinuation(byte))
            continue;
        if (byte >= 0xC0 && position + sequenceLength(byte) > limit)
            return position;
        // The character before the cut is already complete, so the continuation byte at the cut
        // belongs to none and the limit stands.
        return limit;
    }
    return limit;
}

int copyToBuffer(std::string_view text, char* buffer, int size)
{
    if (!buffer || size < 1)
        return 0;
    // One byte is held back for the NUL, so a size of 1 gives an empty string.
    size_t length = utf8PrefixLength(text, static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(static_cast<unsigned char>(a[i])) != lowerAscii(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}
