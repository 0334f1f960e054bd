// ORVEN played through the `orven` command as a user plays it: scripts
// from scripts/, their dumps and shots checked.
#include "tests/desktop/ImageFiles.h"
#include "tests/desktop/JsonValue.h"
#include "tests/e2e/OrvenProcess.h"
#include "tests/printer/PdfTools.h"
#include "tests/program/capture/BitmapReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using desktop::testing::countPixels;
using desktop::testing::integersOf;
using desktop::testing::JsonValue;
using desktop::testing::readPng;
using desktop::testing::RgbImage;
using desktop::testing::RunResult;
using desktop::testing::windowTitled;

// The position expected in each click message of the page-turn test; as an int64_t it matches the
// values asInt gives.
constexpr int64_t kLongZero = 0;

// Gives each test a folder of its own. A test calls writeIni if it needs settings, then play, and
// after that reads what the script left with dump and shot; before play there is nothing to read.
class ProgramEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name together keep tests that run at the same time in
        // different processes out of each other's folders.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / ("orven-program-e2e-" + std::to_string(getpid()) + "-" + info->name());
        // A failed test leaves its folder behind, and process ids come round again, so leftovers
        // are cleared before the run.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "windows");
    }
    void TearDown() override
    {
        // After a failure the dumps and shots stay on disk for a look at what went wrong.
        if (!HasFailure())
            fs::remove_all(m_dir);
    }

    // Replaces the whole file, so the text needs its section header and its own CR LF line ends.
    // The stream is a temporary, closed at the end of the statement, so the settings are on disk
    // before play starts the program.
    void writeIni(const std::string& text) { std::ofstream(m_dir / "windows" / "ORVEN.INI") << text; }

    // A headless 640 x 480 session on the script with its own Windows
    // directory and spool folder; the script's files land in the test's
    // folder.
    void play(const std::string& name, const std::vector<std::string>& options = {})
    {
        std::string script = std::string(ORVEN_PROGRAM_E2E_SCRIPTS) + "/" + name;
        std::vector<std::string> arguments = { "--headless", "--screen", "640x480", "--windir",
            (m_dir / "windows").string(), "--spool", (m_dir / "spool").string(), "--script", script };
        // Extra options go after the fixed ones; the depth test passes its --depth this way.
        arguments.insert(arguments.end(), options.begin(), options.end());
        RunResult result = desktop::testing::runOrven(arguments, m_dir.string());
        // A failed assertion here leaves play but not the test that called it, which goes on to
        // its dumps. The program's error output goes into the message.
        ASSERT_EQ(result.status, 0) << result.err;
        // Error output counts as a failure even when the exit status is 0.
        EXPECT_EQ(result.err, "");
    }

    JsonValue dump(const std::string& name) { return desktop::testing::readDump(m_dir / name); }

    RgbImage shot(const std::string& name)
    {
        // The result is empty if the picture can't be read. The ASSERT macros need a function
        // returning void, so the failure is recorded with EXPECT_TRUE and an empty image goes back
        // to the caller; tests that check the width first stop there.
        auto image = readPng((m_dir / name).string());
        EXPECT_TRUE(image) << name;
        return image.value_or(RgbImage {});
    }

    // Set in SetUp. Holds the windows folder, the spool folder and the files the script writes.
    fs::path m_dir;
};

// Finds the tool bar by its "buttons" entry, since that is what tells it from the strip's other
// children. The result refers into the dump, which has to outlive it.
const JsonValue& toolBarOf(const JsonValue& strip)
{
    for (const auto& child : strip["children"].asArray()) {
        if (child.has("buttons"))
            return child;
    }
    // Static, so that the reference returned for a strip without a tool bar stays valid after the
    // call.
    static const JsonValue none;
    ADD_FAILURE() << "the strip has no tool bar";
    return none;
}

// The command ids of the tool bar's elements (0 for separators).
std::vector<int64_t> elementIds(const JsonValue& strip)
{
    std::vector<int64_t> ids;
    for (const auto& button : toolBarOf(strip)["buttons"].asArray())
        ids.push_back(button["id"].asInt());
    return ids;
}

// The index counts separators too: in the normal strip 0 is command 32772, 1 a separator and 2
// command 32768. There is no range check here.
const JsonValue& button(const JsonValue& strip, size_t element)
{
    return toolBarOf(strip)["buttons"][element];
}

TEST_F(ProgramEndToEnd, StartsAsTheNormalStripAndOnlyOnce)
{
    play("startup.orv");
    JsonValue first = dump("first.json");
    const JsonValue* strip = windowTitled(first, "ORVEN");
    ASSERT_TRUE(strip);
    EXPECT_EQ((*strip)["program"].asString(), "orven");
    // A window's rect is left, top, right, bottom, so this strip is 86 wide and 24 high. The
    // "dest" of a print call is different: it holds position and size.
    EXPECT_EQ(integersOf((*strip)["rect"]), (std::vector<int64_t> { 0, 0, 86, 24 }));
    EXPECT_TRUE((*strip)["visible"].asBool());
    EXPECT_TRUE((*strip)["topmost"].asBool());
    std::vector<int64_t> ids = elementIds(*strip);
    ASSERT_EQ(ids.size(), 13u);
    EXPECT_EQ(std::vector<int64_t>(ids.begin(), ids.begin() + 5), (std::vector<int64_t> { 32772, 0, 32768, 57664, 0 }));
    // Both helper windows exist from the start but stay hidden until they are needed.
    for (const char* helper : { "Orven Eraser", "Orven WB" }) {
        const JsonValue* window = windowTitled(first, helper);
        ASSERT_TRUE(window) << helper;
        EXPECT_FALSE((*window)["visible"].asBool()) << helper;
        EXPECT_EQ((*window)["program"].asString(), "orven") << helper;
    }
    // The whiteboard window has the size of the screen even while it is hidden.
    EXPECT_EQ(integersOf((*windowTitled(first, "Orven WB"))["rect"]), (std::vector<int64_t> { 0, 0, 640, 480 }));

    JsonValue second = dump("second.json");
    // An equal window count shows that the second start left no window of its own behind.
    EXPECT_EQ(second["windows"].size(), first["windows"].size());
    EXPECT_EQ(integersOf((*windowTitled(second, "ORVEN"))["rect"]), integersOf((*strip)["rect"]));
    const auto& programs = second["programs"].asArray();
    // An ended program stays in the list with "running" false, so both starts can be looked up by
    // their order.
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_TRUE(programs[0]["running"].asBool());
    EXPECT_FALSE(programs[1]["running"].asBool()) << "the second start ends at once";
}

TEST_F(ProgramEndToEnd, PenModeDrawsAndTheStripShowsIt)
{
    play("pen_stroke.orv");
    JsonValue pen = dump("pen.json");
    const JsonValue* strip = windowTitled(pen, "ORVEN");
    ASSERT_TRUE(strip);
    // In pen mode the strip holds the mouse capture, so mouse input reaches it even when the
    // pointer is over other windows.
    EXPECT_EQ(pen["capture"].asInt(), (*strip)["id"].asInt());
    EXPECT_EQ(pen["cursor"]["shape"].asString(), "107");
    EXPECT_EQ(integersOf((*strip)["rect"]), (std::vector<int64_t> { 0, 0, 247, 24 }));
    EXPECT_EQ(button(*strip, 0)["id"].asInt(), 32768);
    EXPECT_EQ(button(*strip, 0)["checked"].asInt(), 1) << "the pen-mode button is pressed in";
    // Index 2 rather than 1, as the index goes by tool bar elements and not by the buttons alone.
    EXPECT_EQ(button(*strip, 2)["id"].asInt(), 32782);
    EXPECT_TRUE(button(*strip, 2)["enabled"].asBool());
    EXPECT_EQ(button(*strip, 2)["checked"].asInt(), 0);

    RgbImage inked = shot("pen.png");
    ASSERT_EQ(inked.width, 640);
    // Two points of the stroke, both in black, as this test writes no settings.
    EXPECT_EQ(inked.at(200, 150), 0x000000u);
    EXPECT_EQ(inked.at(100, 100), 0x000000u);

    JsonValue normal = dump("normal.json");
    // Leaving pen mode gives the capture back, and the strip returns to its normal width of 86.
    EXPECT_TRUE(normal["capture"].isNull());
    EXPECT_EQ(integersOf((*windowTitled(normal, "ORVEN"))["rect"]), (std::vector<int64_t> { 0, 0, 86, 24 }));
    EXPECT_EQ(shot("normal.png").at(200, 150), 0x000000u) << "the ink stays when pen mode ends";
}

TEST_F(ProgramEndToEnd, AClickWithoutAMoveLeavesNoInk)
{
    writeIni("[Settings]\r\nSize=20\r\n");
    play("click_no_ink.orv");
    RgbImage screen = shot("click.png");
    // The ground colour is taken from a point away from both clicks, so the test doesn't depend on
    // what the desktop looks like.
    uint32_t background = screen.at(400, 400);
    for (auto [x, y] : { std::pair { 200, 200 }, std::pair { 300, 300 } })
        EXPECT_EQ(screen.at(x, y), background) << "ink at " << x << "," << y;
}

TEST_F(ProgramEndToEnd, MarkerLetsTheGroundShowAndTheEraserSquareRemovesIt)
{
    // The colour in the settings has red in its lowest byte, the order of a Windows COLORREF:
    // 0000ff there is FF0000 in the shots.
    writeIni("[Settings]\r\nColor=0000ff\r\nMarker Size=9\r\n");
    play("marker_eraser.orv");
    RgbImage marked = shot("marker.png");
    // The two results are what a bitwise AND of ink and ground gives: FFFFFF with FF0000 is
    // FF0000, and 000000 with FF0000 stays 000000.
    EXPECT_EQ(marked.at(200, 200), 0xFF0000u) << "red over white";
    EXPECT_EQ(marked.at(450, 200), 0x000000u) << "black stays black";
    EXPECT_EQ(marked.at(200, 220), 0xFFFFFFu) << "no ink off the stroke";

    RgbImage erased = shot("erased.png");
    // The points at 190 and 209 hold the square to at least 20 pixels across, while 180 and 215
    // below keep it from reaching much further.
    for (int x : { 190, 200, 209 })
        EXPECT_EQ(erased.at(x, 200), 0xFFFFFFu) << "the square repainted at x " << x;
    for (int x : { 180, 215 })
        EXPECT_EQ(erased.at(x, 200), 0xFF0000u) << "ink beside the square stays at x " << x;
    // The eraser has a cursor of its own; the pen-mode tests expect shape 107.
    EXPECT_EQ(dump("erased.json")["cursor"]["shape"].asString(), "112");
}

TEST_F(ProgramEndToEnd, AboutBoxOpensFromTheStripAndClosesWithEscape)
{
    play("about.orv");
    JsonValue open = dump("open.json");
    const JsonValue* about = windowTitled(open, "ORVEN のバージョン情報");
    ASSERT_TRUE(about);
    const JsonValue* strip = windowTitled(open, "ORVEN");
    ASSERT_TRUE(strip);
    // The three checks together describe a modal dialog: owned by the strip, with the strip
    // disabled and the dialog active.
    EXPECT_EQ((*about)["owner"].asInt(), (*strip)["id"].asInt());
    EXPECT_FALSE((*strip)["enabled"].asBool());
    EXPECT_EQ(open["active"].asInt(), (*about)["id"].asInt());

    JsonValue closed = dump("closed.json");
    // Once the box is gone the strip has to be enabled again, or it would take no more clicks.
    EXPECT_FALSE(windowTitled(closed, "ORVEN のバージョン情報"));
    EXPECT_TRUE((*windowTitled(closed, "ORVEN"))["enabled"].asBool());
}

TEST_F(ProgramEndToEnd, PageButtonsClickThePresentationAndTakeTheMouseBack)
{
    // Marker, eraser, width, colour, clear, whiteboard, save, print,
    // cut-out and both page buttons: forward is the tenth zone, back the
    // eleventh.
    writeIni("[Settings]\r\nVersion=310\r\nPenmode Button=2047\r\n");
    play("page_turn.orv");
    // The same state is expected after either button: to click the presentation the strip has to
    // let go of the mouse, and afterwards it must have the capture, the pen cursor and its place
    // on top again.
    for (const char* name : { "forward.json", "back.json" }) {
        JsonValue state = dump(name);
        const JsonValue* strip = windowTitled(state, "ORVEN");
        ASSERT_TRUE(strip) << name;
        EXPECT_EQ(state["capture"].asInt(), (*strip)["id"].asInt()) << name;
        EXPECT_TRUE(state["cursor"]["visible"].asBool()) << name;
        EXPECT_EQ(state["cursor"]["shape"].asString(), "107") << name;
        // The dump lists windows from the top down, so the first entry is the topmost.
        EXPECT_EQ(state["windows"][0]["id"].asInt(), (*strip)["id"].asInt()) << "the strip is on top again";
    }
    JsonValue back = dump("back.json");
    const JsonValue* show = windowTitled(back, "Show");
    ASSERT_TRUE(show);
    std::vector<std::vector<int64_t>> clicks;
    std::vector<std::string> names;
    // Messages are filed under the window's id written as text. Each is a name followed by its two
    // parameters; other kinds of message are skipped, as the window gets more than clicks.
    for (const auto& message : back["messages"][std::to_string((*show)["id"].asInt())].asArray()) {
        std::string name = message[0].asString();
        if (name == "WM_LBUTTONDOWN" || name == "WM_LBUTTONUP" || name == "WM_RBUTTONDOWN" || name == "WM_RBUTTONUP") {
            names.push_back(name);
            clicks.push_back({ message[1].asInt(), message[2].asInt() });
        }
    }
    // The dump taken after the second button holds the messages of both: the left click of the
    // forward button, then the right click of the back button.
    EXPECT_EQ(names, (std::vector<std::string> { "WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_RBUTTONDOWN", "WM_RBUTTONUP" }));
    // The first number is the button state Windows sends along: 1 (MK_LBUTTON) while the left
    // button goes down, 2 (MK_RBUTTON) for the right, and 0 on release. The second is the
    // position, 0, 0.
    EXPECT_EQ(clicks,
        (std::vector<std::vector<int64_t>> { { 1, kLongZero }, { 0, kLongZero }, { 2, kLongZero }, { 0, kLongZero } }));
}

TEST_F(ProgramEndToEnd, WhiteboardCoversTheInkAndClosingLeavesNoTrace)
{
    play("whiteboard.orv");
    JsonValue board = dump("board.json");
    const JsonValue* whiteboard = windowTitled(board, "Orven WB");
    ASSERT_TRUE(whiteboard);
    EXPECT_TRUE((*whiteboard)["visible"].asBool());
    RgbImage white = shot("board.png");
    ASSERT_EQ(white.width, 640);
    // The count leaves out the strip's 24 rows at the top; 480 - 24 gives 456 rows of 640 pixels.
    // Right and bottom bounds are exclusive.
    EXPECT_EQ(countPixels(white, 0, 24, 640, 480, 0xFFFFFF), 640 * 456);

    RgbImage cleared = shot("cleared.png");
    EXPECT_EQ(countPixels(cleared, 0, 24, 640, 480, 0x808080), 640 * 456) << "no ink and no whiteboard after clearing";

    RgbImage closed = shot("closed.png");
    // With the program closed the strip's rows count as well, so the whole screen must be back to
    // the desktop's grey.
    EXPECT_EQ(countPixels(closed, 0, 0, 640, 480, 0x808080), 640 * 480);
    JsonValue end = dump("closed.json");
    EXPECT_FALSE(windowTitled(end, "ORVEN"));
    EXPECT_FALSE(windowTitled(end, "Orven WB"));
    EXPECT_FALSE(end["programs"][1]["running"].asBool());
}

// The child of a window dump with control id `id`, or null.
const JsonValue* control(const JsonValue& window, int64_t id)
{
    // The first match wins, so this suits ids that occur once in a window. The pointer leads into
    // the dump, which has to stay alive while it is used.
    for (const auto& child : window["children"].asArray()) {
        if (child["ctrl"].asInt() == id)
            return &child;
    }
    return nullptr;
}

bool hasChildText(const JsonValue& window, const std::string& text)
{
    // Compares the full text, not a part of it. Message boxes are read this way, since their text
    // and buttons are child windows.
    for (const auto& child : window["children"].asArray()) {
        if (child["text"].asString() == text)
            return true;
    }
    return false;
}

// How many pixels of the control's rectangle, `inset` pixels in from its
// sides and `insetTop` from its top, differ from `rgb`, leaving out the
// other visible controls of the window that lie there.
int otherPixelsWithin(
    const RgbImage& image, const JsonValue& window, const JsonValue& control, int inset, int insetTop, uint32_t rgb)
{
    // The rectangle is left, top, right, bottom in screen coordinates, so the image must be a shot
    // of the whole screen.
    std::vector<int64_t> area = integersOf(control["rect"]);
    std::vector<std::vector<int64_t>> others;
    for (const auto& child : window["children"].asArray()) {
        // The control is told from its siblings by address, so the caller has to pass the very
        // element of this window's children. A copy would count as another control covering the
        // whole area, and the result would be 0 whatever was painted.
        if (&child != &control && child["visible"].asBool())
            others.push_back(integersOf(child["rect"]));
    }
    auto inOther = [&](int x, int y) {
        return std::any_of(others.begin(), others.end(),
            [&](const auto& rect) { return x >= rect[0] && x < rect[2] && y >= rect[1] && y < rect[3]; });
    };
    int differing = 0;
    // The top has its own inset because a group box carries its caption there; the other three
    // sides share the smaller one.
    for (int y = static_cast<int>(area[1]) + insetTop; y < area[3] - inset; ++y) {
        for (int x = static_cast<int>(area[0]) + inset; x < area[2] - inset; ++x)
            differing += !inOther(x, y) && image.at(x, y) != rgb;
    }
    return differing;
}

TEST_F(ProgramEndToEnd, CutOutOpensTheDialogOnTheRegionAndPutsItOnTheClipboard)
{
    writeIni("[Settings]\r\nStarting Button=32\r\nClipboard Copy=1\r\n");
    play("cutout.orv");
    JsonValue open = dump("open.json");
    const JsonValue* dialog = windowTitled(open, "切り取り画面の処理");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE((*dialog)["visible"].asBool());
    EXPECT_FALSE((*windowTitled(open, "ORVEN"))["enabled"].asBool());
    // The region is offered in two formats, and their order in the list is checked too.
    EXPECT_EQ(open["clipboard"].size(), 2u);
    EXPECT_EQ(open["clipboard"][0].asString(), "CF_DIB");
    EXPECT_EQ(open["clipboard"][1].asString(), "CF_BITMAP");
    // 300 x 150 in a frame of 220 x 160: only the horizontal bar shows.
    const JsonValue& horizontal = *control(*dialog, 168);
    EXPECT_TRUE(horizontal["visible"].asBool());
    // The bar's range is the part of the picture that doesn't fit: 300 - 220 = 80. The height of
    // 150 fits into 160, so the vertical bar stays hidden.
    EXPECT_EQ(horizontal["scroll"]["max"].asInt(), 80);
    EXPECT_FALSE((*control(*dialog, 169))["visible"].asBool());
    EXPECT_EQ((*control(*dialog, 170))["text"].asString(), "100");

    // The region from 150, 150 holds the red window at its 50, 50.
    std::vector<int64_t> frame = integersOf((*control(*dialog, 165))["rect"]);
    ASSERT_EQ(frame.size(), 4u);
    RgbImage shown = shot("open.png");
    int left = static_cast<int>(frame[0]), top = static_cast<int>(frame[1]);
    // The count equals the area of the rectangle, so each of its 5000 pixels has to be red: the
    // picture is shown unscaled and in place.
    EXPECT_EQ(countPixels(shown, left + 50, top + 50, left + 150, top + 100, 0xFF0000), 100 * 50);
    // Starts one pixel in, past the frame's edge, and ends where the red begins, which leaves 49 x
    // 49 pixels of desktop grey.
    EXPECT_EQ(countPixels(shown, left + 1, top + 1, left + 50, top + 50, 0x808080), 49 * 49);

    // Saved from the dialog, which stays open with its picture.
    EXPECT_TRUE(windowTitled(dump("saved.json"), "切り取り画面の処理"));
    // The file is read back by ImageMagick, a reader independent of the program that wrote it.
    auto saved = orventest::readWithImageMagick((m_dir / "region.BMP").string());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 300);
    EXPECT_EQ(saved->height, 150);
    // The total over the picture fixes how much red there is, and the points at 50, 50 and 49, 49
    // below fix its top left corner.
    int red = 0;
    for (uint32_t pixel : saved->pixels)
        red += pixel == 0xFF0000;
    EXPECT_EQ(red, 100 * 50);
    EXPECT_EQ(saved->at(50, 50), 0xFF0000u);
    EXPECT_EQ(saved->at(49, 49), 0x808080u);
    // The group box around the zoom field and the preview frame below the
    // picture paint nothing inside: where the save dialog lay, the cut-out
    // dialog's face shows again.
    JsonValue afterSave = dump("saved.json");
    const JsonValue* savedDialog = windowTitled(afterSave, "切り取り画面の処理");
    ASSERT_TRUE(savedDialog);
    const JsonValue* group = nullptr;
    // The id -1 alone is not enough, since control() would return the first child with it whatever
    // its class. The loop runs on after a match, so the last one is kept.
    for (const auto& child : (*savedDialog)["children"].asArray()) {
        if (child["class"].asString() == "BUTTON" && child["ctrl"].asInt() == -1)
            group = &child;
    }
    ASSERT_TRUE(group);
    RgbImage whole = shot("saved.png");
    // The insets leave out the box's border and caption; the edit field and other visible controls
    // inside it are skipped by the function.
    EXPECT_EQ(otherPixelsWithin(whole, *savedDialog, *group, 2, 10, 0xC0C0C0), 0);
    // The picture ends 150 rows down in a frame 160 high. The strip of rows from 151 to 158, one
    // pixel in from both sides, is 218 x 8.
    EXPECT_EQ(countPixels(whole, left + 1, top + 151, left + 219, top + 159, 0xC0C0C0), 218 * 8);

    // Printed at a zoom of 250 on a page 480 printer pixels wide: 30 in from
    // the top left, 750 x 375.
    JsonValue printed = dump("printed.json");
    ASSERT_EQ(printed["printed"].size(), 1u);
    const JsonValue& document = printed["printed"][0];
    EXPECT_EQ(document["printer"].asString(), "Page");
    EXPECT_EQ(document["pages"].asInt(), 1);
    ASSERT_EQ(document["calls"].size(), 1u);
    const JsonValue& call = document["calls"][0];
    EXPECT_EQ(call["call"].asString(), "StretchDIBits");
    // Position and size: 300 x 2.5 = 750 and 150 x 2.5 = 375. The source below stays the full
    // region, so the printer call does the scaling.
    EXPECT_EQ(integersOf(call["dest"]), (std::vector<int64_t> { 30, 30, 750, 375 }));
    EXPECT_EQ(integersOf(call["src"]), (std::vector<int64_t> { 0, 0, 300, 150 }));
    auto page = printertest::renderPage(document["file"].asString(), 1, 60, 60);
    ASSERT_TRUE(page);
    // A point of the region lies at 30 plus 2.5 times its coordinate. The red corner at 50 comes
    // to 30 + 125, and 5 more keeps clear of the edge.
    EXPECT_EQ(page->at(30 + 125 + 5, 30 + 125 + 5), 0xFF0000u) << "the red window at 50, 50 of the region";
    // 10 printed pixels are 4 of the region, well before the red; the next check, at 20, 20, lies
    // in the margin and is paper white.
    EXPECT_EQ(page->at(30 + 10, 30 + 10), 0x808080u);
    EXPECT_EQ(page->at(20, 20), 0xFFFFFFu);

    JsonValue badZoom = dump("badzoom.json");
    EXPECT_TRUE(windowTitled(badZoom, "切り取り画面の処理")) << "a zoom of 5 keeps the dialog open";
    EXPECT_TRUE(windowTitled(badZoom, "Windows アプリケーション ORVEN"));

    JsonValue closed = dump("closed.json");
    EXPECT_FALSE(windowTitled(closed, "切り取り画面の処理"));
    EXPECT_TRUE((*windowTitled(closed, "ORVEN"))["enabled"].asBool());
    EXPECT_EQ(closed["clipboard"].size(), 2u) << "the clipboard keeps the region";
    EXPECT_TRUE(closed["capture"].isNull());
    RgbImage after = shot("closed.png");
    // Grey and red together must fill the area below the strip, so a pixel of another colour left
    // by the selection band makes the sum too small.
    EXPECT_EQ(countPixels(after, 0, 24, 640, 480, 0x808080) + countPixels(after, 0, 24, 640, 480, 0xFF0000), 640 * 456)
        << "no band is left on the screen";
}

TEST_F(ProgramEndToEnd, TheColourChosenFromTheBasicColoursDrawsTheNextStroke)
{
    writeIni("[Settings]\r\nStarting Button=2\r\n");
    play("color_choice.orv");
    JsonValue open = dump("open.json");
    const JsonValue* dialog = windowTitled(open, "色の設定");
    ASSERT_TRUE(dialog);
    const JsonValue* basic = control(*dialog, 720);
    ASSERT_TRUE(basic);
    EXPECT_EQ((*basic)["class"].asString(), "ColorGrid");
    ASSERT_EQ((*basic)["items"].asArray().size(), 48u);
    EXPECT_EQ((*basic)["items"][8].asString(), "FF0000");
    // The dialog opens with the current pen colour, black, already selected in the grid.
    EXPECT_EQ((*basic)["items"][(*basic)["selected"].asInt()].asString(), "000000");
    EXPECT_EQ((*control(*dialog, 721))["items"].asArray().size(), 16u);

    JsonValue chosen = dump("chosen.json");
    const JsonValue* after = windowTitled(chosen, "色の設定");
    ASSERT_TRUE(after);
    // Entry 8 is the red seen in the first dump. The number fields 706 and 707 have to follow the
    // choice with 255 and 0.
    EXPECT_EQ((*control(*after, 720))["selected"].asInt(), 8);
    EXPECT_EQ((*control(*after, 706))["text"].asString(), "255");
    EXPECT_EQ((*control(*after, 707))["text"].asString(), "0");

    EXPECT_FALSE(windowTitled(dump("after.json"), "色の設定"));
    // The stroke drawn after the dialog closed has the chosen colour, which shows that the choice
    // reached the pen.
    EXPECT_EQ(shot("red.png").at(300, 300), 0xFF0000u);
}

TEST_F(ProgramEndToEnd, TheWidthDialogRefusesWhatIsOutOfRangeAndDrawsWithWhatItTakes)
{
    writeIni("[Settings]\r\nStarting Button=1\r\n");
    play("pen_width.orv");
    JsonValue refused = dump("refused.json");
    const JsonValue* box = windowTitled(refused, "Windows アプリケーション ORVEN");
    ASSERT_TRUE(box);
    // The refusal names the allowed range, and the width dialog is still open behind the message
    // for another try.
    EXPECT_TRUE(hasChildText(*box, "1 から 64 迄の整数を入力してください。"));
    EXPECT_TRUE(windowTitled(refused, "ペンの太さ"));

    RgbImage wide = shot("wide.png");
    int inked = 0;
    // Measures the stroke's thickness along one column, x 300, over 40 rows; the tolerance lets
    // the 12 be 11 or 13.
    for (int y = 280; y < 320; ++y)
        inked += wide.at(300, y) == 0x000000u;
    EXPECT_NEAR(inked, 12, 1);
}

TEST_F(ProgramEndToEnd, TheOperationDialogPlacesTheStripAndEndsTheProgramSavingFirst)
{
    play("operation.orv");
    JsonValue open = dump("open.json");
    const JsonValue* dialog = windowTitled(open, "ORVEN の 操作");
    ASSERT_TRUE(dialog);
    // The bar's range is the width of the screen.
    EXPECT_EQ((*control(*dialog, 163))["scroll"]["max"].asInt(), 640);

    JsonValue placed = dump("placed.json");
    const JsonValue* strip = windowTitled(placed, "ORVEN");
    ASSERT_TRUE(strip);
    // At the far right the strip ends at 640 and begins at 640 - 86 = 554, so it stays wholly on
    // the screen.
    EXPECT_EQ(integersOf((*strip)["rect"]), (std::vector<int64_t> { 554, 0, 640, 24 }));

    JsonValue ended = dump("ended.json");
    EXPECT_FALSE(windowTitled(ended, "ORVEN"));
    std::ifstream file(m_dir / "windows" / "ORVEN.INI");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The saved position is the bar's value, 640, and not the strip's left edge of 554.
    EXPECT_NE(text.find("Position=640\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Starting Button=64\r\n"), std::string::npos) << text;
}

TEST_F(ProgramEndToEnd, SavesTheScreenThroughTheSaveDialog)
{
    writeIni("[Settings]\r\nStarting Button=8\r\n");
    play("save_screen.orv");

    JsonValue open = dump("dialog.json");
    const JsonValue* dialog = windowTitled(open, "名前を付けて保存");
    ASSERT_TRUE(dialog);
    const JsonValue* name = control(*dialog, 1152);
    ASSERT_TRUE(name);
    EXPECT_EQ((*name)["text"].asString(), "orven.bmp");
    EXPECT_TRUE((*name)["focused"].asBool());
    // The selection spans all nine characters of "orven.bmp", so typing replaces the proposed
    // name.
    EXPECT_EQ(integersOf((*name)["selection"]), (std::vector<int64_t> { 0, 9 }));
    EXPECT_EQ((*control(*dialog, 1088))["text"].asString(), m_dir.string());
    EXPECT_EQ((*control(*dialog, 1120))["items"].size(), 0u) << "before.png is no bitmap file";
    // The folder that SetUp made shows in the folder list.
    EXPECT_EQ((*control(*dialog, 1121))["items"][1].asString(), "windows");
    const JsonValue& types = *control(*dialog, 1136);
    EXPECT_EQ(types["items"][0].asString(), "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.BMP)");
    EXPECT_EQ(types["selected"].asInt(), 0);
    EXPECT_EQ((*control(*dialog, 1))["text"].asString(), "OK");
    EXPECT_EQ((*control(*dialog, 2))["text"].asString(), "ｷｬﾝｾﾙ");

    // The file, read by ImageMagick, is the screen as it was, without the strip.
    JsonValue saved = dump("saved.json");
    EXPECT_FALSE(windowTitled(saved, "名前を付けて保存"));
    // Taken before the save. The comparison starts below the strip's 24 rows and allows no pixel
    // to differ.
    RgbImage before = shot("before.png");
    auto picture = orventest::readWithImageMagick((m_dir / "shot.BMP").string());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 640);
    ASSERT_EQ(picture->height, 480);
    int differing = 0;
    for (int y = 24; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            differing += picture->at(x, y) != before.at(x, y);
    EXPECT_EQ(differing, 0);
    // This point lies within the strip's starting rectangle of 86 x 24, so its colour shows that
    // the file holds what is beneath the strip.
    EXPECT_EQ(picture->at(20, 10), 0x3060A0u);
    EXPECT_EQ(picture->at(450, 350), 0xF0C000u);
    // 14 and 40 bytes of headers make 54, followed by three bytes a pixel. A row of 640 x 3 = 1920
    // bytes is a multiple of 4 and needs no padding.
    EXPECT_EQ(fs::file_size(m_dir / "shot.BMP"), 54u + 640 * 480 * 3);

    JsonValue prompt = dump("prompt.json");
    const JsonValue* question = windowTitled(prompt, "名前を付けて保存");
    ASSERT_TRUE(question);
    // Saving under the same name a second time asks first; the question has the same title as the
    // save dialog, so it is told apart by its text.
    EXPECT_TRUE(hasChildText(*question, (m_dir / "shot.BMP").string() + " は既に存在します。\n上書きしますか?"));
    EXPECT_TRUE(hasChildText(*question, "はい"));
    EXPECT_TRUE(hasChildText(*question, "いいえ"));

    JsonValue cancelled = dump("cancelled.json");
    EXPECT_FALSE(windowTitled(cancelled, "名前を付けて保存"));
    // Compares the count of each kind of handle after the finished save with that after the
    // cancelled one; a snapshot kept by mistake would raise one of them.
    for (const auto& [kind, count] : saved["handles"].asObject())
        EXPECT_EQ(cancelled["handles"][kind].asInt(), count.asInt()) << kind << ": the second snapshot was released";
    EXPECT_EQ(fs::file_size(m_dir / "shot.BMP"), 54u + 640 * 480 * 3);
}

TEST_F(ProgramEndToEnd, AFileThatCannotBeWrittenIsReported)
{
    writeIni("[Settings]\r\nStarting Button=8\r\n");
    // On Linux, writes to /dev/full fail with "no space left on device", so the link acts as a
    // bitmap file on a full disk. It has to exist before the script picks it.
    fs::create_symlink("/dev/full", m_dir / "full.bmp");
    play("save_full_disk.orv");
    JsonValue message = dump("message.json");
    const JsonValue* box = windowTitled(message, "Windows アプリケーション ORVEN");
    ASSERT_TRUE(box);
    EXPECT_TRUE(hasChildText(*box, "ファイルに書き込めません"));
    JsonValue after = dump("after.json");
    EXPECT_FALSE(windowTitled(after, "Windows アプリケーション ORVEN"));
    EXPECT_TRUE((*windowTitled(after, "ORVEN"))["enabled"].asBool());
    // The memory of the snapshot has to be released on the failing path as well.
    EXPECT_EQ(after["handles"]["global"].asInt(), 0);
    // The failed save must neither remove nor replace the link or the device it leads to.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "full.bmp"));
}

TEST_F(ProgramEndToEnd, BothStripsKeepTheirPixelsAtEveryDepth)
{
    // The strips as they were drawn when these references were made, one
    // look below the other: normal, a button pressed, pen mode, marker.
    writeIni("[Settings]\r\nStarting Button=63\r\nPenmode Button=2047\r\nVersion=310\r\n");
    constexpr int Width = 293, Height = 24;
    const char* looks[] = { "normal.png", "pressed.png", "pen.png", "marker.png" };
    // The script runs again for each depth in the same folder, so the four shots are overwritten
    // and have to be read before the next round.
    for (const char* depth : { "1", "4", "8", "16", "24" }) {
        SCOPED_TRACE(std::string("depth ") + depth);
        play("strips.orv", { "--depth", depth });
        // One picture of 293 x 96 holds the four looks. Row y of a look goes to row look * 24 + y:
        // row 5 of the pressed strip becomes row 29.
        RgbImage strips { Width, Height * 4, std::vector<uint32_t>(Width * Height * 4) };
        for (int look = 0; look < 4; ++look) {
            RgbImage image = shot(looks[look]);
            ASSERT_GE(image.width, Width);
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x)
                    strips.pixels[static_cast<size_t>((look * Height + y) * Width + x)] = image.at(x, y);
        }
        std::string name = std::string("strips-") + depth + ".png";
        auto reference = readPng(std::string(ORVEN_PROGRAM_E2E_REFERENCE) + "/" + name);
        // The height needs no check of its own: with equal width and equal pixel lists it is the
        // same. A missing reference counts as a difference.
        bool same = reference && reference->width == Width && reference->pixels == strips.pixels;
        // The strips as drawn are written to the test's folder, which TearDown keeps because the
        // check below fails, so they can be set beside the reference.
        if (!same)
            desktop::testing::writePng((m_dir / name).string(), strips);
        EXPECT_TRUE(same) << "see " << (m_dir / name);
    }
}

TEST_F(ProgramEndToEnd, TheStripStaysAsDrawnOverTheSlideViewer)
{
    // The slides have to be there before the script starts the viewer. Both are 4 x 3 pixels,
    // hence the 12 values, in one plain colour.
    fs::create_directories(m_dir / "deck");
    for (const char* page : { "1.png", "2.png" })
        ASSERT_TRUE(desktop::testing::writePng(
            (m_dir / "deck" / page).string(), RgbImage { 4, 3, std::vector<uint32_t>(12, 0xC81E1E) }));
    play("slides_strip.orv");
    RgbImage before = shot("before.png");
    ASSERT_GE(before.width, 86);
    for (const char* after : { "about.png", "operation.png" }) {
        RgbImage image = shot(after);
        ASSERT_GE(image.width, 86);
        int changed = 0;
        // Covers the normal strip's 86 x 24 pixels; a single pixel that differs from the first
        // shot is a failure.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 86; ++x)
                changed += image.at(x, y) != before.at(x, y);
        EXPECT_EQ(changed, 0) << after;
    }
}

}
