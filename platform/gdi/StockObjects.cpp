#include "platform/gdi/StockObjects.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelFormat.h"

#include <array>

namespace gdi {

namespace {

    constexpr int StockCount = DEFAULT_PALETTE + 1;

    struct StockTable {
        std::array<uint32_t, StockCount> handles {};
        uint32_t bitmap = 0;
    };

    StockTable& table()
    {
        static StockTable stock;
        return stock;
    }

    template<class T> uint32_t addStock(std::unique_ptr<T> object)
    {
        object->markStock();
        return handles().add(T::Kind, std::move(object));
    }

    uint32_t makeBrush(UINT style, COLORREF color)
    {
        return addStock(std::make_unique<Brush>(LOGBRUSH { style, color, 0 }));
    }

    uint32_t makePen(UINT style, COLORREF color)
    {
        return addStock(std::make_unique<Pen>(LOGPEN { style, { 0, 0 }, color }));
    }

    uint32_t makeStock(int index)
    {
        switch (index) {
        case WHITE_BRUSH:
            return makeBrush(BS_SOLID, RGB(255, 255, 255));
        case LTGRAY_BRUSH:
            return makeBrush(BS_SOLID, RGB(192, 192, 192));
        case GRAY_BRUSH:
            return makeBrush(BS_SOLID, RGB(128, 128, 128));
        case DKGRAY_BRUSH:
            return makeBrush(BS_SOLID, RGB(64, 64, 64));
        case BLACK_BRUSH:
            return makeBrush(BS_SOLID, RGB(0, 0, 0));
        case NULL_BRUSH:
            return makeBrush(BS_NULL, 0);
        case WHITE_PEN:
            return makePen(PS_SOLID, RGB(255, 255, 255));
        case BLACK_PEN:
            return makePen(PS_SOLID, RGB(0, 0, 0));
        case NULL_PEN:
            return makePen(PS_NULL, 0);
        case SYSTEM_FONT:
            return addStock(std::make_unique<Font>());
        case DEFAULT_PALETTE: {
            std::vector<PALETTEENTRY> entries;
            for (COLORREF color : staticColors())
                entries.push_back({ GetRValue(color), GetGValue(color), GetBValue(color), 0 });
            auto palette = std::make_unique<LogicalPalette>(std::move(entries));
            palette->systemIndex.resize(20);
            for (int i = 0; i < 20; ++i)
                palette->systemIndex[size_t(i)] = uint8_t(staticColorSystemIndex(i));
            palette->realized = true;
            return addStock(std::move(palette));
        }
        default:
            return 0;
        }
    }

    // Handle values come back after the table is cleared, so a live value is
    // ours only if it still names a stock object.
    bool isLive(uint32_t value)
    {
        GdiObject* object = lookupSelectable(kernel::HandleTable::handleOf<HGDIOBJ>(value));
        return object && object->isStock();
    }

}

// The handle table can be cleared under us (a session ends, a test starts
// afresh); a stock object whose handle went stale is simply made again.
namespace detail {
    CheckedStock checkedStock;
}

void ensureStockObjects()
{
    StockTable& stock = table();
    detail::CheckedStock& checked = detail::checkedStock;
    // They survive DeleteObject and only a cleared table takes them away,
    // so they stand as long as the table was not cleared since they were
    // last found live.
    if (checked.valid && checked.atClear == handles().clearCount())
        return;
    // They are made together, so the one made last stands for all.
    Bitmap* bitmap = lookup<Bitmap>(kernel::HandleTable::handleOf<HBITMAP>(stock.bitmap));
    if (!bitmap || !bitmap->isStock()) {
        for (int index = 0; index < StockCount; ++index) {
            if (!isLive(stock.handles[size_t(index)]))
                stock.handles[size_t(index)] = makeStock(index);
        }
        if (!isLive(stock.bitmap))
            stock.bitmap = addStock(std::make_unique<Bitmap>(Surface::create(1, 1, PixelFormat::Mono1)));
    }
    checked.selections = { stock.handles[BLACK_PEN], stock.handles[WHITE_BRUSH], stock.handles[SYSTEM_FONT],
        stock.handles[DEFAULT_PALETTE], stock.bitmap };
    checked.valid = true;
    checked.atClear = handles().clearCount();
}

kernel::HandleKind stockObjectKind(HGDIOBJ object)
{
    const HandleKind kind = kindOfHandle(object);
    const GdiObject* found = lookupSelectable(object, kind);
    return found && found->isStock() ? kind : HandleKind::None;
}

HGDIOBJ stockObject(int index)
{
    if (index < 0 || index >= StockCount)
        return nullptr;
    if (!isLive(table().handles[size_t(index)]))
        ensureStockObjects();
    return kernel::HandleTable::handleOf<HGDIOBJ>(table().handles[size_t(index)]);
}

HBITMAP defaultBitmap()
{
    ensureStockObjects();
    return kernel::HandleTable::handleOf<HBITMAP>(table().bitmap);
}

}
