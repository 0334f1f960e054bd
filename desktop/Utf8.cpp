/*
 * Decodes UTF-8 strictly, one sequence at a time. The other functions all step through the text
 * with utf8SequenceLength and differ in how they take its 0: validation and decoding give up on
 * the whole text, while cutting counts one byte and goes on.
 */
#include "desktop/Utf8.h"

#include <algorithm>

namespace desktop {

size_t utf8SequenceLength(std::string_view text, uint32_t* codePoint)
{
    if (text.empty())
        return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    size_t length;
    uint32_t minimum;
    uint32_t value;
    // C0 and C1 could start only overlong forms, and F5 upwards only values past U+10FFFF, so they
    // end in the last branch together with stray continuation bytes.
    if (lead < 0x80) {
        length = 1;
        minimum = 0;
        value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Six more bits per byte: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // The lead byte alone does not rule out every overlong form: E0 80 80 gets here with value 0,
    // below its minimum of 0x800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    if (codePoint)
        *codePoint = value;
    return length;
}

bool isValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        size_t length = utf8SequenceLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

std::optional<std::vector<uint32_t>> decodeUtf8(std::string_view text)
{
    std::vector<uint32_t> codePoints;
    while (!text.empty()) {
        uint32_t codePoint;
        size_t length = utf8SequenceLength(text, &codePoint);
        if (length == 0)
            return std::nullopt;
        codePoints.push_back(codePoint);
        text.remove_prefix(length);
    }
    return codePoints;
}

std::string cutToCharacters(std::string_view text, size_t characters)
{
    size_t end = 0;
    for (size_t counted = 0; end < text.size(); ++counted) {
        // Tested only while bytes remain, so "abc" cut to 3 comes back whole and cut to 2 becomes
        // "ab...".
        if (counted == characters)
            return std::string(text.substr(0, end)) + "...";
        end += std::max<size_t>(1, utf8SequenceLength(text.substr(end)));
    }
    return std::string(text);
}

}
