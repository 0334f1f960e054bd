/*
 * Splits profile text into lines, sorts each into blank, section, key or other, and answers
 * lookups and edits on that list. A line keeps its bytes and the offsets of its name and value, so
 * joining the bytes gives the text back. A lookup finds a section header, takes the lines up to
 * the next header as its range and searches them for the key. Edits pass new or changed lines
 * through the same parser, which keeps bytes and offsets in step. Names and values are returned as
 * views into the lines, so an edit may invalidate them.
 */
#include "platform/kernel/ProfileDocument.h"

#include "platform/kernel/TextBuffer.h"

#include <algorithm>

namespace kernel {

namespace {

    // LF is not in the set because lines are split at it; a stray CR counts as a blank.
    bool isBlank(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    }

    std::string_view trimmed(std::string_view text)
    {
        while (!text.empty() && isBlank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && isBlank(text.back()))
            text.remove_suffix(1);
        return text;
    }

    // Without a NUL, find gives npos and substr returns the whole text.
    std::string_view beforeNul(std::string_view text)
    {
        return text.substr(0, text.find('\0'));
    }

    bool isQuote(char c)
    {
        return c == '"' || c == '\'';
    }

    bool hasLineBreak(std::string_view text)
    {
        return text.find_first_of("\r\n") != std::string_view::npos;
    }

}

// Each line keeps its LF: "a=1\nb" becomes "a=1\n" and "b". A final LF starts no further line, and
// empty text gives no lines.
ProfileDocument::ProfileDocument(std::string_view text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
        m_lines.push_back(parseLine(std::string(text.substr(start, end - start))));
        start = end;
    }
}

// Stores the bytes first and then records offsets into them. Offsets stay right when a line is
// moved within the vector, where views into a short string would not.
ProfileDocument::Line ProfileDocument::parseLine(std::string bytes)
{
    Line line;
    line.bytes = std::move(bytes);
    std::string_view content(line.bytes);
    if (!content.empty() && content.back() == '\n')
        content.remove_suffix(1);
    if (!content.empty() && content.back() == '\r')
        content.remove_suffix(1);

    std::string_view body = trimmed(content);
    if (body.empty()) {
        line.kind = LineKind::Blank;
        return line;
    }
    auto offsetOf = [&](std::string_view part) { return static_cast<size_t>(part.data() - line.bytes.data()); };
    // Without a closing bracket the line stays Other, so it does not end the section above it.
    // Text after the first bracket that closes is ignored: "[a] x" is section a.
    if (body.front() == '[') {
        size_t close = body.find(']');
        if (close == std::string_view::npos)
            return line;
        std::string_view name = trimmed(body.substr(1, close - 1));
        line.kind = LineKind::Section;
        // "[]" is still a header and ends the section before it, though its empty name is not
        // listed.
        line.nameStart = name.empty() ? 0 : offsetOf(name);
        line.nameLength = name.size();
        return line;
    }
    // Only a semicolon at the front makes a comment; in "a=1;x" the value is "1;x".
    if (body.front() == ';')
        return line;
    // The first equals sign divides the line, so "a=b=c" is key a with value "b=c".
    size_t equals = body.find('=');
    if (equals == std::string_view::npos)
        return line;
    std::string_view key = trimmed(body.substr(0, equals));
    if (key.empty())
        return line;
    std::string_view value = trimmed(body.substr(equals + 1));
    line.kind = LineKind::Key;
    line.nameStart = offsetOf(key);
    line.nameLength = key.size();
    // In " a = 1" the name starts at 1 and the value at 5. An empty value starts just after the
    // equals sign, at most at the end of the bytes, which substr still accepts.
    line.valueStart = value.empty() ? offsetOf(body) + equals + 1 : offsetOf(value);
    line.valueLength = value.size();
    return line;
}

size_t ProfileDocument::sectionEnd(size_t header) const
{
    size_t index = header + 1;
    while (index < m_lines.size() && m_lines[index].kind != LineKind::Section)
        ++index;
    return index;
}

// Stored names are trimmed, so the wanted name is trimmed too. `from` lets removeSection carry on
// from where it last erased.
std::optional<ProfileDocument::Range> ProfileDocument::findSection(std::string_view name, size_t from) const
{
    name = trimmed(name);
    for (size_t index = from; index < m_lines.size(); ++index) {
        const Line& line = m_lines[index];
        if (line.kind == LineKind::Section && equalsIgnoringCase(line.name(), name))
            return Range { index, sectionEnd(index) };
    }
    return std::nullopt;
}

std::optional<size_t> ProfileDocument::findKey(const Range& range, std::string_view key) const
{
    key = trimmed(key);
    for (size_t index = range.begin + 1; index < range.end; ++index) {
        const Line& line = m_lines[index];
        if (line.kind == LineKind::Key && equalsIgnoringCase(line.name(), key))
            return index;
    }
    return std::nullopt;
}

// A key with nothing after the equals sign gives an empty view, while a missing section or key
// gives nullopt.
std::optional<std::string_view> ProfileDocument::value(std::string_view section, std::string_view key) const
{
    auto range = findSection(section);
    if (!range)
        return std::nullopt;
    auto index = findKey(*range, key);
    if (!index)
        return std::nullopt;
    // Cut at the NUL before trimming, so blanks in front of the NUL go as well. Quotes come off
    // last, which keeps the blanks inside them; a lone quote character stays.
    std::string_view text = trimmed(beforeNul(m_lines[*index].rawValue()));
    if (text.size() >= 2 && isQuote(text.front()) && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return text;
}

std::vector<std::string_view> ProfileDocument::namesOf(LineKind kind, size_t begin, size_t end) const
{
    std::vector<std::string_view> names;
    for (size_t index = begin; index < end; ++index) {
        const Line& line = m_lines[index];
        if (line.kind != kind)
            continue;
        // A name that a caller cannot ask for, or that would end the list
        // early, is not listed.
        std::string_view name = line.name();
        if (name.empty() || name.find('\0') != std::string_view::npos)
            continue;
        bool seen
            = std::any_of(names.begin(), names.end(), [&](auto known) { return equalsIgnoringCase(known, name); });
        if (!seen)
            names.push_back(name);
    }
    return names;
}

std::vector<std::string_view> ProfileDocument::sectionNames() const
{
    return namesOf(LineKind::Section, 0, m_lines.size());
}

// A missing section gives nullopt, a section without keys an empty list.
std::optional<std::vector<std::string_view>> ProfileDocument::keyNames(std::string_view section) const
{
    auto range = findSection(section);
    if (!range)
        return std::nullopt;
    return namesOf(LineKind::Key, range->begin + 1, range->end);
}

// A closing bracket would end the name early: "a]b" would be read back as "a".
bool ProfileDocument::isWritableSection(std::string_view section)
{
    return section.find(']') == std::string_view::npos && !hasLineBreak(section);
}

// Refuses what parseLine would read differently: a leading bracket or semicolon, or an equals sign
// inside the name. Line breaks are looked for in the untrimmed key, as trimming would hide a CR at
// its edge.
bool ProfileDocument::isWritableKey(std::string_view key)
{
    std::string_view name = trimmed(key);
    return !name.empty() && name.front() != '[' && name.front() != ';' && name.find('=') == std::string_view::npos
        && !hasLineBreak(key);
}

bool ProfileDocument::isWritableValue(std::string_view value)
{
    return !hasLineBreak(value);
}

size_t ProfileDocument::insertionPoint(const Range& range) const
{
    // After the section's last key; in a section without keys after its
    // last line that is not blank, so that blank lines stay between sections.
    size_t lastKey = 0;
    size_t lastFilled = range.begin;
    for (size_t index = range.begin + 1; index < range.end; ++index) {
        if (m_lines[index].kind == LineKind::Key)
            lastKey = index;
        if (m_lines[index].kind != LineKind::Blank)
            lastFilled = index;
    }
    // Zero can stand for no key, because a key's index is past its header and so at least 1. For
    // "[a]", "x=1", a blank line and "[b]" the result is 2, ahead of the blank line.
    return (lastKey ? lastKey : lastFilled) + 1;
}

std::string_view ProfileDocument::lineEnd() const
{
    // New lines end as the file's lines already do, and in CR LF when none
    // has ended yet.
    for (const Line& line : m_lines) {
        if (line.hasLineEnd())
            return line.lineEnd();
    }
    return "\r\n";
}

// Inserts before `index`, which may equal the number of lines to append. The line end is chosen
// before any line changes.
void ProfileDocument::insertLine(size_t index, std::string content)
{
    std::string end(lineEnd());
    // A last line without its line end gets one, or the new line would join it.
    if (index > 0 && !m_lines[index - 1].hasLineEnd()) {
        Line& previous = m_lines[index - 1];
        previous = parseLine(previous.bytes + end);
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), parseLine(content + end));
}

// Expects texts that passed the isWritable checks, as nothing is refused here. The value is stored
// as given, but the blanks around the key are dropped.
void ProfileDocument::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::string keyLine = std::string(trimmed(key)) + "=" + std::string(value);
    auto range = findSection(section);
    if (!range) {
        // A blank line sets the new section apart, except in an empty document or after a line
        // that is already blank. "x=1" alone becomes "x=1", a blank line, the header and the key,
        // each ending in CR LF.
        if (!m_lines.empty() && m_lines.back().kind != LineKind::Blank)
            insertLine(m_lines.size(), "");
        insertLine(m_lines.size(), "[" + std::string(trimmed(section)) + "]");
        insertLine(m_lines.size(), std::move(keyLine));
        return;
    }
    if (auto index = findKey(*range, key)) {
        Line& line = m_lines[*index];
        // The line's own ending is kept, even if it has none. The key takes the caller's spelling
        // and any blanks around the equals sign go.
        line = parseLine(keyLine + std::string(line.lineEnd()));
        return;
    }
    insertLine(insertionPoint(*range), std::move(keyLine));
}

bool ProfileDocument::removeKey(std::string_view section, std::string_view key)
{
    auto range = findSection(section);
    if (!range)
        return false;
    bool removed = false;
    while (auto index = findKey(*range, key)) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*index));
        // Later lines have moved up by one; with the old end the search would reach into the next
        // section.
        --range->end;
        removed = true;
    }
    return removed;
}

bool ProfileDocument::removeSection(std::string_view section)
{
    bool removed = false;
    size_t from = 0;
    while (auto range = findSection(section, from)) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->begin),
            m_lines.begin() + static_cast<std::ptrdiff_t>(range->end));
        // The line after the erased section now has this index, and no earlier line can match.
        from = range->begin;
        removed = true;
    }
    return removed;
}

// The bytes include their line ends, so nothing is added between lines and an unedited document
// gives back exactly what it was built from.
std::string ProfileDocument::text() const
{
    size_t total = 0;
    for (const Line& line : m_lines)
        total += line.bytes.size();
    std::string text;
    text.reserve(total);
    for (const Line& line : m_lines)
        text += line.bytes;
    return text;
}

}
