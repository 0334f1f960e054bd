// The framework's file dialog over the system's save-file dialog. The
// filter is written with '|' between its texts ("Bitmaps (*.BMP)|*.BMP||");
// with no parent window the application's main window owns the dialog.
#pragma once

#include "platform/commdlg/CommDlg.h"
#include "platform/framework/CDialog.h"

#include <string>

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = NULL, LPCSTR lpszFileName = NULL,
        DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = NULL, CWnd* pParentWnd = NULL);

    // IDOK with the chosen name, IDCANCEL when the user cancelled (or the
    // dialog failed: CommDlgExtendedError says why).
    int DoModal() override;

    CString GetPathName() const; // the full path
    CString GetFileName() const; // the name with its extension
    CString GetFileExt() const; // the extension without the dot
    CString GetFileTitle() const; // the name without its extension

    OPENFILENAME m_ofn;

protected:
    BOOL m_bOpenFileDialog;
    char m_szFileName[260] = {};
    char m_szFileTitle[64] = {};
    // The filter with NULs in place of '|', kept whole: a CString ends at
    // its first NUL.
    std::string m_strFilter;
    CString m_strDefExt;
};
