// Feeds arbitrary bytes to the profile functions as a file, then edits it
// through them and checks what must hold for any file: the text reads back
// byte for byte, a written value reads back, every line the edit is not
// about stays as it was, other keys keep their values, and the file on
// disk ends up as the edited text with nothing left beside it.
//
// Seeds are in fuzz/kernel/corpus; copy them to a scratch folder and run
//   kernel_profile_fuzzer -max_total_time=60 SCRATCH
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Module.h"
#include "platform/kernel/ProfileDocument.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using kernel::ProfileDocument;

namespace {

void check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "profile invariant broken: %s\n", what);
    std::abort();
}

std::string directory()
{
    static std::string path = [] {
        std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/orven-profile-fuzz-XXXXXX";
        check(::mkdtemp(pattern.data()) != nullptr, "temporary directory");
        check(kernel::setWindowsDirectory(pattern), "windows directory");
        return pattern;
    }();
    return path;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        size_t end = newline == std::string::npos ? text.size() : newline + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string trimmed(std::string text)
{
    size_t begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    size_t end = text.size();
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// What a reader must return for a value that was written.
std::string readForm(const std::string& value)
{
    std::string text = trimmed(value);
    if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0])
        text = text.substr(1, text.size() - 2);
    return text;
}

// A name or value as a C caller can pass it.
std::string cString(std::string text)
{
    return text.substr(0, text.find('\0'));
}

struct Pair {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// Every key's value as read, for the names listed in the document.
std::vector<Pair> readAll(const ProfileDocument& document)
{
    std::vector<Pair> pairs;
    for (auto section : document.sectionNames()) {
        for (auto key : document.keyNames(section).value_or(std::vector<std::string_view> {})) {
            auto value = document.value(section, key);
            pairs.push_back({ std::string(section), std::string(key),
                value ? std::optional<std::string>(std::string(*value)) : std::nullopt });
        }
    }
    return pairs;
}

bool sameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Old and new text differ only where a value was set: at most one old line
// (the key's, or the last line that gains its line end) and, in its place,
// the key's line, a section header and a blank line.
void checkSetChangedOnlyItsLines(const std::string& before, const std::string& after, const std::string& section,
    const std::string& key, const std::string& value)
{
    auto oldLines = linesOf(before);
    auto newLines = linesOf(after);
    size_t prefix = 0;
    while (prefix < oldLines.size() && prefix < newLines.size() && oldLines[prefix] == newLines[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < oldLines.size() - prefix && suffix < newLines.size() - prefix
        && oldLines[oldLines.size() - 1 - suffix] == newLines[newLines.size() - 1 - suffix])
        ++suffix;
    std::vector<std::string> removed(oldLines.begin() + prefix, oldLines.end() - suffix);
    std::vector<std::string> added(newLines.begin() + prefix, newLines.end() - suffix);
    check(removed.size() <= 1, "a set changed more than one old line");
    check(added.size() <= 4, "a set added more than a section");

    std::string keyLine = trimmed(key) + "=" + value;
    std::string header = "[" + trimmed(section) + "]";
    for (const std::string& line : added) {
        std::string content = line;
        while (!content.empty() && (content.back() == '\n' || content.back() == '\r'))
            content.pop_back();
        bool generated = content == keyLine || content == header || content.empty();
        bool completed = removed.size() == 1 && removed[0].back() != '\n' && line.rfind(removed[0], 0) == 0;
        check(generated || completed, "a set wrote a line it is not about");
    }
}

// Removal keeps the other lines in order: the new text is a subsequence.
void checkRemovalKeptOrder(const std::string& before, const std::string& after)
{
    auto oldLines = linesOf(before);
    auto newLines = linesOf(after);
    size_t next = 0;
    for (const std::string& line : oldLines) {
        if (next < newLines.size() && newLines[next] == line)
            ++next;
    }
    check(next == newLines.size(), "a removal changed a line it kept");
}

void checkOthersUnchanged(const std::vector<Pair>& before, const ProfileDocument& document, const std::string& section,
    const std::optional<std::string>& key)
{
    for (const Pair& pair : before) {
        if (sameName(trimmed(pair.section), trimmed(section)) && (!key || sameName(pair.key, trimmed(*key))))
            continue;
        auto value = document.value(pair.section, pair.key);
        auto now = value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
        check(now == pair.value, "an edit changed another key");
    }
}

// Any buffer size: the result fits, ends in its NUL (two for a name list)
// and nothing is written past the end.
void checkSmallBuffer(FuzzedDataProvider& input, const std::string& section, const std::string& key)
{
    int size = input.ConsumeIntegralInRange(1, 40);
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '#');
    const char* sections[] = { nullptr, section.c_str() };
    for (const char* name : sections) {
        const char* keyName = name ? key.c_str() : nullptr;
        for (const char* asked : { keyName, static_cast<const char*>(nullptr) }) {
            int length = GetPrivateProfileString(name, asked, "dflt", buffer.data(), size, "ORVEN.INI");
            check(length >= 0 && length < size && buffer[static_cast<size_t>(length)] == '\0', "result overruns");
            check(buffer[static_cast<size_t>(size)] == '#', "write past the buffer");
            if (!asked && size >= 2) {
                // Two NULs: after the last whole name, or at the very end of
                // a list that was cut.
                auto at = [&](int index) { return buffer[static_cast<size_t>(index)] == '\0'; };
                bool whole = length == 0 ? at(0) && at(1) : at(length - 1) && at(length);
                bool cut = length == size - 2 && at(size - 2) && at(size - 1);
                check(whole || cut, "name list end");
            }
            if (!name)
                break;
        }
    }
}

std::string pickName(FuzzedDataProvider& input, const std::vector<std::string_view>& names)
{
    if (!names.empty() && input.ConsumeBool())
        return std::string(names[input.ConsumeIntegralInRange<size_t>(0, names.size() - 1)]);
    return cString(input.ConsumeRandomLengthString(24));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = directory() + "/ORVEN.INI";
    FuzzedDataProvider input(data, size);
    std::string original = input.ConsumeRandomLengthString(1 << 17);

    ProfileDocument document(original);
    check(document.text() == original, "reading changed the text");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << original;

    for (int step = 0; step < 4 && input.remaining_bytes() > 0; ++step) {
        int action = input.ConsumeIntegralInRange(0, 2);
        std::string section = pickName(input, document.sectionNames());
        std::string key = pickName(input, document.keyNames(section).value_or(std::vector<std::string_view> {}));
        std::string value = cString(input.ConsumeRandomLengthString(64));
        auto valuesBefore = readAll(document);
        std::string before = document.text();

        if (action == 0) {
            bool writable = ProfileDocument::isWritableSection(section) && ProfileDocument::isWritableKey(key)
                && ProfileDocument::isWritableValue(value);
            BOOL written = WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), "ORVEN.INI");
            check(written == (writable ? TRUE : FALSE), "a write was refused or accepted wrongly");
            if (!writable)
                continue;
            document.setValue(section, key, value);
            auto read = document.value(section, key);
            check(read && *read == readForm(value), "the written value does not read back");
            std::vector<char> buffer(value.size() + 1);
            int length = GetPrivateProfileString(
                section.c_str(), key.c_str(), "", buffer.data(), static_cast<int>(buffer.size()), "ORVEN.INI");
            check(std::string(buffer.data(), static_cast<size_t>(length)) == readForm(value),
                "the written value does not read back from the file");
            GetPrivateProfileInt(section.c_str(), key.c_str(), -1, "ORVEN.INI");
            checkSetChangedOnlyItsLines(before, document.text(), section, key, value);
            checkOthersUnchanged(valuesBefore, document, section, key);
        } else if (action == 1) {
            if (!ProfileDocument::isWritableSection(section) || !ProfileDocument::isWritableKey(key))
                continue;
            check(WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, "ORVEN.INI"), "key removal");
            document.removeKey(section, key);
            check(!document.value(section, key), "a removed key still reads");
            checkRemovalKeptOrder(before, document.text());
            checkOthersUnchanged(valuesBefore, document, section, key);
        } else {
            if (!ProfileDocument::isWritableSection(section))
                continue;
            check(WritePrivateProfileString(section.c_str(), nullptr, nullptr, "ORVEN.INI"), "section removal");
            document.removeSection(section);
            check(!document.keyNames(section), "a removed section is still there");
            checkRemovalKeptOrder(before, document.text());
            checkOthersUnchanged(valuesBefore, document, section, std::nullopt);
        }
        check(readFile(path) == document.text(), "the file differs from the edited text");
        checkSmallBuffer(input, section, key);
    }

    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory()))
        ++entries;
    check(entries == 1, "a temporary file was left beside the profile");
    return 0;
}
