// Boolean raster operations on native pixel values. Every operation works
// bit by bit, so one evaluation combines all bits of a pixel at once.
#pragma once

#include <cstdint>

namespace gdi {

// A binary operation R2_* folded for one pen value P: result = (D & keep) ^ flip.
struct Rop2Form {
    uint32_t keep;
    uint32_t flip;
    bool writesConstant() const { return keep == 0; }
    bool isNop() const { return keep == ~0u && flip == 0; }
    uint32_t apply(uint32_t dest) const { return (dest & keep) ^ flip; }
};

// R2 code 1..16: bit (P * 2 + D) of (code - 1) is the result for that pen and destination bit.
inline Rop2Form foldRop2(int code, uint32_t pen)
{
    unsigned table = unsigned(code - 1) & 0xF;
    auto all = [](unsigned bit) { return bit ? ~0u : 0u; };
    uint32_t whenDest0 = (pen & all(table & 4)) | (~pen & all(table & 1));
    uint32_t whenDest1 = (pen & all(table & 8)) | (~pen & all(table & 2));
    return { whenDest0 ^ whenDest1, whenDest0 };
}

// The operation index of a ternary raster operation code (its third byte):
// bit (P << 2 | S << 1 | D) of it is the result for that combination.
inline uint8_t rop3Index(uint32_t rop)
{
    return uint8_t(rop >> 16);
}

inline bool rop3UsesSource(uint8_t index)
{
    return ((index >> 2) ^ index) & 0x33;
}
inline bool rop3UsesPattern(uint8_t index)
{
    return ((index >> 4) ^ index) & 0x0F;
}
inline bool rop3UsesDest(uint8_t index)
{
    return ((index >> 1) ^ index) & 0x55;
}

// The binary operation a ternary one becomes when it ignores its source.
inline int rop3ToRop2(uint8_t index)
{
    int table = (index & 0x3) | ((index >> 2) & 0xC);
    return table + 1;
}

inline uint32_t evaluateRop3(uint8_t index, uint32_t pattern, uint32_t source, uint32_t dest)
{
    uint32_t result = 0;
    for (int term = 0; term < 8; ++term) {
        if (!(index & (1 << term)))
            continue;
        uint32_t p = (term & 4) ? pattern : ~pattern;
        uint32_t s = (term & 2) ? source : ~source;
        uint32_t d = (term & 1) ? dest : ~dest;
        result |= p & s & d;
    }
    return result;
}

}
