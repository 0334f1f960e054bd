// A string of UTF-8 bytes with the framework's operations. Lengths and
// positions count bytes, as they count bytes of a multi-byte string.
#pragma once

#include "platform/framework/AfxDefs.h"

#include <string>

class CString {
public:
    CString() = default;
    CString(const CString& other) = default;
    CString(CString&& other) noexcept = default;
    CString(LPCSTR text);
    CString(LPCSTR text, int length);
    CString(char ch, int repeat = 1);
    ~CString() = default;

    CString& operator=(const CString& other) = default;
    CString& operator=(CString&& other) noexcept = default;
    CString& operator=(LPCSTR text);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_data.size()); }
    BOOL IsEmpty() const { return m_data.empty(); }
    void Empty() { m_data.clear(); }
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);
    operator LPCSTR() const { return m_data.c_str(); }

    const CString& operator+=(const CString& text);
    const CString& operator+=(LPCSTR text);
    const CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    int Compare(LPCSTR text) const;
    int CompareNoCase(LPCSTR text) const;
    int Collate(LPCSTR text) const { return Compare(text); }

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(LPCSTR charSet) const;
    CString SpanExcluding(LPCSTR charSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    void TrimLeft();
    void TrimRight();

    int Find(char ch) const;
    int Find(LPCSTR sub) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR charSet) const;

    // Direct access to the bytes: the buffer holds at least minLength bytes
    // plus a terminating zero until ReleaseBuffer, which takes the length
    // from newLength or, when it is -1, from the terminating zero.
    LPSTR GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    LPSTR GetBufferSetLength(int newLength);
    void FreeExtra() { m_data.shrink_to_fit(); }

    // Loads string resource id of the application's resources; FALSE (and
    // the string left empty) when there is no such string.
    BOOL LoadString(UINT id);

    const std::string& str() const { return m_data; }

private:
    std::string m_data;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCSTR b);
bool operator!=(LPCSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);

// Replaces %1 (and %2) in the string resource id with the given texts.
void AFXAPI AfxFormatString1(CString& result, UINT id, LPCSTR text1);
void AFXAPI AfxFormatString2(CString& result, UINT id, LPCSTR text1, LPCSTR text2);
// The same for a format that is already text.
void AFXAPI AfxFormatStrings(CString& result, LPCSTR format, const LPCSTR* texts, int count);
