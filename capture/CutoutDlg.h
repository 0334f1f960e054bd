// The cut-out dialog: the region chosen with the rubber band, copied from
// the screen when the dialog opens, previewed at its real size with scroll
// bars, put on the clipboard when the setting asks for it, and saved or
// printed with a zoom on request. It ends only through "終了".
#pragma once

#include "platform/framework/CBitmap.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CPalette.h"
#include "platform/framework/CScrollBar.h"

class CDC;
class CDataExchange;

class CCutoutDlg : public CDialog {
public:
    CCutoutDlg();

    CScrollBar m_sbHorz;
    CScrollBar m_sbVert;
    UINT m_nZoom = 100;
    POINT m_ptCutStart {};
    POINT m_ptCutEnd {};
    HGLOBAL m_hDIB = nullptr;
    CBitmap m_bitmap;
    CPalette m_palette;
    int16_t m_cxCut = 0;
    int16_t m_cyCut = 0;
    DWORD m_dwHeaderSize = 0;
    int16_t m_cxPreview = 0;
    int16_t m_cyPreview = 0;
    BOOL m_bAutoCopy = FALSE;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnPrint();
    afx_msg void OnSave();
    afx_msg void OnPaint();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void CaptureRegion();
    void CopySystemPalette(CDC* pScreen);
    BOOL AllocateDIB();
    int FetchDIBits(CDC* pScreen);
    void CopyToClipboard();
    void DrawPreview();
    void ScrollPreview(CScrollBar& bar, int nMax, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void ShowBarIfNeeded(CScrollBar& bar, int16_t nCut, int16_t nPreview);
    void MakeBitmapCopy(CDC& dcClient, CBitmap& copy);
    void MakePaletteCopy(CPalette& copy) const;
    HGLOBAL MakeDIBCopy() const;
    // Saving and printing need a picture; without one the user is told so.
    BOOL HasPicture();
};
