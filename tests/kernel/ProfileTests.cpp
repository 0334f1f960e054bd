/*
 * Drives the private profile calls (GetPrivateProfileString, WritePrivateProfileString and their
 * kin) against real files and compares both the returned values and the exact bytes left on disk.
 * Each test gets a fresh folder under /tmp whose "windows" subfolder is set as the Windows
 * directory, so a bare name such as ORVEN.INI resolves there. Tests put a file in place with plain
 * stream output or through the calls themselves, then read it back raw, which keeps the checks
 * independent of the parser. Cases that need lowered rights, a resource limit or a time limit run
 * in a child process through EXPECT_EXIT, so the test process keeps its own state.
 */
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Module.h"
#include "platform/kernel/ProfileFile.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class ProfileFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/orven-kernel-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        // mkdtemp creates the folder with mode 0700. The unwritable directory test switches to
        // another user, who could not even reach the file without the search right given here.
        fs::permissions(m_root, fs::perms(0755));
        ASSERT_TRUE(kernel::setWindowsDirectory(m_root + "/windows"));
    }
    void TearDown() override
    {
        std::error_code error;
        // A test may have taken the write right from this folder, and its entries could then not
        // be removed. The error_code overloads keep a failed cleanup from throwing.
        fs::permissions(windir(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(m_root, error);
    }

    std::string windir() const { return m_root + "/windows"; }
    std::string ini() const { return windir() + "/ORVEN.INI"; }

    static std::string read(const std::string& path)
    {
        // Binary mode and a raw copy of the stream keep CR, LF and NUL bytes as they are. A file
        // that cannot be opened gives an empty string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static void write(const std::string& path, const std::string& bytes)
    {
        // The stream truncates an existing file and writes into it instead of replacing it. The
        // temporary is destroyed at the end of the statement, so the bytes are flushed before the
        // next call reads them.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string getString(
        const char* section, const char* key, const char* defaultValue = "", const char* file = "ORVEN.INI")
    {
        char buffer[260];
        // The string is built from the returned length, not from the terminating NUL, so a wrong
        // length shows up as a wrong string in the comparisons. With 260 bytes, at most 259
        // characters of a value come back.
        int length = GetPrivateProfileString(section, key, defaultValue, buffer, sizeof buffer, file);
        return std::string(buffer, static_cast<size_t>(length));
    }
    std::vector<std::string> filesInWindir() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(windir()))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives entries in no fixed order, so the names are sorted to make
        // comparisons stable.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_root;
};

TEST_F(ProfileFiles, IntegersParseLikeWindows)
{
    // Results are held in 16 bits: 70000 - 65536 gives 4464, and a default of -1 comes back as
    // 65535. Parsing skips leading blanks and stops at the first character that is no digit, so
    // "102abc" gives 102 and "0x1F" gives 0.
    struct Case {
        const char* value; // nullptr: no such key
        int defaultValue;
        UINT expected;
    } cases[] = {
        { "42", 7, 42 },
        { "  \t42", 7, 42 },
        { "+8", 7, 8 },
        { "-40", 7, 65496 }, // -40 in 16 bits, as the program holds it
        { "102abc", 7, 102 },
        { "65535", 7, 65535 },
        { "70000", 7, 4464 },
        { "\"12\"", 7, 12 },
        { "abc", 7, 0 },
        { "", 7, 0 },
        { "- 5", 7, 0 },
        { "0x1F", 7, 0 },
        { nullptr, 7, 7 },
        { nullptr, -1, 65535 },
    };
    for (const Case& c : cases) {
        // A null value writes the section without the key, which is the case that yields the
        // default. An empty value writes "Size=" and yields 0, because the key exists.
        write(ini(), c.value ? "[Settings]\r\nSize=" + std::string(c.value) + "\r\n" : "[Settings]\r\n");
        EXPECT_EQ(GetPrivateProfileInt("Settings", "Size", c.defaultValue, "ORVEN.INI"), c.expected)
            << (c.value ? c.value : "(missing)");
    }
}

TEST_F(ProfileFiles, StringsAreCutToTheBuffer)
{
    // The size counts the terminating NUL. Each of the three Japanese characters takes 3 bytes in
    // UTF-8, so a size of 5 leaves 4 bytes for text and only the first character fits; a size of 7
    // leaves 6 and two fit.
    struct Case {
        std::string value;
        int size;
        std::string expected;
    } cases[] = {
        { "abcdef", 260, "abcdef" },
        { "abcdef", 4, "abc" },
        { "abcdef", 7, "abcdef" },
        { "abcdef", 1, "" },
        { "日本語", 5, "日" }, // never half a character
        { "日本語", 7, "日本" },
        { "日本語", 10, "日本語" },
        { std::string(300, 'x'), 260, std::string(259, 'x') },
    };
    for (const Case& c : cases) {
        write(ini(), "[A]\nk=" + c.value + "\n");
        // One byte more than the call is told about, filled with '#', so that a write past the
        // stated size can be seen.
        std::vector<char> buffer(static_cast<size_t>(c.size) + 1, '#');
        int length = GetPrivateProfileString("A", "k", "", buffer.data(), c.size, "ORVEN.INI");
        EXPECT_EQ(length, static_cast<int>(c.expected.size())) << c.value << " in " << c.size;
        EXPECT_STREQ(buffer.data(), c.expected.c_str());
        EXPECT_EQ(buffer[static_cast<size_t>(c.size)], '#'); // nothing written past the buffer
    }
    // With a size of 0 there is no room even for the NUL, so the buffer must stay as it was and
    // the length is 0.
    char untouched[4] = "xyz";
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", untouched, 0, "ORVEN.INI"), 0);
    EXPECT_STREQ(untouched, "xyz");
}

TEST_F(ProfileFiles, DefaultsWhenFileSectionOrKeyIsMissing)
{
    EXPECT_EQ(getString("Settings", "Color", "000000"), "000000");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Size", 3, "ORVEN.INI"), 3);
    EXPECT_FALSE(fs::exists(ini())); // reading never creates the file

    write(ini(), "[Settings]\nColor=ff\n");
    // "Colour" is not in the file, so the default is used, and its trailing blanks are dropped on
    // the way.
    EXPECT_EQ(getString("Settings", "Colour", "FFFFFF  \t"), "FFFFFF");
    // A null default counts as an empty string.
    EXPECT_EQ(getString("Other", "Color", nullptr), "");
    // Section and key names match without regard to case, while the value keeps the spelling of
    // the file.
    EXPECT_EQ(getString("settings", "COLOR", "x"), "ff");
}

TEST_F(ProfileFiles, NameListsEndInTwoNuls)
{
    // The second [one] repeats the first section's name in another case. It must not be listed
    // twice, and its key c must not appear among the keys of the first.
    write(ini(), "[One]\na=1\nb=2\n[Two]\n[one]\nc=3\n");
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    // A null section asks for the section names. "One" and "Two" with a NUL each make 8 bytes; the
    // returned length leaves out the second closing NUL, which is why 9 bytes are compared.
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "ORVEN.INI"), 8);
    EXPECT_EQ(std::string(buffer, 9), "One\0Two\0\0"s);
    EXPECT_EQ(GetPrivateProfileString("ONE", nullptr, "", buffer, sizeof buffer, "ORVEN.INI"), 4);
    EXPECT_EQ(std::string(buffer, 5), "a\0b\0\0"s);
    std::memset(buffer, '#', sizeof buffer);
    // For a list of keys the default is not used: a missing section gives an empty list, which is
    // two NULs and a length of 0. The '#' after them shows that no more was written.
    EXPECT_EQ(GetPrivateProfileString("Missing", nullptr, "dflt", buffer, sizeof buffer, "ORVEN.INI"), 0);
    EXPECT_EQ(std::string(buffer, 3), "\0\0#"s);

    std::memset(buffer, '#', sizeof buffer);
    // A list that does not fit is cut to the size less two, here 7 - 2 = 5 bytes, "One", NUL and
    // "T", so that both closing NULs still fit. The eighth byte stays untouched.
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer, 7, "ORVEN.INI"), 5);
    EXPECT_EQ(std::string(buffer, 8), "One\0T\0\0#"s);
}

TEST_F(ProfileFiles, WhereTheFileLies)
{
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "1", "ORVEN.INI"));
    // A file made by the call gets CRLF line ends. A file that already exists keeps its own, as
    // the deleting test shows with LF.
    EXPECT_EQ(read(ini()), "[A]\r\nk=1\r\n");
    // The name matches the file already there without regard to case.
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "orven.ini"));
    EXPECT_EQ(filesInWindir(), std::vector<std::string> { "ORVEN.INI" });
    EXPECT_EQ(getString("A", "k", "", "Orven.Ini"), "2");

    // A name with a path is used as it stands, and its missing folders are created on the way.
    std::string elsewhere = m_root + "/deeper/still/other.ini";
    ASSERT_TRUE(WritePrivateProfileString("B", "k", "3", elsewhere.c_str()));
    EXPECT_EQ(read(elsewhere), "[B]\r\nk=3\r\n");
    // A bare name is looked up in the Windows directory only, so the file just written elsewhere
    // is not found.
    EXPECT_EQ(getString("B", "k", "", "other.ini"), "");

    // WIN.INI holds the profile functions without a file name.
    ASSERT_TRUE(WriteProfileString("windows", "Beep", "yes"));
    EXPECT_EQ(GetProfileString("Windows", "beep", "", std::array<char, 8>().data(), 8), 3);
    ASSERT_TRUE(WriteProfileString("intl", "iCountry", "81"));
    EXPECT_EQ(GetProfileInt("intl", "iCountry", 1), 81);
    // A new section is set off from the one before it by an empty line.
    EXPECT_EQ(read(windir() + "/WIN.INI"), "[windows]\r\nBeep=yes\r\n\r\n[intl]\r\niCountry=81\r\n");
}

TEST_F(ProfileFiles, DeletingKeysAndSections)
{
    // A null value deletes the key, and a null key deletes the whole section. Deleting what is not
    // there counts as success.
    EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, "ORVEN.INI"));
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, "ORVEN.INI"));
    EXPECT_FALSE(fs::exists(ini())); // nothing to delete creates nothing

    write(ini(), "[A]\nk=1\nj=2\n\n[B]\nm=3\n");
    ASSERT_TRUE(WritePrivateProfileString("a", "K", nullptr, "ORVEN.INI"));
    EXPECT_EQ(read(ini()), "[A]\nj=2\n\n[B]\nm=3\n");
    ASSERT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, "ORVEN.INI"));
    // The empty line that ended section A went with it, so the file now starts at [B].
    EXPECT_EQ(read(ini()), "[B]\nm=3\n");

    // What could not be read back as written is refused and changes nothing.
    EXPECT_FALSE(WritePrivateProfileString("B", "m", "1\n[Injected]", "ORVEN.INI"));
    EXPECT_FALSE(WritePrivateProfileString("B", "a=b", "1", "ORVEN.INI"));
    EXPECT_FALSE(WritePrivateProfileString("B]", "m", "1", "ORVEN.INI"));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "m", "1", "ORVEN.INI"));
    EXPECT_FALSE(WritePrivateProfileString("B", "m", "1", nullptr));
    EXPECT_EQ(read(ini()), "[B]\nm=3\n");
}

// The writes of the settings, in the order the program makes them.
void saveSettings(const std::vector<std::pair<const char*, std::string>>& settings, const char* customColor)
{
    // A failed ASSERT here leaves only this function, not the test that called it. The caller then
    // goes on to its comparison of the file's contents, which reports the difference as well.
    for (const auto& [key, value] : settings)
        ASSERT_TRUE(WritePrivateProfileString("Settings", key, value.c_str(), "ORVEN.INI")) << key;
    for (int n = 1; n <= 16; ++n) {
        char key[16];
        // Two digits give the keys Color01 to Color16. The fifth has a value of its own, so that a
        // mix-up of the keys would show.
        std::snprintf(key, sizeof key, "Color%02d", n);
        ASSERT_TRUE(WritePrivateProfileString("Custom Colors", key, n == 5 ? "00ff00" : customColor, "ORVEN.INI"));
    }
}

// A vector of pairs and not a map, because the order matters: new keys land in the file in the
// order they are written.
const std::vector<std::pair<const char*, std::string>> SavedSettings = {
    { "Size", "7" },
    { "Marker Size", "5" },
    { "Color", "0000ff" },
    { "RButton", "0" },
    { "Point", "0" },
    { "Starting Button", "0" },
    { "Penmode Button", "5" },
    { "Position", "-40" },
    { "Tool Erase Mode", "0" },
    { "Clipboard Copy", "0" },
    { "Version", "310" },
};

TEST_F(ProfileFiles, SettingsFileEditedByHandIsReadAndSavedInPlace)
{
    // The file holds what a save must leave alone: a comment, an unknown key, another program's
    // section and a last line without a line break. It also has a key in lower case with blanks
    // around '='.
    write(ini(),
        "; ORVEN settings\r\n"
        "[Settings]\r\n"
        "size = 7\r\n"
        "Color=0000FF\r\n"
        "Point=65535\r\n"
        "Position=-40\r\n"
        "Penmode Button=2\r\n"
        "Version=300\r\n"
        "Unknown Key=keep me\r\n"
        "\r\n"
        "[Custom Colors]\r\n"
        "Color05=00ff00\r\n"
        "\r\n"
        "[Other Program]\r\n"
        "Size=99");

    EXPECT_EQ(GetPrivateProfileInt("Settings", "Size", 3, "ORVEN.INI"), 7);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Marker Size", 5, "ORVEN.INI"), 5);
    EXPECT_EQ(getString("Settings", "Color", "000000"), "0000FF");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Penmode Button", 255, "ORVEN.INI"), 2);
    EXPECT_EQ(static_cast<int16_t>(GetPrivateProfileInt("Settings", "Version", 0, "ORVEN.INI")), 300);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Point", 0, "ORVEN.INI"), 65535);
    // The call gives 65496, and the cast to 16 signed bits turns that back into -40.
    EXPECT_EQ(static_cast<int16_t>(GetPrivateProfileInt("Settings", "Position", 0, "ORVEN.INI")), -40);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Clipboard Copy", 0, "ORVEN.INI"), 0);
    EXPECT_EQ(getString("Custom Colors", "Color05", "FFFFFF"), "00ff00");
    EXPECT_EQ(getString("Custom Colors", "Color06", "FFFFFF"), "FFFFFF");

    saveSettings(SavedSettings, "ffffff");
    std::string colors;
    // Color05 is left out because it already has a line and is updated there. The other fifteen
    // are added after it in the order of the writes.
    for (int n : { 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 })
        colors += "Color" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "=ffffff\r\n";
    // Existing keys keep their places but take the caller's spelling, so "size = 7" becomes
    // "Size=7". Keys the file lacked follow the last key of their section, before the empty line,
    // and the last line still ends without a line break.
    EXPECT_EQ(read(ini()),
        "; ORVEN settings\r\n"
        "[Settings]\r\n"
        "Size=7\r\n"
        "Color=0000ff\r\n"
        "Point=0\r\n"
        "Position=-40\r\n"
        "Penmode Button=5\r\n"
        "Version=310\r\n"
        "Unknown Key=keep me\r\n"
        "Marker Size=5\r\n"
        "RButton=0\r\n"
        "Starting Button=0\r\n"
        "Tool Erase Mode=0\r\n"
        "Clipboard Copy=0\r\n"
        "\r\n"
        "[Custom Colors]\r\n"
        "Color05=00ff00\r\n"
            + colors
            + "\r\n"
              "[Other Program]\r\n"
              "Size=99");
}

TEST_F(ProfileFiles, FirstSaveWritesLinesInTheOrderOfTheWrites)
{
    saveSettings(SavedSettings, "ffffff");
    std::string expected = "[Settings]\r\n";
    for (const auto& [key, value] : SavedSettings)
        expected += std::string(key) + "=" + value + "\r\n";
    expected += "\r\n[Custom Colors]\r\n";
    for (int n = 1; n <= 16; ++n)
        expected += "Color" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "=" + (n == 5 ? "00ff00" : "ffffff")
            + "\r\n";
    EXPECT_EQ(read(ini()), expected);
    EXPECT_EQ(filesInWindir(), std::vector<std::string> { "ORVEN.INI" }); // no temporary left behind
}

TEST_F(ProfileFiles, LongBinaryLinesWithoutFinalNewline)
{
    // The s suffix keeps the NUL inside the literal, which would otherwise end the string. The
    // single CR must not count as a line end, and the 100 KiB of 'z' would overrun any fixed line
    // buffer of a smaller size.
    std::string odd = "\xff\xfe\0\x01 binary\r"s + std::string(100 * 1024, 'z');
    write(ini(), "[A]\r\n" + odd + "\r\nk=old\r\n" + odd);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "new", "ORVEN.INI"));
    ASSERT_TRUE(WritePrivateProfileString("A", "j", "added", "ORVEN.INI"));
    // The new key goes after the last line that holds a key, not after the odd line at the end, so
    // that line needs no line break added.
    EXPECT_EQ(read(ini()), "[A]\r\n" + odd + "\r\nk=new\r\nj=added\r\n" + odd);
    EXPECT_EQ(getString("A", "j"), "added");
}

TEST_F(ProfileFiles, UnwritableDirectoryLeavesTheFileWhole)
{
    write(ini(), "[A]\nk=1\n");
    fs::permissions(ini(), fs::perms(0644));
    // Taking the write right from the folder means no new file can be created in it. For an
    // ordinary user the old file itself remains writable, yet the call must still fail and leave
    // nothing behind.
    fs::permissions(windir(), fs::perms(0555));
    // Root may write anywhere, so the write is tried as nobody.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0)
                ::_exit(3);
            ::_exit(WritePrivateProfileString("A", "k", "2", "ORVEN.INI") == FALSE ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(read(ini()), "[A]\nk=1\n");
    EXPECT_EQ(filesInWindir(), std::vector<std::string> { "ORVEN.INI" });
}

// The file system refuses the new file's bytes part way through.
[[noreturn]] void writeBeyondFileSizeLimit()
{
    // The default action of SIGXFSZ would end the process at the limit. Ignored, it lets the write
    // fail with an error that the call has to handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 1024;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The value alone is 4096 bytes against a limit of 1024, so the new contents cannot be written
    // in full.
    std::string big(4096, 'v');
    ::_exit(WritePrivateProfileString("A", "k", big.c_str(), "ORVEN.INI") == FALSE ? 0 : 1);
}

TEST_F(ProfileFiles, FailedWriteLeavesTheOldFileWhole)
{
    write(ini(), "[A]\nk=1\n");
    // The lowered limit and the ignored signal stay in the child that EXPECT_EXIT starts; the
    // files are then checked from the unaffected parent.
    EXPECT_EXIT(writeBeyondFileSizeLimit(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(read(ini()), "[A]\nk=1\n");
    EXPECT_EQ(filesInWindir(), std::vector<std::string> { "ORVEN.INI" });
}

TEST_F(ProfileFiles, UnreadableFileIsNeverReplaced)
{
    // A folder under the file's name exists but cannot be read as a file. Writing must fail
    // instead of treating it as an empty file, while reading falls back to the default.
    fs::create_directory(ini());
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1", "ORVEN.INI"));
    EXPECT_TRUE(fs::is_directory(ini()));
    EXPECT_EQ(getString("A", "k", "dflt"), "dflt");

    std::string blocked = m_root + "/plain";
    write(blocked, "not a directory");
    // The parent of x.ini is a plain file, so its folder can neither be used nor created.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1", (blocked + "/x.ini").c_str()));
    EXPECT_EQ(read(blocked), "not a directory");
}

TEST_F(ProfileFiles, APipeReadsAsNoFileWithoutWaitingAndIsNeverReplaced)
{
    // Opening a pipe for reading normally waits until a writer opens it, and here there is none. A
    // call that waited would be ended by the alarm's signal and so fail the expected exit code of
    // 0.
    ASSERT_EQ(::mkfifo(ini().c_str(), 0600), 0);
    // In a child of its own, which the alarm ends if a read waits.
    EXPECT_EXIT(
        {
            ::alarm(5);
            bool defaults = GetPrivateProfileInt("Settings", "Size", 3, "ORVEN.INI") == 3
                && getString("Settings", "Color", "000000") == "000000";
            bool refused = !WritePrivateProfileString("Settings", "Size", "4", "ORVEN.INI");
            std::exit(defaults && refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::is_fifo(ini()));
}

TEST_F(ProfileFiles, AFileReadAgainAndAgainIsParsedOnceWhileItStaysTheSame)
{
    std::string text = "[Settings]\nSize=7\n";
    for (int i = 0; i < 20000; ++i)
        text += "Filler" + std::to_string(i) + "=a value as long as a setting's\n";
    write(ini(), text);
    // The counter is compared with its value from before, since earlier tests in the same process
    // may have raised it.
    uint64_t before = kernel::ProfileFile::parses();
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(GetPrivateProfileInt("Settings", "Size", 3, "ORVEN.INI"), 7u);
    // Fifty reads of the unchanged file cost one parse between them.
    EXPECT_EQ(kernel::ProfileFile::parses(), before + 1);

    // Changed in place at once, to the same size: the next read sees it.
    text.replace(text.find("Size=7"), 6, "Size=8");
    write(ini(), text);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Size", 3, "ORVEN.INI"), 8u);
    EXPECT_EQ(kernel::ProfileFile::parses(), before + 2);
    ASSERT_TRUE(WritePrivateProfileString("Settings", "Size", "9", "ORVEN.INI"));
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Size", 3, "ORVEN.INI"), 9u);
    EXPECT_EQ(getString("Settings", "Filler19999"), "a value as long as a setting's");
}

TEST_F(ProfileFiles, LinkedFileIsUpdatedThroughTheLink)
{
    write(m_root + "/real.ini", "[A]\nk=1\n");
    // A relative link target is resolved from the folder that holds the link, so "../real.ini"
    // leads out of "windows" to the file in the root.
    fs::create_symlink("../real.ini", ini());
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "ORVEN.INI"));
    // Replacing the link itself with a new file would leave real.ini with its old value and break
    // the link.
    EXPECT_TRUE(fs::is_symlink(ini()));
    EXPECT_EQ(read(m_root + "/real.ini"), "[A]\nk=2\n");
}

TEST_F(ProfileFiles, WindowsDirectory)
{
    std::string nested = m_root + "/a/b/c/";
    ASSERT_TRUE(kernel::setWindowsDirectory(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    // The missing folders are created, and the closing slash is dropped from the stored path.
    EXPECT_EQ(kernel::windowsDirectory(), m_root + "/a/b/c");

    std::string expected = m_root + "/a/b/c";
    char buffer[512];
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), expected.size());
    EXPECT_EQ(buffer, expected);
    char small[4] = "xyz";
    // When the buffer is too small the result counts the NUL, while on success it does not. A
    // caller can thus tell a failure by a result larger than its size, and the buffer stays
    // untouched.
    EXPECT_EQ(GetWindowsDirectory(small, sizeof small), expected.size() + 1); // the size it needs
    EXPECT_STREQ(small, "xyz");

    write(m_root + "/file", "");
    EXPECT_FALSE(kernel::setWindowsDirectory(m_root + "/file"));
    EXPECT_FALSE(kernel::setWindowsDirectory(""));
    // A refused folder leaves the earlier setting in force.
    EXPECT_EQ(kernel::windowsDirectory(), expected);
}

}
