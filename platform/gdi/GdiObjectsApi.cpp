// Creating, selecting, inspecting and deleting pens, brushes and the other drawing objects.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/StockObjects.h"

#include <cstdlib>
#include <cstring>

using namespace gdi;

namespace {

// A null buffer asks for the record's size and ignores `size`. Otherwise the copy stops at the
// shorter of the two lengths, so a 4-byte buffer gets the first 4 bytes of a longer record and the
// result is 4.
template<class Record> int copyRecord(const Record& record, int size, void* buffer)
{
    if (!buffer)
        return int(sizeof(Record));
    if (size <= 0)
        return 0;
    int count = std::min<int>(size, int(sizeof(Record)));
    std::memcpy(buffer, &record, size_t(count));
    return count;
}

}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // The range test relies on the pen styles being consecutive numbers; PS_NULL lies inside it
    // and makes a valid pen that draws nothing.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    // The sign is dropped and the size capped before narrowing, so that the 16-bit field cannot
    // wrap: -5 becomes 5, and 40000 becomes 32767.
    int16_t magnitude = int16_t(std::min(std::abs(width), 0x7FFF));
    return addHandle<HPEN>(std::make_unique<Pen>(LOGPEN { UINT(style), { magnitude, 0 }, color }));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    return pen ? CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return addHandle<HBRUSH>(std::make_unique<Brush>(LOGBRUSH { BS_SOLID, color, 0 }));
}

HBRUSH CreateHatchBrush(int style, COLORREF color)
{
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS)
        return nullptr;
    return addHandle<HBRUSH>(std::make_unique<Brush>(LOGBRUSH { BS_HATCHED, color, int16_t(style) }));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    Bitmap* source = lookup<Bitmap>(bitmap);
    if (!source || !source->surface)
        return nullptr;
    const Surface& bits = *source->surface;
    // The tile is at most 8 x 8, and smaller when the bitmap is: a 5 x 20 bitmap gives 5 x 8. Its
    // pixels are copied, so the brush owns them and still works after the bitmap is changed or
    // deleted.
    auto tile = Surface::create(std::min(bits.width(), 8), std::min(bits.height(), 8), bits.format());
    if (!tile)
        return nullptr;
    for (int y = 0; y < tile->height(); ++y)
        for (int x = 0; x < tile->width(); ++x)
            tile->setPixel(x, y, bits.pixel(x, y));
    // The hatch field keeps just the low 16 bits of the bitmap's handle, for GetObject to report;
    // it holds no claim on the bitmap.
    auto brush
        = std::make_unique<Brush>(LOGBRUSH { BS_PATTERN, 0, int16_t(kernel::HandleTable::valueOf(bitmap) & 0xFFFF) });
    brush->pattern = std::move(tile);
    return addHandle<HBRUSH>(std::move(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        return addHandle<HBRUSH>(std::make_unique<Brush>(LOGBRUSH { BS_NULL, 0, 0 }));
    case BS_HATCHED:
        return CreateHatchBrush(brush->lbHatch, brush->lbColor);
    // Pattern brushes end here too, so a record that GetObject filled from one cannot be turned
    // back into a brush.
    default:
        return nullptr;
    }
}

HGDIOBJ GetStockObject(int object)
{
    return stockObject(object);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    DeviceContext* context = lookupDC(dc);
    if (!context || !object)
        return nullptr;
    return context->select(object);
}

BOOL DeleteObject(HGDIOBJ object)
{
    auto& table = handles();
    const uint32_t value = kernel::HandleTable::valueOf(object);
    // Regions are not GdiObjects and carry no stock mark or selection count. They must be removed
    // before lookupSelectable, which returns null for their kind.
    if (table.kindOf(value) == HandleKind::Region)
        return table.remove(value, HandleKind::Region);
    GdiObject* target = lookupSelectable(object);
    if (!target)
        return FALSE;
    // Stock objects are shared, so the call reports success and leaves the object in place.
    if (target->isStock())
        return TRUE;
    // A context still refers to the object; the caller has to select another in its place before
    // deleting this one.
    if (target->selectionCount() > 0)
        return FALSE;
    return table.remove(value, table.kindOf(value));
}

int GetObject(HGDIOBJ object, int size, void* buffer)
{
    switch (kindOfHandle(object)) {
    case HandleKind::Pen:
        return copyRecord(lookup<Pen>(object)->logPen, size, buffer);
    case HandleKind::Brush:
        return copyRecord(lookup<Brush>(object)->logBrush, size, buffer);
    case HandleKind::Bitmap: {
        const Surface& bits = *lookup<Bitmap>(object)->surface;
        BITMAP record { 0, int16_t(bits.width()), int16_t(bits.height()),
            int16_t(deviceRowBytes(bits.format(), bits.width())), BYTE(bits.info().planes),
            BYTE(bits.info().bitsPerPlane), nullptr };
        return copyRecord(record, size, buffer);
    }
    case HandleKind::Palette: {
        // A palette reports just its entry count, as one WORD; the colours themselves come from
        // GetPaletteEntries.
        WORD count = WORD(lookup<LogicalPalette>(object)->entries.size());
        return copyRecord(count, size, buffer);
    }
    default:
        return 0;
    }
}
