/*
 * Covers the list box from its item store up to the window. ListItems is tested alone for sorting,
 * searching and insertion, and LISTBOX windows are then worked through messages, the mouse and the
 * keyboard. The window tests fill a list with makeList, act on it, and compare the selected index,
 * the top index, the notifications or the pixels drawn. Rows are 16 pixels high, and the click and
 * pixel positions in the tests are derived from that. Changes made by messages send no
 * notifications, while those made by the user do if the list has LBS_NOTIFY.
 */
#include "platform/controls/ListItems.h"
#include "tests/controls/ControlsTestSupport.h"

namespace controls::test {

namespace {

    class ListBoxTest : public ControlsTest {
    protected:
        // A list 100 x 50 at 10, 10 of the parent (three items show), with
        // the given items.
        HWND makeList(DWORD style, std::initializer_list<const char*> items)
        {
            // Three rows of 16 pixels take 48 of the 50, which is why three items show.
            HWND list = makeControl("LISTBOX", "", style, 10, 10, 100, 50);
            for (const char* text : items)
                SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            user::runUntilIdle();
            notices().clear();
            return list;
        }

        // LB_GETTEXT is given no buffer size, so an item read this way must fit in 63 bytes and
        // the terminator.
        static std::string textAt(HWND list, int index)
        {
            char buffer[64] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
            return buffer;
        }
        // The search begins with the item following `after`, so -1 starts it at the first item.
        // The message chooses between prefix, exact and selecting search.
        static int find(HWND list, UINT message, int after, const char* text)
        {
            return static_cast<int>(
                SendMessage(list, message, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text)));
        }
        static int selected(HWND list) { return static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)); }
        static int top(HWND list) { return static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)); }
    };

    TEST(ListItemsTest, SortsAndFindsWithoutRegardToCase)
    {
        ListItems items;
        // The texts are added out of order and in mixed case, so the sorted order can only come
        // from the insertion. "Alpha" precedes "ALPHA2" because it is the shorter of two texts
        // that agree apart from case.
        for (const char* text : { "beta", "Alpha", "gamma", "ALPHA2", "日本" })
            items.add(text, Sorting::Sorted);
        std::vector<std::string> order;
        for (int i = 0; i < items.count(); ++i)
            order.push_back(items.at(i).text);
        EXPECT_EQ(order, (std::vector<std::string> { "Alpha", "ALPHA2", "beta", "gamma", "日本" }));
        EXPECT_EQ(items.findPrefix(-1, "al"), 0);
        EXPECT_EQ(items.findPrefix(0, "al"), 1);
        EXPECT_EQ(items.findPrefix(1, "al"), 0); // wraps round
        EXPECT_EQ(items.findExact(-1, "alpha"), 0);
        EXPECT_EQ(items.findExact(-1, "alp"), -1);
        EXPECT_EQ(items.findExact(-1, "日本"), 4);
        // An index beyond the end is refused with -1 and adds nothing, so the count is still five.
        // Index -1 means append, even in a sorted store, and gives the new item index 5.
        EXPECT_EQ(items.insert(9, "x"), -1);
        EXPECT_EQ(items.insert(-1, "x"), 5);
    }

    TEST_F(ListBoxTest, MessagesKeepTheItemsAndTheSelection)
    {
        HWND list = makeList(WS_BORDER, { "one", "two", "three" });
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(selected(list), LB_ERR);
        EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
        EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zero")), 0);
        EXPECT_EQ(selected(list), 2); // the selection stays on "two"
        EXPECT_EQ(textAt(list, 2), "two");
        // Four items are present now, so index 3 is "three" with five characters and index 4 is
        // just past the end.
        EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 3, 0), 5);
        EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 4, 0), LB_ERR);
        EXPECT_EQ(find(list, LB_FINDSTRINGEXACT, -1, "THREE"), 3);
        EXPECT_EQ(find(list, LB_FINDSTRING, -1, "t"), 2);
        // The search starts after item 2, passes over "two" and stops at "three". Unlike the two
        // find messages, this one also selects what it finds.
        EXPECT_EQ(find(list, LB_SELECTSTRING, 2, "t"), 3);
        EXPECT_EQ(selected(list), 3);
        EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 1, 0x12345678), 0);
        EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 0x12345678);
        // The result is the number of items left. The deleted item was the selected one, and the
        // selection does not pass to a neighbour.
        EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 3, 0), 3);
        EXPECT_EQ(selected(list), LB_ERR);
        EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 7, 0), LB_ERR);
        RECT item {};
        EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)), LB_OKAY);
        // Item 1 is the second row from the top, so it spans 16 to 32.
        EXPECT_EQ(item.top, 16);
        EXPECT_EQ(item.bottom, 32);
        EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&item)), LB_ERR);
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
        // Nothing that the program did was the user's: no notification.
        EXPECT_TRUE(noticesOf(WM_COMMAND).empty());
    }

    TEST_F(ListBoxTest, TheMouseSelectsAndNotifiesOnlyWithTheNotifyStyle)
    {
        HWND quiet = makeList(0, { "a", "b", "c" });
        // A y of 20 falls in the second row, 16 to 32, which is index 1.
        clickControl(quiet, 20, 20);
        EXPECT_EQ(selected(quiet), 1);
        EXPECT_EQ(GetFocus(), quiet);
        EXPECT_EQ(commandCodes(), (std::vector<UINT> { LBN_SETFOCUS })); // focus news comes without the style
        DestroyWindow(quiet);

        HWND list = makeList(LBS_NOTIFY, { "a", "b", "c" });
        clickControl(list, 20, 40);
        EXPECT_EQ(selected(list), 2);
        EXPECT_EQ(commandCodes(), (std::vector<UINT> { LBN_SETFOCUS, LBN_SELCHANGE }));
        EXPECT_EQ(GetCapture(), nullptr);

        // Dragging moves the selection with the mouse; a double click tells.
        notices().clear();
        // The y of 45 lies in row 2. The later offsets lead to 45 - 40 = 5, in row 0, and 45 - 25
        // = 20, in row 1.
        POINT at = { 20, 45 };
        ClientToScreen(list, &at);
        pressAt(at.x, at.y);
        moveTo(at.x, at.y - 40);
        EXPECT_EQ(selected(list), 0);
        releaseAt(at.x, at.y - 40);
        // The selection already followed the mouse before the release, yet the whole drag gives a
        // single LBN_SELCHANGE.
        EXPECT_EQ(commandCodes(), (std::vector<UINT> { LBN_SELCHANGE }));
        notices().clear();
        // The first click changes the selection from 0 to 1 and reports that. The second, at the
        // same point, is taken as a double click and reports LBN_DBLCLK without another change.
        for (int i = 0; i < 2; ++i) {
            pressAt(at.x, at.y - 25);
            releaseAt(at.x, at.y - 25);
        }
        EXPECT_EQ(selected(list), 1);
        EXPECT_EQ(commandCodes(), (std::vector<UINT> { LBN_SELCHANGE, LBN_DBLCLK }));
    }

    TEST_F(ListBoxTest, KeysMoveTheSelectionAndKeepItInView)
    {
        HWND list = makeList(LBS_NOTIFY | WS_VSCROLL, { "apple", "banana", "cherry", "date", "elder", "fig" });
        int minimum = 0, maximum = 0;
        GetScrollRange(list, SB_VERT, &minimum, &maximum);
        EXPECT_EQ(maximum, 3); // six items, three shown
        SetFocus(list);
        // Nothing is selected yet, so the first Down selects item 0 instead of stepping past it.
        key(VK_DOWN);
        EXPECT_EQ(selected(list), 0);
        key(VK_END);
        EXPECT_EQ(selected(list), 5);
        // The list scrolls just far enough to make item 5 the last of three visible rows: 5 - 3 +
        // 1 = 3.
        EXPECT_EQ(top(list), 3);
        EXPECT_EQ(GetScrollPos(list, SB_VERT), 3);
        key(VK_UP);
        EXPECT_EQ(selected(list), 4);
        key(VK_HOME);
        EXPECT_EQ(top(list), 0);
        // A typed character selects the next item that begins with it, here "date". With no match,
        // as for "z", the selection stays where it is.
        type("d");
        EXPECT_EQ(selected(list), 3);
        type("z");
        EXPECT_EQ(selected(list), 3);
        // A page down from item 3 would pass the end, so it stops at the last item.
        key(VK_NEXT);
        EXPECT_EQ(selected(list), 5);

        // The bar scrolls the items without moving the selection.
        SendMessage(list, WM_VSCROLL, SB_TOP, 0);
        EXPECT_EQ(top(list), 0);
        EXPECT_EQ(selected(list), 5);

        // When everything fits, the bar goes away.
        SendMessage(list, LB_DELETESTRING, 0, 0);
        SendMessage(list, LB_DELETESTRING, 0, 0);
        SendMessage(list, LB_DELETESTRING, 0, 0);
        // Three items are left for three rows. Hiding the bar shows in the window style, where
        // WS_VSCROLL is cleared.
        EXPECT_FALSE(styleOf(list) & WS_VSCROLL);
    }

    TEST_F(ListBoxTest, TheSelectedItemIsDrawnHighlighted)
    {
        HWND list = makeList(0, { "a", "b" });
        SendMessage(list, LB_SETCURSEL, 1, 0);
        user::runUntilIdle();
        POINT origin { 0, 0 };
        ClientToScreen(list, &origin);
        // The samples are taken at x 90, well to the right of the one-letter texts, so they show
        // background. A y of 20 is in the selected row 1, 4 is in row 0, and 40 is below the last
        // item.
        EXPECT_EQ(pixel(origin.x + 90, origin.y + 20), systemRgb(COLOR_HIGHLIGHT));
        EXPECT_EQ(pixel(origin.x + 90, origin.y + 4), systemRgb(COLOR_WINDOW));
        EXPECT_EQ(pixel(origin.x + 90, origin.y + 40), systemRgb(COLOR_WINDOW));
    }

}

}
