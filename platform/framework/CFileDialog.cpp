/*
 * Fills an OPENFILENAME whose pointers lead into the object's own buffers and strings, and lets
 * the system's save dialog work on it. DoModal must run before the getters tell the user's choice,
 * since they read the path and the offsets left in that record. Before that, the offsets are zero.
 */
#include "platform/framework/CFileDialog.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
    LPCSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn {}
    , m_bOpenFileDialog(bOpenFileDialog)
{
    m_pParentWnd = pParentWnd;
    // At most 259 characters are copied into the zeroed 260-byte buffer, so the name stays
    // terminated; a longer one is cut.
    if (lpszFileName)
        std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
    if (lpszDefExt)
        m_strDefExt = lpszDefExt;
    // The text "A|*.A" becomes "A", NUL, "*.A", NUL, NUL.
    if (lpszFilter) {
        std::string filter = lpszFilter;
        for (char& c : filter) {
            if (c == '|')
                c = '\0';
        }
        // Two NULs end the list however the filter was written.
        filter.push_back('\0');
        filter.push_back('\0');
        m_strFilter = std::move(filter);
    }
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.Flags = dwFlags;
    // These pointers stay good only while m_strDefExt and m_strFilter are left unchanged.
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strDefExt);
    m_ofn.lpstrFilter = lpszFilter ? m_strFilter.c_str() : nullptr;
}

int CFileDialog::DoModal()
{
    // Only the save dialog exists; an open dialog cannot be shown yet.
    if (m_bOpenFileDialog)
        return -1;
    m_ofn.hwndOwner = ownerWindow();
    return ::GetSaveFileName(&m_ofn) ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return m_ofn.lpstrFile;
}

CString CFileDialog::GetFileName() const
{
    return m_ofn.lpstrFile + m_ofn.nFileOffset;
}

CString CFileDialog::GetFileExt() const
{
    return m_ofn.nFileExtension ? CString(m_ofn.lpstrFile + m_ofn.nFileExtension) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    // For "C:\A\PIC.BMP" the name starts at 5 and the extension at 9, so 9 - 5 - 1 = 3 characters
    // remain: "PIC". The 1 drops the dot.
    int length = m_ofn.nFileExtension ? static_cast<int>(m_ofn.nFileExtension - m_ofn.nFileOffset) - 1 : name.GetLength();
    return name.Left(length);
}
