// The pen width dialog: captions and presets for the pen and the marker,
// the scroll bar, typed widths and their messages, and what the frame
// holds afterwards.
#include "platform/user/Session.h"
#include "platform/user/User.h"
#include "res/resource.h"
#include "tests/program/dialogs/DialogSteps.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"

#include <gtest/gtest.h>

using namespace orventest;

namespace {

enum class Tool { Pen, Marker };

// Both widths are given because the tool not in use must keep its width from the file: 2 for the
// pen, 20 for the marker.
struct PresetCase {
    const char* name;
    Tool tool;
    const char* button;
    int16_t penWidth;
    int16_t markerWidth;
};

class PenWidthPresets : public ::testing::TestWithParam<PresetCase> { };

// A typed width is ignored: the preset is the answer.
TEST_P(PenWidthPresets, EndTheDialogWithTheirWidthForTheToolInUse)
{
    const PresetCase& c = GetParam();
    OrvenSession session;
    session.writeIni(settingsText({ "Size=2", "Marker Size=20" }));
    const char* title = c.tool == Tool::Marker ? kMarkerWidthTitle : kPenWidthTitle;
    session.run({
        [&] {
            // The marker is chosen within pen mode, and both commands must come before the width
            // command, whose dialog takes its title and width from the tool in use.
            if (c.tool == Tool::Marker) {
                postCommand(ID_PEN_MODE);
                postCommand(ID_MARKER);
            }
            postCommand(ID_PEN_WIDTH);
        },
        [&] {
            HWND dialog = dialogTitled(title);
            EXPECT_EQ(itemText(dialog, IDC_WIDTH), c.tool == Tool::Marker ? "20" : "2");
            // 30 is no row's answer, so it would show at once if the typed width were taken.
            typeInto(dialog, IDC_WIDTH, "30");
        },
        [&] { clickButton(dialogTitled(title), c.button); },
        [&] {
            EXPECT_EQ(::FindWindow(NULL, title), nullptr);
            FrameSnapshot s = MainFrameProbe::running().snapshot();
            EXPECT_EQ(s.penWidth, c.penWidth);
            EXPECT_EQ(s.markerWidth, c.markerWidth);
        },
    });
}

INSTANTIATE_TEST_SUITE_P(Presets, PenWidthPresets,
    ::testing::Values(PresetCase { "PenThin", Tool::Pen, "細", 1, 20 }, PresetCase { "PenMedium", Tool::Pen, "中太", 3, 20 },
        PresetCase { "PenThick", Tool::Pen, "太", 5, 20 }, PresetCase { "MarkerThin", Tool::Marker, "細", 2, 5 },
        PresetCase { "MarkerMedium", Tool::Marker, "中太", 2, 9 },
        PresetCase { "MarkerThick", Tool::Marker, "太", 2, 13 }),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

// shown is the text after the step and, read as a number, also the scroll bar's position and the
// width the frame gets after Return.
struct ScrollCase {
    const char* name;
    int16_t width;
    const char* typed; // before the step, or null
    UINT code;
    UINT thumb;
    const char* shown;
};

class PenWidthScroll : public ::testing::TestWithParam<ScrollCase> { };

// The step works on the width the dialog holds, whatever was typed in the field, and keeps the
// result within 1 to 64. Return then confirms it, so the frame must end up with the width shown.
TEST_P(PenWidthScroll, StepsFromTheHeldWidthWithinOneTo64)
{
    const ScrollCase& c = GetParam();
    OrvenSession session;
    session.writeIni(settingsText({ "Size=" + std::to_string(c.width) }));
    session.run({
        [] { postCommand(ID_PEN_WIDTH); },
        [&] {
            if (c.typed)
                typeInto(dialogTitled(kPenWidthTitle), IDC_WIDTH, c.typed);
        },
        [&] {
            HWND dialog = dialogTitled(kPenWidthTitle);
            scroll(dialog, IDC_WIDTH_SCROLL, c.code, c.thumb);
            EXPECT_EQ(itemText(dialog, IDC_WIDTH), c.shown);
            EXPECT_EQ(::GetScrollPos(::GetDlgItem(dialog, IDC_WIDTH_SCROLL), SB_CTL), std::stoi(c.shown));
            key(VK_RETURN);
        },
        [&] { EXPECT_EQ(MainFrameProbe::running().snapshot().penWidth, std::stoi(c.shown)); },
    });
}

// A page is 2: 10 goes to 12, and 2 - 2 = 0 is raised to 1. After typing 30 over 3, a line right
// gives 4, not 31. From the file, 100 less one line is 99 and is held at 64.
INSTANTIATE_TEST_SUITE_P(Codes, PenWidthScroll,
    ::testing::Values(ScrollCase { "LineLeftAt1", 1, nullptr, SB_LINELEFT, 0, "1" },
        ScrollCase { "PageLeftAt1", 1, nullptr, SB_PAGELEFT, 0, "1" },
        ScrollCase { "PageLeftAt2", 2, nullptr, SB_PAGELEFT, 0, "1" },
        ScrollCase { "LineRightAt64", 64, nullptr, SB_LINERIGHT, 0, "64" },
        ScrollCase { "PageRightAt64", 64, nullptr, SB_PAGERIGHT, 0, "64" },
        ScrollCase { "PageRightAt10", 10, nullptr, SB_PAGERIGHT, 0, "12" },
        ScrollCase { "Thumb", 3, nullptr, SB_THUMBTRACK, 40, "40" },
        ScrollCase { "Left", 30, nullptr, SB_LEFT, 0, "1" }, ScrollCase { "Right", 3, nullptr, SB_RIGHT, 0, "64" },
        ScrollCase { "TypedThenScrolled", 3, "30", SB_LINERIGHT, 0, "4" },
        // A width from the file outside the range comes back into it.
        ScrollCase { "ZeroFromTheFile", 0, nullptr, SB_LINELEFT, 0, "1" },
        ScrollCase { "HundredFromTheFile", 100, nullptr, SB_LINELEFT, 0, "64" }),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

// The width from the file is shown as it is, even 0, and is checked like a typed one when typed is
// null.
struct TypedCase {
    const char* name;
    int16_t width; // from the file
    const char* typed; // null: OK without typing
    const char* message;
};

class PenWidthRefused : public ::testing::TestWithParam<TypedCase> { };

// Return is pressed three times: to confirm the bad entry, to close the message, and to confirm
// again. The last one, after 7 is typed, shows that a refusal leaves the dialog usable; the frame
// then holds 7 whatever the file said.
TEST_P(PenWidthRefused, KeepsTheDialogOpenWithTheFrameworksMessage)
{
    const TypedCase& c = GetParam();
    OrvenSession session;
    session.writeIni(settingsText({ "Size=" + std::to_string(c.width) }));
    std::string message;
    session.run({
        [] { postCommand(ID_PEN_WIDTH); },
        [&] {
            HWND dialog = dialogTitled(kPenWidthTitle);
            // A width outside the range is not corrected on opening; a scroll step brings it back,
            // while OK refuses it.
            EXPECT_EQ(itemText(dialog, IDC_WIDTH), std::to_string(c.width));
            if (c.typed)
                typeInto(dialog, IDC_WIDTH, c.typed);
        },
        [] { key(VK_RETURN); },
        [&] {
            message = messageBoxText();
            key(VK_RETURN);
        },
        [&] {
            EXPECT_EQ(message, c.message);
            HWND dialog = dialogTitled(kPenWidthTitle);
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog, IDC_WIDTH));
            typeInto(dialog, IDC_WIDTH, "7");
        },
        [] { key(VK_RETURN); },
        [] {
            EXPECT_EQ(::FindWindow(NULL, kPenWidthTitle), nullptr);
            EXPECT_EQ(MainFrameProbe::running().snapshot().penWidth, 7);
        },
    });
}

// A whole number outside 1 to 64 gets the range message; text that is no number, the empty field
// included, gets the other.
const char* const kRange = "1 から 64 迄の整数を入力してください。";
const char* const kInteger = "整数を入力してください。";

INSTANTIATE_TEST_SUITE_P(Entries, PenWidthRefused,
    ::testing::Values(TypedCase { "Zero", 3, "0", kRange }, TypedCase { "SixtyFive", 3, "65", kRange },
        TypedCase { "Hundred", 3, "100", kRange }, TypedCase { "Letters", 3, "abc", kInteger },
        TypedCase { "Empty", 3, "", kInteger }, TypedCase { "ZeroFromTheFileUnchanged", 0, nullptr, kRange }),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

enum class Mode { Normal, PenMode };

class PenWidthAfterwards : public ::testing::TestWithParam<Mode> { };

// In pen mode OK turns the eraser off and the frame has the mouse again
// with the pen's cursor; out of it neither capture nor cursor changes.
TEST_P(PenWidthAfterwards, TheToolAndTheCaptureAreAsTheModeWants)
{
    bool penMode = GetParam() == Mode::PenMode;
    OrvenSession session;
    std::string shapeBefore;
    session.run({
        [&] {
            if (penMode) {
                postCommand(ID_PEN_MODE);
                postCommand(ID_ERASER);
            }
        },
        [&] {
            // Makes sure the eraser is on before the dialog opens in pen mode; otherwise finding
            // it off afterwards would prove nothing.
            EXPECT_EQ(MainFrameProbe::running().snapshot().eraser != 0, penMode);
            // Read before the dialog opens; out of pen mode the same shape must be there at the
            // end.
            shapeBefore = user::cursorState().shapeName;
            postCommand(ID_PEN_WIDTH);
        },
        [&] {
            // While the dialog is up the frame must not hold the mouse, in pen mode either, or
            // clicks would go to the frame and not to the dialog's buttons.
            EXPECT_EQ(::GetCapture(), nullptr);
            clickButton(dialogTitled(kPenWidthTitle), "太");
        },
        [&] {
            FrameSnapshot s = MainFrameProbe::running().snapshot();
            EXPECT_FALSE(s.eraser);
            // The frame records the pen cursor in both modes, but out of pen mode the displayed
            // shape stays what it was.
            EXPECT_EQ(s.cursorId, IDC_PEN);
            EXPECT_EQ(s.penWidth, 5);
            if (penMode) {
                EXPECT_EQ(::GetCapture(), MainFrameProbe::running().hwnd());
                EXPECT_EQ(user::cursorState().shapeName, "107");
            } else {
                EXPECT_EQ(::GetCapture(), nullptr);
                EXPECT_EQ(user::cursorState().shapeName, shapeBefore);
            }
        },
    });
}

INSTANTIATE_TEST_SUITE_P(Modes, PenWidthAfterwards, ::testing::Values(Mode::Normal, Mode::PenMode),
    [](const ::testing::TestParamInfo<Mode>& info) {
        return std::string(info.param == Mode::PenMode ? "PenMode" : "Normal");
    });

}
