// The system's print dialog, or its print set-up dialog alone. For
// printing it asks for a device context (PD_RETURNDC), which the caller
// takes with GetPrinterDC and deletes itself. The device mode and names
// the dialog hands back belong to this object and go with it.
#pragma once

#include "platform/commdlg/CommDlg.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CString.h"

class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    CPrintDialog(BOOL bPrintSetupOnly,
        DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
        CWnd* pParentWnd = NULL);
    ~CPrintDialog() override;

    PRINTDLG m_pd;

    // IDOK when the user confirmed, IDCANCEL when cancelled or failed.
    int DoModal() override;
    // The default printer's settings without a dialog.
    BOOL GetDefaults();

    // The device context the dialog made; NULL when none was asked for or made.
    HDC GetPrinterDC() const;
    // A locked view of the device mode the dialog returned, or NULL.
    LPDEVMODE GetDevMode() const;
    CString GetDeviceName() const;
    CString GetDriverName() const;
    CString GetPortName() const;
    int GetCopies() const;
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }

private:
    CString nameAt(size_t field) const;
};
