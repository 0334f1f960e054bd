// Raw input of the session and the messages it turns into. Events wait
// in the queue as they came; each is turned into its message only when a
// loop takes it, so the capture, the windows and their Z order at that
// moment decide where it goes.
#pragma once

#include "platform/user/Activation.h"
#include "platform/user/Session.h"
#include "platform/user/Window.h"

#include <array>

namespace user {

struct InputEvent {
    enum class Kind { Move, Button, Key, Char };
    Kind kind = Kind::Move;
    MouseButton button = MouseButton::Left;
    bool press = false;
    POINT point {};
    UINT key = 0;
    uint32_t codePoint = 0;
    DWORD time = 0;
};

class InputRouter {
public:
    // Asked on every message, so it is inline.
    static InputRouter& the() { return s_router; }

    // The message an event makes, after what the system sends on the way
    // (WM_NCHITTEST, WM_MOUSEACTIVATE and activation, WM_SETCURSOR,
    // WM_PARENTNOTIFY). False when the event makes none. Mostly a mouse
    // move under a capture, as a stroke or a drag makes: that goes to the
    // holder inline.
    bool translate(const InputEvent& event, MSG& out)
    {
        if (event.kind != InputEvent::Kind::Move)
            return translateOther(event, out);
        Window* holder = Activation::the().capture();
        if (!holder)
            return routeMouse(event, WM_MOUSEMOVE, false, out);
        out = toHolder(*holder, event, WM_MOUSEMOVE);
        return true;
    }
    // The state of the keys as the messages taken so far report it, and
    // as the input injected so far leaves it.
    int16_t keyState(int virtualKey) const;
    int16_t asyncKeyState(int virtualKey) const;
    void noteInjected(const InputEvent& event)
    {
        // A move or a character changes no key.
        if (event.kind == InputEvent::Kind::Button || event.kind == InputEvent::Kind::Key)
            noteKeyInjected(event);
    }
    // Only a key press can make a character; every message of a loop is
    // asked, so it is inline.
    static bool isKeyPress(const MSG& message)
    {
        return message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    }
    // WM_CHAR or WM_SYSCHAR for a key press, when the key makes a character.
    bool characterFor(const MSG& keyDown, MSG& out) const;
    // A point on the screen in a window's client area, as mouse messages
    // carry it.
    static LPARAM clientPoint(const Window& window, POINT screen)
    {
        POINT origin = window.clientOriginOnScreen();
        return MAKELPARAM(static_cast<int16_t>(screen.x - origin.x), static_cast<int16_t>(screen.y - origin.y));
    }

    void reset();

private:
    void noteKeyInjected(const InputEvent& event);
    // Updates the button's state; the message of the event (its down or up
    // message, or WM_MOUSEMOVE).
    UINT noteButton(const InputEvent& event);
    // Buttons, keys and characters.
    bool translateOther(const InputEvent& event, MSG& out);
    bool translateMouse(const InputEvent& event, MSG& out);
    // The mouse without a capture: the window under it, asked on the way.
    bool routeMouse(const InputEvent& event, UINT message, bool press, MSG& out);
    bool translateKey(const InputEvent& event, MSG& out);
    bool translateChar(const InputEvent& event, MSG& out);
    Window* windowAt(POINT point, int& hitTest);
    bool isDoubleClick(const InputEvent& event, Window& target, bool inClient);

    // The mouse's message to the capture's holder, in its client area.
    MSG toHolder(const Window& holder, const InputEvent& event, UINT message) const
    {
        return { holder.handle, message, mouseKeyFlags(), clientPoint(holder, event.point), event.time, event.point };
    }
    WPARAM mouseKeyFlags() const { return m_mouseKeys; }
    // The one way a key's state changes, so that the flags of the mouse
    // messages follow it.
    void setKeyState(uint8_t key, uint8_t state);

    // Made before any code runs, so that asking for it tests no guard.
    static constinit InputRouter s_router;

    std::array<uint8_t, 256> m_keys {};
    // MK_ flags of the buttons, Shift and Control down in `m_keys`, asked
    // for by every mouse message.
    WPARAM m_mouseKeys = 0;
    std::array<uint8_t, 256> m_asyncKeys {};
    struct Click {
        bool valid = false;
        MouseButton button = MouseButton::Left;
        DWORD time = 0;
        POINT point {};
        HWND window = nullptr;
        bool inClient = false;
    } m_lastClick;
};

}
