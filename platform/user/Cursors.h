// Cursors and icons: the system's own and those loaded from programs'
// resources, the cursor's shape, show count and position. The cursor is
// never drawn into the screen; the front end draws it over the picture.
#pragma once

#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Module.h"
#include "platform/user/Session.h"
#include "platform/user/WindowTree.h"

#include <algorithm>
#include <string>
#include <vector>

namespace user {

class CursorObject final : public kernel::HandleObject {
public:
    kernel::CursorImage image;
    std::string name; // the resource id as text, or the system cursor's name
    bool system = false;
};

class IconObject final : public kernel::HandleObject {
public:
    kernel::IconImage image;
    bool system = false;
};

class Cursors {
public:
    // Asked on every message, so it is inline.
    static Cursors& the() { return s_cursors; }

    HCURSOR loadCursor(HINSTANCE instance, LPCSTR name);
    HICON loadIcon(HINSTANCE instance, LPCSTR name);
    bool destroyCursor(HCURSOR cursor);
    bool destroyIcon(HICON icon);
    static const IconObject* icon(HICON icon);
    static const CursorObject* cursor(HCURSOR cursor);

    HCURSOR setCursor(HCURSOR cursor);
    HCURSOR current() const { return m_current; }
    int showCursor(bool show) { return m_showCount += show ? 1 : -1; }

    POINT position() const { return m_position; }
    // Keeps the point on the screen; returns where the cursor went. Every
    // mouse event moves it, so it is inline.
    POINT moveTo(int x, int y)
    {
        gdi::IntRect screen = WindowTree::the().screen();
        int right = std::max(screen.left, screen.right - 1);
        int bottom = std::max(screen.top, screen.bottom - 1);
        m_position = { static_cast<int16_t>(std::clamp<int>(x, screen.left, right)),
            static_cast<int16_t>(std::clamp<int>(y, screen.top, bottom)) };
        return m_position;
    }

    CursorState state() const;
    // Drops what was loaded from an instance that has gone.
    void forgetInstance(HINSTANCE instance);
    void reset();

private:
    static bool resourceId(LPCSTR name, WORD& id);

    // Made before any code runs, so that asking for it tests no guard. It
    // holds handles only, so that at exit it frees only its storage.
    static constinit Cursors s_cursors;

    // What was loaded from an instance under a resource id, in the order
    // of the two.
    template<class Handle> struct Loaded {
        uint32_t instance = 0;
        WORD id = 0;
        Handle handle = nullptr;
    };
    template<class Handle> using LoadedList = std::vector<Loaded<Handle>>;
    template<class Handle> static Handle* findLoaded(LoadedList<Handle>& list, uint32_t instance, WORD id);
    template<class Handle> static void keepLoaded(LoadedList<Handle>& list, uint32_t instance, WORD id, Handle handle);

    LoadedList<HCURSOR> m_cursors;
    LoadedList<HICON> m_icons;
    HCURSOR m_current = nullptr;
    int m_showCount = 0;
    POINT m_position {};
};

}
