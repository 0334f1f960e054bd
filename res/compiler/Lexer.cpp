/*
 * Walks the source once from front to back and cuts it into tokens. tokens() calls next() until
 * End comes; next() skips blanks and comments, looks at one character and hands over to the reader
 * for that kind of token. The readers share m_pos, the read position, and m_line. In accepted
 * source skipBlanksAndComments() alone moves past a newline, so it alone counts lines. An error
 * leaves as a SourceError at the current line, so a caller gets the complete list or none.
 */
#include "res/compiler/Lexer.h"

#include <cctype>
#include <cstdio>
#include <limits>

namespace rc {

std::optional<int64_t> parseIntegerLiteral(std::string_view text)
{
    // Neither L nor U is a hex digit, so the suffix can go before the base is known. A run of them
    // goes too: "10UL" is 10, and "L" alone ends up empty and is no number.
    while (!text.empty() && (text.back() == 'L' || text.back() == 'l' || text.back() == 'U' || text.back() == 'u'))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    int base = 10;
    // A bare "0x" stays decimal and fails at the x. A leading 0 does not mean octal: "010" is 10.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    int64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // Checks before multiplying that the result stays within 4294967295. For "4294967296" the
        // value is 429496729 when the 6 comes, and (4294967295 - 6) / 10 is 429496728, so it is
        // refused; a last digit of 5 would give 429496729 and pass.
        if (value > (std::numeric_limits<int32_t>::max() * int64_t(2) + 1 - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

Lexer::Lexer(std::string file, std::string_view source)
    : m_file(std::move(file))
    , m_source(source)
{
}

std::vector<Token> Lexer::tokens()
{
    std::vector<Token> result;
    // End is stored as well, so the list is never empty and the parser has a token to stop on.
    do
        result.push_back(next());
    while (result.back().kind != TokenKind::End);
    return result;
}

void Lexer::fail(const std::string& message) const
{
    throw SourceError({ m_file, m_line }, message);
}

void Lexer::skipBlanksAndComments()
{
    while (m_pos < m_source.size()) {
        char c = m_source[m_pos];
        if (c == '\n') {
            ++m_line;
            ++m_pos;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++m_pos;
        } else if (m_source.substr(m_pos, 2) == "//") {
            // Stops at the newline and leaves it to the outer loop, which counts the line.
            while (m_pos < m_source.size() && m_source[m_pos] != '\n')
                ++m_pos;
        } else {
            return;
        }
    }
}

Token Lexer::next()
{
    skipBlanksAndComments();
    Token token;
    // Taken after the blanks, so it is the line the token starts on. At the end of the source this
    // token goes out with its default kind, End.
    token.line = m_line;
    if (m_pos >= m_source.size())
        return token;
    char c = m_source[m_pos];
    if (c == '"')
        return readString();
    if (std::isdigit(static_cast<unsigned char>(c)))
        return readNumber();
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
        return readName();
    if (c == '#')
        return readDirective();
    static const std::pair<char, TokenKind> punctuation[] = {
        { ',', TokenKind::Comma },
        { '|', TokenKind::Bar },
        { '-', TokenKind::Minus },
        { '(', TokenKind::OpenParen },
        { ')', TokenKind::CloseParen },
    };
    for (auto [character, kind] : punctuation) {
        if (c == character) {
            ++m_pos;
            token.kind = kind;
            return token;
        }
    }
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(c));
        fail(std::string("unexpected byte ") + byte + " outside a string");
    }
    fail(std::string("unexpected '") + c + "'");
}

Token Lexer::readString()
{
    Token token { TokenKind::String, {}, 0, m_line };
    ++m_pos;
    for (;;) {
        if (m_pos >= m_source.size() || m_source[m_pos] == '\n')
            fail("string not closed on its line");
        char c = m_source[m_pos++];
        if (c == '"') {
            // A doubled quote is one quote: "a""b" reads as a"b, while "a" "b" with a blank
            // between is two tokens.
            if (m_pos < m_source.size() && m_source[m_pos] == '"') {
                token.text += '"';
                ++m_pos;
                continue;
            }
            return token;
        }
        if (c != '\\') {
            token.text += c;
            continue;
        }
        if (m_pos >= m_source.size())
            fail("string not closed on its line");
        char escaped = m_source[m_pos++];
        switch (escaped) {
        case 'n':
            token.text += '\n';
            break;
        case 't':
            token.text += '\t';
            break;
        case '\\':
            token.text += '\\';
            break;
        case '"':
            token.text += '"';
            break;
        default:
            fail(std::string("unknown escape '\\") + escaped + "' in a string");
        }
    }
}

Token Lexer::readNumber()
{
    size_t start = m_pos;
    // Takes letters too, so that "12ab" fails as one bad number and does not pass as 12 followed
    // by a name.
    while (m_pos < m_source.size() && std::isalnum(static_cast<unsigned char>(m_source[m_pos])))
        ++m_pos;
    std::string_view text = m_source.substr(start, m_pos - start);
    auto value = parseIntegerLiteral(text);
    if (!value)
        fail("'" + std::string(text) + "' is not a 32-bit number");
    return Token { TokenKind::Number, std::string(text), *value, m_line };
}

Token Lexer::readName()
{
    size_t start = m_pos;
    while (m_pos < m_source.size()
        && (std::isalnum(static_cast<unsigned char>(m_source[m_pos])) || m_source[m_pos] == '_'))
        ++m_pos;
    return Token { TokenKind::Name, std::string(m_source.substr(start, m_pos - start)), 0, m_line };
}

Token Lexer::readDirective()
{
    size_t start = ++m_pos;
    while (m_pos < m_source.size() && m_source[m_pos] != '\n')
        ++m_pos;
    std::string text(m_source.substr(start, m_pos - start));
    // Drops the '\r' that a CRLF line leaves before its newline.
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return Token { TokenKind::Directive, text, 0, m_line };
}

}
