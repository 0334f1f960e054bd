/*
 * Works combo boxes by mouse, keyboard and messages, and checks the selection, the text, the
 * drop-down list window and the order of the notifications. The list is a window of its own,
 * reached through comboBoxList, and it holds the mouse capture while it is dropped. A drop ends in
 * a pick, which changes the text, or in a cancel, which brings back the earlier selection. Tests
 * clear the notices just before the action whose codes they compare.
 */
#include "platform/controls/ComboBox.h"
#include "platform/kernel/HandleTable.h"
#include "tests/controls/ControlsTestSupport.h"

namespace controls::test {

namespace {

    class ComboBoxTest : public ControlsTest {
    protected:
        // A box 100 wide at 10, 10 whose list may drop 80 pixels deep.
        HWND makeCombo(DWORD style, std::initializer_list<const char*> items = { "red", "green", "blue" })
        {
            makeParent(0, 0, 200, 150);
            // The height of 102 covers both parts: 22 for the field and 80 for the list.
            HWND combo = makeControl("COMBOBOX", "", style, 10, 10, 100, 102);
            for (const char* text : items)
                SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            // Whatever making and filling the box sets off is run first and its notices dropped,
            // so a test starts with an empty record.
            user::runUntilIdle();
            notices().clear();
            return combo;
        }

        static int selected(HWND combo) { return static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
        static bool dropped(HWND combo) { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
        static std::string text(HWND window)
        {
            char buffer[64] = {};
            GetWindowText(window, buffer, sizeof buffer);
            return buffer;
        }

        // The middle of item `index` of the dropped list, on the screen.
        static POINT itemPoint(HWND combo, int index)
        {
            // The item rectangle is in the list's own coordinates, so the conversion must go
            // through the list and not the combo box.
            HWND list = comboBoxList(combo);
            RECT item {};
            SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
            // Braces refuse a narrowing conversion, so the midpoints, computed as int, are cast to
            // the 16-bit type.
            POINT point { static_cast<int16_t>((item.left + item.right) / 2),
                static_cast<int16_t>((item.top + item.bottom) / 2) };
            ClientToScreen(list, &point);
            return point;
        }
    };

    TEST_F(ComboBoxTest, ClickingDropsTheListAndAReleaseOverAnItemPicksIt)
    {
        HWND combo = makeCombo(CBS_DROPDOWNLIST);
        RECT box;
        GetWindowRect(combo, &box);
        EXPECT_EQ(box.bottom - box.top, 22); // the field; the list takes the rest
        clickControl(combo, 50, 10);
        HWND list = comboBoxList(combo);
        ASSERT_TRUE(dropped(combo));
        EXPECT_TRUE(IsWindowVisible(list));
        EXPECT_EQ(GetCapture(), list);
        RECT shown;
        GetWindowRect(list, &shown);
        EXPECT_EQ(shown.top, box.bottom);
        EXPECT_EQ(shown.left, box.left);
        // Three items of 16 pixels and 2 for the border make 50, less than the 80 allowed, so the
        // list shrinks to fit.
        EXPECT_EQ(shown.bottom - shown.top, 3 * 16 + 2); // as deep as its items
        EXPECT_EQ(commandCodes(), (std::vector<UINT> { CBN_SETFOCUS, CBN_DROPDOWN }));

        notices().clear();
        POINT green = itemPoint(combo, 1);
        clickAt(green.x, green.y);
        EXPECT_FALSE(dropped(combo));
        EXPECT_FALSE(IsWindowVisible(list));
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(selected(combo), 1);
        EXPECT_EQ(text(combo), "green");
        // The order matters to a parent: the decision comes first, then the changed selection, and
        // the closing last.
        EXPECT_EQ(commandCodes(), (std::vector<UINT> { CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP }));
        EXPECT_EQ(GetFocus(), combo);
    }

    TEST_F(ComboBoxTest, APressOutsideTheListClosesItAndKeepsTheSelection)
    {
        HWND combo = makeCombo(CBS_DROPDOWNLIST);
        SendMessage(combo, CB_SETCURSEL, 2, 0);
        EXPECT_EQ(text(combo), "blue");
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        POINT red = itemPoint(combo, 0);
        moveTo(red.x, red.y); // the list follows the mouse
        EXPECT_EQ(SendMessage(comboBoxList(combo), LB_GETCURSEL, 0, 0), 0);
        notices().clear();
        // Inside the 200 by 150 parent but away from both the field and the list. The capture is
        // what lets the list learn of this press.
        clickAt(190, 140);
        EXPECT_FALSE(dropped(combo));
        EXPECT_EQ(selected(combo), 2);
        EXPECT_EQ(text(combo), "blue");
        // No CBN_SELCHANGE, although the mouse had moved the list's highlight to item 0.
        EXPECT_EQ(commandCodes(), (std::vector<UINT> { CBN_SELENDCANCEL, CBN_CLOSEUP }));
    }

    TEST_F(ComboBoxTest, KeysChangeTheSelectionOrWorkTheDroppedList)
    {
        HWND combo = makeCombo(CBS_DROPDOWNLIST);
        SetFocus(combo);
        notices().clear();
        // Nothing is selected at first, so the first press selects item 0 and the second item 1.
        key(VK_DOWN);
        key(VK_DOWN);
        EXPECT_FALSE(dropped(combo));
        EXPECT_EQ(selected(combo), 1);
        EXPECT_EQ(commandCodes(), (std::vector<UINT> { CBN_SELCHANGE, CBN_SELCHANGE }));
        type("r");
        EXPECT_EQ(text(combo), "red");

        key(VK_F4);
        ASSERT_TRUE(dropped(combo));
        key(VK_DOWN);
        key(VK_DOWN);
        // While the list is down, CB_GETCURSEL follows its highlight: from red at 0, two presses
        // lead to 2. Escape puts red back.
        EXPECT_EQ(selected(combo), 2); // the list's choice, not yet picked
        key(VK_ESCAPE);
        EXPECT_FALSE(dropped(combo));
        EXPECT_EQ(text(combo), "red");

        key(VK_F4);
        // From red, one press highlights green, and Enter keeps it where Escape would have dropped
        // it.
        key(VK_DOWN);
        key(VK_RETURN);
        EXPECT_FALSE(dropped(combo));
        EXPECT_EQ(text(combo), "green");
    }

    TEST_F(ComboBoxTest, ADropDownBoxHasAnEditFieldThatTheListFills)
    {
        HWND combo = makeCombo(CBS_DROPDOWN);
        HWND edit = GetDlgItem(combo, ComboEditId);
        ASSERT_TRUE(edit);
        // The box passes the focus on to its edit field, so typed characters land there.
        SetFocus(combo);
        EXPECT_EQ(GetFocus(), edit);
        notices().clear();
        type("cy");
        EXPECT_EQ(text(combo), "cy");
        // Each typed character sends an update and then a change, so two characters give four
        // codes.
        EXPECT_EQ(
            commandCodes(), (std::vector<UINT> { CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE }));

        // A click on the field edits; one on the button drops the list.
        RECT box;
        GetWindowRect(combo, &box);
        clickAt(box.left + 20, box.top + 10);
        EXPECT_FALSE(dropped(combo));
        clickAt(box.right - 5, box.top + 10);
        ASSERT_TRUE(dropped(combo));
        POINT blue = itemPoint(combo, 2);
        clickAt(blue.x, blue.y);
        EXPECT_EQ(text(edit), "blue");
        EXPECT_EQ(text(combo), "blue");
        EXPECT_EQ(GetFocus(), edit);
    }

    TEST_F(ComboBoxTest, TheListLeavesWithTheBox)
    {
        makeParent();
        // Counted after the parent is made and before the box, so the edit field and the list must
        // both be gone for the numbers to match.
        auto windows = kernel::HandleTable::the().liveCount(kernel::HandleKind::Window);
        HWND combo = makeControl("COMBOBOX", "", CBS_DROPDOWN | CBS_SORT, 0, 0, 80, 60);
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
        char first[8] = {};
        SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
        EXPECT_STREQ(first, "a");
        // Dropped on purpose, so that the box is destroyed while its list is open and the capture
        // has to be given up too.
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        DestroyWindow(combo);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(kernel::HandleTable::the().liveCount(kernel::HandleKind::Window), windows);
    }

}

}
