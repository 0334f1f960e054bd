// The parts of a window that the system draws and answers for: borders,
// dialog and sizing frames, the caption with its boxes, the window scroll
// bars' place, and minimised windows drawn as icons.
#pragma once

#include "platform/user/Window.h"

#include <cstring>

namespace user {

struct FrameLayout {
    int frame = 0; // width of the border, dialog frame or sizing frame
    bool sizing = false;
    bool dialogFrame = false;
    bool caption = false;
    gdi::IntRect captionBar; // window coordinates
    gdi::IntRect systemBox;
    gdi::IntRect minimizeBox;
    gdi::IntRect maximizeBox;
    gdi::IntRect client; // window coordinates
    gdi::IntRect verticalBar;
    gdi::IntRect horizontalBar;
};

class NonClient {
public:
    static FrameLayout layout(DWORD style, DWORD exStyle, int width, int height);
    // The default client rectangle for a window rectangle (any coordinates).
    static gdi::IntRect clientFor(DWORD style, DWORD exStyle, const gdi::IntRect& windowRect);
    static int hitTest(Window& window, POINT screenPoint);
    enum class Look { AsActivation, Active, Inactive };
    // `area` (window coordinates) limits the drawing to what of the frame
    // is to be drawn again; without it the whole frame.
    static void paint(Window& window, Look look = Look::AsActivation, const gdi::Region* area = nullptr)
    {
        // A window without a frame or scroll bars has nothing to draw
        // there, however often it is activated; that answer is made
        // before any call.
        if (window.iconic || hasFrame(window) || (window.style & (WS_HSCROLL | WS_VSCROLL)))
            paintIfShown(window, look, area);
    }
    // WM_NCPAINT's default: wParam 1 for the whole frame, else a region
    // handle in screen coordinates.
    static void paintFromMessage(Window& window, WPARAM wParam);

    // Where a minimised window stands: slot `slot` of the row along the
    // bottom of the screen.
    static gdi::IntRect iconSlotRect(int slot);
    static gdi::IntRect iconClientRect(); // within the slot
    static int freeIconSlot();

private:
    // Whether the window's rectangle holds more than its client area. A
    // window without a frame, as most that are activated over and over
    // are, has the same four sides for both; they are compared at once,
    // not side by side.
    static bool hasFrame(const Window& window)
    {
        static_assert(sizeof(gdi::IntRect) == 4 * sizeof(int32_t), "the four sides and nothing between them");
        return std::memcmp(&window.rect, &window.client, sizeof(gdi::IntRect)) != 0;
    }
    static void paintIfShown(Window& window, Look look, const gdi::Region* area);
    static void paintParts(Window& window, Look look, const gdi::Region* area);
    static void paintFrame(Window& window, HDC dc, bool active);
    static void paintIconic(Window& window, HDC dc, bool active);
};

// Fills a rectangle with a colour through a brush made for the purpose.
void fillSolid(HDC dc, const gdi::IntRect& rect, COLORREF color);

}
