/*
 * Wraps the messages of an edit control; a selection travels as one DWORD of two 16-bit halves.
 */
#include "platform/framework/CEdit.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CEdit::GetSel() const
{
    return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL, 0, 0));
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD selection = GetSel();
    // A selection from 3 to 7 arrives as 0x00070003.
    nStartChar = LOWORD(selection);
    nEndChar = HIWORD(selection);
}

// Uses the 16-bit form of EM_SETSEL: the scroll flag in wParam, both positions packed in lParam.
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    ::SendMessage(m_hWnd, EM_SETSEL, bNoScroll, static_cast<LPARAM>(dwSelection));
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    SetSel(static_cast<DWORD>(MAKELONG(nStartChar, nEndChar)), bNoScroll);
}

void CEdit::ReplaceSel(LPCSTR lpszNewText)
{
    ::SendMessage(m_hWnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(lpszNewText));
}

void CEdit::LimitText(int nChars)
{
    ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
}
