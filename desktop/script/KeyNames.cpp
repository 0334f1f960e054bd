/*
 * Translates key names into virtual keys. A chord is read from the left: each part before a "+" is
 * looked up among the modifiers and cut off, and what remains goes to the key lookup, which tries
 * single characters, then the name table, then the function keys. A fault gives a message and no
 * partial chord.
 */
#include "desktop/script/KeyNames.h"

#include "platform/user/User.h"

#include <algorithm>
#include <cctype>

namespace desktop::script {

namespace {

    struct NamedKey {
        const char* name;
        UINT key;
    };

    constexpr NamedKey namedKeys[] = {
        { "Enter", VK_RETURN },
        { "Return", VK_RETURN },
        { "Escape", VK_ESCAPE },
        { "Esc", VK_ESCAPE },
        { "Tab", VK_TAB },
        { "Space", VK_SPACE },
        { "BackSpace", VK_BACK },
        { "Delete", VK_DELETE },
        { "Insert", VK_INSERT },
        { "Left", VK_LEFT },
        { "Right", VK_RIGHT },
        { "Up", VK_UP },
        { "Down", VK_DOWN },
        { "Home", VK_HOME },
        { "End", VK_END },
        { "PageUp", VK_PRIOR },
        { "PageDown", VK_NEXT },
    };

    constexpr NamedKey modifierKeys[] = {
        { "shift", VK_SHIFT },
        { "ctrl", VK_CONTROL },
        { "alt", VK_MENU },
    };

    bool equalsIgnoringCase(std::string_view a, std::string_view b)
    {
        // The length test comes first because std::equal reads as many characters from `b` as `a`
        // has. The casts matter too: tolower is undefined for a negative char.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }

}

std::optional<UINT> virtualKeyOf(std::string_view name)
{
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        // Virtual keys of letters and digits equal their ASCII codes, upper case for letters, so c
        // and C both give 0x43. A lone F ends here as a letter and does not reach the function
        // keys.
        if (std::isalpha(c))
            return static_cast<UINT>(std::toupper(c));
        if (std::isdigit(c))
            return static_cast<UINT>(c);
        return std::nullopt;
    }
    for (const auto& named : namedKeys) {
        if (equalsIgnoringCase(name, named.name))
            return named.key;
    }
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int number = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
            number = number * 10 + (c - '0');
        }
        // F12 gives VK_F1 + 11; F0 and F13 fail the range, and F01 fails the test for a leading
        // zero.
        if (number >= 1 && number <= 12 && name[1] != '0')
            return static_cast<UINT>(VK_F1 + number - 1);
    }
    return std::nullopt;
}

std::optional<KeyChord> parseKeyChord(std::string_view text, std::string& error)
{
    KeyChord chord;
    while (true) {
        size_t plus = text.find('+');
        // A "+" at the very end belongs to no modifier; such a key has no name here.
        if (plus == std::string_view::npos || plus + 1 == text.size())
            break;
        std::string_view modifier = text.substr(0, plus);
        auto known = std::find_if(std::begin(modifierKeys), std::end(modifierKeys),
            [&](const NamedKey& named) { return equalsIgnoringCase(modifier, named.name); });
        if (known == std::end(modifierKeys)) {
            error = "unknown modifier '" + std::string(modifier) + "' (expected shift, ctrl or alt)";
            return std::nullopt;
        }
        if (std::find(chord.modifiers.begin(), chord.modifiers.end(), known->key) != chord.modifiers.end()) {
            error = "modifier '" + std::string(modifier) + "' given twice";
            return std::nullopt;
        }
        chord.modifiers.push_back(known->key);
        // ctrl+shift+a becomes shift+a, then a, which has no plus and ends the loop.
        text.remove_prefix(plus + 1);
    }
    auto key = virtualKeyOf(text);
    if (!key) {
        error = "unknown key '" + std::string(text) + "'";
        return std::nullopt;
    }
    chord.key = *key;
    return chord;
}

}
