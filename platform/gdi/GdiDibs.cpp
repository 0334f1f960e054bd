// Device-independent bitmaps: converting bitmaps to DIBs and DIBs to
// bitmaps and devices.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DisplayDevice.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PixelSources.h"
#include "platform/gdi/RasterOp.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

using namespace gdi;

namespace {

int bitCountOf(PixelFormat format)
{
    return pixelFormatInfo(format).depth();
}

// The DIB depth whose table holds exactly the bitmap's own colours, if any.
bool storesNativeIndices(PixelFormat format, int bitCount)
{
    return (format == PixelFormat::Mono1 && bitCount == 1) || (format == PixelFormat::Planar4 && bitCount == 4)
        || (format == PixelFormat::Indexed8 && bitCount == 8);
}

std::vector<COLORREF> colorTableFor(const Surface& surface, int bitCount, const ColorMatcher& colors)
{
    if (bitCount > 8)
        return {};
    if (!storesNativeIndices(surface.format(), bitCount))
        return standardColorTable(bitCount);
    std::vector<COLORREF> table(size_t(1) << bitCount);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = colors.rgbOf(uint32_t(i));
    return table;
}

void writeColorTable(BITMAPINFO& info, const std::vector<COLORREF>& table, UINT usage)
{
    auto* colors = reinterpret_cast<uint8_t*>(&info) + info.bmiHeader.biSize;
    for (size_t i = 0; i < table.size(); ++i) {
        if (usage == DIB_PAL_COLORS) {
            reinterpret_cast<WORD*>(colors)[i] = WORD(i);
        } else {
            RGBQUAD quad { GetBValue(table[i]), GetGValue(table[i]), GetRValue(table[i]), 0 };
            std::memcpy(colors + i * sizeof(RGBQUAD), &quad, sizeof quad);
        }
    }
}

// One bitmap row into one DIB row.
class RowEncoder {
public:
    RowEncoder(const Surface& surface, int bitCount, const std::vector<COLORREF>& table, const ColorMatcher& colors)
        : m_surface(surface)
        , m_bitCount(bitCount)
        , m_table(table)
        , m_colors(colors)
        , m_native(storesNativeIndices(surface.format(), bitCount))
    {
        const bool indexed = isIndexed(surface.format());
        for (uint32_t i = 0; indexed && i < 256; ++i)
            m_rgbOfIndex[i] = m_colors.rgbOf(i & surface.info().valueMask);
    }

    // One row of `dibWidth` pixels; columns the bitmap lacks stay zero.
    void encode(int y, uint8_t* out, size_t stride, int dibWidth) const
    {
        const int width = std::min(m_surface.width(), dibWidth);
        // Every pixel's bits are written below; only the padding needs clearing.
        const size_t used = (size_t(width) * size_t(m_bitCount) + 7) / 8;
        std::memset(out + used, 0, stride - used);
        if (m_bitCount < 8 && width > 0)
            out[used - 1] = 0;
        if (m_bitCount == 24
            && (m_surface.format() == PixelFormat::Rgb32 || m_surface.format() == PixelFormat::Rgb24)) {
            const uint32_t* row = m_surface.row<uint32_t>(y);
            int x = 0;
            // Two pixels go out as one 8-byte store of their six bytes; the two bytes too many
            // are overwritten by the next store, so this stops while a pixel follows.
            for (; x + 5 <= width; x += 4) {
                const uint64_t first = uint64_t(row[x] & 0xFFFFFF) | (uint64_t(row[x + 1] & 0xFFFFFF) << 24);
                const uint64_t second = uint64_t(row[x + 2] & 0xFFFFFF) | (uint64_t(row[x + 3] & 0xFFFFFF) << 24);
                std::memcpy(out, &first, sizeof first);
                std::memcpy(out + 6, &second, sizeof second);
                out += 12;
            }
            for (; x < width; ++x) {
                uint32_t value = row[x];
                out[0] = uint8_t(value);
                out[1] = uint8_t(value >> 8);
                out[2] = uint8_t(value >> 16);
                out += 3;
            }
            return;
        }
        if (m_native && m_surface.format() == PixelFormat::Indexed8) {
            // The palette's indices are the DIB's: the row goes out as it is.
            std::memcpy(out, m_surface.row<uint8_t>(y), size_t(width));
            return;
        }
        withPixelUnit(m_surface.format(), [&]<class Unit>(Unit*) {
            const Unit* row = m_surface.row<Unit>(y);
            for (int x = 0; x < width; ++x)
                setDibPixel(out, x, m_bitCount, valueOf(row[x]));
        });
    }

private:
    uint32_t valueOf(uint32_t native) const
    {
        if (m_native)
            return native;
        COLORREF color = isIndexed(m_surface.format()) ? m_rgbOfIndex[native & 0xFF] : m_colors.rgbOf(native);
        if (m_bitCount > 8)
            return rgbToXrgb(color);
        return nearestIndex(color);
    }
    uint32_t nearestIndex(COLORREF color) const
    {
        auto [slot, fresh] = m_nearest.try_emplace(color, 0);
        if (!fresh)
            return slot->second;
        int best = 0, bestDistance = 1 << 30;
        for (size_t i = 0; i < m_table.size(); ++i) {
            int distance = colorDistance(m_table[i], color);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = int(i);
            }
        }
        slot->second = uint32_t(best);
        return slot->second;
    }

    const Surface& m_surface;
    int m_bitCount;
    const std::vector<COLORREF>& m_table;
    const ColorMatcher& m_colors;
    bool m_native;
    std::array<COLORREF, 256> m_rgbOfIndex {};
    mutable std::unordered_map<COLORREF, uint32_t> m_nearest;
};

// The context's system palette and selected palette, or the display's when there is no context.
ColorMatcher matcherFor(DeviceContext* context, PixelFormat format)
{
    if (context)
        return ColorMatcher(format, context->device().systemPalette(), context->palette());
    return ColorMatcher(format, DisplayDevice::the()->systemPalette(), nullptr);
}

void fillHeader(BITMAPINFOHEADER& header, const Surface& surface)
{
    header.biWidth = surface.width();
    header.biHeight = header.biHeight < 0 ? -surface.height() : surface.height();
    header.biPlanes = 1;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(DibLayout::strideFor(surface.width(), header.biBitCount) * size_t(surface.height()));
    header.biClrUsed = 0;
    header.biClrImportant = 0;
}

// Source rows of a DIB transfer, counted from the top of the image.
IntRect topDownRect(const DibLayout& layout, bool topDown, int x, int y, int width, int height)
{
    int top = topDown ? y : layout.height() - y - height;
    return { x, top, x + width, top + height };
}

}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage)
{
    DeviceContext* context = lookupDC(dc);
    Bitmap* source = lookup<Bitmap>(bitmap);
    if (!context || !source || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)
        || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return 0;
    const Surface& surface = *source->surface;
    BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount == 0) {
        header.biBitCount = WORD(bitCountOf(surface.format()));
        fillHeader(header, surface);
        return surface.height();
    }
    header.biCompression = BI_RGB;
    // The caller's buffer is laid out by the size it asks for; a query is answered with the bitmap's.
    if (!bits || header.biWidth == 0 || header.biHeight == 0)
        fillHeader(header, surface);
    std::optional<DibLayout> layout = DibLayout::of(header);
    if (!layout)
        return 0;
    header.biPlanes = 1;
    header.biSizeImage = DWORD(layout->imageSize());
    ColorMatcher colors = matcherFor(context, surface.format());
    std::vector<COLORREF> table = colorTableFor(surface, layout->bitCount(), colors);
    writeColorTable(*info, table, usage);
    if (!bits)
        return surface.height();
    if (startScan >= UINT(layout->height()) || scanLines == 0)
        return 0;
    const int count = std::min<int>(int(scanLines), layout->height() - int(startScan));
    RowEncoder encoder(surface, layout->bitCount(), table, colors);
    auto* out = static_cast<uint8_t*>(bits);
    int copied = 0;
    // Scan line 0 is the bitmap's bottom row in a bottom-up DIB, its top row in a top-down one.
    for (int k = 0; k < count; ++k) {
        const int scan = int(startScan) + k;
        const int y = layout->isTopDown() ? scan : surface.height() - 1 - scan;
        uint8_t* row = out + size_t(k) * layout->stride();
        if (y < 0 || y >= surface.height()) {
            std::memset(row, 0, layout->stride());
            continue;
        }
        encoder.encode(y, row, layout->stride(), layout->width());
        ++copied;
    }
    return copied;
}

int SetDIBits(
    HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    DeviceContext* context = lookupDC(dc);
    Bitmap* target = lookup<Bitmap>(bitmap);
    if ((dc && !context) || (!context && usage != DIB_RGB_COLORS) || !target || !bits || !info)
        return 0;
    std::optional<DibLayout> layout = DibLayout::of(info->bmiHeader);
    if (!layout || startScan >= UINT(layout->height()) || scanLines == 0)
        return 0;
    const int count = std::min<int>(int(scanLines), layout->height() - int(startScan));
    Surface& surface = *target->surface;
    ColorMatcher colors = matcherFor(context, surface.format());
    DibSource source(*layout, static_cast<const uint8_t*>(bits), int(startScan), count,
        dibColorTable(*info, *layout, usage, context ? context->palette() : nullptr), colors);
    // Scan line 0 meets the bitmap's bottom row (its top row in a top-down DIB).
    const int shift = layout->isTopDown() ? 0 : layout->height() - surface.height();
    const IntRect dest = source.bounds().translated(0, -shift).intersected(surface.bounds());
    Painter painter(surface, surface.bounds());
    painter.transfer(dest, source, { dest.left, dest.top + shift }, nullptr, rop3Index(SRCCOPY));
    return dest.height();
}

int SetDIBitsToDevice(HDC dc, int x, int y, int width, int height, int srcX, int srcY, UINT startScan, UINT scanLines,
    const void* bits, const BITMAPINFO* info, UINT usage)
{
    DeviceContext* context = lookupDC(dc);
    if (!context || !bits || !info || width < 0 || height < 0)
        return 0;
    std::optional<DibLayout> layout = DibLayout::of(info->bmiHeader);
    if (!layout || startScan >= UINT(layout->height()) || scanLines == 0)
        return 0;
    const int count = std::min<int>(int(scanLines), layout->height() - int(startScan));
    recordCall(*context, { "SetDIBitsToDevice", { x, y, width, height }, std::array { srcX, srcY, width, height } });
    auto painter = context->painter();
    if (!painter)
        return count;
    DibSource source(*layout, static_cast<const uint8_t*>(bits), int(startScan), count,
        dibColorTable(*info, *layout, usage, context->palette()), context->colors());
    const IntRect wanted = topDownRect(*layout, info->bmiHeader.biHeight < 0, srcX, srcY, width, height);
    const IntRect available = wanted.intersected(source.bounds());
    if (available.isEmpty())
        return count;
    IntPoint to = context->toSurface(x + (available.left - wanted.left), y + (available.top - wanted.top));
    painter->transfer({ to.x, to.y, to.x + available.width(), to.y + available.height() }, source,
        { available.left, available.top }, nullptr, rop3Index(SRCCOPY));
    return count;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
    const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* context = lookupDC(dc);
    if (!context || !bits || !info || srcWidth == 0 || srcHeight == 0 || width == 0 || height == 0)
        return 0;
    std::optional<DibLayout> layout = DibLayout::of(info->bmiHeader);
    if (!layout)
        return 0;
    recordCall(*context,
        { "StretchDIBits", { x, y, width, height }, std::array { srcX, srcY, srcWidth, srcHeight },
            context->state().stretchMode });
    auto painter = context->painter();
    if (!painter)
        return 0;
    const uint8_t index = rop3Index(rop);
    std::optional<Paint> pattern = rop3UsesPattern(index) ? context->brushPaint() : Paint::solid(0);
    if (!pattern)
        return std::abs(srcHeight);
    DibSource source(*layout, static_cast<const uint8_t*>(bits), 0, layout->height(),
        dibColorTable(*info, *layout, usage, context->palette()), context->colors());
    const bool topDown = info->bmiHeader.biHeight < 0;
    IntRect sourceRect = IntRect { srcX, srcY, srcX + srcWidth, srcY + srcHeight }.normalized();
    sourceRect
        = topDownRect(*layout, topDown, sourceRect.left, sourceRect.top, sourceRect.width(), sourceRect.height());
    IntPoint corner = context->toSurface(x, y);
    IntRect dest = IntRect { corner.x, corner.y, corner.x + width, corner.y + height }.normalized();
    const bool mirrorX = (width < 0) != (srcWidth < 0), mirrorY = (height < 0) != (srcHeight < 0);
    if (!mirrorX && !mirrorY && dest.width() == sourceRect.width() && dest.height() == sourceRect.height()) {
        const IntRect available = sourceRect.intersected(source.bounds());
        if (!available.isEmpty())
            painter->transfer(available.translated(dest.left - sourceRect.left, dest.top - sourceRect.top), source,
                { available.left, available.top }, &*pattern, index);
    } else {
        StretchMode mode = context->state().stretchMode == WHITEONBLACK ? StretchMode::OrScans
            : context->state().stretchMode == COLORONCOLOR              ? StretchMode::DeleteScans
                                                                        : StretchMode::AndScans;
        painter->stretch(dest, mirrorX, mirrorY, source, sourceRect, mode, &*pattern, index);
    }
    return std::abs(srcHeight);
}

HBITMAP CreateDIBitmap(
    HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info, UINT usage)
{
    DeviceContext* context = lookupDC(dc);
    if (!header || (dc && !context))
        return nullptr;
    PixelFormat format = context ? context->compatibleFormat() : DisplayDevice::the()->format();
    HBITMAP bitmap = createBitmapOf(header->biWidth, int(std::labs(header->biHeight)), format);
    if (bitmap && (init & CBM_INIT) && bits && info)
        SetDIBits(dc, bitmap, 0, UINT(std::labs(header->biHeight)), bits, info, usage);
    return bitmap;
}
