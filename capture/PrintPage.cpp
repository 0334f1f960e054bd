/*
 * Prints a packed DIB on a single page, for the whole screen or a cut-out region. Both entry
 * points show the print dialog, take a printer DC from it, measure the page, compute a rectangle
 * and pass it to PrintDIBPage, which sends the document. They differ in ownership and in the
 * colour table: the snapshot path frees its block and relies on g_dwColorTableSize matching it,
 * while the cut-out path leaves the block to its caller and derives the size from the header.
 */
#include "capture/PrintPage.h"

#include "capture/CaptureGlobals.h"
#include "platform/kernel/Kernel.h"

namespace {

// The bytes of a packed DIB's colour table, by its depth.
DWORD ColorTableSizeOf(const BITMAPINFOHEADER* pHeader)
{
    const DWORD dwColors = pHeader->biBitCount <= 8 ? DWORD(1) << pHeader->biBitCount : 0;
    return dwColors * sizeof(RGBQUAD);
}

}

PAGEPLACE PlaceScreenOnPage(int nHorzRes, int nVertRes, int nLogPixelsX, int nLogPixelsY, int cxScreen, int cyScreen)
{
    PAGEPLACE place;
    place.cx = nHorzRes * 4 / 5;
    // Computed in double because the product of height, width and resolution can exceed an int. A
    // 1024 x 768 screen on a 2400 x 3300 page at 300 dpi becomes 1920 x 1440.
    place.cy = int(double(cyScreen) * place.cx * nLogPixelsY / (double(cxScreen) * nLogPixelsX));
    place.x = nHorzRes / 10;
    place.y = (nVertRes - place.cy) / 2;
    // On that page centring gives 930, which is cut to 240; a picture taller than the page gives a
    // negative y, which stays.
    if (place.y > place.x)
        place.y = place.x;
    return place;
}

PAGEPLACE PlaceCutoutOnPage(int nHorzRes, int nVertRes, int cxCut, int cyCut, UINT nZoom)
{
    const int nMargin = nHorzRes / 16;
    const int cxMax = nHorzRes - nMargin;
    const int cyMax = nVertRes - nMargin;
    LONG cx = cxCut > cxMax ? cxMax : cxCut;
    LONG cy = cyCut > cyMax ? cyMax : cyCut;
    // The zoom comes after the limit, so it can push the picture past the page: a width cut to
    // 2250 becomes 4500 at 200.
    if (nZoom != 0 && nZoom != 100) {
        cx = cx * LONG(nZoom) / 100;
        cy = cy * LONG(nZoom) / 100;
    } else {
        cx = cx + 1;
        cy = cy + 1;
    }
    return { nMargin, nMargin, int(cx), int(cy) };
}

int PrintStretchMode(int nNumColors)
{
    return nNumColors > 2 ? COLORONCOLOR : BLACKONWHITE;
}

UINT PrintZoom(const DEVMODE* pDevMode, UINT nZoom)
{
    // Without a device mode the scale counts as 0, so the dialog's zoom applies.
    const int nScale = pDevMode ? pDevMode->dmScale : 0;
    return nScale != 0 && nScale != 100 ? UINT(nScale) : nZoom;
}

void PrintDIBPage(CDC& dc, HGLOBAL hDIB, DWORD dwColorTableSize, const PAGEPLACE& place, int cxSource, int cySource,
    int nStretchMode)
{
    DOCINFO docInfo;
    docInfo.cbSize = 10;
    docInfo.lpszDocName = NULL;
    docInfo.lpszOutput = NULL;
    dc.StartDoc(&docInfo);
    dc.StartPage();
    auto* lpDIB = static_cast<BYTE*>(::GlobalLock(hDIB));
    const DWORD dwBitsOffset = reinterpret_cast<BITMAPINFOHEADER*>(lpDIB)->biSize + dwColorTableSize;
    dc.SetStretchBltMode(nStretchMode);
    dc.StretchDIBits(place.x, place.y, place.cx, place.cy, 0, 0, cxSource, cySource, lpDIB + dwBitsOffset,
        reinterpret_cast<BITMAPINFO*>(lpDIB), DIB_RGB_COLORS, SRCCOPY);
    dc.EndPage();
    dc.EndDoc();
    ::GlobalUnlock(hDIB);
}

BOOL PrintScreenSnapshot(CPrintDialog& dlg, HGLOBAL hDIB, int cxScreen, int cyScreen)
{
    if (dlg.DoModal() != IDOK) {
        ::GlobalFree(hDIB);
        return FALSE;
    }
    HDC hDC = dlg.GetPrinterDC();
    if (hDC == NULL) {
        ::GlobalFree(hDIB);
        return FALSE;
    }
    dlg.BeginWaitCursor();
    CDC dc;
    dc.Attach(hDC);
    const int nHorzRes = dc.GetDeviceCaps(HORZRES);
    const int nVertRes = dc.GetDeviceCaps(VERTRES);
    const int nLogPixelsX = dc.GetDeviceCaps(LOGPIXELSX);
    const int nLogPixelsY = dc.GetDeviceCaps(LOGPIXELSY);
    const int nNumColors = dc.GetDeviceCaps(NUMCOLORS);
    const PAGEPLACE place = PlaceScreenOnPage(nHorzRes, nVertRes, nLogPixelsX, nLogPixelsY, cxScreen, cyScreen);
    PrintDIBPage(dc, hDIB, g_dwColorTableSize, place, cxScreen, cyScreen, PrintStretchMode(nNumColors));
    // Detached first so that the CDC destructor does not delete the DC a second time.
    dc.Detach();
    ::DeleteDC(hDC);
    dlg.EndWaitCursor();
    ::GlobalFree(hDIB);
    return TRUE;
}

void PrintCutout(HGLOBAL hDIB, UINT nZoom)
{
    CPrintDialog dlg(FALSE, PRINT_DIALOG_FLAGS);
    // Without a picture there is nothing to print.
    auto* pHeader = hDIB ? static_cast<const BITMAPINFOHEADER*>(::GlobalLock(hDIB)) : NULL;
    if (pHeader == NULL)
        return;
    const int cxCut = int(pHeader->biWidth), cyCut = int(pHeader->biHeight);
    // The sizes are copied out here so that the block need not stay locked while the dialog is
    // open.
    const DWORD dwColorTableSize = ColorTableSizeOf(pHeader);
    ::GlobalUnlock(hDIB);
    if (dlg.DoModal() != IDOK)
        return;
    HDC hDC = dlg.GetPrinterDC();
    if (hDC == NULL)
        return;
    dlg.BeginWaitCursor();
    CDC dc;
    dc.Attach(hDC);
    const int nHorzRes = dc.GetDeviceCaps(HORZRES);
    const int nVertRes = dc.GetDeviceCaps(VERTRES);
    const int nNumColors = dc.GetDeviceCaps(NUMCOLORS);
    LPDEVMODE pDevMode = dlg.GetDevMode();
    const UINT nPrintZoom = PrintZoom(pDevMode, nZoom);
    // GetDevMode left the block locked; it is unlocked only after PrintZoom has read the scale.
    if (pDevMode)
        ::GlobalUnlock(dlg.m_pd.hDevMode);
    const PAGEPLACE place = PlaceCutoutOnPage(nHorzRes, nVertRes, cxCut, cyCut, nPrintZoom);
    PrintDIBPage(dc, hDIB, dwColorTableSize, place, cxCut, cyCut, PrintStretchMode(nNumColors));
    dc.Detach();
    ::DeleteDC(hDC);
    dlg.EndWaitCursor();
}
