/*
 * Turns input events into window messages. Button and key events first update a table of key
 * states, from which mouse flags and characters are later worked out, so events must be translated
 * in the order they happened. Mouse events go to the capture holder or else to the window found by
 * hit testing; keys and characters go to the focus or, without one, to the active window. A second
 * table, set by noteKeyInjected, answers asyncKeyState independently. A false result from a
 * translation means there is no message to deliver.
 */
#include "platform/user/InputRouter.h"

#include "platform/user/Activation.h"
#include "platform/user/Dispatch.h"
#include "platform/user/Positioning.h"
#include "platform/user/SystemSettings.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowTree.h"

#include <algorithm>
#include <cstdlib>

namespace user {

constinit InputRouter InputRouter::s_router;

namespace {

    int virtualKeyOf(MouseButton button)
    {
        switch (button) {
        case MouseButton::Left:
            return VK_LBUTTON;
        case MouseButton::Right:
            return VK_RBUTTON;
        case MouseButton::Middle:
            return VK_MBUTTON;
        }
        return VK_LBUTTON;
    }

    // WM_xBUTTONDOWN; UP and DBLCLK follow it.
    UINT downMessageOf(MouseButton button)
    {
        switch (button) {
        case MouseButton::Left:
            return WM_LBUTTONDOWN;
        case MouseButton::Right:
            return WM_RBUTTONDOWN;
        case MouseButton::Middle:
            return WM_MBUTTONDOWN;
        }
        return WM_LBUTTONDOWN;
    }

    UINT nonClientOf(UINT message)
    {
        // The two message ranges run in parallel, so the distance from the move message carries
        // over: WM_LBUTTONDOWN, 0x0201, becomes 0x00A1.
        return message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    }

    bool contains(const std::vector<Window*>& list, const Window* window)
    {
        return std::find(list.begin(), list.end(), window) != list.end();
    }

    // Follows the first visible child under the point, in list order, down to the last one. There
    // is no way back up: once a child contains the point, its later siblings are not tried. Over
    // its frame, or when iconic, a window answers for itself.
    Window* deepestAt(Window& window, POINT point, const std::vector<Window*>& skipped)
    {
        if (window.iconic || !window.screenClient().contains(point.x, point.y))
            return &window;
        for (const auto& child : window.children) {
            if (!child->isVisibleFlag() || contains(skipped, child.get()))
                continue;
            if (!child->screenRect().contains(point.x, point.y))
                continue;
            // A disabled child takes no mouse input, so its parent receives it instead.
            if (!child->isEnabled())
                return &window;
            return deepestAt(*child, point, skipped);
        }
        return &window;
    }

}

void InputRouter::reset()
{
    m_keys.fill(0);
    m_mouseKeys = 0;
    m_asyncKeys.fill(0);
    m_lastClick = {};
}

int16_t InputRouter::keyState(int virtualKey) const
{
    uint8_t state = m_keys[static_cast<uint8_t>(virtualKey)];
    // The down bit moves to the sign, so a held key reads as negative, and the low bit is the
    // toggle: state 0x81 gives 0x8001.
    return static_cast<int16_t>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

int16_t InputRouter::asyncKeyState(int virtualKey) const
{
    uint8_t state = m_asyncKeys[static_cast<uint8_t>(virtualKey)];
    return static_cast<int16_t>((state & 0x80) ? 0x8000 : 0);
}

void InputRouter::noteKeyInjected(const InputEvent& event)
{
    int key = event.kind == InputEvent::Kind::Button ? virtualKeyOf(event.button) : static_cast<int>(event.key);
    uint8_t& state = m_asyncKeys[static_cast<uint8_t>(key)];
    state = event.press ? (state | 0x80) : (state & ~0x80);
}

bool InputRouter::translateOther(const InputEvent& event, MSG& out)
{
    switch (event.kind) {
    case InputEvent::Kind::Move:
    case InputEvent::Kind::Button:
        return translateMouse(event, out);
    case InputEvent::Kind::Key:
        return translateKey(event, out);
    case InputEvent::Kind::Char:
        return translateChar(event, out);
    }
    return false;
}

Window* InputRouter::windowAt(POINT point, int& hitTest)
{
    WindowTree& tree = WindowTree::the();
    Window* desktop = tree.desktop();
    // Windows that answered HTTRANSPARENT. Each such answer adds one and restarts the search from
    // the top, so the windows beneath get their turn; the desktop's answer is final, which ends
    // the loop.
    std::vector<Window*> skipped;
    for (;;) {
        Window* found = nullptr;
        for (const auto& top : desktop->children) {
            if (!top->isVisibleFlag() || contains(skipped, top.get()) || !top->screenRect().contains(point.x, point.y))
                continue;
            // A disabled top-level window stops the search without being asked. The HTERROR tells
            // routeMouse to deliver nothing.
            if (!top->isEnabled()) {
                hitTest = HTERROR;
                return top.get();
            }
            found = deepestAt(*top, point, skipped);
            break;
        }
        if (!found)
            found = desktop;
        // The procedure may destroy the window while answering, and `destroyed` is read
        // afterwards.
        WindowPtr keep = sharedWindow(found->handle);
        // Cut to a signed 16-bit value so that an answer of 0xFFFF still compares equal to
        // HTTRANSPARENT, which is -1.
        hitTest = static_cast<int16_t>(callWindow(*found, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)));
        if (found->destroyed)
            return nullptr;
        if (hitTest == HTTRANSPARENT && found != desktop) {
            skipped.push_back(found);
            continue;
        }
        return found;
    }
}

bool InputRouter::isDoubleClick(const InputEvent& event, Window& target, bool inClient)
{
    // In the client area the window class must ask for double clicks; on the frame they are always
    // recognised.
    bool wantsDouble = !inClient || (target.windowClass && (target.windowClass->style & CS_DBLCLKS));
    const Click& last = m_lastClick;
    bool isDouble = wantsDouble && last.valid && last.button == event.button && last.window == target.handle
        && last.inClient == inClient && event.time - last.time <= static_cast<DWORD>(DoubleClickTime)
        && std::abs(event.point.x - last.point.x) <= DoubleClickDistance
        && std::abs(event.point.y - last.point.y) <= DoubleClickDistance;
    // A double click clears the record, so a third quick press counts as a first one again. Any
    // other press becomes the one to compare the next with.
    if (isDouble)
        m_lastClick = {};
    else
        m_lastClick = { true, event.button, event.time, event.point, target.handle, inClient };
    return isDouble;
}

namespace {

    // A press on a window whose top-level window is not active activates
    // it, as WM_MOUSEACTIVATE answers; false when the press is eaten.
    bool activateByClick(Window& target, int hit, UINT message)
    {
        Activation& activation = Activation::the();
        Window* top = target.topLevel();
        if (!top->isTopLevel() || activation.active() == top)
            return true;
        LRESULT answer
            = callWindow(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle), MAKELONG(hit, message));
        // The answer decides two things separately: MA_ACTIVATEANDEAT activates but swallows the
        // press, while MA_NOACTIVATE delivers it without activating.
        if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && !top->destroyed) {
            setWindowPos(*top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            activation.activate(top, WA_CLICKACTIVE);
        }
        return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
    }

    void notifyParentsOfPress(Window& target, UINT message, POINT screen)
    {
        // Climbs from the pressed window, telling each parent in that parent's own client
        // coordinates, until it meets a window that is no child or that asks for no notice.
        for (Window* child = &target; child->isChild() && !(child->exStyle & WS_EX_NOPARENTNOTIFY);
             child = child->parent) {
            callWindow(*child->parent, WM_PARENTNOTIFY, message, InputRouter::clientPoint(*child->parent, screen));
            if (target.destroyed)
                return;
        }
    }

}

void InputRouter::setKeyState(uint8_t key, uint8_t state)
{
    m_keys[key] = state;
    // The mouse flags are remade from the table at each change, so key states must be set through
    // here or the two drift apart.
    auto down = [&](int each, WPARAM flag) { return (m_keys[each] & 0x80) ? flag : 0; };
    m_mouseKeys = down(VK_LBUTTON, MK_LBUTTON) | down(VK_RBUTTON, MK_RBUTTON) | down(VK_MBUTTON, MK_MBUTTON)
        | down(VK_SHIFT, MK_SHIFT) | down(VK_CONTROL, MK_CONTROL);
}

UINT InputRouter::noteButton(const InputEvent& event)
{
    if (event.kind != InputEvent::Kind::Button)
        return WM_MOUSEMOVE;
    uint8_t key = static_cast<uint8_t>(virtualKeyOf(event.button));
    uint8_t state = m_keys[key];
    // A press sets the down bit and flips the toggle, and a release clears the down bit alone:
    // from 0x00 the states run 0x81, 0x01, 0x80, 0x00.
    setKeyState(key, event.press ? static_cast<uint8_t>((state | 0x80) ^ 0x01) : static_cast<uint8_t>(state & ~0x80));
    // Up is one above the down message, and the double click, added later by the callers, is two
    // above it.
    return downMessageOf(event.button) + (event.press ? 0 : 1);
}

// The captured mouse goes to its holder at once; the rest is worked out
// apart.
bool InputRouter::translateMouse(const InputEvent& event, MSG& out)
{
    // Noted before routing, so the flags already include this button and the table stays right
    // even if the event is dropped.
    UINT message = noteButton(event);
    bool press = event.kind == InputEvent::Kind::Button && event.press;
    Window* holder = Activation::the().capture();
    if (!holder)
        return routeMouse(event, message, press, out);
    // With the mouse captured there is no hit test, so the press counts as one in the client area.
    if (press && isDoubleClick(event, *holder, true))
        message += 2;
    out = toHolder(*holder, event, message);
    return true;
}

[[gnu::noinline]] bool InputRouter::routeMouse(const InputEvent& event, UINT message, bool press, MSG& out)
{
    out = {};
    out.time = event.time;
    out.pt = event.point;
    int hit = HTNOWHERE;
    Window* target = windowAt(event.point, hit);
    if (!target)
        return false;
    // The calls below run window procedures that may destroy the target, hence the checks of
    // `destroyed` between them.
    WindowPtr keep = sharedWindow(target->handle);
    WPARAM handle = reinterpret_cast<WPARAM>(target->handle);
    if (hit == HTERROR) {
        callWindow(*target, WM_SETCURSOR, handle, MAKELONG(HTERROR, message));
        return false;
    }
    bool delivered = !press || activateByClick(*target, hit, message);
    if (target->destroyed)
        return false;
    // Sent even when the press was swallowed, so the cursor is still brought up to date.
    callWindow(*target, WM_SETCURSOR, handle, MAKELONG(hit, message));
    if (!delivered || target->destroyed)
        return false;
    bool inClient = hit == HTCLIENT;
    // Comes after swallowed presses have left, so they are never recorded as the first half of a
    // double click.
    if (press && isDoubleClick(event, *target, inClient))
        message += 2;
    out.hwnd = target->handle;
    if (inClient) {
        out.message = message;
        out.wParam = mouseKeyFlags();
        out.lParam = clientPoint(*target, event.point);
    } else {
        // Frame messages carry the hit code and the screen position, where client messages carry
        // the key flags and client coordinates.
        out.message = nonClientOf(message);
        out.wParam = static_cast<WPARAM>(static_cast<int16_t>(hit));
        out.lParam = MAKELPARAM(event.point.x, event.point.y);
    }
    if (press)
        notifyParentsOfPress(*target, message, event.point);
    // A parent's answer to the notice may have destroyed the target, and then the message already
    // filled in is dropped.
    return !target->destroyed;
}

bool InputRouter::translateKey(const InputEvent& event, MSG& out)
{
    uint8_t key = static_cast<uint8_t>(event.key);
    uint8_t state = m_keys[key];
    // Read before the update, because it becomes bit 30 of lParam. It also keeps a repeating key
    // from flipping its toggle again.
    bool wasDown = state & 0x80;
    if (event.press)
        setKeyState(key, static_cast<uint8_t>(wasDown ? state : ((state | 0x80) ^ 0x01)));
    else
        setKeyState(key, static_cast<uint8_t>(state & ~0x80));
    // Releasing Alt has just cleared its down bit, so the key itself is tested too; its release is
    // then still a system key.
    bool alt = (m_keys[VK_MENU] & 0x80) || (event.key == VK_MENU);
    Activation& activation = Activation::the();
    Window* target = activation.focus();
    bool system = alt || event.key == VK_F10; // F10 opens menus, as Alt does
    if (!target) {
        target = activation.active();
        // Without a focus the active window gets the key, always as a system key.
        system = true;
    }
    if (!target)
        return false;
    out = {};
    out.hwnd = target->handle;
    out.time = event.time;
    out.pt = event.point;
    out.message = event.press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    out.wParam = event.key;
    LPARAM flags = 1;
    if (alt && event.key != VK_MENU)
        flags |= 1L << 29;
    if (wasDown)
        flags |= 1L << 30;
    // A release always reports the key as previously down: a plain one gives 0xC0000001, counting
    // the repeat count of 1.
    if (!event.press)
        flags |= (1L << 30) | (1L << 31);
    // Passing through 32 unsigned bits keeps bit 31 from spreading into the upper half of a wider
    // LPARAM.
    out.lParam = static_cast<LPARAM>(static_cast<uint32_t>(flags));
    return true;
}

bool InputRouter::translateChar(const InputEvent& event, MSG& out)
{
    Activation& activation = Activation::the();
    Window* target = activation.focus();
    if (!target)
        target = activation.active();
    if (!target)
        return false;
    out = {};
    out.hwnd = target->handle;
    out.message = WM_CHAR;
    out.wParam = event.codePoint;
    out.lParam = 1;
    out.time = event.time;
    out.pt = event.point;
    return true;
}

bool InputRouter::characterFor(const MSG& keyDown, MSG& out) const
{
    if (!isKeyPress(keyDown))
        return false;
    // Uses the key states at the time of this call, so the table must not have run ahead of the
    // message.
    bool shift = m_keys[VK_SHIFT] & 0x80;
    bool control = m_keys[VK_CONTROL] & 0x80;
    bool capsLock = m_keys[VK_CAPITAL] & 0x01;
    UINT key = static_cast<UINT>(keyDown.wParam);
    uint32_t character = 0;
    if (key >= 'A' && key <= 'Z') {
        // Control takes precedence over case: Ctrl+C gives 3. Otherwise Shift and Caps Lock cancel
        // each other out, and Caps Lock affects letters alone.
        if (control)
            character = key - 'A' + 1;
        else
            character = (shift != capsLock) ? key : key - 'A' + 'a';
    } else if (key >= '0' && key <= '9') {
        // Indexed by the digit, starting with the one shifted from 0, so Shift+2 gives '@'.
        static const char shifted[] = ")!@#$%^&*(";
        character = shift ? static_cast<uint32_t>(shifted[key - '0']) : key;
    } else if (key == VK_SPACE) {
        character = ' ';
    } else if (key == VK_RETURN) {
        character = control ? '\n' : '\r';
    } else if (key == VK_ESCAPE) {
        character = 0x1B;
    } else if (key == VK_BACK) {
        character = 0x08;
    } else if (key == VK_TAB) {
        character = '\t';
    }
    // Zero marks a key that types nothing, and `out` is then left untouched.
    if (!character)
        return false;
    // The character keeps the window, time, position and lParam of its key press, and a system key
    // yields a system character.
    out = keyDown;
    out.message = keyDown.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    out.wParam = character;
    return true;
}

}
