/*
 * Gives the general graphic object a palette's type and calls; ownership and the handle maps stay
 * with CGdiObject.
 */
#pragma once

#include "platform/framework/CGdiObject.h"

class CPalette : public CGdiObject {
    DECLARE_DYNCREATE(CPalette)
public:
    CPalette() = default;

    static CPalette* PASCAL FromHandle(HPALETTE hPalette);
    /* Lends the handle without giving up ownership; null when no palette is held. */
    operator HPALETTE() const { return reinterpret_cast<HPALETTE>(m_hObject); }

    BOOL CreatePalette(const LOGPALETTE* lpLogPalette);
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, PALETTEENTRY* lpPaletteColors) const;
    UINT SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, const PALETTEENTRY* lpPaletteColors);
    UINT GetNearestPaletteIndex(COLORREF crColor) const;
};
