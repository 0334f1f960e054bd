// The private profile functions and their WIN.INI forms. Every call looks
// at the file afresh, so that a change made by anyone in between is seen.
#include "platform/kernel/Kernel.h"
#include "platform/kernel/ProfileFile.h"
#include "platform/kernel/TextBuffer.h"

#include <cstring>

using kernel::ProfileDocument;
using kernel::ProfileFile;

namespace {

constexpr const char* WinIni = "WIN.INI";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Decimal digits after optional blanks and a sign, up to the first other
// character, in the 16 bits of the result; no digits at all give 0.
UINT parseInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    return static_cast<UINT>(negative ? 0u - value : value);
}

// NUL-separated names ending in a second NUL. When they do not fit, the
// last one is cut and the list still ends in two NULs.
int copyNameList(const std::vector<std::string_view>& names, LPSTR buffer, int size)
{
    std::string list;
    for (std::string_view name : names) {
        list.append(name);
        list.push_back('\0');
    }
    auto capacity = static_cast<size_t>(size);
    if (list.empty()) {
        // An empty list is two NULs as well, where they fit.
        buffer[0] = '\0';
        if (capacity >= 2)
            buffer[1] = '\0';
        return 0;
    }
    if (list.size() + 1 <= capacity) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<int>(list.size());
    }
    if (capacity < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), capacity - 2);
    buffer[capacity - 2] = '\0';
    buffer[capacity - 1] = '\0';
    return size - 2;
}

std::string_view withoutTrailingBlanks(LPCSTR text)
{
    std::string_view view = text ? text : "";
    while (!view.empty() && isBlank(view.back()))
        view.remove_suffix(1);
    return view;
}

}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file)
{
    if (!section || !key || !file)
        return static_cast<UINT>(defaultValue);
    ProfileFile profile(file);
    if (profile.load() != ProfileFile::State::Loaded)
        return static_cast<UINT>(defaultValue);
    auto value = profile.document().value(section, key);
    return value ? parseInteger(*value) : static_cast<UINT>(defaultValue);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR file)
{
    if (!buffer || size < 1)
        return 0;
    ProfileFile profile(file ? file : "");
    bool loaded = profile.load() == ProfileFile::State::Loaded;
    const ProfileDocument& document = profile.document();
    if (!section)
        return copyNameList(document.sectionNames(), buffer, size);
    if (!key)
        return copyNameList(document.keyNames(section).value_or(std::vector<std::string_view> {}), buffer, size);
    if (loaded) {
        if (auto value = document.value(section, key))
            return kernel::copyToBuffer(*value, buffer, size);
    }
    return kernel::copyToBuffer(withoutTrailingBlanks(defaultValue), buffer, size);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    if (!file)
        return FALSE;
    // All three NULL asks to flush what is cached; nothing is.
    if (!section)
        return key || value ? FALSE : TRUE;
    if (!ProfileDocument::isWritableSection(section) || (key && !ProfileDocument::isWritableKey(key))
        || (key && value && !ProfileDocument::isWritableValue(value)))
        return FALSE;

    ProfileFile profile(file);
    if (!profile.isValid())
        return FALSE;
    // A file that exists but cannot be read is never replaced by a new one.
    ProfileFile::State state = profile.load();
    if (state == ProfileFile::State::Unreadable || state == ProfileFile::State::NotAFile)
        return FALSE;
    ProfileDocument& document = profile.editableDocument();
    if (!key) {
        if (!document.removeSection(section))
            return TRUE;
    } else if (!value) {
        if (!document.removeKey(section, key))
            return TRUE;
    } else {
        std::string before = document.text();
        document.setValue(section, key, value);
        if (state == ProfileFile::State::Loaded && document.text() == before)
            return TRUE;
    }
    return profile.save() ? TRUE : FALSE;
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue)
{
    return GetPrivateProfileInt(section, key, defaultValue, WinIni);
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size)
{
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, WinIni);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    return WritePrivateProfileString(section, key, value, WinIni);
}
