// The dialog manager's side of one dialog window: made from a template
// in dialog units, it calls the dialog procedure first for every message
// and does the rest by default (the background, the close command, the
// default push button, where the focus goes when the dialog is activated).
// DefDlgProc is the window procedure of the dialog class.
#pragma once

#include "platform/kernel/Module.h"
#include "platform/user/User.h"

namespace controls {

inline constexpr const char* DialogClassName = "#32770";

enum class DialogKind { Ordinary, MessageBox };
enum class DialogPlacement { FromTemplate, CentredOnScreen };

struct DialogRequest {
    HINSTANCE instance = nullptr;
    const kernel::DialogTemplate* dialogTemplate = nullptr;
    HWND owner = nullptr;
    DLGPROC procedure = nullptr;
    LPARAM parameter = 0;
    DialogKind kind = DialogKind::Ordinary;
    DialogPlacement placement = DialogPlacement::FromTemplate;
};

// What a modal run of a dialog shares with EndDialog: whether it has
// ended, its result, and the owner it disabled.
struct ModalRun {
    bool ended = false;
    int result = 0;
    HWND owner = nullptr;
    bool ownerDisabled = false;
};

class Dialog {
public:
    explicit Dialog(HWND window);

    // A modeless dialog: made, initialised and shown when its template
    // says WS_VISIBLE. NULL when the template's controls cannot be made.
    static HWND create(const DialogRequest& request);
    // A modal dialog: runs until EndDialog and returns its result; -1
    // when the dialog cannot be made.
    static int runModal(const DialogRequest& request);
    static Dialog* find(HWND window);
    static LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void end(int result);

    // Puts the focus on a control as the keyboard interface does: an edit
    // control gets all its text selected, and the default push button
    // follows the focus.
    void focusControl(HWND control);
    // The focus has moved to `control` by other means (a click): it is
    // where the focus returns when the dialog is activated again, and the
    // default push button follows it.
    void noteFocus(HWND control);
    // The push button with the focus, or else the dialog's default one,
    // shows the thick border; every other one shows a thin one.
    void showDefaultButton(HWND focus);

private:
    enum class Showing { AsTemplateSays, Later };
    static HWND build(const DialogRequest& request, Showing showing);
    bool createControls(const DialogRequest& request);
    void place(const RECT& client, HWND owner, DialogPlacement placement);

    LRESULT callProcedure(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam);
    void paintBackground(HDC dc);
    void onClose();
    void onNextControl(WPARAM wParam, LPARAM lParam);
    void saveFocus();
    void restoreFocus();
    void setDefaultId(int id);
    void releaseOwner();

    HWND m_window;
    DLGPROC m_procedure = nullptr;
    DialogKind m_kind = DialogKind::Ordinary;
    int m_defaultId = 0;
    HWND m_savedFocus = nullptr;
    HFONT m_font = nullptr;
    bool m_ended = false;
    int m_result = 0;
    ModalRun* m_modal = nullptr;
};

// Dialog units to pixels: the system font's average character is 8 by 16
// pixels, a horizontal unit a quarter and a vertical one an eighth of it.
RECT dialogUnitsToPixels(int x, int y, int cx, int cy);

// A visible child item of a dialog that the system lays out in pixels
// (odd values rounded up to whole dialog units).
kernel::DialogItemTemplate dialogItemInPixels(
    const char* className, const char* text, int16_t id, DWORD style, int x, int y, int width, int height);

}
