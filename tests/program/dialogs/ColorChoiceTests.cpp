// The pen colour through the system colour dialog: the next stroke's
// colour at every depth, the custom colours kept only through OK, and the
// tool and capture afterwards.
#include "platform/commdlg/CommDlg.h"
#include "platform/user/Session.h"
#include "res/resource.h"
#include "tests/program/dialogs/DialogSteps.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"

#include <gtest/gtest.h>

using namespace orventest;

namespace {

// The middle of the grid's cell with this text, on the screen.
POINT cellCentre(HWND dialog, int gridId, const char* text)
{
    // The grid answers list box messages, and its cells are found by their text, six hex digits in
    // the order red, green, blue. A search from -1 starts at the first cell; a missing text gives
    // a negative index, which the check reports.
    HWND grid = ::GetDlgItem(dialog, gridId);
    auto index = static_cast<int>(
        ::SendMessage(grid, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
    EXPECT_GE(index, 0) << text;
    RECT rect {};
    ::SendMessage(grid, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    // The cell's rectangle is in the grid's client coordinates, while clicks and pixel reads use
    // the screen's, hence the conversion.
    POINT centre { static_cast<int16_t>((rect.left + rect.right) / 2), static_cast<int16_t>((rect.top + rect.bottom) / 2) };
    ::ClientToScreen(grid, &centre);
    return centre;
}

void clickCell(HWND dialog, int gridId, const char* text)
{
    POINT centre = cellCentre(dialog, gridId, text);
    click(centre.x, centre.y);
}

std::string cellText(HWND dialog, int gridId, int index)
{
    // LB_GETTEXT takes no buffer length, so the text must fit in here with its terminator; six
    // digits do.
    char text[16] = {};
    ::SendDlgItemMessage(dialog, gridId, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// The parameter is the display's depth in bits per pixel.
class ColorForTheNextStroke : public ::testing::TestWithParam<int> { };

// The stroke shows the colour as the display shows the dialog's cell.
TEST_P(ColorForTheNextStroke, IsTheChosenOneAsTheDisplayShowsIt)
{
    OrvenSession session(640, 480, GetParam());
    uint32_t shownInCell = 0;
    session.run({
        [] { postCommand(ID_PEN_COLOR); },
        [] { clickCell(dialogTitled(kColorTitle), COLOR_BOX1, "FF8080"); },
        [&] {
            HWND dialog = dialogTitled(kColorTitle);
            POINT centre = cellCentre(dialog, COLOR_BOX1, "FF8080");
            // Has to be read while the dialog is still open. At low depths the display may show a
            // substitute for FF8080, so the stroke is compared with this pixel and not with the
            // nominal colour.
            shownInCell = pixel(centre.x, centre.y);
            clickButton(dialog, "OK");
        },
        [] {
            EXPECT_EQ(::FindWindow(NULL, kColorTitle), nullptr);
            // The frame keeps the exact colour at every depth; only what the display shows may
            // differ.
            EXPECT_EQ(MainFrameProbe::running().snapshot().penColor, RGB(255, 128, 128));
            postCommand(ID_PEN_MODE);
        },
        [] { drag(100, 300, 400, 300); },
        [&] {
            // The middle of the stroke drawn from (100, 300) to (400, 300).
            EXPECT_EQ(pixel(250, 300), shownInCell);
            // Only at 24 bits can the display show the exact value.
            if (GetParam() == 24) {
                EXPECT_EQ(shownInCell, 0xFF8080u);
            }
        },
    });
}

INSTANTIATE_TEST_SUITE_P(Depths, ColorForTheNextStroke, ::testing::Values(4, 8, 24),
    [](const ::testing::TestParamInfo<int>& info) { return "Depth" + std::to_string(info.param); });

TEST(CustomColors, AreKeptOnlyThroughOkAndWrittenByASave)
{
    OrvenSession session;
    // Played twice, ended first by cancel and then by OK. The check for FFFFFF at its start
    // therefore also proves, the second time, that the cancelled red was dropped.
    std::vector<Step> addRed = {
        [] { postCommand(ID_PEN_COLOR); },
        [] {
            HWND dialog = dialogTitled(kColorTitle);
            // Each dialog starts from the frame's custom colours.
            EXPECT_EQ(cellText(dialog, COLOR_CUSTOM1, 0), "FFFFFF");
            clickCell(dialog, COLOR_BOX1, "FF0000");
        },
        [] { clickButton(dialogTitled(kColorTitle), "色の作成(D) >>"); },
        [] { clickButton(dialogTitled(kColorTitle), "色の追加(A)"); },
        [] { EXPECT_EQ(cellText(dialogTitled(kColorTitle), COLOR_CUSTOM1, 0), "FF0000"); },
    };
    std::vector<Step> steps = addRed;
    steps.push_back([] { clickButton(dialogTitled(kColorTitle), "ｷｬﾝｾﾙ"); });
    steps.push_back([] {
        FrameSnapshot s = MainFrameProbe::running().snapshot();
        // Cancel discards both the added custom colour and the colour clicked in the grid.
        EXPECT_EQ(s.customColors[0], RGB(255, 255, 255));
        EXPECT_EQ(s.penColor, RGB(0, 0, 0));
    });
    steps.insert(steps.end(), addRed.begin(), addRed.end());
    steps.push_back([] { clickButton(dialogTitled(kColorTitle), "OK"); });
    steps.push_back([&] {
        FrameSnapshot s = MainFrameProbe::running().snapshot();
        EXPECT_EQ(s.customColors[0], RGB(255, 0, 0));
        // The added colour takes the first place only; the next one stays white.
        EXPECT_EQ(s.customColors[1], RGB(255, 255, 255));
        EXPECT_EQ(s.penColor, RGB(255, 0, 0));
        // OK changes the colours in memory; no settings file exists until the operation dialog
        // saves one.
        EXPECT_EQ(session.readIni(), std::nullopt);
        postCommand(ID_OPERATION);
    });
    steps.push_back([] { clickButton(dialogTitled(kOperationTitle), "環境を保存"); });
    steps.push_back([&] {
        std::optional<std::string> text = session.readIni();
        ASSERT_TRUE(text);
        // Colours are written as the hex COLORREF, with blue first and red last, so RGB(255, 0, 0)
        // becomes 0000ff. The numbering starts at 01, which is customColors[0].
        EXPECT_NE(text->find("Color=0000ff\r\n"), std::string::npos);
        EXPECT_NE(text->find("Color01=0000ff\r\n"), std::string::npos);
        EXPECT_NE(text->find("Color02=ffffff\r\n"), std::string::npos);
    });
    session.run(steps);
}

// The parameter says how the dialog ends: true for OK, false for cancel.
class ColorDialogInPenMode : public ::testing::TestWithParam<bool> { };

// OK turns the eraser off, cancel keeps it; either way the frame has the
// mouse again with the tool's cursor.
TEST_P(ColorDialogInPenMode, LeavesTheToolAsConfirmedAndTakesTheMouseBack)
{
    bool confirm = GetParam();
    OrvenSession session;
    session.run({
        [] {
            // Both commands are posted in one step and handled in this order, so the eraser is
            // chosen with pen mode already on.
            postCommand(ID_PEN_MODE);
            postCommand(ID_ERASER);
        },
        [] { postCommand(ID_PEN_COLOR); },
        [&] {
            // While the dialog is open the frame must not hold the mouse, or clicks would not
            // reach the buttons.
            EXPECT_EQ(::GetCapture(), nullptr);
            clickButton(dialogTitled(kColorTitle), confirm ? "OK" : "ｷｬﾝｾﾙ");
        },
        [&] {
            FrameSnapshot s = MainFrameProbe::running().snapshot();
            // The eraser is expected to be on exactly when the dialog was cancelled.
            EXPECT_EQ(s.eraser != 0, !confirm);
            EXPECT_EQ(s.cursorId, confirm ? IDC_PEN : IDC_ERASER);
            EXPECT_EQ(::GetCapture(), MainFrameProbe::running().hwnd());
            // Checks the cursor actually displayed as well as the frame's own record of it: 107
            // goes with the pen, 112 with the eraser.
            EXPECT_EQ(user::cursorState().shapeName, confirm ? "107" : "112");
        },
    });
}

INSTANTIATE_TEST_SUITE_P(Endings, ColorDialogInPenMode, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Ok" : "Cancel"); });

}
