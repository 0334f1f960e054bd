/*
 * Runs the system's ChooseColor dialog as a framework dialog. The constructor fills the
 * CHOOSECOLOR block, DoModal brackets the system call with the window creation hook so that the
 * new window is tied to this object, and the dialog hook then finds the object by its window and
 * calls OnInitDialog.
 */
#include "platform/framework/CColorDialog.h"

#include "platform/framework/WindowCreation.h"

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

COLORREF CColorDialog::clrSavedCustom[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), //
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), //
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), //
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), //
};

namespace {

// The framework's hook: the dialog window is the object's by now, and
// starts as every framework dialog does.
UINT AfxCommDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returning 0 leaves the message to the system dialog's own processing.
    if (message != WM_INITDIALOG)
        return 0;
    auto* dialog = DYNAMIC_DOWNCAST(CDialog, AfxFindAttachedWindow(hWnd));
    return dialog ? dialog->OnInitDialog() : TRUE;
}

}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CDialog(static_cast<LPCSTR>(nullptr), pParentWnd)
{
    m_cc = CHOOSECOLOR {};
    m_cc.lStructSize = sizeof(CHOOSECOLOR);
    m_cc.lpCustColors = clrSavedCustom;
    m_cc.Flags = dwFlags | CC_ENABLEHOOK;
    // Black is 0, the same as the default argument, so it cannot be told from "no colour given".
    if (clrInit != 0)
        m_cc.Flags |= CC_RGBINIT;
    m_cc.rgbResult = clrInit;
    m_cc.lpfnHook = AfxCommDlgProc;
}

int CColorDialog::DoModal()
{
    if (m_hWnd)
        return IDCANCEL;
    m_cc.hwndOwner = ownerWindow();
    afx::installCreateHook();
    CWnd* outer = afx::setWindowBeingCreated(this);
    BOOL bChosen = ::ChooseColor(&m_cc);
    afx::endWindowCreation(this, outer);
    // A window left attached would make the next DoModal return IDCANCEL at once.
    if (m_hWnd)
        UnsubclassWindow();
    return bChosen ? IDOK : IDCANCEL;
}

void CColorDialog::OnOK()
{
    // Default() is what lets the system end the dialog, so returning before it keeps the dialog
    // open after a failed exchange.
    if (!UpdateData(TRUE))
        return;
    Default();
}

void CColorDialog::OnCancel()
{
    Default();
}
