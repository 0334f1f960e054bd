// Logical palettes and the system palette of a palette display.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/SystemPalette.h"

#include <algorithm>
#include <climits>

using namespace gdi;

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    // The caller must supply palNumEntries entries behind the header, since that many are read
    // below. Refusing zero means a palette made here starts with at least one entry.
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0)
        return nullptr;
    std::vector<PALETTEENTRY> entries(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return addHandle<HPALETTE>(std::make_unique<LogicalPalette>(std::move(entries)));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background)
{
    DeviceContext* context = lookupDC(dc);
    if (!context || !lookup<LogicalPalette>(palette))
        return nullptr;
    // The flag lives in the context's state, not in the palette: RealizePalette reads it later to
    // choose between the background and foreground modes.
    context->state().paletteInBackground = background;
    return context->selectPalette(palette);
}

UINT RealizePalette(HDC dc)
{
    DeviceContext* context = lookupDC(dc);
    if (!context)
        return 0;
    LogicalPalette* palette = context->palette();
    // Only an Indexed8 device has a system palette to realise into; for other formats, and for the
    // stock palette, nothing changes and the count is 0.
    if (!palette || palette->isStock() || context->device().format() != PixelFormat::Indexed8)
        return 0;
    RealizeMode mode = context->state().paletteInBackground ? RealizeMode::Background : RealizeMode::Foreground;
    UINT changed = context->device().systemPalette().realize(*palette, mode);
    // New system colours change what pixels already on the screen show.
    if (Surface* screen = context->device().surface(); changed && screen)
        screen->addDamage(screen->bounds());
    return changed;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    LogicalPalette* source = lookup<LogicalPalette>(palette);
    if (!source)
        return 0;
    // Without a buffer this is a size query, answered with the full entry count whatever `start`
    // and `count` are.
    if (!entries)
        return UINT(source->entries.size());
    if (start >= source->entries.size())
        return 0;
    // The check above keeps `start` below the size, so the subtraction cannot wrap. With 256
    // entries, a start of 250 and a count of 10, 6 are copied.
    UINT copied = UINT(std::min<size_t>(count, source->entries.size() - start));
    std::copy_n(source->entries.begin() + start, copied, entries);
    return copied;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries)
{
    LogicalPalette* target = lookup<LogicalPalette>(palette);
    // Unlike in GetPaletteEntries, a null buffer is a failure here. The stock palette is shared
    // between contexts and so is refused.
    if (!target || !entries || target->isStock() || start >= target->entries.size())
        return 0;
    UINT copied = UINT(std::min<size_t>(count, target->entries.size() - start));
    // Only the logical entries change; the system palette is not touched until a palette is
    // realised.
    std::copy_n(entries, copied, target->entries.begin() + start);
    return copied;
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries)
{
    DeviceContext* context = lookupDC(dc);
    if (!context)
        return 0;
    // The whole table is built first, so that the size query and the clamping below serve all the
    // supported formats alike.
    std::vector<PALETTEENTRY> system;
    switch (context->device().format()) {
    case PixelFormat::Indexed8:
        for (int i = 0; i < SystemPalette::Size; ++i)
            system.push_back(context->device().systemPalette().entry(i));
        break;
    case PixelFormat::Planar4:
    case PixelFormat::Mono1: {
        // The fixed colours of these displays stand in for a palette.
        ColorMatcher colors(context->device().format(), context->device().systemPalette(), nullptr);
        // One entry for each value a pixel can hold: 2 on a one-bit display, 16 on a four-plane
        // one.
        int size = context->device().format() == PixelFormat::Mono1 ? 2 : 16;
        for (int i = 0; i < size; ++i) {
            COLORREF color = colors.rgbOf(uint32_t(i));
            system.push_back({ GetRValue(color), GetGValue(color), GetBValue(color), 0 });
        }
        break;
    }
    default:
        // Other formats have no table to report, so even a size query returns 0.
        return 0;
    }
    if (!entries)
        return UINT(system.size());
    if (start >= system.size())
        return 0;
    UINT copied = UINT(std::min<size_t>(count, system.size() - start));
    std::copy_n(system.begin() + start, copied, entries);
    return copied;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color)
{
    LogicalPalette* source = lookup<LogicalPalette>(palette);
    if (!source || source->entries.empty())
        return UINT(CLR_INVALID);
    UINT best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = 0; i < source->entries.size(); ++i) {
        const PALETTEENTRY& e = source->entries[i];
        // The mask drops the high byte of the COLORREF, leaving red, green and blue to compare:
        // 0x02FF0000 is matched as 0x00FF0000.
        int distance = colorDistance(RGB(e.peRed, e.peGreen, e.peBlue), color & 0xFFFFFF);
        // The strict comparison lets the lowest index win a tie: distances 9, 4, 4 give index 1.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = UINT(i);
        }
    }
    return best;
}
