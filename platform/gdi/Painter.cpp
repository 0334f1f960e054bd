/*
 * Draws fills, lines, ellipses, bit masks and bitmap transfers into a Surface within a list of
 * clip rectangles. Shapes become row spans that are cut against that list; a binary raster
 * operation and a paint value are folded into a Rop2Form, which then needs only the destination
 * pixel, while bitmap rows go through combineRow with a ternary code. The constructors here cut
 * the clip to the surface, and the inner row writers check no bounds, so their callers must clip
 * first. What was drawn is reported through noteDamage, except that fillRectWithin can bypass the
 * painter and tell the surface itself.
 */
#include "platform/gdi/Painter.h"

#include "platform/gdi/LineGeometry.h"
#include "platform/gdi/RasterOp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace gdi {

namespace {

    // Ternary codes with a loop of their own in combineRow. None of them depends on the pattern,
    // so those loops ignore it.
    constexpr uint8_t RopSrcCopy = 0xCC;
    constexpr uint8_t RopSrcInvert = 0x66;
    constexpr uint8_t RopSrcAnd = 0x88;
    constexpr uint8_t RopSrcPaint = 0xEE;
    constexpr uint8_t RopNotSrcCopy = 0x33;

    // The columns of row `y` whose pixel centres lie inside the ellipse
    // inscribed in `box`, inclusive.
    bool ellipseSpan(const IntRect& box, int y, int& left, int& right)
    {
        if (box.isEmpty() || y < box.top || y >= box.bottom)
            return false;
        // Solves the ellipse equation at the row's centre, y + 0.5, and rounds inwards to the
        // pixel centres. For a 4 by 4 box at the origin, row 0 has v = -0.75 and dx = 1.32, so
        // left = ceil(0.18) = 1 and right = floor(2.82) = 2; row 1 has dx = 1.94 and covers
        // columns 0 to 3.
        double a = box.width() / 2.0, b = box.height() / 2.0;
        double cx = (double(box.left) + box.right) / 2.0, cy = (double(box.top) + box.bottom) / 2.0;
        double v = (y + 0.5 - cy) / b;
        if (v * v > 1.0)
            return false;
        double dx = a * std::sqrt(1.0 - v * v);
        left = int(std::ceil(cx - dx - 0.5));
        right = int(std::floor(cx + dx - 0.5));
        // A row can cut the ellipse between two pixel centres and hold no column; that is reported
        // like a row outside the box.
        return left <= right;
    }

    typedef uint32_t Quad __attribute__((vector_size(16)));

    // How a row of one width is filled sixteen bytes at a store: pairs of
    // stores from its start, perhaps one more, and the last four pixels
    // stored over those before them instead of one by one. Worked out once
    // for all rows of a fill: erasing and painting window backgrounds spend
    // their time here.
    struct QuadRow {
        explicit QuadRow(int width)
            : width(width)
        {
            // Rounded up, so that no gap is left before the final store. A width of 13 gives 3
            // stores, one pair and a single, covering pixels 0 to 11; the final store then covers
            // 9 to 12, writing three of them a second time with the same value.
            const int quads = (width - 4 + 3) / 4; // before the last four
            pairs = quads / 2;
            single = quads % 2;
        }
        // `width` is at least four.
        void fill(uint32_t* row, const Quad& quad) const
        {
            uint32_t* at = row;
            for (int i = 0; i < pairs; ++i, at += 8) {
                // memcpy rather than a store through a Quad pointer, because a row may start at
                // any pixel and need not be aligned to sixteen bytes.
                std::memcpy(at, &quad, sizeof quad);
                std::memcpy(at + 4, &quad, sizeof quad);
            }
            if (single)
                std::memcpy(at, &quad, sizeof quad);
            std::memcpy(row + width - 4, &quad, sizeof quad);
        }

        int width;
        int pairs;
        bool single;
    };

    // Rows of a width that takes `Quads` stores before the last four, every
    // store of a row laid out in line: the narrow fills of backgrounds,
    // frames and small windows then cost little more than their stores.
    template<int Quads> void fillNarrowRows(uint32_t* row, size_t stride, int rows, int width, const Quad& quad)
    {
        for (; rows > 0; --rows, row += stride) {
            for (int i = 0; i < Quads; ++i)
                std::memcpy(row + 4 * i, &quad, sizeof quad);
            std::memcpy(row + width - 4, &quad, sizeof quad);
        }
    }

    // False when the rows are too wide to be laid out in line.
    template<int... Quads>
    bool fillNarrowRows(std::integer_sequence<int, Quads...>, int quads, uint32_t* row, size_t stride, int rows,
        int width, const Quad& quad)
    {
        // The fold tries each count in turn and stops at the one equal to `quads`, whose rows are
        // then filled; the comma makes that term true whatever the fill returns. With no match the
        // whole expression is false and nothing has been written.
        return ((quads == Quads && (fillNarrowRows<Quads>(row, stride, rows, width, quad), true)) || ...);
    }

    // What rows drawn top to bottom touched, kept in locals: pixel stores
    // could otherwise alias the painter's own fields.
    struct RowDamage {
        // The extremes start inverted, so left < right holds only once a non-empty span has been
        // noted; the callers test that before they report damage.
        int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
        void note(int l, int r, int y)
        {
            left = std::min(left, l);
            right = std::max(right, r);
            top = std::min(top, y);
            // Right only because rows arrive in increasing order: the latest one is always the
            // lowest.
            bottom = y + 1;
        }
    };

}

Paint Paint::tiled(const std::array<uint32_t, 64>& tile, uint64_t drawnCells)
{
    Paint paint;
    paint.m_tiled = true;
    paint.m_tile = std::make_shared<const std::array<uint32_t, 64>>(tile);
    paint.m_drawn = drawnCells;
    // A tiled paint still answers value(), so code that folds it before testing isTiled() gets a
    // defined result, which it must not use for drawing.
    paint.m_value = tile[0];
    return paint;
}

// The lengths alternate between drawn and skipped, starting with drawn. With lengths 3 and 2 the
// period is 5: step 8 falls on position 3, which is past the dash and inside the gap, so it is not
// drawn. With an odd number of lengths the last dash runs straight into the first of the next
// period.
bool DashPattern::drawsAt(int step) const
{
    int period = 0;
    for (int i = 0; i < count; ++i)
        period += lengths[size_t(i)];
    // No lengths, or only zero ones, give a solid line; this also keeps the remainder below from
    // dividing by zero.
    if (period == 0)
        return true;
    int position = step % period;
    for (int i = 0; i < count; ++i) {
        if (position < lengths[size_t(i)])
            return i % 2 == 0;
        position -= lengths[size_t(i)];
    }
    return true;
}

Painter::Painter(Surface& surface, const Region& clip)
    : m_surface(&surface)
{
    // Parts outside the surface are dropped here, once, which lets the drawing methods address
    // rows without testing against the surface again. m_clipBounds grows to the box around the
    // remaining parts and stays empty if there are none, so everything is then rejected early.
    for (const IntRect& rect : clip.rects()) {
        IntRect part = rect.intersected(surface.bounds());
        if (!part.isEmpty()) {
            m_ownClip.push(part);
            m_clipBounds = m_clipBounds.united(part);
        }
    }
    ownClip();
}

Painter::Painter(Surface& surface, const IntRect& clip)
    : m_surface(&surface)
{
    IntRect part = clip.intersected(surface.bounds());
    if (!part.isEmpty()) {
        m_ownClip.push(part);
        m_clipBounds = part;
    }
    ownClip();
}

// The damage goes with the painter: the one moved from adds none.
Painter::Painter(Painter&& other) noexcept
    : m_surface(std::exchange(other.m_surface, nullptr))
    , m_ownClip(std::move(other.m_ownClip))
    , m_clipBegin(other.m_clipBegin)
    , m_clipEnd(other.m_clipEnd)
    , m_clipBounds(other.m_clipBounds)
    , m_damageLeft(other.m_damageLeft)
    , m_damageTop(other.m_damageTop)
    , m_damageRight(other.m_damageRight)
    , m_damageBottom(other.m_damageBottom)
{
    // An owned clip lives in m_ownClip, which has just moved into this object, so ownClip() must
    // run again for the new place. For a clip held elsewhere the copied m_clipBegin and m_clipEnd
    // are enough.
    if (other.m_ownsClip)
        ownClip();
}

// Combines the pixels [left, right) of one row with the paint. The span must be non-empty and
// already clipped, and Unit must match the surface's pixel size.
template<class Unit> void Painter::spanRop2(int y, int left, int right, const Paint& paint, int rop2)
{
    Unit* row = m_surface->row<Unit>(y);
    // Results are masked because an inverting operation also sets bits that are not part of a
    // pixel value.
    const uint32_t mask = m_surface->info().valueMask;
    if (!paint.isTiled()) {
        Rop2Form form = foldRop2(rop2, paint.value());
        if (form.isNop())
            return;
        if (form.writesConstant()) {
            std::fill(row + left, row + right, Unit(form.flip & mask));
            return;
        }
        for (int x = left; x < right; ++x)
            row[x] = Unit(form.apply(row[x]) & mask);
        return;
    }
    // A tile repeats every eight columns, so eight folded forms serve the whole row. They are
    // chosen by the surface column and not by the distance from `left`: column 13 takes form 5
    // wherever the span begins, so neighbouring spans join without a seam.
    std::array<Rop2Form, 8> forms;
    for (int i = 0; i < 8; ++i)
        forms[size_t(i)] = foldRop2(rop2, paint.at(i, y));
    const bool holes = paint.hasHoles();
    for (int x = left; x < right; ++x) {
        // Cells that the tile does not draw leave the destination as it was, whatever the raster
        // operation.
        if (holes && !paint.drawsAt(x, y))
            continue;
        row[x] = Unit(forms[size_t(x & 7)].apply(row[x]) & mask);
    }
}

// `right` is exclusive here, unlike in the spans of ellipseSpan and RowSpan, so callers holding
// those pass right + 1.
void Painter::fillSpan(int y, int left, int right, const Paint& paint, int rop2)
{
    if (y < m_clipBounds.top || y >= m_clipBounds.bottom)
        return;
    // The rectangles must not overlap: a shared pixel would be combined twice, and an operation
    // such as R2_XORPEN would undo itself there.
    for (const IntRect& clip : clipRects()) {
        if (y < clip.top || y >= clip.bottom)
            continue;
        int l = std::max(left, clip.left), r = std::min(right, clip.right);
        if (l >= r)
            continue;
        // The unnamed pointer parameter only carries the pixel type into the lambda; its value is
        // not used.
        withPixelUnit(m_surface->info().unitBytes, [&]<class Unit>(Unit*) { spanRop2<Unit>(y, l, r, paint, rop2); });
        noteDamage(l, y, r, y + 1);
    }
}

// Fills the rows of `area` with the spans that `spanOf` reports: inclusive columns, or false for a
// row without any. `spanOf` must give the same answer whenever it is asked about a row, since
// fillRowsInOneClip asks twice. Columns outside `area` are cut off too.
template<class SpanOf> void Painter::fillRows(const IntRect& area, const Paint& paint, int rop2, SpanOf spanOf)
{
    const IntRect rows = area.intersected(m_clipBounds);
    if (rows.isEmpty())
        return;
    // The short way needs one rectangle that holds the whole visible area, so that no row has to
    // be matched against the clip list, and an untiled paint, whose folded form is the same for
    // every pixel.
    if (!paint.isTiled() && m_surface->info().unitBytes == 4) {
        for (const IntRect& clip : clipRects()) {
            if (clip.contains(rows)) {
                fillRowsInOneClip(rows, foldRop2(rop2, paint.value()), spanOf);
                return;
            }
        }
    }
    // Only rectangles that meet the area are kept, already cut to it, so the loop over the rows
    // does not go through the rest of a complex clip each time.
    ClipRects clips;
    for (const IntRect& clip : clipRects()) {
        IntRect part = clip.intersected(rows);
        if (!part.isEmpty())
            clips.push(part);
    }
    RowDamage damage;
    withPixelUnit(m_surface->info().unitBytes, [&]<class Unit>(Unit*) {
        const Rop2Form form = foldRop2(rop2, paint.value());
        const uint32_t mask = m_surface->info().valueMask;
        const bool tiled = paint.isTiled();
        for (int y = rows.top; y < rows.bottom; ++y) {
            int32_t left, right;
            if (!spanOf(y, left, right))
                continue;
            for (const IntRect& clip : clips) {
                if (y < clip.top || y >= clip.bottom)
                    continue;
                // The inclusive right end becomes exclusive here, to match the clip rectangles.
                const int l = std::max(left, clip.left), r = std::min(right + 1, clip.right);
                if (l >= r)
                    continue;
                damage.note(l, r, y);
                if (tiled) {
                    spanRop2<Unit>(y, l, r, paint, rop2);
                    continue;
                }
                Unit* row = m_surface->row<Unit>(y);
                if (form.writesConstant()) {
                    const Unit value = Unit(form.flip & mask);
                    if (r - l <= 8) {
                        for (int x = l; x < r; ++x)
                            row[x] = value;
                    } else {
                        std::fill(row + l, row + r, value);
                    }
                    continue;
                }
                for (int x = l; x < r; ++x)
                    row[x] = Unit(form.apply(row[x]) & mask);
            }
        }
    });
    // False when no row was drawn, as the extremes are then still inverted. Otherwise one box is
    // reported for all rows together.
    if (damage.left < damage.right)
        noteDamage(damage.left, damage.top, damage.right, damage.bottom);
}

// All of `rows` inside one clip rectangle, and one 32-bit value: the way
// nearly every stroke segment reaches the screen.
template<class SpanOf> void Painter::fillRowsInOneClip(const IntRect& rows, Rop2Form form, SpanOf spanOf)
{
    // `rows` must be non-empty and lie within the surface, and pixels must be 32 bits wide;
    // fillRows checks all of this before it calls.
    const uint32_t mask = m_surface->info().valueMask;
    const size_t stride = m_surface->stride() / sizeof(uint32_t);
    uint32_t* row = m_surface->row<uint32_t>(rows.top);
    // The rows of a segment lie far apart in memory and are seldom in the
    // cache: asking for all of them before writing any lets their fetches
    // overlap.
    uint32_t* ahead = row;
    // `ahead` moves in the loop header, so that a row skipped by `continue` still advances it and
    // it stays in step with `y`.
    for (int y = rows.top; y < rows.bottom; ++y, ahead += stride) {
        int32_t left, right;
        if (!spanOf(y, left, right))
            continue;
        // Both ends of the span are requested for writing. A prefetch is only a hint and cannot
        // fault, so a span that lies beside the visible columns does no harm here.
        __builtin_prefetch(ahead + std::max(left, rows.left), 1);
        __builtin_prefetch(ahead + std::min(right, rows.right - 1), 1);
    }
    RowDamage damage;
    // The raster operation is chosen once for all rows, not in every row.
    auto eachRow = [&](auto combine) {
        // The lambda moves the captured `row` forward, so it can run only once per call; just one
        // of the two branches below uses it.
        for (int y = rows.top; y < rows.bottom; ++y, row += stride) {
            int32_t left, right;
            if (!spanOf(y, left, right))
                continue;
            const int l = std::max(left, rows.left), r = std::min(right + 1, rows.right);
            if (l >= r)
                continue;
            damage.note(l, r, y);
            for (int x = l; x < r; ++x)
                row[x] = combine(row[x]);
        }
    };
    if (form.writesConstant()) {
        const uint32_t value = form.flip & mask;
        eachRow([value](uint32_t) { return value; });
    } else {
        eachRow([form, mask](uint32_t dest) { return form.apply(dest) & mask; });
    }
    if (damage.left < damage.right)
        noteDamage(damage.left, damage.top, damage.right, damage.bottom);
}

// Cuts the rectangle against each clip rectangle and fills the parts one by one. Damage is noted
// for whole parts, even where the tile has holes or the operation changes nothing.
void Painter::fillRect(const IntRect& rect, const Paint& paint, int rop2)
{
    const IntRect area = rect.intersected(m_clipBounds);
    if (area.isEmpty())
        return;
    // A solid fill that ignores the destination is a plain store of one
    // value: no raster operation per pixel, no pen folded per row.
    const Rop2Form form = foldRop2(rop2, paint.value());
    // The tile test is needed although the form was already folded: for a tiled paint, that form
    // describes only the first cell.
    const bool plainStore = !paint.isTiled() && form.writesConstant() && m_surface->info().unitBytes == 4;
    for (const IntRect& clip : clipRects()) {
        IntRect part = area.intersected(clip);
        if (part.isEmpty())
            continue;
        if (plainStore)
            fillConstant32(*m_surface, part, form.flip & m_surface->info().valueMask);
        else
            withPixelUnit(m_surface->info().unitBytes, [&]<class Unit>(Unit*) {
                for (int y = part.top; y < part.bottom; ++y)
                    spanRop2<Unit>(y, part.left, part.right, paint, rop2);
            });
        noteDamage(part.left, part.top, part.right, part.bottom);
    }
}

// A plain store within one rectangle goes straight to the pixels, its
// damage straight to the surface; anything else takes the painter's own
// way.
void Painter::fillRectWithin(
    Surface& surface, const Region* clip, const IntRect& bounds, const IntRect& rect, uint32_t value, int rop2)
{
    // `bounds` must lie within the surface and within the bounds of the clip, if there is one: the
    // direct way below cuts the rectangle against nothing else.
    const IntRect area = rect.intersected(bounds);
    if (area.isEmpty())
        return;
    const Rop2Form form = foldRop2(rop2, value);
    // A clip of one rectangle is its bounds, which hold the whole area.
    if (form.writesConstant() && surface.info().unitBytes == 4 && (!clip || clip->rects().size() == 1)) {
        fillConstant32(surface, area, form.flip & surface.info().valueMask);
        surface.addDamage(area);
        return;
    }
    if (clip)
        Painter(surface, *clip, bounds).fillRect(area, Paint::solid(value), rop2);
    else
        Painter(surface, bounds).fillRect(area, Paint::solid(value), rop2);
}

// Stores one value into every pixel of `part`, which must be non-empty and inside a surface of
// 32-bit pixels. The value must already be masked.
void Painter::fillConstant32(Surface& surface, const IntRect& part, uint32_t value)
{
    // In locals: the stores could otherwise alias `part`, to be read again for every row.
    const size_t stride = surface.stride() / sizeof(uint32_t);
    const int width = part.width();
    uint32_t* row = surface.row<uint32_t>(part.top) + part.left;
    // The wider ways end with a store of the last four pixels, which for a narrower row would
    // begin before `part` and overwrite its left neighbours.
    if (width < 4) {
        for (int rows = part.height(); rows > 0; --rows, row += stride)
            std::fill(row, row + width, value);
        return;
    }
    const Quad quad = { value, value, value, value };
    constexpr int NarrowQuads = 8; // rows up to 36 pixels wide
    const int quads = (width - 4 + 3) / 4; // before the last four
    // Tries the in-line versions for 0 to 8 stores before the last four. A width of 36 needs (36 -
    // 4 + 3) / 4 = 8 and is still filled here; 37 needs 9 and falls through to QuadRow.
    if (fillNarrowRows(
            std::make_integer_sequence<int, NarrowQuads + 1> {}, quads, row, stride, part.height(), width, quad))
        return;
    const QuadRow plan(width);
    for (int rows = part.height(); rows > 0; --rows, row += stride)
        plan.fill(row, quad);
}

void Painter::fillRegion(const Region& region, const Paint& paint, int rop2)
{
    for (const IntRect& rect : region.rects())
        fillRect(rect, paint, rop2);
}

// Draws at most one pixel. It returns after the first clip rectangle that contains the point, so
// the raster operation is applied once, and a hole in the tile returns without noting damage.
void Painter::plot(int x, int y, const Paint& paint, int rop2)
{
    if (!m_clipBounds.contains(x, y))
        return;
    for (const IntRect& clip : clipRects()) {
        if (!clip.contains(x, y))
            continue;
        if (!paint.drawsAt(x, y))
            return;
        uint32_t dest = m_surface->pixel(x, y);
        m_surface->setPixel(x, y, foldRop2(rop2, paint.at(x, y)).apply(dest));
        noteDamage(x, y, x + 1, y + 1);
        return;
    }
}

// The end point is not drawn, so joined lines do not combine their common pixel twice. Steps
// falling in a gap of the pattern take `gaps`, or leave the destination alone when it is null.
void Painter::drawThinLine(
    IntPoint from, IntPoint to, const Paint& pen, int rop2, const DashPattern* dashes, const Paint* gaps)
{
    ThinLine line(from, to);
    if (line.steps() == 0 || clipRects().empty())
        return;
    int64_t first, last;
    // Limits the walk to the steps that can be visible along the longer axis; plot() still tests
    // the other one. A line from (0,0) to (100,50) in a clip of columns 20 to 39 walks steps 20 to
    // 39 only. A line wholly outside gives first > last and the loop does not run.
    if (line.isXMajor())
        line.stepsWithin(m_clipBounds.left, m_clipBounds.right, first, last);
    else
        line.stepsWithin(m_clipBounds.top, m_clipBounds.bottom, first, last);
    for (int64_t step = first; step <= last; ++step) {
        IntPoint point = line.at(step);
        // Steps count from the start of the line and not from the clip edge, so a partly redrawn
        // line keeps its dashes in place. The remainder makes the 64-bit step fit an int.
        if (!dashes || dashes->drawsAt(int(step % 0x10000)))
            plot(point.x, point.y, pen, rop2);
        else if (gaps)
            plot(point.x, point.y, *gaps, rop2);
    }
}

void Painter::drawWideLine(IntPoint from, IntPoint to, int width, const Paint& pen, int rop2)
{
    if (width <= 1) {
        drawThinLine(from, to, pen, rop2);
        return;
    }
    Capsule capsule(from, to, width);
    // The box of a capsule has exclusive right and bottom edges. A width of 3 from (10,10) to
    // (20,10) gives columns 9 to 21 and rows 9 to 11, so unlike a thin line it includes its end
    // point.
    const IntRect rows = capsule.bounds().intersected(m_clipBounds);
    // A chunk of rows at a time, so that a pen taller than the screen costs no more than the screen.
    constexpr int Chunk = 64;
    RowSpan spans[Chunk];
    for (int top = rows.top; top < rows.bottom; top += Chunk) {
        const int count = std::min(Chunk, rows.bottom - top);
        capsule.rowSpans(top, count, spans);
        // The area passed on is exactly this chunk, so fillRows asks only for rows from `top` on
        // and y - top stays below `count`.
        fillRows({ rows.left, top, rows.right, top + count }, pen, rop2, [&](int y, int32_t& left, int32_t& right) {
            const RowSpan& span = spans[y - top];
            left = span.left;
            right = span.right;
            return !span.isEmpty();
        });
    }
}

// Draws the pen in the ring between the two ellipses and the fill inside the inner one, row by
// row. Either may be null, and its part is then left untouched.
void Painter::drawEllipse(const IntRect& outer, const IntRect& inner, const Paint* pen, const Paint* fill, int rop2)
{
    IntRect rows = outer.intersected(m_clipBounds);
    for (int y = rows.top; y < rows.bottom; ++y) {
        int outerLeft, outerRight;
        if (!ellipseSpan(outer, y, outerLeft, outerRight))
            continue;
        // Held to one column outside the visible area on either side: fillSpan cuts that column
        // off again, so the picture does not change, while coordinates far away are brought into a
        // small range.
        outerLeft = std::max(outerLeft, rows.left - 1);
        outerRight = std::min(outerRight, rows.right);
        int innerLeft, innerRight;
        // Rows above and below the inner ellipse belong wholly to the pen.
        if (!ellipseSpan(inner, y, innerLeft, innerRight)) {
            if (pen)
                fillSpan(y, outerLeft, outerRight + 1, *pen, rop2);
            continue;
        }
        innerLeft = std::max(innerLeft, outerLeft);
        innerRight = std::min(innerRight, outerRight);
        // The three spans of a row touch but do not overlap, so each pixel is combined once even
        // with an inverting operation. With outer columns 0 to 9 and inner columns 2 to 7, the pen
        // takes 0 to 1 and 8 to 9 and the fill takes 2 to 7.
        if (pen) {
            fillSpan(y, outerLeft, innerLeft, *pen, rop2);
            fillSpan(y, innerRight + 1, outerRight + 1, *pen, rop2);
        }
        if (fill)
            fillSpan(y, innerLeft, innerRight + 1, *fill, rop2);
    }
}

void Painter::drawBitmask(
    IntPoint origin, int width, int height, const uint8_t* bits, int bytesPerRow, uint32_t foreground)
{
    IntRect area { origin.x, origin.y, origin.x + width, origin.y + height };
    for (const IntRect& clip : clipRects()) {
        IntRect part = area.intersected(clip);
        if (part.isEmpty())
            continue;
        for (int y = part.top; y < part.bottom; ++y) {
            // The mask row is counted from the origin and not from the clipped part, so a mask cut
            // at the top or left still shows the right bits.
            const uint8_t* line = bits + size_t(y - origin.y) * bytesPerRow;
            for (int x = part.left; x < part.right; ++x) {
                int column = x - origin.x;
                // The leftmost pixel is the highest bit of its byte: column 10 is tested in byte 1
                // with 0x80 >> 2 = 0x20. Clear bits write nothing, so the background shows
                // through.
                if (line[column >> 3] & (0x80 >> (column & 7)))
                    m_surface->setPixel(x, y, foreground);
            }
        }
        noteDamage(part.left, part.top, part.right, part.bottom);
    }
}

// Combines `count` source pixels with one destination row that is already clipped; source[0]
// belongs to column `left`.
template<class Unit>
void Painter::combineRow(int y, int left, int count, const uint32_t* source, const Paint* pattern, uint8_t rop3)
{
    Unit* row = m_surface->row<Unit>(y) + left;
    const uint32_t mask = m_surface->info().valueMask;
    switch (rop3) {
    case RopSrcCopy:
        for (int i = 0; i < count; ++i)
            row[i] = Unit(source[i] & mask);
        return;
    case RopSrcInvert:
        for (int i = 0; i < count; ++i)
            row[i] = Unit((row[i] ^ source[i]) & mask);
        return;
    case RopSrcAnd:
        for (int i = 0; i < count; ++i)
            row[i] = Unit(row[i] & source[i] & mask);
        return;
    case RopSrcPaint:
        for (int i = 0; i < count; ++i)
            row[i] = Unit((row[i] | source[i]) & mask);
        return;
    case RopNotSrcCopy:
        for (int i = 0; i < count; ++i)
            row[i] = Unit(~source[i] & mask);
        return;
    default:
        for (int i = 0; i < count; ++i) {
            // The pattern is read at surface coordinates, so it stays aligned across clip parts
            // and separate calls. Without a pattern its operand is zero.
            uint32_t p = pattern ? pattern->at(left + i, y) : 0;
            row[i] = Unit(evaluateRop3(rop3, p, source[i], row[i]) & mask);
        }
    }
}

void Painter::combineClippedRow(int y, int left, int count, const uint32_t* source, const Paint* pattern, uint8_t rop3)
{
    for (const IntRect& clip : clipRects()) {
        if (y < clip.top || y >= clip.bottom)
            continue;
        int l = std::max(left, clip.left), r = std::min(left + count, clip.right);
        if (l >= r)
            continue;
        // The source pointer moves by as much as the clip cuts off on the left. For 20 pixels from
        // column 10 and a clip of columns 15 to 24, ten pixels are combined starting with
        // source[5].
        withPixelUnit(m_surface->info().unitBytes,
            [&]<class Unit>(Unit*) { combineRow<Unit>(y, l, r - l, source + (l - left), pattern, rop3); });
        noteDamage(l, y, r, y + 1);
    }
}

void Painter::transfer(
    const IntRect& dest, const PixelSource& source, IntPoint sourceOrigin, const Paint* pattern, uint8_t rop3)
{
    // An operation that ignores the source is an ordinary fill, so `source` is not touched at all.
    if (!rop3UsesSource(rop3)) {
        fillRect(dest, pattern ? *pattern : Paint::solid(0), rop3ToRop2(rop3));
        return;
    }
    const Surface* direct = source.direct();
    // Rows can be copied as bytes only if the source exposes a surface in the same format and the
    // operation takes the source unchanged.
    const bool copyRows = rop3 == RopSrcCopy && direct && direct->format() == m_surface->format();
    std::vector<uint32_t> buffer;
    for (const IntRect& clip : clipRects()) {
        IntRect part = dest.intersected(clip);
        if (part.isEmpty())
            continue;
        // The source position moves with the clipped corner. The direct copies below do not test
        // it, so the source area must lie inside its surface.
        const int sx = sourceOrigin.x + (part.left - dest.left);
        const int sy = sourceOrigin.y + (part.top - dest.top);
        const int count = part.width();
        const size_t unit = size_t(m_surface->info().unitBytes);
        // One block is possible only when both surfaces are used over their full width and neither
        // has padding between its rows.
        const bool wholeRows = copyRows && part.left == 0 && sx == 0 && count == m_surface->width()
            && count == direct->width() && m_surface->stride() == direct->stride()
            && m_surface->stride() == size_t(count) * unit;
        if (wholeRows) {
            // Rows that follow each other in both surfaces move as one block.
            std::memmove(
                m_surface->rowBytes(part.top), direct->rowBytes(sy), m_surface->stride() * size_t(part.height()));
        } else if (copyRows) {
            for (int y = part.top; y < part.bottom; ++y) {
                std::memmove(m_surface->rowBytes(y) + size_t(part.left) * unit,
                    direct->rowBytes(sy + (y - part.top)) + size_t(sx) * unit, size_t(count) * unit);
            }
        } else {
            buffer.resize(size_t(count));
            withPixelUnit(m_surface->info().unitBytes, [&]<class Unit>(Unit*) {
                for (int y = part.top; y < part.bottom; ++y) {
                    source.fetch(sx, sy + (y - part.top), count, buffer.data());
                    combineRow<Unit>(y, part.left, count, buffer.data(), pattern, rop3);
                }
            });
        }
        noteDamage(part.left, part.top, part.right, part.bottom);
    }
}

// Scales `sourceRect` onto `dest`, which must have positive width and height; mirroring is given
// by the flags and not by reversed edges. Source cells are combined first, and the raster
// operation is then applied once for each finished destination row.
void Painter::stretch(const IntRect& dest, bool mirrorX, bool mirrorY, const PixelSource& source,
    const IntRect& sourceRect, StretchMode mode, const Paint* pattern, uint8_t rop3)
{
    IntRect visible = dest.intersected(m_clipBounds);
    if (visible.isEmpty() || sourceRect.isEmpty())
        return;
    const int64_t destWidth = dest.width(), destHeight = dest.height();
    const int64_t srcWidth = sourceRect.width(), srcHeight = sourceRect.height();
    // Destination index i takes the source cells [first(i), end(i)).
    auto first = [](int64_t i, int64_t src, int64_t dst) { return i * src / dst; };
    // Shrinking 10 cells to 4, index 1 takes cells 2 to 4. Enlarging 2 cells to 5, index 3 has
    // first = 1 and 8 / 5 = 1, so the maximum is what still gives it one cell. The last index ends
    // at the source size, so no cell beyond it is read.
    auto end
        = [&](int64_t i, int64_t src, int64_t dst) { return std::max(first(i, src, dst) + 1, (i + 1) * src / dst); };
    auto combine = [mode](uint32_t a, uint32_t b) { return mode == StretchMode::AndScans ? (a & b) : (a | b); };

    const int columns = visible.width();
    // The range of source columns that the visible part needs; only that stretch of each source
    // row is fetched, and sourceRow is indexed relative to columnLow.
    int64_t columnLow = INT64_MAX, columnHigh = INT64_MIN;
    std::vector<int64_t> columnFirst(static_cast<size_t>(columns)), columnEnd(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        int64_t i = visible.left + c - dest.left;
        // Mirrored before the mapping to source cells, so the cells of each column are those of
        // its mirror image: in a width of 5, index 0 becomes 4.
        if (mirrorX)
            i = destWidth - 1 - i;
        columnFirst[size_t(c)] = first(i, srcWidth, destWidth);
        columnEnd[size_t(c)]
            = mode == StretchMode::DeleteScans ? columnFirst[size_t(c)] + 1 : end(i, srcWidth, destWidth);
        columnLow = std::min(columnLow, columnFirst[size_t(c)]);
        columnHigh = std::max(columnHigh, columnEnd[size_t(c)]);
    }
    std::vector<uint32_t> sourceRow(static_cast<size_t>(columnHigh - columnLow));
    std::vector<uint32_t> destRow(static_cast<size_t>(columns));
    std::vector<uint32_t> scaled(static_cast<size_t>(columns));
    for (int y = visible.top; y < visible.bottom; ++y) {
        int64_t j = y - dest.top;
        if (mirrorY)
            j = destHeight - 1 - j;
        int64_t rowFirst = first(j, srcHeight, destHeight);
        int64_t rowEnd = mode == StretchMode::DeleteScans ? rowFirst + 1 : end(j, srcHeight, destHeight);
        for (int64_t r = rowFirst; r < rowEnd; ++r) {
            source.fetch(int(sourceRect.left + columnLow), int(sourceRect.top + r), int(columnHigh - columnLow),
                sourceRow.data());
            for (int c = 0; c < columns; ++c) {
                uint32_t value = sourceRow[size_t(columnFirst[size_t(c)] - columnLow)];
                for (int64_t k = columnFirst[size_t(c)] + 1; k < columnEnd[size_t(c)]; ++k)
                    value = combine(value, sourceRow[size_t(k - columnLow)]);
                scaled[size_t(c)] = value;
            }
            // The first source row replaces what the previous destination row left in destRow;
            // later ones are merged into it. At least one row is always taken, so old values
            // cannot remain.
            if (r == rowFirst)
                destRow = scaled;
            else
                for (int c = 0; c < columns; ++c)
                    destRow[size_t(c)] = combine(destRow[size_t(c)], scaled[size_t(c)]);
        }
        // `visible` was cut only to the bounds of the clip; columns between its rectangles were
        // computed as well and are dropped here.
        combineClippedRow(y, visible.left, columns, destRow.data(), pattern, rop3);
    }
}

}
