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

// Writes keys one after the other until one fails; the file keeps what
// was written before (each write replaces the file whole, never part of
// it), and no later key is tried.
class SettingsWriter {
public:
    explicit SettingsWriter(CWinApp* pApp)
        : m_pApp(pApp)
    {
    }

    // Integers are 16 bits wide in the program, and written as such.
    void writeInt(LPCSTR lpszSection, LPCSTR lpszKey, int nValue)
    {
        if (m_bOk)
            m_bOk = m_pApp->WriteProfileInt(lpszSection, lpszKey, static_cast<int16_t>(nValue));
    }

    void writeColor(LPCSTR lpszSection, LPCSTR lpszKey, COLORREF crColor)
    {
        if (m_bOk)
            m_bOk = m_pApp->WriteProfileString(lpszSection, lpszKey, colorText(crColor));
    }

    BOOL ok() const { return m_bOk; }

private:
    CWinApp* m_pApp;
    BOOL m_bOk = TRUE;
};

constexpr LPCSTR kWriteFailed = "設定ファイル ORVEN.INI に書き込めませんでした。\n設定の保存は完了していません。";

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

BOOL CMainFrame::SaveSettings()
{
    SettingsWriter writer(AfxGetApp());

    writer.writeInt(kSettings, "Size", m_nPenWidth);
    writer.writeInt(kSettings, "Marker Size", m_nMarkerWidth);
    writer.writeColor(kSettings, "Color", m_crPenColor);
    writer.writeInt(kSettings, "RButton", m_bRButton);
    writer.writeInt(kSettings, "Point", m_nPoint);
    writer.writeInt(kSettings, "Starting Button", m_wStartButtons);
    writer.writeInt(kSettings, "Penmode Button", m_wPenButtons);
    writer.writeInt(kSettings, "Position", m_nPosition);
    writer.writeInt(kSettings, "Tool Erase Mode", m_bToolEraseMode);
    writer.writeInt(kSettings, "Clipboard Copy", m_bClipboardCopy);
    writer.writeInt(kSettings, "Version", kFileVersion);

    for (int n = 1; n <= 16; ++n)
        writer.writeColor(kCustomColors, customColorKey(n), m_acrCustomColors[n - 1]);

    if (!writer.ok())
        AfxMessageBox(kWriteFailed, MB_ICONINFORMATION);
    return writer.ok();
}
