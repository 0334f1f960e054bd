/*
 * Checks the script language from a single line of text up to a whole script. splitArguments cuts
 * a line into arguments, parseCommand turns these into one alternative of the ScriptCommand
 * variant with the help of a program registry, and Script hands out lines with their number and
 * either a command or an error. Tests of good lines look at the parsed fields, while tests of bad
 * lines look for a part of the message. Commands are parsed here but not carried out, so no
 * desktop has to be running.
 */
#include "desktop/Programs.h"
#include "desktop/programs/TestWindowSetup.h"
#include "desktop/script/Arguments.h"
#include "desktop/script/Script.h"
#include "desktop/script/ScriptCommand.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

namespace desktop::script {
namespace {

    // Gives the "window" program an entry to be registered with. Parsing a start command does not
    // call it.
    int noEntry(HINSTANCE, HINSTANCE, LPSTR, int)
    {
        return 0;
    }

    // A registry like the session's, with ORVEN and the slide viewer missing.
    ProgramRegistry makePrograms()
    {
        ProgramRegistry programs;
        BundledProgram window;
        window.name = "window";
        window.entry = noEntry;
        window.module = std::make_shared<kernel::Module>();
        // With this check in the registry, a start line with bad window arguments can be refused
        // while it is parsed, before any window exists.
        window.checkArguments = checkTestWindowArguments;
        programs.add(window);
        // These two have a name but no entry or module. The parser therefore knows them and
        // answers "program not available", where a name that was never added gives "unknown
        // program".
        programs.add({ .name = "orven" });
        programs.add({ .name = "slides" });
        return programs;
    }

    // An empty list of arguments here means a line that splits well into nothing, which is not the
    // same as a line that is refused.
    struct SplitCase {
        const char* line;
        std::vector<std::string> arguments;
    };

    TEST(ScriptArguments, SplitsOnBlanksAndKeepsQuotedText)
    {
        // A backslash is an escape only inside quotes, and there before a quote or another
        // backslash: "a\\b" in a script gives a\b, while C:\dir keeps its backslash with or
        // without quotes. Quotes may also open and close in the middle of an argument, so title="
        // a "b stays one argument. An empty pair of quotes gives an empty argument.
        const SplitCase cases[] = {
            { "move 10 20", { "move", "10", "20" } },
            { " \tmove\t10   20  ", { "move", "10", "20" } },
            { "type \"hello world\"", { "type", "hello world" } },
            { "close \"\"", { "close", "" } },
            { "start window \"say \\\"hi\\\"\" 1", { "start", "window", "say \"hi\"", "1" } },
            { "x \"a\\\\b\" C:\\dir \"C:\\dir\"", { "x", "a\\b", "C:\\dir", "C:\\dir" } },
            { "title=\" a \"b", { "title= a b" } },
            { "type \"日本語 テキスト\"", { "type", "日本語 テキスト" } },
            { "", {} },
        };
        for (const auto& c : cases) {
            std::string error;
            auto arguments = splitArguments(c.line, error);
            // The optional tells failure from emptiness: the blank line has to return a value that
            // holds an empty vector.
            ASSERT_TRUE(arguments) << c.line << ": " << error;
            EXPECT_EQ(*arguments, c.arguments) << c.line;
        }
    }

    TEST(ScriptArguments, RefusesAnOpenQuote)
    {
        // In the second line the escaped quote belongs to the text and closes nothing. In the
        // third the quote opens in the middle of a word and still needs its partner.
        for (const char* line : { "type \"unterminated", "type \"a\\\"", "a\"b c" }) {
            std::string error;
            EXPECT_FALSE(splitArguments(line, error)) << line;
            EXPECT_NE(error.find("unterminated"), std::string::npos) << line;
        }
    }

    TEST(ScriptArguments, QuotingGivesTheArgumentsBack)
    {
        // Each awkward argument breaks a simpler way of joining: the empty one would vanish
        // without quotes, blanks would split an argument in two, and a backslash at the end could
        // escape a closing quote that follows it.
        std::vector<std::string> arguments
            = { "plain", "", "two words", "tab\there", "\"quoted\"", "back\\slash", "end\\", "終了(&X)" };
        std::string error;
        auto split = splitArguments(joinArguments(arguments), error);
        ASSERT_TRUE(split) << error;
        EXPECT_EQ(*split, arguments);
    }

    // Runs both steps a line goes through, splitting and then parsing. Whichever step fails leaves
    // its message in `error`, and the result is then empty.
    std::optional<ScriptCommand> parse(const std::string& line, std::string& error)
    {
        // Built on the first call and shared by the later ones; it is const, so no test can change
        // it for another.
        static const ProgramRegistry programs = makePrograms();
        auto arguments = splitArguments(line, error);
        if (!arguments)
            return std::nullopt;
        return parseCommand(*arguments, programs, error);
    }

    // Parses a line that has to be good and has to give a T. The EXPECT checks do not stop the
    // test, so on failure a default T is returned instead of calling std::get, which would throw;
    // T must therefore be default constructible.
    template<class T> T parsed(const std::string& line)
    {
        std::string error;
        auto command = parse(line, error);
        EXPECT_TRUE(command) << line << ": " << error;
        EXPECT_TRUE(command && std::holds_alternative<T>(*command)) << line;
        return command && std::holds_alternative<T>(*command) ? std::get<T>(*command) : T {};
    }

    TEST(ScriptCommands, MouseCommandsTakeTheirButtonsAndPoints)
    {
        EXPECT_EQ(parsed<MoveCommand>("move -5 7").to, (ScreenPoint { -5, 7 }));

        // The button and the point can each be left out. The button falls back to the left one,
        // and a missing point stays an empty optional instead of becoming (0, 0).
        auto press = parsed<ButtonCommand>("press");
        EXPECT_EQ(press.action, user::ButtonAction::Press);
        EXPECT_EQ(press.button, user::MouseButton::Left);
        EXPECT_FALSE(press.at);
        auto release = parsed<ButtonCommand>("release right 3 4");
        EXPECT_EQ(release.action, user::ButtonAction::Release);
        EXPECT_EQ(release.button, user::MouseButton::Right);
        EXPECT_EQ(release.at, (ScreenPoint { 3, 4 }));
        EXPECT_EQ(parsed<ButtonCommand>("press 8 9").at, (ScreenPoint { 8, 9 }));

        auto click = parsed<ClickCommand>("click right 1 2");
        EXPECT_EQ(click.button, user::MouseButton::Right);
        EXPECT_EQ(click.clicks, 1);
        // A double click has no command type of its own: it is a ClickCommand with a count of 2.
        EXPECT_EQ(parsed<ClickCommand>("dblclick 5 6").clicks, 2);

        auto drag = parsed<DragCommand>("drag 0 0 100 50");
        // Ten moves are the default when the fifth number is missing.
        EXPECT_EQ(drag.steps, 10);
        EXPECT_EQ(drag.to, (ScreenPoint { 100, 50 }));
        EXPECT_EQ(parsed<DragCommand>("drag 0 0 1 1 3").steps, 3);
    }

    TEST(ScriptCommands, KeysTakeModifiersInAnyCase)
    {
        EXPECT_EQ(parsed<KeyCommand>("key Enter").chord, (KeyChord { {}, VK_RETURN }));
        // Letters and digits use their character as virtual key code, letters in upper case, so a
        // small "a" gives 'A' and no Shift.
        EXPECT_EQ(parsed<KeyCommand>("key a").chord, (KeyChord { {}, 'A' }));
        EXPECT_EQ(parsed<KeyCommand>("key 7").chord, (KeyChord { {}, '7' }));
        EXPECT_EQ(parsed<KeyCommand>("key F12").chord, (KeyChord { {}, VK_F12 }));
        // Function keys have consecutive codes, so VK_F1 + 3 is F4.
        EXPECT_EQ(parsed<KeyCommand>("key alt+F4").chord, (KeyChord { { VK_MENU }, VK_F1 + 3 }));
        // Modifiers are compared in the order written, since the chord keeps them in a list.
        EXPECT_EQ(parsed<KeyCommand>("key ctrl+shift+Tab").chord, (KeyChord { { VK_CONTROL, VK_SHIFT }, VK_TAB }));
        EXPECT_EQ(parsed<KeyCommand>("key SHIFT+backspace").chord, (KeyChord { { VK_SHIFT }, VK_BACK }));
    }

    TEST(ScriptCommands, TextCommandsDecodeUtf8)
    {
        // The text is six bytes of UTF-8, one for a, two for é and three for 日, and becomes three
        // code points.
        EXPECT_EQ(parsed<TypeCommand>("type \"aé日\"").codePoints, (std::vector<uint32_t> { 'a', 0xE9, 0x65E5 }));
        auto setText = parsed<SetTextCommand>("settext 1001 \"x y\"");
        EXPECT_EQ(setText.id, 1001);
        EXPECT_EQ(setText.codePoints, (std::vector<uint32_t> { 'x', ' ', 'y' }));
        // Text used to look something up stays a UTF-8 string, unlike the text of type and
        // settext, which is turned into code points.
        EXPECT_EQ(parsed<PushButtonCommand>("button \"終了(X)\"").text, "終了(X)");
        auto choose = parsed<ChooseCommand>("choose 1136 \"ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.BMP)\"");
        EXPECT_EQ(choose.id, 1136);
        EXPECT_EQ(choose.text, "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.BMP)");
    }

    TEST(ScriptCommands, OtherCommandsKeepTheirArguments)
    {
        auto start = parsed<StartCommand>("start window \"Two words\" 10 20 300 200 color=FF0000 caption topmost");
        EXPECT_EQ(start.program, "window");
        EXPECT_EQ(start.arguments,
            (std::vector<std::string> { "Two words", "10", "20", "300", "200", "color=FF0000", "caption", "topmost" }));
        EXPECT_EQ(parsed<WindowCommand>("minimize \"A B\"").action, WindowAction::Minimize);
        EXPECT_EQ(parsed<WindowCommand>("activate A").title, "A");
        // Sizes and resolutions are written across x down, so width comes from the first number
        // and dpiY from the second. The options after them may be left out, as the shorter printer
        // line further down shows.
        auto printer = parsed<PrinterCommand>("printer \"File printer\" 4960x7016 600x600 colors=2 scale=50");
        EXPECT_EQ(printer.name, "File printer");
        EXPECT_EQ(printer.width, 4960);
        EXPECT_EQ(printer.dpiY, 600);
        EXPECT_EQ(printer.colors, 2);
        EXPECT_EQ(printer.scale, 50);
        EXPECT_EQ(parsed<PrinterCommand>("printer P 10x10 72x72").colors, 256);
        EXPECT_EQ(parsed<WaitCommand>("wait 500").milliseconds, 500u);
        // The extension chooses the format, in capitals or small letters.
        EXPECT_EQ(parsed<ShotCommand>("shot out/screen.BMP").format, ShotFormat::Bmp);
        EXPECT_EQ(parsed<ShotCommand>("shot a.png").format, ShotFormat::Png);
        // Without a name the optional stays empty, which lets a player tell a dump to its output
        // from a dump to a file.
        EXPECT_FALSE(parsed<DumpCommand>("dump").file);
        EXPECT_EQ(parsed<DumpCommand>("dump state.json").file, "state.json");
        // The result is not needed: parsed itself checks that the line gives a QuitCommand.
        parsed<QuitCommand>("quit");
    }

    struct BadCase {
        const char* line;
        const char* reason; // part of the message
    };

    TEST(ScriptCommands, BadLinesSayWhatIsWrong)
    {
        // Command names are matched by case, so "Move" is unknown although key names take any
        // case. Numbers fail in two ways, by their form as in "two" or "1.5", or by their range as
        // in 40000 or a wait of -1. The count of arguments is judged as well, so both too few and
        // too many give the "expects" message of that command.
        const BadCase cases[] = {
            { "jump 1 2", "unknown command 'jump'" },
            { "Move 1 2", "unknown command 'Move'" },
            { "move 1", "move expects X Y" },
            { "move 1 2 3", "move expects X Y" },
            { "move 1 two", "'two' is not a whole number" },
            { "move 1 40000", "out of range" },
            { "move 1.5 2", "not a whole number" },
            { "press up", "unknown mouse button 'up'" },
            { "press left 1", "press expects" },
            { "click left", "click expects" },
            { "click middle 1", "click expects" },
            { "drag 0 0 1 1 0", "number of moves" },
            { "key Foo", "unknown key 'Foo'" },
            { "key meta+A", "unknown modifier 'meta'" },
            { "key ctrl+ctrl+A", "given twice" },
            { "key F13", "unknown key" },
            { "key", "key expects" },
            { "type a b", "type expects" },
            { "settext x abc", "not a whole number" },
            { "choose 1120", "choose expects ID TEXT" },
            { "choose A4 1120", "not a whole number" },
            { "close", "close expects" },
            { "printer P 10 72x72", "bad page size" },
            { "printer P 10x10 72", "bad resolution" },
            { "printer P 10x10 72x72 colour=2", "unknown printer option" },
            { "printer P 10x10 72x72 colors=1", "bad value" },
            { "wait -1", "out of range" },
            { "wait", "wait expects" },
            { "shot screen.jpg", "shot writes .png or .bmp" },
            { "dump a b", "dump expects" },
            { "quit now", "quit expects" },
            { "start", "start expects a program" },
            { "start notepad", "unknown program 'notepad'" },
            { "start orven", "program not available" },
            { "start slides /tmp", "program not available" },
            { "start window T 0 0 10", "start window expects" },
            { "start window T 0 0 10 -1", "bad window height" },
            { "start window T 0 0 10 10 color=red", "bad colour" },
            { "start window T 0 0 10 10 hidecursor=x", "bad count" },
            { "start window T 0 0 10 10 shadow", "unknown window option 'shadow'" },
        };
        for (const auto& c : cases) {
            std::string error;
            EXPECT_FALSE(parse(c.line, error)) << c.line;
            // Only a part of the message is compared, so the wording around it can change without
            // breaking the case.
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " gave: " << error;
        }
    }

    TEST(ScriptFile, SkipsBlankLinesAndCommentsAndCountsEveryLine)
    {
        ProgramRegistry programs = makePrograms();
        // The text starts with a UTF-8 byte order mark and mixes both kinds of line ending;
        // neither may reach a command. Blank lines, lines of blanks and lines whose first other
        // character is # are passed over but still counted.
        auto script = Script::fromText("test.orv",
            "\xEF\xBB\xBFmove 1 2\r\n"
            "\n"
            "   # a comment\n"
            "\t\n"
            "#move 3 4\n"
            "  wait 10\r\n"
            "type \"#not a comment\"\n");
        EXPECT_EQ(script->name(), "test.orv");
        auto first = script->next(programs);
        ASSERT_TRUE(first && first->command);
        EXPECT_EQ(first->number, 1);
        auto second = script->next(programs);
        ASSERT_TRUE(second && second->command);
        EXPECT_EQ(second->number, 6);
        EXPECT_TRUE(std::holds_alternative<WaitCommand>(*second->command));
        auto third = script->next(programs);
        ASSERT_TRUE(third && third->command);
        // A # inside an argument is ordinary text: all 14 characters of "#not a comment" arrive.
        EXPECT_EQ(std::get<TypeCommand>(*third->command).codePoints.size(), 14u);
        // An empty result marks the end of the script, while a faulty line would give a result
        // without a command.
        EXPECT_FALSE(script->next(programs));
        EXPECT_FALSE(script->firstFault(programs));
    }

    TEST(ScriptFile, FindsTheFirstFaultyLineBeforePlaying)
    {
        ProgramRegistry programs = makePrograms();
        auto script = Script::fromText("s", "move 1 2\n# fine\nwait x\nbogus\n");
        auto fault = script->firstFault(programs);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->number, 3);
        EXPECT_FALSE(fault->command);
        EXPECT_NE(fault->error.find("not a whole number"), std::string::npos);

        // C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte, so the line
        // cannot be decoded. The fault is reported for that line and not for the script as a
        // whole.
        auto broken = Script::fromText("s", "move 1 2\ntype \"\xC3\x28\"\n");
        fault = broken->firstFault(programs);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->number, 2);
        EXPECT_EQ(fault->error, "line is not valid UTF-8");
    }

    TEST(ScriptFile, OpeningAMissingFileSaysSo)
    {
        std::string error;
        EXPECT_FALSE(Script::open("/nonexistent/dir/script.orv", error));
        EXPECT_NE(error.find("/nonexistent/dir/script.orv"), std::string::npos);
    }

}
}
