/*
 * Takes a dialog from its template to its end. The window is created hidden, placed, filled with
 * controls and sent WM_INITDIALOG before it is shown; a modal run then disables the owner and
 * pumps messages until the dialog has ended. Messages go to the dialog procedure first and to the
 * default handling when it declines them. A ModalRun on the modal loop's stack carries the end and
 * the result, so both outlive the dialog object. Calls that send messages may destroy the window,
 * which is why the object is looked up again by handle after several of them.
 */
#include "platform/controls/Dialog.h"

#include "platform/controls/ControlClass.h"
#include "platform/controls/ControlGroups.h"
#include "platform/controls/ControlPaint.h"

#include <strings.h>

namespace controls {

namespace {

    bool isPushButton(UINT code)
    {
        return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    }

    // A modal dialog disables its owner as a whole, so an owner given as a child control is
    // replaced by the window at the top of its parent chain. Null stays null.
    HWND topLevelOf(HWND window)
    {
        while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) {
            HWND parent = GetParent(window);
            if (!parent)
                break;
            window = parent;
        }
        return window;
    }

    bool holdsCapture(HWND window)
    {
        HWND capture = GetCapture();
        return capture && (capture == window || IsChild(window, capture));
    }

}

RECT dialogUnitsToPixels(int x, int y, int cx, int cy)
{
    // Edges are scaled rather than sizes: with x 10 and cx 50 the edges 10 and 60 become 20 and
    // 120 pixels, 100 apart.
    RECT rect { static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + cx),
        static_cast<int16_t>(y + cy) };
    MapDialogRect(nullptr, &rect);
    return rect;
}

kernel::DialogItemTemplate dialogItemInPixels(
    const char* className, const char* text, int16_t id, DWORD style, int x, int y, int width, int height)
{
    // A dialog unit is two pixels in both directions, so 15 pixels are rounded to 16 and become 8
    // units, while 14 become 7.
    auto units = [](int pixels) { return static_cast<int16_t>(((pixels + 1) & ~1) / 2); };
    kernel::DialogItemTemplate result;
    result.className = className;
    result.text = text;
    result.id = id;
    result.style = style | WS_CHILD | WS_VISIBLE;
    result.x = units(x);
    result.y = units(y);
    result.cx = units(width);
    result.cy = units(height);
    return result;
}

Dialog::Dialog(HWND window)
    : m_window(window)
{
}

Dialog* Dialog::find(HWND window)
{
    return ControlClass<Dialog>::find(window);
}

LRESULT Dialog::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ControlClass<Dialog>::windowProc(window, message, wParam, lParam);
}

HWND Dialog::create(const DialogRequest& request)
{
    return build(request, Showing::AsTemplateSays);
}

HWND Dialog::build(const DialogRequest& request, Showing showing)
{
    if (!request.dialogTemplate)
        return nullptr;
    const kernel::DialogTemplate& t = *request.dialogTemplate;
    // The window stays hidden until its controls exist and WM_INITDIALOG has been answered; the
    // template's own WS_VISIBLE is looked at again at the end.
    DWORD style = t.style & ~WS_VISIBLE;
    DWORD exStyle = t.exStyle;
    if (t.style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    RECT client = dialogUnitsToPixels(t.x, t.y, t.cx, t.cy);
    // The client size stands in for the window size here. Once the window exists, place() can
    // measure its frame and enlarge it to fit.
    HWND window = CreateWindowEx(exStyle, DialogClassName, t.caption.c_str(), style, 0, 0, client.right - client.left,
        client.bottom - client.top, request.owner, nullptr, request.instance, nullptr);
    Dialog* dialog = find(window);
    if (!dialog) {
        if (window)
            DestroyWindow(window);
        return nullptr;
    }
    dialog->m_kind = request.kind;
    dialog->place(client, request.owner, request.placement);
    // Set only now, so messages sent during creation and placing get the default handling alone.
    // WM_SETFONT and those after it reach the procedure.
    dialog->m_procedure = request.procedure;
    // Has to come before createControls, which passes m_font on to the controls it makes.
    if (t.style & DS_SETFONT)
        SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FONT)), FALSE);
    if (!dialog->createControls(request)) {
        DestroyWindow(window);
        return nullptr;
    }

    HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    LRESULT focusFirst = SendMessage(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), request.parameter);
    // The procedure may have destroyed the window while it handled WM_INITDIALOG, so the old
    // pointer cannot be used any more.
    dialog = find(window);
    if (!dialog)
        return nullptr;
    // The focus is put in place when the dialog is activated; a procedure
    // that answered FALSE may have put it somewhere itself.
    if (focusFirst) {
        dialog->m_savedFocus = first;
    } else {
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus))
            dialog->m_savedFocus = focus;
    }
    dialog->showDefaultButton(dialog->m_savedFocus);
    // A dialog that was already ended during WM_INITDIALOG stays hidden, but its handle is still
    // returned.
    if (showing == Showing::AsTemplateSays && (t.style & WS_VISIBLE) && !dialog->m_ended) {
        ShowWindow(window, SW_SHOWNORMAL);
        if (Dialog* shown = find(window); shown && GetActiveWindow() == window)
            shown->restoreFocus();
    }
    return window;
}

bool Dialog::createControls(const DialogRequest& request)
{
    const kernel::DialogTemplate& t = *request.dialogTemplate;
    for (const kernel::DialogItemTemplate& item : t.items) {
        RECT r = dialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
        // WS_EX_NOPARENTNOTIFY keeps the creation and destruction of controls from reaching the
        // procedure as WM_PARENTNOTIFY. The id goes through WORD so that -1 becomes 0xFFFF and is
        // not sign-extended to the width of a handle.
        HWND control = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
            item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, m_window,
            reinterpret_cast<HMENU>(static_cast<uintptr_t>(static_cast<WORD>(item.id))), request.instance, nullptr);
        // The caller destroys the dialog window, and the controls made so far go with it.
        if (!control)
            return false;
        if (m_font)
            SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        // The first default push button in template order supplies the default id; the low four
        // bits of the style hold the button type. An id of 0 stands for no default.
        if (!m_defaultId && strcasecmp(item.className.c_str(), "BUTTON") == 0
            && (item.style & 0x0F) == BS_DEFPUSHBUTTON)
            m_defaultId = static_cast<WORD>(item.id);
    }
    return true;
}

void Dialog::place(const RECT& client, HWND owner, DialogPlacement placement)
{
    RECT window, inside;
    GetWindowRect(m_window, &window);
    GetClientRect(m_window, &inside);
    POINT clientOrigin { 0, 0 };
    ClientToScreen(m_window, &clientOrigin);
    int frameLeft = clientOrigin.x - window.left, frameTop = clientOrigin.y - window.top;
    // What the window has beyond its client area is frame: a window 100 wide with a client area 94
    // wide has 6 pixels of it, so a wanted client width of 100 gives 106.
    int width = (window.right - window.left) - inside.right + (client.right - client.left);
    int height = (window.bottom - window.top) - inside.bottom + (client.bottom - client.top);
    LONG style = GetWindowLong(m_window, GWL_STYLE);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);

    int x = 0, y = 0;
    if (placement == DialogPlacement::CentredOnScreen) {
        x = (screenWidth - width) / 2;
        y = (screenHeight - height) / 2;
    } else {
        // The template places the client area, relative to the owner's
        // client area unless the dialog is aligned to the screen.
        POINT at { client.left, client.top };
        // A child dialog is positioned in its parent's client coordinates already, so its point is
        // not mapped to the screen.
        if (owner && !(style & DS_ABSALIGN) && !(style & WS_CHILD))
            ClientToScreen(owner, &at);
        // Steps back from the client corner to the window corner, which is what SetWindowPos
        // expects.
        x = at.x - frameLeft;
        y = at.y - frameTop;
    }
    if (!(style & WS_CHILD)) {
        // A dialog is kept wholly on the screen where it fits.
        if (x + width > screenWidth)
            x = screenWidth - width;
        if (y + height > screenHeight)
            y = screenHeight - height;
        // Left and top are corrected last, so a dialog too big for the screen keeps its upper left
        // corner in view: 900 wide on a screen of 800 gives -100, then 0.
        if (x < 0)
            x = 0;
        if (y < 0)
            y = 0;
    }
    SetWindowPos(m_window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int Dialog::runModal(const DialogRequest& modalRequest)
{
    DialogRequest request = modalRequest;
    request.owner = topLevelOf(request.owner);
    HWND window = build(request, Showing::Later);
    Dialog* dialog = find(window);
    if (!dialog)
        return -1;
    ModalRun run;
    run.owner = request.owner;
    dialog->m_modal = &run;
    // During WM_INITDIALOG m_modal was not set yet, so an EndDialog from there left its result
    // only in the dialog. It is taken over here, and the loop below is then not entered.
    if (dialog->m_ended) {
        run.ended = true;
        run.result = dialog->m_result;
    }
    // An owner that was disabled beforehand is not marked, so the end of this dialog does not
    // enable a window that something else had disabled.
    if (run.owner && IsWindowEnabled(run.owner) && !run.ended) {
        EnableWindow(run.owner, FALSE);
        run.ownerDisabled = true;
        // A disabled window keeps no capture.
        if (holdsCapture(run.owner))
            ReleaseCapture();
    }
    if (!run.ended) {
        ShowWindow(window, SW_SHOWNORMAL);
        if (Dialog* shown = find(window); shown && GetActiveWindow() == window)
            shown->restoreFocus();
    }

    LONG style = GetWindowLong(window, GWL_STYLE);
    while (!run.ended) {
        MSG msg;
        // PM_NOREMOVE only looks at the queue. The owner hears WM_ENTERIDLE when nothing is
        // waiting, just before GetMessage blocks.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && run.owner && !(style & DS_NOIDLEMSG)) {
            SendMessage(run.owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(window));
            // The owner's handler may have ended the dialog; going on to GetMessage would hold up
            // the return until another message came.
            if (run.ended)
                break;
        }
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The session or the program is ending: the outer loop must
            // see the quit too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            run.ended = true;
            run.result = IDCANCEL;
            break;
        }
        // The dialog gets the first look at a message for its keyboard interface. One it has
        // processed must not be dispatched a second time.
        if (!IsDialogMessage(window, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // The owner is enabled before DestroyWindow, because a disabled window could not take over the
    // activation. The pointer to run is cleared as well, since run lives in this stack frame.
    if (Dialog* ended = find(window)) {
        ended->releaseOwner();
        ended->m_modal = nullptr;
    } else if (run.ownerDisabled && IsWindow(run.owner)) {
        EnableWindow(run.owner, TRUE);
    }
    if (IsWindow(window))
        DestroyWindow(window);
    // Stays 0 when the window was destroyed without EndDialog.
    return run.result;
}

// Marks the dialog as ended and hides it, but does not destroy it. The modal loop does that once
// it has left; a modeless dialog stays hidden until something destroys it.
void Dialog::end(int result)
{
    m_ended = true;
    m_result = result;
    bool wasActive = GetActiveWindow() == m_window;
    if (m_modal) {
        m_modal->ended = true;
        m_modal->result = result;
        // The owner is enabled and then activated while the dialog is still on the screen. Hiding
        // the dialog first would let the system activate some other window.
        releaseOwner();
        if (wasActive && m_modal->owner && IsWindowVisible(m_modal->owner))
            SetActiveWindow(m_modal->owner);
    }
    SetWindowPos(
        m_window, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // Wakes the modal loop if it waits for input.
    PostMessage(m_window, WM_NULL, 0, 0);
}

// Reached from end(), from the modal loop and from WM_NCDESTROY. The flag is cleared before the
// owner is enabled, so a later or nested call does nothing.
void Dialog::releaseOwner()
{
    if (!m_modal || !m_modal->ownerDisabled)
        return;
    m_modal->ownerDisabled = false;
    if (IsWindow(m_modal->owner))
        EnableWindow(m_modal->owner, TRUE);
}

LRESULT Dialog::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window destroyed without EndDialog must still stop the modal loop and give the owner back.
    // This is done ahead of the procedure, so its answer cannot prevent it.
    if (message == WM_NCDESTROY && m_modal) {
        m_modal->ended = true;
        releaseOwner();
    }
    bool handled = false;
    LRESULT result = callProcedure(message, wParam, lParam, handled);
    if (handled)
        return result;
    return defaultHandling(message, wParam, lParam);
}

LRESULT Dialog::callProcedure(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    if (!m_procedure)
        return 0;
    // Counts as handled whatever the answer is: FALSE here tells build() that the procedure chose
    // the focus, and falling through to the default handling would turn it into TRUE.
    if (message == WM_INITDIALOG) {
        handled = true;
        return m_procedure(m_window, message, wParam, lParam);
    }
    // Cleared so that a procedure which answers TRUE without leaving a result returns 0, not the
    // value from an earlier message.
    SetWindowLong(m_window, DWL_MSGRESULT, 0);
    BOOL answered = m_procedure(m_window, message, wParam, lParam);
    if (!answered)
        return 0;
    handled = true;
    switch (message) {
    // For this message the icon handle is the procedure's own return value, so DWL_MSGRESULT is
    // not consulted.
    case WM_QUERYDRAGICON:
        return answered;
    default:
        // The answer to the message (a brush for the control colour
        // messages) is what the procedure left in DWL_MSGRESULT.
        return IsWindow(m_window) ? GetWindowLong(m_window, DWL_MSGRESULT) : 0;
    }
}

LRESULT Dialog::defaultHandling(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Reached when the dialog has no procedure; TRUE makes build() take the first tab stop for
        // the focus.
        return TRUE;
    case WM_ERASEBKGND:
        paintBackground(reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_CLOSE:
        onClose();
        return 0;
    case WM_ACTIVATE: {
        if (LOWORD(wParam) == WA_INACTIVE) {
            saveFocus();
            return DefWindowProc(m_window, message, wParam, lParam);
        }
        // DefWindowProc may give the focus to the dialog window itself, so the control gets it
        // back only afterwards.
        LRESULT result = DefWindowProc(m_window, message, wParam, lParam);
        restoreFocus();
        return result;
    }
    case WM_SETFOCUS:
        restoreFocus();
        return 0;
    case WM_SHOWWINDOW:
        if (!wParam)
            saveFocus();
        break;
    case WM_NEXTDLGCTL:
        onNextControl(wParam, lParam);
        return 0;
    case DM_GETDEFID:
        // The id is in the low word and DC_HASDEFID in the high one; 0 means there is no default
        // button.
        return m_defaultId ? MAKELONG(m_defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        setDefaultId(static_cast<WORD>(wParam));
        return TRUE;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    default:
        break;
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

void Dialog::paintBackground(HDC dc)
{
    UINT message = m_kind == DialogKind::MessageBox ? WM_CTLCOLORMSGBOX : WM_CTLCOLORDLG;
    // The dialog is both target and control, so its own procedure can choose the background brush.
    ControlColors colors(m_window, m_window, dc, message);
    RECT client = clientRect(m_window);
    FillRect(dc, &client, colors.brush());
}

void Dialog::onClose()
{
    // A disabled cancel button means the dialog cannot be cancelled.
    HWND cancel = GetDlgItem(m_window, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    // Closing is turned into a click on the cancel button, so the procedure has one path for both.
    // Without such a button the command is still posted, with a null handle.
    PostMessage(
        m_window, WM_COMMAND, static_cast<WPARAM>(MAKELONG(IDCANCEL, BN_CLICKED)), reinterpret_cast<LPARAM>(cancel));
}

void Dialog::onNextControl(WPARAM wParam, LPARAM lParam)
{
    HWND target = nullptr;
    // A nonzero low word of lParam means that wParam is the control to go to. Otherwise wParam
    // gives the direction, nonzero for the previous tab stop.
    if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
    } else {
        HWND focus = GetFocus();
        if (focus && !IsChild(m_window, focus))
            focus = nullptr;
        target = GetNextDlgTabItem(m_window, focus, wParam != 0);
    }
    if (target && IsChild(m_window, target))
        focusControl(target);
}

void Dialog::saveFocus()
{
    HWND focus = GetFocus();
    if (focus && IsChild(m_window, focus))
        m_savedFocus = focus;
}

// A focus already inside the dialog wins over the saved one. A saved control that is gone or
// disabled is passed over for the first tab stop.
void Dialog::restoreFocus()
{
    HWND focus = GetFocus();
    if (focus && IsChild(m_window, focus)) {
        m_savedFocus = focus;
        return;
    }
    HWND target = m_savedFocus && IsChild(m_window, m_savedFocus) && IsWindowEnabled(m_savedFocus)
        ? m_savedFocus
        : GetNextDlgTabItem(m_window, nullptr, FALSE);
    if (target)
        focusControl(target);
}

void Dialog::focusControl(HWND control)
{
    if (!control)
        return;
    if (dialogCode(control) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    m_savedFocus = control;
    // Focus messages may destroy the dialog and this object, so the handle is copied first and no
    // member is read until the lookup has confirmed the object.
    HWND window = m_window;
    SetFocus(control);
    if (find(window) == this)
        showDefaultButton(control);
}

void Dialog::noteFocus(HWND control)
{
    if (!control || !IsChild(m_window, control))
        return;
    m_savedFocus = control;
    showDefaultButton(control);
}

// Changes only how buttons look: m_defaultId is left alone, so the thick border returns to that
// button when the focus moves on to a control that is no push button.
void Dialog::showDefaultButton(HWND focus)
{
    HWND target = nullptr;
    if (focus && IsChild(m_window, focus) && isPushButton(dialogCode(focus))) {
        target = focus;
    } else if (m_defaultId) {
        HWND button = GetDlgItem(m_window, m_defaultId);
        if (button && isPushButton(dialogCode(button)))
            target = button;
    }
    // The old default is made plain before the new one is marked, so two buttons are not shown as
    // default together. Buttons that already look right get no message and need not redraw.
    for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child != target && (dialogCode(child) & DLGC_DEFPUSHBUTTON))
            SendMessage(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    if (target && !(dialogCode(target) & DLGC_DEFPUSHBUTTON))
        SendMessage(target, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void Dialog::setDefaultId(int id)
{
    m_defaultId = id;
    HWND focus = GetFocus();
    showDefaultButton(focus && IsChild(m_window, focus) ? focus : nullptr);
}

}
