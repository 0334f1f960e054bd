// The 256 hardware colour registers of a palette display. Twenty entries
// hold the static colours; the other 236 are handed to logical palettes
// when they are realised.
#pragma once

#include "platform/gdi/Gdi.h"

#include <array>
#include <cstdint>
#include <vector>

namespace gdi {

class LogicalPalette;

enum class RealizeMode { Foreground, Background };

class SystemPalette {
public:
    static constexpr int Size = 256;
    static constexpr int ReservedCount = 20;

    SystemPalette();
    void reset();

    COLORREF color(int index) const;
    const PALETTEENTRY& entry(int index) const { return m_entries[size_t(index) & 0xFF]; }
    int nearestStatic(COLORREF color) const;
    int nearestInUse(COLORREF color) const;

    // Gives every logical entry a system index and returns how many system
    // entries changed. A foreground palette first takes back every entry
    // that other palettes hold.
    UINT realize(LogicalPalette& palette, RealizeMode mode);

private:
    static bool isStaticIndex(int index) { return index < 10 || index >= 246; }
    int findExact(COLORREF color) const;
    int takeFreeEntry(uint32_t owner, const PALETTEENTRY& entry);

    std::array<PALETTEENTRY, Size> m_entries {};
    std::array<uint32_t, Size> m_owner {};
};

}
