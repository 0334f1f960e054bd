// Dialog data exchange: DoDataExchange of a dialog calls the DDX_ and
// DDV_ functions below, which move values between members and controls in
// the direction CDataExchange::m_bSaveAndValidate says. A value that
// cannot be read, or lies outside its range, is reported to the user in a
// message box; the control gets the focus (an edit control with its text
// selected) and the exchange stops (UpdateData returns FALSE).
#pragma once

#include "platform/framework/CString.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control with that id, which later failures refer to.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focuses the last prepared control and stops the exchange (throws
    // CUserException, which UpdateData catches).
    [[noreturn]] void Fail();

    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Messages of failed reads and ranges.
#define AFX_TEXT_PARSE_INT "整数を入力してください。"
#define AFX_TEXT_PARSE_INT_RANGE "%1 から %2 迄の整数を入力してください。"
#define AFX_TEXT_PARSE_STRING_SIZE "%1 文字以内で入力してください。"

// Binds a control of the dialog to a control object (once).
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Edit text as numbers: unsigned values accept blanks before and after
// the digits and no sign but '+'; signed ones '+' or '-'. A value that
// does not fit the type (UINT and WORD: 16 bits unsigned; short: 16 bits
// signed; int: 16 bits signed, as the program's int (which is also LONG
// here, so 32-bit signed values have no overload of their own); DWORD: 32
// bits unsigned) fails with "整数を入力してください。".
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int16_t& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);

// Check boxes: 0 unchecked, 1 checked, 2 indeterminate.
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int16_t& value);
// A group of radio buttons starting at nIDC: the index of the checked one,
// -1 when none is checked.
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int16_t& value);

// Ranges, checked only when reading: "%1 から %2 迄の整数を入力してください。"
// with the bounds, exclamation icon.
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, LONG value, LONG minVal, LONG maxVal);
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
