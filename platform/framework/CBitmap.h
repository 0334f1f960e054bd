/*
 * Declares the bitmap object, which adds no data of its own: the handle lives in CGdiObject and is
 * cast to HBITMAP on the way out.
 */
#pragma once

#include "platform/framework/CGdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
    DECLARE_DYNCREATE(CBitmap)
public:
    CBitmap() = default;

    static CBitmap* PASCAL FromHandle(HBITMAP hBitmap);
    // Lets the object stand where a call wants an HBITMAP; it gives NULL while nothing is
    // attached.
    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }

    // From the application's resources.
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateBitmapIndirect(const BITMAP* lpBitmap);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight);

    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
};
