// Window classes, creating and destroying windows, and what a window
// tells about itself.
#include "platform/kernel/Module.h"
#include "platform/user/Activation.h"
#include "platform/user/Dispatch.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/NonClient.h"
#include "platform/user/Positioning.h"
#include "platform/user/Repaint.h"
#include "platform/user/SystemSettings.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowDCs.h"
#include "platform/user/WindowTree.h"

#include <algorithm>
#include <cstring>

using namespace user;
using kernel::HandleKind;
using kernel::HandleTable;

namespace user {

// The function-local static comes into being on first use, so the order in which other statics are
// set up does not matter. It starts empty, and CreateWindowEx tests for that before calling it.
std::function<void(HWND)>& createHook()
{
    static std::function<void(HWND)> hook;
    return hook;
}

namespace {

    uint32_t currentTaskId()
    {
        kernel::Task* task = kernel::currentTask();
        return task ? task->id : 0;
    }

    // Handles pass through LONG results as their table values, since a pointer would not fit in 32
    // bits on a 64-bit build. handleFromValue turns such a value back into a handle.
    LONG handleValue(const void* handle)
    {
        return static_cast<LONG>(HandleTable::valueOf(handle));
    }

    template<class H> H handleFromValue(LONG value)
    {
        return HandleTable::handleOf<H>(static_cast<uint32_t>(value));
    }

    // Climbs from the child and tells each parent in turn. The style is tested on the window being
    // climbed from, so an ancestor with WS_EX_NOPARENTNOTIFY still hears of the child, but nothing
    // above that ancestor does.
    void notifyParents(Window& child, UINT event)
    {
        for (Window* window = &child; window->isChild() && !(window->exStyle & WS_EX_NOPARENTNOTIFY);
             window = window->parent) {
            // The low word carries the event and the high word the low 16 bits of the menu field,
            // which holds a child's control id. The handle stays that of the original child at
            // every level.
            callWindow(*window->parent, WM_PARENTNOTIFY, MAKELONG(event, reinterpret_cast<uintptr_t>(child.menu)),
                reinterpret_cast<LPARAM>(child.handle));
            // A parent's handler may destroy the child, and the climb must not go on reporting a
            // window that is gone.
            if (child.destroyed)
                return;
        }
    }

    // Where an overlapped window goes when its creator leaves the choice to
    // the system: cascading from the top left.
    gdi::IntRect defaultPlacement(int x, int y, int width, int height)
    {
        // One counter serves all windows and is not reset, so the cascade goes on from wherever
        // the last defaulted window left it.
        static int cascade = 0;
        gdi::IntRect screen = WindowTree::the().screen();
        int step = CaptionHeight + SizingFrameWidth;
        // Only x is tested, and a given y is then overwritten. On a screen 768 high with a step of
        // 24, the span is 768 / 4 / 24 = 8, so offsets run from 0 to 168 and the ninth window is
        // back at 0. The lower bound of 1 prevents a remainder by zero on a small screen.
        if (x == CW_USEDEFAULT) {
            int span = std::max(1, static_cast<int>((screen.bottom - screen.top) / 4 / step));
            x = y = (cascade++ % span) * step;
        }
        // The width decides for both sizes, so a given height is dropped with it. A 1024 by 768
        // screen yields 768 by 576.
        if (width == CW_USEDEFAULT) {
            width = (screen.right - screen.left) * 3 / 4;
            height = (screen.bottom - screen.top) * 3 / 4;
        }
        return { x, y, x + width, y + height };
    }

    // Takes the window out of every table without sending a message. The flag goes up first, so
    // callers still holding the object can see it is gone, and the handle is removed last because
    // the steps before still use it. Releasing the class is why other functions test windowClass
    // for null. The caller must hold a reference, as unlinking and removing the handle may drop
    // the others.
    void finalizeDestroyed(Window& window)
    {
        window.destroyed = true;
        WindowTree::the().invalidateVisibleRegions();
        window.windowClass.reset();
        WindowTree::the().unlink(window);
        WindowDCs::the().closeAllOf(window);
        MessageQueue::the().forgetWindow(window.handle);
        HandleTable::the().remove(HandleTable::valueOf(window.handle), HandleKind::Window);
    }

    // A window gets WM_DESTROY before its children and WM_NCDESTROY after them. For A with a child
    // B the order is A WM_DESTROY, B WM_DESTROY, B WM_NCDESTROY, A WM_NCDESTROY, so A can still
    // reach B in its first message.
    void destroyTree(Window& window)
    {
        WindowPtr keep = sharedWindow(window.handle);
        window.destroying = true;
        callWindow(window, WM_DESTROY, 0, 0);
        // The loop needs a copy because each destroyed child unlinks itself from the original
        // list. The copied pointers also keep the children alive, so the destroyed flag can be
        // read even if a handler has already destroyed one.
        std::vector<WindowPtr> children = window.children;
        for (const auto& child : children) {
            if (!child->destroyed)
                destroyTree(*child);
        }
        callWindow(window, WM_NCDESTROY, 0, 0);
        finalizeDestroyed(window);
    }

    // The extra bytes of windows and classes, read and written as the
    // values they hold.
    template<class T> bool readExtra(const std::vector<uint8_t>& bytes, int index, T& value)
    {
        // The whole value must lie inside the bytes. With 4 extra bytes a LONG fits at index 0 but
        // not at 1, and a WORD fits at 2. Negative indices fail here, which is how callers'
        // default cases reject indices they do not know.
        if (index < 0 || static_cast<size_t>(index) + sizeof(T) > bytes.size())
            return false;
        // Copying bytes lets the index be unaligned.
        std::memcpy(&value, bytes.data() + index, sizeof(T));
        return true;
    }

    template<class T> bool writeExtra(std::vector<uint8_t>& bytes, int index, T value, T& previous)
    {
        // Reading first does the range check for the write as well and hands back the old value.
        // On failure neither the bytes nor the old value are touched.
        if (!readExtra(bytes, index, previous))
            return false;
        std::memcpy(bytes.data() + index, &value, sizeof(T));
        return true;
    }

}

void setWindowCreateHook(std::function<void(HWND)> hook)
{
    // Replaces the hook set before; passing an empty function switches it off.
    createHook() = std::move(hook);
}

WNDPROC GetWindowProc(HWND handle)
{
    Window* window = windowFromHandle(handle);
    return window ? window->proc : nullptr;
}

WNDPROC SetWindowProc(HWND handle, WNDPROC proc)
{
    Window* window = windowFromHandle(handle);
    // A null procedure is refused and leaves the window as it was, so callWindow is not left with
    // nothing to call.
    if (!window || !proc)
        return nullptr;
    WNDPROC previous = window->proc;
    window->proc = resolveProc(proc);
    return previous;
}

}

ATOM RegisterClass(const WNDCLASS* wndClass)
{
    if (!wndClass)
        return 0;
    return ClassRegistry::the().add(*wndClass);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance)
{
    return ClassRegistry::the().remove(className, instance) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wndClass)
{
    auto found = ClassRegistry::the().find(instance, className);
    if (!found || !wndClass)
        return FALSE;
    *wndClass = found->toWndClass();
    return TRUE;
}

int GetClassName(HWND handle, LPSTR buffer, int size)
{
    Window* window = windowFromHandle(handle);
    if (!window || !window->windowClass || !buffer || size <= 0)
        return 0;
    // The size counts the terminator. For a class named "Button" and a size of 5, "Butt" is copied
    // and 4 returned.
    size_t length = std::min(window->windowClass->name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, window->windowClass->name.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

LONG GetClassLong(HWND handle, int index)
{
    Window* window = windowFromHandle(handle);
    if (!window || !window->windowClass)
        return 0;
    WindowClass& windowClass = *window->windowClass;
    switch (index) {
    case GCL_WNDPROC:
        return procToken(windowClass.proc);
    case GCW_HCURSOR:
        return handleValue(windowClass.cursor);
    case GCW_HICON:
        return handleValue(windowClass.icon);
    case GCW_HBRBACKGROUND:
        // A class background may be a small system colour number in place of a real brush. Such a
        // number has no entry in the handle table, so it is returned as it stands.
        return isSystemColorBrush(windowClass.background)
            ? static_cast<LONG>(reinterpret_cast<uintptr_t>(windowClass.background))
            : handleValue(windowClass.background);
    case GCW_STYLE:
        return windowClass.style;
    case GCW_HMODULE:
        return handleValue(windowClass.instance);
    case GCW_CBWNDEXTRA:
        return windowClass.windowExtra;
    case GCW_CBCLSEXTRA:
        return windowClass.classExtra;
    default: {
        LONG value = 0;
        return readExtra(windowClass.extraBytes, index, value) ? value : 0;
    }
    }
}

WORD GetClassWord(HWND handle, int index)
{
    Window* window = windowFromHandle(handle);
    // Extra bytes are read here as two bytes, since the LONG path needs four: a class with only 2
    // extra bytes can still be read at index 0. Negative indices name class fields and go through
    // GetClassLong, cut to 16 bits.
    if (window && window->windowClass && index >= 0) {
        WORD value = 0;
        return readExtra(window->windowClass->extraBytes, index, value) ? value : 0;
    }
    return static_cast<WORD>(GetClassLong(handle, index));
}

// The change is made on the class object that its windows share. Existing windows keep the
// procedure makeWindow copied for them, so a new class procedure reaches only windows created
// afterwards.
LONG SetClassLong(HWND handle, int index, LONG value)
{
    Window* window = windowFromHandle(handle);
    if (!window || !window->windowClass)
        return 0;
    WindowClass& windowClass = *window->windowClass;
    LONG previous = GetClassLong(handle, index);
    switch (index) {
    case GCL_WNDPROC:
        if (WNDPROC proc = procFromToken(value))
            windowClass.proc = proc;
        break;
    case GCW_HCURSOR:
        windowClass.cursor = handleFromValue<HCURSOR>(value);
        break;
    case GCW_HICON:
        windowClass.icon = handleFromValue<HICON>(value);
        break;
    case GCW_HBRBACKGROUND:
        windowClass.background = handleFromValue<HBRUSH>(value);
        break;
    case GCW_STYLE:
        windowClass.style = static_cast<UINT>(value);
        break;
    default:
        // Fields without a case above, such as the extra byte counts, have negative indices and
        // end here, where writeExtra refuses them. The counts thus stay in step with the bytes
        // already allocated.
        if (!writeExtra(windowClass.extraBytes, index, value, previous))
            return 0;
    }
    return previous;
}

WORD SetClassWord(HWND handle, int index, WORD value)
{
    Window* window = windowFromHandle(handle);
    if (window && window->windowClass && index >= 0) {
        WORD previous = 0;
        return writeExtra(window->windowClass->extraBytes, index, value, previous) ? previous : 0;
    }
    return static_cast<WORD>(SetClassLong(handle, index, value));
}

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
    HMENU menu, HINSTANCE instance, void* param)
{
    return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menu, instance, param);
}

namespace user {

namespace {

    // The rectangle a new window asks for, with the system's choice where
    // an overlapped window leaves it open.
    gdi::IntRect creationRect(bool overlapped, int x, int y, int width, int height)
    {
        if (overlapped)
            return defaultPlacement(x, y, width, height);
        // Child and popup windows get no cascade: a defaulted position becomes 0, 0 and a
        // defaulted width gives an empty size, whatever y or height were passed.
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
        return { x, y, x + width, y + height };
    }

    // The new window in the tree with its handle, before any message.
    WindowPtr makeWindow(std::shared_ptr<WindowClass> windowClass, DWORD style, DWORD exStyle, Window* parent,
        HWND owner, const gdi::IntRect& rect, HMENU menu, HINSTANCE instance)
    {
        auto window = makeWindowObject();
        window->windowClass = windowClass;
        window->proc = windowClass->proc;
        // These states are held back until creation has succeeded. settleNewWindow applies them
        // from the style that CreateWindowEx kept; with WS_VISIBLE left in, the window would count
        // as visible before its WM_CREATE.
        window->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
        window->exStyle = exStyle;
        window->parent = parent;
        window->owner = owner;
        window->rect = rect;
        // The client area equals the whole window until the answer to WM_NCCALCSIZE in
        // sendCreation replaces it.
        window->client = rect;
        window->menu = menu;
        window->instance = instance;
        window->task = currentTaskId();
        window->extraBytes.assign(static_cast<size_t>(windowClass->windowExtra), 0);
        // An owned window takes over the topmost state of its owner, even when the caller did not
        // ask for it.
        if (Window* ownerWindow = windowFromHandle(owner); ownerWindow && ownerWindow->isTopmost())
            window->exStyle |= WS_EX_TOPMOST;
        // Zero means the table gave no handle. Nothing is linked yet at this point, so returning
        // simply drops the object.
        uint32_t value = HandleTable::the().add(HandleKind::Window, std::make_unique<WindowHandle>(window));
        if (!value)
            return nullptr;
        window->handle = HandleTable::handleOf<HWND>(value);
        WindowTree::the().link(window);
        return window;
    }

    void sendMinMaxInfo(Window& window)
    {
        gdi::IntRect screen = WindowTree::the().screen();
        MINMAXINFO info {};
        // The structure is filled before the message goes out, so a handler finds the screen size
        // and the system minimum in place and need only change what it wants different.
        info.ptMaxSize = { static_cast<int16_t>(screen.right), static_cast<int16_t>(screen.bottom) };
        info.ptMinTrackSize = { static_cast<int16_t>(GetSystemMetrics(SM_CXMINTRACK)),
            static_cast<int16_t>(GetSystemMetrics(SM_CYMINTRACK)) };
        info.ptMaxTrackSize = info.ptMaxSize;
        callWindow(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    }

    // WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE; false when the window
    // refused or went away.
    bool sendCreation(Window& window, CREATESTRUCT& create)
    {
        // A zero answer refuses the window. It has not reached WM_CREATE, so it gets WM_NCDESTROY
        // without WM_DESTROY and is finalized directly. If the handler destroyed the window
        // itself, that work is already done and must not be repeated.
        if (!callWindow(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
            if (!window.destroyed) {
                callWindow(window, WM_NCDESTROY, 0, 0);
                finalizeDestroyed(window);
            }
            return false;
        }
        if (window.destroyed)
            return false;
        // The handler receives the whole window rectangle and shrinks it to the client area. For
        // 10, 10, 210, 110 and a border of 1 it would leave 11, 11, 209, 109.
        RECT clientRect = window.rect.toRect();
        callWindow(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&clientRect));
        window.client = gdi::IntRect::fromRect(clientRect);
        // On a very small window the frame can take more than there is. A left of 12 and a right
        // of 8 become 12 and 12, so the client area is empty and not negative.
        window.client.right = std::max(window.client.left, window.client.right);
        window.client.bottom = std::max(window.client.top, window.client.bottom);
        WindowTree::the().invalidateVisibleRegions();
        // The flag is tested first so that a window destroyed during WM_NCCALCSIZE gets no
        // WM_CREATE. An answer of -1 refuses the window, which by now takes the full DestroyWindow
        // path, WM_DESTROY included.
        if (window.destroyed || callWindow(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
            DestroyWindow(window.handle);
            return false;
        }
        return !window.destroyed;
    }

    // The state the style asks for, then WM_SIZE and WM_MOVE unless showing
    // sent them.
    void settleNewWindow(Window& window, DWORD style)
    {
        // Parents hear of the child only after it has accepted WM_CREATE. Every step from here on
        // can run handlers that destroy the window, hence the repeated test of the flag.
        if (window.isChild())
            notifyParents(window, WM_CREATE);
        // The passed style is used because makeWindow removed these bits from the window's own.
        // Minimizing wins when both are asked for.
        if (!window.destroyed && (style & WS_MINIMIZE))
            minimize(window, SWP_NOACTIVATE);
        else if (!window.destroyed && (style & WS_MAXIMIZE))
            maximize(window, SWP_NOACTIVATE);
        if (!window.destroyed && (style & WS_VISIBLE))
            showWindow(window, SW_SHOW);
        if (!window.destroyed && !window.sizeSent)
            sendSizeAndMove(window);
    }

}

}

// Order matters here: class, parent and owner are settled before anything is made, so those
// failures leave nothing to undo. From the hook on, outside code may destroy the window, and the
// shared pointer held here keeps the object readable for the checks that follow.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
    HWND parentHandle, HMENU menu, HINSTANCE instance, void* param)
{
    Window* desktop = WindowTree::the().desktop();
    std::shared_ptr<WindowClass> windowClass = ClassRegistry::the().find(instance, className);
    if (!desktop || !windowClass)
        return nullptr;
    Window* parent = desktop;
    HWND owner = nullptr;
    // The same argument means the parent for a child window and the owner for any other. The
    // latter hang under the desktop in the tree.
    if (style & WS_CHILD) {
        parent = windowFromHandle(parentHandle);
        if (!parent)
            return nullptr;
    } else if (parentHandle) {
        Window* ownerWindow = windowFromHandle(parentHandle);
        if (!ownerWindow)
            return nullptr;
        // Owners are always top-level: passing a button inside a dialog makes the dialog the
        // owner. Naming the desktop leaves the window unowned.
        if (!ownerWindow->isDesktop())
            owner = ownerWindow->topLevel()->handle;
    }
    bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    // Added before the window and CREATESTRUCT are made, so both carry the completed style.
    if (overlapped)
        style |= WS_CLIPSIBLINGS | WS_CAPTION;
    gdi::IntRect rect = creationRect(overlapped, x, y, width, height);
    WindowPtr window = makeWindow(windowClass, style, exStyle, parent, owner, rect, menu, instance);
    if (!window)
        return nullptr;
    // The handle works already but no message has been sent, so a hook that calls SetWindowProc
    // here will see even the first one.
    if (createHook())
        createHook()(window->handle);
    if (!(style & WS_CHILD) && ((style & WS_THICKFRAME) || overlapped))
        sendMinMaxInfo(*window);
    // The members run height, width, top, left. They come from the resolved rectangle, so a
    // handler sees real numbers where the caller passed CW_USEDEFAULT.
    CREATESTRUCT create { param, instance, menu, parentHandle, static_cast<int16_t>(rect.bottom - rect.top),
        static_cast<int16_t>(rect.right - rect.left), static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
        static_cast<LONG>(style), title, className, exStyle };
    if (window->destroyed || !sendCreation(*window, create))
        return nullptr;
    settleNewWindow(*window, style);
    return window->destroyed ? nullptr : window->handle;
}

BOOL DestroyWindow(HWND handle)
{
    Window* window = windowFromHandle(handle);
    // The destroying flag stops a handler that calls DestroyWindow again on the same window, for
    // instance from WM_DESTROY, from starting the teardown a second time.
    if (!window || window->isDesktop() || window->destroying)
        return FALSE;
    WindowPtr keep = sharedWindow(handle);
    window->destroying = true;
    // Handles are collected, not pointers, because destroying one owned window can take others
    // with it. A handle that has become stale fails the lookup in the nested call.
    std::vector<HWND> owned;
    for (Window* each : WindowTree::the().ownedWindows(*window))
        owned.push_back(each->handle);
    for (HWND each : owned)
        DestroyWindow(each);
    if (window->isChild())
        notifyParents(*window, WM_DESTROY);
    if (window->isVisibleFlag())
        setWindowPos(
            *window, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Capture, focus and activation move on while the window is still linked and has its handle;
    // after destroyTree there would be no place in the tree to search from.
    Activation& activation = Activation::the();
    activation.loseCaptureWithin(*window);
    activation.loseFocusWithin(*window, window->isChild());
    if (activation.active() == window)
        activation.activateNext(*window);
    // The steps above run handlers, and one may have destroyed an ancestor. destroyTree for that
    // ancestor looks only at the destroyed flag of its children, so this window may already be
    // finished.
    if (!window->destroyed)
        destroyTree(*window);
    return TRUE;
}

BOOL IsWindow(HWND handle)
{
    return windowFromHandle(handle) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND handle, int command)
{
    Window* window = windowFromHandle(handle);
    return window ? showWindow(*window, command) : FALSE;
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    Window* window = windowFromHandle(handle);
    if (!window)
        return FALSE;
    // The masked flag can thus reach setWindowPos only from code that calls it directly, not
    // through this function.
    return setWindowPos(*window, insertAfter, x, y, width, height, flags & ~SWP_SYSTEMPLACEMENT);
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(
        handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND handle)
{
    return SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL IsWindowVisible(HWND handle)
{
    Window* window = windowFromHandle(handle);
    return window && window->isShown() ? TRUE : FALSE;
}

BOOL IsIconic(HWND handle)
{
    Window* window = windowFromHandle(handle);
    return window && window->iconic ? TRUE : FALSE;
}

BOOL IsZoomed(HWND handle)
{
    Window* window = windowFromHandle(handle);
    // A window can be zoomed and iconic at once, and then counts as minimized only. GetWindowLong
    // follows the same rule.
    return window && window->zoomed && !window->iconic ? TRUE : FALSE;
}

BOOL IsChild(HWND parentHandle, HWND handle)
{
    Window* parent = windowFromHandle(parentHandle);
    Window* window = windowFromHandle(handle);
    if (!parent || !window)
        return FALSE;
    // The climb ends at the first window that is not a child, so an owned popup is not a child of
    // its owner, and a window is not its own child.
    for (Window* level = window; level->isChild(); level = level->parent) {
        if (level->parent == parent)
            return TRUE;
    }
    return FALSE;
}

HWND GetParent(HWND handle)
{
    Window* window = windowFromHandle(handle);
    if (!window || window->isDesktop())
        return nullptr;
    return window->isChild() ? window->parent->handle : window->owner;
}

HWND SetParent(HWND handle, HWND parentHandle)
{
    Window* window = windowFromHandle(handle);
    Window* desktop = WindowTree::the().desktop();
    Window* parent = parentHandle ? windowFromHandle(parentHandle) : desktop;
    // A window may not be put under itself or one of its descendants, since that would close the
    // tree into a loop.
    if (!window || !parent || window->isDesktop() || parent == window || parent->isDescendantOf(window))
        return nullptr;
    // Unlinking drops the tree's reference, so this one keeps the window alive until link takes it
    // back.
    WindowPtr keep = sharedWindow(handle);
    HWND previous = window->parent ? window->parent->handle : nullptr;
    bool visible = window->isVisibleFlag();
    // The window is hidden in its old place and shown in the new one, with flags that leave size,
    // order and activation alone.
    if (visible)
        setWindowPos(
            *window, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    WindowTree::the().unlink(*window);
    // Linking it again below counts as the change of its parent and style.
    window->parent = parent;
    if (parent->isDesktop()) {
        window->style &= ~WS_CHILD;
    } else {
        // Ownership and topmost belong to top-level windows, so both are dropped below any other
        // parent.
        window->owner = nullptr;
        window->exStyle &= ~WS_EX_TOPMOST;
    }
    WindowTree::the().link(keep);
    if (window->isChild())
        WindowTree::the().restack(*window, HWND_TOP);
    if (visible)
        setWindowPos(
            *window, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return previous;
}

namespace {

// GetWindow for the relations the framework's walks ask for least; the
// first child and the next sibling stay in the call itself, which every
// idle round asks for along the frame's children.
[[gnu::noinline]] HWND otherRelative(const Window& window, UINT relation)
{
    if (relation == GW_OWNER)
        return window.isTopLevel() ? window.owner : nullptr;
    if (!window.parent)
        return nullptr;
    auto& siblings = window.parent->children;
    // Siblings are kept front to back, so the previous one lies above this window and the first is
    // topmost.
    size_t index = window.zIndex();
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front()->handle;
    case GW_HWNDLAST:
        return siblings.back()->handle;
    case GW_HWNDPREV:
        return index > 0 && index <= siblings.size() ? siblings[index - 1]->handle : nullptr;
    default:
        return nullptr;
    }
}

}

HWND GetWindow(HWND handle, UINT relation)
{
    Window* window = windowFromHandle(handle);
    if (!window)
        return nullptr;
    if (relation == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front()->handle;
    if (relation != GW_HWNDNEXT)
        return otherRelative(*window, relation);
    if (!window->parent)
        return nullptr;
    const auto& siblings = window->parent->children;
    // With three siblings, index 2 gives 3, which is past the end, and the answer is null.
    size_t next = window->zIndex() + 1;
    return next < siblings.size() ? siblings[next]->handle : nullptr;
}

HWND GetTopWindow(HWND handle)
{
    Window* window = handle ? windowFromHandle(handle) : WindowTree::the().desktop();
    if (!window || window->children.empty())
        return nullptr;
    return window->children.front()->handle;
}

HWND GetNextWindow(HWND handle, UINT direction)
{
    if (direction != GW_HWNDNEXT && direction != GW_HWNDPREV)
        return nullptr;
    return GetWindow(handle, direction);
}

HWND GetDesktopWindow()
{
    Window* desktop = WindowTree::the().desktop();
    return desktop ? desktop->handle : nullptr;
}

HWND FindWindow(LPCSTR className, LPCSTR title)
{
    Window* desktop = WindowTree::the().desktop();
    if (!desktop)
        return nullptr;
    for (const auto& window : desktop->children) {
        if (className) {
            // The name may be an atom carried in the pointer itself. It must be recognised before
            // the pointer is read as text.
            bool matches = IS_INTRESOURCE(className)
                ? window->windowClass->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))
                : sameName(window->windowClass->name, className);
            if (!matches)
                continue;
        }
        // A null class name or title matches everything, so with both null the frontmost top-level
        // window is returned.
        if (title && !sameName(window->text, title))
            continue;
        return window->handle;
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parentHandle, POINT point)
{
    Window* parent = windowFromHandle(parentHandle);
    if (!parent)
        return nullptr;
    gdi::IntRect bounds = parent->clientArea();
    if (!parent->isDesktop()) {
        // The point is in client coordinates, so the outer rectangle is shifted by the client
        // origin. An outer 10, 10, 210, 110 with a client area starting at 14, 30 gives -4, -20,
        // 196, 80. A point on the frame therefore yields the parent itself, and one beyond it
        // null.
        bounds = { parent->rect.left - parent->client.left, parent->rect.top - parent->client.top,
            parent->rect.right - parent->client.left, parent->rect.bottom - parent->client.top };
    }
    if (!bounds.contains(point.x, point.y))
        return nullptr;
    // Hidden and disabled children count too; the frontmost one that contains the point wins.
    for (const auto& child : parent->children) {
        if (child->rect.contains(point.x, point.y))
            return child->handle;
    }
    return parentHandle;
}

HWND WindowFromPoint(POINT point)
{
    Window* desktop = WindowTree::the().desktop();
    if (!desktop)
        return nullptr;
    for (const auto& top : desktop->children) {
        if (!top->isVisibleFlag() || !top->isEnabled() || !top->screenRect().contains(point.x, point.y))
            continue;
        Window* window = top.get();
        bool descended = true;
        // Each pass goes down to the frontmost visible, enabled child under the point and stops
        // when none is found. A point on a window's frame stays with that window, and an iconic
        // window's children are not searched.
        while (descended && !window->iconic && window->screenClient().contains(point.x, point.y)) {
            descended = false;
            for (const auto& child : window->children) {
                if (child->isVisibleFlag() && child->isEnabled() && child->screenRect().contains(point.x, point.y)) {
                    window = child.get();
                    descended = true;
                    break;
                }
            }
        }
        return window->handle;
    }
    return desktop->handle;
}

namespace {

// GetWindowLong for every index but GWL_STYLE, which the framework asks
// for in every idle round and so keeps the call itself short.
[[gnu::noinline]] LONG otherWindowLong(Window& window, HWND handle, int index)
{
    switch (index) {
    case GWL_WNDPROC:
        return procToken(window.proc);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window.exStyle);
    case GWW_HINSTANCE:
        return handleValue(window.instance);
    case GWW_HWNDPARENT:
        return handleValue(GetParent(handle));
    case GWW_ID:
        return static_cast<LONG>(reinterpret_cast<uintptr_t>(window.menu));
    default: {
        LONG value = 0;
        return readExtra(window.extraBytes, index, value) ? value : 0;
    }
    }
}

}

LONG GetWindowLong(HWND handle, int index)
{
    Window* window = windowFromHandle(handle);
    if (!window)
        return 0;
    if (index != GWL_STYLE)
        return otherWindowLong(*window, handle, index);
    // The stored style does not hold the minimized and maximized bits, so they are put together
    // from the current state. A window minimized from maximized reports WS_MINIMIZE alone.
    return static_cast<LONG>(
        window->style | (window->iconic ? WS_MINIMIZE : 0) | (window->zoomed && !window->iconic ? WS_MAXIMIZE : 0));
}

LONG SetWindowLong(HWND handle, int index, LONG value)
{
    Window* window = windowFromHandle(handle);
    if (!window)
        return 0;
    LONG previous = GetWindowLong(handle, index);
    switch (index) {
    case GWL_WNDPROC:
        if (WNDPROC proc = procFromToken(value))
            window->proc = proc;
        else
            return 0;
        break;
    case GWL_STYLE:
        // The two state bits are dropped because iconic and zoomed hold that state. The regions
        // are recomputed since visibility and clipping bits may have changed.
        window->style = static_cast<DWORD>(value) & ~(WS_MINIMIZE | WS_MAXIMIZE);
        WindowTree::the().invalidateVisibleRegions();
        break;
    case GWL_EXSTYLE:
        // The topmost bit keeps its present value whatever is passed: writing 0 to a topmost
        // window clears all the other bits.
        window->exStyle = (static_cast<DWORD>(value) & ~WS_EX_TOPMOST) | (window->exStyle & WS_EX_TOPMOST);
        break;
    case GWW_ID:
        // Going through uint32_t prevents sign extension on a 64-bit build: -1 is stored as
        // 0xFFFFFFFF.
        window->menu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(static_cast<uint32_t>(value)));
        break;
    case GWW_HWNDPARENT:
        // A child's parent is not changed here, as that needs the relinking SetParent does.
        if (window->isTopLevel())
            WindowTree::the().setOwner(*window, handleFromValue<HWND>(value));
        break;
    case GWW_HINSTANCE:
        window->instance = handleFromValue<HINSTANCE>(value);
        break;
    default:
        if (!writeExtra(window->extraBytes, index, value, previous))
            return 0;
    }
    return previous;
}

WORD GetWindowWord(HWND handle, int index)
{
    Window* window = windowFromHandle(handle);
    if (!window)
        return 0;
    // As with class words, extra bytes are read as two bytes, so the last WORD is reachable where
    // a LONG would run past the end.
    if (index >= 0) {
        WORD value = 0;
        return readExtra(window->extraBytes, index, value) ? value : 0;
    }
    return static_cast<WORD>(GetWindowLong(handle, index));
}

WORD SetWindowWord(HWND handle, int index, WORD value)
{
    Window* window = windowFromHandle(handle);
    if (!window)
        return 0;
    if (index >= 0) {
        WORD previous = 0;
        return writeExtra(window->extraBytes, index, value, previous) ? previous : 0;
    }
    return static_cast<WORD>(SetWindowLong(handle, index, value));
}

int GetDlgCtrlID(HWND handle)
{
    Window* window = windowFromHandle(handle);
    if (!window || !window->isChild())
        return 0;
    // The id is taken as a signed 16-bit number, so a stored 0xFFFF comes back as -1.
    return static_cast<int>(static_cast<int16_t>(reinterpret_cast<uintptr_t>(window->menu)));
}

HWND GetDlgItem(HWND dialog, int id)
{
    Window* window = windowFromHandle(dialog);
    if (!window)
        return nullptr;
    for (const auto& child : window->children) {
        // Comparing only the low 16 bits lets -1 find a child whose id was stored as 0xFFFF. Only
        // direct children are searched, and of equal ids the frontmost wins.
        if (static_cast<WORD>(reinterpret_cast<uintptr_t>(child->menu)) == static_cast<WORD>(id))
            return child->handle;
    }
    return nullptr;
}

void SetWindowText(HWND handle, LPCSTR text)
{
    // The text goes through a message so that the window's own procedure decides what to do with
    // it. Null is sent as an empty string, which spares handlers the test.
    if (windowFromHandle(handle))
        SendMessage(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND handle, LPSTR buffer, int size)
{
    if (!windowFromHandle(handle) || !buffer || size <= 0)
        return 0;
    // Ending the buffer first leaves the caller an empty string even if the handler writes
    // nothing.
    buffer[0] = '\0';
    return static_cast<int>(
        SendMessage(handle, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND handle)
{
    if (!windowFromHandle(handle))
        return 0;
    return static_cast<int>(SendMessage(handle, WM_GETTEXTLENGTH, 0, 0));
}

HINSTANCE GetWindowInstance(HWND handle)
{
    Window* window = windowFromHandle(handle);
    return window ? window->instance : nullptr;
}
