// The one place where pixels change. Every primitive (spans, lines,
// shapes, glyphs, block transfers) is clipped to a region here and
// combined with the destination by a raster operation here.
#pragma once

#include "platform/gdi/RasterOp.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gdi {

// What a pen or brush puts into a pixel, in the destination's native
// values: one value, or an 8 x 8 tile aligned to the surface's origin
// whose masked-out cells leave the destination alone.
class Paint {
public:
    // Made for every call that draws, so it is inline.
    static Paint solid(uint32_t value)
    {
        Paint paint;
        paint.m_value = value;
        return paint;
    }
    static Paint tiled(const std::array<uint32_t, 64>& tile, uint64_t drawnCells = ~uint64_t(0));

    bool isTiled() const { return m_tiled; }
    uint32_t value() const { return m_value; }
    uint32_t at(int x, int y) const { return m_tiled ? (*m_tile)[size_t(((y & 7) << 3) | (x & 7))] : m_value; }
    bool drawsAt(int x, int y) const { return !m_tiled || ((m_drawn >> (((y & 7) << 3) | (x & 7))) & 1); }
    bool hasHoles() const { return m_tiled && m_drawn != ~uint64_t(0); }

private:
    bool m_tiled = false;
    uint32_t m_value = 0;
    uint64_t m_drawn = ~uint64_t(0);
    std::shared_ptr<const std::array<uint32_t, 64>> m_tile;
};

// Pixels to transfer, delivered already in the destination's native values.
class PixelSource {
public:
    virtual ~PixelSource() = default;
    virtual IntRect bounds() const = 0;
    // `count` pixels of row `y` from column `x`, all within bounds().
    virtual void fetch(int x, int y, int count, uint32_t* out) const = 0;
    // The surface itself when its values need no conversion.
    virtual const Surface* direct() const { return nullptr; }
};

enum class StretchMode { AndScans, OrScans, DeleteScans };

// The rectangles of a clip, kept inline while they are few, as they nearly
// always are: a painter is made for every call that draws.
class ClipRects {
public:
    ClipRects() { }
    void push(const IntRect& rect)
    {
        if (m_count < InlineCount)
            std::construct_at(&m_inline.rects[m_count], rect);
        else
            m_more.push_back(rect);
        ++m_count;
        if (m_count == InlineCount + 1)
            m_more.insert(m_more.begin(), m_inline.rects, m_inline.rects + InlineCount);
    }
    IntRect* begin() { return m_count > InlineCount ? m_more.data() : m_inline.rects; }
    IntRect* end() { return begin() + m_count; }
    const IntRect* begin() const { return m_count > InlineCount ? m_more.data() : m_inline.rects; }
    const IntRect* end() const { return begin() + m_count; }
    bool empty() const { return m_count == 0; }

private:
    static constexpr int InlineCount = 8;
    // Left unset until pushed: a painter is made for every call that draws.
    union Inline {
        Inline() { }
        IntRect rects[InlineCount];
    } m_inline;
    std::vector<IntRect> m_more;
    int m_count = 0;
};

// On/off lengths in pixels of a dashed thin pen.
struct DashPattern {
    std::array<uint8_t, 6> lengths {};
    int count = 0;
    bool drawsAt(int step) const;
};

class Painter {
public:
    // `clip` is in surface coordinates; it is cut to the surface here.
    Painter(Surface& surface, const Region& clip);
    Painter(Surface& surface, const IntRect& clip);
    // Borrows the rectangles of `clip`, which lies within the surface and
    // outlives the painter; `bounds` are its bounds.
    Painter(Surface& surface, const Region& clip, const IntRect& bounds)
        : m_surface(&surface)
        , m_clipBegin(clip.rects().data())
        , m_clipEnd(m_clipBegin + clip.rects().size())
        , m_clipBounds(bounds)
    {
    }
    // The damage of the painter's drawing reaches the surface as one
    // rectangle; inline, as a painter is made for every call that draws.
    ~Painter()
    {
        if (m_surface && m_damageLeft < m_damageRight)
            m_surface->addDamage({ m_damageLeft, m_damageTop, m_damageRight, m_damageBottom });
    }
    Painter(Painter&& other) noexcept;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    Surface& surface() { return *m_surface; }
    const IntRect& clipBounds() const { return m_clipBounds; }

    void fillRect(const IntRect& rect, const Paint& paint, int rop2);
    // What a painter borrowing `clip`, which lies within the surface and
    // has the bounds `bounds`, leaves filling `rect` with one value: the
    // way nearly every window background is erased, without a painter
    // made for it. Without a clip, the bounds alone clip.
    static void fillRectWithin(
        Surface& surface, const Region* clip, const IntRect& bounds, const IntRect& rect, uint32_t value, int rop2);
    void fillRegion(const Region& region, const Paint& paint, int rop2);
    void fillSpan(int y, int left, int right, const Paint& paint, int rop2);
    void plot(int x, int y, const Paint& paint, int rop2);

    // Bresenham from `from` up to, not including, `to`; `gaps` paints the
    // off steps of a dashed pen in opaque mode.
    void drawThinLine(IntPoint from, IntPoint to, const Paint& pen, int rop2, const DashPattern* dashes = nullptr,
        const Paint* gaps = nullptr);
    // Every pixel whose centre lies within width / 2 of the segment.
    void drawWideLine(IntPoint from, IntPoint to, int width, const Paint& pen, int rop2);
    // The pixels of `outer` whose centres lie in its inscribed ellipse,
    // the pen on those outside the ellipse inscribed in `inner`.
    void drawEllipse(const IntRect& outer, const IntRect& inner, const Paint* pen, const Paint* fill, int rop2);

    // Sets `foreground` where a bit of the 1-bit image is on, leftmost pixel in the high bit.
    void drawBitmask(IntPoint origin, int width, int height, const uint8_t* bits, int bytesPerRow, uint32_t foreground);

    // `dest` at the source point `sourceOrigin`, same size; the ternary
    // operation combines pattern, source and destination.
    void transfer(
        const IntRect& dest, const PixelSource& source, IntPoint sourceOrigin, const Paint* pattern, uint8_t rop3);
    // `dest` filled from `sourceRect` scaled; mirrored along an axis when asked.
    void stretch(const IntRect& dest, bool mirrorX, bool mirrorY, const PixelSource& source, const IntRect& sourceRect,
        StretchMode mode, const Paint* pattern, uint8_t rop3);

private:
    template<class Unit> void spanRop2(int y, int left, int right, const Paint& paint, int rop2);
    // `part` lies within the clip and the surface holds 32-bit units.
    static void fillConstant32(Surface& surface, const IntRect& part, uint32_t value);
    template<class Unit>
    void combineRow(int y, int left, int count, const uint32_t* source, const Paint* pattern, uint8_t rop3);
    void combineClippedRow(int y, int left, int count, const uint32_t* source, const Paint* pattern, uint8_t rop3);
    void noteDamage(int left, int top, int right, int bottom)
    {
        m_damageLeft = left < m_damageLeft ? left : m_damageLeft;
        m_damageTop = top < m_damageTop ? top : m_damageTop;
        m_damageRight = right > m_damageRight ? right : m_damageRight;
        m_damageBottom = bottom > m_damageBottom ? bottom : m_damageBottom;
    }
    // Fills row by row the columns `spanOf(y, left, right)` gives, inclusive, for every row of `rows` in order.
    template<class SpanOf> void fillRows(const IntRect& rows, const Paint& paint, int rop2, SpanOf spanOf);
    template<class SpanOf> void fillRowsInOneClip(const IntRect& rows, Rop2Form form, SpanOf spanOf);

    std::span<const IntRect> clipRects() const { return { m_clipBegin, m_clipEnd }; }
    // Points the clip at rectangles of its own.
    void ownClip()
    {
        m_ownsClip = true;
        m_clipBegin = m_ownClip.begin();
        m_clipEnd = m_ownClip.end();
    }

    Surface* m_surface;
    ClipRects m_ownClip; // when the painter cut the clip itself
    const IntRect* m_clipBegin;
    const IntRect* m_clipEnd;
    IntRect m_clipBounds;
    bool m_ownsClip = false;
    int m_damageLeft = INT_MAX, m_damageTop = INT_MAX, m_damageRight = INT_MIN, m_damageBottom = INT_MIN;
};

}
