// Region objects and filling them.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"

using namespace gdi;

namespace {

// The pointer leads into an object the handle table owns, so it must not be kept beyond the
// deletion of the handle.
Region* regionOf(HRGN handle)
{
    RegionObject* object = lookup<RegionObject>(handle);
    return object ? &object->region : nullptr;
}

BOOL fillRegion(DeviceContext& context, const Region& logical, const Brush& brush, int rop2)
{
    std::optional<Paint> paint = context.brushPaint(brush);
    auto painter = context.painter();
    // A brush that gives no paint, or a context without a painter, leaves nothing to draw, which
    // still counts as success.
    if (!paint || !painter)
        return TRUE;
    // The copy is what gets moved, so the caller's region object stays in logical coordinates and
    // can be filled again. With the logical origin at (10, 20) on the surface, a box from (0, 0)
    // to (5, 5) lands at (10, 20) to (15, 25).
    Region onSurface = logical;
    IntPoint origin = context.toSurface(0, 0);
    onSurface.offset(origin.x, origin.y);
    painter->fillRegion(onSurface, *paint, rop2);
    return TRUE;
}

}

Region* gdi::regionOfHandle(HRGN region)
{
    return regionOf(region);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto object = std::make_unique<RegionObject>();
    object->region = Region(IntRect { left, top, right, bottom }.normalized());
    return addHandle<HRGN>(std::move(object));
}

HRGN CreateRectRgnIndirect(LPCRECT rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    Region* target = regionOf(dest);
    Region* first = regionOf(a);
    // RGN_COPY ignores `b`, which may then be null; reusing the first operand lets the shared null
    // check pass.
    Region* second = mode == RGN_COPY ? first : regionOf(b);
    if (!target || !first || !second || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    // `dest` may be the same region as `a` or `b`, so the result is built apart and stored only
    // once both operands have been read. The destination must already exist, and its old contents
    // do not take part unless it is also an operand.
    Region result = *first;
    switch (mode) {
    case RGN_AND:
        result.intersect(*second);
        break;
    case RGN_OR:
        result.unite(*second);
        break;
    case RGN_XOR:
        result.exclusiveOr(*second);
        break;
    case RGN_DIFF:
        result.subtract(*second);
        break;
    default:
        break;
    }
    *target = std::move(result);
    return target->complexity();
}

int GetRgnBox(HRGN region, LPRECT rect)
{
    Region* source = regionOf(region);
    if (!source || !rect)
        return ERROR;
    *rect = source->bounds().toRect();
    return source->complexity();
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    Region* source = regionOf(region);
    return source && source->contains(x, y);
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    Region* first = regionOf(a);
    Region* second = regionOf(b);
    // Two invalid handles compare as unequal, not as equal.
    return first && second && *first == *second;
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    Region* target = regionOf(region);
    if (!target)
        return ERROR;
    target->offset(dx, dy);
    return target->complexity();
}

void SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    // The contents are replaced under the same handle; an invalid handle is ignored, with no
    // result to tell the caller.
    if (Region* target = regionOf(region))
        *target = Region(IntRect { left, top, right, bottom }.normalized());
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    DeviceContext* context = lookupDC(dc);
    Region* source = regionOf(region);
    Brush* fill = lookup<Brush>(brush);
    if (!context || !source || !fill)
        return FALSE;
    // The given brush overwrites the pixels whatever raster mode the context has set, whereas
    // PaintRgn uses the selected brush and that mode.
    return fillRegion(*context, *source, *fill, R2_COPYPEN);
}

BOOL PaintRgn(HDC dc, HRGN region)
{
    DeviceContext* context = lookupDC(dc);
    Region* source = regionOf(region);
    if (!context || !source)
        return FALSE;
    return fillRegion(*context, *source, *context->brush(), context->state().rop2);
}
