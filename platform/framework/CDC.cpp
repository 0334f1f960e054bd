/*
 * Wraps a device context handle and forwards drawing calls to the system with it. Attach and
 * Detach keep a task's handle map in step with m_hDC, which is how FromHandle finds the wrapper
 * again; creation goes through Attach, and deletion through Detach. Overloads that take a
 * rectangle, a string or a document name unpack it and call the plain form.
 */
#include "platform/framework/CDC.h"

#include "platform/framework/HandleMaps.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CDC, CObject)

CDC::~CDC()
{
    // Whatever handle is still held is deleted here, so a context that belongs to someone else
    // must be detached before the object goes.
    if (m_hDC)
        ::DeleteDC(Detach());
}

HDC CDC::GetSafeHdc() const
{
    const CDC* self = this;
    // The empty asm makes the compiler treat self as an unknown value. Without it the compiler may
    // assume that this is not null and drop the test below.
    asm("" : "+r"(self));
    return self ? self->m_hDC : nullptr;
}

CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    if (!hDC)
        return nullptr;
    afx::HandleMaps& maps = afx::mapsOf(AfxGetTaskState());
    // The permanent wrapper comes first, so the caller gets the object that really holds the
    // context. A temporary one is looked for next, so that repeated calls for one handle share a
    // wrapper.
    if (CDC* dc = maps.dcs.permanent(hDC))
        return dc;
    if (CDC* dc = maps.dcs.temporary(hDC))
        return dc;
    auto dc = std::make_unique<CDC>();
    // The fields are set directly because Attach would enter the wrapper as a permanent one. The
    // map takes over ownership, so callers must not delete the result.
    dc->m_hDC = hDC;
    dc->m_hAttribDC = hDC;
    return maps.dcs.addTemporary(hDC, std::move(dc));
}

void PASCAL CDC::DeleteTempMap()
{
    afx::deleteTemporaryObjects(AfxGetTaskState());
}

BOOL CDC::Attach(HDC hDC)
{
    // An object holds one context at a time. The test for null also lets the create functions pass
    // a failed creation straight in and return FALSE.
    if (m_hDC || !hDC)
        return FALSE;
    AfxTaskState& state = AfxGetTaskState();
    m_hDC = hDC;
    m_hAttribDC = hDC;
    // Remembered because Detach may run while another task is current, and must still find the map
    // used here.
    m_nMapTask = state.taskId;
    afx::mapsOf(state).dcs.setPermanent(hDC, this);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    if (!hDC)
        return nullptr;
    // The entry is removed from the map of the task that attached the context. If that task's
    // state is gone there is no entry to remove, and the handle is still returned.
    if (AfxTaskState* state = AfxFindTaskState(m_nMapTask))
        afx::mapsOf(*state).dcs.removePermanent(hDC, this);
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return hDC;
}

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData)
{
    return Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData));
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // With no pDC the system makes a memory context that suits the screen.
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detach empties the object and its map entry before the handle dies, so FromHandle cannot
    // find a wrapper for a deleted context. The object can then be attached again.
    return ::DeleteDC(Detach());
}

int CDC::SaveDC()
{
    return ::SaveDC(m_hDC);
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    return ::RestoreDC(m_hDC, nSavedDC);
}

int CDC::GetDeviceCaps(int nIndex) const
{
    return ::GetDeviceCaps(m_hDC, nIndex);
}

CPen* CDC::SelectObject(CPen* pPen)
{
    // A context holds one object of each kind, so selecting a pen gives back the previous pen.
    return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pPen)));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(pBrush)));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(pBitmap)));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    // NULL means that nothing was selected. Otherwise the result is the object to select back
    // before the new one is deleted.
    if (!pObject || !m_hDC)
        return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->m_hObject));
}

// A region becomes the clipping area, so the result is the kind of region, not a previous object
// to put back.
int CDC::SelectObject(CRgn* pRgn)
{
    return SelectClipRgn(pRgn);
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ stock = ::GetStockObject(nIndex);
    return stock && m_hDC ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    if (!pPalette || !m_hDC)
        return nullptr;
    // Selecting alone does not map the colours; RealizePalette has to follow before drawing relies
    // on them.
    return CPalette::FromHandle(::SelectPalette(m_hDC, *pPalette, bForceBackground));
}

UINT CDC::RealizePalette()
{
    return ::RealizePalette(m_hDC);
}

COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(m_hDC);
}

// Returns the colour it replaces, so that a caller can put it back when done.
COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return ::SetBkColor(m_hDC, crColor);
}

int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hDC);
}

int CDC::SetBkMode(int nBkMode)
{
    return ::SetBkMode(m_hDC, nBkMode);
}

COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hDC);
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return ::SetTextColor(m_hDC, crColor);
}

int CDC::GetROP2() const
{
    return ::GetROP2(m_hDC);
}

int CDC::SetROP2(int nDrawMode)
{
    return ::SetROP2(m_hDC, nDrawMode);
}

int CDC::GetStretchBltMode() const
{
    return ::GetStretchBltMode(m_hDC);
}

int CDC::SetStretchBltMode(int nStretchMode)
{
    return ::SetStretchBltMode(m_hDC, nStretchMode);
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    return ::SetTextAlign(m_hDC, nFlags);
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    // The result is the origin before the call, which the caller needs to restore it.
    return CPoint(::SetWindowOrg(m_hDC, x, y));
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    return CPoint(::SetViewportOrg(m_hDC, x, y));
}

COLORREF CDC::GetNearestColor(COLORREF crColor) const
{
    return ::GetNearestColor(m_hDC, crColor);
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    // The rectangle is read here, so unlike the region of SelectClipRgn it must not be null.
    return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    return ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    // A null region removes the clipping. The system works on a copy, so the caller still owns
    // pRgn and may delete it afterwards.
    return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(*pRgn) : nullptr);
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    return ::GetClipBox(m_hDC, lpRect);
}

BOOL CDC::PtVisible(int x, int y) const
{
    return ::PtVisible(m_hDC, x, y);
}

CPoint CDC::MoveTo(int x, int y)
{
    // Zeroed so that a call that fails to fill it yields (0, 0) and not stray values.
    POINT previous {};
    ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

BOOL CDC::LineTo(int x, int y)
{
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    return ::Polyline(m_hDC, lpPoints, nCount);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    return ::Rectangle(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    return ::Ellipse(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Ellipse(LPCRECT lpRect)
{
    return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    // Without a brush nothing is drawn; the system call is not made.
    if (pBrush)
        ::FillRect(m_hDC, lpRect, *pBrush);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (pBrush)
        ::FrameRect(m_hDC, lpRect, *pBrush);
}

void CDC::InvertRect(LPCRECT lpRect)
{
    ::InvertRect(m_hDC, lpRect);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    ::DrawFocusRect(m_hDC, lpRect);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    return ::DrawIcon(m_hDC, x, y, hIcon);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    return ::GetPixel(m_hDC, x, y);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    return ::SetPixel(m_hDC, x, y, crColor);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // A null source is passed on as a null context, which suits raster operations that read no
    // source, such as BLACKNESS or PATCOPY.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(
    int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(
        m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

int CDC::StretchDIBits(int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
    const void* lpBits, const BITMAPINFO* lpBitsInfo, UINT nUsage, DWORD dwRop)
{
    return ::StretchDIBits(
        m_hDC, x, y, nWidth, nHeight, xSrc, ySrc, nSrcWidth, nSrcHeight, lpBits, lpBitsInfo, nUsage, dwRop);
}

int CDC::SetDIBitsToDevice(int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, UINT nStartScan, UINT nNumScans,
    const void* lpBits, const BITMAPINFO* lpBitsInfo, UINT nUsage)
{
    // nStartScan and nNumScans let a large bitmap be sent in bands, with lpBits holding only the
    // rows of the current band.
    return ::SetDIBitsToDevice(
        m_hDC, x, y, nWidth, nHeight, xSrc, ySrc, nStartScan, nNumScans, lpBits, lpBitsInfo, nUsage);
}

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount)
{
    return ::TextOut(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    // The length comes from the string itself, so the text is not searched for its end.
    return TextOut(x, y, str, str.GetLength());
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    return CSize(::GetTextExtent(m_hDC, lpszString, nCount));
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(str, str.GetLength());
}

int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    // lpRect is not const because DT_CALCRECT makes the system write the measured size into it
    // instead of drawing.
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* lpMetrics) const
{
    return ::GetTextMetrics(m_hDC, lpMetrics);
}

int CDC::StartDoc(const DOCINFO* lpDocInfo)
{
    // Opens a print job. Each page then goes between StartPage and EndPage, and the job finishes
    // with EndDoc or is dropped with AbortDoc.
    return ::StartDoc(m_hDC, lpDocInfo);
}

int CDC::StartDoc(LPCSTR lpszDocName)
{
    // The zeroed members leave the output file null, so the job goes to the device of this
    // context.
    DOCINFO info {};
    info.cbSize = sizeof info;
    info.lpszDocName = lpszDocName;
    return StartDoc(&info);
}

int CDC::StartPage()
{
    return ::StartPage(m_hDC);
}

int CDC::EndPage()
{
    return ::EndPage(m_hDC);
}

int CDC::EndDoc()
{
    return ::EndDoc(m_hDC);
}

int CDC::AbortDoc()
{
    return ::AbortDoc(m_hDC);
}
