// The shared objects every context starts with: stock pens, brushes, the
// system font, the default palette and the 1 x 1 monochrome bitmap of a
// new memory context. They are made once and survive DeleteObject.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/kernel/HandleTable.h"

#include <cstdint>

namespace gdi {

void ensureStockObjects();
HGDIOBJ stockObject(int index);
HBITMAP defaultBitmap();
// The kind of the stock object a handle names now; None for any other.
kernel::HandleKind stockObjectKind(HGDIOBJ object);

// The handle values a new context starts with.
struct InitialSelections {
    uint32_t pen, brush, font, palette, bitmap;
};

namespace detail {
    // The stock objects as last found live, kept by ensureStockObjects:
    // only a cleared handle table takes them away.
    struct CheckedStock {
        InitialSelections selections {};
        bool valid = false;
        uint32_t atClear = 0;
    };
    extern CheckedStock checkedStock;
}

// The handle values a new context starts with, made if need be. Asked for
// every context made, so the usual answer is given inline.
inline InitialSelections initialSelections()
{
    const detail::CheckedStock& checked = detail::checkedStock;
    if (!checked.valid || checked.atClear != kernel::HandleTable::the().clearCount())
        ensureStockObjects();
    return checked.selections;
}

}
