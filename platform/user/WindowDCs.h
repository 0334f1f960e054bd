// The device contexts handed out for windows. Each one keeps the clipping
// of what is visible of its window; whenever windows move, show, hide or
// change places in the Z order, every live one is clipped anew. What is
// visible is worked out when a context first needs it (many, such as an
// erase that draws nothing, never do), from the windows as they are then.
#pragma once

#include "platform/user/Window.h"

#include <vector>

namespace user {

enum class DCArea {
    Client, // GetDC: the client area
    Whole, // GetWindowDC: the whole window
    Paint, // BeginPaint and erasing: the client area within an update region
    Frame, // drawing the frame: the whole window less its client area, within a region if given
    Screen, // GetDC(NULL) and the desktop's own: the whole screen, above every window
};

class WindowDCs {
public:
    // Asked for every context opened and closed, so it is inline.
    static WindowDCs& the()
    {
        static WindowDCs dcs;
        return dcs;
    }

    // `paintRegion` limits a Paint context (client coordinates), or a
    // Whole or Frame context (window coordinates).
    HDC open(Window& window, DCArea area, const gdi::Region* paintRegion = nullptr);
    bool close(HDC dc);
    // Closes `dc` if it is open for `window`: EndPaint's one search.
    bool closeFor(HDC dc, const Window& window);
    // Asked on every move of a window, mostly with no context open.
    void refreshAll()
    {
        if (!m_entries.empty())
            refreshOpen();
    }
    void closeAllOf(const Window& window);
    void closeAll();

private:
    struct Entry {
        // Provided, so that making one in place clears nothing twice.
        Entry() { }
        HDC dc = nullptr;
        WindowLink window;
        DCArea area = DCArea::Client;
        // The paint region of a limited context on the screen, placed for
        // the origin the context had when it was last clipped.
        gdi::Region limit;
        POINT limitOrigin {};
        bool limited = false;
    };
    // Where the logical origin of a context lies on the screen.
    static POINT originOf(const Window& window, DCArea area);
    // Places the limit for the origin; false when the window is gone.
    static bool geometry(Entry& entry, POINT& origin);
    // The context's source of its visible region.
    static gdi::Region visibleOf(HDC dc);
    // `limit` is on the screen.
    static gdi::Region visibleRegion(const Window& window, DCArea area, const gdi::Region* limit);
    void refreshOpen();
    void closeEntry(std::vector<Entry>::iterator entry);

    std::vector<Entry> m_entries;
};

}
