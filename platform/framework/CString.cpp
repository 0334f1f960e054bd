/*
 * Implements a byte string over one std::string, taking null text as empty and clamping or
 * ignoring positions out of range. Left, Right and the span functions reduce to Mid, which does
 * the clamping. Code that writes through GetBuffer must call ReleaseBuffer before the length can
 * be relied on again. The format functions load a resource string and then share one routine that
 * fills in the numbered places.
 */
#include "platform/framework/CString.h"

#include "platform/framework/CWinApp.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstring>

namespace {

std::string textOf(LPCSTR text)
{
    return text ? std::string(text) : std::string();
}

// Changes ASCII letters alone and ignores the locale, so the bytes of multi-byte UTF-8 characters
// stay intact.
char asciiUpper(char ch)
{
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

char asciiLower(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

// strcmp promises only the sign of its result; this makes it exactly -1, 0 or 1.
int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

}

CString::CString(LPCSTR text)
    : m_data(textOf(text))
{
}

CString::CString(LPCSTR text, int length)
{
    // The length is an upper limit, and an earlier zero byte ends the text: "abcdef" with 3 gives
    // "abc", "ab" with 3 gives "ab".
    if (text && length > 0)
        m_data.assign(text, strnlen(text, static_cast<size_t>(length)));
}

CString::CString(char ch, int repeat)
{
    if (repeat > 0)
        m_data.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(LPCSTR text)
{
    // The text is copied before the old bytes are replaced, so it may point into this string.
    m_data = textOf(text);
    return *this;
}

CString& CString::operator=(char ch)
{
    m_data.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    // An index equal to the length is outside too, and reads as 0.
    if (index < 0 || index >= GetLength())
        return 0;
    return m_data[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        m_data[static_cast<size_t>(index)] = ch;
}

const CString& CString::operator+=(const CString& text)
{
    m_data += text.m_data;
    return *this;
}

const CString& CString::operator+=(LPCSTR text)
{
    m_data += textOf(text);
    return *this;
}

const CString& CString::operator+=(char ch)
{
    m_data += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, LPCSTR b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(LPCSTR a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, char b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(char a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

int CString::Compare(LPCSTR text) const
{
    return sign(strcmp(m_data.c_str(), text ? text : ""));
}

int CString::CompareNoCase(LPCSTR text) const
{
    const char* a = m_data.c_str();
    const char* b = text ? text : "";
    for (;; ++a, ++b) {
        // Compared as unsigned, so that bytes from 0x80 up sort after ASCII, as in strcmp.
        auto ca = static_cast<unsigned char>(asciiLower(*a));
        auto cb = static_cast<unsigned char>(asciiLower(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both texts ended together. A shorter text differs earlier, by its terminating zero: "ab"
        // against "ABC" gives -1.
        if (!ca)
            return 0;
    }
}

CString CString::Mid(int first) const
{
    // A negative start means the whole string. A start past the end gives a negative count, which
    // the other overload turns into 0.
    return Mid(first, GetLength() - std::max(first, 0));
}

CString CString::Mid(int first, int count) const
{
    // The start is clamped first because the limit for the count depends on it: Mid(3, 10) of
    // "hello" becomes start 3, count 2 and yields "lo".
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_data.substr(static_cast<size_t>(first), static_cast<size_t>(count)).c_str());
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    // Clamped before the subtraction, so that asking for more than there is gives the whole
    // string.
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCSTR charSet) const
{
    // Takes the leading run of bytes found in the set; a null set gives an empty string.
    return Left(static_cast<int>(strspn(m_data.c_str(), charSet ? charSet : "")));
}

CString CString::SpanExcluding(LPCSTR charSet) const
{
    // Takes the bytes before the first one found in the set; a null set stops nowhere, so the text
    // is returned whole.
    return Left(static_cast<int>(strcspn(m_data.c_str(), charSet ? charSet : "")));
}

void CString::MakeUpper()
{
    std::transform(m_data.begin(), m_data.end(), m_data.begin(), asciiUpper);
}

void CString::MakeLower()
{
    std::transform(m_data.begin(), m_data.end(), m_data.begin(), asciiLower);
}

void CString::MakeReverse()
{
    std::reverse(m_data.begin(), m_data.end());
}

void CString::TrimLeft()
{
    auto first = std::find_if_not(m_data.begin(), m_data.end(), isBlank);
    m_data.erase(m_data.begin(), first);
}

void CString::TrimRight()
{
    while (!m_data.empty() && isBlank(m_data.back()))
        m_data.pop_back();
}

int CString::Find(char ch) const
{
    size_t at = m_data.find(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR sub) const
{
    // A null or empty text is found at position 0.
    size_t at = m_data.find(textOf(sub));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    size_t at = m_data.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCSTR charSet) const
{
    // A null or empty set matches nothing and gives -1.
    size_t at = m_data.find_first_of(textOf(charSet));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

LPSTR CString::GetBuffer(int minLength)
{
    // Growing appends zero bytes, and GetLength reports the larger size until ReleaseBuffer. A
    // longer string is not cut.
    if (minLength > GetLength())
        m_data.resize(static_cast<size_t>(minLength));
    return m_data.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(strnlen(m_data.c_str(), m_data.size()));
    // The length can shrink here but not grow, so a value beyond the buffer leaves the size as it
    // is.
    m_data.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

LPSTR CString::GetBufferSetLength(int newLength)
{
    m_data.resize(static_cast<size_t>(std::max(newLength, 0)));
    return m_data.data();
}

BOOL CString::LoadString(UINT id)
{
    // A string resource of the 16-bit system holds at most 255 bytes; the
    // buffer leaves room for longer UTF-8 texts.
    char buffer[1024];
    int length = ::LoadString(AfxGetResourceHandle(), id, buffer, sizeof buffer);
    // A resource string without text counts as missing too.
    if (length <= 0) {
        Empty();
        return FALSE;
    }
    m_data.assign(buffer, static_cast<size_t>(length));
    return TRUE;
}

bool operator==(const CString& a, const CString& b)
{
    // Compares the full length, including bytes after an embedded zero; the overloads for plain
    // text stop at the first zero.
    return a.str() == b.str();
}

bool operator==(const CString& a, LPCSTR b)
{
    return a.Compare(b) == 0;
}

bool operator==(LPCSTR a, const CString& b)
{
    return b.Compare(a) == 0;
}

bool operator!=(const CString& a, const CString& b)
{
    return !(a == b);
}

bool operator!=(const CString& a, LPCSTR b)
{
    return !(a == b);
}

bool operator!=(LPCSTR a, const CString& b)
{
    return !(a == b);
}

bool operator<(const CString& a, const CString& b)
{
    // The orderings use Compare, so they go by byte value and not by language rules.
    return a.Compare(b) < 0;
}

bool operator>(const CString& a, const CString& b)
{
    return a.Compare(b) > 0;
}

bool operator<=(const CString& a, const CString& b)
{
    return a.Compare(b) <= 0;
}

bool operator>=(const CString& a, const CString& b)
{
    return a.Compare(b) >= 0;
}

void AFXAPI AfxFormatStrings(CString& result, LPCSTR format, const LPCSTR* texts, int count)
{
    // Collected separately because the format or a text may point into result, which is replaced
    // at the end.
    std::string out;
    for (const char* p = format ? format : ""; *p; ++p) {
        // Places run from %1 to %9, and %1 takes the first text. One without a text is copied as
        // it stands: "%1 of %3" with "2" and "5" gives "2 of %3".
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            int index = p[1] - '1';
            if (index < count) {
                out += textOf(texts[index]);
                ++p;
                continue;
            }
        }
        out += *p;
    }
    result = out.c_str();
}

void AFXAPI AfxFormatString1(CString& result, UINT id, LPCSTR text1)
{
    CString format;
    // A missing resource leaves the format empty, so the result becomes empty as well.
    format.LoadString(id);
    AfxFormatStrings(result, format, &text1, 1);
}

void AFXAPI AfxFormatString2(CString& result, UINT id, LPCSTR text1, LPCSTR text2)
{
    CString format;
    format.LoadString(id);
    LPCSTR texts[] = { text1, text2 };
    AfxFormatStrings(result, format, texts, 2);
}
