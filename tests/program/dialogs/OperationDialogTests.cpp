// The operation dialog: the masks shown as check boxes and back, the
// position's scroll bar and field, and the four ways out.
#include "res/resource.h"
#include "tests/program/dialogs/DialogSteps.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"

#include "platform/user/User.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

using namespace orventest;

namespace {

// These two lists are the only boxes checkedButtonBoxes() looks at; a button box left out of both
// would go unnoticed in the mask tests.
const int kStartBoxes[] = { IDC_START_BTN_WIDTH, IDC_START_BTN_COLOR, IDC_START_BTN_CLEAR, IDC_START_BTN_SAVE,
    IDC_START_BTN_PRINT, IDC_START_BTN_CUT };
const int kPenBoxes[] = { IDC_PEN_BTN_MARKER, IDC_PEN_BTN_ERASER, IDC_PEN_BTN_WIDTH, IDC_PEN_BTN_COLOR,
    IDC_PEN_BTN_CLEAR, IDC_PEN_BTN_WHITEBOARD, IDC_PEN_BTN_SAVE, IDC_PEN_BTN_PRINT, IDC_PEN_BTN_CUT,
    IDC_PEN_BTN_PAGE };

std::set<int> checkedButtonBoxes(HWND dialog)
{
    std::set<int> checked;
    for (int id : kStartBoxes)
        if (isChecked(dialog, id))
            checked.insert(id);
    for (int id : kPenBoxes)
        if (isChecked(dialog, id))
            checked.insert(id);
    return checked;
}

std::set<int> allButtonBoxes()
{
    std::set<int> all(std::begin(kStartBoxes), std::end(kStartBoxes));
    all.insert(std::begin(kPenBoxes), std::end(kPenBoxes));
    return all;
}

// The masks go in as decimal numbers, so 0xFF80 is written as 65408.
std::string masks(uint16_t start, uint16_t pen)
{
    return settingsText(
        { "Version=310", "Starting Button=" + std::to_string(start), "Penmode Button=" + std::to_string(pen) });
}

// A row gives the masks in the settings file, the boxes they must check, the boxes then clicked,
// and the masks the frame holds after confirming.
struct MaskCase {
    const char* name;
    uint16_t start;
    uint16_t pen;
    std::set<int> shown;
    std::set<int> clicked; // each toggled once
    uint16_t startAfter;
    uint16_t penAfter;
};

class OperationMasks : public ::testing::TestWithParam<MaskCase> { };

// The masks travel from the settings file to the check boxes and back to the frame on confirming.
// The clicks and the confirming button are in separate steps, and the frame is read only once the
// dialog is gone.
TEST_P(OperationMasks, ShowAsCheckBoxesAndComeBackFromThem)
{
    const MaskCase& c = GetParam();
    OrvenSession session;
    session.writeIni(masks(c.start, c.pen));
    session.run({
        [] { postCommand(ID_OPERATION); },
        [&] {
            HWND dialog = dialogTitled(kOperationTitle);
            EXPECT_EQ(checkedButtonBoxes(dialog), c.shown);
            for (int id : c.clicked)
                clickItem(dialog, id);
        },
        [&] { clickButton(dialogTitled(kOperationTitle), "確認（継続）"); },
        [&] {
            EXPECT_EQ(::FindWindow(NULL, kOperationTitle), nullptr);
            FrameSnapshot s = MainFrameProbe::running().snapshot();
            EXPECT_EQ(s.startButtons, c.startAfter);
            EXPECT_EQ(s.penButtons, c.penAfter);
        },
    });
}

// The six start boxes make up 63. The ten pen boxes make up 2047, eleven bits, because the page
// box stands for two: 512 + 1024 = 1536. Bit 512 alone is enough to check it and comes back as
// 1536. Confirming also sets 64 in the start mask whatever the boxes say, so nothing checked gives
// 64, and OneOfEach starts from 34, gains 8 from the click and ends at 106.
INSTANTIATE_TEST_SUITE_P(Masks, OperationMasks,
    ::testing::Values(MaskCase { "AllOnThenAllCleared", 63, 2047, allButtonBoxes(), allButtonBoxes(), 64, 0 },
        MaskCase { "NoneAndNoChange", 0, 0, {}, {}, 64, 0 },
        MaskCase { "MarkerAlone", 0, 0, {}, { IDC_PEN_BTN_MARKER }, 64, 1 },
        MaskCase { "PageTurningAlone", 0, 0, {}, { IDC_PEN_BTN_PAGE }, 64, 1536 },
        MaskCase { "WidthAtStartAlone", 0, 0, {}, { IDC_START_BTN_WIDTH }, 65, 0 },
        MaskCase { "Bit9WithoutBit10", 0, 512, { IDC_PEN_BTN_PAGE }, {}, 64, 1536 },
        // Bits that no check box shows are dropped.
        MaskCase { "UnknownBits", 0xFF80, 0xF800, {}, {}, 64, 0 },
        MaskCase { "OneOfEach", 2 | 32, 8 | 256, { IDC_START_BTN_COLOR, IDC_START_BTN_CUT, IDC_PEN_BTN_COLOR, IDC_PEN_BTN_CUT },
            { IDC_START_BTN_SAVE }, 64 | 2 | 8 | 32, 8 | 256 }),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

enum class Leaving { Minimise, Escape };

class OperationLeftUnconfirmed : public ::testing::TestWithParam<Leaving> { };

// The same changes are made for both ways out, and neither may bring a clicked box into the frame.
// What differs is what stays behind: after minimising, the masks and the position are as they
// were; after Escape, the start mask and the position have passed through the dialog.
TEST_P(OperationLeftUnconfirmed, ChangesNoButtons)
{
    OrvenSession session;
    session.writeIni(masks(63, 2047));
    FrameSnapshot before;
    session.run({
        [&] {
            before = MainFrameProbe::running().snapshot();
            postCommand(ID_OPERATION);
        },
        [&] {
            HWND dialog = dialogTitled(kOperationTitle);
            clickItem(dialog, IDC_START_BTN_WIDTH);
            clickItem(dialog, IDC_PEN_BTN_MARKER);
            clickItem(dialog, IDC_RBUTTON);
            scroll(dialog, IDC_POSITION_SCROLL, SB_LINERIGHT);
        },
        [&] {
            HWND dialog = dialogTitled(kOperationTitle);
            if (GetParam() == Leaving::Minimise)
                clickButton(dialog, "アイコン化する");
            else
                key(VK_ESCAPE);
        },
        [&] {
            EXPECT_EQ(::FindWindow(NULL, kOperationTitle), nullptr);
            FrameSnapshot s = MainFrameProbe::running().snapshot();
            HWND frame = MainFrameProbe::running().hwnd();
            EXPECT_EQ(s.rButton, before.rButton);
            // The strip stays put in both cases, even under Escape, where the held position
            // becomes 1.
            EXPECT_EQ(s.rcStrip, before.rcStrip);
            if (GetParam() == Leaving::Minimise) {
                EXPECT_TRUE(::IsIconic(frame));
                // There is no 64 bit here, as the dialog's masks were not written back; under
                // Escape it is 63 | 64 = 127.
                EXPECT_EQ(s.startButtons, 63);
                EXPECT_EQ(s.penButtons, 2047);
                EXPECT_EQ(s.position, 0);
            } else {
                EXPECT_FALSE(::IsIconic(frame));
                // The same buttons, in the form the dialog writes.
                EXPECT_EQ(s.startButtons, 127);
                EXPECT_EQ(s.penButtons, 2047);
                // The scroll bar's step is kept all the same.
                EXPECT_EQ(s.position, 1);
            }
        },
    });
}

INSTANTIATE_TEST_SUITE_P(Ways, OperationLeftUnconfirmed, ::testing::Values(Leaving::Minimise, Leaving::Escape),
    [](const ::testing::TestParamInfo<Leaving>& info) {
        return std::string(info.param == Leaving::Minimise ? "Minimise" : "Escape");
    });

TEST(OperationPosition, TheScrollBarStepsWithinTheScreenAndLeavesTheOtherControls)
{
    struct Step {
        UINT code;
        UINT thumb;
        int expected;
    };
    // Each step starts from the previous step's result, so the rows cannot be reordered or run
    // alone. A page is 24: 0 goes to 24, 630 + 24 is held at 640, 640 - 24 gives 616, and 10 - 24
    // is held at 0. SB_ENDSCROLL changes nothing. The last row leaves 639, which the typing check
    // below relies on.
    const Step steps[] = {
        { SB_LINELEFT, 0, 0 },
        { SB_PAGERIGHT, 0, 24 },
        { SB_THUMBTRACK, 630, 630 },
        { SB_PAGERIGHT, 0, 640 },
        { SB_LINERIGHT, 0, 640 },
        { SB_PAGELEFT, 0, 616 },
        { SB_ENDSCROLL, 0, 616 },
        { SB_LEFT, 0, 0 },
        { SB_THUMBPOSITION, 10, 10 },
        { SB_PAGELEFT, 0, 0 },
        { SB_RIGHT, 0, 640 },
        { SB_LINELEFT, 0, 639 },
    };
    OrvenSession session;
    session.run({
        [] { postCommand(ID_OPERATION); },
        [&] {
            HWND dialog = dialogTitled(kOperationTitle);
            // Changed before any scrolling, so the checks after the loop can tell whether a step
            // reset the other controls.
            clickItem(dialog, IDC_POINT_BOTTOM);
            clickItem(dialog, IDC_PEN_BTN_PAGE);
        },
        [&] {
            HWND dialog = dialogTitled(kOperationTitle);
            HWND bar = ::GetDlgItem(dialog, IDC_POSITION_SCROLL);
            int low = -1, high = -1;
            ::GetScrollRange(bar, SB_CTL, &low, &high);
            EXPECT_EQ(low, 0);
            EXPECT_EQ(high, 640);
            for (const Step& step : steps) {
                SCOPED_TRACE(step.code);
                scroll(dialog, IDC_POSITION_SCROLL, step.code, step.thumb);
                EXPECT_EQ(itemText(dialog, IDC_POSITION), std::to_string(step.expected));
                EXPECT_EQ(::GetScrollPos(bar, SB_CTL), step.expected);
            }
            EXPECT_TRUE(isChecked(dialog, IDC_POINT_BOTTOM));
            EXPECT_FALSE(isChecked(dialog, IDC_POINT_TOP));
            EXPECT_TRUE(isChecked(dialog, IDC_PEN_BTN_PAGE));
            // Typing moves nothing; the next step starts from the held value.
            typeInto(dialog, IDC_POSITION, "300");
        },
        [&] {
            HWND dialog = dialogTitled(kOperationTitle);
            EXPECT_EQ(::GetScrollPos(::GetDlgItem(dialog, IDC_POSITION_SCROLL), SB_CTL), 639);
            // One line left of the held 639 is 638; from the typed 300 it would be 299. The step
            // also overwrites the typed text, so confirming takes 638.
            scroll(dialog, IDC_POSITION_SCROLL, SB_LINELEFT);
            EXPECT_EQ(itemText(dialog, IDC_POSITION), "638");
            clickButton(dialog, "確認（継続）");
        },
        [&] {
            FrameSnapshot s = MainFrameProbe::running().snapshot();
            EXPECT_EQ(s.position, 638);
            EXPECT_EQ(s.point, 1);
        },
    });
}

struct TypedPosition {
    const char* name;
    const char* text;
    int16_t position; // -1: refused with the integer message
};

class OperationTypedPosition : public ::testing::TestWithParam<TypedPosition> { };

// Confirming can end in two ways, and the last step checks the one the row asks for. The message
// is kept in a variable outside the steps because its box is closed before the checks run.
TEST_P(OperationTypedPosition, IsReadWhenTheDialogIsConfirmed)
{
    const TypedPosition& c = GetParam();
    OrvenSession session;
    std::string message;
    session.run({
        [] { postCommand(ID_OPERATION); },
        [&] { typeInto(dialogTitled(kOperationTitle), IDC_POSITION, c.text); },
        [&] { clickButton(dialogTitled(kOperationTitle), "確認（継続）"); },
        [&] {
            // Return closes the box; when the position was accepted there is none, and the key
            // would go elsewhere.
            message = messageBoxText();
            if (!message.empty())
                key(VK_RETURN);
        },
        [&] {
            if (c.position >= 0) {
                EXPECT_EQ(message, "");
                EXPECT_EQ(::FindWindow(NULL, kOperationTitle), nullptr);
                FrameSnapshot s = MainFrameProbe::running().snapshot();
                EXPECT_EQ(s.position, c.position);
                // The strip's width comes from the strip itself. It starts at the position as long
                // as it fits: at 120 its right edge is 120 plus the width, and at 640 the right
                // edge is held at 640 while the position still reads 640.
                EXPECT_EQ(s.rcStrip[2], std::min<int>(640, c.position + (s.rcStrip[2] - s.rcStrip[0])));
                return;
            }
            EXPECT_EQ(message, "整数を入力してください。");
            HWND dialog = dialogTitled(kOperationTitle);
            HWND edit = ::GetDlgItem(dialog, IDC_POSITION);
            EXPECT_EQ(::GetFocus(), edit);
            // EM_GETSEL packs the start in the low word and the end in the high word, so abc
            // selected whole gives 0 and 3.
            DWORD selection = static_cast<DWORD>(::SendMessage(edit, EM_GETSEL, 0, 0));
            EXPECT_EQ(LOWORD(selection), 0);
            EXPECT_EQ(HIWORD(selection), std::string(c.text).size());
            key(VK_ESCAPE);
        },
    });
}

// 70000 is beyond 16 bits and refused, as is -5 with its sign. 40000 fits 16 bits unsigned but is
// -25536 when signed; it is accepted all the same and held at 640, not at 0. The blanks around 120
// do no harm.
INSTANTIATE_TEST_SUITE_P(Texts, OperationTypedPosition,
    ::testing::Values(TypedPosition { "Letters", "abc", -1 }, TypedPosition { "TooLarge", "70000", -1 },
        TypedPosition { "Negative", "-5", -1 }, TypedPosition { "Blanks", " 120 ", 120 },
        // Beyond the screen: as far as the right edge, never off the screen.
        TypedPosition { "BeyondTheScreen", "5000", 640 }, TypedPosition { "ReadAsNegative", "40000", 640 }),
    [](const ::testing::TestParamInfo<TypedPosition>& info) { return std::string(info.param.name); });

// No settings file is written beforehand, so a file found at the end would come from the program.
// The last step is reached only if the program outlives the exit button, and then fails the test.
TEST(OperationExit, EndsTheProgramWritingNothingUnlessAsked)
{
    OrvenSession session;
    session.run({
        [] { postCommand(ID_OPERATION); },
        [] { clickItem(dialogTitled(kOperationTitle), IDC_START_BTN_WIDTH); },
        [] { clickButton(dialogTitled(kOperationTitle), "終　了"); },
        [] { ADD_FAILURE() << "the program still runs"; },
    });
    EXPECT_EQ(::FindWindow(NULL, "ORVEN"), nullptr);
    EXPECT_EQ(session.readIni(), std::nullopt);
}

TEST(OperationExit, SavesTheDialogsValuesFirstWhenAsked)
{
    OrvenSession session;
    session.run({
        [] { postCommand(ID_OPERATION); },
        [] {
            HWND dialog = dialogTitled(kOperationTitle);
            clickItem(dialog, IDC_START_BTN_WIDTH);
            clickItem(dialog, IDC_SAVE_ON_EXIT);
        },
        [] { typeInto(dialogTitled(kOperationTitle), IDC_POSITION, "77"); },
        [] { clickButton(dialogTitled(kOperationTitle), "終　了"); },
        [] { ADD_FAILURE() << "the program still runs"; },
    });
    // The whole file is compared byte for byte, including the order of lines and their CRLF ends.
    // Starting Button is 64 plus 1 for the clicked width box, and Position is the typed 77, read
    // on exit without a separate confirm.
    std::string expected = "[Settings]\r\nSize=3\r\nMarker Size=5\r\nColor=000000\r\nRButton=0\r\nPoint=0\r\n"
                           "Starting Button=65\r\nPenmode Button=511\r\nPosition=77\r\nTool Erase Mode=0\r\n"
                           "Clipboard Copy=0\r\nVersion=310\r\n\r\n[Custom Colors]\r\n";
    for (int n = 1; n <= 16; ++n) {
        char line[32];
        std::snprintf(line, sizeof line, "Color%02d=ffffff\r\n", n);
        expected += line;
    }
    EXPECT_EQ(session.readIni(), expected);
}

// The starting file sets widths and colours that the steps do not touch, so finding them again
// shows that the frame's other settings are written along with the dialog's. The lines are looked
// for one by one, so their order is not checked here.
TEST(OperationSave, WritesEverySettingOfTheFrameAndLaysTheStripOut)
{
    OrvenSession session;
    session.writeIni("[Settings]\r\nSize=9\r\nMarker Size=11\r\nColor=0000ff\r\nVersion=310\r\n"
                     "[Custom Colors]\r\nColor03=123456\r\n");
    int16_t widthBefore = 0;
    session.run({
        [&] {
            FrameSnapshot s = MainFrameProbe::running().snapshot();
            // Measured before the change, as the strip's width depends on which buttons it shows;
            // the colour button must add 23.
            widthBefore = static_cast<int16_t>(s.rcStrip[2] - s.rcStrip[0]);
            postCommand(ID_OPERATION);
        },
        [] { clickItem(dialogTitled(kOperationTitle), IDC_START_BTN_COLOR); },
        [] { clickButton(dialogTitled(kOperationTitle), "環境を保存"); },
        [&] {
            EXPECT_EQ(::FindWindow(NULL, kOperationTitle), nullptr);
            EXPECT_EQ(MainFrameProbe::running().snapshot().startButtons, 66);
            // The strip shows the colour button at once.
            FrameSnapshot s = MainFrameProbe::running().snapshot();
            EXPECT_EQ(s.rcStrip[2] - s.rcStrip[0], widthBefore + 23);
            std::optional<std::string> text = session.readIni();
            // Ends the step when there is no file, as the lines below read through the optional.
            ASSERT_TRUE(text);
            for (const char* line : { "Size=9\r\n", "Marker Size=11\r\n", "Color=0000ff\r\n", "Starting Button=66\r\n",
                     "Penmode Button=255\r\n", "Color03=123456\r\n", "Color16=ffffff\r\n" })
                EXPECT_NE(text->find(line), std::string::npos) << line;
        },
    });
}

// Pen mode is entered in a step of its own before the command is posted. Finding no dialog is not
// enough: penMode shows that the command did not end the mode either.
TEST(OperationCommand, OpensNothingInPenMode)
{
    OrvenSession session;
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { postCommand(ID_OPERATION); },
        [] {
            EXPECT_EQ(::FindWindow(NULL, kOperationTitle), nullptr);
            EXPECT_TRUE(MainFrameProbe::running().snapshot().penMode);
        },
    });
}

// The Windows directory made unwritable: read-only, or where its owner may
// write anyway, a plain file in its place. Its settings file is kept aside
// and put back whole.
class UnwritableDirectory {
public:
    // Taking the write bit away does not stop root, so access() asks whether it worked. If writing
    // is still allowed, the directory is moved aside and a plain file takes its name: opening
    // anything beneath that path then fails for any user. The directory has to exist, and the
    // caller puts it back with restore().
    explicit UnwritableDirectory(std::string directory)
        : m_directory(std::move(directory))
        , m_aside(m_directory + ".aside")
    {
        std::filesystem::permissions(m_directory, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        if (::access(m_directory.c_str(), W_OK) != 0)
            return;
        std::filesystem::permissions(m_directory, std::filesystem::perms::owner_all);
        std::filesystem::rename(m_directory, m_aside);
        std::ofstream(m_directory) << "not a directory";
        m_replaced = true;
    }

    // Undoes whichever form the constructor chose. The plain file must go first, since a directory
    // cannot be renamed onto it. Calling it again only sets the permissions once more.
    void restore()
    {
        if (m_replaced) {
            std::filesystem::remove(m_directory);
            std::filesystem::rename(m_aside, m_directory);
            m_replaced = false;
        }
        std::filesystem::permissions(m_directory, std::filesystem::perms::owner_all);
    }

private:
    std::string m_directory;
    std::string m_aside;
    bool m_replaced = false;
};

enum class SaveButton { SaveSettings, ExitSaving };

class OperationSaveFails : public ::testing::TestWithParam<SaveButton> { };

// Both buttons that save meet the same failure. Neither loses the settings confirmed in the
// dialog, and the exit button does not end the program when its save fails.
TEST_P(OperationSaveFails, SaysSoOnceKeepsTheFileAndGoesOn)
{
    OrvenSession session;
    const std::string original = settingsText({ "Version=310", "Size=7" });
    session.writeIni(original);
    // Filled only just before the click, as writeIni() above needs the directory writable.
    std::optional<UnwritableDirectory> readOnly;
    std::vector<std::string> messages;
    session.run({
        [] { postCommand(ID_OPERATION); },
        [] {
            HWND dialog = dialogTitled(kOperationTitle);
            clickItem(dialog, IDC_RBUTTON);
            if (GetParam() == SaveButton::ExitSaving)
                clickItem(dialog, IDC_SAVE_ON_EXIT);
        },
        [&] {
            readOnly.emplace(session.windowsDirectory());
            clickButton(dialogTitled(kOperationTitle), GetParam() == SaveButton::ExitSaving ? "終　了" : "環境を保存");
        },
        [&] {
            messages.push_back(messageBoxText());
            // Put back while the message is still up. A second save after it would now succeed and
            // show as a changed file at the end.
            readOnly->restore();
            key(VK_RETURN);
        },
        [&] {
            EXPECT_EQ(messageBoxText(), "");
            EXPECT_EQ(::FindWindow(NULL, kOperationTitle), nullptr);
            // Still running, with the settings confirmed in the dialog.
            ASSERT_NE(::FindWindow(NULL, "ORVEN"), nullptr);
            EXPECT_TRUE(MainFrameProbe::running().snapshot().rButton);
        },
    });
    EXPECT_EQ(messages, std::vector<std::string> { "設定ファイル ORVEN.INI に書き込めませんでした。\n設定の保存は完了していません。" });
    EXPECT_EQ(session.readIni(), original);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OperationSaveFails, ::testing::Values(SaveButton::SaveSettings, SaveButton::ExitSaving),
    [](const ::testing::TestParamInfo<SaveButton>& info) {
        return std::string(info.param == SaveButton::SaveSettings ? "SaveSettings" : "ExitSaving");
    });

}
