#include "desktop/StateDump.h"

#include "desktop/Json.h"
#include "desktop/MessageNames.h"
#include "desktop/Programs.h"
#include "desktop/ToolBarDump.h"
#include "desktop/programs/TestWindow.h"
#include "desktop/script/WindowSearch.h"
#include "platform/gdi/Display.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Module.h"
#include "platform/user/Session.h"
#include "platform/user/User.h"

#include <strings.h>

namespace desktop {

namespace {

    uint32_t idOf(HWND window)
    {
        return kernel::HandleTable::valueOf(window);
    }

    void windowId(JsonWriter& json, HWND window)
    {
        if (window)
            json.value(idOf(window));
        else
            json.null();
    }

    std::string className(HWND window)
    {
        char name[256] = {};
        int length = GetClassName(window, name, sizeof name);
        return std::string(name, length > 0 ? static_cast<size_t>(length) : 0);
    }

    bool isClass(const std::string& name, const char* wanted)
    {
        return strcasecmp(name.c_str(), wanted) == 0;
    }

    void buttonState(JsonWriter& json, HWND button)
    {
        json.key("checked");
        json.value(static_cast<int>(SendMessage(button, BM_GETCHECK, 0, 0)));
        json.key("default");
        json.value((GetWindowLong(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON);
    }

    void scrollState(JsonWriter& json, HWND scrollBar)
    {
        int minimum = 0;
        int maximum = 0;
        GetScrollRange(scrollBar, SB_CTL, &minimum, &maximum);
        json.key("scroll");
        json.beginObject();
        json.key("min");
        json.value(minimum);
        json.key("max");
        json.value(maximum);
        json.key("pos");
        json.value(GetScrollPos(scrollBar, SB_CTL));
        json.endObject();
    }

    void editState(JsonWriter& json, HWND edit)
    {
        auto selection = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
        json.key("selection");
        json.beginArray();
        json.value(LOWORD(selection));
        json.value(HIWORD(selection));
        json.endArray();
    }

    void children(JsonWriter& json, HWND parent);

    void child(JsonWriter& json, HWND window)
    {
        std::string name = className(window);
        RECT r;
        GetWindowRect(window, &r);
        json.beginObject();
        json.key("id");
        json.value(idOf(window));
        json.key("ctrl");
        json.value(GetDlgCtrlID(window));
        json.key("class");
        json.value(name);
        json.key("text");
        json.value(script::windowText(window));
        json.key("rect");
        writeRect(json, r);
        json.key("visible");
        json.value(static_cast<bool>(IsWindowVisible(window)));
        json.key("enabled");
        json.value(static_cast<bool>(IsWindowEnabled(window)));
        json.key("focused");
        json.value(GetFocus() == window);
        if (isClass(name, "Button"))
            buttonState(json, window);
        else if (isClass(name, "ScrollBar"))
            scrollState(json, window);
        else if (isClass(name, "Edit"))
            editState(json, window);
        else
            dumpToolBarButtons(json, window);
        json.key("children");
        children(json, window);
        json.endObject();
    }

    void children(JsonWriter& json, HWND parent)
    {
        json.beginArray();
        for (HWND window = GetWindow(parent, GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT))
            child(json, window);
        json.endArray();
    }

    void topLevelWindow(JsonWriter& json, HWND window, const ProgramRegistry& programs)
    {
        RECT windowRect;
        GetWindowRect(window, &windowRect);
        RECT client;
        GetClientRect(window, &client);
        POINT origin { 0, 0 };
        ClientToScreen(window, &origin);
        OffsetRect(&client, origin.x, origin.y);

        json.beginObject();
        json.key("id");
        json.value(idOf(window));
        json.key("title");
        json.value(script::windowText(window));
        std::string program = programs.programOfTask(user::windowTask(window));
        json.key("program");
        json.value(program);
        json.key("class");
        json.value(className(window));
        json.key("rect");
        writeRect(json, windowRect);
        json.key("client");
        writeRect(json, client);
        json.key("visible");
        json.value(static_cast<bool>(IsWindowVisible(window)));
        json.key("iconic");
        json.value(static_cast<bool>(IsIconic(window)));
        json.key("topmost");
        json.value((GetWindowLong(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
        json.key("enabled");
        json.value(static_cast<bool>(IsWindowEnabled(window)));
        json.key("owner");
        windowId(json, GetWindow(window, GW_OWNER));
        if (const BundledProgram* bundled = programs.find(program); bundled && bundled->windowFacts) {
            for (const auto& [key, value] : bundled->windowFacts(window)) {
                json.key(key);
                json.value(value);
            }
        }
        json.key("children");
        children(json, window);
        json.endObject();
    }

    void screen(JsonWriter& json)
    {
        gdi::DisplayInfo info = gdi::displayInfo();
        json.beginObject();
        json.key("width");
        json.value(info.width);
        json.key("height");
        json.value(info.height);
        json.key("planes");
        json.value(info.planes);
        json.key("bits");
        json.value(info.bitsPerPixel);
        json.endObject();
    }

    void cursor(JsonWriter& json)
    {
        user::CursorState state = user::cursorState();
        json.beginObject();
        json.key("x");
        json.value(state.x);
        json.key("y");
        json.value(state.y);
        json.key("count");
        json.value(state.showCount);
        json.key("visible");
        json.value(state.visible);
        json.key("shape");
        json.value(state.shapeName);
        json.endObject();
    }

    void messages(JsonWriter& json)
    {
        json.beginObject();
        for (const auto& [id, log] : testWindowMessageLogs()) {
            json.key(std::to_string(id));
            json.beginArray();
            for (const LoggedMessage& message : log) {
                json.beginArray();
                json.value(messageName(message.message));
                json.value(message.wParam);
                // Addresses differ from run to run; dumps of equal runs are equal.
                if (lParamIsAddress(message.message))
                    json.value(0);
                else
                    json.value(message.lParam);
                json.endArray();
            }
            json.endArray();
        }
        json.endObject();
    }

    void programList(JsonWriter& json, const ProgramRegistry& programs)
    {
        json.beginArray();
        for (const kernel::Task& task : kernel::tasks()) {
            json.beginObject();
            json.key("name");
            json.value(programs.programOfTask(task.id));
            json.key("instance");
            json.value(kernel::HandleTable::valueOf(task.instance));
            json.key("running");
            json.value(task.running);
            json.key("result");
            if (task.running)
                json.null();
            else
                json.value(task.result);
            json.endObject();
        }
        json.endArray();
    }

    void handles(JsonWriter& json)
    {
        using kernel::HandleKind;
        static constexpr HandleKind kinds[]
            = { HandleKind::DC, HandleKind::Pen, HandleKind::Brush, HandleKind::Bitmap, HandleKind::Palette,
                  HandleKind::Font, HandleKind::Region, HandleKind::Global, HandleKind::Local, HandleKind::Window };
        const auto& table = kernel::HandleTable::the();
        json.beginObject();
        for (HandleKind kind : kinds) {
            json.key(kernel::handleKindName(kind));
            json.value(table.liveCount(kind));
        }
        json.key("class");
        json.value(user::registeredClassCount());
        json.endObject();
    }

}

std::string dumpState(const ProgramRegistry& programs)
{
    JsonWriter json;
    json.beginObject();
    json.key("screen");
    screen(json);
    json.key("clock");
    json.value(user::clock());
    json.key("cursor");
    cursor(json);
    json.key("capture");
    windowId(json, GetCapture());
    json.key("active");
    windowId(json, GetActiveWindow());
    json.key("focus");
    windowId(json, GetFocus());
    json.key("beeps");
    json.value(user::beepCount());
    json.key("windows");
    json.beginArray();
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT))
        topLevelWindow(json, window, programs);
    json.endArray();
    json.key("messages");
    messages(json);
    // The session's clipboard is not part of the windowing layer yet.
    json.key("clipboard");
    json.beginArray();
    json.endArray();
    json.key("programs");
    programList(json, programs);
    json.key("printed");
    json.beginArray();
    json.endArray();
    json.key("handles");
    handles(json);
    json.endObject();
    return json.text();
}

}
