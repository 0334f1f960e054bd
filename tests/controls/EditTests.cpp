/*
 * Exercises the edit control at two levels. EditBuffer is driven directly to check caret
 * positions, deletion and the length limit, while EDIT windows are worked through typed text,
 * keys, mouse input and messages. The window tests create a control, feed it input, then read back
 * the text, the selection, screen pixels or the notifications gathered by the fixture. Positions
 * are byte offsets into UTF-8 text, so stepping over a three-byte character moves the caret by
 * three. Notices must be cleared after set-up, or codes caused by creating and focusing the
 * control would mix with those under test.
 */
#include "platform/controls/EditBuffer.h"
#include "tests/controls/ControlsTestSupport.h"

namespace controls::test {

namespace {

    class EditTest : public ControlsTest {
    protected:
        // The focus is set first because typed keys go to the focused window. The queue is then
        // drained before the notices are cleared, so that the focus notification does not turn up
        // in the codes a test compares. The width includes the border, one pixel on each side.
        HWND makeEdit(DWORD style = ES_AUTOHSCROLL, int width = 100)
        {
            HWND edit = makeControl("EDIT", "", style | WS_BORDER, 0, 0, width, 24);
            SetFocus(edit);
            user::runUntilIdle();
            notices().clear();
            return edit;
        }

        // The buffer holds 255 bytes and the terminator; a longer text would come back cut.
        static std::string textOf(HWND edit)
        {
            char buffer[256] = {};
            GetWindowText(edit, buffer, sizeof buffer);
            return buffer;
        }

        // EM_GETSEL packs the start into the low word and the end into the high word. With nothing
        // selected both are the caret position, so a pair such as (3, 3) stands for a bare caret.
        static std::pair<int, int> selectionOf(HWND edit)
        {
            auto selection = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
            return { LOWORD(selection), HIWORD(selection) };
        }
    };

    TEST(EditBufferTest, PositionsStayBetweenCharacters)
    {
        EditBuffer buffer;
        // The literal is split because "b" is a hexadecimal digit and would otherwise be read as
        // part of the \xA5 escape.
        buffer.setText("a\xE6\x97\xA5"
                       "b"); // a, U+65E5, b
        // Byte 2 lies inside the character that fills bytes 1 to 3, so the end of the selection
        // falls back to 1, the start of that character.
        buffer.select(0, 2);
        EXPECT_EQ(buffer.caret(), 1u);
        EXPECT_EQ(buffer.nextPosition(1), 4u);
        EXPECT_EQ(buffer.previousPosition(4), 1u);
        // Position 4 is just after the three-byte character. One backward deletion must take bytes
        // 1 to 3 together, which leaves "ab" with the caret at 1.
        buffer.moveCaret(4, Extend::No);
        EXPECT_TRUE(buffer.deleteBackward());
        EXPECT_EQ(buffer.text(), "ab");
        EXPECT_EQ(buffer.caret(), 1u);
    }

    TEST(EditBufferTest, TheLimitCutsInsertionsAtACharacter)
    {
        EditBuffer buffer;
        // The limit counts bytes. With "ab" in place three bytes are left, so the first character
        // goes in whole and the second is dropped: the insertion is both a change and a
        // truncation.
        buffer.setLimit(5);
        buffer.setText("ab");
        buffer.moveCaret(2, Extend::No);
        auto insertion = buffer.replaceSelection("\xE6\x97\xA5\xE6\x97\xA5"); // two 3-byte characters
        EXPECT_TRUE(insertion.changed);
        EXPECT_TRUE(insertion.truncated);
        EXPECT_EQ(buffer.text(), "ab\xE6\x97\xA5");
        // The selected bytes are about to go, so they do not count against the limit: replacing
        // all five leaves room for five of the six digits.
        buffer.select(0, 5);
        EXPECT_TRUE(buffer.replaceSelection("123456").truncated);
        EXPECT_EQ(buffer.text(), "12345");
    }

    TEST_F(EditTest, TypingEditsTheTextAndNotifiesEachChange)
    {
        HWND edit = makeEdit();
        type("abc");
        EXPECT_EQ(textOf(edit), "abc");
        EXPECT_EQ(selectionOf(edit), std::make_pair(3, 3));
        // One typed character gives one EN_UPDATE followed by one EN_CHANGE, so three characters
        // give three pairs in that order.
        EXPECT_EQ(
            commandCodes(), (std::vector<UINT> { EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE }));
        EXPECT_EQ(noticesOf(WM_COMMAND)[0].lParam, reinterpret_cast<LPARAM>(edit));
        // makeEdit passes no id to makeControl, and 100 is the id the control then reports.
        EXPECT_EQ(noticesOf(WM_COMMAND)[0].id(), 100u);
    }

    TEST_F(EditTest, KeysMoveTheCaretSelectAndDelete)
    {
        struct Case {
            const char* name;
            std::vector<std::pair<UINT, bool>> keys; // key, shift
            const char* text;
            std::pair<int, int> selection;
        };
        // The cases start from "abcdef" with the caret at 6. In "left and delete" the caret goes
        // from 6 to 4 and Delete removes the "e" after it. Shift keeps the anchor at 6 while the
        // caret moves, and the selection is reported lower end first, as (4, 6).
        const Case cases[] = {
            { "backspace", { { VK_BACK, false } }, "abcde", { 5, 5 } },
            { "left and delete", { { VK_LEFT, false }, { VK_LEFT, false }, { VK_DELETE, false } }, "abcdf", { 4, 4 } },
            { "home", { { VK_HOME, false } }, "abcdef", { 0, 0 } },
            { "shift left twice", { { VK_LEFT, true }, { VK_LEFT, true } }, "abcdef", { 4, 6 } },
            { "shift home then end", { { VK_HOME, true }, { VK_END, false } }, "abcdef", { 6, 6 } },
            { "selection removed by backspace", { { VK_LEFT, true }, { VK_LEFT, true }, { VK_BACK, false } }, "abcd",
                { 4, 4 } },
            { "left collapses a selection", { { VK_HOME, true }, { VK_LEFT, false } }, "abcdef", { 0, 0 } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            HWND edit = makeEdit();
            type("abcdef");
            for (auto [virtualKey, shift] : c.keys)
                key(virtualKey, shift);
            EXPECT_EQ(textOf(edit), c.text);
            EXPECT_EQ(selectionOf(edit), c.selection);
            // The next case makes its own edit, so neither text nor selection carries over.
            DestroyWindow(edit);
        }
    }

    TEST_F(EditTest, TypingReplacesTheSelection)
    {
        HWND edit = makeEdit();
        SetWindowText(edit, "100");
        // Both ends travel in lParam, the start in the low word. An end of 0xFFFF is cut to the
        // length of the text, here 3, which makes it a way to select everything.
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        EXPECT_EQ(selectionOf(edit), std::make_pair(0, 3));
        type("7");
        EXPECT_EQ(textOf(edit), "7");
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 1));
        // The replacement takes the place of the selected "7" and leaves the caret behind the
        // inserted text, at 2, with nothing selected.
        SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("42"));
        EXPECT_EQ(textOf(edit), "42");
        EXPECT_EQ(selectionOf(edit), std::make_pair(2, 2));
    }

    TEST_F(EditTest, TheLimitRefusesMoreWithABeep)
    {
        HWND edit = makeEdit();
        SendMessage(edit, EM_LIMITTEXT, 3, 0);
        // The beep counter is a running total, so the test compares against its value before
        // typing. "abc" reaches the limit, and "d" alone is refused with a beep and EN_MAXTEXT.
        int beeps = user::beepCount();
        type("abcd");
        EXPECT_EQ(textOf(edit), "abc");
        EXPECT_EQ(user::beepCount(), beeps + 1);
        EXPECT_EQ(commandCodes().back(), static_cast<UINT>(EN_MAXTEXT));
    }

    TEST_F(EditTest, WithoutAutomaticScrollingInputMustFit)
    {
        // 40 pixels of client inside the border, a margin on each side: four
        // characters of eight pixels fit.
        HWND edit = makeEdit(0, 42);
        // Four characters take 32 of the 40 pixels. A fifth would need all 40 and leave nothing
        // for the margins, so "e" and "f" are refused with one beep apiece.
        int beeps = user::beepCount();
        type("abcdef");
        EXPECT_EQ(textOf(edit), "abcd");
        EXPECT_EQ(user::beepCount(), beeps + 2);
    }

    TEST_F(EditTest, AutomaticScrollingKeepsTheCaretInView)
    {
        // The width is that of the previous test, but with ES_AUTOHSCROLL the 64 pixels of text
        // are accepted and scrolled instead of refused.
        HWND edit = makeEdit(ES_AUTOHSCROLL, 42);
        type("abcdefgh");
        EXPECT_EQ(textOf(edit), "abcdefgh");
        // The text is scrolled: a click at the left edge lands on a later character.
        clickControl(edit, 1, 10);
        EXPECT_GE(selectionOf(edit).first, 3);
        // Home brings the start of the text back into view, so the same click now lands on
        // position 0.
        key(VK_HOME);
        clickControl(edit, 1, 10);
        EXPECT_EQ(selectionOf(edit), std::make_pair(0, 0));
    }

    TEST_F(EditTest, DraggingSelectsAndShiftClickExtends)
    {
        HWND edit = makeEdit();
        type("abcdef");
        // The 1 is the left margin and characters are eight pixels wide, so the points are the
        // boundaries after one and after three characters. They are converted because the mouse
        // helpers take screen coordinates.
        POINT from { 1 + 8, 10 }, to { 1 + 24, 10 };
        ClientToScreen(edit, &from);
        ClientToScreen(edit, &to);
        pressAt(from.x, from.y);
        EXPECT_EQ(GetCapture(), edit);
        moveTo(to.x, to.y);
        releaseAt(to.x, to.y);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(selectionOf(edit), std::make_pair(1, 3));
        // With Shift down the click keeps the anchor at 1, where the drag began, and moves the
        // other end to 40 / 8 = 5.
        user::injectKey(VK_SHIFT, user::KeyAction::Press);
        clickControl(edit, 1 + 40, 10);
        user::injectKey(VK_SHIFT, user::KeyAction::Release);
        user::runUntilIdle();
        EXPECT_EQ(selectionOf(edit), std::make_pair(1, 5));
    }

    TEST_F(EditTest, WideCharactersAreWholeCharacters)
    {
        HWND edit = makeEdit();
        type("\xE6\x97\xA5\xE6\x9C\xAC"); // two full-width characters
        // The length is in bytes: two characters of three bytes each. Shift and Left therefore
        // extend the selection from 6 to 3 in a single step.
        EXPECT_EQ(GetWindowTextLength(edit), 6);
        EXPECT_EQ(selectionOf(edit), std::make_pair(6, 6));
        key(VK_LEFT, true);
        EXPECT_EQ(selectionOf(edit), std::make_pair(3, 6));
        key(VK_BACK);
        EXPECT_EQ(textOf(edit), "\xE6\x97\xA5");
        // A click in the right half of the first character puts the caret after it.
        clickControl(edit, 1 + 12, 10);
        // The click is 12 pixels past the margin, nearer the end of the character than its start,
        // so the caret goes to byte 3 rather than 0.
        EXPECT_EQ(selectionOf(edit), std::make_pair(3, 3));
    }

    TEST_F(EditTest, FocusNotifiesAndShowsTheCaret)
    {
        makeParent(0, 0, 60, 30);
        // The button is there to take the focus away from the edit later on.
        HWND other = makeControl("BUTTON", "", BS_PUSHBUTTON, 40, 0, 10, 10, 5);
        HWND edit = makeControl("EDIT", "", ES_AUTOHSCROLL, 0, 0, 30, 20);
        // Text rows of the empty edit: the caret column at the left margin.
        EXPECT_EQ(pixel(1, 8), systemRgb(COLOR_WINDOW));
        notices().clear();
        SetFocus(edit);
        user::runUntilIdle();
        // The caret inverts what is under it, so its column shows the complement of the window
        // colour, masked to the 24 colour bits. The column beside it stays unchanged.
        EXPECT_EQ(pixel(1, 8), rgbOf(~GetSysColor(COLOR_WINDOW) & 0xFFFFFF));
        EXPECT_EQ(pixel(2, 8), systemRgb(COLOR_WINDOW));
        SetFocus(other);
        user::runUntilIdle();
        EXPECT_EQ(pixel(1, 8), systemRgb(COLOR_WINDOW));
        EXPECT_EQ(commandCodes(), (std::vector<UINT> { EN_SETFOCUS, EN_KILLFOCUS }));
        EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    }

    TEST_F(EditTest, TheSelectionShowsInTheHighlightColour)
    {
        makeParent(0, 0, 60, 30);
        HWND edit = makeControl("EDIT", "", ES_AUTOHSCROLL, 0, 0, 40, 20);
        // A full block fills its character cell, so a pixel inside shows the text colour and not
        // the background. Each block is three bytes long, so bytes 3 to 6 select the second one.
        SetWindowText(edit, "\xE2\x96\x88\xE2\x96\x88"); // two full blocks
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(3, 6));
        user::runUntilIdle();
        // The first block in the text colour, the second in the highlight text colour.
        EXPECT_EQ(pixel(4, 9), systemRgb(COLOR_WINDOWTEXT));
        EXPECT_EQ(pixel(12, 9), systemRgb(COLOR_HIGHLIGHTTEXT));
    }

    TEST_F(EditTest, ReadOnlyAndCaseStylesShapeWhatIsTyped)
    {
        struct Case {
            DWORD style;
            const char* typed;
            const char* text;
        };
        // The case styles convert letters and leave the digit alone, ES_NUMBER drops the letters
        // but keeps the digits between them, and ES_READONLY takes nothing.
        const Case cases[] = {
            { ES_UPPERCASE, "aB1", "AB1" },
            { ES_LOWERCASE, "aB1", "ab1" },
            { ES_READONLY, "aB1", "" },
            { ES_NUMBER, "a1b2", "12" },
        };
        for (const Case& c : cases) {
            HWND edit = makeEdit(ES_AUTOHSCROLL | c.style);
            type(c.typed);
            EXPECT_EQ(textOf(edit), c.text) << c.style;
            DestroyWindow(edit);
        }
    }

}

}
