// The active window, the focus and the mouse capture of the session, and
// the messages that moving them sends.
#pragma once

#include "platform/user/Window.h"

namespace user {

class Activation {
public:
    // Asked on every move of a window, so it is inline.
    static Activation& the()
    {
        static Activation activation;
        return activation;
    }

    Window* active() const { return windowFromHandle(m_active); }
    Window* focus() const { return windowFromHandle(m_focus); }
    Window* capture() const { return windowFromHandle(m_capture); }
    // Whether a window is the active one, without a look-up of the active
    // handle: a window's handle is live exactly while it is not destroyed.
    bool isActive(const Window& window) const { return !window.destroyed && window.handle == m_active; }

    // Makes a top-level window the active one: deactivates the old one,
    // tells both programs when the active program changes, activates the
    // new one (whose default handling gives it the focus). The caller has
    // already raised the window.
    // Asked on every showing of a window, so it is inline.
    void activate(Window* window, int how)
    {
        if (!mayBecomeActive(window))
            return;
        Window* old = active();
        if (old != window)
            replaceActive(keep(old), keep(window), how);
    }
    // The same for a window its caller keeps across the call.
    void activateKept(const WindowPtr& window, int how)
    {
        if (!mayBecomeActive(window.get()))
            return;
        Window* old = active();
        if (old != window.get())
            replaceActive(keep(old), window, how);
    }
    // Activates the window the system picks when `leaving` stops being
    // active: its owner, or the uppermost other shown and enabled window.
    // Asked on every hiding of a window, so it is inline.
    void activateNext(Window& leaving)
    {
        if (isActive(leaving))
            activateNextKept(leaving.keptAlive());
    }
    // The same for a window its caller keeps across the call.
    void activateNextKept(const WindowPtr& leaving)
    {
        if (!isActive(*leaving))
            return;
        // The active window is the one leaving, without a look-up of its
        // handle; the window picked is never that one.
        Window* next = pickNext(*leaving);
        if (mayBecomeActive(next))
            replaceActive(leaving, keep(next), WA_ACTIVE);
    }
    HWND setFocus(Window* window) { return setFocusKept(window ? window->keptAlive() : nullptr); }
    // The same for a window its caller keeps across the call: the focus
    // messages go out on that reference.
    HWND setFocusKept(const WindowPtr& window);
    HWND setCapture(Window* window);
    void releaseCapture() { m_capture = nullptr; }

    // A window is going away or can no longer take input: hidden,
    // disabled or destroyed.
    void loseCaptureWithin(Window& window);
    void loseFocusWithin(Window& window, bool toParent);

    void reset();

private:
    // A window that may not be made active is refused before anything is
    // sent; no window at all may be, which deactivates the active one.
    static bool mayBecomeActive(const Window* window)
    {
        return !window || (window->isTopLevel() && !window->destroyed);
    }
    // Makes `window` active in place of `old`, the active window, which
    // the caller has found; each is kept across the messages, null where
    // there is none.
    void replaceActive(const WindowPtr& old, const WindowPtr& window, int how);
    static WindowPtr keep(Window* window) { return window ? window->keptAlive() : WindowPtr(); }
    Window* pickNext(Window& leaving) const;

    HWND m_active = nullptr;
    HWND m_focus = nullptr;
    HWND m_capture = nullptr;
};

}
