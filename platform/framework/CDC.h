// A device context wrapper. A CDC that created its context (CreateDC,
// CreateCompatibleDC) deletes it when destroyed; Attach and Detach hand a
// context in and out. SelectObject returns the object selected before as
// a wrapper: the one that holds it, or a temporary one.
#pragma once

#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CPalette.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CRect.h"
#include "platform/framework/CRgn.h"
#include "platform/framework/CString.h"

// Apart from the calls that select objects or manage the handle, methods pass m_hDC on without
// testing it, so an object without a context hands the system a null handle.
class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    CDC() = default;
    // Also deletes a context that came in through Attach; call Detach first to keep it.
    ~CDC() override;

    // Null while no context is held. Change it through Attach and Detach: a direct write leaves
    // the handle map behind, and the destructor deletes whatever is found here.
    HDC m_hDC = nullptr;
    // Set and cleared together with m_hDC. The queries of this class read m_hDC, not this one.
    HDC m_hAttribDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const;

    // Gives null for a null handle. A wrapper made here is temporary, so do not keep the pointer
    // beyond the current message.
    static CDC* PASCAL FromHandle(HDC hDC);
    static void PASCAL DeleteTempMap();
    // FALSE when the object already holds a context or hDC is null; nothing changes then.
    BOOL Attach(HDC hDC);
    // The caller takes over the handle and the duty to delete it. Null when none was held.
    HDC Detach();

    BOOL CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData);
    BOOL CreateCompatibleDC(CDC* pDC);
    // FALSE when no context is held, so a second call does no harm.
    BOOL DeleteDC();
    // The number returned is what RestoreDC takes to bring back the pens, colours, clipping and
    // other settings saved here.
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);
    int GetDeviceCaps(int nIndex) const;

    // These typed overloads pass through the CGdiObject one and share its null result when the
    // object or the context is missing.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectObject(CGdiObject* pObject);
    int SelectObject(CRgn* pRgn);
    CGdiObject* SelectStockObject(int nIndex);
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    UINT RealizePalette();

    COLORREF GetBkColor() const;
    COLORREF SetBkColor(COLORREF crColor);
    int GetBkMode() const;
    int SetBkMode(int nBkMode);
    COLORREF GetTextColor() const;
    COLORREF SetTextColor(COLORREF crColor);
    int GetROP2() const;
    int SetROP2(int nDrawMode);
    int GetStretchBltMode() const;
    int SetStretchBltMode(int nStretchMode);
    UINT SetTextAlign(UINT nFlags);
    CPoint SetWindowOrg(int x, int y);
    CPoint SetViewportOrg(int x, int y);
    COLORREF GetNearestColor(COLORREF crColor) const;

    // Both clip calls work on the clipping area already set and can only make it smaller;
    // SelectClipRgn replaces it.
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT lpRect);
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect);
    // A null pRgn lifts the clipping.
    int SelectClipRgn(CRgn* pRgn);
    int GetClipBox(LPRECT lpRect) const;
    BOOL PtVisible(int x, int y) const;

    // Returns the position before the move. LineTo starts from the current position and moves it
    // on.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Polyline(const POINT* lpPoints, int nCount);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect);
    // A null pBrush draws nothing.
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void InvertRect(LPCRECT lpRect);
    void DrawFocusRect(LPCRECT lpRect);
    BOOL DrawIcon(int x, int y, HICON hIcon);
    BOOL DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }

    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    // Copies at the same size, so one width and height serve both sides; StretchBlt takes a
    // separate source size and scales.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
        int nSrcHeight, DWORD dwRop);
    int StretchDIBits(int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
        const void* lpBits, const BITMAPINFO* lpBitsInfo, UINT nUsage, DWORD dwRop);
    int SetDIBitsToDevice(int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, UINT nStartScan, UINT nNumScans,
        const void* lpBits, const BITMAPINFO* lpBitsInfo, UINT nUsage);

    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    // Measures with the font selected now, so select the font before asking.
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    BOOL GetTextMetrics(TEXTMETRIC* lpMetrics) const;

    int StartDoc(const DOCINFO* lpDocInfo);
    // Fills a DOCINFO with the name alone and uses the overload above.
    int StartDoc(LPCSTR lpszDocName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

private:
    // Set by Attach and read by Detach only while a context is held, so the old number that stays
    // after Detach does not matter. Wrappers made by FromHandle keep 0.
    uint32_t m_nMapTask = 0; // the task whose handle map holds this object
};
