#include "capture/CutoutDlg.h"

#include "capture/BitmapFile.h"
#include "capture/PackedDib.h"
#include "capture/PrintPage.h"
#include "platform/framework/CClientDC.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CWinApp.h"
#include "platform/kernel/Kernel.h"
#include "res/resource.h"

#include <algorithm>
#include <cstring>

namespace {

// Line steps move the preview by one pixel, page steps by this many.
constexpr int kPageStep = 8;

constexpr const char* kNoMemory = "メモリ不足で処理ができません。";
constexpr const char* kNoMemoryToSave = "メモリ不足で保存処理ができません。";
constexpr const char* kMemoryShort = "メモリが不足です";
constexpr const char* kNoPicture = "切り取った画像がありません。";

// The position a scroll code asks for, from the bar's current one.
int scrolledPosition(UINT nSBCode, UINT nPos, int pos, int max)
{
    switch (nSBCode) {
    case SB_LINEUP:
        return pos - 1;
    case SB_LINEDOWN:
        return pos + 1;
    case SB_PAGEUP:
        return pos - kPageStep;
    case SB_PAGEDOWN:
        return pos + kPageStep;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return static_cast<int16_t>(nPos);
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return max;
    default:
        return pos;
    }
}

}

BEGIN_MESSAGE_MAP(CCutoutDlg, CDialog)
ON_BN_CLICKED(IDC_CUT_PRINT, OnPrint)
ON_BN_CLICKED(IDC_CUT_SAVE, OnSave)
ON_WM_PAINT()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CCutoutDlg::CCutoutDlg()
    : CDialog(IDD_CUTOUT)
{
}

void CCutoutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PREVIEW_HSCROLL, m_sbHorz);
    DDX_Control(pDX, IDC_PREVIEW_VSCROLL, m_sbVert);
    DDX_Text(pDX, IDC_ZOOM, m_nZoom);
    DDV_MinMaxUInt(pDX, m_nZoom, 10, 999);
}

BOOL CCutoutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CaptureRegion();

    CRect rcPreview;
    GetDlgItem(IDC_PREVIEW)->GetWindowRect(&rcPreview);
    m_cxPreview = static_cast<int16_t>(rcPreview.Width());
    m_cyPreview = static_cast<int16_t>(rcPreview.Height());

    ShowBarIfNeeded(m_sbHorz, m_cxCut, m_cxPreview);
    ShowBarIfNeeded(m_sbVert, m_cyCut, m_cyPreview);
    m_sbHorz.SetScrollPos(0, TRUE);
    m_sbVert.SetScrollPos(0, TRUE);

    UpdateData(FALSE);
    if (m_bAutoCopy)
        CopyToClipboard();
    return TRUE;
}

// A direction in which the region fits the frame keeps its bar hidden.
void CCutoutDlg::ShowBarIfNeeded(CScrollBar& bar, int16_t nCut, int16_t nPreview)
{
    if (nCut <= nPreview)
        return;
    bar.SetScrollRange(0, nCut - nPreview, TRUE);
    bar.ShowScrollBar(TRUE);
}

void CCutoutDlg::CaptureRegion()
{
    // The column at right and the row at bottom are not part of the region.
    int16_t left = std::min(m_ptCutStart.x, m_ptCutEnd.x);
    int16_t top = std::min(m_ptCutStart.y, m_ptCutEnd.y);
    m_cxCut = static_cast<int16_t>(std::max(m_ptCutStart.x, m_ptCutEnd.x) - left);
    m_cyCut = static_cast<int16_t>(std::max(m_ptCutStart.y, m_ptCutEnd.y) - top);

    HWND hDesktop = ::GetDesktopWindow();
    HDC hScreen = ::GetDC(hDesktop);
    CDC* pScreen = CDC::FromHandle(hScreen);

    // A size of 0 is no failure here: the bitmap is then 1 x 1.
    m_bitmap.DeleteObject();
    if (!m_bitmap.CreateCompatibleBitmap(pScreen, m_cxCut, m_cyCut)) {
        AfxMessageBox(kNoMemory, MB_ICONINFORMATION);
        ::ReleaseDC(hDesktop, hScreen);
        return;
    }
    CDC dcMem;
    dcMem.CreateCompatibleDC(pScreen);
    CBitmap* pOldBitmap = dcMem.SelectObject(&m_bitmap);
    dcMem.BitBlt(0, 0, m_cxCut, m_cyCut, pScreen, left, top, SRCCOPY);
    dcMem.SelectObject(pOldBitmap);

    CopySystemPalette(pScreen);
    if (!AllocateDIB()) {
        ::ReleaseDC(hDesktop, hScreen);
        return;
    }
    int nRows = FetchDIBits(pScreen);
    ::ReleaseDC(hDesktop, hScreen);
    if (nRows == 0) {
        ::GlobalFree(m_hDIB);
        m_hDIB = nullptr;
        AfxMessageBox(kMemoryShort, MB_ICONINFORMATION);
    }
}

// Only palette displays get a copy; unlike the whole-screen capture there
// is no substitute count for a palette size of 0.
void CCutoutDlg::CopySystemPalette(CDC* pScreen)
{
    if (!(pScreen->GetDeviceCaps(RASTERCAPS) & RC_PALETTE))
        return;
    UINT nEntries = static_cast<UINT>(pScreen->GetDeviceCaps(SIZEPALETTE));
    HLOCAL hRecord = ::LocalAlloc(LMEM_ZEROINIT, static_cast<UINT>((nEntries + 2) * 4));
    if (!hRecord)
        return;
    auto* pRecord = static_cast<LOGPALETTE*>(::LocalLock(hRecord));
    pRecord->palVersion = 0x300;
    pRecord->palNumEntries = static_cast<WORD>(nEntries);
    ::GetSystemPaletteEntries(pScreen->GetSafeHdc(), 0, nEntries, pRecord->palPalEntry);
    m_palette.DeleteObject();
    m_palette.CreatePalette(pRecord);
    ::LocalUnlock(hRecord);
    ::LocalFree(hRecord);
}

// The block with its header in place, at the depth of the region's bitmap.
BOOL CCutoutDlg::AllocateDIB()
{
    BITMAP bm {};
    m_bitmap.GetObject(sizeof bm, &bm);
    BITMAPINFOHEADER header = PackedDibHeader(m_cxCut, m_cyCut, bm.bmPlanes, bm.bmBitsPixel);
    m_dwHeaderSize = PackedDibColorTableSize(header) + sizeof(BITMAPINFOHEADER);
    m_hDIB = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, header.biSizeImage + m_dwHeaderSize);
    if (!m_hDIB) {
        AfxMessageBox(kNoMemoryToSave, MB_ICONINFORMATION);
        return FALSE;
    }
    std::memcpy(::GlobalLock(m_hDIB), &header, sizeof header);
    ::GlobalUnlock(m_hDIB);
    return TRUE;
}

// The rows copied; asking for 0 rows yields 0. The graphics system writes
// the colour table.
int CCutoutDlg::FetchDIBits(CDC* pScreen)
{
    auto* pDIB = static_cast<BYTE*>(::GlobalLock(m_hDIB));
    CPalette* pOldPalette = nullptr;
    if (m_palette.GetSafeHandle()) {
        pOldPalette = pScreen->SelectPalette(&m_palette, FALSE);
        pScreen->RealizePalette();
    }
    int nRows = ::GetDIBits(pScreen->GetSafeHdc(), m_bitmap, 0, static_cast<UINT>(m_cyCut), pDIB + m_dwHeaderSize,
        reinterpret_cast<BITMAPINFO*>(pDIB), DIB_RGB_COLORS);
    if (pOldPalette)
        pScreen->SelectPalette(pOldPalette, TRUE);
    ::GlobalUnlock(m_hDIB);
    return nRows;
}

void CCutoutDlg::DrawPreview()
{
    CWnd* pPreview = GetDlgItem(IDC_PREVIEW);
    CDC* pDC = pPreview ? pPreview->GetDC() : nullptr;
    if (pDC && m_hDIB) {
        int x = 0;
        int w = m_cxCut;
        if (m_cxCut > m_cxPreview) {
            x = m_sbHorz.GetScrollPos();
            w = m_cxPreview;
        }
        // The rows are stored bottom-up and the source counts from the
        // bottom row: position p shows the rows p to p + h - 1 from the top.
        int y = 0;
        int h = m_cyCut;
        if (m_cyCut > m_cyPreview) {
            y = m_cyCut - m_sbVert.GetScrollPos() - m_cyPreview;
            h = m_cyPreview;
        }
        auto* pDIB = static_cast<BYTE*>(::GlobalLock(m_hDIB));
        CPalette* pOldPalette = nullptr;
        if (m_palette.GetSafeHandle()) {
            pOldPalette = pDC->SelectPalette(&m_palette, FALSE);
            pDC->RealizePalette();
        }
        pDC->StretchDIBits(0, 0, w, h, x, y, w, h, pDIB + m_dwHeaderSize, reinterpret_cast<BITMAPINFO*>(pDIB),
            DIB_RGB_COLORS, SRCCOPY);
        if (pOldPalette)
            pDC->SelectPalette(pOldPalette, TRUE);
        ::GlobalUnlock(m_hDIB);
    }
    if (pDC)
        pPreview->ReleaseDC(pDC);
}

void CCutoutDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawPreview();
}

void CCutoutDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    ScrollPreview(m_sbHorz, m_cxCut - m_cxPreview, nSBCode, nPos, pScrollBar);
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CCutoutDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    ScrollPreview(m_sbVert, m_cyCut - m_cyPreview, nSBCode, nPos, pScrollBar);
    CDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}

// The bar's range keeps the position from going below 0. The zoom field is
// left alone: a zoom typed but not yet accepted stays as typed.
void CCutoutDlg::ScrollPreview(CScrollBar& bar, int nMax, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    int nFrom = (pScrollBar ? *pScrollBar : bar).GetScrollPos();
    int nTo = scrolledPosition(nSBCode, nPos, nFrom, nMax);
    bar.SetScrollPos(std::min(nTo, nMax), TRUE);
    DrawPreview();
}

// The clipboard gets copies: the dialog keeps its own picture, and what
// it hands over belongs to the clipboard from then on.
void CCutoutDlg::CopyToClipboard()
{
    if (!m_hDIB)
        return;
    CClientDC dcClient(this);
    CBitmap bitmapCopy;
    MakeBitmapCopy(dcClient, bitmapCopy);
    CPalette paletteCopy;
    if (m_palette.GetSafeHandle())
        MakePaletteCopy(paletteCopy);

    // Problems with the clipboard are not the user's: the copies are
    // dropped and the clipboard stays as it was.
    HGLOBAL hCopy = MakeDIBCopy();
    if (!hCopy)
        return;
    if (!::OpenClipboard(m_hWnd)) {
        ::GlobalFree(hCopy);
        return;
    }
    ::EmptyClipboard();
    ::SetClipboardData(CF_DIB, hCopy);
    ::SetClipboardData(CF_BITMAP, reinterpret_cast<HANDLE>(bitmapCopy.Detach()));
    if (paletteCopy.GetSafeHandle())
        ::SetClipboardData(CF_PALETTE, reinterpret_cast<HANDLE>(paletteCopy.Detach()));
    ::CloseClipboard();
}

void CCutoutDlg::MakeBitmapCopy(CDC& dcClient, CBitmap& copy)
{
    CDC dcSource;
    CDC dcCopy;
    dcSource.CreateCompatibleDC(&dcClient);
    dcCopy.CreateCompatibleDC(&dcClient);
    copy.CreateDiscardableBitmap(&dcClient, m_cxCut, m_cyCut);
    CBitmap* pOldSource = dcSource.SelectObject(&m_bitmap);
    CBitmap* pOldCopy = dcCopy.SelectObject(&copy);
    dcCopy.BitBlt(0, 0, m_cxCut, m_cyCut, &dcSource, 0, 0, SRCCOPY);
    dcSource.SelectObject(pOldSource);
    dcCopy.SelectObject(pOldCopy);
}

// The whole block as the system reports its size, which may exceed the
// picture, in memory the clipboard can share.
HGLOBAL CCutoutDlg::MakeDIBCopy() const
{
    DWORD dwSize = ::GlobalSize(m_hDIB);
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, dwSize);
    if (!hCopy)
        return nullptr;
    std::memcpy(::GlobalLock(hCopy), ::GlobalLock(m_hDIB), dwSize);
    ::GlobalUnlock(hCopy);
    ::GlobalUnlock(m_hDIB);
    return hCopy;
}

void CCutoutDlg::MakePaletteCopy(CPalette& copy) const
{
    WORD nEntries = 0;
    m_palette.GetObject(sizeof nEntries, &nEntries);
    HLOCAL hRecord = ::LocalAlloc(LMEM_ZEROINIT, static_cast<UINT>((nEntries + 2) * 4));
    if (!hRecord)
        return;
    auto* pRecord = static_cast<LOGPALETTE*>(::LocalLock(hRecord));
    m_palette.GetPaletteEntries(0, nEntries, pRecord->palPalEntry);
    pRecord->palVersion = 0x300;
    pRecord->palNumEntries = nEntries;
    copy.CreatePalette(pRecord);
    ::LocalUnlock(hRecord);
    ::LocalFree(hRecord);
}

BOOL CCutoutDlg::HasPicture()
{
    if (m_hDIB)
        return TRUE;
    AfxMessageBox(kNoPicture, MB_ICONINFORMATION);
    return FALSE;
}

// The dialog keeps its picture whatever becomes of the file.
void CCutoutDlg::OnSave()
{
    if (!HasPicture())
        return;
    auto* lpbi = static_cast<BITMAPINFOHEADER*>(::GlobalLock(m_hDIB));
    DWORD dwDIBBytes = lpbi->biSizeImage + m_dwHeaderSize;
    ::GlobalUnlock(m_hDIB);
    SaveBitmapFile("orvencut.bmp", this, m_hDIB, dwDIBBytes, m_dwHeaderSize);
}

// A zoom that fails validation has been reported and has the focus.
void CCutoutDlg::OnPrint()
{
    if (!HasPicture() || !UpdateData(TRUE))
        return;
    PrintCutout(m_hDIB, m_nZoom);
}

void CCutoutDlg::OnDestroy()
{
    CDialog::OnDestroy();
    if (m_hDIB) {
        ::GlobalFree(m_hDIB);
        m_hDIB = nullptr;
    }
    m_bitmap.DeleteObject();
    m_palette.DeleteObject();
}
