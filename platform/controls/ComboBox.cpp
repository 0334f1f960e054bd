/*
 * Runs a combo box as a front for a separate pop-up list window that holds the items and the
 * selection, with the box keeping a copy of the chosen text as its own window text. Messages enter
 * through handle, and those about items are passed on to the list. Keys typed in the edit field
 * arrive through a replaced window procedure and share onKey with the box itself. The list opens
 * in drop and closes in closeUp, which settles the selection and notifies the parent. Because a
 * notification can destroy the box, both stop as soon as notify returns false.
 */
#include "platform/controls/ComboBox.h"

#include "platform/controls/ControlClass.h"
#include "platform/controls/ControlPaint.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Utf8Text.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace controls {

namespace {

    constexpr int FieldMargin = 3; // pixels above and below the field's text

    // The edit fields' own procedures, kept while the box watches them.
    std::unordered_map<HWND, WNDPROC>& editProcedures()
    {
        // A function-local static is built on first use, so the map exists whenever the first edit
        // field is registered.
        static std::unordered_map<HWND, WNDPROC> procedures;
        return procedures;
    }

    // Stands in for the edit field's own procedure: it offers each message to the box that is the
    // field's parent and passes on what the box declines. An edit without an entry in the map gets
    // default handling.
    LRESULT watchedEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto it = editProcedures().find(edit);
        if (it == editProcedures().end())
            return DefWindowProc(edit, message, wParam, lParam);
        // The procedure is copied out because the entry may be erased while the message is being
        // handled, here on WM_NCDESTROY or in a nested call when the field is destroyed.
        WNDPROC original = it->second;
        if (message == WM_NCDESTROY)
            editProcedures().erase(it);
        LRESULT result = 0;
        ComboBox* box = ControlClass<ComboBox>::find(GetParent(edit));
        if (box && box->handleEdit(message, wParam, lParam, result, original))
            return result;
        return CallWindowProc(original, edit, message, wParam, lParam);
    }

}

ComboBox::ComboBox(HWND window)
    : m_window(window)
{
}

LONG ComboBox::style() const
{
    return GetWindowLong(m_window, GWL_STYLE);
}

// Only the low four bits hold the box type, so other styles do not disturb the test:
// CBS_DROPDOWNLIST with CBS_SORT is 0x103, and masking leaves 3. Any other type, CBS_SIMPLE
// included, gets an edit field.
bool ComboBox::hasEdit() const
{
    return (style() & 0x0F) != CBS_DROPDOWNLIST;
}

// The field follows the list's item height: items of 16 pixels give 16 + 2 * 3 = 22. It needs the
// list, so create calls it only once the list exists.
int ComboBox::fieldHeight() const
{
    return static_cast<int>(toList(LB_GETITEMHEIGHT, 0, 0)) + 2 * FieldMargin;
}

// The button takes the width of a scroll bar at the right edge, but never more than the client
// area. With a 16 pixel scroll bar, a client 120 wide puts the button at 104 to 120, and one 10
// wide is all button.
RECT ComboBox::buttonRect() const
{
    RECT client = clientRect(m_window);
    int width = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.right);
    // The cast is needed because the subtraction yields an int, which braces refuse to narrow to a
    // 16-bit member.
    return { static_cast<int16_t>(client.right - width), 0, client.right, client.bottom };
}

// The handle is copied before the call, since the parent may destroy the box while it handles the
// code, and the check afterwards must not depend on the object.
bool ComboBox::notify(WORD code)
{
    HWND window = m_window;
    notifyParent(window, code);
    return IsWindow(window);
}

// Without a list, before creation succeeds or once destruction has begun, the answer is CB_ERR,
// which selection passes on as -1, meaning nothing selected.
LRESULT ComboBox::toList(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_list ? SendMessage(m_list, message, wParam, lParam) : CB_ERR;
}

int ComboBox::selection() const
{
    return static_cast<int>(toList(LB_GETCURSEL, 0, 0));
}

LRESULT ComboBox::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        create(*reinterpret_cast<CREATESTRUCT*>(lParam));
        // Returning -1 makes window creation fail. A missing edit field is not fatal, which is why
        // later code tests m_edit and not the style.
        return m_list ? 0 : -1;
    case WM_DESTROY:
        destroy();
        return 0;
    case WM_PAINT:
        return paintWindow(m_window, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        // paint fills the whole client area, field and button together, so erasing first would
        // only flicker.
        return TRUE;
    case WM_GETDLGCODE:
        // While the list is dropped the box claims all keys, so that in a dialog Enter and Escape
        // close the list and do not press the default or cancel button.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
        // With an edit field the focus is handed on, and onFocus runs later, when the field
        // reports EN_SETFOCUS. The packed range 0 to 0xFFFF selects the whole text.
        if (m_edit) {
            SetFocus(m_edit);
            SendMessage(m_edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        } else {
            onFocus(true);
        }
        return 0;
    case WM_KILLFOCUS:
        // With an edit field this loss is usually the box passing the focus to its own field; the
        // real loss is seen in handleEdit.
        if (!m_edit)
            onFocus(false);
        return 0;
    case WM_ENABLE:
        if (!wParam)
            closeUp(Closing::Cancel);
        if (m_edit)
            EnableWindow(m_edit, static_cast<BOOL>(wParam));
        repaintNow(m_window);
        return 0;
    case WM_CANCELMODE:
        closeUp(Closing::Cancel);
        return 0;
    case WM_SIZE:
        if (m_edit) {
            RECT button = buttonRect();
            RECT client = clientRect(m_window);
            // Keeps the field's frame visible around the edit. With a client of 120 by 22 and the
            // button at 104, the edit covers x 2 to 103 and y 1 to 21, leaving the frame's pixels
            // at 103 and 21 free.
            MoveWindow(m_edit, 2, 1, std::max(0, button.left - 3), std::max(0, client.bottom - 2), TRUE);
        }
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (m_edit)
            SendMessage(m_edit, WM_SETFONT, wParam, lParam);
        toList(WM_SETFONT, wParam, 0);
        if (lParam)
            repaintNow(m_window);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_SETTEXT:
        return setText(reinterpret_cast<LPCSTR>(lParam));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        onButtonDown(MAKEPOINT(lParam));
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (onKey(static_cast<UINT>(wParam), message == WM_SYSKEYDOWN))
            return 0;
        break;
    case WM_CHAR:
        onChar(static_cast<uint32_t>(wParam));
        return 0;
    case WM_COMMAND:
        onCommand(wParam, lParam);
        return 0;
    case CB_ADDSTRING:
        return toList(LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING:
        return toList(LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        int before = selection();
        LRESULT result = toList(LB_DELETESTRING, wParam, 0);
        // The second test covers deletion of the selected item itself: even if the index comes
        // back unchanged, it now names another item and the text must follow.
        if (selection() != before || before == static_cast<int16_t>(wParam))
            showSelectedText();
        return result;
    }
    case CB_RESETCONTENT:
        toList(LB_RESETCONTENT, 0, 0);
        showText({});
        return CB_OKAY;
    case CB_GETCOUNT:
        return toList(LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return selection();
    case CB_SETCURSEL: {
        // The index is read as a signed 16-bit number, so 0xFFFF becomes -1. An index outside the
        // list, such as 5 among 3 items, clears the selection and returns CB_ERR. The parent is
        // not notified, unlike in selectByUser.
        int index = static_cast<int16_t>(wParam);
        bool valid = index >= 0 && index < toList(LB_GETCOUNT, 0, 0);
        select(valid ? index : -1);
        return valid ? index : CB_ERR;
    }
    case CB_SELECTSTRING: {
        auto index = static_cast<int>(toList(LB_FINDSTRING, wParam, lParam));
        if (index < 0)
            return CB_ERR;
        select(index);
        return index;
    }
    case CB_GETLBTEXT:
        return toList(LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return toList(LB_GETTEXTLEN, wParam, 0);
    case CB_FINDSTRING:
        return toList(LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return toList(LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA:
        return toList(LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
        return toList(LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMHEIGHT:
        return toList(LB_GETITEMHEIGHT, 0, 0);
    case CB_SETITEMHEIGHT:
        return toList(LB_SETITEMHEIGHT, 0, lParam);
    case CB_SHOWDROPDOWN:
        if (wParam)
            drop();
        else
            closeUp(Closing::Cancel);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_dropped;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return CB_ERR;
        GetWindowRect(m_window, rect);
        // Reports the full room reserved for the list, not the height it has when few items
        // shorten it, and always below the field even if drop would place it above.
        rect->bottom = static_cast<int16_t>(rect->top + fieldHeight() + m_dropHeight);
        return CB_OKAY;
    }
    case CB_LIMITTEXT:
        if (!m_edit)
            return CB_ERR;
        SendMessage(m_edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return m_edit ? SendMessage(m_edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
        if (!m_edit)
            return CB_ERR;
        SendMessage(m_edit, EM_SETSEL, 0, lParam);
        return TRUE;
    case CB_SETEXTENDEDUI:
        m_extendedUi = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return m_extendedUi;
    default:
        break;
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

void ComboBox::create(const CREATESTRUCT& create)
{
    // Scroll bar styles given to the box are meant for its list.
    if (create.style & (WS_VSCROLL | WS_HSCROLL)) {
        // Changing the style bits alone leaves the old frame in place; SWP_FRAMECHANGED in the
        // next call makes the system work out the client area again without the scroll bars.
        SetWindowLong(m_window, GWL_STYLE, create.style & ~(WS_VSCROLL | WS_HSCROLL));
        SetWindowPos(
            m_window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HINSTANCE instance = GetWindowInstance(m_window);
    DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | ((create.style & CBS_SORT) ? LBS_SORT : 0);
    m_list = CreateWindowEx(WS_EX_TOPMOST, DropListClassName, "", listStyle, 0, 0, std::max<int>(create.cx, 1), 1,
        m_window, nullptr, instance, m_window);
    if (!m_list)
        return;
    // The template's height is that of the box with its list dropped;
    // the box itself is as high as its field.
    int field = fieldHeight();
    // With a template height of 100 and items of 16, the field takes 22 and the list gets 78. A
    // template too low for a list still leaves room for one item and two border pixels, here 18.
    m_dropHeight = std::max<int>(create.cy - field, static_cast<int>(toList(LB_GETITEMHEIGHT, 0, 0)) + 2);
    SetWindowPos(m_window, nullptr, 0, 0, create.cx, field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!hasEdit())
        return;
    m_edit = CreateWindowEx(0, "EDIT", create.lpszName ? create.lpszName : "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
        0, 0, 1, 1, m_window, reinterpret_cast<HMENU>(static_cast<intptr_t>(ComboEditId)), instance, nullptr);
    if (!m_edit)
        return;
    // The old procedure must be kept, as watchedEditProc finds it here for every message it passes
    // on.
    editProcedures()[m_edit] = user::SetWindowProc(m_edit, watchedEditProc);
    // The box got its final size before the edit existed, so the field is still 1 by 1; this
    // message lays it out.
    SendMessage(m_window, WM_SIZE, SIZE_RESTORED, 0);
}

// Both members are cleared before the list goes, so anything that arrives during the teardown
// finds no list to talk to and closeUp does nothing. The edit field is a child window and is
// destroyed with the box.
void ComboBox::destroy()
{
    HWND list = m_list;
    m_list = nullptr;
    m_dropped = false;
    if (list && IsWindow(list))
        DestroyWindow(list);
}

void ComboBox::drop()
{
    if (m_dropped || !m_list || !IsWindowEnabled(m_window))
        return;
    // The parent hears of the drop first so that it can fill the list at this moment; the
    // selection and the item count are therefore read only afterwards.
    if (!notify(CBN_DROPDOWN))
        return;
    m_selectionAtDrop = selection();
    RECT field;
    GetWindowRect(m_window, &field);
    int itemHeight = static_cast<int>(toList(LB_GETITEMHEIGHT, 0, 0));
    int count = std::max(1, static_cast<int>(toList(LB_GETCOUNT, 0, 0)));
    // The list is as high as its items need, up to the reserved height. With items of 16 and 78
    // reserved, 3 items give 50 and 20 items give 78. An empty list is sized as if it had one
    // item.
    int height = std::min(count * itemHeight + 2, std::max(m_dropHeight, itemHeight + 2));
    int top = field.bottom;
    // The list goes above the field only if it would cross the bottom of the screen and fits
    // above. On a screen 480 high, a field from 440 to 462 with a list of 50 puts the top at 390.
    if (top + height > GetSystemMetrics(SM_CYSCREEN) && field.top - height >= 0)
        top = field.top - height;
    SetWindowPos(
        m_list, HWND_TOPMOST, field.left, top, field.right - field.left, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    if (m_selectionAtDrop >= 0)
        toList(LB_SETCURSEL, static_cast<WPARAM>(m_selectionAtDrop), 0);
    m_dropped = true;
    // With the capture, the list receives the mouse wherever it is, so it can see the release that
    // ends the opening press as well as a press outside itself.
    SetCapture(m_list);
    repaintNow(m_window);
}

// Ends the drop in one of two ways. A pick sends CBN_SELENDOK, then CBN_SELCHANGE if the item
// differs from the one at the drop; a cancel, or a pick with nothing selected, puts the old
// selection back and sends CBN_SELENDCANCEL. CBN_CLOSEUP comes last in both.
void ComboBox::closeUp(Closing closing)
{
    if (!m_dropped)
        return;
    // Cleared first, because releasing the capture, hiding the list or notifying the parent can
    // lead back here, and the nested call must return at once.
    m_dropped = false;
    releaseCaptureOf(m_list);
    ShowWindow(m_list, SW_HIDE);
    int chosen = selection();
    if (closing == Closing::Pick && chosen >= 0) {
        if (!notify(CBN_SELENDOK))
            return;
        if (chosen != m_selectionAtDrop) {
            // The text is updated before CBN_SELCHANGE, so a parent that reads it in its handler
            // gets the new choice.
            showSelectedText();
            if (!notify(CBN_SELCHANGE))
                return;
        }
    } else {
        toList(LB_SETCURSEL, static_cast<WPARAM>(m_selectionAtDrop), 0);
        if (!notify(CBN_SELENDCANCEL))
            return;
    }
    repaintNow(m_window);
    notify(CBN_CLOSEUP);
}

bool ComboBox::select(int index)
{
    int before = selection();
    toList(LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    showSelectedText();
    return selection() != before;
}

void ComboBox::showSelectedText()
{
    int index = selection();
    if (index < 0) {
        showText({});
        return;
    }
    // One character more than the length makes room for the terminator LB_GETTEXT writes; the
    // resize below cuts it off again and turns an error into an empty text.
    std::string text(static_cast<size_t>(std::max<LRESULT>(0, toList(LB_GETTEXTLEN, index, 0))) + 1, '\0');
    LRESULT length = toList(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(0, length)));
    showText(text);
}

void ComboBox::showText(const std::string& text)
{
    // Stores the text through DefWindowProc, since a WM_SETTEXT sent to the box itself would come
    // back through setText and recurse.
    DefWindowProc(m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (m_edit) {
        // Setting the field's text makes it report EN_UPDATE and EN_CHANGE; the flag keeps
        // onCommand from passing these on to the parent as if the user had typed.
        m_showingText = true;
        SetWindowText(m_edit, text.c_str());
        m_showingText = false;
        if (GetFocus() == m_edit)
            SendMessage(m_edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
    repaintNow(m_window);
}

LRESULT ComboBox::setText(LPCSTR text)
{
    if (m_edit) {
        showText(text ? text : "");
        return TRUE;
    }
    // A drop-down list shows only its items: the text selects one.
    auto index = static_cast<int>(toList(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
    if (index < 0)
        return CB_ERR;
    select(index);
    return TRUE;
}

// Ignores an index outside the list, so callers may pass current - 1, current + 1 or a failed
// search's -1 unchecked. The parent hears CBN_SELCHANGE only when the selection really moved.
void ComboBox::selectByUser(int index)
{
    int count = static_cast<int>(toList(LB_GETCOUNT, 0, 0));
    if (index < 0 || index >= count)
        return;
    if (select(index))
        notify(CBN_SELCHANGE);
}

// Returns true when the key is used up. On false the caller lets the default handling, or the edit
// field's own procedure, have it.
bool ComboBox::onKey(UINT key, bool alt)
{
    bool toggles = key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP));
    if (toggles) {
        if (m_dropped)
            closeUp(Closing::Pick);
        else
            drop();
        return true;
    }
    if (alt)
        return false;
    if (m_dropped) {
        switch (key) {
        case VK_RETURN:
            closeUp(Closing::Pick);
            return true;
        case VK_ESCAPE:
            closeUp(Closing::Cancel);
            return true;
        default:
            // Keys move only the list's own selection while it is dropped; the field's text waits
            // for closeUp, so a cancel has no text to restore.
            toList(WM_KEYDOWN, key, 0);
            return true;
        }
    }
    int current = selection();
    // An empty list gives -1 here, which selectByUser ignores.
    int last = static_cast<int>(toList(LB_GETCOUNT, 0, 0)) - 1;
    switch (key) {
    case VK_UP:
        selectByUser(current < 0 ? 0 : current - 1);
        return true;
    case VK_DOWN:
        selectByUser(current + 1);
        return true;
    case VK_PRIOR:
    case VK_HOME:
        // Home and End stay with the edit field, where they move the caret; Page Up and Page Down
        // still change the selection.
        if (m_edit && key == VK_HOME)
            return false;
        selectByUser(0);
        return true;
    case VK_NEXT:
    case VK_END:
        if (m_edit && key == VK_END)
            return false;
        selectByUser(last);
        return true;
    default:
        return false;
    }
}

void ComboBox::onChar(uint32_t codePoint)
{
    if (m_dropped) {
        toList(WM_CHAR, codePoint, 0);
        return;
    }
    // Control characters and the space select nothing, and values above the Unicode range are
    // refused before they are encoded.
    if (codePoint <= 0x20 || codePoint == 0x7F || codePoint > 0x10FFFF)
        return;
    std::string prefix = utf8::encode(codePoint);
    // The search starts after the current item and wraps around, so repeating a letter steps
    // through the items that begin with it. Among Apple, Avocado and Banana with Apple selected,
    // "a" goes to Avocado and then back to Apple.
    selectByUser(static_cast<int>(
        toList(LB_FINDSTRING, static_cast<WPARAM>(selection()), reinterpret_cast<LPARAM>(prefix.c_str()))));
}

void ComboBox::onButtonDown(POINT point)
{
    // The focus is taken before the list drops, because losing or changing it later would close
    // the list through onFocus.
    if (!m_edit && GetFocus() != m_window)
        SetFocus(m_window);
    if (!IsWindowEnabled(m_window))
        return;
    RECT button = buttonRect();
    bool onButton = point.x >= button.left && point.x < button.right;
    if (m_edit && !onButton)
        return;
    if (m_edit && GetFocus() != m_edit)
        SetFocus(m_edit);
    drop();
}

void ComboBox::onCommand(WPARAM wParam, LPARAM lParam)
{
    auto from = reinterpret_cast<HWND>(lParam);
    WORD code = HIWORD(wParam);
    if (from == m_list) {
        if (code == DropListPicked)
            closeUp(Closing::Pick);
        else if (code == DropListDismissed)
            closeUp(Closing::Cancel);
        return;
    }
    // The second test matters for a box without an edit field, where a command with a null sender
    // would otherwise match the null m_edit.
    if (from != m_edit || !m_edit)
        return;
    switch (code) {
    case EN_SETFOCUS:
        onFocus(true);
        break;
    case EN_UPDATE:
        if (!m_showingText)
            notify(CBN_EDITUPDATE);
        break;
    case EN_CHANGE: {
        std::string text = windowText(m_edit);
        // Keeps the box's own text equal to the field's, whether the user or showText changed it,
        // so asking the box for its text gives what the field shows.
        DefWindowProc(m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (!m_showingText)
            notify(CBN_EDITCHANGE);
        break;
    }
    default:
        break;
    }
}

bool ComboBox::handleEdit(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, WNDPROC editProcedure)
{
    switch (message) {
    case WM_GETDLGCODE:
        result = CallWindowProc(editProcedure, m_edit, message, wParam, lParam) | DLGC_WANTARROWS
            | (m_dropped ? DLGC_WANTALLKEYS : 0);
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!onKey(static_cast<UINT>(wParam), message == WM_SYSKEYDOWN))
            return false;
        result = 0;
        return true;
    case WM_CHAR:
        // The keys the box answered leave no character in the field.
        if (wParam == '\r' || wParam == 0x1B) {
            result = 0;
            return true;
        }
        return false;
    case WM_KILLFOCUS: {
        auto next = reinterpret_cast<HWND>(wParam);
        result = CallWindowProc(editProcedure, m_edit, message, wParam, lParam);
        // Focus that moves to the box comes straight back to the edit through WM_SETFOCUS, so it
        // does not count as a loss and the parent is spared a false CBN_KILLFOCUS. The edit's own
        // procedure has run by then.
        if (next != m_window && next != m_edit)
            onFocus(false);
        return true;
    }
    default:
        return false;
    }
}

// Repeated calls with the same state are dropped, so each gain or loss is reported once. A loss
// closes the list first, which puts the closing codes ahead of CBN_KILLFOCUS.
void ComboBox::onFocus(bool gained)
{
    if (gained == m_focused)
        return;
    m_focused = gained;
    if (!gained)
        closeUp(Closing::Cancel);
    if (!IsWindow(m_window))
        return;
    repaintNow(m_window);
    notify(gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

void ComboBox::paint(HDC dc)
{
    HGDIOBJ previousFont = SelectObject(dc, fontOrSystem(m_font));
    RECT client = clientRect(m_window);
    RECT button = buttonRect();
    RECT field { 0, 0, button.left, client.bottom };
    {
        ControlColors colors(
            GetParent(m_window), m_window, dc, parentColorsMessage(m_edit ? CTLCOLOR_EDIT : CTLCOLOR_LISTBOX));
        FillRect(dc, &field, colors.brush());
    }
    frameSolid(dc, field, systemColor(COLOR_WINDOWFRAME));
    if (!m_edit) {
        RECT text = insetRect(field, 2, 2);
        // The highlight is off while the list is dropped, when the list marks the current item
        // instead.
        bool highlighted = m_focused && !m_dropped;
        if (highlighted)
            fillSolid(dc, text, systemColor(COLOR_HIGHLIGHT));
        SetBkMode(dc, TRANSPARENT);
        if (!IsWindowEnabled(m_window))
            SetTextColor(dc, systemColor(COLOR_GRAYTEXT));
        else if (highlighted)
            SetTextColor(dc, systemColor(COLOR_HIGHLIGHTTEXT));
        std::string shown = windowText(m_window);
        int y = std::max(0, (client.bottom - textHeight(dc)) / 2);
        IntersectClipRect(dc, text.left, text.top, text.right, text.bottom);
        TextOut(dc, text.left + 1, y, shown.c_str(), static_cast<int>(shown.size()));
        // The clip must be lifted before paintButton, as the button lies outside the text area.
        SelectClipRgn(dc, nullptr);
        if (highlighted)
            DrawFocusRect(dc, &text);
    }
    paintButton(dc);
    SelectObject(dc, previousFont);
}

void ComboBox::paintButton(HDC dc)
{
    RECT button = buttonRect();
    frameSolid(dc, button, systemColor(COLOR_WINDOWFRAME));
    RECT face = insetRect(button, 1, 1);
    fillSolid(dc, face, systemColor(COLOR_BTNFACE));
    if (m_dropped)
        drawPressedFace(dc, face);
    else
        drawRaisedFace(dc, face, 1);
    // A down arrow of four rows in the middle of the face.
    int shift = m_dropped ? 1 : 0;
    int cx = (button.left + button.right) / 2 + shift;
    int cy = (button.top + button.bottom) / 2 - 2 + shift;
    COLORREF arrow = systemColor(IsWindowEnabled(m_window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int row = 0; row < 4; ++row)
        fillSolid(dc, cx - 3 + row, cy + row, cx + 4 - row, cy + row + 1, arrow);
}

HWND comboBoxList(HWND comboBox)
{
    ComboBox* box = ControlClass<ComboBox>::find(comboBox);
    return box ? box->list() : nullptr;
}

}
