/*
 * Turns UTF-8 bytes into code points and code points into bitmaps 8 or 16 pixels wide. One shared
 * font object parses lines of hex digits into a single byte vector and keeps, for each code point
 * of the basic plane, where its glyph starts there. The first glyph or status query triggers the
 * load unless a caller has already loaded a file by path. A code point without an entry gets a box
 * drawn into a member buffer, its width chosen by a range test that needs no file.
 */
#include "platform/gdi/SystemFont.h"

#include <cstdio>
#include <cstring>

namespace gdi {

namespace {

    constexpr uint32_t WideFlag = 0x80000000u;
    constexpr uint32_t PlaneSize = 0x10000;

    int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    }

}

SystemFont& SystemFont::the()
{
    static SystemFont font;
    return font;
}

const char* SystemFont::defaultPath()
{
    return "/usr/share/unifont/unifont_jp.hex";
}

void SystemFont::loadFrom(const std::string& path)
{
    // Set before the open, so that a missing file is tried once and not again on each glyph query.
    m_tried = true;
    m_loaded = false;
    m_bits.clear();
    // Sized before the file is opened, because glyph() indexes it for any code point below
    // PlaneSize even when nothing was loaded.
    m_index.assign(PlaneSize, 0);
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return;
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
        char* colon = std::strchr(line, ':');
        if (!colon)
            continue;
        uint32_t codepoint = 0;
        bool valid = colon > line;
        for (char* c = line; c < colon && valid; ++c) {
            int digit = hexValue(*c);
            valid = digit >= 0;
            codepoint = codepoint * 16 + uint32_t(digit < 0 ? 0 : digit);
        }
        size_t digits = 0;
        while (hexValue(colon[1 + digits]) >= 0)
            ++digits;
        // A glyph has 16 rows: 32 digits make 16 bytes for width 8, and 64 digits make 32 bytes
        // for width 16.
        if (!valid || codepoint >= PlaneSize || (digits != 32 && digits != 64))
            continue;
        uint32_t offset = uint32_t(m_bits.size());
        for (size_t i = 0; i < digits; i += 2)
            m_bits.push_back(uint8_t(hexValue(colon[1 + i]) * 16 + hexValue(colon[2 + i])));
        // The added one keeps 0 free for "no glyph": the glyph at offset 0 is stored as 1, or as
        // 0x80000001 when wide. A repeated code point takes the later line.
        m_index[codepoint] = (offset + 1) | (digits == 64 ? WideFlag : 0);
    }
    std::fclose(file);
    m_loaded = !m_bits.empty();
}

void SystemFont::ensureLoaded()
{
    if (!m_tried)
        loadFrom(defaultPath());
}

bool SystemFont::isLoaded()
{
    ensureLoaded();
    return m_loaded;
}

const uint8_t* SystemFont::boxGlyph(int width)
{
    uint8_t* box = width == 16 ? m_wideBox : m_narrowBox;
    const int bytes = width / 8;
    std::memset(box, 0, size_t(16 * bytes));
    for (int y = 1; y < 15; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            // The high bit is the leftmost pixel: x = 14 sets 0x80 >> 6 = 0x02 in the row's second
            // byte.
            if (y == 1 || y == 14 || x == 1 || x == width - 2)
                box[y * bytes + x / 8] |= uint8_t(0x80 >> (x % 8));
        }
    }
    return box;
}

Glyph SystemFont::glyph(uint32_t codepoint)
{
    ensureLoaded();
    if (codepoint < PlaneSize && m_index[codepoint]) {
        uint32_t entry = m_index[codepoint];
        // The pointer leads into m_bits, so it holds only until the next loadFrom.
        return { (entry & WideFlag) ? 16 : 8, m_bits.data() + ((entry & ~WideFlag) - 1) };
    }
    int width = isWideCodepoint(codepoint) ? 16 : 8;
    return { width, boxGlyph(width) };
}

bool isWideCodepoint(uint32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF)
        || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || c == 0x3000;
}

std::vector<uint32_t> decodeUtf8(const char* text, size_t length)
{
    std::vector<uint32_t> out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    size_t i = 0;
    while (i < length) {
        uint8_t lead = bytes[i];
        int extra = lead < 0x80     ? 0
            : (lead & 0xE0) == 0xC0 ? 1
            : (lead & 0xF0) == 0xE0 ? 2
            : (lead & 0xF8) == 0xF0 ? 3
                                    : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits. For E2 82 AC it is 0x0F, leaving 2; the next
        // bytes give 0x82 and then 0x20AC.
        uint32_t codepoint = extra == 0 ? lead : (lead & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= length || (bytes[i + size_t(k)] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            codepoint = (codepoint << 6) | (bytes[i + size_t(k)] & 0x3F);
        }
        static const uint32_t smallest[] = { 0, 0x80, 0x800, 0x10000 };
        // Overlong forms are refused too: C0 80 yields 0, below the 0x80 that two bytes must
        // reach.
        if (!valid || codepoint < smallest[extra] || codepoint > 0x10FFFF
            || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Only the lead is skipped, so a good character right after a cut-off sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(codepoint);
        i += size_t(extra) + 1;
    }
    return out;
}

}
