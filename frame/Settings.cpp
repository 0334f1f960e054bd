// ORVEN.INI: read once when the frame is built, written only when the user
// asks for it in the operation dialog.
#include "frame/MainFrame.h"
#include "platform/framework/CWinApp.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace {

constexpr LPCSTR kSettings = "Settings";
constexpr LPCSTR kCustomColors = "Custom Colors";
constexpr int16_t kFileVersion = 310;
constexpr COLORREF kDefaultPenColor = RGB(0, 0, 0);
constexpr COLORREF kDefaultCustomColor = RGB(255, 255, 255);

// Text values are read into a buffer of this many characters, terminator
// included.
constexpr size_t kProfileBufferSize = 260;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A colour as the C library's "%lx" conversion reads it into a 32-bit
// unsigned long: blanks skipped, an optional sign and 0x prefix, then hex
// digits up to the first other character. Nothing when no digit starts
// the text, since the conversion then stores nothing.
std::optional<COLORREF> parseColorText(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')
        && hexDigit(text[i + 2]) >= 0)
        i += 2;
    if (i >= text.size() || hexDigit(text[i]) < 0)
        return std::nullopt;
    uint32_t value = 0;
    for (; i < text.size() && hexDigit(text[i]) >= 0; ++i)
        value = (value << 4) | static_cast<uint32_t>(hexDigit(text[i]));
    return negative ? 0u - value : value;
}

CString colorText(COLORREF crColor)
{
    char szText[16];
    std::snprintf(szText, sizeof szText, "%06lx", static_cast<unsigned long>(crColor));
    return CString(szText);
}

CString customColorKey(int n)
{
    char szKey[16];
    std::snprintf(szKey, sizeof szKey, "Color%02d", n);
    return CString(szKey);
}

COLORREF readColor(CWinApp* pApp, LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszDefault, COLORREF crFallback)
{
    CString strText = pApp->GetProfileString(lpszSection, lpszKey, lpszDefault);
    std::string_view text = strText.str();
    return parseColorText(text.substr(0, kProfileBufferSize - 1)).value_or(crFallback);
}

// Integers are 16 bits wide in the program, and written as such.
void writeInt(CWinApp* pApp, LPCSTR lpszSection, LPCSTR lpszKey, int nValue)
{
    pApp->WriteProfileInt(lpszSection, lpszKey, static_cast<int16_t>(nValue));
}

}

void CMainFrame::LoadSettings()
{
    CWinApp* pApp = AfxGetApp();

    m_nPenWidth = static_cast<int16_t>(pApp->GetProfileInt(kSettings, "Size", 3));
    m_nMarkerWidth = static_cast<int16_t>(pApp->GetProfileInt(kSettings, "Marker Size", 5));

    m_crPenColor = readColor(pApp, kSettings, "Color", "000000", kDefaultPenColor);

    m_bRButton = static_cast<BOOL>(pApp->GetProfileInt(kSettings, "RButton", 0));
    m_wStartButtons = pApp->GetProfileInt(kSettings, "Starting Button", 0);
    m_wPenButtons = pApp->GetProfileInt(kSettings, "Penmode Button", 255);

    // Files older than 3.10 lack the marker button: every pen-mode bit
    // moves up to the next button, and the marker comes on.
    auto nVersion = static_cast<int16_t>(pApp->GetProfileInt(kSettings, "Version", 0));
    if (nVersion < kFileVersion)
        m_wPenButtons = static_cast<uint16_t>((m_wPenButtons << 1) | 1);

    m_nPoint = pApp->GetProfileInt(kSettings, "Point", 0);
    if (m_nPoint > 1)
        m_nPoint = 0;

    m_nPosition = static_cast<int16_t>(pApp->GetProfileInt(kSettings, "Position", 0));

    m_bToolEraseMode = static_cast<BOOL>(pApp->GetProfileInt(kSettings, "Tool Erase Mode", 0));
    m_bClipboardCopy = static_cast<BOOL>(pApp->GetProfileInt(kSettings, "Clipboard Copy", 0));

    for (int n = 1; n <= 16; ++n)
        m_acrCustomColors[n - 1] = readColor(pApp, kCustomColors, customColorKey(n), "FFFFFF", kDefaultCustomColor);
}

void CMainFrame::SaveSettings()
{
    CWinApp* pApp = AfxGetApp();

    writeInt(pApp, kSettings, "Size", m_nPenWidth);
    writeInt(pApp, kSettings, "Marker Size", m_nMarkerWidth);
    pApp->WriteProfileString(kSettings, "Color", colorText(m_crPenColor));
    writeInt(pApp, kSettings, "RButton", m_bRButton);
    writeInt(pApp, kSettings, "Point", m_nPoint);
    writeInt(pApp, kSettings, "Starting Button", m_wStartButtons);
    writeInt(pApp, kSettings, "Penmode Button", m_wPenButtons);
    writeInt(pApp, kSettings, "Position", m_nPosition);
    writeInt(pApp, kSettings, "Tool Erase Mode", m_bToolEraseMode);
    writeInt(pApp, kSettings, "Clipboard Copy", m_bClipboardCopy);
    writeInt(pApp, kSettings, "Version", kFileVersion);

    for (int n = 1; n <= 16; ++n)
        pApp->WriteProfileString(kCustomColors, customColorKey(n), colorText(m_acrCustomColors[n - 1]));
}
