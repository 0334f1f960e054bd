// The system's colour dialog (ChooseColor) as a framework dialog: its
// messages go through the object's message map while it runs. Every
// colour dialog of the program shares one table of 16 custom colours.
#pragma once

#include "platform/commdlg/CommDlg.h"
#include "platform/framework/CDialog.h"

class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    // The initial colour is selected unless it is black (0); the flags
    // are CC_ flags of the caller's own.
    CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = NULL);

    // IDOK when a colour was chosen, IDCANCEL otherwise.
    int DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLOR m_cc;
    static COLORREF clrSavedCustom[16];

protected:
    // The system dialog ends itself on OK and cancel.
    void OnOK() override;
    void OnCancel() override;
};
