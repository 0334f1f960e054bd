/*
 * Maps colours to the pixel values of one format and back. In solid the top byte picks the route:
 * 1 is an index into the selected palette, 2 asks for that palette's nearest entry, and other
 * values are matched as plain RGB. On Indexed8 solid falls back to nearestStatic while image uses
 * nearestInUse; the other formats all end in image. The system palette is held by reference and
 * the selected one by pointer, so both must outlive the matcher.
 */
#include "platform/gdi/ColorMatcher.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SystemPalette.h"

#include <climits>

namespace gdi {

namespace {

    int nearestVga(COLORREF color)
    {
        const auto& colors = vgaColors();
        int best = 0;
        int bestDistance = INT_MAX;
        for (int i = 0; i < 16; ++i) {
            int distance = colorDistance(colors[size_t(i)], color);
            // Strictly less, so the first of equally near colours wins.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return best;
    }

    // An empty list gives 0, which is no valid entry, so solid checks for that first.
    int nearestEntry(const std::vector<PALETTEENTRY>& entries, COLORREF color)
    {
        int best = 0;
        int bestDistance = INT_MAX;
        for (size_t i = 0; i < entries.size(); ++i) {
            int distance = colorDistance(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue), color);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = int(i);
            }
        }
        return best;
    }

}

ColorMatcher::ColorMatcher(PixelFormat format, const SystemPalette& system, const LogicalPalette* selected)
    : m_format(format)
    , m_system(system)
    , m_selected(selected)
{
}

COLORREF ColorMatcher::logicalEntry(int index) const
{
    if (!m_selected || m_selected->entries.empty())
        return RGB(0, 0, 0);
    // With 16 entries, index 20 takes entry 0.
    if (index < 0 || size_t(index) >= m_selected->entries.size())
        index = 0;
    const PALETTEENTRY& e = m_selected->entries[size_t(index)];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

uint32_t ColorMatcher::paletteEntryNative(int index) const
{
    // A realized palette has its system index on record, so no colour search is needed.
    if (m_format == PixelFormat::Indexed8 && m_selected && m_selected->realized
        && size_t(index) < m_selected->systemIndex.size())
        return m_selected->systemIndex[size_t(index)];
    COLORREF color = logicalEntry(index);
    if (m_format == PixelFormat::Indexed8)
        return uint32_t(m_system.nearestStatic(color));
    return image(color);
}

uint32_t ColorMatcher::solid(COLORREF color) const
{
    const uint32_t kind = color >> 24;
    const COLORREF rgb = color & 0xFFFFFF;
    // 0x01000003 asks for entry 3; only the low 16 bits count.
    if (kind == 1)
        return paletteEntryNative(int(color & 0xFFFF));
    if (kind == 2 && m_selected && !m_selected->entries.empty())
        return paletteEntryNative(nearestEntry(m_selected->entries, rgb));
    if (m_format == PixelFormat::Indexed8)
        return uint32_t(m_system.nearestStatic(rgb));
    return image(rgb);
}

uint32_t ColorMatcher::image(COLORREF rgb) const
{
    rgb &= 0xFFFFFF;
    switch (m_format) {
    case PixelFormat::Planar4:
        return uint32_t(nearestVga(rgb));
    case PixelFormat::Indexed8:
        return uint32_t(m_system.nearestInUse(rgb));
    default:
        return directNativeOf(m_format, rgb);
    }
}

COLORREF ColorMatcher::rgbOf(uint32_t native) const
{
    if (m_format == PixelFormat::Indexed8)
        return m_system.color(int(native & 0xFF));
    return directRgbOf(m_format, native);
}

}
