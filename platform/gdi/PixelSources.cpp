/*
 * Feeds pixels from a surface or a DIB to a drawing operation, one row at a time, in the
 * destination's native values. The constructors settle much of the colour work beforehand, as a
 * conversion kind or a table of native values, so that fetch() does little per pixel. Colours that
 * fit no table go through a cache in front of the nearest-colour search. Both sources borrow the
 * pixels they read, which must outlive them unless a surface has been isolated into a copy.
 */
#include "platform/gdi/PixelSources.h"

#include "platform/gdi/DeviceContext.h"

#include <algorithm>

namespace gdi {

namespace {

    bool holdsRgbValues(PixelFormat format)
    {
        return format == PixelFormat::Rgb24 || format == PixelFormat::Rgb32;
    }

}

// The top 12 bits of the product pick one of 4096 slots, and a colour that lands on another's slot
// replaces it. Masking first keeps a COLORREF's top byte from making equal colours look different.
uint32_t NearestColorCache::native(COLORREF rgb) const
{
    rgb &= 0xFFFFFF;
    Slot& slot = m_slots[(rgb * 2654435761u) >> 20];
    if (slot.key != rgb) {
        slot.key = rgb;
        slot.value = m_matcher.image(rgb);
    }
    return slot.value;
}

SurfaceSource::SurfaceSource(const Surface& source, DeviceContext& sourceContext, DeviceContext& destContext)
    : m_surface(&source)
    , m_sourceColors(source.format(), sourceContext.device().systemPalette(), sourceContext.palette())
    , m_dest(destContext.colors())
{
    const PixelFormat from = source.format(), to = destContext.format();
    ColorMatcher destColors = destContext.colors();
    // Equal formats are tested first, so mono to mono keeps its bits and ignores the text and
    // background colours used below.
    if (from == to || (holdsRgbValues(from) && holdsRgbValues(to))) {
        m_kind = Kind::Same;
    } else if (from == PixelFormat::Mono1) {
        m_kind = Kind::Table;
        m_table[0] = destColors.solid(destContext.state().textColor);
        m_table[1] = destColors.solid(destContext.state().bkColor);
    } else if (to == PixelFormat::Mono1) {
        m_kind = Kind::ToMono;
        // Kept in the source's own native values, so convert() needs one comparison and no colour
        // lookup.
        m_sourceBackground = m_sourceColors.solid(sourceContext.state().bkColor);
    } else if (isIndexed(from)) {
        m_kind = Kind::Table;
        const uint32_t mask = source.info().valueMask;
        // All 256 byte values get an entry, so one with bits above the mask still converts: for
        // Planar4, 0x13 looks up colour 3.
        for (uint32_t i = 0; i < 256; ++i)
            m_table[i] = destColors.image(m_sourceColors.rgbOf(i & mask));
    } else {
        m_kind = Kind::Rgb;
    }
}

void SurfaceSource::isolate(const IntRect& area)
{
    IntRect part = area.intersected(m_surface->bounds());
    if (part.isEmpty())
        return;
    auto copy = Surface::create(part.width(), part.height(), m_surface->format());
    // Without a copy the source goes on reading the original surface.
    if (!copy)
        return;
    const size_t unit = size_t(m_surface->info().unitBytes);
    for (int y = 0; y < part.height(); ++y)
        std::copy_n(m_surface->rowBytes(part.top + y) + size_t(part.left) * unit, size_t(part.width()) * unit,
            copy->rowBytes(y));
    m_copy = std::move(copy);
    m_surface = m_copy.get();
}

uint32_t SurfaceSource::convert(uint32_t value) const
{
    switch (m_kind) {
    case Kind::Same:
        return value;
    case Kind::Table:
        return m_table[value & 0xFF];
    case Kind::ToMono:
        return value == m_sourceBackground ? 1 : 0;
    case Kind::Rgb:
        return m_dest.native(m_sourceColors.rgbOf(value));
    }
    return value;
}

void SurfaceSource::fetch(int x, int y, int count, uint32_t* out) const
{
    const int width = m_surface->width();
    y = std::clamp(y, 0, m_surface->height() - 1);
    withPixelUnit(m_surface->format(), [&]<class Unit>(Unit*) {
        const Unit* row = m_surface->row<Unit>(y);
        if (x >= 0 && x + count <= width) {
            if (m_kind == Kind::Same) {
                std::copy_n(row + x, count, out);
                return;
            }
            for (int i = 0; i < count; ++i)
                out[i] = convert(row[x + i]);
            return;
        }
        // Columns outside the surface repeat its edge pixel: at width 10, x = 8 and count = 4 read
        // columns 8, 9, 9, 9.
        for (int i = 0; i < count; ++i)
            out[i] = convert(row[std::clamp(x + i, 0, width - 1)]);
    });
}

DibSource::DibSource(const DibLayout& layout, const uint8_t* bits, int firstScan, int scanCount,
    std::vector<COLORREF> table, const ColorMatcher& dest)
    : m_layout(layout)
    , m_bits(bits)
    , m_firstScan(firstScan)
    , m_scanCount(scanCount)
    , m_table(std::move(table))
    , m_destFormat(dest.format())
    , m_dest(dest)
{
    int top = 0;
    for (int row = 0; row < layout.height(); ++row) {
        if (layout.bufferRow(row, firstScan, scanCount) >= 0) {
            top = row;
            break;
        }
    }
    // Only the first unbroken run of rows held in the buffer counts: rows 4 to 6 give top 4 and
    // bottom 7, and no rows at all give an empty area.
    int bottom = top;
    while (bottom < layout.height() && layout.bufferRow(bottom, firstScan, scanCount) >= 0)
        ++bottom;
    m_available = { 0, top, layout.width(), bottom };
    for (COLORREF color : m_table)
        m_nativeTable.push_back(dest.image(color));
}

void DibSource::fetch(int x, int y, int count, uint32_t* out) const
{
    // With no rows held, the clamp below would have its limits reversed.
    if (m_available.isEmpty()) {
        std::fill_n(out, count, 0);
        return;
    }
    y = std::clamp(y, m_available.top, m_available.bottom - 1);
    const uint8_t* row = m_bits + size_t(m_layout.bufferRow(y, m_firstScan, m_scanCount)) * m_layout.stride();
    const int bits = m_layout.bitCount();
    const int last = m_layout.width() - 1;
    for (int i = 0; i < count; ++i) {
        int column = std::clamp(x + i, 0, last);
        if (bits <= 8) {
            // The leftmost pixel sits in the high bits: at 4 bits, column 5 is the low half of
            // byte 2; at 1 bit, column 10 is bit 5 of byte 1.
            unsigned index = bits == 8 ? row[column]
                : bits == 4            ? (row[column >> 1] >> ((column & 1) ? 0 : 4)) & 0xF
                                       : (row[column >> 3] >> (7 - (column & 7))) & 1;
            // An index past the end of the colour table is drawn as black.
            out[i] = index < m_nativeTable.size() ? m_nativeTable[index] : m_dest.native(RGB(0, 0, 0));
            continue;
        }
        COLORREF color = dibPixelColor(row, column, bits, m_table);
        // An RGB destination holds the colour exactly, so reordering its bytes replaces the
        // search.
        out[i] = holdsRgbValues(m_destFormat) ? rgbToXrgb(color) : m_dest.native(color);
    }
}

}
