// The system font: GNU Unifont, 8 x 16 pixels for half-width characters
// and 16 x 16 for full-width ones, read from its hex file when first asked
// for. A character the font lacks, or every character when the file is
// missing, shows as a box so that text never silently disappears.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gdi {

struct Glyph {
    int width = 8; // 8 or 16
    const uint8_t* bits = nullptr; // 16 rows of width / 8 bytes, leftmost pixel in the high bit
};

class SystemFont {
public:
    static constexpr int Height = 16;
    static constexpr int Ascent = 14;
    static constexpr int Descent = 2;

    static SystemFont& the();
    static const char* defaultPath();

    // Reads the font from `path` now instead of the default file at first use.
    void loadFrom(const std::string& path);
    bool isLoaded();

    Glyph glyph(uint32_t codepoint);
    int advance(uint32_t codepoint) { return glyph(codepoint).width; }

private:
    void ensureLoaded();
    const uint8_t* boxGlyph(int width);

    bool m_tried = false;
    bool m_loaded = false;
    std::vector<uint8_t> m_bits;
    // Per code point of the basic plane: offset into m_bits plus one, 0 for none; top bit set for full width.
    std::vector<uint32_t> m_index;
    uint8_t m_narrowBox[16] {};
    uint8_t m_wideBox[32] {};
};

// Code points of UTF-8 text; a malformed sequence becomes U+FFFD.
std::vector<uint32_t> decodeUtf8(const char* text, size_t length);
// East Asian wide characters, for measuring without the font file.
bool isWideCodepoint(uint32_t codepoint);

}
