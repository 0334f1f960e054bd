// Splits a resource script into tokens: names, numbers, strings, the
// punctuation of expressions and lists, and preprocessor lines.
#pragma once

#include "res/compiler/SourceError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

enum class TokenKind {
    Name,
    Number,
    String,
    Comma,
    Bar,
    Minus,
    OpenParen,
    CloseParen,
    Directive, // a whole '#' line; text holds it without the '#'
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // the name, the string's contents, or the directive
    int64_t number = 0;
    int line = 0;
};

// A decimal or 0x hexadecimal literal with an optional L or U suffix.
std::optional<int64_t> parseIntegerLiteral(std::string_view text);

class Lexer {
public:
    Lexer(std::string file, std::string_view source);

    // Every token of the source, the last one End.
    std::vector<Token> tokens();

private:
    Token next();
    void skipBlanksAndComments();
    Token readString();
    Token readNumber();
    Token readName();
    Token readDirective();
    [[noreturn]] void fail(const std::string& message) const;

    std::string m_file;
    std::string_view m_source;
    size_t m_pos = 0;
    int m_line = 1;
};

}
