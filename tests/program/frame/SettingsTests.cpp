// ORVEN.INI as the frame reads and writes it.
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"
#include "tests/support/SessionHelpers.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace orventest;

namespace {

// The load tests write an ORVEN.INI, start the program and compare the frame's snapshot with a
// Loaded value. The save tests call saveSettings on the running frame and read the file back, or
// start the program a second time in the same session to see what it loads. The file has to be in
// place before run, since the frame reads it while starting. The defaults stand twice, as values
// in Loaded and as text in savedDefaults, and the two have to agree.
const char* const kAppTitle = "Windows アプリケーション ORVEN";
const char* const kWriteFailedText = "設定ファイル ORVEN.INI に書き込めませんでした。\n設定の保存は完了していません。";

// The frame's settings as they are when no file exists. A load case starts from these values and
// changes the ones its file affects, so a new default here reaches all cases at once.
struct Loaded {
    int16_t penWidth = 3;
    int16_t markerWidth = 5;
    // The file holds the COLORREF as a hexadecimal number, with red in the lowest byte: 0000ff is
    // RGB(255, 0, 0), and ff0000 is blue.
    COLORREF penColor = RGB(0, 0, 0);
    BOOL rButton = 0;
    uint16_t startButtons = 0;
    // This is the mask after migration; a file marked as version 310 but without a mask gives 255
    // instead.
    uint16_t penButtons = 511;
    uint16_t point = 0;
    int16_t position = 0;
    BOOL toolEraseMode = 0;
    BOOL clipboardCopy = 0;
    // Index 0 belongs to the key Color01 and index 15 to Color16.
    std::array<COLORREF, 16> customColors = allWhite();

    static std::array<COLORREF, 16> allWhite()
    {
        std::array<COLORREF, 16> colors;
        colors.fill(RGB(255, 255, 255));
        return colors;
    }
};

struct LoadCase {
    const char* name;
    // An empty optional means that there is no file at all, which is a different case from a file
    // with an empty section.
    std::optional<std::string> ini;
    Loaded expected;
};

// Builds an expected value from the defaults with the given changes, so that a case names just
// what its file makes different.
Loaded with(std::function<void(Loaded&)> change)
{
    Loaded loaded;
    change(loaded);
    return loaded;
}

class LoadSettings : public ::testing::TestWithParam<LoadCase> { };

TEST_P(LoadSettings, FillsTheFrameFromTheFile)
{
    const LoadCase& c = GetParam();
    OrvenSession session;
    // Without a file nothing is written here, and the comparison after the run then also demands
    // that loading created none, since an empty optional equals only another empty one.
    if (c.ini)
        session.writeIni(*c.ini);
    session.run({ [&] {
        FrameSnapshot s = MainFrameProbe::running().snapshot();
        const Loaded& e = c.expected;
        EXPECT_EQ(s.penWidth, e.penWidth);
        EXPECT_EQ(s.markerWidth, e.markerWidth);
        EXPECT_EQ(s.penColor, e.penColor);
        // Switches are compared as zero or not zero, so RButton=2 meets an expected 1 whichever
        // nonzero value the frame keeps.
        EXPECT_EQ(s.rButton != 0, e.rButton != 0);
        EXPECT_EQ(s.startButtons, e.startButtons);
        EXPECT_EQ(s.penButtons, e.penButtons);
        EXPECT_EQ(s.point, e.point);
        EXPECT_EQ(s.position, e.position);
        EXPECT_EQ(s.toolEraseMode != 0, e.toolEraseMode != 0);
        EXPECT_EQ(s.clipboardCopy != 0, e.clipboardCopy != 0);
        EXPECT_EQ(s.customColors, e.customColors);
    } });
    // Reading never writes the file.
    EXPECT_EQ(session.readIni(), c.ini);
}

// Migration doubles the mask and sets bit 0: 255 becomes 511 and 2 becomes 5. For 32769 the result
// 65539 is cut to 16 bits, which leaves 3. Version 65535 reads as -1, which is below 310, so that
// file is migrated too.
INSTANTIATE_TEST_SUITE_P(Files, LoadSettings,
    ::testing::Values(
        // Without "Version" the default mask 255 is migrated to 511.
        LoadCase { "NoFile", std::nullopt, {} }, LoadCase { "EmptySection", settingsText({}), {} },
        LoadCase {
            "Version310WithoutMask", settingsText({ "Version=310" }), with([](Loaded& l) { l.penButtons = 255; }) },
        LoadCase { "Version300Mask2", settingsText({ "Version=300", "Penmode Button=2" }),
            with([](Loaded& l) { l.penButtons = 5; }) },
        LoadCase { "Version310Mask65535", settingsText({ "Version=310", "Penmode Button=65535" }),
            with([](Loaded& l) { l.penButtons = 65535; }) },
        // The migration stays within 16 bits; the version compares signed.
        LoadCase { "MigrationDropsBit15", settingsText({ "Penmode Button=32769" }),
            with([](Loaded& l) { l.penButtons = 3; }) },
        LoadCase { "Version65535IsOld", settingsText({ "Version=65535", "Penmode Button=1" }),
            with([](Loaded& l) { l.penButtons = 3; }) },
        LoadCase { "Point1", settingsText({ "Point=1" }), with([](Loaded& l) { l.point = 1; }) },
        LoadCase { "Point2", settingsText({ "Point=2" }), {} },
        LoadCase { "Point65535", settingsText({ "Point=65535" }), {} },
        LoadCase { "PointMinus1", settingsText({ "Point=-1" }), {} },
        LoadCase { "ColorRed", settingsText({ "Color=0000ff" }), with([](Loaded& l) { l.penColor = RGB(255, 0, 0); }) },
        LoadCase { "ColorShortRed", settingsText({ "Color=FF" }), with([](Loaded& l) { l.penColor = 255; }) },
        LoadCase {
            "ColorBlue", settingsText({ "Color=ff0000" }), with([](Loaded& l) { l.penColor = RGB(0, 0, 255); }) },
        LoadCase { "ColorStopsAtOtherCharacter", settingsText({ "Color=00ff00zz" }),
            with([](Loaded& l) { l.penColor = RGB(0, 255, 0); }) },
        LoadCase { "ColorWithPrefix", settingsText({ "Color=0x00ff00" }),
            with([](Loaded& l) { l.penColor = RGB(0, 255, 0); }) },
        // No hexadecimal digit: the key's own default.
        LoadCase { "ColorWithoutDigit", settingsText({ "Color=red" }), {} },
        LoadCase { "ColorEmpty", settingsText({ "Color=" }), {} },
        LoadCase { "Sizes0", settingsText({ "Size=0", "Marker Size=0" }), with([](Loaded& l) {
                      // Widths are taken as they stand, with no lower limit: 0 stays 0, and the
                      // negative case below stays -5.
                      l.penWidth = 0;
                      l.markerWidth = 0;
                  }) },
        LoadCase { "Size100", settingsText({ "Size=100" }), with([](Loaded& l) { l.penWidth = 100; }) },
        LoadCase { "SizeNegative", settingsText({ "Size=-5" }), with([](Loaded& l) { l.penWidth = -5; }) },
        LoadCase { "Switches",
            settingsText(
                { "RButton=2", "Tool Erase Mode=1", "Clipboard Copy=1", "Starting Button=40", "Position=-20" }),
            with([](Loaded& l) {
                l.rButton = 1;
                l.toolEraseMode = 1;
                l.clipboardCopy = 1;
                l.startButtons = 40;
                l.position = -20;
            }) },
        LoadCase { "CustomColors",
            std::string("[Custom Colors]\r\nColor01=123456\r\nColor05=xyz\r\nColor16=0\r\ncolor09=FF\r\n"),
            with([](Loaded& l) {
                // Color05=xyz has no hexadecimal digit and stays white, while color09 is found
                // although its case differs. The file has no settings section, so the other values
                // are the defaults.
                l.customColors[0] = 0x123456;
                l.customColors[15] = 0;
                l.customColors[8] = 0xFF;
            }) }),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// Splits at line feeds, drops the carriage return left at the end, and skips blank lines, so the
// spacing between sections does not matter to a comparison.
std::vector<std::string> nonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The test for an empty line comes first because back() on an empty string is undefined.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The order of this list is part of the expectation: it is the order in which a save adds keys to
// a file that does not exist yet.
std::vector<std::string> savedDefaults()
{
    std::vector<std::string> lines = { "[Settings]", "Size=3", "Marker Size=5", "Color=000000", "RButton=0", "Point=0",
        "Starting Button=0", "Penmode Button=511", "Position=0", "Tool Erase Mode=0", "Clipboard Copy=0", "Version=310",
        "[Custom Colors]" };
    for (int n = 1; n <= 16; ++n) {
        char line[32];
        // The number is padded to two digits, from Color01 to Color16.
        std::snprintf(line, sizeof line, "Color%02d=ffffff", n);
        lines.push_back(line);
    }
    return lines;
}

TEST(SaveSettings, WritesEveryKeyInTheOrderOfTheWrites)
{
    OrvenSession session;
    session.run({ [] { MainFrameProbe::running().saveSettings(); } });
    std::optional<std::string> text = session.readIni();
    ASSERT_TRUE(text);
    // Comparing whole lists also fails on an extra or repeated line.
    EXPECT_EQ(nonEmptyLines(*text), savedDefaults());
}

TEST(SaveSettings, WritesColoursBackInTheirLongFormAndIsNotMigratedAgain)
{
    OrvenSession session;
    // There is no Version key, so loading turns the mask 255 into 511 before the save writes it.
    session.writeIni(settingsText({ "Color=FF", "Size=100", "Unknown Key=kept", "Penmode Button=255" })
        + "[Custom Colors]\r\nColor03=0000ff\r\n");
    session.run({ [] { MainFrameProbe::running().saveSettings(); } });
    std::optional<std::string> text = session.readIni();
    ASSERT_TRUE(text);
    std::vector<std::string> lines = nonEmptyLines(*text);
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("Color=0000ff"));
    EXPECT_TRUE(has("Size=100"));
    EXPECT_TRUE(has("Unknown Key=kept"));
    EXPECT_TRUE(has("Penmode Button=511"));
    EXPECT_TRUE(has("Version=310"));
    EXPECT_TRUE(has("Color03=0000ff"));
    EXPECT_TRUE(has("Color04=ffffff"));
    // Keys already there stay where they were.
    EXPECT_EQ(lines[1], "Color=0000ff");

    session.run({ [] {
        FrameSnapshot s = MainFrameProbe::running().snapshot();
        // The first save also wrote Version=310. Without it this second start would migrate again
        // and give 1023.
        EXPECT_EQ(s.penButtons, 511);
        EXPECT_EQ(s.penColor, RGB(255, 0, 0));
        EXPECT_EQ(s.penWidth, 100);
    } });
}

TEST(SaveSettings, SignedValuesSurviveTheRoundTrip)
{
    OrvenSession session;
    // Version=310 keeps the mask from being migrated, so 65535 has to come back unchanged.
    session.writeIni(settingsText({ "Version=310", "Position=-40", "Size=-3", "Penmode Button=65535" }));
    session.run({ [] { MainFrameProbe::running().saveSettings(); } });
    session.run({ [] {
        FrameSnapshot s = MainFrameProbe::running().snapshot();
        EXPECT_EQ(s.position, -40);
        EXPECT_EQ(s.penWidth, -3);
        EXPECT_EQ(s.penButtons, 65535);
    } });
}

TEST(SaveSettings, AnUnwritableWindowsDirectoryLosesNothingAndSaysSoOnce)
{
    OrvenSession session;
    const std::string original = settingsText({ "Version=310", "Size=7" });
    session.writeIni(original);
    const std::filesystem::path directory = session.windowsDirectory();
    const std::filesystem::path aside = directory.string() + ".aside";
    FrameSnapshot before;
    int boxes = 0;
    session.run({
        [&] {
            before = MainFrameProbe::running().snapshot();
            // The Windows directory turns into a plain file: nothing can be
            // written below it. The file lacks most keys, so the save has
            // something to write.
            std::filesystem::rename(directory, aside);
            // The temporary stream is closed at the end of this statement, so the plain file is
            // complete before the save meets it.
            std::ofstream(directory.string()) << "not a directory";
            // The call returns after the box is closed, so the next step runs in the middle of
            // this one and the lines below come after it.
            EXPECT_FALSE(MainFrameProbe::running().saveSettings());
            EXPECT_EQ(MainFrameProbe::running().snapshot(), before);
            // The plain file has to go first, because it occupies the name the directory gets
            // back.
            std::filesystem::remove(directory);
            std::filesystem::rename(aside, directory);
        },
        [&] {
            // Runs in the message box's loop, while the save waits for it.
            HWND box = ::FindWindow(NULL, kAppTitle);
            ASSERT_NE(box, nullptr);
            ++boxes;
            EXPECT_NE(testsupport::findChild(box, kWriteFailedText, "STATIC"), nullptr);
            // Closes the box, which lets the waiting save return.
            key(VK_RETURN);
        },
        [&] {
            EXPECT_EQ(boxes, 1);
            EXPECT_EQ(::FindWindow(NULL, kAppTitle), nullptr);
            // The program goes on: the strip still answers.
            click(elementCenterX(2), kStripMiddleY);
        },
        [&] {
            EXPECT_TRUE(MainFrameProbe::running().snapshot().penMode);
            EXPECT_EQ(session.readIni(), original);
            EXPECT_TRUE(MainFrameProbe::running().saveSettings());
            std::optional<std::string> text = session.readIni();
            ASSERT_TRUE(text);
            EXPECT_NE(text->find("Size=7"), std::string::npos);
            // Color16 is the last key a save writes, so finding it shows that the second save ran
            // to its end.
            EXPECT_NE(text->find("Color16=ffffff"), std::string::npos);
        },
    });
}

}
