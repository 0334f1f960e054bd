/*
 * Prepares the built-in window classes for a session. State left from earlier windows is dropped
 * and the hooks for standard scroll bars are set before the first class is registered, so no new
 * window meets old entries.
 */
#include "platform/controls/SystemClasses.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/Static.h"
#include "platform/controls/WindowScrollValues.h"

namespace controls {

namespace {

    void registerClass(const char* name, WNDPROC procedure, UINT style, LPCSTR cursor, int16_t windowExtra = 0)
    {
        // Removes an earlier registration of the name first, since RegisterClass fails for a name
        // that is already taken. CS_GLOBALCLASS below then opens the class to other modules.
        UnregisterClass(name, nullptr);
        WNDCLASS wc {};
        wc.style = style | CS_GLOBALCLASS;
        wc.lpfnWndProc = procedure;
        wc.cbWndExtra = windowExtra;
        wc.hCursor = LoadCursor(nullptr, cursor);
        wc.lpszClassName = name;
        RegisterClass(&wc);
    }

}

void registerSystemClasses()
{
    ControlClass<Button>::forgetAll();
    ControlClass<Static>::forgetAll();
    ControlClass<Edit>::forgetAll();
    ControlClass<ScrollBar>::forgetAll();
    ControlClass<ListBox>::forgetAll();
    ControlClass<ComboBox>::forgetAll();
    ControlClass<Dialog>::forgetAll();
    forgetWindowScrollRanges();
    installWindowScrollBars();

    registerClass("BUTTON", ControlClass<Button>::windowProc, CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
    registerClass("STATIC", ControlClass<Static>::windowProc, CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
    registerClass("EDIT", ControlClass<Edit>::windowProc, CS_DBLCLKS, IDC_IBEAM);
    registerClass("SCROLLBAR", ControlClass<ScrollBar>::windowProc, CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
    registerClass("LISTBOX", ControlClass<ListBox>::windowProc, CS_DBLCLKS, IDC_ARROW);
    // Shares the list box procedure under a name of its own, so drop-down lists and plain list
    // boxes run the same code.
    registerClass(DropListClassName, ControlClass<ListBox>::windowProc, CS_DBLCLKS, IDC_ARROW);
    registerClass("COMBOBOX", ControlClass<ComboBox>::windowProc, CS_DBLCLKS, IDC_ARROW);
    // DefDlgProc keeps its dialog state in the window's extra bytes, so this class must reserve
    // DLGWINDOWEXTRA.
    registerClass(DialogClassName, DefDlgProc, CS_DBLCLKS, IDC_ARROW, DLGWINDOWEXTRA);
}

}
