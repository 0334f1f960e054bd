// A dialog box on a template of the program's resources. DoModal runs it
// modally through the dialog manager and returns the value given to
// EndDialog. The dialog's messages go through its message map; its
// controls and background take the application's dialog colours.
#pragma once

#include "platform/framework/CWnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    // With no parent window, the application's main window owns the
    // dialog (and is disabled while it runs). -1 when the template does
    // not exist or the dialog cannot be created.
    virtual int DoModal();
    // A modeless dialog.
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);

    void EndDialog(int nResult);

    // Moves the members into the controls (UpdateData(FALSE)); TRUE lets
    // the dialog manager put the focus on the first control that takes it.
    virtual BOOL OnInitDialog();

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A modeless dialog handles its keyboard interface (Tab, Enter, Esc).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Reads and validates the controls; ends with IDOK only when that
    // succeeds.
    virtual void OnOK();
    virtual void OnCancel();

    // The application's dialog colours for the background, static texts,
    // buttons and message boxes; edit controls keep the system colours.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    // The window that owns the dialog: the parent given, or the main
    // window; always a top-level one.
    HWND ownerWindow() const;
    static HWND activePopupOf(HWND owner);

    LPCSTR m_lpDialogTemplate = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend BOOL AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    bool m_bModal = false;
};

// The dialog procedure through which the framework's dialogs start.
BOOL AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog colours of the task that runs now, as SetDialogBkColor set
// them: sets the colours into hDC and returns the background brush for
// dialog backgrounds, static texts, buttons and message boxes; NULL for
// other kinds or when no colours were set.
HBRUSH AFXAPI AfxDialogCtlColor(HDC hDC, UINT nCtlColor);
