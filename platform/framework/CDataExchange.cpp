/*
 * Moves values between a dialog's controls and variables: m_bSaveAndValidate TRUE reads and checks
 * the controls, FALSE fills them. Each exchange prepares its control through CDataExchange, which
 * records it as the last one, and the checks rely on that record. A check must therefore directly
 * follow the exchange of its own control. Rejected input shows a message and ends in Fail, which
 * moves the focus to the recorded control and throws, so later exchanges do not run.
 */
#include "platform/framework/CDataExchange.h"

#include "platform/framework/CException.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"

#include <cstdio>
#include <string>

namespace {

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

enum class Signedness { Unsigned, Signed };

// Reads a decimal number with blanks around it; false when the text is
// not one or the number lies outside [minimum, maximum].
bool parseNumber(const CString& text, Signedness signedness, long long minimum, long long maximum, long long& value)
{
    const char* p = text;
    while (isBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+') {
        ++p;
    } else if (*p == '-') {
        // Any minus sign is refused for an unsigned value, even "-0".
        if (signedness == Signedness::Unsigned)
            return false;
        negative = true;
        ++p;
    }
    // At least one digit is needed, so empty text, blanks alone or a lone sign fail.
    if (*p < '0' || *p > '9')
        return false;
    long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // Stopping here keeps the sum far from overflowing, however many digits follow. 4294967295
        // still passes, and the caller's narrower limits are applied at the end.
        if (magnitude > 0xFFFFFFFFLL)
            return false;
    }
    while (isBlank(*p))
        ++p;
    // Anything left over makes the text invalid: "12 " passes, while "12a" and "1 2" do not.
    if (*p)
        return false;
    value = negative ? -magnitude : magnitude;
    return value >= minimum && value <= maximum;
}

CString windowText(HWND hWnd)
{
    CString text;
    // The buffer needs one character more for the closing null; ReleaseBuffer then cuts the string
    // back to the text.
    int length = ::GetWindowTextLength(hWnd);
    ::GetWindowText(hWnd, text.GetBufferSetLength(length + 1), length + 1);
    text.ReleaseBuffer();
    return text;
}

void exchangeNumber(
    CDataExchange* pDX, int nIDC, Signedness signedness, long long minimum, long long maximum, long long& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (!hWnd)
        return;
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        if (!parseNumber(windowText(hWnd), signedness, minimum, maximum, parsed)) {
            AfxMessageBox(AFX_TEXT_PARSE_INT, MB_OK, AFX_IDP_PARSE_INT);
            // Fail throws, so the assignment below is reached only with a valid number.
            pDX->Fail();
        }
        value = parsed;
    } else {
        ::SetWindowText(hWnd, std::to_string(value).c_str());
    }
}

template<class T>
void exchangeValue(CDataExchange* pDX, int nIDC, Signedness signedness, long long minimum, long long maximum, T& value)
{
    // Widening to long long lets one routine serve every type here, from -32768 up to 4294967295.
    // If the control is missing, the old value comes back unchanged; if the text is bad, the
    // exception leaves the variable alone.
    long long wide = static_cast<long long>(value);
    exchangeNumber(pDX, nIDC, signedness, minimum, maximum, wide);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<T>(wide);
}

[[noreturn]] void failRange(CDataExchange* pDX, long long minimum, long long maximum)
{
    std::string low = std::to_string(minimum);
    std::string high = std::to_string(maximum);
    // These point into low and high, which must stay alive until the prompt is formatted.
    LPCSTR bounds[] = { low.c_str(), high.c_str() };
    CString prompt;
    AfxFormatStrings(prompt, AFX_TEXT_PARSE_INT_RANGE, bounds, 2);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_INT_RANGE);
    pDX->Fail();
}

// Value and limits share one type, so the comparison never mixes signed and unsigned. Both limits
// are themselves allowed.
template<class T> void validateRange(CDataExchange* pDX, T value, T minimum, T maximum)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    if (value < minimum || value > maximum)
        failRange(pDX, static_cast<long long>(minimum), static_cast<long long>(maximum));
}

bool isRadioButton(HWND hWnd)
{
    char name[16] = {};
    ::GetClassName(hWnd, name, sizeof name);
    // The low four bits of a button's style hold its type; the other bits are flags that would
    // spoil the comparison.
    DWORD kind = static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE)) & 0x0F;
    return CString(name).CompareNoCase("BUTTON") == 0 && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

// The variable holds the position of the checked button within its group, counted from 0: with the
// third of three buttons checked it becomes 2. nIDC must name the first control of the group.
template<class T> void exchangeRadio(CDataExchange* pDX, int nIDC, T& value)
{
    HWND first = pDX->PrepareCtrl(nIDC);
    if (!first)
        return;
    // Stays -1 when no button is checked. When filling, -1 matches no position and so clears every
    // button.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND hWnd = first; hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        // WS_GROUP marks the start of the next group. The first control normally carries it too,
        // so it is exempt.
        if (hWnd != first && (::GetWindowLong(hWnd, GWL_STYLE) & WS_GROUP))
            break;
        // Other controls among the buttons are passed over without counting, so they do not shift
        // the positions.
        if (!isRadioButton(hWnd))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(hWnd, BM_GETCHECK, 0, 0) != 0)
                value = static_cast<T>(index);
        } else {
            ::SendMessage(hWnd, BM_SETCHECK, index == value ? 1 : 0, 0);
        }
        ++index;
    }
}

template<class T> void exchangeCheck(CDataExchange* pDX, int nIDC, T& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (!hWnd)
        return;
    // The states are 0 clear, 1 checked and 2 indeterminate. When filling, a value outside these,
    // such as 3 or -1, shows as clear.
    if (pDX->m_bSaveAndValidate)
        value = static_cast<T>(::SendMessage(hWnd, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(hWnd, BM_SETCHECK, value >= 0 && value <= 2 ? value : 0, 0);
}

}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate)
    , m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWnd = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    // A missing control leaves the earlier record as it was; the null result tells the exchange to
    // do nothing.
    if (hWnd) {
        m_hWndLastControl = hWnd;
        m_bEditLastControl = FALSE;
    }
    return hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWnd = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which resets the flag.
    if (hWnd)
        m_bEditLastControl = TRUE;
    return hWnd;
}

void CDataExchange::Fail()
{
    if (m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
        // The dialog is asked first because WM_NEXTDLGCTL also keeps its default button right;
        // SetFocus is used only if the focus did not arrive.
        if (m_pDlgWnd && m_pDlgWnd->m_hWnd)
            ::SendMessage(m_pDlgWnd->m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
        if (::GetFocus() != m_hWndLastControl)
            ::SetFocus(m_hWndLastControl);
        // Only an edit control has text to select, hence the flag set by PrepareEditCtrl.
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    }
    AfxThrowUserException();
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // The control is attached at the first exchange, in either direction; later ones find the
    // window in place and leave it.
    if (rControl.m_hWnd)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (hWnd)
        rControl.SubclassWindow(hWnd);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    // Held to 16 bits although UINT is wider: 65535 is accepted, 65536 refused.
    exchangeValue(pDX, nIDC, Signedness::Unsigned, 0, 0xFFFF, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int16_t& value)
{
    exchangeValue(pDX, nIDC, Signedness::Signed, -32768, 32767, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    // Same limits as int16_t, so 40000 is refused although an int could hold it.
    exchangeValue(pDX, nIDC, Signedness::Signed, -32768, 32767, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    exchangeValue(pDX, nIDC, Signedness::Unsigned, 0, 0xFF, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    exchangeValue(pDX, nIDC, Signedness::Unsigned, 0, 0xFFFFFFFFLL, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (!hWnd)
        return;
    // Text is taken as it stands, empty included; DDV_MaxChars can limit its length.
    if (pDX->m_bSaveAndValidate)
        value = windowText(hWnd);
    else
        ::SetWindowText(hWnd, value);
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    exchangeCheck(pDX, nIDC, value);
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int16_t& value)
{
    exchangeCheck(pDX, nIDC, value);
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    exchangeRadio(pDX, nIDC, value);
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int16_t& value)
{
    exchangeRadio(pDX, nIDC, value);
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    validateRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    validateRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    validateRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, LONG value, LONG minVal, LONG maxVal)
{
    validateRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    validateRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        // Exactly nChars characters are still accepted.
        if (value.GetLength() > nChars) {
            std::string count = std::to_string(nChars);
            LPCSTR texts[] = { count.c_str() };
            CString prompt;
            AfxFormatStrings(prompt, AFX_TEXT_PARSE_STRING_SIZE, texts, 1);
            AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
            pDX->Fail();
        }
    } else if (pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, nChars, 0);
    }
}
