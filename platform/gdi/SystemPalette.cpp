/*
 * Maps the colours of logical palettes onto 256 shared entries. Beside its colour each entry has
 * an owner: 0 for free, a palette's id, or a reserved value for the static colours. Realizing a
 * palette drops its old claims, then finds an entry for each logical colour and records the
 * indexes in the palette itself.
 */
#include "platform/gdi/SystemPalette.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelFormat.h"

#include <climits>

namespace gdi {

namespace {
    // Shares m_owner with palette ids, so no palette may have this id, nor 0, which means free.
    constexpr uint32_t StaticOwner = 0xFFFFFFFF;
}

SystemPalette::SystemPalette()
{
    reset();
}

void SystemPalette::reset()
{
    m_entries.fill(PALETTEENTRY { 0, 0, 0, 0 });
    m_owner.fill(0);
    const auto& colors = staticColors();
    for (int i = 0; i < ReservedCount; ++i) {
        int index = staticColorSystemIndex(i);
        m_entries[size_t(index)]
            = { GetRValue(colors[size_t(i)]), GetGValue(colors[size_t(i)]), GetBValue(colors[size_t(i)]), 0 };
        m_owner[size_t(index)] = StaticOwner;
    }
}

COLORREF SystemPalette::color(int index) const
{
    const PALETTEENTRY& e = entry(index);
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

int SystemPalette::nearestStatic(COLORREF wanted) const
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < ReservedCount; ++i) {
        int index = staticColorSystemIndex(i);
        int distance = colorDistance(color(index), wanted);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

int SystemPalette::nearestInUse(COLORREF wanted) const
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int index = 0; index < Size; ++index) {
        // A free entry still shows its old colour, but a later claim may change it, so it is no
        // match.
        if (!m_owner[size_t(index)])
            continue;
        int distance = colorDistance(color(index), wanted);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
            if (distance == 0)
                break;
        }
    }
    return best;
}

int SystemPalette::findExact(COLORREF wanted) const
{
    for (int index = 0; index < Size; ++index) {
        if (m_owner[size_t(index)] && color(index) == wanted)
            return index;
    }
    return -1;
}

int SystemPalette::takeFreeEntry(uint32_t owner, const PALETTEENTRY& wanted)
{
    // Indexes 10 to 245 are the 236 entries outside the static ranges.
    for (int index = 10; index < 246; ++index) {
        if (m_owner[size_t(index)])
            continue;
        m_owner[size_t(index)] = owner;
        m_entries[size_t(index)] = { wanted.peRed, wanted.peGreen, wanted.peBlue, 0 };
        return index;
    }
    return -1;
}

UINT SystemPalette::realize(LogicalPalette& palette, RealizeMode mode)
{
    const uint32_t owner = palette.id();
    // Copied now because the assign below wipes the old mapping.
    std::vector<uint8_t> previous = palette.realized ? palette.systemIndex : std::vector<uint8_t> {};
    for (int index = 0; index < Size; ++index) {
        uint32_t holder = m_owner[size_t(index)];
        // Only the claim is dropped; the colour stays, so the entry can be taken back unchanged
        // below. A background palette leaves the claims of others alone.
        if (holder == owner || (mode == RealizeMode::Foreground && holder != StaticOwner))
            m_owner[size_t(index)] = 0;
    }
    UINT changed = 0;
    palette.systemIndex.assign(palette.entries.size(), 0);
    for (size_t i = 0; i < palette.entries.size(); ++i) {
        const PALETTEENTRY& logical = palette.entries[i];
        COLORREF wanted = RGB(logical.peRed, logical.peGreen, logical.peBlue);
        // Here peRed is itself a system index, and no entry is claimed for it.
        if (logical.peFlags & PC_EXPLICIT) {
            palette.systemIndex[i] = logical.peRed;
            continue;
        }
        // Either flag rules out sharing an equal colour, so the logical entry seeks one of its
        // own.
        bool ownEntry = logical.peFlags & (PC_RESERVED | PC_NOCOLLAPSE);
        int index = -1;
        // Taking back the same index keeps pixels already drawn with it right, and does not count
        // as a change.
        if (i < previous.size() && !m_owner[previous[i]] && !isStaticIndex(previous[i])
            && color(previous[i]) == wanted) {
            index = previous[i];
            m_owner[size_t(index)] = owner;
        }
        if (index < 0 && !ownEntry)
            index = findExact(wanted);
        if (index < 0) {
            index = takeFreeEntry(owner, logical);
            if (index >= 0)
                ++changed;
        }
        // With all 236 entries taken the nearest colour must do; the static entries stay owned, so
        // there is a candidate.
        if (index < 0)
            index = nearestInUse(wanted);
        palette.systemIndex[i] = uint8_t(index);
    }
    palette.realized = true;
    return changed;
}

}
