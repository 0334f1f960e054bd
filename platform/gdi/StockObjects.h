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

// The handle values a new context starts with, made if need be.
struct InitialSelections {
    uint32_t pen, brush, font, palette, bitmap;
};
InitialSelections initialSelections();

}
