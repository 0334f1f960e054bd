// The text of a profile file as the lines it consists of. Every byte of
// the file is kept, so an edit rewrites only the line it is about and
// leaves comments, unknown and malformed lines exactly as they were.
//
// Names of sections and keys match without regard to ASCII case and
// surrounding blanks. Where a name occurs twice, the first occurrence
// counts: a key is looked for, and written, in the first section of its
// name only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel {

class ProfileDocument {
public:
    ProfileDocument() = default;
    explicit ProfileDocument(std::string_view text);

    // The key's value as a reader returns it: up to a NUL byte, without
    // surrounding blanks and without a pair of surrounding quotes.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
    // Each name once, in file order, in the spelling of its first occurrence.
    std::vector<std::string_view> sectionNames() const;
    std::optional<std::vector<std::string_view>> keyNames(std::string_view section) const;

    // Whether the text can be written as a section name, a key or a value
    // such that reading it back finds it.
    static bool isWritableSection(std::string_view section);
    static bool isWritableKey(std::string_view key);
    static bool isWritableValue(std::string_view value);

    // Replaces the key's line, or adds it after the last key of its
    // section, or adds the section at the end of the text.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key in its section; false when none was there.
    bool removeKey(std::string_view section, std::string_view key);
    // Removes every section of the name with all its lines.
    bool removeSection(std::string_view section);

    std::string text() const;

private:
    enum class LineKind : uint8_t { Blank, Section, Key, Other };
    struct Line {
        std::string bytes; // including the line end
        LineKind kind = LineKind::Other;
        size_t nameStart = 0;
        size_t nameLength = 0;
        size_t valueStart = 0;
        size_t valueLength = 0;
        std::string_view name() const { return std::string_view(bytes).substr(nameStart, nameLength); }
        std::string_view rawValue() const { return std::string_view(bytes).substr(valueStart, valueLength); }
        bool hasLineEnd() const { return !bytes.empty() && bytes.back() == '\n'; }
        std::string_view lineEnd() const
        {
            if (!hasLineEnd())
                return {};
            return bytes.size() >= 2 && bytes[bytes.size() - 2] == '\r' ? "\r\n" : "\n";
        }
    };
    struct Range {
        size_t begin; // the section's header line
        size_t end; // one past its last line
    };

    static Line parseLine(std::string bytes);
    std::optional<Range> findSection(std::string_view name, size_t from = 0) const;
    size_t sectionEnd(size_t header) const;
    std::optional<size_t> findKey(const Range& range, std::string_view key) const;
    size_t insertionPoint(const Range& range) const;
    std::vector<std::string_view> namesOf(LineKind kind, size_t begin, size_t end) const;
    std::string_view lineEnd() const;
    void insertLine(size_t index, std::string content);

    std::vector<Line> m_lines;
};

}
