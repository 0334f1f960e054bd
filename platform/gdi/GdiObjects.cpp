#include "platform/gdi/GdiObjects.h"

namespace gdi {

namespace {
    uint32_t nextPaletteId()
    {
        static uint32_t next = 0;
        if (++next == 0xFFFFFFFF)
            next = 1;
        return next;
    }
}

LogicalPalette::LogicalPalette(std::vector<PALETTEENTRY> entries)
    : entries(std::move(entries))
    , m_id(nextPaletteId())
{
}

GdiObject* lookupSelectable(HGDIOBJ object)
{
    uint32_t value = kernel::HandleTable::valueOf(object);
    HandleKind kind = handles().kindOf(value);
    switch (kind) {
    case HandleKind::Pen:
    case HandleKind::Brush:
    case HandleKind::Font:
    case HandleKind::Bitmap:
    case HandleKind::Palette:
        return static_cast<GdiObject*>(handles().lookup(value, kind));
    default:
        return nullptr;
    }
}

}
