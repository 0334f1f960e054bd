// One window of the session: its place in the tree, its geometry, its
// update state and its class. Windows are reached through their handles;
// the handle table holds a shared reference so that a window destroyed
// while one of its own messages runs stays in memory until that returns.
#pragma once

#include "platform/gdi/Region.h"
#include "platform/kernel/HandleTable.h"
#include "platform/user/User.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace user {

class WindowClass;
class Repainter;
class Window;

// Windows are made, kept alive and freed on the session's one thread, so
// their reference counts are plain integers: every message keeps its window
// alive, and an atomic step each time would cost more than the dispatch.
using WindowPtr = std::__shared_ptr<Window, __gnu_cxx::_S_single>;
using WindowLink = std::__weak_ptr<Window, __gnu_cxx::_S_single>;
using WindowLinkable = std::__enable_shared_from_this<Window, __gnu_cxx::_S_single>;

// What a window waits for: the part of its client area to paint again,
// whether that part is to be erased first, the part of its frame to draw
// again and an internal paint. The repaint code (Repainter) is its one
// reader and writer; everyone else goes through Repaint.h.
class PaintState {
    friend class Repainter;
    struct Fields {
        gdi::Region update; // client coordinates
        gdi::Region frame; // window coordinates
        bool erasePending = false;
        bool eraseUnhandled = false; // erased early, and WM_ERASEBKGND left it to the painting
        bool internalPaint = false;
        bool listedAsWaiting = false; // in the repaint code's list of windows that may wait
        uint64_t paintCount = 0; // BeginPaint calls so far
    };
    Fields m_fields;
};

class Window : public WindowLinkable {
public:
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    Window* parent = nullptr; // the desktop for top-level windows, null for the desktop itself
    HWND owner = nullptr;
    std::vector<WindowPtr> children; // top of the Z order first
    gdi::IntRect rect; // in the parent's client coordinates (screen for top-level windows)
    gdi::IntRect client; // likewise
    std::string text;
    HMENU menu = nullptr; // a child window's id
    HINSTANCE instance = nullptr;
    uint32_t task = 0;
    std::vector<uint8_t> extraBytes;

    PaintState paintState;

    bool iconic = false;
    bool zoomed = false;
    gdi::IntRect restoreRect; // where a minimised or maximised window goes back to
    int iconSlot = -1;
    bool hiddenWithOwner = false; // an owned popup hidden while its owner is minimised
    bool sizeSent = false;

    bool destroying = false;
    bool destroyed = false;

    bool isDesktop() const { return parent == nullptr; }
    bool isTopLevel() const { return parent && parent->isDesktop(); }
    bool isChild() const { return parent && !parent->isDesktop(); }
    bool isVisibleFlag() const { return style & WS_VISIBLE; }
    bool isEnabled() const { return !(style & WS_DISABLED); }
    bool isTopmost() const { return exStyle & WS_EX_TOPMOST; }
    bool alive() const { return !destroyed; }
    // Minimised with the class icon, which the system draws: the whole
    // cell is the system's, and the window paints nothing itself.
    bool showsClassIcon() const { return iconic && classHasIcon(); }

    // Shown on the screen: visible itself and all its ancestors, and no
    // ancestor minimised. Asked for nearly every window on every repaint,
    // so it and the screen positions below are inline.
    bool isShown() const;
    // Asked on every change of the focus, so it is inline.
    Window* topLevel()
    {
        Window* window = this;
        while (window->parent && !window->parent->isDesktop())
            window = window->parent;
        return window;
    }
    bool isDescendantOf(const Window* ancestor) const;

    POINT clientOriginOnScreen() const;
    gdi::IntRect screenRect() const;
    gdi::IntRect screenClient() const;
    // The client rectangle in client coordinates: (0, 0, width, height).
    // Asked on every erase and paint, so it is inline.
    gdi::IntRect clientArea() const
    {
        return { 0, 0, std::max(0, client.right - client.left), std::max(0, client.bottom - client.top) };
    }

    // The index of this window among its siblings, top first. Asked at each
    // step of a walk along the siblings (GW_HWNDNEXT), so the place where
    // it was found last is tried first; the list stays the one truth.
    size_t zIndex() const;

    // A reference that keeps this window in memory while calls that may
    // destroy it run: taken from its own link, without a look-up of its
    // handle or a copy of the link. Every window is made shared
    // (makeWindowObject), and one that is reached at all is still held.
    WindowPtr keptAlive() { return shared_from_this(); }

private:
    friend class WindowTree;

    bool classHasIcon() const;
    size_t searchZIndex() const;

    mutable size_t m_zIndexHint = 0; // where zIndex found this window last
    // How many top-level windows name this one their owner, as WindowTree
    // links, unlinks and re-owns them: a window that owns none has no
    // family to raise with it. One whose owner has gone keeps its count,
    // which only costs the search it would have saved.
    size_t m_ownedWindows = 0;
};

inline size_t Window::zIndex() const
{
    if (!parent)
        return 0;
    const auto& siblings = parent->children;
    if (m_zIndexHint < siblings.size() && siblings[m_zIndexHint].get() == this)
        return m_zIndexHint;
    return searchZIndex();
}

inline bool Window::isShown() const
{
    if (!isVisibleFlag() || destroyed)
        return false;
    for (const Window* window = parent; window; window = window->parent) {
        if (!window->isVisibleFlag() || window->destroyed || window->iconic)
            return false;
    }
    return true;
}

inline POINT Window::clientOriginOnScreen() const
{
    int32_t x = client.left;
    int32_t y = client.top;
    for (const Window* window = parent; window; window = window->parent) {
        x += window->client.left;
        y += window->client.top;
    }
    return { static_cast<int16_t>(x), static_cast<int16_t>(y) };
}

inline gdi::IntRect Window::screenRect() const
{
    if (!parent)
        return rect;
    POINT origin = parent->clientOriginOnScreen();
    return rect.translated(origin.x, origin.y);
}

inline gdi::IntRect Window::screenClient() const
{
    if (!parent)
        return client;
    POINT origin = parent->clientOriginOnScreen();
    return client.translated(origin.x, origin.y);
}

// What the handle table holds for a window.
class WindowHandle final : public kernel::HandleObject {
public:
    explicit WindowHandle(WindowPtr window)
        : window(std::move(window))
    {
    }
    WindowPtr window;
};

// The live window behind a handle, or null for a stale or foreign one.
// Every call on a window passes here, so it is inline.
inline Window* windowFromHandle(HWND handle)
{
    auto* object = kernel::HandleTable::the().get<WindowHandle>(handle, kernel::HandleKind::Window);
    return object ? object->window.get() : nullptr;
}
WindowPtr sharedWindow(HWND handle);

inline WindowPtr makeWindowObject()
{
    return std::__make_shared<Window, __gnu_cxx::_S_single>();
}

}
