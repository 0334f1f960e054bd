// A control's text as it is drawn on one line: '&' marks the character
// after it as the mnemonic, which is underlined, and is not shown itself;
// "&&" shows one '&'.
#pragma once

#include "platform/user/User.h"

#include <string>
#include <string_view>

namespace controls {

enum class Prefixes { Interpret, ShowLiterally };

class Label {
public:
    Label(std::string_view text, Prefixes prefixes);

    const std::string& text() const { return m_text; }
    // The character marked as the mnemonic, empty when none is.
    std::string_view mnemonic() const;
    // Whether a typed character picks this label's mnemonic (letters in
    // either case).
    bool hasMnemonic(uint32_t codePoint) const;
    int width(HDC dc) const;
    // Draws with the DC's colours and background mode, top left at x, y.
    void draw(HDC dc, int x, int y) const;

private:
    std::string m_text;
    size_t m_mnemonic = std::string::npos;
};

}
