/*
 * Finds a control's group by walking back through its siblings to one with WS_GROUP, then forward
 * to the next such one.
 */
#include "platform/controls/ControlGroups.h"

namespace controls {

bool startsGroup(HWND control)
{
    return (GetWindowLong(control, GWL_STYLE) & WS_GROUP) != 0;
}

std::vector<HWND> groupMembers(HWND control)
{
    std::vector<HWND> members;
    if (!IsWindow(control))
        return members;
    HWND first = control;
    while (!startsGroup(first)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        // When the first member carries WS_GROUP itself, stopping at it would leave the list
        // empty.
        if (sibling != first && startsGroup(sibling))
            break;
        members.push_back(sibling);
    }
    return members;
}

UINT dialogCode(HWND control, const MSG* message)
{
    if (!control)
        return 0;
    return static_cast<UINT>(
        SendMessage(control, WM_GETDLGCODE, message ? message->wParam : 0, reinterpret_cast<LPARAM>(message)));
}

}
