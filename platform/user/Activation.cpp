/*
 * Moves activation and focus between windows and sends the messages that go with it. The state is
 * three handles, not pointers, so a window that has gone is simply no longer found. Window
 * procedures run inside these calls and may destroy windows or move activation and focus
 * themselves; the code therefore holds references across messages, updates its state before
 * telling the windows, and checks it again before going on.
 */
#include "platform/user/Activation.h"

#include "platform/user/Dispatch.h"
#include "platform/user/WindowTree.h"

namespace user {

// Forgets the state without telling the windows.
void Activation::reset()
{
    m_active = m_focus = m_capture = nullptr;
}

namespace {

    void tellProgram(uint32_t task, bool active, uint32_t otherTask)
    {
        Window* desktop = WindowTree::the().desktop();
        if (!desktop)
            return;
        // A copy, because the handlers may create, destroy or reorder windows; its references keep
        // the windows alive, and those destroyed meanwhile are skipped.
        std::vector<WindowPtr> windows = desktop->children;
        for (const auto& window : windows) {
            if (window->task == task && !window->destroyed)
                callWindow(*window, WM_ACTIVATEAPP, active ? TRUE : FALSE, static_cast<LPARAM>(otherTask));
        }
    }

}

// Order: the old window is deactivated, then the programs are told, then the new window is
// activated. The handles are read first, while both windows are certain to have them.
void Activation::replaceActive(const WindowPtr& keepOld, const WindowPtr& keepNew, int how)
{
    Window* old = keepOld.get();
    Window* window = keepNew.get();
    HWND newHandle = window ? window->handle : nullptr;
    HWND oldHandle = old ? old->handle : nullptr;

    // While the old window is being told, no window is active.
    m_active = nullptr;
    if (old && !old->destroyed) {
        callWindow(keepOld, WM_NCACTIVATE, FALSE, 0);
        callWindow(
            keepOld, WM_ACTIVATE, MAKELONG(WA_INACTIVE, old->iconic ? 1 : 0), reinterpret_cast<LPARAM>(newHandle));
    }
    uint32_t oldTask = old ? old->task : 0;
    uint32_t newTask = window ? window->task : 0;
    // Going from task 5 to task 7 sends FALSE with 7 to the windows of 5, then TRUE with 5 to
    // those of 7. Between windows of one task nothing is sent.
    if (oldTask != newTask) {
        if (old)
            tellProgram(oldTask, false, newTask);
        if (window)
            tellProgram(newTask, true, oldTask);
    }
    if (!window || window->destroyed) {
        if (old)
            loseFocusWithin(*old, false);
        return;
    }
    m_active = newHandle;
    callWindow(keepNew, WM_NCACTIVATE, TRUE, 0);
    // A handler may have destroyed the window or activated another; WM_ACTIVATE would then be out
    // of date.
    if (window->destroyed || m_active != newHandle)
        return;
    callWindow(keepNew, WM_ACTIVATE, MAKELONG(how, window->iconic ? 1 : 0), reinterpret_cast<LPARAM>(oldHandle));
    // The focus the activation gave the new window needs no look-up: that
    // window lies outside the old one.
    if (old && m_focus != newHandle)
        loseFocusWithin(*old, false);
}

Window* Activation::pickNext(Window& leaving) const
{
    // Windows owned by the leaving one are passed over.
    auto usable = [&](Window* candidate) {
        return candidate && candidate != &leaving && candidate->isTopLevel() && candidate->isShown()
            && candidate->isEnabled() && !candidate->destroying && candidate->owner != leaving.handle;
    };
    // A window without an owner, as most popups shown and hidden over and
    // over are, has none to look up.
    if (Window* owner = leaving.owner ? windowFromHandle(leaving.owner) : nullptr; usable(owner))
        return owner;
    Window* desktop = WindowTree::the().desktop();
    if (!desktop)
        return nullptr;
    // The first minimized window is remembered and taken only when no other is usable. Null means
    // that nothing will be active.
    Window* iconic = nullptr;
    for (const auto& candidate : desktop->children) {
        if (!usable(candidate.get()))
            continue;
        if (!candidate->iconic)
            return candidate.get();
        if (!iconic)
            iconic = candidate.get();
    }
    return iconic;
}

// Returns the handle that had the focus before, or null when the window is refused. Null as
// `window` takes the focus away.
HWND Activation::setFocusKept(const WindowPtr& window)
{
    if (window) {
        if (window->destroyed || !window->isEnabled())
            return nullptr;
        // The top-level window is activated first. Its handlers may destroy the target, hence the
        // second check, and may move the focus, so the previous focus is read only afterwards.
        Window* top = window->topLevel();
        if (!isActive(*top) && top->isTopLevel())
            activate(top, WA_ACTIVE);
        if (window->destroyed)
            return nullptr;
    }
    HWND previous = m_focus;
    Window* old = focus();
    if (old == window.get())
        return previous;
    HWND newHandle = window ? window->handle : nullptr;
    // Read now: the old window may be gone once told it lost the focus.
    HWND oldHandle = old ? old->handle : nullptr;
    // Set before WM_KILLFOCUS, so that its handler already sees the new focus. If that handler
    // moves the focus elsewhere, WM_SETFOCUS is not sent.
    m_focus = newHandle;
    if (old)
        callWindow(*old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newHandle), 0);
    if (window && !window->destroyed && m_focus == newHandle)
        callWindow(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(oldHandle), 0);
    return previous;
}

HWND Activation::setCapture(Window* window)
{
    HWND previous = m_capture;
    m_capture = window ? window->handle : nullptr;
    return previous;
}

// Also covers a capture held by a descendant; no message is sent.
void Activation::loseCaptureWithin(Window& window)
{
    Window* holder = capture();
    if (holder && (holder == &window || holder->isDescendantOf(&window)))
        m_capture = nullptr;
}

// Acts only when the focus is on the window or a descendant. With `toParent` the direct parent
// gets it if it can take input; no ancestor further up is tried, and otherwise the focus is
// cleared.
void Activation::loseFocusWithin(Window& window, bool toParent)
{
    Window* focused = focus();
    if (!focused || (focused != &window && !focused->isDescendantOf(&window)))
        return;
    Window* parent = window.parent;
    if (toParent && parent && !parent->isDesktop() && parent->isEnabled() && !parent->destroying)
        setFocus(parent);
    else
        setFocus(nullptr);
}

}
