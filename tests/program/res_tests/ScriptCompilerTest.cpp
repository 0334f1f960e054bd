/*
 * Checks the resource script compiler from both ends: what a good script turns into, and what a
 * faulty one is told. The fixture writes scripts, headers and pictures into a directory of its
 * own, so that a script can name them by bare file name, and compiles test.rc there. Good scripts
 * are then compared field by field or byte by byte in the compiled module. Faulty ones go through
 * failure(), which turns the thrown error into text, and the last test runs the compiler program
 * itself to see its exit status and error output.
 */
#include "platform/user/User.h"
#include "res/compiler/PixelArt.h"
#include "res/compiler/ResourceImages.h"
#include "res/compiler/ScriptParser.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class ScriptCompiler : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name goes into the path, so tests running side by side do not share files.
        // Whatever an interrupted run left there is removed before the directory is made.
        m_dir = fs::temp_directory_path()
            / ("orven_rc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // IDD_ONE carries a trailing comment and IDS_ONE a hexadecimal value in parentheses, so a
        // script that includes ids.h also tests how both are read: 7 and 32.
        write("ids.h", "#pragma once\n#define IDD_ONE 7 // the one dialog\n#define IDS_ONE (0x20)\n");
        write("pen.txt", cursorArt("hotspot 3 4\n"));
        write("nohot.txt", cursorArt(""));
    }

    void TearDown() override { fs::remove_all(m_dir); }

    std::string write(const std::string& name, const std::string& text)
    {
        std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Makes a 32 by 32 picture whose first four pixels are black, white, inverted and transparent,
    // the rest transparent. An empty hotSpot leaves its line out; a given one must end in a
    // newline, since "picture" is joined straight on.
    static std::string cursorArt(const std::string& hotSpot)
    {
        std::string art = "size 32 32\nlegend . transparent\nlegend k black\nlegend w white\nlegend ~ inverted\n"
            + hotSpot + "picture\n";
        art += "kw~." + std::string(28, '.') + "\n";
        for (int y = 1; y < 32; ++y)
            art += std::string(32, '.') + "\n";
        return art;
    }

    rc::CompiledScript compile(const std::string& script) { return rc::compileScript(write("test.rc", script)); }

    // The message of a failing compilation with the directory taken off.
    std::string failure(const std::string& script)
    {
        try {
            compile(script);
        } catch (const rc::SourceError& error) {
            std::string message = error.what();
            std::string prefix = m_dir.string() + "/";
            // rfind with position 0 can match at the start alone, so the directory is cut off only
            // as a prefix. A message that does not begin with it is returned whole.
            return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
        }
        // No expected message begins with this word, so a faulty script that compiles shows up as
        // a mismatch.
        return "compiled";
    }

    fs::path m_dir;
};

TEST_F(ScriptCompiler, DialogControlsTakeTheirKindsFlagsAndTheGivenOnes)
{
    // Blue fills all 32 rows, so the icon has 1024 equal colour values and, with nothing
    // transparent, a mask of 32 * 32 / 8 = 128 zero bytes.
    std::string rows;
    for (int y = 0; y < 32; ++y)
        rows += std::string(32, 'b') + "\n";
    write("icon.txt", "size 32 32\nlegend b blue\npicture\n" + rows);
    auto compiled = compile("#include \"ids.h\"\n"
                            "2 ICON \"icon.txt\"\n"
                            "IDD_ONE DIALOG 1, 2, 30, 40\n"
                            "STYLE WS_POPUP | WS_CAPTION\n"
                            "CAPTION \"A \"\"b\"\"\"\n"
                            "FONT 9, \"Face\"\n"
                            "BEGIN\n"
                            "  ICON 2, -1, 1, 2, 3, 4\n"
                            "  PUSHBUTTON \"x\\ty\", 1004, 1, 2, 3, 4, NOT WS_VISIBLE | WS_DISABLED | NOT WS_TABSTOP\n"
                            "  CONTROL \"\", 65535, \"STATIC\", SS_BLACKFRAME, -5, 0, 3, 4, WS_EX_TRANSPARENT\n"
                            "  EDITTEXT IDD_ONE, 1, 2, 3, 4, ES_AUTOHSCROLL\n"
                            "END\n");
    EXPECT_EQ(compiled.module.icons.at(2).colors, std::vector<uint8_t>(1024, 12));
    EXPECT_EQ(compiled.module.icons.at(2).andMask, std::vector<uint8_t>(128, 0));
    ASSERT_TRUE(compiled.module.dialogs.count(7));
    const kernel::DialogTemplate& dialog = compiled.module.dialogs.at(7);
    // The script does not give DS_SETFONT; the FONT line brings it in.
    EXPECT_EQ(dialog.style, DWORD(WS_POPUP | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(dialog.caption, "A \"b\"");
    EXPECT_EQ(dialog.faceName, "Face");
    EXPECT_EQ(dialog.pointSize, 9);
    ASSERT_EQ(dialog.items.size(), 4u);
    EXPECT_EQ(dialog.items[0].text, "2");
    EXPECT_EQ(dialog.items[0].style, DWORD(WS_CHILD | WS_VISIBLE | SS_ICON));
    EXPECT_EQ(dialog.items[1].text, "x\ty");
    // PUSHBUTTON starts out visible and with a tab stop; NOT takes both away again, while
    // WS_DISABLED is added.
    EXPECT_EQ(dialog.items[1].style, DWORD(WS_CHILD | WS_DISABLED | BS_PUSHBUTTON));
    // 65535 is read as the 16-bit value -1. The icon in the same dialog has id -1 too, so that id
    // may repeat, unlike the 5 in the fault cases.
    EXPECT_EQ(dialog.items[2].id, -1);
    EXPECT_EQ(dialog.items[2].x, -5);
    EXPECT_EQ(dialog.items[2].exStyle, DWORD(WS_EX_TRANSPARENT));
    EXPECT_EQ(dialog.items[3].className, "EDIT");
    EXPECT_EQ(dialog.items[3].id, 7);
    EXPECT_EQ(dialog.items[3].style, DWORD(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL));
}

TEST_F(ScriptCompiler, StringsJoinAdjacentLiterals)
{
    // The two literals for IDS_ONE stand on separate lines and still make one string. The comma
    // after an id may be there, as for 33, or not, as for IDS_ONE.
    auto compiled = compile("#include \"ids.h\"\nSTRINGTABLE\nBEGIN\n IDS_ONE \"ab\\n\"\n  \"cd\" // note\n"
                            " 33, \"ｱ\\\\\"\nEND\n");
    EXPECT_EQ(compiled.module.strings.at(32), "ab\ncd");
    EXPECT_EQ(compiled.module.strings.at(33), "ｱ\\");
}

TEST_F(ScriptCompiler, CursorMasksFollowTheInks)
{
    auto compiled = compile("5 CURSOR \"pen.txt\"\n");
    const kernel::CursorImage& cursor = compiled.module.cursors.at(5);
    EXPECT_EQ(cursor.hotX, 3);
    EXPECT_EQ(cursor.hotY, 4);
    // black, white, inverted, transparent from the left, the leftmost the top bit
    EXPECT_EQ(cursor.andMask[0], 0x3F);
    // The inks as (and, xor) bits: black 0,0, white 0,1, inverted 1,1, transparent 1,0. Over the
    // first eight pixels the and bits are 00111111, or 0x3F, and the xor bits 01100000, or 0x60. A
    // row takes 4 bytes, so index 4 opens the second row and 127 is the last byte of the last.
    EXPECT_EQ(cursor.xorMask[0], 0x60);
    EXPECT_EQ(cursor.andMask[4], 0xFF);
    EXPECT_EQ(cursor.xorMask[127], 0x00);
    EXPECT_EQ(compiled.inputs.size(), 2u);
}

TEST_F(ScriptCompiler, BitmapPicturesStandSideBySideBottomUp)
{
    write("strip.txt",
        "size 3 2\nlegend . light-grey\nlegend r red\nlegend w white\n"
        "picture one\nr..\n..w\npicture two\n.r.\nwww\n");
    auto compiled = compile("9 BITMAP \"strip.txt\"\n");
    const std::vector<uint8_t>& dib = compiled.module.bitmaps.at(9);
    // A 40-byte header, 16 palette entries of 4 bytes, then 2 rows. Six pixels of 4 bits fill 3
    // bytes, and rows are padded to a multiple of 4.
    ASSERT_EQ(dib.size(), 40u + 64u + 2u * 4u);
    EXPECT_EQ(dib[4], 6); // width of both pictures
    EXPECT_EQ(dib[8], 2);
    const uint8_t* bottom = &dib[104];
    const uint8_t* top = &dib[108];
    // The lower rows "..w" and "www" join to 7 7 F F F F, the upper "r.." and ".r." to 9 7 7 7 9
    // 7, two pixels to a byte with a zero byte of padding.
    EXPECT_EQ(std::vector<uint8_t>(bottom, bottom + 4), std::vector<uint8_t>({ 0x77, 0xFF, 0xFF, 0x00 }));
    EXPECT_EQ(std::vector<uint8_t>(top, top + 4), std::vector<uint8_t>({ 0x97, 0x77, 0x97, 0x00 }));
}

TEST_F(ScriptCompiler, FaultsAreToldByFileAndLine)
{
    write("short.txt", "size 4 2\nlegend . black\npicture\n....\n...\n");
    write("stranger.txt", "size 2 1\nlegend . black\npicture\n.x\n");
    write(
        "colour.txt",
        "size 32 32\nlegend . transparent\nlegend r red\nhotspot 0 0\npicture\nr" + std::string(31, '.') + "\n" + [] {
            std::string rows;
            for (int i = 1; i < 32; ++i)
                rows += std::string(32, '.') + "\n";
            return rows;
        }());
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        { "\nFOO BAR\n", "test.rc:2: unknown name 'FOO'" },
        { "1 DIALOG 0, 0, 1, 1\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n", "test.rc:2: unknown name 'WS_NOSUCH'" },
        { "1 DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"a\", -1, 0 0, 1, 1\nEND\n",
            "test.rc:3: expected ',', found the number 0" },
        { "1 DIALOG 0, 0, 1, 1\nBEGIN\n  SLIDER 1, 0, 0, 1, 1\nEND\n", "test.rc:3: unknown control 'SLIDER'" },
        { "1 DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"a\", -1, 0, 0, 1, 1\n", "test.rc:4: DIALOG without END" },
        { "STRINGTABLE\nBEGIN\n  1 \"a\n  END\n", "test.rc:3: string not closed on its line" },
        { "STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "test.rc:4: string 1 is defined twice" },
        { "0 BITMAP \"short.txt\"\n", "test.rc:1: the resource id 0 is outside 1 to 65535" },
        { "1 ICON \"missing.txt\"\n", "test.rc:1: cannot read" },
        { "1 BITMAP \"short.txt\"\n", "short.txt:5: a row of 3 characters, not 4" },
        { "1 BITMAP \"stranger.txt\"\n", "stranger.txt:4: 'x' is not in the legend" },
        { "1 CURSOR \"nohot.txt\"\n", "nohot.txt:1: a cursor needs a hotspot line" },
        { "1 CURSOR \"colour.txt\"\n", "colour.txt:6: a cursor cannot show red (column 1)" },
        { "1 CURSOR \"pen.txt\"\n1 CURSOR \"pen.txt\"\n", "test.rc:2: CURSOR 1 is defined twice" },
        { "#define X 1\n", "test.rc:1: only #include \"file\" is understood" },
        { "1 DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"a\", 5, 0, 0, 1, 1\n  LTEXT \"b\", 5, 0, 0, 1, 1\nEND\n",
            "test.rc:4: control id 5 is used twice in the dialog" },
        { "1 DIALOG 0, 0, 1, 1\nBEGIN\n  ICON 3, -1, 0, 0, 1, 1\nEND\n",
            "test.rc:3: the dialog shows icon 3, which the script does not define" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Compared as a prefix, so an entry such as "cannot read" may stop before the end of the
        // real message.
        EXPECT_EQ(failure(c.script).substr(0, std::string(c.message).size()), c.message);
    }
}

TEST_F(ScriptCompiler, CompilerFailsTheBuildOnAFault)
{
    std::string script = write("bad.rc", "STRINGTABLE\nBEGIN\n  1 \"one\" two\nEND\n");
    std::string log = (m_dir / "log.txt").string();
    // Runs the real program through the shell with its error stream sent to a file, so that the
    // message can be read back afterwards.
    std::string command = std::string(ORVEN_RC_PATH) + " " + script + " " + (m_dir / "out.cpp").string()
        + " --module m --function f --header h.h 2>" + log;
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream in(log);
    std::string message;
    std::getline(in, message);
    // The directory stays in the expected text here, because the program is given the script's
    // full path and its output does not pass through failure().
    EXPECT_EQ(message, script + ":3: unknown name 'two'");
    // A fault must leave no output behind that a later build step could take as finished.
    EXPECT_FALSE(fs::exists(m_dir / "out.cpp"));
}

}
