/*
 * Passes palette calls on to GDI with the held handle, which *this yields through the HPALETTE
 * conversion.
 */
#include "platform/framework/CPalette.h"

IMPLEMENT_DYNCREATE(CPalette, CGdiObject)

CPalette* PASCAL CPalette::FromHandle(HPALETTE hPalette)
{
    // The cast is unchecked: the handle must be a palette's, or the pointer has the wrong type.
    return static_cast<CPalette*>(CGdiObject::FromHandle(hPalette));
}

BOOL CPalette::CreatePalette(const LOGPALETTE* lpLogPalette)
{
    // If GDI returns no palette, Attach refuses the null and the result is FALSE.
    return Attach(::CreatePalette(lpLogPalette));
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, PALETTEENTRY* lpPaletteColors) const
{
    return ::GetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors);
}

UINT CPalette::SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, const PALETTEENTRY* lpPaletteColors)
{
    return ::SetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors);
}

UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const
{
    return ::GetNearestPaletteIndex(*this, crColor);
}
