// The text of a single-line edit control and its selection: UTF-8, with
// positions in bytes that always fall between two characters. The anchor
// is where a selection started and the caret where it ends; the caret is
// the end that moves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace controls {

enum class Extend { No, Yes };

class EditBuffer {
public:
    static constexpr size_t DefaultLimit = 30000;
    static constexpr size_t LargestLimit = 65535;

    const std::string& text() const { return m_text; }
    size_t anchor() const { return m_anchor; }
    size_t caret() const { return m_caret; }
    size_t selectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    size_t selectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool hasSelection() const { return m_anchor != m_caret; }
    size_t limit() const { return m_limit; }

    // Replaces the whole text; the caret goes to its start.
    void setText(std::string_view text);
    // A limit of 0 allows the largest text.
    void setLimit(size_t bytes);
    void select(size_t anchor, size_t caret);
    void moveCaret(size_t position, Extend extend);

    size_t previousPosition(size_t position) const;
    size_t nextPosition(size_t position) const;
    size_t wordStart(size_t position) const;
    size_t wordEnd(size_t position) const;

    struct Insertion {
        bool changed = false;
        bool truncated = false; // the limit cut the text short
    };
    // Puts `text` in place of the selection, as much of it as the limit
    // allows; the caret follows the inserted text.
    Insertion replaceSelection(std::string_view text);
    // Removes the selection, or else the character before or after the caret.
    bool deleteBackward();
    bool deleteForward();

private:
    size_t snap(size_t position) const;

    std::string m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    size_t m_limit = DefaultLimit;
};

}
