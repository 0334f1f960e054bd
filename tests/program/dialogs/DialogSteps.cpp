/*
 * Drives dialogs through window handles and injected input, and reads them back with Win32
 * queries. A click finds its control by id or text and becomes mouse input at a point. Typing
 * moves the focus first and then injects characters, which carry no window of their own, so the
 * focus decides where they go. Scrolling bypasses the mouse and sends the dialog its message
 * directly.
 */
#include "tests/program/dialogs/DialogSteps.h"

#include "platform/user/Session.h"
#include "platform/user/User.h"
#include "tests/program/support/OrvenSession.h"
#include "tests/support/SessionHelpers.h"

#include <gtest/gtest.h>

namespace orventest {

HWND dialogTitled(const char* title)
{
    HWND dialog = ::FindWindow(NULL, title);
    EXPECT_NE(dialog, nullptr) << "no window \"" << title << "\"";
    return dialog;
}

static void clickWindow(HWND window)
{
    POINT centre = testsupport::centreOf(window);
    click(centre.x, centre.y);
}

void clickItem(HWND dialog, int id)
{
    HWND item = ::GetDlgItem(dialog, id);
    ASSERT_NE(item, nullptr) << "no control " << id;
    clickWindow(item);
}

void clickButton(HWND dialog, std::string_view text)
{
    HWND button = testsupport::findChild(dialog, std::string(text), "BUTTON");
    ASSERT_NE(button, nullptr) << "no button " << text;
    clickWindow(button);
}

void typeInto(HWND dialog, int id, std::string_view text)
{
    ::SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, id)), TRUE);
    // With no characters to replace the selection, Delete is what empties the edit; the loop alone
    // would leave the old text standing.
    if (text.empty()) {
        key(VK_DELETE);
        return;
    }
    for (char c : text) {
        user::advanceClock(10);
        // The cast keeps bytes above 127 from turning negative where char is signed.
        user::injectChar(static_cast<unsigned char>(c));
    }
}

std::string itemText(HWND dialog, int id)
{
    // Longer text is cut to 63 characters.
    char text[64] = {};
    ::GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

bool isChecked(HWND dialog, int id)
{
    return ::SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0) != 0;
}

void scroll(HWND dialog, int id, UINT code, UINT thumb)
{
    ::SendMessage(dialog, WM_HSCROLL, MAKELONG(code, thumb), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

std::string messageBoxText()
{
    HWND box = ::FindWindow(NULL, kAppTitle);
    if (!box)
        return {};
    // Buttons and statics without text are passed over, so the first static that has text is the
    // answer.
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        ::GetClassName(child, name, sizeof name);
        char text[256] = {};
        ::GetWindowText(child, text, sizeof text);
        if (std::string(name) == "STATIC" && text[0])
            return text;
    }
    return {};
}

}
