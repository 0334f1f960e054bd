/*
 * Works out the screen points for choosing an item, in two steps that share a ListChoice. The
 * first finds the control, notes its kind and, for a combo box, gives a point on its drop button;
 * the second looks up the item and gives its centre. Neither sends a click itself, so the second
 * step checks again that the control still exists and that a combo box has really dropped its
 * list.
 */
#include "desktop/script/ListChoice.h"

#include "desktop/script/WindowSearch.h"
#include "platform/controls/ComboBox.h"

namespace desktop::script {

namespace {

    ClickTarget failure(std::string error)
    {
        return { std::move(error), {} };
    }

    bool itemShown(HWND list, const RECT& item)
    {
        RECT client;
        GetClientRect(list, &client);
        // An item cut off at the top or bottom counts as not shown; its width is not looked at.
        return item.top >= client.top && item.bottom <= client.bottom;
    }

}

ClickTarget beginChoice(int id, ListChoice& choice)
{
    HWND active = GetActiveWindow();
    choice.control = active ? findControl(active, id) : nullptr;
    if (!choice.control)
        return failure("no control with id " + std::to_string(id) + " in the active window");
    std::string name = className(choice.control);
    choice.comboBox = isClass(name, "ComboBox");
    if (!choice.comboBox && !answersListQueries(name))
        return failure("control " + std::to_string(id) + " is a " + name + ", not a list box or combo box");
    if (!IsWindowVisible(choice.control) || !IsWindowEnabled(choice.control))
        return failure("control " + std::to_string(id) + " is hidden or disabled");
    if (!choice.comboBox)
        return {};
    RECT rect;
    GetWindowRect(choice.control, &rect);
    int button = GetSystemMetrics(SM_CXVSCROLL);
    // With right at 200 and a button 16 wide, x is 191, about the middle of columns 184 to 199.
    return { {}, { rect.right - button / 2 - 1, (rect.top + rect.bottom) / 2 } };
}

ClickTarget itemToClick(const ListChoice& choice, const std::string& text)
{
    if (!IsWindow(choice.control))
        return failure("the control went away");
    HWND list = choice.control;
    if (choice.comboBox) {
        list = controls::comboBoxList(choice.control);
        if (!list || !SendMessage(choice.control, CB_GETDROPPEDSTATE, 0, 0))
            return failure("the combo box did not drop its list when its button was clicked");
    }
    auto index = static_cast<int>(
        SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
    RECT item {};
    if (index >= 0
        && SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != LB_ERR
        && !itemShown(list, item)) {
        SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        // Scrolling has moved the item, so the rectangle read before no longer holds.
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    if (index < 0) {
        if (choice.comboBox)
            SendMessage(choice.control, CB_SHOWDROPDOWN, FALSE, 0);
        return failure("no item \"" + text + "\" in control " + std::to_string(GetDlgCtrlID(choice.control)));
    }
    // The sum is halved before the cast: 20000 and 20016 give 20008, though their sum does not fit
    // a signed 16-bit value.
    POINT centre { static_cast<int16_t>((item.left + item.right) / 2),
        static_cast<int16_t>((item.top + item.bottom) / 2) };
    ClientToScreen(list, &centre);
    return { {}, { centre.x, centre.y } };
}

}
