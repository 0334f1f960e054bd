/*
 * Parses the '&' marks once, at construction, into plain text and the byte offset of the first
 * marked character; matching, measuring and drawing work from those two. An offset of npos means
 * that there is no mnemonic.
 */
#include "platform/controls/Label.h"

#include "platform/controls/ControlPaint.h"
#include "platform/controls/Utf8Text.h"

namespace controls {

Label::Label(std::string_view text, Prefixes prefixes)
{
    if (prefixes == Prefixes::ShowLiterally) {
        m_text = text;
        return;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        // A '&' at the very end marks nothing and stays as text. The first mark wins: "Save &&
        // E&xit" becomes "Save & Exit" with offset 8.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && m_mnemonic == std::string::npos)
                m_mnemonic = m_text.size();
        }
        m_text += text[i];
    }
}

std::string_view Label::mnemonic() const
{
    if (m_mnemonic == std::string::npos)
        return {};
    std::string_view all(m_text);
    return all.substr(m_mnemonic, utf8::nextBoundary(all, m_mnemonic) - m_mnemonic);
}

bool Label::hasMnemonic(uint32_t codePoint) const
{
    std::string_view marked = mnemonic();
    if (marked.empty())
        return false;
    auto lower = [](uint32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    // Only ASCII letters match in either case; a longer UTF-8 character has to match exactly.
    if (marked.size() == 1)
        return lower(static_cast<unsigned char>(marked[0])) == lower(codePoint);
    return marked == utf8::encode(codePoint);
}

int Label::width(HDC dc) const
{
    return textWidth(dc, m_text);
}

void Label::draw(HDC dc, int x, int y) const
{
    TextOut(dc, x, y, m_text.data(), static_cast<int>(m_text.size()));
    if (m_mnemonic == std::string::npos)
        return;
    std::string_view all(m_text);
    // Both edges are measured from the start of the text, so the underline meets the character
    // where TextOut() put it.
    int left = x + textWidth(dc, all.substr(0, m_mnemonic));
    int right = x + textWidth(dc, all.substr(0, utf8::nextBoundary(all, m_mnemonic)));
    int baseline = y + textHeight(dc) - 2;
    fillSolid(dc, left, baseline, right, baseline + 1, GetTextColor(dc));
}

}
