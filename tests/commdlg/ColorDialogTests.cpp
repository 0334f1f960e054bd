// ChooseColor: the grids and their list box answers, the defining part
// with its fields kept in step, the custom colours, the flags and the
// hook, and the records it refuses.
#include "platform/commdlg/ColorModel.h"
#include "platform/commdlg/CommDlg.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/SessionHelpers.h"


#include <array>
#include <string>

namespace controls::test {

namespace {

    // Runs ChooseColor as a user would, with steps that click, type and read the dialog while the
    // call is still in progress. The fixture keeps one CHOOSECOLOR record and its table of custom
    // colours. A test sets flags and a starting colour, passes its steps to choose(), then checks
    // the returned value, rgbResult and the table. Input injected in one step is checked in a
    // later one, because the dialog has to process it in between. The helpers read controls
    // through window messages, so they see what the dialog shows and not its internal state.
    class ColorDialogTest : public ControlsTest {
    protected:
        void SetUp() override
        {
            useScreenWithOwner();
            // White in each entry makes a changed cell stand out. The tests of adding colours rely
            // on untouched entries still being white at the end.
            m_custom.fill(RGB(255, 255, 255));
            m_cc = CHOOSECOLOR {};
            m_cc.lStructSize = sizeof(CHOOSECOLOR);
            m_cc.hwndOwner = m_owner;
            // The record holds only a pointer, so colours the dialog stores on OK land directly in
            // m_custom, where a test can compare them.
            m_cc.lpCustColors = m_custom.data();
        }

        // ChooseColor does not return until the dialog closes, so the steps have to end it with
        // OK, Cancel or a key. Its result leaves the lambda through the captured variable, because
        // the lambda's own return value is a fixed 0.
        BOOL choose(std::vector<std::function<void()>> steps)
        {
            BOOL chosen = FALSE;
            runModal(
                [&] {
                    chosen = ChooseColor(&m_cc);
                    return 0;
                },
                std::move(steps));
            return chosen;
        }

        // Looked up by title on each use, so it gives null before the dialog opens and after it
        // closes.
        static HWND dialog() { return FindWindow(nullptr, "色の設定"); }
        static HWND item(int id) { return GetDlgItem(dialog(), id); }
        // -1 for an edit that holds no number.
        static int number(int id)
        {
            // The empty case needs its own test: find_first_not_of finds nothing wrong with an
            // empty string, and stoi would then throw. A field holding "x" gives -1, and one
            // holding "80" gives 80.
            std::string shown = text(id);
            return !shown.empty() && shown.find_first_not_of("0123456789") == std::string::npos ? std::stoi(shown) : -1;
        }
        static std::string text(int id)
        {
            char buffer[64] = {};
            GetWindowText(item(id), buffer, sizeof buffer);
            return buffer;
        }
        // LB_GETCURSEL answers LB_ERR, which is -1, when no cell is selected, so the tests write
        // -1 for no choice.
        static int selected(int grid) { return static_cast<int>(SendMessage(item(grid), LB_GETCURSEL, 0, 0)); }
        static std::string cellText(int grid, int index)
        {
            // LB_GETTEXT is given no length, so the buffer must be large enough. A cell's text is
            // six hex digits and a terminator, which leaves room to spare.
            char buffer[16] = {};
            SendMessage(item(grid), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
            return buffer;
        }
        static commdlg::Hls hlsFields()
        {
            return { number(COLOR_HUE), number(COLOR_SAT), number(COLOR_LUM) };
        }
        static COLORREF rgbFields() { return RGB(number(COLOR_RED), number(COLOR_GREEN), number(COLOR_BLUE)); }

        // The middle of a grid's cell, on the screen.
        static POINT cellCentre(int grid, int index)
        {
            // LB_GETITEMRECT answers in the grid's client coordinates, while injected clicks take
            // screen coordinates, so the centre is converted before it is returned.
            RECT rect {};
            SendMessage(item(grid), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
            POINT centre { static_cast<int16_t>((rect.left + rect.right) / 2),
                static_cast<int16_t>((rect.top + rect.bottom) / 2) };
            ClientToScreen(item(grid), &centre);
            return centre;
        }
        void injectCellClick(int grid, int index)
        {
            POINT centre = cellCentre(grid, index);
            injectClick(centre.x, centre.y);
        }
        void injectTyping(int id, const std::string& typed)
        {
            // With TRUE as the last argument, the first names the control that gets the focus.
            // Moving the focus through the dialog also selects the edit's whole text, so the typed
            // characters replace the old number instead of joining it.
            SendMessage(dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(id)), TRUE);
            injectText(typed);
        }

        std::array<COLORREF, 16> m_custom {};
        CHOOSECOLOR m_cc {};
    };

    TEST_F(ColorDialogTest, ShowsTheBasicAndCustomColoursWithTheNamesScriptsUse)
    {
        // A COLORREF keeps red in its lowest byte, so this value is 0x563412 as a number. The cell
        // text checked below is "123456", with red first.
        m_custom[2] = RGB(0x12, 0x34, 0x56);
        EXPECT_FALSE(choose({
            [&] {
                ASSERT_NE(dialog(), nullptr);
                EXPECT_EQ(GetActiveWindow(), dialog());
                // The owner is disabled for as long as the dialog is up. The check after the call
                // makes sure it is enabled again.
                EXPECT_FALSE(IsWindowEnabled(m_owner));
                for (auto [id, caption] : { std::pair { COLOR_MIX, "色の作成(D) >>" }, { COLOR_ADD, "色の追加(A)" },
                         { IDOK, "OK" }, { IDCANCEL, "ｷｬﾝｾﾙ" } })
                    EXPECT_EQ(text(id), caption);
                for (int grid : { COLOR_BOX1, COLOR_CUSTOM1 }) {
                    char name[32] = {};
                    GetClassName(item(grid), name, sizeof name);
                    // The grids have a window class of their own, yet they answer list box
                    // messages. Scripts can therefore look up a colour by its text as they would
                    // in a list box.
                    EXPECT_STREQ(name, "ColorGrid");
                }
                EXPECT_EQ(SendMessage(item(COLOR_BOX1), LB_GETCOUNT, 0, 0), 48);
                EXPECT_EQ(SendMessage(item(COLOR_CUSTOM1), LB_GETCOUNT, 0, 0), 16);
                // Rows are eight cells wide, so index 8 is the first cell of the second row and 47
                // is the last of the 48.
                EXPECT_EQ(cellText(COLOR_BOX1, 8), "FF0000");
                EXPECT_EQ(cellText(COLOR_BOX1, 47), "FFFFFF");
                EXPECT_EQ(cellText(COLOR_CUSTOM1, 2), "123456");
                EXPECT_EQ(SendMessage(item(COLOR_BOX1), LB_GETTEXTLEN, 8, 0), 6);
                // The defining part waits for its button.
                for (int id : { COLOR_HUE, COLOR_RED, COLOR_RAINBOW, COLOR_LUMSCROLL, COLOR_ADD })
                    EXPECT_FALSE(IsWindowVisible(item(id))) << id;
                injectKeyStroke(VK_ESCAPE);
            },
        }));
        // Cancelling also makes ChooseColor return FALSE. The zero error code is what tells it
        // apart from a refused record.
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_TRUE(IsWindowEnabled(m_owner));
    }

    TEST_F(ColorDialogTest, TheGridsAnswerTheListBoxQueries)
    {
        choose({
            [&] {
                HWND basic = item(COLOR_BOX1);
                // The search begins after the given index, so -1 makes it start at cell 0.
                auto find = [&](int after, const char* text) {
                    return SendMessage(basic, LB_FINDSTRINGEXACT, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text));
                };
                EXPECT_EQ(find(-1, "FF0000"), 8);
                EXPECT_EQ(find(-1, "ff0000"), 8);
                // From the item after the one given, round to the start.
                EXPECT_EQ(find(8, "FF0000"), 8);
                // This colour is in two cells, 38 and 46, which shows the search order: from the
                // start it finds 38, from 38 it goes on to 46, and from 46 it wraps round to 38.
                EXPECT_EQ(find(-1, "400040"), 38);
                EXPECT_EQ(find(38, "400040"), 46);
                EXPECT_EQ(find(46, "400040"), 38);
                // Five digits are only the beginning of "FF0000", and an exact search does not
                // accept a prefix.
                EXPECT_EQ(find(-1, "FF000"), LB_ERR);
                EXPECT_EQ(find(-1, "123456"), LB_ERR);

                RECT first {}, second {}, below {};
                EXPECT_EQ(SendMessage(basic, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)), LB_OKAY);
                SendMessage(basic, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
                SendMessage(basic, LB_GETITEMRECT, 8, reinterpret_cast<LPARAM>(&below));
                // A rectangle's right and bottom edges lie just outside it, so equal edges mean
                // that neighbouring cells touch without a gap or an overlap. Cell 8 starts
                // directly under cell 0, which fixes the row length at eight.
                EXPECT_EQ(second.left, first.right);
                EXPECT_EQ(second.top, first.top);
                EXPECT_EQ(below.top, first.bottom);
                EXPECT_EQ(below.left, first.left);
                RECT none {};
                // Valid indexes run from 0 to 47, so 48 is the first one past the end. The queries
                // answer LB_ERR for it.
                EXPECT_EQ(SendMessage(basic, LB_GETITEMRECT, 48, reinterpret_cast<LPARAM>(&none)), LB_ERR);
                char buffer[16] = {};
                EXPECT_EQ(SendMessage(basic, LB_GETTEXT, 48, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
                EXPECT_EQ(SendMessage(basic, LB_GETTEXTLEN, static_cast<WPARAM>(-1), 0), LB_ERR);

                EXPECT_EQ(SendMessage(basic, LB_SETCURSEL, 5, 0), 5);
                EXPECT_EQ(selected(COLOR_BOX1), 5);
                // Passing -1 clears the selection. LB_ERR is the normal answer here and not a sign
                // of failure, as the next check shows.
                EXPECT_EQ(SendMessage(basic, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
                EXPECT_EQ(selected(COLOR_BOX1), -1);
                injectKeyStroke(VK_ESCAPE);
            },
        });
    }

    // One way to open the dialog, with the cell expected to be selected in each grid. An index of
    // -1 means that grid has no selection.
    struct Start {
        const char* name;
        DWORD flags;
        COLORREF initial;
        int basic;
        int custom;
    };

    class ColorDialogStart : public ColorDialogTest, public ::testing::WithParamInterface<Start> { };

    TEST_P(ColorDialogStart, SelectsTheInitialColourOnlyWithRgbInit)
    {
        const Start& s = GetParam();
        // Puts a colour in custom cell 3 for the case that starts with it. The basic grid has no
        // such colour, so only the custom grid selects a cell.
        m_custom[3] = RGB(0x12, 0x34, 0x56);
        m_cc.Flags = s.flags;
        m_cc.rgbResult = s.initial;
        EXPECT_TRUE(choose({
            [&] {
                EXPECT_EQ(selected(COLOR_BOX1), s.basic);
                EXPECT_EQ(selected(COLOR_CUSTOM1), s.custom);
                injectKeyStroke(VK_RETURN);
            },
        }));
        // OK without any other input gives back the starting colour exactly, even RGB(1, 2, 3),
        // which is in neither grid. Without CC_RGBINIT the incoming rgbResult is ignored and the
        // dialog starts from black, basic cell 40.
        EXPECT_EQ(m_cc.rgbResult, (s.flags & CC_RGBINIT) ? s.initial : RGB(0, 0, 0));
    }

    // The name of each case becomes part of the test's name, so it has to be unique and made of
    // characters that GoogleTest accepts there.
    INSTANTIATE_TEST_SUITE_P(Colours, ColorDialogStart,
        ::testing::Values(Start { "Red", CC_RGBINIT, RGB(255, 0, 0), 8, -1 },
            Start { "RedWithoutRgbInit", 0, RGB(255, 0, 0), 40, -1 },
            Start { "ACustomColour", CC_RGBINIT, RGB(0x12, 0x34, 0x56), -1, 3 },
            Start { "NoCell", CC_RGBINIT, RGB(1, 2, 3), -1, -1 }),
        [](const ::testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

    TEST_F(ColorDialogTest, AClickedCellIsTheChosenColour)
    {
        EXPECT_TRUE(choose({
            [&] { injectCellClick(COLOR_BOX1, 0); },
            [&] {
                EXPECT_EQ(selected(COLOR_BOX1), 0);
                // The click must also move the focus to the grid, because the arrow keys that
                // follow go to the focused window.
                EXPECT_EQ(GetFocus(), item(COLOR_BOX1));
                // The arrows move the choice across and down the grid.
                injectKeyStroke(VK_RIGHT);
                injectKeyStroke(VK_DOWN);
            },
            [&] {
                // Right moves from cell 0 to 1, and down adds a row of eight, which gives 9. That
                // cell is yellow.
                EXPECT_EQ(selected(COLOR_BOX1), 9);
                // The defining part was not opened in this test, but its hidden fields follow the
                // chosen cell all the same.
                EXPECT_EQ(rgbFields(), RGB(255, 255, 0));
                injectClickOn(item(IDOK));
            },
        }));
        EXPECT_EQ(m_cc.rgbResult, RGB(255, 255, 0));
    }

    // Edits a field in one step and checks the other fields in the next. Whichever group was typed
    // in, hue, saturation and luminosity or the three primaries, the other group must be what the
    // model computes from it.
    TEST_F(ColorDialogTest, TheFieldsOfBothKindsAgreeAfterEveryEdit)
    {
        struct Edit {
            int id;
            const char* typed;
            const char* shown; // what the edit shows afterwards
        };
        // Each edit works on the colour the previous one left. Starting from red, hue 80 gives
        // pure green, and then red 100 gives RGB(100, 255, 0). Entries above the range are
        // rewritten to the largest value: saturation 300 becomes 240, and blue 999 becomes 255.
        const Edit edits[] = {
            { COLOR_HUE, "80", "80" },
            { COLOR_RED, "100", "100" },
            { COLOR_LUM, "60", "60" },
            { COLOR_SAT, "300", "240" },
            { COLOR_BLUE, "999", "255" },
            { COLOR_GREEN, "0", "0" },
            { COLOR_HUE, "239", "239" },
            { COLOR_SAT, "0", "0" },
        };
        m_cc.Flags = CC_RGBINIT | CC_FULLOPEN;
        m_cc.rgbResult = RGB(255, 0, 0);
        std::vector<std::function<void()>> steps;
        steps.push_back([&] {
            EXPECT_EQ(hlsFields(), (commdlg::Hls { 0, 240, 120 }));
            EXPECT_EQ(rgbFields(), RGB(255, 0, 0));
        });
        for (const Edit& edit : edits) {
            // These steps run after the loop has ended, so each one keeps its own copy of the
            // edit.
            steps.push_back([this, edit] { injectTyping(edit.id, edit.typed); });
            steps.push_back([edit] {
                SCOPED_TRACE(edit.id);
                EXPECT_EQ(text(edit.id), edit.shown);
                bool hlsEdited = edit.id == COLOR_HUE || edit.id == COLOR_SAT || edit.id == COLOR_LUM;
                // The comparison runs from the edited group to the derived one. The reverse could
                // fail by a few units, because converting to hue, saturation and luminosity and
                // back is not exact.
                if (hlsEdited)
                    EXPECT_EQ(rgbFields(), commdlg::rgbFromHls(hlsFields()));
                else
                    EXPECT_EQ(hlsFields(), commdlg::hlsFromRgb(rgbFields()));
                // Typing clears the grid's selection even when the result matches a cell. The
                // first edit gives pure green, which is basic cell 18, and still nothing is
                // selected.
                EXPECT_EQ(selected(COLOR_BOX1), -1);
            });
        }
        // Both variables are filled in one step and read in the next, so they live outside the
        // steps and are captured by reference.
        COLORREF last = 0;
        commdlg::Hls lastHls;
        steps.push_back([&] {
            last = rgbFields();
            lastHls = hlsFields();
            // Nothing to go by while the entry is not a number.
            injectTyping(COLOR_RED, "x");
        });
        steps.push_back([&] {
            EXPECT_EQ(text(COLOR_RED), "x");
            // Green and blue are read one by one, because the red field holds no number and a
            // combined colour could not be compared.
            EXPECT_EQ(number(COLOR_GREEN), GetGValue(last));
            EXPECT_EQ(number(COLOR_BLUE), GetBValue(last));
            EXPECT_EQ(hlsFields(), lastHls);
            injectKeyStroke(VK_RETURN);
        });
        EXPECT_TRUE(choose(steps));
        // OK with an unreadable field returns the last colour that was valid, not one built from
        // the remaining fields.
        EXPECT_EQ(m_cc.rgbResult, last);
    }

    TEST_F(ColorDialogTest, TheColourFieldAndTheLuminosityBarAreClickedIn)
    {
        m_cc.Flags = CC_RGBINIT;
        m_cc.rgbResult = RGB(255, 0, 0);
        EXPECT_TRUE(choose({
            [&] { injectClickOn(item(COLOR_MIX)); },
            [&] {
                EXPECT_TRUE(IsWindowVisible(item(COLOR_RAINBOW)));
                // The button opens the defining part once and is then disabled, so there is no way
                // to close that part again with it.
                EXPECT_FALSE(IsWindowEnabled(item(COLOR_MIX)));
                RECT window;
                GetWindowRect(dialog(), &window);
                // Opening the defining part makes the window wider, and it still has to lie wholly
                // between the screen's left and right edges.
                EXPECT_LE(window.right, 640);
                EXPECT_GE(window.left, 0);
                // Hue runs across, one step a pixel; saturation full at the top.
                POINT top { 80, 0 };
                ClientToScreen(item(COLOR_RAINBOW), &top);
                injectClick(top.x, top.y);
            },
            [&] {
                // The click at x 80, y 0 sets hue 80 and saturation 240. Luminosity is not on this
                // field, so it keeps the 120 that came with red.
                EXPECT_EQ(hlsFields(), (commdlg::Hls { 80, 240, 120 }));
                EXPECT_EQ(rgbFields(), RGB(0, 255, 0));
                RECT bar;
                GetClientRect(item(COLOR_LUMSCROLL), &bar);
                // The bar's bottom edge is just outside its client area, so the lowest row that
                // can be clicked is one less. That row stands for luminosity 0.
                POINT bottom { 2, static_cast<int16_t>(bar.bottom - 1) };
                ClientToScreen(item(COLOR_LUMSCROLL), &bottom);
                injectClick(bottom.x, bottom.y);
            },
            [&] {
                // Hue and saturation keep their values although the colour is now black. Computing
                // them again from RGB(0, 0, 0) would give 160 and 0, and the user's place on the
                // colour field would be lost.
                EXPECT_EQ(hlsFields(), (commdlg::Hls { 80, 240, 0 }));
                EXPECT_EQ(rgbFields(), RGB(0, 0, 0));
                // The sample shows the colour being defined.
                POINT sample = testsupport::centreOf(item(COLOR_CURRENT));
                EXPECT_EQ(pixel(sample.x, sample.y), Black);
                injectKeyStroke(VK_RETURN);
            },
        }));
        EXPECT_EQ(m_cc.rgbResult, RGB(0, 0, 0));
    }

    class ColorDialogCustom : public ColorDialogTest, public ::testing::WithParamInterface<bool> { };

    // Adds red and green to the custom cells and then leaves with OK or Cancel. The grid shows the
    // added colours in both cases, but m_custom may change only with OK.
    TEST_P(ColorDialogCustom, AddedColoursReachTheTableOnlyThroughOk)
    {
        bool confirm = GetParam();
        m_cc.Flags = CC_FULLOPEN;
        BOOL chosen = choose({
            [&] { injectCellClick(COLOR_BOX1, 8); },
            [&] { injectClickOn(item(COLOR_ADD)); },
            [&] {
                EXPECT_EQ(cellText(COLOR_CUSTOM1, 0), "FF0000");
                // No custom cell was chosen, so the colour goes to cell 0, which then becomes the
                // selected one.
                EXPECT_EQ(selected(COLOR_CUSTOM1), 0);
                injectCellClick(COLOR_CUSTOM1, 5);
            },
            [&] {
                // A chosen custom cell takes the next colour added.
                EXPECT_EQ(rgbFields(), RGB(255, 255, 255));
                // Choosing a basic cell changes the colour but not the target: the next colour
                // added still goes to custom cell 5.
                injectCellClick(COLOR_BOX1, 18);
            },
            [&] { injectClickOn(item(COLOR_ADD)); },
            [&] {
                EXPECT_EQ(cellText(COLOR_CUSTOM1, 5), "00FF00");
                injectClickOn(item(confirm ? IDOK : IDCANCEL));
            },
        });
        EXPECT_EQ(chosen != 0, confirm);
        std::array<COLORREF, 16> expected;
        expected.fill(RGB(255, 255, 255));
        if (confirm) {
            expected[0] = RGB(255, 0, 0);
            expected[5] = RGB(0, 255, 0);
        }
        // The whole table is compared, so a write to any entry other than 0 and 5 fails too, as
        // does any change after Cancel.
        EXPECT_EQ(m_custom, expected);
    }

    INSTANTIATE_TEST_SUITE_P(Endings, ColorDialogCustom, ::testing::Values(true, false),
        [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Ok" : "Cancel"); });

    // The flags are tried singly and together. When both are set, CC_PREVENTFULLOPEN wins and the
    // part stays shut.
    TEST_F(ColorDialogTest, FullOpenShowsTheDefiningPartAndPreventFullOpenKeepsItShut)
    {
        struct Case {
            DWORD flags;
            bool shown;
        };
        for (Case c : { Case { CC_FULLOPEN, true }, Case { CC_PREVENTFULLOPEN, false },
                 Case { CC_FULLOPEN | CC_PREVENTFULLOPEN, false } }) {
            SCOPED_TRACE(c.flags);
            m_cc.Flags = c.flags;
            choose({
                [&] {
                    EXPECT_EQ(IsWindowVisible(item(COLOR_HUE)) != 0, c.shown);
                    // The button is disabled in each case, though for different reasons: with
                    // CC_FULLOPEN alone the part is already open, and otherwise opening it is
                    // forbidden.
                    EXPECT_FALSE(IsWindowEnabled(item(COLOR_MIX)));
                    injectKeyStroke(VK_ESCAPE);
                },
            });
        }
    }

    // The hook is a plain function and cannot capture anything, so it shares what it sees with the
    // test through this list and the two variables below.
    std::vector<UINT>& hookMessages()
    {
        static std::vector<UINT> messages;
        return messages;
    }
    LPARAM g_initParameter = 0;
    int g_okCommands = 0;

    // Takes the first OK for itself; the second reaches the dialog.
    UINT recordingHook(HWND, UINT message, WPARAM wParam, LPARAM lParam)
    {
        hookMessages().push_back(message);
        if (message == WM_INITDIALOG)
            g_initParameter = lParam;
        // A nonzero return keeps the message from the dialog. The count goes to 1 on the first OK,
        // which the hook takes, and to 2 on the second, which it lets through.
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
            return ++g_okCommands == 1;
        return 0;
    }

    TEST_F(ColorDialogTest, TheHookSeesTheMessagesFirst)
    {
        // The list and the counter outlive a single run of the test, so both are reset here.
        // Otherwise a repeated run would never take its first OK.
        hookMessages().clear();
        g_okCommands = 0;
        m_cc.Flags = CC_ENABLEHOOK;
        m_cc.lpfnHook = recordingHook;
        m_cc.lCustData = 42;
        EXPECT_TRUE(choose({
            [&] { injectClickOn(item(IDOK)); },
            [&] {
                // The hook took the first OK, so the dialog must still be open for the second
                // click.
                EXPECT_NE(dialog(), nullptr);
                injectClickOn(item(IDOK));
            },
        }));
        ASSERT_FALSE(hookMessages().empty());
        EXPECT_EQ(hookMessages().front(), WM_INITDIALOG);
        EXPECT_EQ(g_okCommands, 2);
        // The hook receives the address of the caller's record, not the 42 in lCustData. It can
        // reach that value through the record.
        EXPECT_EQ(g_initParameter, reinterpret_cast<LPARAM>(&m_cc));
    }

    TEST_F(ColorDialogTest, RefusesRecordsItCannotRunWith)
    {
        struct Case {
            const char* name;
            std::function<void(CHOOSECOLOR&)> spoil;
            DWORD error;
        };
        const Case cases[] = {
            { "size", [](CHOOSECOLOR& cc) { cc.lStructSize = 12; }, CDERR_STRUCTSIZE },
            { "no custom colours", [](CHOOSECOLOR& cc) { cc.lpCustColors = nullptr; }, CDERR_INITIALIZATION },
            { "hook flag without hook", [](CHOOSECOLOR& cc) { cc.Flags = CC_ENABLEHOOK; }, CDERR_NOHOOK },
            { "template", [](CHOOSECOLOR& cc) { cc.Flags = CC_ENABLETEMPLATE; }, CDERR_NOTEMPLATE },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case spoils a fresh copy of the valid record, so the error code can only come
            // from that one change.
            CHOOSECOLOR cc = m_cc;
            c.spoil(cc);
            // Called directly, without steps to close a dialog. The record must be refused before
            // any window opens, or the call would wait for input.
            EXPECT_FALSE(ChooseColor(&cc));
            EXPECT_EQ(CommDlgExtendedError(), c.error);
            EXPECT_EQ(FindWindow(nullptr, "色の設定"), nullptr);
        }
        // A null record is reported with the same code as one of the wrong size.
        EXPECT_FALSE(ChooseColor(nullptr));
        EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    }

}

}
