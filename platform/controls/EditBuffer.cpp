/*
 * Keeps a UTF-8 text with its anchor and caret and carries out the edits on it. Positions given to
 * select() and moveCaret() pass through snap() before they are stored. Both deletions select one
 * character if nothing is selected and then use replaceSelection(), where the limit is applied.
 */
#include "platform/controls/EditBuffer.h"

#include "platform/controls/Utf8Text.h"

namespace controls {

namespace {

    bool isSpace(char c)
    {
        return c == ' ' || c == '\t';
    }

}

void EditBuffer::setText(std::string_view text)
{
    m_text = text;
    m_anchor = m_caret = 0;
}

void EditBuffer::setLimit(size_t bytes)
{
    m_limit = bytes == 0 || bytes > LargestLimit ? LargestLimit : bytes;
}

size_t EditBuffer::snap(size_t position) const
{
    return utf8::floorBoundary(m_text, position);
}

void EditBuffer::select(size_t anchor, size_t caret)
{
    m_anchor = snap(anchor);
    m_caret = snap(caret);
}

void EditBuffer::moveCaret(size_t position, Extend extend)
{
    m_caret = snap(position);
    if (extend == Extend::No)
        m_anchor = m_caret;
}

size_t EditBuffer::previousPosition(size_t position) const
{
    return utf8::previousBoundary(m_text, position);
}

size_t EditBuffer::nextPosition(size_t position) const
{
    return utf8::nextBoundary(m_text, position);
}

size_t EditBuffer::wordStart(size_t position) const
{
    position = snap(position);
    // Spaces go first, then the word before them: in "ab cd", 3 leads to 0.
    while (position > 0 && isSpace(m_text[position - 1]))
        --position;
    while (position > 0 && !isSpace(m_text[position - 1]))
        --position;
    return snap(position);
}

size_t EditBuffer::wordEnd(size_t position) const
{
    position = snap(position);
    while (position < m_text.size() && !isSpace(m_text[position]))
        ++position;
    // Trailing spaces are included, so 0 in "ab cd" leads to 3.
    while (position < m_text.size() && isSpace(m_text[position]))
        ++position;
    return position;
}

EditBuffer::Insertion EditBuffer::replaceSelection(std::string_view text)
{
    Insertion result;
    size_t start = selectionStart(), end = selectionEnd();
    size_t kept = m_text.size() - (end - start);
    // When the limit was lowered below the text, kept can exceed it, and the guard stops the
    // unsigned subtraction from wrapping. With limit 10, 9 bytes and 2 of them selected, room is
    // 3.
    size_t room = kept >= m_limit ? 0 : m_limit - kept;
    std::string_view fitting = utf8::prefixWithin(text, room);
    result.truncated = fitting.size() < text.size();
    // An empty insertion over a selection goes on and deletes it.
    if (fitting.empty() && start == end)
        return result;
    m_text.replace(start, end - start, fitting);
    m_anchor = m_caret = start + fitting.size();
    result.changed = true;
    return result;
}

bool EditBuffer::deleteBackward()
{
    if (!hasSelection()) {
        if (m_caret == 0)
            return false;
        // The anchor moves back one character, so replaceSelection() removes exactly that one.
        m_anchor = previousPosition(m_caret);
    }
    return replaceSelection({}).changed;
}

bool EditBuffer::deleteForward()
{
    if (!hasSelection()) {
        if (m_caret >= m_text.size())
            return false;
        m_anchor = nextPosition(m_caret);
    }
    return replaceSelection({}).changed;
}

}
