// The width of the drawing tool in use: the pen's, or the marker's while
// the marker is on. Three presets end the dialog at once; the scroll bar
// and the edit box give any width from 1 to 64, read when OK is pressed.
#pragma once

#include "platform/framework/CDialog.h"
#include "platform/framework/CScrollBar.h"

class CPenWidthDlg : public CDialog {
public:
    CPenWidthDlg(CWnd* pParent = NULL);

    CScrollBar m_sbWidth;
    UINT m_nWidth = 0;
    BOOL m_bMarker = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnThin();
    afx_msg void OnMedium();
    afx_msg void OnThick();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()

private:
    void EndWithPreset(UINT nPenWidth, UINT nMarkerWidth);
};
