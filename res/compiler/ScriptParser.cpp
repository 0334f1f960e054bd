/*
 * Compiles a resource script into the tables of a module by recursive descent. The constructor of
 * Parser turns the whole text into tokens; parse() then runs statement() until End, and
 * statement() hands over to the method for a directive, string table, image or dialog, which
 * stores its result in m_result. They all advance the shared m_next and leave it at the first
 * token they do not use. Names are looked up as they are read, so an include must stand above the
 * first use of its names. The first error throws a SourceError and no result comes out.
 */
#include "res/compiler/ScriptParser.h"

#include "platform/user/User.h"
#include "res/compiler/Lexer.h"
#include "res/compiler/PixelArt.h"
#include "res/compiler/ResourceImages.h"
#include "res/compiler/Symbols.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace rc {

namespace {

    // Tells control() what to read after the keyword. Text, Icon and NoText may be followed by a
    // style and then an extended style, both optional. Generic has its style in the middle, so
    // only an extended style may follow it.
    enum class Operands {
        Text, // "text", id, x, y, cx, cy
        Icon, // icon-id, id, x, y, cx, cy
        NoText, // id, x, y, cx, cy
        Generic, // "text", id, "CLASS", style, x, y, cx, cy
    };

    struct ControlKind {
        const char* keyword;
        const char* className;
        DWORD style;
        Operands operands;
    };

    // The style here comes on top of WS_CHILD | WS_VISIBLE. The radio buttons and GROUPBOX get no
    // WS_TABSTOP, so a script must add it where it is wanted. CONTROL has no class or style of its
    // own, as the script gives both.
    const ControlKind controlKinds[] = {
        { "LTEXT", "STATIC", SS_LEFT, Operands::Text },
        { "CTEXT", "STATIC", SS_CENTER, Operands::Text },
        { "RTEXT", "STATIC", SS_RIGHT, Operands::Text },
        { "ICON", "STATIC", SS_ICON, Operands::Icon },
        { "PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, Operands::Text },
        { "DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, Operands::Text },
        { "CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, Operands::Text },
        { "AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, Operands::Text },
        { "RADIOBUTTON", "BUTTON", BS_RADIOBUTTON, Operands::Text },
        { "AUTORADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON, Operands::Text },
        { "GROUPBOX", "BUTTON", BS_GROUPBOX, Operands::Text },
        { "EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, Operands::NoText },
        { "SCROLLBAR", "SCROLLBAR", SBS_HORZ, Operands::NoText },
        { "CONTROL", "", 0, Operands::Generic },
    };

    const char* const controlClasses[] = { "BUTTON", "STATIC", "EDIT", "SCROLLBAR", "LISTBOX", "COMBOBOX" };

    // The bits that a style expression turns on and those it turns off with NOT, kept apart until
    // the base style is known.
    struct Flags {
        int64_t set = 0;
        int64_t cleared = 0;

        // Clearing comes last, so NOT wins wherever it stands. WS_CHILD | WS_VISIBLE is
        // 0x50000000; with NOT WS_VISIBLE, 0x10000000, it becomes 0x40000000.
        DWORD appliedTo(DWORD base) const { return DWORD((base | set) & ~cleared); }
    };

    std::string fileText(const std::string& path, const SourceLocation& from)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw SourceError(from, "cannot read " + path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    class Parser {
    public:
        // The whole text is read into tokens here, so a lexical error anywhere comes before any
        // error of grammar. Tokens own their text, so the parser does not need the source
        // afterwards.
        Parser(const std::string& path, const std::string& text)
            : m_path(path)
            , m_directory(std::filesystem::path(path).parent_path())
            , m_tokens(Lexer(path, text).tokens())
        {
            // The script comes first, then headers and pictures in the order they are read.
            m_result.inputs.push_back(path);
        }

        CompiledScript parse()
        {
            // Each statement() takes at least one token or throws, so the loop ends.
            while (peek().kind != TokenKind::End)
                statement();
            // Checked only now, so that a dialog may stand above the ICON statement it refers to.
            for (const auto& [icon, line] : m_iconControls) {
                if (!m_result.module.icons.count(icon))
                    fail("the dialog shows icon " + std::to_string(icon) + ", which the script does not define", line);
            }
            // Moves the result out, so parse() serves for one call only.
            return std::move(m_result);
        }

    private:
        const Token& peek() const { return m_tokens[m_next]; }
        // Does not step past the last token, End, so peek() stays valid however often this is
        // called: with 5 tokens m_next stops at 4.
        const Token& take() { return m_tokens[m_next < m_tokens.size() - 1 ? m_next++ : m_next]; }
        bool peekName(const char* name) const { return peek().kind == TokenKind::Name && peek().text == name; }

        // Without a line the error points at the next token. Callers that have already taken the
        // faulty tokens pass the line they saved.
        [[noreturn]] void fail(const std::string& message, int line = 0) const
        {
            throw SourceError({ m_path, line ? line : peek().line }, message);
        }

        static std::string describe(const Token& token)
        {
            switch (token.kind) {
            case TokenKind::Name:
                return "'" + token.text + "'";
            case TokenKind::Number:
                return "the number " + token.text;
            case TokenKind::String:
                return "a string";
            case TokenKind::Comma:
                return "','";
            case TokenKind::Bar:
                return "'|'";
            case TokenKind::Minus:
                return "'-'";
            case TokenKind::OpenParen:
                return "'('";
            case TokenKind::CloseParen:
                return "')'";
            case TokenKind::Directive:
                return "'#" + token.text + "'";
            case TokenKind::End:
                return "the end of the file";
            }
            return "?";
        }

        void expect(TokenKind kind, const char* what)
        {
            // Looks before taking, so the error carries the line of the token that does not fit.
            if (peek().kind != kind)
                fail(std::string("expected ") + what + ", found " + describe(peek()));
            take();
        }

        void expectName(const char* name)
        {
            if (!peekName(name))
                fail(std::string("expected ") + name + ", found " + describe(peek()));
            take();
        }

        bool takeComma()
        {
            if (peek().kind != TokenKind::Comma)
                return false;
            take();
            return true;
        }

        std::string string()
        {
            if (peek().kind != TokenKind::String)
                fail("expected a string, found " + describe(peek()));
            std::string text;
            // Strings in a row are joined, also across lines: "ab" "cd" gives abcd. Long texts can
            // be split this way.
            while (peek().kind == TokenKind::String)
                text += take().text;
            return text;
        }

        int64_t primary()
        {
            // The token is taken before it is judged, so the errors below use its own line; peek()
            // is already at the one after it.
            const Token& token = take();
            switch (token.kind) {
            case TokenKind::Number:
                return token.number;
            case TokenKind::Minus:
                // The minus covers one primary only: -4 | 1 is (-4) | 1, which is -3, and not -(4
                // | 1).
                return -primary();
            case TokenKind::OpenParen: {
                int64_t value = expression();
                expect(TokenKind::CloseParen, "')'");
                return value;
            }
            case TokenKind::Name:
                if (auto value = m_symbols.find(token.text))
                    return *value;
                fail("unknown name '" + token.text + "'", token.line);
            default:
                fail("expected a number, found " + describe(token), token.line);
            }
        }

        int64_t expression()
        {
            int64_t value = primary();
            // Bar is the only operator between values. Of 5 - 3 this reads the 5 and leaves the
            // rest to the caller.
            while (peek().kind == TokenKind::Bar) {
                take();
                value |= primary();
            }
            return value;
        }

        int64_t ranged(int64_t low, int64_t high, const char* what)
        {
            // Saved first, since the expression may run on to a later line.
            int line = peek().line;
            int64_t value = expression();
            if (value < low || value > high)
                fail(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) + " to "
                        + std::to_string(high),
                    line);
            return value;
        }

        // Zero is not accepted as an id.
        WORD resourceId() { return WORD(ranged(1, 65535, "the resource id")); }
        // Takes the signed and the unsigned way of writing 16 bits: 65535 and -1 both become -1,
        // and 40000 becomes -25536.
        int16_t controlId() { return int16_t(uint16_t(ranged(-32768, 65535, "the control id"))); }
        int16_t unit() { return int16_t(ranged(-32768, 32767, "the dialog unit")); }
        DWORD dword() { return DWORD(ranged(std::numeric_limits<int32_t>::min(), 0xFFFFFFFFLL, "the value")); }

        Flags flags()
        {
            Flags result;
            for (;;) {
                // NOT covers one primary: NOT A | B clears A and sets B, while NOT (A | B) clears
                // both. It is tested before primary(), which would look it up as a symbol.
                if (peekName("NOT")) {
                    take();
                    result.cleared |= primary();
                } else {
                    result.set |= primary();
                }
                if (peek().kind != TokenKind::Bar)
                    return result;
                take();
            }
        }

        void statement()
        {
            const Token& first = peek();
            if (first.kind == TokenKind::Directive)
                return directive();
            // Tested before the id is read, or the keyword would be looked up as a symbol.
            if (peekName("STRINGTABLE")) {
                take();
                return stringTable();
            }
            if (first.kind != TokenKind::Name && first.kind != TokenKind::Number)
                fail("expected a statement, found " + describe(first));
            // Kept for errors that show only after the whole statement has been read, such as an
            // id defined twice.
            int line = first.line;
            WORD id = resourceId();
            if (peek().kind != TokenKind::Name)
                fail("expected BITMAP, ICON, CURSOR or DIALOG, found " + describe(peek()));
            std::string type = take().text;
            if (type == "BITMAP" || type == "ICON" || type == "CURSOR")
                return image(type, id, line);
            if (type == "DIALOG")
                return dialog(id, line);
            fail("unknown resource type '" + type + "'", line);
        }

        void directive()
        {
            const Token& token = take();
            std::istringstream in(token.text);
            std::string word, rest;
            in >> word;
            std::getline(in, rest);
            // The path lies between the first and the last quote. If both searches find the same
            // quote, there is only one and the line is refused, as is anything but blanks after
            // the last. A blank must follow the word include, because the word is split off at
            // blanks.
            auto open = rest.find('"');
            auto close = rest.rfind('"');
            if (word != "include" || open == std::string::npos || close == open
                || rest.find_first_not_of(" \t", close + 1) != std::string::npos)
                fail("only #include \"file\" is understood", token.line);
            // In ' "a.h"' the quotes are at 1 and 5, so 5 - 1 - 1 = 3 characters are taken from
            // position 2.
            std::string path = besideScript(rest.substr(open + 1, close - open - 1));
            m_symbols.readHeader(path, { m_path, token.line });
            m_result.inputs.push_back(path);
        }

        std::string besideScript(const std::string& name) const
        {
            // Names count from the script's folder, not the current directory: "../art/pen.txt" in
            // res/orven.rc gives art/pen.txt. An absolute name replaces the folder.
            return (m_directory / name).lexically_normal().string();
        }

        void stringTable()
        {
            expectName("BEGIN");
            while (!peekName("END")) {
                // Gives the missing END as the reason; without this, resourceId() would fail on
                // the end of the file with a less helpful message.
                if (peek().kind == TokenKind::End)
                    fail("STRINGTABLE without END");
                int line = peek().line;
                WORD id = resourceId();
                // The comma between id and text is optional.
                takeComma();
                std::string text = string();
                if (!m_result.module.strings.emplace(id, text).second)
                    fail("string " + std::to_string(id) + " is defined twice", line);
            }
            take();
        }

        void image(const std::string& type, WORD id, int line)
        {
            std::string path = besideScript(string());
            // If the file cannot be read, the error names this statement's line; mistakes inside
            // it are reported at their own lines in the art file.
            PixelArt art = readPixelArt(path, { m_path, line });
            m_result.inputs.push_back(path);
            kernel::Module& module = m_result.module;
            // Each type has its own table, so BITMAP 1 and ICON 1 can stand side by side.
            // statement() passes only three types, which leaves CURSOR for the last branch. The
            // image is built before emplace() tests the id, so a bad picture is reported ahead of
            // a duplicate.
            bool added = type == "BITMAP" ? module.bitmaps.emplace(id, packedDibOf(art)).second
                : type == "ICON"          ? module.icons.emplace(id, iconOf(art)).second
                                          : module.cursors.emplace(id, cursorOf(art)).second;
            if (!added)
                fail(type + " " + std::to_string(id) + " is defined twice", line);
        }

        void dialog(WORD id, int line)
        {
            kernel::DialogTemplate dialog;
            // Holds only when the dialog has no STYLE line, since STYLE replaces it whole.
            dialog.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
            dialog.x = unit();
            expect(TokenKind::Comma, "','");
            dialog.y = unit();
            expect(TokenKind::Comma, "','");
            dialog.cx = unit();
            expect(TokenKind::Comma, "','");
            dialog.cy = unit();
            dialogOptions(dialog);
            expectName("BEGIN");
            std::set<int16_t> ids;
            while (!peekName("END")) {
                if (peek().kind == TokenKind::End)
                    fail("DIALOG without END");
                int controlLine = peek().line;
                dialog.items.push_back(control());
                int16_t controlId = dialog.items.back().id;
                // -1 may be used by several controls, as for labels that nobody addresses; this
                // includes ids written as 65535. Other ids must be unique within their dialog, but
                // may return in another.
                if (controlId != -1 && !ids.insert(controlId).second)
                    fail("control id " + std::to_string(controlId) + " is used twice in the dialog", controlLine);
            }
            take();
            if (!m_result.module.dialogs.emplace(id, std::move(dialog)).second)
                fail("DIALOG " + std::to_string(id) + " is defined twice", line);
        }

        void dialogOptions(kernel::DialogTemplate& dialog)
        {
            // Indexed by the numbers given to once(): 0 STYLE, 1 EXSTYLE, 2 CAPTION, 3 FONT. The
            // options may come in any order.
            bool seen[4] = {};
            auto once = [&](int option, const char* name) {
                // Tested before the keyword is taken, so the error points at the second one.
                if (seen[option])
                    fail(std::string(name) + " given twice");
                seen[option] = true;
                take();
            };
            for (;;) {
                if (peekName("STYLE")) {
                    once(0, "STYLE");
                    // The assignment would drop the DS_SETFONT of a FONT line further up, so it is
                    // put back. With FONT below STYLE the bit is added there, and both orders give
                    // the same style. The base is 0, so NOT takes away only what the same line
                    // sets.
                    dialog.style = flags().appliedTo(0) | (seen[3] ? DS_SETFONT : 0);
                } else if (peekName("EXSTYLE")) {
                    once(1, "EXSTYLE");
                    dialog.exStyle = flags().appliedTo(0);
                } else if (peekName("CAPTION")) {
                    once(2, "CAPTION");
                    dialog.caption = string();
                } else if (peekName("FONT")) {
                    once(3, "FONT");
                    dialog.pointSize = int16_t(ranged(1, 127, "the point size"));
                    expect(TokenKind::Comma, "','");
                    dialog.faceName = string();
                    dialog.style |= DS_SETFONT;
                } else {
                    // Any other token ends the options; dialog() then demands BEGIN and reports
                    // whatever else it finds.
                    return;
                }
            }
        }

        kernel::DialogItemTemplate control()
        {
            if (peek().kind != TokenKind::Name)
                fail("expected a control, found " + describe(peek()));
            const ControlKind* kind = nullptr;
            for (const ControlKind& candidate : controlKinds) {
                if (peek().text == candidate.keyword)
                    kind = &candidate;
            }
            if (!kind)
                fail("unknown control '" + peek().text + "'");
            take();
            kernel::DialogItemTemplate item;
            item.className = kind->className;
            // The base that the script's flags change, so a control is a visible child unless it
            // says NOT WS_VISIBLE.
            DWORD style = WS_CHILD | WS_VISIBLE | kind->style;
            switch (kind->operands) {
            case Operands::Text:
                item.text = string();
                expect(TokenKind::Comma, "','");
                break;
            case Operands::Icon: {
                int line = peek().line;
                WORD icon = resourceId();
                // Only noted here; parse() looks the icon up once the whole script has been read.
                m_iconControls.emplace_back(icon, line);
                // The item carries the icon's id as decimal text: icon 12 becomes "12".
                item.text = std::to_string(icon);
                expect(TokenKind::Comma, "','");
                break;
            }
            case Operands::NoText:
                break;
            case Operands::Generic:
                item.text = string();
                expect(TokenKind::Comma, "','");
                break;
            }
            item.id = controlId();
            expect(TokenKind::Comma, "','");
            // For CONTROL the class and style stand between the id and the position, and neither
            // can be left out.
            if (kind->operands == Operands::Generic) {
                item.className = controlClass();
                expect(TokenKind::Comma, "','");
                style = flags().appliedTo(style);
                expect(TokenKind::Comma, "','");
            }
            item.x = unit();
            expect(TokenKind::Comma, "','");
            item.y = unit();
            expect(TokenKind::Comma, "','");
            item.cx = unit();
            expect(TokenKind::Comma, "','");
            item.cy = unit();
            // The optional style changes the one from the table: EDITTEXT with NOT WS_BORDER loses
            // its border and keeps WS_TABSTOP. CONTROL skips this, as its style has been read, so
            // its next comma leads to the extended style.
            if (kind->operands != Operands::Generic && takeComma())
                style = flags().appliedTo(style);
            // For the other controls an extended style can only follow a style, since the first
            // comma after the height has gone to that.
            if (takeComma())
                item.exStyle = flags().appliedTo(0);
            item.style = style;
            return item;
        }

        std::string controlClass()
        {
            // Saved because string() moves past the name before it is compared. The match is
            // exact, so "Button" is refused.
            int line = peek().line;
            std::string name = string();
            for (const char* known : controlClasses) {
                if (name == known)
                    return name;
            }
            fail("unknown control class \"" + name + "\"", line);
        }

        std::string m_path;
        std::filesystem::path m_directory;
        std::vector<Token> m_tokens;
        size_t m_next = 0;
        Symbols m_symbols;
        std::vector<std::pair<WORD, int>> m_iconControls; // icon id and line, checked at the end
        CompiledScript m_result;
    };

}

// The text comes from the caller, and the path serves for error messages, the list of inputs and
// the folder of relative names. Headers and pictures are still read from disk.
CompiledScript compileScriptText(const std::string& path, const std::string& text)
{
    return Parser(path, text).parse();
}

CompiledScript compileScript(const std::string& path)
{
    return compileScriptText(path, fileText(path, { path, 0 }));
}

}
