/*
 * Numbers logical palettes from a wrapping counter that yields neither 0 nor 0xFFFFFFFF, and looks
 * up selectable objects by their handle's own kind.
 */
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
    return lookupSelectable(object, kindOfHandle(object));
}

}
