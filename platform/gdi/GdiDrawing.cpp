// Lines, rectangles, ellipses, pattern fills and single pixels.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/RasterOp.h"

#include <algorithm>
#include <utility>

using namespace gdi;

namespace {

const DashPattern* dashesOf(int style)
{
    static const DashPattern dash { { 18, 6 }, 2 };
    static const DashPattern dot { { 3, 3 }, 2 };
    static const DashPattern dashDot { { 9, 6, 3, 6 }, 4 };
    static const DashPattern dashDotDot { { 9, 3, 3, 3, 3, 3 }, 6 };
    switch (style) {
    case PS_DASH:
        return &dash;
    case PS_DOT:
        return &dot;
    case PS_DASHDOT:
        return &dashDot;
    case PS_DASHDOTDOT:
        return &dashDotDot;
    default:
        return nullptr;
    }
}

// One segment in the selected pen, in logical coordinates.
void strokeSegment(DeviceContext& context, Painter& painter, IntPoint from, IntPoint to)
{
    Pen* pen = context.pen();
    if (!pen || pen->isNull())
        return;
    IntPoint start = context.toSurface(from.x, from.y), end = context.toSurface(to.x, to.y);
    Paint paint = context.penPaint(pen);
    const int rop2 = context.state().rop2;
    if (pen->width() > 1) {
        painter.drawWideLine(start, end, pen->width(), paint, rop2);
        return;
    }
    const DashPattern* dashes = dashesOf(pen->style());
    std::optional<Paint> gaps;
    if (dashes && context.state().bkMode == OPAQUE)
        gaps = Paint::solid(context.colors().solid(context.state().bkColor));
    painter.drawThinLine(start, end, paint, rop2, dashes, gaps ? &*gaps : nullptr);
}

// The rectangle that a closed figure's outline of `width` encloses: the
// pen runs centred on the figure's edges, or inside them for PS_INSIDEFRAME.
IntRect outlineBounds(const IntRect& box, const Pen& pen)
{
    const int width = pen.width();
    if (width <= 1 || pen.style() == PS_INSIDEFRAME)
        return box;
    const int before = width / 2, after = width - width / 2 - 1;
    return { box.left - before, box.top - before, box.right + after, box.bottom + after };
}

IntRect shrunk(const IntRect& rect, int by)
{
    IntRect inner { rect.left + by, rect.top + by, rect.right - by, rect.bottom - by };
    return inner.isEmpty() ? IntRect {} : inner;
}

IntRect surfaceRect(DeviceContext& context, int left, int top, int right, int bottom)
{
    IntRect logical = IntRect { left, top, right, bottom }.normalized();
    IntPoint corner = context.toSurface(logical.left, logical.top);
    return { corner.x, corner.y, corner.x + logical.width(), corner.y + logical.height() };
}

// A closed figure on the surface: the outline between `outer` and `inner`
// in the pen, the inside in the brush. Without a pen there is no outline
// and the figure ends one pixel short on the right and at the bottom.
struct Figure {
    IntRect outer;
    IntRect inner;
    std::optional<Paint> line;
    std::optional<Paint> fill;
    int rop2;
};

Figure figureOf(DeviceContext& context, int left, int top, int right, int bottom)
{
    const IntRect box = surfaceRect(context, left, top, right, bottom);
    Figure figure { {}, {}, std::nullopt, context.brushPaint(), context.state().rop2 };
    Pen* pen = context.pen();
    if (!pen || pen->isNull()) {
        figure.outer = figure.inner = { box.left, box.top, box.right - 1, box.bottom - 1 };
        return figure;
    }
    figure.outer = outlineBounds(box, *pen);
    figure.inner = shrunk(figure.outer, pen->width());
    figure.line = context.penPaint(pen);
    return figure;
}

// The outline as four bands around the inside, or one solid block where
// the pen leaves no inside.
void paintRectangle(Painter& painter, const Figure& figure)
{
    const IntRect& outer = figure.outer;
    const IntRect& inner = figure.inner;
    if (figure.line && inner.isEmpty()) {
        painter.fillRect(outer, *figure.line, figure.rop2);
        return;
    }
    if (figure.line) {
        painter.fillRect({ outer.left, outer.top, outer.right, inner.top }, *figure.line, figure.rop2);
        painter.fillRect({ outer.left, inner.bottom, outer.right, outer.bottom }, *figure.line, figure.rop2);
        painter.fillRect({ outer.left, inner.top, inner.left, inner.bottom }, *figure.line, figure.rop2);
        painter.fillRect({ inner.right, inner.top, outer.right, inner.bottom }, *figure.line, figure.rop2);
    }
    if (figure.fill)
        painter.fillRect(inner, *figure.fill, figure.rop2);
}

void paintEllipse(Painter& painter, const Figure& figure)
{
    painter.drawEllipse(figure.outer, figure.inner, figure.line ? &*figure.line : nullptr,
        figure.fill ? &*figure.fill : nullptr, figure.rop2);
}

// A closed figure succeeds on any live context, painting only where the
// context has a surface.
BOOL drawFigure(
    HDC dc, const char* name, int left, int top, int right, int bottom, void (*paint)(Painter&, const Figure&))
{
    DeviceContext* context = lookupDC(dc);
    if (!context)
        return FALSE;
    recordCall(*context, name, left, top, right - left, bottom - top);
    if (auto painter = context->painter())
        paint(*painter, figureOf(*context, left, top, right, bottom));
    return TRUE;
}

}

DWORD MoveTo(HDC dc, int x, int y)
{
    DeviceContext* context = lookupDC(dc);
    if (!context)
        return 0;
    IntPoint previous = std::exchange(context->state().position, IntPoint { x, y });
    return DWORD(MAKELONG(int16_t(previous.x), int16_t(previous.y)));
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    DeviceContext* context = lookupDC(dc);
    if (!context)
        return FALSE;
    IntPoint old = std::exchange(context->state().position, IntPoint { x, y });
    if (previous)
        *previous = { int16_t(old.x), int16_t(old.y) };
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    DeviceContext* context = lookupDC(dc);
    if (!context)
        return FALSE;
    IntPoint from = std::exchange(context->state().position, IntPoint { x, y });
    recordCall(*context, "LineTo", from.x, from.y, x - from.x, y - from.y);
    if (auto painter = context->painter())
        strokeSegment(*context, *painter, from, { x, y });
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    DeviceContext* context = lookupDC(dc);
    if (!context || !points || count < 2)
        return FALSE;
    if (auto painter = context->painter()) {
        for (int i = 1; i < count; ++i)
            strokeSegment(*context, *painter, { points[i - 1].x, points[i - 1].y }, { points[i].x, points[i].y });
    }
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    return drawFigure(dc, "Rectangle", left, top, right, bottom, paintRectangle);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    return drawFigure(dc, "Ellipse", left, top, right, bottom, paintEllipse);
}

namespace {

// The brush of a pattern fill: a brush object, the context's selected
// brush when there is none, or a solid colour made for this fill alone.
struct FillBrush {
    const Brush* brush = nullptr;
    bool isColor = false;
    COLORREF color = 0;
};

// A fill of one value within a clip a painter would borrow, as nearly
// every erase is, goes straight to the painter's fill within that clip;
// false for anything else, left to a painter made for it.
[[gnu::always_inline]] inline bool plainFill(
    DeviceContext& context, const FillBrush& fill, uint8_t index, int rop2, int x, int y, int width, int height)
{
    COLORREF color = 0;
    if (rop3UsesPattern(index) && fill.isColor) {
        color = fill.color;
    } else if (rop3UsesPattern(index)) {
        const Brush* brush = fill.brush ? fill.brush : context.brush();
        if (!brush || brush->logBrush.lbStyle != BS_SOLID)
            return false;
        color = brush->logBrush.lbColor;
    }
    Surface* target = nullptr;
    const Region* clip = nullptr;
    IntRect bounds;
    if (!context.borrowedClip(target, clip, bounds))
        return false;
    const uint32_t value = rop3UsesPattern(index) ? context.solidPaint(color, *target).value() : 0;
    Painter::fillRectWithin(*target, clip, bounds, surfaceRect(context, x, y, x + width, y + height), value, rop2);
    return true;
}

// Any other pattern fill, through a painter made for it: out of line, so
// that the plain fills do without the room a painter takes.
[[gnu::noinline]] void paintedFill(
    DeviceContext* context, const FillBrush& fill, uint8_t index, int rop2, int x, int y, int width, int height)
{
    auto painter = context->painter();
    if (!painter)
        return;
    const IntRect area = surfaceRect(*context, x, y, x + width, y + height);
    if (!rop3UsesPattern(index)) {
        painter->fillRect(area, Paint::solid(0), rop2);
        return;
    }
    // Nearly every fill is of a solid colour, whose paint is one value
    // for the surface the painter already holds.
    if (fill.isColor) {
        painter->fillRect(area, context->solidPaint(fill.color, painter->surface()), rop2);
        return;
    }
    const Brush* brush = fill.brush ? fill.brush : context->brush();
    if (!brush)
        return;
    if (brush->logBrush.lbStyle == BS_SOLID) {
        painter->fillRect(area, context->solidPaint(brush->logBrush.lbColor, painter->surface()), rop2);
        return;
    }
    if (const std::optional<Paint> pattern = context->brushPaint(*brush))
        painter->fillRect(area, *pattern, rop2);
}

// Inline in each of its few callers: a window's background fill comes
// here for every erase, and the calls in between cost as much as the work.
[[gnu::always_inline]] inline BOOL patternBlt(HDC dc, const FillBrush& fill, int x, int y, int width, int height, DWORD rop)
{
    DeviceContext* context = lookupDC(dc);
    const uint8_t index = rop3Index(rop);
    if (!context || rop3UsesSource(index))
        return FALSE;
    recordCall(*context, "PatBlt", x, y, width, height);
    const int rop2 = rop3ToRop2(index);
    if (!plainFill(*context, fill, index, rop2, x, y, width, height))
        paintedFill(context, fill, index, rop2, x, y, width, height);
    return TRUE;
}

}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    return patternBlt(dc, {}, x, y, width, height, rop);
}

gdi::BrushFill gdi::patBltWithBrush(HDC dc, HBRUSH brush, int x, int y, int width, int height, DWORD rop)
{
    const Brush* object = lookup<Brush>(brush);
    if (!object)
        return BrushFill::NotABrush;
    return patternBlt(dc, { object }, x, y, width, height, rop) ? BrushFill::Filled : BrushFill::Failed;
}

bool gdi::patBltWithColor(HDC dc, COLORREF color, int x, int y, int width, int height, DWORD rop)
{
    return patternBlt(dc, { nullptr, true, color }, x, y, width, height, rop);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    DeviceContext* context = lookupDC(dc);
    if (!context)
        return CLR_INVALID;
    auto painter = context->painter();
    IntPoint point = context->toSurface(x, y);
    if (!painter || !painter->clipBounds().contains(point.x, point.y)
        || !context->effectiveClip().contains(point.x, point.y))
        return CLR_INVALID;
    ColorMatcher colors = context->colors();
    uint32_t native = colors.solid(color);
    painter->plot(point.x, point.y, Paint::solid(native), R2_COPYPEN);
    return colors.rgbOf(native);
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    DeviceContext* context = lookupDC(dc);
    if (!context)
        return CLR_INVALID;
    Surface* surface = context->surface();
    IntPoint point = context->toSurface(x, y);
    if (!surface || !context->effectiveClip().contains(point.x, point.y))
        return CLR_INVALID;
    return context->colors().rgbOf(surface->pixel(point.x, point.y));
}
