// The snapshot of the whole screen as a packed DIB, without the strip,
// and the copy of the system palette that the conversion of a palette
// screen needs.
#include "capture/CaptureGlobals.h"
#include "capture/PackedDib.h"
#include "frame/MainFrame.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPalette.h"
#include "platform/framework/CWinApp.h"
#include "platform/kernel/Kernel.h"

#include <cstring>

// Copies the whole screen into a bitmap while the strip is hidden, then has GDI convert that
// bitmap into one movable block of header, colour table and pixels. The strip is put back before
// the conversion, and also when no bitmap can be made, so the later failures need not deal with
// it. For a screen with a colour table, CreateSystemPalette supplies the palette used in the
// conversion. The sizes of the result stay in g_dwColorTableSize and g_dwDIBSize, which the save
// command reads after the call. A returned handle is the caller's to pass on or free; with NULL
// the user has already been told.
HGLOBAL CMainFrame::CaptureScreen()
{
    // Read while the strip is still in place, because the whiteboard case below paints that spot
    // white.
    CRect rcStrip;
    GetWindowRect(&rcStrip);

    m_bStripShown = FALSE;
    PlaceStrip();

    if (m_bWhiteboard) {
        CDC dcDisplay;
        if (dcDisplay.CreateDC("DISPLAY", NULL, NULL, NULL))
            dcDisplay.BitBlt(rcStrip.left, rcStrip.top, rcStrip.right - rcStrip.left, rcStrip.bottom - rcStrip.top,
                NULL, 0, 0, WHITENESS);
    }

    HWND hWndDesktop = ::GetDesktopWindow();
    HDC hDesktopDC = ::GetDC(hWndDesktop);
    CDC* pDesktopDC = CDC::FromHandle(hDesktopDC);

    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(pDesktopDC, m_cxScreen, m_cyScreen)) {
        ::ReleaseDC(hWndDesktop, hDesktopDC);
        m_bStripShown = TRUE;
        PlaceStrip();
        AfxMessageBox("メモリ不足で処理ができません。", MB_ICONINFORMATION, 0);
        return NULL;
    }

    CDC memDC;
    memDC.CreateCompatibleDC(pDesktopDC);
    CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);
    memDC.BitBlt(0, 0, m_cxScreen, m_cyScreen, pDesktopDC, 0, 0, SRCCOPY);
    // GetDIBits requires a bitmap that is not selected into a device context.
    memDC.SelectObject(pOldBitmap);

    m_bStripShown = TRUE;
    PlaceStrip();

    BITMAP bm;
    bitmap.GetObject(sizeof(BITMAP), &bm);
    BITMAPINFOHEADER bi = PackedDibHeader(bm.bmWidth, bm.bmHeight, bm.bmPlanes, bm.bmBitsPixel);
    int nColors = static_cast<int>(PackedDibColorTableSize(bi) / 4);

    g_dwColorTableSize = static_cast<DWORD>(4 * nColors);

    CPalette* pPalette = NULL;
    if (nColors > 0)
        pPalette = CreateSystemPalette(pDesktopDC, nColors);

    // The header takes 40 bytes and each colour four: with 256 colours the table takes 1024 bytes
    // and the pixels begin at offset 1064.
    HGLOBAL hDIB = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bi.biSizeImage + 40 + 4 * static_cast<DWORD>(nColors));
    if (hDIB == NULL) {
        ::ReleaseDC(hWndDesktop, hDesktopDC);
        memDC.DeleteDC();
        delete pPalette;
        bitmap.DeleteObject();
        AfxMessageBox("メモリ不足で保存処理ができません。", MB_ICONINFORMATION, 0);
        return NULL;
    }

    auto* lpDIB = static_cast<BYTE*>(::GlobalLock(hDIB));
    std::memcpy(lpDIB, &bi, sizeof bi);

    CPalette* pOldPalette = NULL;
    // GetDIBits fills the colour table from the palette of the context it is given, so this one
    // must be selected first; it is deselected again before it is deleted.
    if (pPalette) {
        pOldPalette = pDesktopDC->SelectPalette(pPalette, FALSE);
        pDesktopDC->RealizePalette();
    }

    int nLines = ::GetDIBits(hDesktopDC, static_cast<HBITMAP>(bitmap), 0, static_cast<UINT>(m_cyScreen),
        lpDIB + 40 + 4 * nColors, reinterpret_cast<BITMAPINFO*>(lpDIB), DIB_RGB_COLORS);

    if (pPalette) {
        pDesktopDC->SelectPalette(pOldPalette, TRUE);
        pPalette->DeleteObject();
        delete pPalette;
    }

    ::ReleaseDC(hWndDesktop, hDesktopDC);
    bitmap.DeleteObject();
    ::GlobalUnlock(hDIB);

    if (nLines == 0) {
        ::GlobalFree(hDIB);
        g_dwDIBSize = 0;
        memDC.DeleteDC();
        AfxMessageBox("メモリが不足です", MB_ICONINFORMATION, 0);
        return NULL;
    }

    auto* lpbi = static_cast<BITMAPINFOHEADER*>(::GlobalLock(hDIB));
    g_dwDIBSize = lpbi->biSizeImage + lpbi->biSize + g_dwColorTableSize;
    ::GlobalUnlock(hDIB);
    memDC.DeleteDC();
    return hDIB;
}

CPalette* CMainFrame::CreateSystemPalette(CDC* pDC, int nDefaultEntries)
{
    int nEntries = pDC->GetDeviceCaps(SIZEPALETTE);
    if (nEntries == 0)
        nEntries = nDefaultEntries;

    CPalette* pPalette = new CPalette;
    BOOL bCreated = FALSE;
    // LOGPALETTE has four bytes ahead of its four-byte entries, so 256 entries need 1028 bytes;
    // this allocates 1032.
    HGLOBAL hLogPal = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(nEntries + 2) * 4);
    if (hLogPal != NULL) {
        auto* pLogPal = static_cast<LOGPALETTE*>(::GlobalLock(hLogPal));
        if (pLogPal != NULL) {
            pLogPal->palVersion = 0x300;
            pLogPal->palNumEntries = static_cast<WORD>(nEntries);
            ::GetSystemPaletteEntries(pDC->GetSafeHdc(), 0, static_cast<UINT>(nEntries), pLogPal->palPalEntry);
            bCreated = pPalette->CreatePalette(pLogPal);
            ::GlobalUnlock(hLogPal);
        }
        ::GlobalFree(hLogPal);
    }
    // NULL does not stop CaptureScreen, which then converts without selecting a palette.
    if (!bCreated) {
        delete pPalette;
        return NULL;
    }
    return pPalette;
}
