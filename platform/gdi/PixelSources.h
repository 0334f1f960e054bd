// Sources of block transfers: a surface seen from another context, with
// the conversions BitBlt applies between formats, and the rows of a DIB.
#pragma once

#include "platform/gdi/ColorMatcher.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Painter.h"

#include <array>
#include <memory>
#include <vector>

namespace gdi {

class DeviceContext;

// Nearest native values of colours, remembered: image conversions meet the
// same few colours again and again.
class NearestColorCache {
public:
    explicit NearestColorCache(const ColorMatcher& matcher)
        : m_matcher(matcher)
    {
    }
    uint32_t native(COLORREF rgb) const;

private:
    struct Slot {
        uint32_t key = 0xFFFFFFFF;
        uint32_t value = 0;
    };
    ColorMatcher m_matcher;
    mutable std::vector<Slot> m_slots = std::vector<Slot>(4096);
};

class SurfaceSource final : public PixelSource {
public:
    // Pixels of `source` (drawn through `sourceContext`) for a destination
    // of `destFormat` drawn through `destContext`: a monochrome source takes
    // the destination's text colour for 0 and background colour for 1; a
    // monochrome destination gets 1 where the source has the source
    // context's background colour and 0 elsewhere.
    SurfaceSource(const Surface& source, DeviceContext& sourceContext, DeviceContext& destContext);

    IntRect bounds() const override { return m_surface->bounds(); }
    void fetch(int x, int y, int count, uint32_t* out) const override;
    const Surface* direct() const override { return m_kind == Kind::Same ? m_surface : nullptr; }

    // Reads from a private copy of `area` from now on, moved to the origin,
    // so that a transfer within one surface sees the pixels as they were.
    void isolate(const IntRect& area);

private:
    enum class Kind { Same, Table, ToMono, Rgb };
    uint32_t convert(uint32_t value) const;

    const Surface* m_surface;
    std::unique_ptr<Surface> m_copy;
    Kind m_kind = Kind::Same;
    std::array<uint32_t, 256> m_table {};
    uint32_t m_sourceBackground = 0;
    ColorMatcher m_sourceColors;
    NearestColorCache m_dest;
};

class DibSource final : public PixelSource {
public:
    // `bits` holds `scanCount` scan lines from `firstScan`; rows count from the top of the image.
    DibSource(const DibLayout& layout, const uint8_t* bits, int firstScan, int scanCount, std::vector<COLORREF> table,
        const ColorMatcher& dest);

    IntRect bounds() const override { return m_available; }
    void fetch(int x, int y, int count, uint32_t* out) const override;

private:
    DibLayout m_layout;
    const uint8_t* m_bits;
    int m_firstScan;
    int m_scanCount;
    IntRect m_available;
    std::vector<COLORREF> m_table;
    std::vector<uint32_t> m_nativeTable;
    PixelFormat m_destFormat;
    NearestColorCache m_dest;
};

}
