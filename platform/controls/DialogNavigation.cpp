// The keyboard interface of dialogs: IsDialogMessage, and the tab and
// group order that it and the framework walk (GetNextDlgTabItem,
// GetNextDlgGroupItem).
#include "platform/controls/ControlGroups.h"
#include "platform/controls/ControlPaint.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Label.h"

#include <vector>

using namespace controls;

namespace {

std::vector<HWND> childrenOf(HWND dialog)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// The control among the dialog's own children that holds `window`.
HWND childOfDialog(HWND dialog, HWND window)
{
    // Climbs parent by parent, so a window nested inside a control resolves to that control. The
    // dialog itself, and a window whose parents never reach it, give null.
    while (window && window != dialog) {
        HWND parent = GetParent(window);
        if (parent == dialog)
            return window;
        window = parent;
    }
    return nullptr;
}

bool isPushButtonCode(UINT code)
{
    return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

bool canTakeFocus(HWND control)
{
    return IsWindowVisible(control) && IsWindowEnabled(control);
}

bool shiftDown()
{
    return GetKeyState(VK_SHIFT) < 0;
}

// Tabbing into a group of radio buttons lands on its checked one.
HWND checkedRadioOfGroup(HWND control)
{
    // A control that is no radio button comes back unchanged. So does a radio button whose group
    // has no checked member that can take the focus.
    if (!(dialogCode(control) & DLGC_RADIOBUTTON))
        return control;
    for (HWND member : groupMembers(control)) {
        if (canTakeFocus(member) && (dialogCode(member) & DLGC_RADIOBUTTON) && SendMessage(member, BM_GETCHECK, 0, 0))
            return member;
    }
    return control;
}

void focusInDialog(HWND dialog, HWND control)
{
    if (!control)
        return;
    if (Dialog* state = Dialog::find(dialog))
        state->focusControl(control);
    else
        SetFocus(control);
}

void tab(HWND dialog, HWND current)
{
    // With the focus on the dialog itself current is null, and the search then begins at the first
    // control, or at the last with Shift.
    HWND next = GetNextDlgTabItem(dialog, current, shiftDown());
    if (next)
        focusInDialog(dialog, checkedRadioOfGroup(next));
}

void arrow(HWND dialog, HWND current, bool backwards)
{
    if (!current)
        return;
    // Static members of the group (labels, frames) are passed over.
    HWND next = current;
    // The group's size bounds the walk: if current cannot take the focus it may never be met
    // again, and a group of labels would otherwise be circled forever.
    for (size_t steps = groupMembers(current).size(); steps > 0; --steps) {
        next = GetNextDlgGroupItem(dialog, next, backwards);
        if (!next || next == current || !(dialogCode(next) & DLGC_STATIC))
            break;
    }
    if (!next || next == current || (dialogCode(next) & DLGC_STATIC))
        return;
    focusInDialog(dialog, next);
    // Moving onto a radio button also checks it; one already checked is not clicked again.
    if ((dialogCode(next) & DLGC_RADIOBUTTON) && !SendMessage(next, BM_GETCHECK, 0, 0))
        SendMessage(next, BM_CLICK, 0, 0);
}

void pressDefault(HWND dialog, HWND current)
{
    int id = IDOK;
    HWND button = nullptr;
    // A focused default push button answers for itself. Otherwise the dialog names its default: an
    // answer with DC_HASDEFID in the high word and 7 in the low word gives id 7, and without that
    // flag IDOK stands.
    if (current && (dialogCode(current) & DLGC_DEFPUSHBUTTON)) {
        id = GetDlgCtrlID(current);
        button = current;
    } else {
        auto answer = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
        if (HIWORD(answer) == DC_HASDEFID)
            id = LOWORD(answer);
        button = GetDlgItem(dialog, id);
    }
    // Only a disabled button stops the command. With no such button it is still sent, with a null
    // handle.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(MAKELONG(id, BN_CLICKED)), reinterpret_cast<LPARAM>(button));
}

void cancel(HWND dialog)
{
    HWND button = GetDlgItem(dialog, IDCANCEL);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(
        dialog, WM_COMMAND, static_cast<WPARAM>(MAKELONG(IDCANCEL, BN_CLICKED)), reinterpret_cast<LPARAM>(button));
}

// A character that picks a control by the mnemonic of its text: a button
// is clicked, a label hands the focus on to the control after it.
bool pickByMnemonic(HWND dialog, HWND current, uint32_t character)
{
    std::vector<HWND> children = childrenOf(dialog);
    size_t count = children.size(), start = count;
    for (size_t i = 0; i < count; ++i) {
        if (children[i] == current)
            start = i;
    }
    // The search begins after the current control and comes to it last, so controls sharing a
    // mnemonic take turns. With four children and current at index 1 the order is 2, 3, 0, 1.
    for (size_t step = 1; step <= count; ++step) {
        HWND child = children[(start + step) % count];
        if (!IsWindowVisible(child))
            continue;
        UINT code = dialogCode(child);
        bool label = code & DLGC_STATIC;
        if (label && (GetWindowLong(child, GWL_STYLE) & SS_NOPREFIX) && !(code & DLGC_BUTTON))
            continue;
        if (!Label(windowText(child), Prefixes::Interpret).hasMnemonic(character))
            continue;
        if (label) {
            focusInDialog(dialog, GetNextDlgTabItem(dialog, child, FALSE));
        } else if (IsWindowEnabled(child)) {
            // Push buttons are clicked where the focus stands; other controls get the focus first.
            // A disabled match does nothing, yet the character still counts as used.
            if (!isPushButtonCode(code))
                focusInDialog(dialog, child);
            SendMessage(child, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

// Keys that the dialog takes for itself; false leaves the key to the control.
bool dialogKey(HWND dialog, MSG* msg)
{
    UINT code = dialogCode(msg->hwnd, msg);
    if (code & DLGC_WANTALLKEYS)
        return false;
    HWND current = childOfDialog(dialog, msg->hwnd);
    auto character = static_cast<uint32_t>(msg->wParam);
    // This comes before the DLGC_WANTCHARS test, so Alt with a letter reaches a mnemonic even from
    // a control that takes typed characters.
    if (msg->message == WM_SYSCHAR)
        return pickByMnemonic(dialog, current, character);
    if (msg->message == WM_CHAR) {
        // The characters of the keys the dialog answered go nowhere.
        if ((character == '\t' && !(code & DLGC_WANTTAB)) || character == '\r' || character == 0x1B)
            return true;
        return !(code & DLGC_WANTCHARS) && character > ' ' && pickByMnemonic(dialog, current, character);
    }
    switch (msg->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        tab(dialog, current);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            return false;
        arrow(dialog, current, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        return true;
    // Return and Escape have no dialog code of their own here; DLGC_WANTALLKEYS alone keeps them
    // from the dialog.
    case VK_RETURN:
        pressDefault(dialog, current);
        return true;
    case VK_ESCAPE:
        cancel(dialog);
        return true;
    default:
        return false;
    }
}

}

// TRUE means the message is used up, for it was either answered here or translated and dispatched,
// so the caller must not dispatch it again. FALSE leaves it untouched.
BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg || !IsWindow(dialog) || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    HWND focusBefore = GetFocus();
    if ((msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SYSCHAR) && dialogKey(dialog, msg))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    HWND focus = GetFocus();
    if (focus != focusBefore) {
        // The dialog is looked up after the dispatch, which may have destroyed it. Focus that has
        // left the dialog is noted as null.
        if (Dialog* state = Dialog::find(dialog))
            state->noteFocus(childOfDialog(dialog, focus));
    }
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> children = childrenOf(dialog);
    int count = static_cast<int>(children.size());
    if (count == 0)
        return nullptr;
    HWND own = childOfDialog(dialog, control);
    // These starts lie just outside the list, so without a current child the first step lands on
    // index 0, or on count - 1 going back.
    int start = previous ? count : -1;
    for (int i = 0; i < count; ++i) {
        if (children[static_cast<size_t>(i)] == own)
            start = i;
    }
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the remainder from going negative: back from 0 among 4, -1 % 4 is -1,
        // which becomes 3.
        int index = ((previous ? start - step : start + step) % count + count) % count;
        HWND candidate = children[static_cast<size_t>(index)];
        if ((GetWindowLong(candidate, GWL_STYLE) & WS_TABSTOP) && canTakeFocus(candidate))
            return candidate;
    }
    return own;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    HWND own = childOfDialog(dialog, control);
    if (!own)
        return nullptr;
    std::vector<HWND> members = groupMembers(own);
    int count = static_cast<int>(members.size());
    int start = 0;
    for (int i = 0; i < count; ++i) {
        if (members[static_cast<size_t>(i)] == own)
            start = i;
    }
    // One step short of a full round, so own is not tested; it is returned when no other member
    // can take the focus.
    for (int step = 1; step < count; ++step) {
        int index = ((previous ? start - step : start + step) % count + count) % count;
        HWND candidate = members[static_cast<size_t>(index)];
        if (canTakeFocus(candidate))
            return candidate;
    }
    return own;
}
