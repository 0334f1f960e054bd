/*
 * Keeps one table from names to numbers, filled first with the windowing constants and then from
 * the headers a script includes. readHeader takes a header line by line, strips the comments,
 * picks out the #define lines and passes each value to define, which refuses a conflicting one.
 * Values may refer to names already in the table, so the order of lines and of headers matters.
 * Conditional directives are not evaluated: a #define inside an #if is read like one outside it.
 */
#include "res/compiler/Symbols.h"

#include "platform/user/User.h"
#include "res/compiler/Lexer.h"

#include <fstream>
#include <regex>

namespace rc {

namespace {

// Makes one table row from a constant. #name takes the spelling as written, even where the
// constant is itself a macro, and the cast takes its value, so the text and the number cannot
// drift apart.
#define NAMED(name)                                                                                                    \
    {                                                                                                                  \
#name, static_cast < int64_t>(name)                                                                            \
    }

    const std::pair<const char*, int64_t> windowingNames[] = {
        NAMED(WS_OVERLAPPED),
        NAMED(WS_POPUP),
        NAMED(WS_CHILD),
        NAMED(WS_MINIMIZE),
        NAMED(WS_VISIBLE),
        NAMED(WS_DISABLED),
        NAMED(WS_CLIPSIBLINGS),
        NAMED(WS_CLIPCHILDREN),
        NAMED(WS_MAXIMIZE),
        NAMED(WS_CAPTION),
        NAMED(WS_BORDER),
        NAMED(WS_DLGFRAME),
        NAMED(WS_VSCROLL),
        NAMED(WS_HSCROLL),
        NAMED(WS_SYSMENU),
        NAMED(WS_THICKFRAME),
        NAMED(WS_GROUP),
        NAMED(WS_TABSTOP),
        NAMED(WS_MINIMIZEBOX),
        NAMED(WS_MAXIMIZEBOX),
        NAMED(WS_OVERLAPPEDWINDOW),
        NAMED(WS_POPUPWINDOW),
        NAMED(WS_EX_DLGMODALFRAME),
        NAMED(WS_EX_NOPARENTNOTIFY),
        NAMED(WS_EX_TOPMOST),
        NAMED(WS_EX_ACCEPTFILES),
        NAMED(WS_EX_TRANSPARENT),
        NAMED(DS_ABSALIGN),
        NAMED(DS_SYSMODAL),
        NAMED(DS_LOCALEDIT),
        NAMED(DS_SETFONT),
        NAMED(DS_MODALFRAME),
        NAMED(DS_NOIDLEMSG),
        NAMED(BS_PUSHBUTTON),
        NAMED(BS_DEFPUSHBUTTON),
        NAMED(BS_CHECKBOX),
        NAMED(BS_AUTOCHECKBOX),
        NAMED(BS_RADIOBUTTON),
        NAMED(BS_3STATE),
        NAMED(BS_AUTO3STATE),
        NAMED(BS_GROUPBOX),
        NAMED(BS_USERBUTTON),
        NAMED(BS_AUTORADIOBUTTON),
        NAMED(BS_OWNERDRAW),
        NAMED(BS_LEFTTEXT),
        NAMED(SS_LEFT),
        NAMED(SS_CENTER),
        NAMED(SS_RIGHT),
        NAMED(SS_ICON),
        NAMED(SS_BLACKRECT),
        NAMED(SS_GRAYRECT),
        NAMED(SS_WHITERECT),
        NAMED(SS_BLACKFRAME),
        NAMED(SS_GRAYFRAME),
        NAMED(SS_WHITEFRAME),
        NAMED(SS_SIMPLE),
        NAMED(SS_LEFTNOWORDWRAP),
        NAMED(SS_NOPREFIX),
        NAMED(ES_LEFT),
        NAMED(ES_CENTER),
        NAMED(ES_RIGHT),
        NAMED(ES_MULTILINE),
        NAMED(ES_UPPERCASE),
        NAMED(ES_LOWERCASE),
        NAMED(ES_PASSWORD),
        NAMED(ES_AUTOVSCROLL),
        NAMED(ES_AUTOHSCROLL),
        NAMED(ES_NOHIDESEL),
        NAMED(ES_READONLY),
        NAMED(ES_NUMBER),
        NAMED(SBS_HORZ),
        NAMED(SBS_VERT),
        NAMED(SBS_TOPALIGN),
        NAMED(SBS_LEFTALIGN),
        NAMED(SBS_BOTTOMALIGN),
        NAMED(SBS_RIGHTALIGN),
        NAMED(IDOK),
        NAMED(IDCANCEL),
        NAMED(IDABORT),
        NAMED(IDRETRY),
        NAMED(IDIGNORE),
        NAMED(IDYES),
        NAMED(IDNO),
    };

#undef NAMED

    // Works on a single line and remembers nothing between lines. A "//" cuts the rest away first,
    // then each block comment is erased.
    std::string withoutComments(const std::string& line)
    {
        std::string result = line;
        if (auto cut = result.find("//"); cut != std::string::npos)
            result.erase(cut);
        for (size_t open; (open = result.find("/*")) != std::string::npos;) {
            size_t close = result.find("*/", open + 2);
            result.erase(open, close == std::string::npos ? std::string::npos : close + 2 - open);
        }
        return result;
    }

}

// The windowing names go in before any header is read, so a header that gives one of them another
// value fails in define.
Symbols::Symbols()
{
    for (const auto& [name, value] : windowingNames)
        m_values.emplace(name, value);
}

// An empty result means an unknown name. Zero is a proper value, the one of WS_OVERLAPPED for
// instance, and must not be taken for "not found".
std::optional<int64_t> Symbols::find(const std::string& name) const
{
    auto found = m_values.find(name);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

void Symbols::define(const std::string& name, int64_t value, const SourceLocation& where)
{
    // emplace leaves an existing entry untouched and returns it in slot, so the old value can be
    // compared and named in the message. Reading the same header twice therefore passes.
    auto [slot, added] = m_values.emplace(name, value);
    if (!added && slot->second != value)
        throw SourceError(
            where, name + " is already " + std::to_string(slot->second) + ", not " + std::to_string(value));
}

// includedFrom serves only when the file cannot be opened. A fault inside the header is reported
// at the header's own line.
void Symbols::readHeader(const std::string& path, const SourceLocation& includedFrom)
{
    std::ifstream in(path);
    if (!in)
        throw SourceError(includedFrom, "cannot read " + path);
    // Group 1 is the name and group 3 the value without the blanks around it. A macro with
    // parameters does not match, since its "(" follows the name directly.
    static const std::regex defineLine(R"(^\s*#\s*define\s+([A-Za-z_]\w*)(\s+(.*?))?\s*$)");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::smatch match;
        std::string code = withoutComments(line);
        // A #define that ends right after the name, as an include guard does, has no group 3 and
        // is skipped.
        if (!std::regex_match(code, match, defineLine) || !match[3].matched)
            continue;
        SourceLocation where { path, number };
        std::string value = match[3].str();
        // Outer parentheses come off pair by pair, before the sign is looked at: ((-1)) becomes
        // (-1), then -1.
        while (value.size() >= 2 && value.front() == '(' && value.back() == ')')
            value = value.substr(1, value.size() - 2);
        bool negative = !value.empty() && value.front() == '-';
        // The sign is taken off for the literal and put back on the result. A name is looked up as
        // it stands, so it resolves only if it was defined earlier.
        if (auto literal = parseIntegerLiteral(negative ? value.substr(1) : value))
            define(match[1].str(), negative ? -*literal : *literal, where);
        else if (auto known = find(value))
            define(match[1].str(), *known, where);
        else
            throw SourceError(where, "the value of " + match[1].str() + " is neither a number nor a known name");
    }
}

}
