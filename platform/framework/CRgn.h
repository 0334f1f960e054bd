/*
 * Wraps a region handle as a graphics object; a default-constructed one needs a create call before
 * the other operations have a region to work on.
 */
#pragma once

#include "platform/framework/CGdiObject.h"

class CRgn : public CGdiObject {
    DECLARE_DYNCREATE(CRgn)
public:
    CRgn() = default;

    static CRgn* PASCAL FromHandle(HRGN hRgn);
    operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }

    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    /* Reshapes the region already held, without making a new handle. */
    void SetRectRgn(int x1, int y1, int x2, int y2);
    int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode);
    int GetRgnBox(LPRECT lpRect) const;
    BOOL PtInRegion(int x, int y) const;
    int OffsetRgn(int x, int y);
};
