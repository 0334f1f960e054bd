// The system's default handling of window messages.
#include "platform/kernel/Module.h"
#include "platform/user/Activation.h"
#include "platform/user/Dispatch.h"
#include "platform/user/NonClient.h"
#include "platform/user/Positioning.h"
#include "platform/user/SystemSettings.h"
#include "platform/user/Text.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowTree.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace user {

// One set of hooks for all windows, made on first use. Until setWindowScrollBarHooks fills it, its
// members are tested before they are called.
WindowScrollBarHooks& scrollBarHooks()
{
    static WindowScrollBarHooks hooks;
    return hooks;
}

namespace {

    // Follows the mouse while the left button is held, with the capture, and
    // dispatches whatever else arrives meanwhile. `onMove` gets each point
    // in screen coordinates; the release ends the loop and its point is
    // returned.
    template<class OnMove> POINT trackLeftButton(Window& window, OnMove onMove)
    {
        HWND handle = window.handle;
        SetCapture(handle);
        // Starts from the cursor's present place, so that a loop which ends before any mouse
        // message still returns a real point.
        POINT last {};
        GetCursorPos(&last);
        MSG msg;
        // Losing the capture ends the loop as well as the release does. WM_CANCELMODE relies on
        // this: its default releases the capture, and the tracking stops at the next test.
        while (GetCapture() == handle && GetMessage(&msg, nullptr, 0, 0)) {
            bool mine = msg.hwnd == handle;
            if (mine && msg.message == WM_MOUSEMOVE) {
                last = msg.pt;
                onMove(last);
                continue;
            }
            if (mine && msg.message == WM_LBUTTONUP) {
                last = msg.pt;
                break;
            }
            // Other mouse messages for this window, such as a right press, are dropped while the
            // button is held, so the program never sees them in the middle of a drag.
            if (mine && msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // The dispatched messages may have given the capture to another window, which must keep
        // it.
        if (GetCapture() == handle)
            ReleaseCapture();
        return last;
    }

    // Moves the window by the mouse's distance from the press, measured from the rectangle at the
    // start and not from the last step, so that errors cannot add up. A window at 100,100 pressed
    // at 50,10 goes to 120,95 when the mouse reaches 70,5.
    void trackMove(Window& window, POINT start)
    {
        if (window.iconic || window.zoomed)
            return;
        gdi::IntRect origin = window.rect;
        trackLeftButton(window, [&](POINT point) {
            // Messages dispatched by the loop can destroy the window while its object is still
            // kept alive, so each move asks again.
            if (window.destroyed)
                return;
            SetWindowPos(window.handle, nullptr, origin.left + point.x - start.x, origin.top + point.y - start.y, 0, 0,
                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        });
    }

    // Resizes from the rectangle at the start, moving only the sides that the hit code names; a
    // corner names two. The opposite sides stay where they were.
    void trackSize(Window& window, int edge, POINT start)
    {
        gdi::IntRect origin = window.rect;
        int minWidth = systemMetric(SM_CXMINTRACK);
        int minHeight = systemMetric(SM_CYMINTRACK);
        trackLeftButton(window, [&](POINT point) {
            if (window.destroyed)
                return;
            int dx = point.x - start.x;
            int dy = point.y - start.y;
            gdi::IntRect next = origin;
            // The moving side stops where the minimum size is reached. With left 100, right 300
            // and a minimum width of 112, dragging 150 to the right gives min(250, 188) = 188,
            // which leaves the width at 112.
            if (edge == HTLEFT || edge == HTTOPLEFT || edge == HTBOTTOMLEFT)
                next.left = std::min(origin.left + dx, origin.right - minWidth);
            if (edge == HTRIGHT || edge == HTTOPRIGHT || edge == HTBOTTOMRIGHT)
                next.right = std::max(origin.right + dx, origin.left + minWidth);
            if (edge == HTTOP || edge == HTTOPLEFT || edge == HTTOPRIGHT)
                next.top = std::min(origin.top + dy, origin.bottom - minHeight);
            if (edge == HTBOTTOM || edge == HTBOTTOMLEFT || edge == HTBOTTOMRIGHT)
                next.bottom = std::max(origin.bottom + dy, origin.top + minHeight);
            SetWindowPos(window.handle, nullptr, next.left, next.top, next.right - next.left, next.bottom - next.top,
                SWP_NOZORDER | SWP_NOACTIVATE);
        });
    }

    // A caption box works as a button: the command goes when the release
    // falls on the box where the press began.
    void trackBox(Window& window, int hit, UINT command)
    {
        // The moves need no answer here; only the point where tracking ended counts.
        POINT release = trackLeftButton(window, [](POINT) {});
        // The hit test runs after the tracking because the window may have been moved or destroyed
        // meanwhile.
        if (!window.destroyed && NonClient::hitTest(window, release) == hit)
            SendMessage(window.handle, WM_SYSCOMMAND, command, MAKELPARAM(release.x, release.y));
    }

    // Activates the top-level window first, then turns the hit code into an action. Caption and
    // borders go through WM_SYSCOMMAND, so the window's procedure can step in before any tracking
    // begins.
    void onLeftPressInFrame(Window& window, int hit, LPARAM lParam)
    {
        POINT point = MAKEPOINT(lParam);
        Window* top = window.topLevel();
        if (top->isTopLevel() && Activation::the().active() != top)
            SetActiveWindow(top->handle);
        // Activation sends messages, and a program may destroy the window in answer to one.
        if (window.destroyed)
            return;
        switch (hit) {
        case HTCAPTION:
            // The low four bits carry the hit code beside the command; onSysCommand masks them off
            // again.
            SendMessage(window.handle, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
            break;
        case HTMINBUTTON:
            trackBox(window, hit, SC_MINIMIZE);
            break;
        case HTMAXBUTTON:
            trackBox(window, hit, window.zoomed ? SC_RESTORE : SC_MAXIMIZE);
            break;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTBOTTOM:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            // Numbers the sides from 1 in the low four bits: HTLEFT (10) becomes 1 and
            // HTBOTTOMRIGHT (17) becomes 8. The SC_SIZE case of onSysCommand undoes this.
            SendMessage(window.handle, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lParam);
            break;
        case HTHSCROLL:
        case HTVSCROLL:
            if (scrollBarHooks().press)
                scrollBarHooks().press(window.handle, hit, point);
            break;
        default:
            break;
        }
    }

    // Carries out the commands that the frame handlers above and below send, or that a program
    // sends itself. It returns 0 for unknown commands too.
    LRESULT onSysCommand(Window& window, UINT, WPARAM wParam, LPARAM lParam)
    {
        // The low four bits hold a hit code or side and are no part of the command, so 0xF012 is
        // SC_MOVE.
        UINT command = static_cast<UINT>(wParam) & 0xFFF0;
        switch (command) {
        case SC_CLOSE:
            // Only asks the window to close: WM_CLOSE goes to its procedure, which may refuse, and
            // the default for that message destroys the window. A class with CS_NOCLOSE ignores
            // the command.
            if (!(window.windowClass && (window.windowClass->style & CS_NOCLOSE)))
                SendMessage(window.handle, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(window.handle, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(window.handle, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(window.handle, SW_RESTORE);
            break;
        case SC_MOVE:
            // Tracking needs the point of the press, which lParam carries packed; with an lParam
            // of zero nothing happens.
            if (lParam)
                trackMove(window, MAKEPOINT(lParam));
            break;
        case SC_SIZE:
            // Turns the side back into its hit code: 8 + 10 - 1 is 17, HTBOTTOMRIGHT. Without a
            // sizing border the command does nothing.
            if (lParam && (window.style & WS_THICKFRAME))
                trackSize(window, static_cast<int>(wParam & 0x000F) + HTLEFT - 1, MAKEPOINT(lParam));
            break;
        default:
            break;
        }
        return 0;
    }

    // Lets the ancestors choose the cursor first, then sets the class cursor over the client area
    // and the arrow over the frame. TRUE tells the sender that the choice is made.
    LRESULT onSetCursor(Window& window, UINT, WPARAM wParam, LPARAM lParam)
    {
        if (window.isChild()) {
            if (SendMessage(window.parent->handle, WM_SETCURSOR, wParam, lParam))
                return TRUE;
        }
        // A parent asked by its child gets the child's handle in wParam. Its default stops here
        // with FALSE, so a parent overrides the child only when its own procedure answers TRUE.
        if (reinterpret_cast<HWND>(wParam) != window.handle)
            return FALSE;
        // Hit codes can be negative: HTERROR is -2, which arrives as 0xFFFE in the low word, so
        // the sign has to be restored before comparing.
        int hit = static_cast<int16_t>(LOWORD(lParam));
        UINT mouse = HIWORD(lParam);
        if (hit == HTERROR) {
            if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
                MessageBeep(0);
            return FALSE;
        }
        if (hit == HTCLIENT) {
            HCURSOR cursor = window.windowClass ? window.windowClass->cursor : nullptr;
            // A class without a cursor leaves the shape alone, so that the program can set its
            // own.
            if (!cursor)
                return FALSE;
            SetCursor(cursor);
            return TRUE;
        }
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    }

    // Fills the client area with the class brush. The answer 0 without a brush tells the caller
    // that the background is still to be erased.
    LRESULT onEraseBkgnd(Window& window, UINT, WPARAM wParam, LPARAM)
    {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HBRUSH brush = window.windowClass ? window.windowClass->background : nullptr;
        if (!brush)
            return 0;
        RECT area = window.clientArea().toRect();
        FillRect(dc, &area, brush);
        return 1;
    }

    // Brushes handed out as answers to WM_CTLCOLOR*: the system keeps them.
    HBRUSH controlColorBrush(int colorIndex)
    {
        // Indexed by system colour, up to and including COLOR_BTNHIGHLIGHT; a higher index would
        // run past the array.
        static std::array<HBRUSH, COLOR_BTNHIGHLIGHT + 1> brushes {};
        HBRUSH& brush = brushes[static_cast<size_t>(colorIndex)];
        // A program may delete a brush it was handed. GetObject then returns 0 and a new one takes
        // its slot; otherwise each colour makes one brush, however often it is asked for.
        if (!brush || GetObject(brush, 0, nullptr) == 0)
            brush = CreateSolidBrush(systemColor(colorIndex));
        return brush;
    }

    // Sets the colours in the control's device context and answers with the brush for its
    // background. Scroll bars differ from the other controls only in that brush.
    LRESULT onCtlColor(Window&, UINT message, WPARAM wParam, LPARAM)
    {
        HDC dc = reinterpret_cast<HDC>(wParam);
        if (message == WM_CTLCOLORSCROLLBAR) {
            SetBkColor(dc, systemColor(COLOR_WINDOW));
            SetTextColor(dc, systemColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(controlColorBrush(COLOR_SCROLLBAR));
        }
        SetTextColor(dc, systemColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, systemColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(controlColorBrush(COLOR_WINDOW));
    }

    // Copies at most size - 1 bytes and always ends them with a null; the result does not count
    // that null. "Hello" into 4 bytes gives "Hel" and returns 3. A null buffer or a size of 0 is
    // left untouched, as there is no room even for the terminator.
    LRESULT copyText(const std::string& text, WPARAM size, LPARAM buffer)
    {
        auto* out = reinterpret_cast<char*>(buffer);
        if (!out || size == 0)
            return 0;
        size_t length = utf8PrefixFitting(text, static_cast<size_t>(size) - 1);
        std::memcpy(out, text.data(), length);
        out[length] = '\0';
        return static_cast<LRESULT>(length);
    }

}

// Replaces the whole set at once, so hooks left empty in the new set are cleared.
void setWindowScrollBarHooks(WindowScrollBarHooks hooks)
{
    scrollBarHooks() = std::move(hooks);
}

namespace {

    // What the system does with a message by default, one function a message
    // that has any: most messages that reach here have none and end before
    // their window is even looked up. Some defaults work on the window alone;
    // the rest send or post other messages, so that the window may be
    // destroyed before they are done, and only those keep it alive meanwhile.
    using DefaultHandler = LRESULT (*)(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    using WindowDefault = LRESULT (*)(Window& window, UINT message, WPARAM wParam, LPARAM lParam);

    // A default that works on its window alone.
    template<WindowDefault handling> LRESULT onWindow(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
    {
        Window* window = windowFromHandle(handle);
        return window ? handling(*window, message, wParam, lParam) : 0;
    }

    // A default that sends other messages.
    template<WindowDefault handling> LRESULT onKeptWindow(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
    {
        Window* window = windowFromHandle(handle);
        if (!window)
            return 0;
        // Held until the handler returns, so that its Window reference stays valid even if a
        // message it sends destroys the window. Handlers still have to test destroyed before they
        // go on working with it.
        WindowPtr keep = window->keptAlive();
        return handling(*window, message, wParam, lParam);
    }

    // Takes the first text from the creation data, unless the name is an integer resource and so
    // no string to read. TRUE lets the creation go on.
    LRESULT onNcCreate(Window& window, UINT, WPARAM, LPARAM lParam)
    {
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
            window.text = create->lpszName;
        return TRUE;
    }

    // Replaces the window rectangle in place by the client rectangle within it. With wParam set,
    // lParam holds a structure whose first rectangle is the one to change; otherwise it is a
    // single rectangle, and null is passed over.
    LRESULT onNcCalcSize(Window& window, UINT, WPARAM wParam, LPARAM lParam)
    {
        if (wParam) {
            auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            params->rgrc[0]
                = NonClient::clientFor(window.style, window.exStyle, gdi::IntRect::fromRect(params->rgrc[0])).toRect();
        } else if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
            *rect = NonClient::clientFor(window.style, window.exStyle, gdi::IntRect::fromRect(*rect)).toRect();
        }
        return 0;
    }

    LRESULT onNcHitTest(Window& window, UINT, WPARAM, LPARAM lParam)
    {
        return NonClient::hitTest(window, MAKEPOINT(lParam));
    }

    LRESULT onNcPaint(Window& window, UINT, WPARAM wParam, LPARAM)
    {
        NonClient::paintFromMessage(window, wParam);
        return 0;
    }

    // Comes on every activation and deactivation.
    LRESULT onNcActivate(HWND handle, UINT, WPARAM wParam, LPARAM)
    {
        Window* window = windowFromHandle(handle);
        if (!window)
            return 0;
        // Draws the frame in the look that wParam asks for, not the one the activation state would
        // give. TRUE lets the change go ahead.
        NonClient::paint(*window, wParam ? NonClient::Look::Active : NonClient::Look::Inactive);
        return TRUE;
    }

    LRESULT onGetText(Window& window, UINT, WPARAM wParam, LPARAM lParam)
    {
        return copyText(window.text, wParam, lParam);
    }

    // Counts bytes without the terminator, so a buffer for WM_GETTEXT needs one more than this.
    LRESULT onGetTextLength(Window& window, UINT, WPARAM, LPARAM)
    {
        return static_cast<LRESULT>(window.text.size());
    }

    // Stores the text, with null taken as empty, and redraws the frame where the text shows.
    LRESULT onSetText(Window& window, UINT, WPARAM, LPARAM lParam)
    {
        auto* text = reinterpret_cast<LPCSTR>(lParam);
        window.text = text ? text : "";
        // WS_CAPTION is made of two bits, one of them WS_BORDER alone, so both must be set before
        // the window counts as having a caption.
        if (window.iconic || (window.style & WS_CAPTION) == WS_CAPTION)
            NonClient::paint(window);
        return TRUE;
    }

    // Paints nothing, but BeginPaint validates the update region. Without that pair the window
    // would go on getting WM_PAINT for the same area.
    LRESULT onPaint(Window& window, UINT, WPARAM, LPARAM)
    {
        PAINTSTRUCT paint;
        BeginPaint(window.handle, &paint);
        EndPaint(window.handle, &paint);
        return 0;
    }

    // Asks up the chain of parents first and takes the first answer that is not zero; if there is
    // none, the click activates the window.
    LRESULT onMouseActivate(Window& window, UINT, WPARAM wParam, LPARAM lParam)
    {
        if (window.isChild()) {
            LRESULT answer = SendMessage(window.parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
            if (answer)
                return answer;
        }
        return MA_ACTIVATE;
    }

    LRESULT onNcLButtonDown(Window& window, UINT, WPARAM wParam, LPARAM lParam)
    {
        onLeftPressInFrame(window, static_cast<int>(wParam), lParam);
        return 0;
    }

    // A double click on the caption restores a minimised window, or switches between maximised and
    // normal if the window has a maximise box. On the system menu box it closes; anywhere else in
    // the frame it counts as a plain press, so that quick clicks on a button or scroll bar are not
    // lost.
    LRESULT onNcLButtonDblClk(Window& window, UINT, WPARAM wParam, LPARAM lParam)
    {
        HWND handle = window.handle;
        if (wParam == HTCAPTION) {
            if (window.iconic)
                SendMessage(handle, WM_SYSCOMMAND, SC_RESTORE, lParam);
            else if (window.style & WS_MAXIMIZEBOX)
                SendMessage(handle, WM_SYSCOMMAND, window.zoomed ? SC_RESTORE : SC_MAXIMIZE, lParam);
        } else if (wParam == HTSYSMENU) {
            SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
        } else {
            onLeftPressInFrame(window, static_cast<int>(wParam), lParam);
        }
        return 0;
    }

    LRESULT onClose(Window& window, UINT, WPARAM, LPARAM)
    {
        DestroyWindow(window.handle);
        return 0;
    }

    // Alt+F4 closes the top-level window even when a child has the focus. Bit 29 of lParam is set
    // while Alt is down.
    LRESULT onSysKeyDown(Window& window, UINT, WPARAM wParam, LPARAM lParam)
    {
        if (wParam == VK_F4 && (lParam & (1L << 29)))
            SendMessage(window.topLevel()->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }

    // Only the window's own capture is given up; one held by another window stays.
    LRESULT onCancelMode(Window& window, UINT, WPARAM, LPARAM)
    {
        if (GetCapture() == window.handle)
            ReleaseCapture();
        return 0;
    }

    // Comes on every activation and deactivation; only the activation of a
    // window that is not minimised has default handling: the window takes
    // the focus.
    LRESULT onActivate(HWND handle, UINT, WPARAM wParam, LPARAM)
    {
        // The high word is not zero when the window is minimised.
        if (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam))
            return 0;
        if (Window* window = windowFromHandle(handle); window && !window->isDesktop())
            Activation::the().setFocusKept(window->keptAlive());
        return 0;
    }

    // A report sent as SendMessage sends it: the window's own task, whose
    // procedure is running, calls it on the reference it keeps; another
    // task's send is counted as one.
    void report(const WindowPtr& kept, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (kept->task == kernel::runningTaskId())
            callWindow(kept, message, wParam, lParam);
        else
            sendTo(*kept, message, wParam, lParam);
    }

    // Comes on every change of place, order or showing; only a move or a
    // change of size has default handling.
    LRESULT onWindowPosChanged(HWND handle, UINT, WPARAM, LPARAM lParam)
    {
        auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        // Both flags set means that neither place nor size changed. Most of the cost is saved by
        // testing this before the window is looked up.
        if (!position || (position->flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE))
            return 0;
        Window* window = windowFromHandle(handle);
        if (!window)
            return 0;
        WindowPtr keep = window->keptAlive();
        // Noted before WM_SIZE goes out, because that message runs the program's code.
        bool moved = !(position->flags & SWP_NOMOVE);
        if (!(position->flags & SWP_NOSIZE)) {
            // The minimised state is asked first, so a window that is both minimised and maximised
            // reports SIZE_MINIMIZED.
            WPARAM kind = window->iconic ? SIZE_MINIMIZED : window->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
            gdi::IntRect area = window->clientArea();
            // Set before the message goes, so that code run by WM_SIZE already finds it set.
            window->sizeSent = true;
            report(keep, WM_SIZE, kind, MAKELPARAM(area.right, area.bottom));
        }
        // WM_SIZE may have destroyed or moved the window; the client's corner is read only now, so
        // the report gives its latest place.
        if (moved && !window->destroyed)
            report(keep, WM_MOVE, 0, MAKELPARAM(window->client.left, window->client.top));
        return 0;
    }

    // Pairs each message with its default and with the wrapper it needs: onKeptWindow for handlers
    // that may lose their window on the way, onWindow for the rest. Two handlers stand bare
    // because they return early for most calls, and WM_NCACTIVATE looks up its own window. A
    // message added here must lie below HandledMessageLimit to be found.
    constexpr DefaultHandler defaultHandlerOf(UINT message)
    {
        switch (message) {
        case WM_NCCREATE:
            return onWindow<onNcCreate>;
        case WM_NCCALCSIZE:
            return onWindow<onNcCalcSize>;
        case WM_NCHITTEST:
            return onWindow<onNcHitTest>;
        case WM_NCPAINT:
            return onWindow<onNcPaint>;
        case WM_NCACTIVATE:
            return onNcActivate;
        case WM_ERASEBKGND:
            return onWindow<onEraseBkgnd>;
        case WM_GETTEXT:
            return onWindow<onGetText>;
        case WM_GETTEXTLENGTH:
            return onWindow<onGetTextLength>;
        case WM_SETTEXT:
            return onWindow<onSetText>;
        case WM_PAINT:
            return onKeptWindow<onPaint>;
        case WM_SETCURSOR:
            return onKeptWindow<onSetCursor>;
        case WM_MOUSEACTIVATE:
            return onKeptWindow<onMouseActivate>;
        case WM_NCLBUTTONDOWN:
            return onKeptWindow<onNcLButtonDown>;
        case WM_NCLBUTTONDBLCLK:
            return onKeptWindow<onNcLButtonDblClk>;
        case WM_SYSCOMMAND:
            return onKeptWindow<onSysCommand>;
        case WM_CLOSE:
            return onKeptWindow<onClose>;
        case WM_SYSKEYDOWN:
            return onKeptWindow<onSysKeyDown>;
        case WM_CANCELMODE:
            return onKeptWindow<onCancelMode>;
        case WM_ACTIVATE:
            return onActivate;
        case WM_WINDOWPOSCHANGED:
            return onWindowPosChanged;
        default:
            // The WM_CTLCOLOR* messages follow one another.
            return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? onWindow<onCtlColor> : nullptr;
        }
    }

    // Every message above lies below WM_CTLCOLORSTATIC + 1; the table answers
    // in one step what the switch answers in several.
    constexpr UINT HandledMessageLimit = WM_CTLCOLORSTATIC + 1;
    // Filled at compile time by asking the switch once for each number; null marks a message
    // without a default.
    constexpr auto defaultHandlers = [] {
        std::array<DefaultHandler, HandledMessageLimit> table {};
        for (UINT message = 0; message < HandledMessageLimit; ++message)
            table[message] = defaultHandlerOf(message);
        return table;
    }();

}

}

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Guards the table index. Messages from WM_USER up, which programs define themselves, end here
    // with 0.
    if (message >= user::HandledMessageLimit)
        return 0;
    user::DefaultHandler handler = user::defaultHandlers[message];
    return handler ? handler(handle, message, wParam, lParam) : 0;
}

// Runs a procedure directly, as a subclassing program does to pass a message on to the one it
// replaced. It returns 0 when the procedure does not resolve or the window is gone.
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The value may be something other than a plain function address, so it is resolved before the
    // call.
    WNDPROC target = user::resolveProc(proc);
    if (!target || !user::windowFromHandle(window))
        return 0;
    // Stays in force until the procedure returns, so the call runs under the task that the window
    // belongs to.
    kernel::TaskScope scope(user::windowFromHandle(window)->task);
    return target(window, message, wParam, lParam);
}
