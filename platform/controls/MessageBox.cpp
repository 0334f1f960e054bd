// MessageBox: a modal dialog laid out for its text, made on the fly.
#include "platform/controls/MessageBox.h"

#include "platform/controls/ControlPaint.h"
#include "platform/controls/Dialog.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

using namespace controls;

namespace {

// These sizes are in pixels; layOut() works in pixels throughout and halves the box's size only
// for the template.
constexpr int Margin = 12;
constexpr int IconGap = 16; // between the icon and the text
constexpr int ButtonHeight = 28;
constexpr int ButtonMinimumWidth = 80;
constexpr int ButtonGap = 12;
constexpr int CaptionAllowance = 48; // the system menu box and some air
// WM_INITDIALOG finds the icon's control by this ID, so no button may use it.
constexpr int16_t IconId = 20;
constexpr int16_t TextId = -1;

using Choice = MessageBoxButton;

// The order here is the order on screen, and the default button is counted along it. MB_OK and
// unlisted types get a single OK.
std::vector<Choice> choicesFor(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return { { IDOK, "OK" }, { IDCANCEL, "Cancel" } };
    case MB_ABORTRETRYIGNORE:
        return { { IDABORT, "Abort" }, { IDRETRY, "Retry" }, { IDIGNORE, "Ignore" } };
    case MB_YESNOCANCEL:
        return { { IDYES, "Yes" }, { IDNO, "No" }, { IDCANCEL, "Cancel" } };
    case MB_YESNO:
        return { { IDYES, "Yes" }, { IDNO, "No" } };
    case MB_RETRYCANCEL:
        return { { IDRETRY, "Retry" }, { IDCANCEL, "Cancel" } };
    default:
        return { { IDOK, "OK" } };
    }
}

// Null means no icon: nothing is loaded and layOut() reserves no room for one.
LPCSTR iconFor(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

// Lives on the stack of messageBoxWith(), which does not return before the modal dialog has ended,
// so the pointer that openBoxes() keeps stays valid while the box is open.
struct MessageBoxState {
    UINT type = 0;
    std::vector<Choice> choices;
    int defaultId = IDOK;
    HICON icon = nullptr;

    bool offers(int id) const
    {
        return std::any_of(choices.begin(), choices.end(), [id](const Choice& c) { return c.id == id; });
    }
};

// Lets the dialog procedure, a plain function, find the state of its own window even with several
// boxes open. WM_INITDIALOG adds the entry and WM_NCDESTROY removes it.
std::unordered_map<HWND, MessageBoxState*>& openBoxes()
{
    static std::unordered_map<HWND, MessageBoxState*> boxes;
    return boxes;
}

BOOL messageBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto* state = reinterpret_cast<MessageBoxState*>(lParam);
        openBoxes()[window] = state;
        if (state->icon)
            SendDlgItemMessage(window, IconId, STM_SETICON, reinterpret_cast<WPARAM>(state->icon), 0);
        if (state->type & MB_SYSTEMMODAL)
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The default button gets the focus here, and returning FALSE keeps the dialog manager
        // from setting the focus itself.
        SendMessage(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(window, state->defaultId)), TRUE);
        return FALSE;
    }
    case WM_COMMAND: {
        auto it = openBoxes().find(window);
        if (it == openBoxes().end())
            return FALSE;
        int id = LOWORD(wParam);
        // An ID that no button has is dropped, so the IDCANCEL that Escape sends does nothing in a
        // Yes/No box.
        if (it->second->offers(id))
            EndDialog(window, id);
        else if (id == IDCANCEL && (it->second->type & MB_TYPEMASK) == MB_OK)
            EndDialog(window, IDOK); // Escape closes a box that only informs
        return TRUE;
    }
    case WM_NCDESTROY:
        openBoxes().erase(window);
        return FALSE;
    default:
        return FALSE;
    }
}

// Rounds up to an even number (7 gives 8, 8 stays), so that halving a width for the template loses
// no pixel.
int even(int pixels)
{
    return (pixels + 1) & ~1;
}

// Measures the text first, then the buttons, and makes the box as wide as the widest of content,
// button row and caption. The choices must not be empty, which messageBoxWith() sees to.
kernel::DialogTemplate layOut(const char* text, const char* caption, const MessageBoxState& state)
{
    kernel::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = caption;

    WindowContext screen(GetDesktopWindow());
    HDC dc = screen.dc();
    int iconSize = state.icon ? GetSystemMetrics(SM_CXICON) : 0;
    int iconPart = state.icon ? iconSize + IconGap : 0;
    // The text may fill five eighths of the screen's width, less icon and margins: 640 pixels with
    // a 32-pixel icon leave 400 - 48 - 24 = 328.
    int widest = std::max(ButtonMinimumWidth, GetSystemMetrics(SM_CXSCREEN) * 5 / 8 - iconPart - 2 * Margin);
    RECT textRect { 0, 0, static_cast<int16_t>(widest), 0 };
    // DT_CALCRECT draws nothing and fits the rectangle to the wrapped text. DT_NOPREFIX matches
    // the SS_NOPREFIX of the text control, so a '&' is measured as it is shown.
    DrawText(dc, text, -1, &textRect, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    int textWidth = even(textRect.right - textRect.left);
    // An empty text still takes one line. The two locals hide the functions of the same names,
    // hence the qualified calls.
    int textHeight = std::max<int>(textRect.bottom - textRect.top, controls::textHeight(dc));

    int buttonWidth = ButtonMinimumWidth;
    // All buttons share the width that the longest text needs: three of 80 pixels make a row of 3
    // * 80 + 2 * 12 = 264.
    for (const Choice& choice : state.choices)
        buttonWidth = std::max(buttonWidth, even(controls::textWidth(dc, choice.text) + 24));
    int count = static_cast<int>(state.choices.size());
    int buttonsWidth = count * buttonWidth + (count - 1) * ButtonGap;

    int contentHeight = std::max(textHeight, iconSize);
    int width = std::max({ iconPart + textWidth, buttonsWidth, controls::textWidth(dc, caption) + CaptionAllowance })
        + 2 * Margin;
    width = even(width);
    int buttonsTop = Margin + contentHeight + Margin;
    int height = buttonsTop + ButtonHeight + Margin;
    t.cx = static_cast<int16_t>(width / 2);
    t.cy = static_cast<int16_t>(height / 2);

    // Whichever of icon and text is lower is centred against the taller one.
    if (state.icon)
        t.items.push_back(dialogItemInPixels(
            "STATIC", "", IconId, SS_ICON, Margin, Margin + (contentHeight - iconSize) / 2, iconSize, iconSize));
    t.items.push_back(dialogItemInPixels("STATIC", text, TextId, SS_LEFT | SS_NOPREFIX | WS_GROUP, Margin + iconPart,
        Margin + (contentHeight - textHeight) / 2, textWidth, textHeight));
    int x = (width - buttonsWidth) / 2;
    for (int i = 0; i < count; ++i) {
        const Choice& choice = state.choices[static_cast<size_t>(i)];
        DWORD style = (choice.id == state.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
        // Opens a new group at the first button, so the arrow keys move among the buttons only.
        if (i == 0)
            style |= WS_GROUP;
        t.items.push_back(dialogItemInPixels("BUTTON", choice.text, static_cast<int16_t>(choice.id), style,
            x + i * (buttonWidth + ButtonGap), buttonsTop, buttonWidth, ButtonHeight));
    }
    return t;
}

}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return controls::messageBoxWith(owner, text, caption, type, choicesFor(type));
}

int controls::messageBoxWith(HWND owner, LPCSTR text, LPCSTR caption, UINT type, std::vector<MessageBoxButton> buttons)
{
    // At least one button is needed: size() - 1 below would wrap round for an empty set.
    if (buttons.empty())
        buttons = choicesFor(MB_OK);
    MessageBoxState state;
    state.type = type;
    state.choices = std::move(buttons);
    // MB_DEFBUTTON2 gives index 1. An index past the end falls back to the last button, so
    // MB_DEFBUTTON3 on a box with two buttons picks the second.
    size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, state.choices.size() - 1);
    state.defaultId = state.choices[defaultIndex].id;
    if (LPCSTR icon = iconFor(type))
        state.icon = LoadIcon(nullptr, icon);

    kernel::DialogTemplate t = layOut(text ? text : "", caption ? caption : "Error", state);
    DialogRequest request;
    request.instance = GetCurrentInstance();
    request.dialogTemplate = &t;
    request.owner = owner;
    request.procedure = messageBoxProcedure;
    request.parameter = reinterpret_cast<LPARAM>(&state);
    request.kind = DialogKind::MessageBox;
    request.placement = DialogPlacement::CentredOnScreen;
    // The sound comes first, as runModal() returns only once the box is closed.
    if (type & MB_ICONMASK)
        MessageBeep(type & MB_ICONMASK);
    int result = Dialog::runModal(request);
    // A negative result becomes 0, the value by which MessageBox() reports failure.
    return result < 0 ? 0 : result;
}
