/*
 * Drives BUTTON windows of the different styles with mouse, keyboard and messages, and checks what
 * they answer, tell their parent and draw. A test makes its controls under a parent window, acts
 * on them, then reads the state back with BM_ messages, from the collected WM_COMMAND notices or
 * from pixels on the screen. The notices add up during a test, so one that counts them per case
 * clears them first. After injected keys or a change of look, the message queue has to run until
 * idle before the result can be read.
 */
#include "tests/controls/ControlsTestSupport.h"

namespace controls::test {

namespace {

    class ButtonTest : public ControlsTest { };

    // Turns the pixels of a small button into letters, so that a border can be compared as a text
    // picture.
    const std::map<uint32_t, char> ButtonColours { { Black, '#' }, { White, 'W' }, { Grey, '.' }, { DarkGrey, 'd' } };

    TEST_F(ButtonTest, ClicksChangeTheCheckOfAutomaticButtonsAndAlwaysNotify)
    {
        struct Case {
            DWORD style;
            std::vector<UINT> checksAfterEachClick;
        };
        // The plain check box, three-state and radio styles notify but leave the check to their
        // owner, so it stays 0. The automatic ones change it: two states alternate, three states
        // go 1, 2, 0, and a radio button already checked stays checked on a second click.
        const Case cases[] = {
            { BS_PUSHBUTTON, { 0, 0 } },
            { BS_CHECKBOX, { 0, 0 } },
            { BS_AUTOCHECKBOX, { 1, 0, 1 } },
            { BS_3STATE, { 0 } },
            { BS_AUTO3STATE, { 1, 2, 0 } },
            { BS_RADIOBUTTON, { 0 } },
            { BS_AUTORADIOBUTTON, { 1, 1 } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.style);
            notices().clear();
            HWND button = makeControl("BUTTON", "B", c.style, 10, 10, 60, 20, 7);
            for (UINT expected : c.checksAfterEachClick) {
                clickControl(button, 30, 10);
                EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), expected);
            }
            auto clicks = noticesOf(WM_COMMAND);
            // Stops the test on a wrong count, because clicks[0] is read next and would not exist
            // in an empty list.
            ASSERT_EQ(clicks.size(), c.checksAfterEachClick.size());
            // The low word is the control id, 7 as given to makeControl, and the high word is the
            // notification code.
            EXPECT_EQ(clicks[0].wParam, static_cast<WPARAM>(MAKELONG(7, BN_CLICKED)));
            EXPECT_EQ(clicks[0].lParam, reinterpret_cast<LPARAM>(button));
            DestroyWindow(button);
        }
    }

    TEST_F(ButtonTest, AReleaseOutsideTheButtonIsNoClick)
    {
        HWND button = makeControl("BUTTON", "B", BS_PUSHBUTTON, 10, 10, 60, 20);
        pressAt(20, 20);
        EXPECT_EQ(GetCapture(), button);
        EXPECT_TRUE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
        // The button spans 10 to 69 across and 10 to 29 down, so this point is outside. The
        // capture still brings the move to the button, which lets it draw itself raised while it
        // goes on tracking.
        moveTo(100, 50);
        EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
        releaseAt(100, 50);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_TRUE(noticesOf(WM_COMMAND).empty());

        // Coming back before the release still clicks.
        pressAt(20, 20);
        moveTo(100, 50);
        moveTo(30, 20);
        releaseAt(30, 20);
        // One notice in all: the first press, released outside, added none.
        EXPECT_EQ(noticesOf(WM_COMMAND).size(), 1u);
    }

    TEST_F(ButtonTest, TheSpaceBarClicksTheFocusedButton)
    {
        HWND box = makeControl("BUTTON", "B", BS_AUTOCHECKBOX, 10, 10, 60, 20);
        SetFocus(box);
        user::injectKey(VK_SPACE, user::KeyAction::Press);
        user::runUntilIdle();
        // The whole state is compared, so this also shows that the box is still unchecked while
        // the key is down. The check and the notice come with the release.
        EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
        EXPECT_TRUE(noticesOf(WM_COMMAND).empty());
        user::injectKey(VK_SPACE, user::KeyAction::Release);
        user::runUntilIdle();
        EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), BST_CHECKED | BST_FOCUS);
        EXPECT_EQ(noticesOf(WM_COMMAND).size(), 1u);
    }

    TEST_F(ButtonTest, AnAutomaticRadioButtonUnchecksOnlyItsOwnGroup)
    {
        // A group runs from a control with WS_GROUP up to the next one that has it, in the order
        // of creation. A, B, the label and C therefore belong together, and D starts a new group.
        HWND a = makeControl("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 0, 0, 60, 16, 1);
        HWND b = makeControl("BUTTON", "B", BS_AUTORADIOBUTTON, 0, 20, 60, 16, 2);
        HWND label = makeControl("STATIC", "x", SS_LEFT, 0, 40, 60, 16, 3);
        HWND c = makeControl("BUTTON", "C", BS_AUTORADIOBUTTON, 0, 60, 60, 16, 4);
        HWND other = makeControl("BUTTON", "D", BS_AUTORADIOBUTTON | WS_GROUP, 100, 0, 60, 16, 5);
        (void)label;
        CheckDlgButton(m_parent, 1, BST_CHECKED);
        CheckDlgButton(m_parent, 5, BST_CHECKED);
        // The label between B and C must not end the search for group members, or A would stay
        // checked.
        clickControl(c, 5, 8);
        EXPECT_EQ(IsDlgButtonChecked(m_parent, 1), 0u);
        EXPECT_EQ(IsDlgButtonChecked(m_parent, 4), 1u);
        EXPECT_EQ(IsDlgButtonChecked(m_parent, 5), 1u);
        clickControl(b, 5, 8);
        // The checks are 0 or 1 here, so a sum of 1 means that exactly one of the three is set;
        // the next line tells which.
        EXPECT_EQ(
            SendMessage(a, BM_GETCHECK, 0, 0) + SendMessage(b, BM_GETCHECK, 0, 0) + SendMessage(c, BM_GETCHECK, 0, 0),
            1);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
        EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1);
    }

    TEST_F(ButtonTest, SetCheckKeepsTheStatesTheKindHas)
    {
        struct Case {
            DWORD style;
            UINT set;
            UINT expected;
        };
        // A two-state box takes a nonzero value as checked: 2 and 5 both become 1. Masking with 1
        // would be wrong, since it turns 2 into 0. Push buttons and group boxes have no check to
        // keep.
        const Case cases[] = {
            { BS_CHECKBOX, BST_INDETERMINATE, BST_CHECKED },
            { BS_AUTOCHECKBOX, 5, BST_CHECKED },
            { BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE },
            { BS_AUTO3STATE, BST_INDETERMINATE, BST_INDETERMINATE },
            { BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED },
            { BS_GROUPBOX, BST_CHECKED, BST_UNCHECKED },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.style);
            HWND button = makeControl("BUTTON", "", c.style, 0, 0, 40, 20);
            SendMessage(button, BM_SETCHECK, c.set, 0);
            EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), c.expected);
            DestroyWindow(button);
        }
    }

    TEST_F(ButtonTest, DialogCodesTellTheKinds)
    {
        struct Case {
            DWORD style;
            LRESULT code;
        };
        // The dialog manager uses these codes to move the default border between push buttons and
        // to treat radio buttons as a group. A group box answers as static text does, so it is not
        // taken for a button.
        const Case cases[] = {
            { BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON },
            { BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON },
            { BS_AUTOCHECKBOX, DLGC_BUTTON },
            { BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON },
            { BS_GROUPBOX, DLGC_STATIC },
        };
        for (const Case& c : cases) {
            HWND button = makeControl("BUTTON", "", c.style, 0, 0, 40, 20);
            EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), c.code) << c.style;
            DestroyWindow(button);
        }
    }

    TEST_F(ButtonTest, AGroupBoxLetsClicksThroughToTheButtonsInside)
    {
        // The box is created first and covers the radio button's whole area. A click at 5, 8 in
        // the radio button is at 15, 28 in the parent, inside the box as well.
        makeControl("BUTTON", "Group", BS_GROUPBOX, 0, 0, 150, 90, 1);
        HWND radio = makeControl("BUTTON", "R", BS_AUTORADIOBUTTON | WS_GROUP, 10, 20, 60, 16, 2);
        clickControl(radio, 5, 8);
        EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), 1);
    }

    TEST_F(ButtonTest, PushButtonsShowTheirStateInTheirBorders)
    {
        useScreen(16, 12);
        struct Case {
            DWORD style;
            bool pushed;
            const char* picture;
        };
        // The grey corners are left undrawn. A raised button is light at the top and left and dark
        // at the bottom and right; a pushed one has just the dark top and left. The default
        // button's second black frame shrinks the area inside from 10 by 6 to 8 by 4.
        const Case cases[] = {
            { BS_PUSHBUTTON, false,
                ".##########.\n"
                "#WWWWWWWWWd#\n"
                "#W........d#\n"
                "#W........d#\n"
                "#W........d#\n"
                "#W........d#\n"
                "#dddddddddd#\n"
                ".##########.\n" },
            { BS_PUSHBUTTON, true,
                ".##########.\n"
                "#dddddddddd#\n"
                "#d.........#\n"
                "#d.........#\n"
                "#d.........#\n"
                "#d.........#\n"
                "#d.........#\n"
                ".##########.\n" },
            { BS_DEFPUSHBUTTON, false,
                ".##########.\n"
                "############\n"
                "##WWWWWWWd##\n"
                "##W......d##\n"
                "##W......d##\n"
                "##dddddddd##\n"
                "############\n"
                ".##########.\n" },
        };
        makeParent(0, 0, 16, 12);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.style);
            HWND button = makeControl("BUTTON", "", c.style, 2, 2, 12, 8);
            SendMessage(button, BM_SETSTATE, c.pushed, 0);
            user::runUntilIdle();
            // The right and bottom edges are exclusive: 14 - 2 and 10 - 2 give the 12 by 8 pixels
            // of the button.
            EXPECT_EQ(picture(2, 2, 14, 10, ButtonColours), c.picture);
            DestroyWindow(button);
        }
    }

    TEST_F(ButtonTest, ACheckBoxShowsItsCrossAndADisabledCaptionIsGrey)
    {
        makeParent(0, 0, 100, 40);
        HWND box = makeControl("BUTTON", "M", BS_AUTOCHECKBOX, 0, 0, 40, 16);
        // The box is 12 pixels square, centred in the height: rows 2 to 13.
        EXPECT_EQ(pixel(0, 2), Black);
        EXPECT_EQ(pixel(5, 7), White);
        SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
        user::runUntilIdle();
        // Inside its frame the box covers columns 1 to 10 and rows 3 to 12. The cross starts in
        // both upper corners, and 6, 8 lies on the diagonal that goes down from 1, 3. The white
        // pixel between the corners shows that the box is not simply filled.
        EXPECT_EQ(pixel(1, 3), Black);
        EXPECT_EQ(pixel(10, 3), Black);
        EXPECT_EQ(pixel(6, 8), Black);
        EXPECT_EQ(pixel(6, 3), White);

        // Collects the distinct colours in the columns where the caption's letter stands. The test
        // need not know the letter's shape: background and text colour must be the whole set, so a
        // leftover black pixel in the disabled caption would show.
        auto captionColours = [&] {
            std::set<uint32_t> colours;
            for (int y = 0; y < 16; ++y) {
                for (int x = 16; x < 24; ++x)
                    colours.insert(pixel(x, y));
            }
            return colours;
        };
        EXPECT_EQ(captionColours(), (std::set<uint32_t> { Grey, Black }));
        EnableWindow(box, FALSE);
        user::runUntilIdle();
        EXPECT_EQ(captionColours(), (std::set<uint32_t> { Grey, systemRgb(COLOR_GRAYTEXT) }));
    }

}

}
