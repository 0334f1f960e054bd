/*
 * Writes the elements of a tool bar as a "buttons" array into the JSON object the caller has open.
 * The window must pass two tests, first its class name and then the type of its framework object,
 * and both come before the first write, so a false return leaves the writer as it was.
 */
#include "desktop/ToolBarDump.h"

#include "desktop/Json.h"
#include "platform/framework/CToolBar.h"
#include "platform/kernel/Module.h"
#include "platform/user/Session.h"

#include <cstring>

namespace desktop {

bool dumpToolBarButtons(JsonWriter& json, HWND window)
{
    char name[32] = {};
    GetClassName(window, name, sizeof name);
    if (std::strcmp(name, "AfxControlBar") != 0)
        return false;
    // The framework keeps its window objects by task.
    kernel::TaskScope scope(user::windowTask(window));
    auto* toolBar = DYNAMIC_DOWNCAST(CToolBar, CWnd::FromHandlePermanent(window));
    if (!toolBar)
        return false;
    // Item rectangles are relative to the bar's client area; adding its origin turns them into
    // screen coordinates. With the origin at 200,100, an item at 10,4 is written at 210,104.
    POINT origin { 0, 0 };
    ClientToScreen(window, &origin);
    json.key("buttons");
    json.beginArray();
    for (int index = 0; index < toolBar->GetCount(); ++index) {
        UINT id = 0;
        UINT style = 0;
        int image = 0;
        toolBar->GetButtonInfo(index, id, style, image);
        RECT rect;
        toolBar->GetItemRect(index, &rect);
        OffsetRect(&rect, origin.x, origin.y);
        json.beginObject();
        json.key("element");
        json.value(index);
        json.key("id");
        json.value(id);
        json.key("separator");
        json.value((style & TBBS_SEPARATOR) != 0);
        json.key("image");
        json.value(image);
        json.key("rect");
        writeRect(json, rect);
        json.key("checked");
        // The indeterminate bit is tested first, so a button with both bits set is written as 2.
        json.value((style & TBBS_INDETERMINATE) ? 2 : (style & TBBS_CHECKED) ? 1 : 0);
        json.key("enabled");
        json.value((style & TBBS_DISABLED) == 0);
        json.endObject();
    }
    json.endArray();
    return true;
}

}
