// Device-dependent bitmaps and block transfers between contexts.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PixelSources.h"
#include "platform/gdi/RasterOp.h"

#include <cstring>
#include <vector>

using namespace gdi;

namespace {

HBITMAP addBitmap(std::unique_ptr<Surface> surface)
{
    return surface ? addHandle<HBITMAP>(std::make_unique<Bitmap>(std::move(surface))) : nullptr;
}

}

// A bitmap of no area is one monochrome pixel.
HBITMAP gdi::createBitmapOf(int width, int height, PixelFormat format)
{
    if (width < 0 || height < 0)
        return nullptr;
    if (width == 0 || height == 0)
        return addBitmap(Surface::create(1, 1, PixelFormat::Mono1));
    return addBitmap(Surface::create(width, height, format));
}

namespace {

StretchMode stretchModeOf(int mode)
{
    switch (mode) {
    case WHITEONBLACK:
        return StretchMode::OrScans;
    case COLORONCOLOR:
        return StretchMode::DeleteScans;
    default:
        return StretchMode::AndScans;
    }
}

// A destination extent given with its sign, in surface coordinates, as a
// rectangle and whether it runs backwards.
struct Extent {
    IntRect rect;
    bool mirrorX = false;
    bool mirrorY = false;
};

Extent extentOf(IntPoint corner, int width, int height)
{
    Extent extent;
    extent.rect = IntRect { corner.x, corner.y, corner.x + width, corner.y + height }.normalized();
    extent.mirrorX = width < 0;
    extent.mirrorY = height < 0;
    return extent;
}

// Both contexts of a block transfer, checked: the destination can be
// painted and the source has pixels.
struct TransferEnds {
    DeviceContext* target;
    DeviceContext* origin;
    Surface* source;
    std::optional<Painter> painter;
};

std::optional<TransferEnds> transferEnds(HDC dest, HDC src)
{
    DeviceContext* target = lookupDC(dest);
    DeviceContext* origin = lookupDC(src);
    Surface* source = origin ? origin->surface() : nullptr;
    if (!target || !source)
        return std::nullopt;
    std::optional<Painter> painter = target->painter();
    if (!painter)
        return std::nullopt;
    return TransferEnds { target, origin, source, std::move(painter) };
}

// The destination's brush where the operation uses a pattern; none when that brush draws nothing.
std::optional<Paint> patternFor(DeviceContext& target, uint8_t index)
{
    return rop3UsesPattern(index) ? target.brushPaint() : Paint::solid(0);
}

}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    PixelFormat format;
    if (!pixelFormatForDepth(int(planes), int(bitsPerPixel), format))
        return nullptr;
    HBITMAP bitmap = createBitmapOf(width, height, format);
    if (bitmap && bits) {
        Surface& surface = *lookup<Bitmap>(bitmap)->surface;
        surface.writeDeviceBits(static_cast<const uint8_t*>(bits), surface.deviceBitsSize());
    }
    return bitmap;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap)
{
    if (!bitmap)
        return nullptr;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    DeviceContext* context = lookupDC(dc);
    return context ? createBitmapOf(width, height, context->compatibleFormat()) : nullptr;
}

HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height)
{
    return CreateCompatibleBitmap(dc, width, height);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits)
{
    Bitmap* source = lookup<Bitmap>(bitmap);
    if (!source || !bits || size <= 0)
        return 0;
    const Surface& surface = *source->surface;
    std::vector<uint8_t> all(surface.deviceBitsSize());
    surface.readDeviceBits(all.data(), all.size());
    size_t count = std::min(all.size(), size_t(size));
    std::memcpy(bits, all.data(), count);
    return LONG(count);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    Bitmap* target = lookup<Bitmap>(bitmap);
    if (!target || !bits || size == 0)
        return 0;
    Surface& surface = *target->surface;
    std::vector<uint8_t> all(surface.deviceBitsSize());
    surface.readDeviceBits(all.data(), all.size());
    size_t count = std::min(all.size(), size_t(size));
    std::memcpy(all.data(), bits, count);
    surface.writeDeviceBits(all.data(), all.size());
    return LONG(count);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    const uint8_t index = rop3Index(rop);
    if (lookupDC(dest) && !rop3UsesSource(index))
        return PatBlt(dest, x, y, width, height, rop);
    std::optional<TransferEnds> ends = transferEnds(dest, src);
    if (!ends)
        return FALSE;
    recordCall(*ends->target, { "BitBlt", { x, y, width, height }, std::array { srcX, srcY, width, height } });
    if (width < 0) {
        x += width;
        srcX += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        srcY += height;
        height = -height;
    }
    const IntPoint to = ends->target->toSurface(x, y), from = ends->origin->toSurface(srcX, srcY);
    // Only what the source has can be copied.
    const IntRect sourceArea
        = IntRect { from.x, from.y, from.x + width, from.y + height }.intersected(ends->source->bounds());
    std::optional<Paint> pattern = patternFor(*ends->target, index);
    if (sourceArea.isEmpty() || !pattern)
        return TRUE;
    const IntRect destArea = sourceArea.translated(to.x - from.x, to.y - from.y);
    SurfaceSource source(*ends->source, *ends->origin, *ends->target);
    IntPoint sourceOrigin { sourceArea.left, sourceArea.top };
    if (ends->source == &ends->painter->surface() && !destArea.intersected(sourceArea).isEmpty()) {
        source.isolate(sourceArea);
        sourceOrigin = {};
    }
    ends->painter->transfer(destArea, source, sourceOrigin, &*pattern, index);
    return TRUE;
}

BOOL StretchBlt(
    HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop)
{
    if (width == srcWidth && height == srcHeight)
        return BitBlt(dest, x, y, width, height, src, srcX, srcY, rop);
    const uint8_t index = rop3Index(rop);
    if (lookupDC(dest) && !rop3UsesSource(index))
        return PatBlt(dest, x, y, width, height, rop);
    std::optional<TransferEnds> ends = transferEnds(dest, src);
    if (!ends || srcWidth == 0 || srcHeight == 0)
        return FALSE;
    recordCall(*ends->target,
        { "StretchBlt", { x, y, width, height }, std::array { srcX, srcY, srcWidth, srcHeight },
            ends->target->state().stretchMode });
    const Extent to = extentOf(ends->target->toSurface(x, y), width, height);
    const Extent from = extentOf(ends->origin->toSurface(srcX, srcY), srcWidth, srcHeight);
    std::optional<Paint> pattern = patternFor(*ends->target, index);
    if (!pattern || to.rect.isEmpty())
        return TRUE;
    SurfaceSource source(*ends->source, *ends->origin, *ends->target);
    IntRect sourceRect = from.rect;
    if (ends->source == &ends->painter->surface()) {
        source.isolate(sourceRect);
        sourceRect = sourceRect.translated(-std::max(sourceRect.left, 0), -std::max(sourceRect.top, 0));
    }
    ends->painter->stretch(to.rect, to.mirrorX != from.mirrorX, to.mirrorY != from.mirrorY, source, sourceRect,
        stretchModeOf(ends->target->state().stretchMode), &*pattern, index);
    return TRUE;
}
