/*
 * Writes the state of the session as one JSON object: screen, cursor, window tree, logged
 * messages, clipboard, tasks, print jobs and handle counts. dumpState fixes the order of the parts
 * and gives each to a helper that writes a single JSON value into the shared writer. Windows are
 * walked from the desktop down, and the contents of controls are asked for with messages, so the
 * controls answer for themselves. Windows appear as numbers from idOf, which lets a reader match
 * the focus, capture and owner entries with the window tree.
 */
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
#include "platform/printer/PrintedDocuments.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Session.h"
#include "platform/user/User.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <strings.h>

namespace desktop {

namespace {

    // The same window yields the same number wherever it occurs in a dump, which is what ties the
    // entries together.
    uint32_t idOf(HWND window)
    {
        return kernel::HandleTable::valueOf(window);
    }

    // Writes null for no window, so that absence cannot be mistaken for an id.
    void windowId(JsonWriter& json, HWND window)
    {
        if (window)
            json.value(idOf(window));
        else
            json.null();
    }

    void buttonState(JsonWriter& json, HWND button)
    {
        json.key("checked");
        json.value(static_cast<int>(SendMessage(button, BM_GETCHECK, 0, 0)));
        json.key("default");
        // The low four bits of a button's style hold its type and the higher ones are separate
        // flags, so the type is compared only after masking.
        json.value((GetWindowLong(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON);
    }

    // SB_CTL says that the window is itself a scroll bar, not a window with bars along its edges.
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
        // The answer packs both ends in one number, the start in the low word: 0x00050002 is a
        // selection from 2 to 5, written as [2,5].
        auto selection = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
        json.key("selection");
        json.beginArray();
        json.value(LOWORD(selection));
        json.value(HIWORD(selection));
        json.endArray();
    }

    // Asks for the length first, because the message that copies the text takes no buffer size.
    // The extra character is for the terminating null, which the resize cuts off again: "abc"
    // needs 4 characters and comes back as 3.
    std::string itemText(HWND list, UINT lengthMessage, UINT textMessage, int index)
    {
        LRESULT length = SendMessage(list, lengthMessage, static_cast<WPARAM>(index), 0);
        // A negative length is the control's error answer, for example for an index it does not
        // have.
        if (length < 0)
            return {};
        std::string text(static_cast<size_t>(length) + 1, '\0');
        LRESULT copied
            = SendMessage(list, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        // An error from the copy gives an empty string, and a count above the announced length is
        // cut down to it, so the null never becomes part of the text.
        text.resize(copied > 0 ? std::min(static_cast<size_t>(copied), static_cast<size_t>(length)) : 0);
        return text;
    }

    // List boxes and combo boxes answer the same four questions under different message numbers; a
    // table for each lets listState serve both.
    struct ListMessages {
        UINT count, length, text, selection;
    };
    constexpr ListMessages ListBoxMessages { LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_GETCURSEL };
    constexpr ListMessages ComboBoxMessages { CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_GETCURSEL };

    void listState(JsonWriter& json, HWND list, const ListMessages& messages)
    {
        json.key("items");
        json.beginArray();
        // An error answer is negative, so the loop does not run and the list comes out empty.
        auto count = static_cast<int>(SendMessage(list, messages.count, 0, 0));
        for (int index = 0; index < count; ++index)
            json.value(itemText(list, messages.length, messages.text, index));
        json.endArray();
        json.key("selected");
        // With nothing selected the control answers -1, and that is written as it is.
        json.value(static_cast<int>(SendMessage(list, messages.selection, 0, 0)));
    }

    // Declared ahead because child() and children() call each other to descend the tree.
    void children(JsonWriter& json, HWND parent);

    // Every control gets the same leading keys; the keys that follow depend on its class, and its
    // own children come last.
    void child(JsonWriter& json, HWND window)
    {
        std::string name = script::className(window);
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
        // The first matching class decides which extra keys are written. A window of any other
        // class is offered to the tool bar dump.
        if (script::isClass(name, "Button"))
            buttonState(json, window);
        else if (script::isClass(name, "ScrollBar"))
            scrollState(json, window);
        else if (script::isClass(name, "Edit"))
            editState(json, window);
        else if (script::answersListQueries(name))
            listState(json, window, ListBoxMessages);
        else if (script::isClass(name, "ComboBox"))
            listState(json, window, ComboBoxMessages);
        else
            dumpToolBarButtons(json, window);
        json.key("children");
        children(json, window);
        json.endObject();
    }

    // Goes through the siblings in the order of the window list, topmost first, and finishes each
    // one's subtree before the next. A window without children gives an empty array.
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
        // GetClientRect answers relative to the client area, so its top left corner is always 0,0.
        // Moving it by that corner's place on the screen makes it comparable with "rect": a 300 x
        // 200 area at 104,122 becomes 104,122 to 404,322.
        POINT origin { 0, 0 };
        ClientToScreen(window, &origin);
        OffsetRect(&client, origin.x, origin.y);

        json.beginObject();
        json.key("id");
        json.value(idOf(window));
        json.key("title");
        json.value(script::windowText(window));
        // The program is found through the task that owns the window, and the name then serves as
        // the key into the registry below.
        std::string program = programs.programOfTask(user::windowTask(window));
        json.key("program");
        json.value(program);
        json.key("class");
        json.value(script::className(window));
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
        // A program may be unknown to the registry or have no facts to add. Those it has go
        // straight into the window's object, so their keys must differ from the fixed ones here.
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

    // One entry for each test window, under its id as text because JSON keys are strings. Each
    // message is a small array of name, wParam and lParam, in the order of the log.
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

    // A task that has ended can still be in the list, with its result. For a running one the key
    // stays, with null, so a result of 0 is not confused with none yet.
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

    void callRect(JsonWriter& json, const std::array<int, 4>& rect)
    {
        json.beginArray();
        for (int value : rect)
            json.value(value);
        json.endArray();
    }

    // An absent file is written as null, while job, source rectangle and stretch mode are left out
    // altogether when they are not set; a reader has to allow for both.
    void printed(JsonWriter& json)
    {
        json.beginArray();
        for (const printer::PrintedDocument& document : printer::printedDocuments()) {
            json.beginObject();
            json.key("printer");
            json.value(document.printer);
            json.key("file");
            document.file ? json.value(*document.file) : json.null();
            if (document.job) {
                json.key("job");
                json.value(*document.job);
            }
            json.key("pages");
            json.value(document.pages);
            json.key("copies");
            json.value(document.copies);
            json.key("calls");
            json.beginArray();
            // The calls keep the order in which they were recorded, each with the page it belongs
            // to.
            for (const printer::RecordedCall& recorded : document.calls) {
                json.beginObject();
                json.key("call");
                json.value(recorded.call.name);
                json.key("page");
                json.value(recorded.page);
                json.key("dest");
                callRect(json, recorded.call.dest);
                if (recorded.call.source) {
                    json.key("src");
                    callRect(json, *recorded.call.source);
                }
                if (recorded.call.stretchMode) {
                    json.key("stretch");
                    json.value(*recorded.call.stretchMode);
                }
                json.endObject();
            }
            json.endArray();
            json.endObject();
        }
        json.endArray();
    }

    // The position in the table is the format's number, starting with CF_TEXT at 1, so the unused
    // 0 needs a null entry. Format 8 gives "CF_DIB"; 0 and numbers past the table are written in
    // decimal.
    std::string clipboardFormatName(UINT format)
    {
        static const char* const names[] = { nullptr, "CF_TEXT", "CF_BITMAP", "CF_METAFILEPICT", "CF_SYLK", "CF_DIF",
            "CF_TIFF", "CF_OEMTEXT", "CF_DIB", "CF_PALETTE" };
        if (format < std::size(names) && names[format])
            return names[format];
        return std::to_string(format);
    }

    void clipboard(JsonWriter& json)
    {
        json.beginArray();
        for (UINT format : user::Clipboard::the().formats())
            json.value(clipboardFormatName(format));
        json.endArray();
    }

    // Counts the live objects of each kind, so comparing the dumps before and after an action
    // shows what it did not release.
    void handles(JsonWriter& json)
    {
        using kernel::HandleKind;
        // Only the kinds listed are dumped, in this order; a new kind has to be added here to show
        // up.
        static constexpr HandleKind kinds[]
            = { HandleKind::DC, HandleKind::Pen, HandleKind::Brush, HandleKind::Bitmap, HandleKind::Palette,
                  HandleKind::Font, HandleKind::Region, HandleKind::Global, HandleKind::Local, HandleKind::Window };
        const auto& table = kernel::HandleTable::the();
        json.beginObject();
        for (HandleKind kind : kinds) {
            json.key(kernel::handleKindName(kind));
            json.value(table.liveCount(kind));
        }
        // Window classes are counted by the user module and not in the handle table, hence the
        // separate entry.
        json.key("class");
        json.value(user::registeredClassCount());
        json.endObject();
    }

}

// Each key is followed by exactly one value, object or array, and each helper closes what it
// opens; a part added here has to do the same for the text to stay valid JSON.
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
    // The children of the desktop are the top-level windows, and the walk starts with the
    // frontmost, so the array also shows which window lies over which.
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT))
        topLevelWindow(json, window, programs);
    json.endArray();
    json.key("messages");
    messages(json);
    json.key("clipboard");
    clipboard(json);
    json.key("programs");
    programList(json, programs);
    json.key("printed");
    printed(json);
    json.key("handles");
    handles(json);
    json.endObject();
    return json.text();
}

}
