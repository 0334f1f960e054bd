// Positions in UTF-8 text: controls keep their text in UTF-8 and count
// positions in bytes, always on the boundary between two characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace controls::utf8 {

inline bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The boundary at or before `position`.
inline size_t floorBoundary(std::string_view text, size_t position)
{
    if (position >= text.size())
        return text.size();
    while (position > 0 && isContinuation(text[position]))
        --position;
    return position;
}

inline size_t nextBoundary(std::string_view text, size_t position)
{
    if (position >= text.size())
        return text.size();
    ++position;
    while (position < text.size() && isContinuation(text[position]))
        ++position;
    return position;
}

inline size_t previousBoundary(std::string_view text, size_t position)
{
    if (position == 0)
        return 0;
    return floorBoundary(text, position - 1);
}

inline std::string encode(uint32_t codePoint)
{
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x110000) {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// The longest prefix of `text` of at most `bytes` bytes that ends on a boundary.
inline std::string_view prefixWithin(std::string_view text, size_t bytes)
{
    if (bytes >= text.size())
        return text;
    return text.substr(0, floorBoundary(text, bytes));
}

}
