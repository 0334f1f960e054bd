// Where the screen goes on the host: the size the window opens with on a
// monitor, and where the screen lands in a window of any size.
#pragma once

#include "platform/gdi/Region.h"

#include <string>

namespace desktop {

struct WindowFit {
    int zoom = 1; // each virtual pixel as zoom x zoom host pixels, unless scaled down
    int width = 0; // the window's size in host pixels
    int height = 0;
    std::string note; // one line saying what changed from the request; empty when nothing did
};

// The window for a `screenWidth` x `screenHeight` screen asked for at
// `zoom` on a monitor of `monitorWidth` x `monitorHeight`: the zoom
// lowered until the window fits (down to 1), and a screen that is larger
// than the monitor even then scaled down to fit, its aspect kept.
WindowFit fitWindow(int screenWidth, int screenHeight, int zoom, int monitorWidth, int monitorHeight);

// The screen in a window: as large as fits, its aspect kept, centred.
class ScreenPlacement {
public:
    ScreenPlacement() = default;
    ScreenPlacement(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

    // Where the screen lands in the window, in host pixels.
    const gdi::IntRect& place() const { return m_place; }
    // Each virtual pixel shown as a whole number of host pixels each way.
    bool isIntegerScale() const;
    bool isUnscaled() const { return m_place.width() == m_screenWidth && m_place.height() == m_screenHeight; }

    // The host pixels that show the screen pixels of `area`, host pixel X
    // showing screen pixel (X - left) * screenWidth / placeWidth, rounded
    // down; so the areas of two screen rectangles never overlap.
    gdi::IntRect toWindow(const gdi::IntRect& area) const;
    // The screen pixel a host pixel shows, held to the screen.
    gdi::IntPoint toScreen(int windowX, int windowY) const;
    // The screen column or row that host column or row `offset` (from the
    // place's edge) shows.
    int screenColumnOf(int offset) const { return int(int64_t(offset) * m_screenWidth / m_place.width()); }
    int screenRowOf(int offset) const { return int(int64_t(offset) * m_screenHeight / m_place.height()); }

private:
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    gdi::IntRect m_place;
};

}
