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
    void activate(Window* window, int how);
    // Activates the window the system picks when `leaving` stops being
    // active: its owner, or the uppermost other shown and enabled window.
    void activateNext(Window& leaving);
    HWND setFocus(Window* window);
    HWND setCapture(Window* window);
    void releaseCapture() { m_capture = nullptr; }

    // A window is going away or can no longer take input: hidden,
    // disabled or destroyed.
    void loseCaptureWithin(Window& window);
    void loseFocusWithin(Window& window, bool toParent);

    void reset();

private:
    Window* pickNext(Window& leaving) const;

    HWND m_active = nullptr;
    HWND m_focus = nullptr;
    HWND m_capture = nullptr;
};

}
