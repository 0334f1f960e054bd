/*
 * Turns the split arguments of one script line into a typed command. The first argument picks a
 * parser from a table; the parser gets a reader over the remaining arguments, checks how many
 * there are and converts them one by one. The reader refers to the caller's error string, so a
 * parser that returns nothing has already stored its message there. Nothing is carried out here:
 * the result is only a value that describes what to do.
 */
#include "desktop/script/ScriptCommand.h"

#include "desktop/Programs.h"
#include "desktop/Utf8.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <limits>
#include <map>

namespace desktop::script {

namespace {

    using Arguments = std::vector<std::string>;

    // Reads the command's arguments in order and records the first fault.
    class ArgumentReader {
    public:
        // Both parameters are kept as references, so the argument list and the error string must
        // outlive the reader.
        ArgumentReader(const Arguments& arguments, std::string& error)
            : m_arguments(arguments)
            , m_error(error)
        {
        }

        // The command name is not counted. The list must not be empty, or the subtraction would
        // wrap round to a huge count; parseCommand turns empty lists away before it makes a
        // reader.
        size_t count() const { return m_arguments.size() - 1; }
        // Index 0 is the first argument after the name. The index is not checked, so a parser has
        // to test the count before it reads.
        const std::string& at(size_t index) const { return m_arguments[index + 1]; }
        const std::string& name() const { return m_arguments[0]; }

        // The result is false so that a check can store its message and give up in one return
        // statement.
        bool fail(std::string message)
        {
            m_error = std::move(message);
            return false;
        }

        // Both limits are inclusive. `usage` completes the sentence, as in "move expects X Y".
        bool expectCount(size_t minimum, size_t maximum, const char* usage)
        {
            if (count() >= minimum && count() <= maximum)
                return true;
            return fail(name() + " expects " + usage);
        }

        // Reads a decimal number with an optional minus sign; a plus sign or a space in front is
        // refused. `out` is written only on success, so a default in it survives a fault.
        bool number(size_t index, long long minimum, long long maximum, const char* what, long long& out)
        {
            const std::string& text = at(index);
            long long value = 0;
            auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            bool whole = !text.empty() && result.ptr == text.data() + text.size();
            // A number too long for long long still has all its digits consumed, so it passes the
            // `whole` test and is reported as out of range. Without this case 99999999999999999999
            // would be called no whole number.
            bool outOfRange = result.ec == std::errc::result_out_of_range;
            if (!whole || (result.ec != std::errc() && !outOfRange))
                return fail(std::string(what) + " '" + text + "' is not a whole number");
            if (outOfRange || value < minimum || value > maximum)
                return fail(std::string(what) + " " + text + " is out of range (" + std::to_string(minimum) + " to "
                    + std::to_string(maximum) + ")");
            out = value;
            return true;
        }

        bool integer(size_t index, int minimum, int maximum, const char* what, int& out)
        {
            long long value = 0;
            if (!number(index, minimum, maximum, what, value))
                return false;
            // The limits are ints and the value lies between them, so the cast loses nothing.
            out = static_cast<int>(value);
            return true;
        }

        // Takes two arguments, x at `index` and y right after it, so the caller must have counted
        // both. If x is bad, y is not looked at and the message speaks of x.
        bool point(size_t index, ScreenPoint& out)
        {
            return integer(index, CoordinateMin, CoordinateMax, "x", out.x)
                && integer(index + 1, CoordinateMin, CoordinateMax, "y", out.y);
        }

        bool mouseButton(size_t index, user::MouseButton& out)
        {
            const std::string& text = at(index);
            if (text == "left")
                out = user::MouseButton::Left;
            else if (text == "right")
                out = user::MouseButton::Right;
            else if (text == "middle")
                out = user::MouseButton::Middle;
            else
                return fail("unknown mouse button '" + text + "' (expected left or right)");
            return true;
        }

        // Gives the text as code points. Bad UTF-8 leaves `out` as it was.
        bool text(size_t index, std::vector<uint32_t>& out)
        {
            auto decoded = decodeUtf8(at(index));
            if (!decoded)
                return fail("text is not valid UTF-8");
            out = std::move(*decoded);
            return true;
        }

        // The range of a signed 16-bit number; negative values let a script name points left of or
        // above the origin.
        static constexpr int CoordinateMin = -32768;
        static constexpr int CoordinateMax = 32767;

    private:
        const Arguments& m_arguments;
        std::string& m_error;
    };

    // Holds the same names that mouseButton accepts, and has to change with it. The parsers use it
    // to notice a button name standing where a coordinate belongs.
    bool isMouseButtonName(const std::string& text)
    {
        return text == "left" || text == "right" || text == "middle";
    }

    // "WxH" with both parts in range.
    bool parseSize(const std::string& text, int maximum, int& width, int& height)
    {
        // The split is at the first x, so in "10x20x30" the second part is "20x30", which fails
        // because its number ends before the text does.
        size_t x = text.find('x');
        if (x == std::string::npos)
            return false;
        // An empty part is refused, so "x20" and "10x" both fail, and so does a zero. `width` may
        // already be written when the height turns out bad; use neither after false.
        auto part = [&](std::string_view digits, int& out) {
            auto result = std::from_chars(digits.data(), digits.data() + digits.size(), out);
            return !digits.empty() && result.ec == std::errc() && result.ptr == digits.data() + digits.size()
                && out >= 1 && out <= maximum;
        };
        std::string_view all(text);
        return part(all.substr(0, x), width) && part(all.substr(x + 1), height);
    }

    // Only the file's characters are lowered, so `extension` has to be given in lower case:
    // "a.PNG" matches ".png". A file named just ".png" does not match, since something must stand
    // before the extension.
    bool hasExtension(const std::string& file, std::string_view extension)
    {
        if (file.size() <= extension.size())
            return false;
        for (size_t i = 0; i < extension.size(); ++i) {
            char c = file[file.size() - extension.size() + i];
            if (std::tolower(static_cast<unsigned char>(c)) != extension[i])
                return false;
        }
        return true;
    }

    using Parser = std::function<std::optional<ScriptCommand>(ArgumentReader&, const ProgramRegistry&)>;

    // The program checks its own arguments while the line is parsed, so a bad start line is a
    // fault of the script and not a surprise when the program is started.
    std::optional<ScriptCommand> parseStart(ArgumentReader& reader, const ProgramRegistry& programs)
    {
        if (reader.count() < 1) {
            reader.fail("start expects a program: orven, window or slides");
            return std::nullopt;
        }
        StartCommand command;
        command.program = reader.at(0);
        // Argument 0 is the program, so its own arguments begin at 1: for "start window A 0 0 10
        // 10" the program receives five, from A on.
        for (size_t i = 1; i < reader.count(); ++i)
            command.arguments.push_back(reader.at(i));
        if (std::string problem = programs.checkStart(command.program, command.arguments); !problem.empty()) {
            reader.fail(std::move(problem));
            return std::nullopt;
        }
        return command;
    }

    std::optional<ScriptCommand> parseMove(ArgumentReader& reader, const ProgramRegistry&)
    {
        MoveCommand command;
        // The count is tested first because `point` reads arguments 0 and 1 without looking
        // whether they exist.
        if (!reader.expectCount(2, 2, "X Y") || !reader.point(0, command.to))
            return std::nullopt;
        return command;
    }

    // Serves press and release, which differ only in `action`. The count tells the forms apart:
    // none, a button, a point, or a button and a point. What is left out keeps the command's
    // default.
    std::optional<ScriptCommand> parseButton(ArgumentReader& reader, user::ButtonAction action)
    {
        ButtonCommand command;
        command.action = action;
        if (!reader.expectCount(0, 3, "[left|right] [X Y]"))
            return std::nullopt;
        size_t next = 0;
        // Two arguments can only be a point, so "press left 5" gets the usage message here;
        // otherwise it would be told that x 'left' is no whole number.
        if (reader.count() == 2 && isMouseButtonName(reader.at(0))) {
            reader.fail(reader.name() + " expects [left|right] [X Y]");
            return std::nullopt;
        }
        if (reader.count() == 1 || reader.count() == 3) {
            if (!reader.mouseButton(0, command.button))
                return std::nullopt;
            next = 1;
        }
        // At this place the difference is 0 or 2: counts 0 and 1 leave no point, counts 2 and 3
        // leave one. `at` is set only once both coordinates are good.
        if (reader.count() - next == 2) {
            ScreenPoint at;
            if (!reader.point(next, at))
                return std::nullopt;
            command.at = at;
        }
        return command;
    }

    // Serves click and dblclick with 1 and 2 clicks. Unlike press and release, a click has to name
    // its point.
    std::optional<ScriptCommand> parseClick(ArgumentReader& reader, int clicks)
    {
        ClickCommand command;
        command.clicks = clicks;
        if (!reader.expectCount(2, 3, "[left|right] X Y"))
            return std::nullopt;
        size_t next = 0;
        if (reader.count() == 3) {
            if (!reader.mouseButton(0, command.button))
                return std::nullopt;
            // With three arguments the button comes first, so the point starts at argument 1. With
            // two, a button name in front means that a coordinate is missing.
            next = 1;
        } else if (isMouseButtonName(reader.at(0))) {
            reader.fail(reader.name() + " expects [left|right] X Y");
            return std::nullopt;
        }
        if (!reader.point(next, command.at))
            return std::nullopt;
        return command;
    }

    // The points take arguments 0 to 3. The number of moves is optional and keeps the command's
    // default when absent; when given it must be 1 to 10000, so a drag with zero moves cannot be
    // asked for.
    std::optional<ScriptCommand> parseDrag(ArgumentReader& reader, const ProgramRegistry&)
    {
        DragCommand command;
        if (!reader.expectCount(4, 5, "X1 Y1 X2 Y2 [N]") || !reader.point(0, command.from)
            || !reader.point(2, command.to))
            return std::nullopt;
        if (reader.count() == 5 && !reader.integer(4, 1, 10000, "number of moves", command.steps))
            return std::nullopt;
        return command;
    }

    std::optional<ScriptCommand> parseKey(ArgumentReader& reader, const ProgramRegistry&)
    {
        if (!reader.expectCount(1, 1, "a key name, e.g. Enter, alt+F4 or ctrl+C"))
            return std::nullopt;
        // parseKeyChord writes its message to this local string, and the reader then passes it on
        // as the fault of the line.
        std::string error;
        auto chord = parseKeyChord(reader.at(0), error);
        if (!chord) {
            reader.fail(error);
            return std::nullopt;
        }
        return KeyCommand { *chord };
    }

    std::optional<ScriptCommand> parseType(ArgumentReader& reader, const ProgramRegistry&)
    {
        TypeCommand command;
        if (!reader.expectCount(1, 1, "one TEXT argument (quote text with spaces)")
            || !reader.text(0, command.codePoints))
            return std::nullopt;
        return command;
    }

    // The text is taken as it stands; whether such a button exists is not looked at here.
    std::optional<ScriptCommand> parsePushButton(ArgumentReader& reader, const ProgramRegistry&)
    {
        if (!reader.expectCount(1, 1, "the TEXT of a button (quote text with spaces)"))
            return std::nullopt;
        return PushButtonCommand { reader.at(0) };
    }

    // The id range joins the signed and the unsigned 16-bit range, so -1 and 65535 are both
    // accepted. The number is kept as written: the two are not turned into one another.
    std::optional<ScriptCommand> parseSetText(ArgumentReader& reader, const ProgramRegistry&)
    {
        SetTextCommand command;
        if (!reader.expectCount(2, 2, "ID TEXT") || !reader.integer(0, -32768, 65535, "control id", command.id)
            || !reader.text(1, command.codePoints))
            return std::nullopt;
        return command;
    }

    std::optional<ScriptCommand> parseChoose(ArgumentReader& reader, const ProgramRegistry&)
    {
        ChooseCommand command;
        if (!reader.expectCount(2, 2, "ID TEXT") || !reader.integer(0, -32768, 65535, "control id", command.id))
            return std::nullopt;
        // Decoded only as a test. The command keeps the UTF-8 bytes, whereas settext keeps the
        // code points.
        if (!decodeUtf8(reader.at(1))) {
            reader.fail("text is not valid UTF-8");
            return std::nullopt;
        }
        command.text = reader.at(1);
        return command;
    }

    // Shared by the six commands that act on a window by its title; the table supplies the action.
    std::optional<ScriptCommand> parseWindowAction(ArgumentReader& reader, WindowAction action)
    {
        if (!reader.expectCount(1, 1, "a window TITLE (quote titles with spaces)"))
            return std::nullopt;
        return WindowCommand { action, reader.at(0) };
    }

    // The first three arguments go by position, and up to two options may follow in either order.
    // An option left out keeps the command's default, and one given twice takes the last value.
    std::optional<ScriptCommand> parsePrinter(ArgumentReader& reader, const ProgramRegistry&)
    {
        PrinterCommand command;
        if (!reader.expectCount(3, 5, "NAME WxH XDPIxYDPI [colors=N] [scale=N]"))
            return std::nullopt;
        command.name = reader.at(0);
        // An empty name can get this far, because "" on the script line counts as an argument.
        if (command.name.empty()) {
            reader.fail("printer needs a name");
            return std::nullopt;
        }
        if (!parseSize(reader.at(1), 32767, command.width, command.height)) {
            reader.fail("bad page size '" + reader.at(1) + "' (expected WxH in printer pixels)");
            return std::nullopt;
        }
        if (!parseSize(reader.at(2), 32767, command.dpiX, command.dpiY)) {
            reader.fail("bad resolution '" + reader.at(2) + "' (expected XDPIxYDPI)");
            return std::nullopt;
        }
        for (size_t i = 3; i < reader.count(); ++i) {
            const std::string& option = reader.at(i);
            size_t equals = option.find('=');
            std::string key = option.substr(0, equals);
            int* target = key == "colors" ? &command.colors : key == "scale" ? &command.scale : nullptr;
            // Without an equals sign `key` is the whole option, so a bare "colors" does find a
            // target. The second test is what turns it away.
            if (!target || equals == std::string::npos) {
                reader.fail("unknown printer option '" + option + "' (expected colors=N or scale=N)");
                return std::nullopt;
            }
            std::string_view digits = std::string_view(option).substr(equals + 1);
            int value = 0;
            auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // One colour is refused, while a scale of 1 is allowed.
            int minimum = target == &command.colors ? 2 : 1;
            if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()
                || value < minimum || value > 32767) {
                reader.fail("bad value in '" + option + "'");
                return std::nullopt;
            }
            *target = value;
        }
        return command;
    }

    // Uses `number` because the result goes into a DWORD. The lower limit 0 and the upper limit
    // 2147483647 both fit it, so the cast keeps the value.
    std::optional<ScriptCommand> parseWait(ArgumentReader& reader, const ProgramRegistry&)
    {
        long long milliseconds = 0;
        if (!reader.expectCount(1, 1, "MS")
            || !reader.number(0, 0, std::numeric_limits<int32_t>::max(), "time", milliseconds))
            return std::nullopt;
        return WaitCommand { static_cast<DWORD>(milliseconds) };
    }

    // The file's extension picks the format while parsing, in either letter case; a name with
    // another extension or none is a fault before any picture is taken.
    std::optional<ScriptCommand> parseShot(ArgumentReader& reader, const ProgramRegistry&)
    {
        if (!reader.expectCount(1, 1, "FILE (.png or .bmp)"))
            return std::nullopt;
        ShotCommand command { reader.at(0) };
        if (hasExtension(command.file, ".png")) {
            command.format = ShotFormat::Png;
        } else if (hasExtension(command.file, ".bmp")) {
            command.format = ShotFormat::Bmp;
        } else {
            reader.fail("shot writes .png or .bmp files, not '" + command.file + "'");
            return std::nullopt;
        }
        return command;
    }

    // Without an argument `file` keeps its default, which is how a dump without a file is told
    // from one with a file.
    std::optional<ScriptCommand> parseDump(ArgumentReader& reader, const ProgramRegistry&)
    {
        if (!reader.expectCount(0, 1, "[FILE]"))
            return std::nullopt;
        DumpCommand command;
        if (reader.count() == 1)
            command.file = reader.at(0);
        return command;
    }

    std::optional<ScriptCommand> parseQuit(ArgumentReader& reader, const ProgramRegistry&)
    {
        if (!reader.expectCount(0, 0, "no arguments"))
            return std::nullopt;
        return QuitCommand {};
    }

    // Built at the first call and then kept. Lambdas supply the extra value where several commands
    // share one parser. To add a command, write a parser and enter it here; names are matched
    // exactly, so "Click" is unknown.
    const std::map<std::string, Parser, std::less<>>& parsers()
    {
        static const std::map<std::string, Parser, std::less<>> table = {
            { "start", parseStart },
            { "move", parseMove },
            { "press",
                [](ArgumentReader& r, const ProgramRegistry&) { return parseButton(r, user::ButtonAction::Press); } },
            { "release",
                [](ArgumentReader& r, const ProgramRegistry&) { return parseButton(r, user::ButtonAction::Release); } },
            { "click", [](ArgumentReader& r, const ProgramRegistry&) { return parseClick(r, 1); } },
            { "dblclick", [](ArgumentReader& r, const ProgramRegistry&) { return parseClick(r, 2); } },
            { "drag", parseDrag },
            { "key", parseKey },
            { "type", parseType },
            { "button", parsePushButton },
            { "settext", parseSetText },
            { "choose", parseChoose },
            { "close",
                [](ArgumentReader& r, const ProgramRegistry&) { return parseWindowAction(r, WindowAction::Close); } },
            { "hide",
                [](ArgumentReader& r, const ProgramRegistry&) { return parseWindowAction(r, WindowAction::Hide); } },
            { "show",
                [](ArgumentReader& r, const ProgramRegistry&) { return parseWindowAction(r, WindowAction::Show); } },
            { "minimize",
                [](ArgumentReader& r, const ProgramRegistry&) {
                    return parseWindowAction(r, WindowAction::Minimize);
                } },
            { "restore",
                [](ArgumentReader& r, const ProgramRegistry&) { return parseWindowAction(r, WindowAction::Restore); } },
            { "activate",
                [](ArgumentReader& r, const ProgramRegistry&) {
                    return parseWindowAction(r, WindowAction::Activate);
                } },
            { "printer", parsePrinter },
            { "wait", parseWait },
            { "shot", parseShot },
            { "dump", parseDump },
            { "quit", parseQuit },
        };
        return table;
    }

}

std::optional<ScriptCommand> parseCommand(
    const std::vector<std::string>& arguments, const ProgramRegistry& programs, std::string& error)
{
    // The lookup reads arguments[0] and the reader subtracts the name from the count, so both need
    // at least one argument.
    if (arguments.empty()) {
        error = "empty command";
        return std::nullopt;
    }
    auto found = parsers().find(arguments[0]);
    if (found == parsers().end()) {
        error = "unknown command '" + arguments[0] + "'";
        return std::nullopt;
    }
    // The reader writes straight into the caller's `error`, so no message has to be copied back
    // when the parser returns nothing.
    ArgumentReader reader(arguments, error);
    return found->second(reader, programs);
}

}
