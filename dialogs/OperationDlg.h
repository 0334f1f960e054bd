// The operation dialog: where the strip sits, three behaviour switches,
// the optional buttons of both strips, and the ways to go on: continue,
// save the settings, minimise or end the program. It works on copies of
// the frame's settings, which the caller sets before DoModal and reads
// afterwards; the two button masks are rebuilt from the check boxes when
// the dialog's window goes, whatever ended it.
#pragma once

#include "platform/framework/CDialog.h"
#include "platform/framework/CScrollBar.h"

class COperationDlg : public CDialog {
public:
    // Results besides IDOK ("終　了") and IDCANCEL.
    enum { IDR_CONFIRM = 10, IDR_SAVE_SETTINGS = 11, IDR_MINIMIZE = 12 };

    COperationDlg(CWnd* pParent = NULL);

    uint16_t m_wStartButtons = 0;
    uint16_t m_wPenButtons = 0;
    int16_t m_cxScreen = 0;
    CScrollBar m_sbPosition;
    BOOL m_bPenBtnClear;
    BOOL m_bPenBtnColor;
    BOOL m_bPenBtnCut;
    BOOL m_bToolEraseMode;
    BOOL m_bPenBtnEraser;
    BOOL m_bPenBtnWidth;
    BOOL m_bPenBtnPage;
    BOOL m_bPenBtnPrint;
    BOOL m_bPenBtnSave;
    BOOL m_bPenBtnWhiteboard;
    BOOL m_bRButton;
    BOOL m_bSaveOnExit;
    BOOL m_bStartBtnClear;
    BOOL m_bStartBtnColor;
    BOOL m_bStartBtnCut;
    BOOL m_bStartBtnWidth;
    BOOL m_bStartBtnPrint;
    BOOL m_bStartBtnSave;
    int16_t m_nPoint;
    UINT m_nPosition;
    BOOL m_bClipboardCopy;
    BOOL m_bPenBtnMarker;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnConfirm();
    afx_msg void OnSaveSettings();
    afx_msg void OnMinimize();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void MasksToCheckBoxes();
    void CheckBoxesToMasks();
    void EndWithResult(int nResult);
};
