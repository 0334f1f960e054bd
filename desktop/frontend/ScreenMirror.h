// The picture a front end shows: a copy of the screen as 0x00RRGGBB
// values with the software cursor drawn in, brought up to date one frame
// at a time by reading back only the frame's areas.
#pragma once

#include "desktop/frontend/Frame.h"

#include <cstdint>
#include <vector>

namespace desktop {

class ScreenMirror {
public:
    ScreenMirror(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    gdi::IntRect bounds() const { return { 0, 0, m_width, m_height }; }
    // Pixels between the starts of two rows.
    int stride() const { return m_width; }
    const uint32_t* pixels() const { return m_pixels.data(); }
    const uint32_t* pixelAt(int x, int y) const { return &m_pixels[size_t(y) * m_width + x]; }

    // Reads the frame's areas from the screen and draws the cursor over
    // what of it lies in them; with no cursor drawn in software
    // (CursorDrawing::Host) the host shows its own.
    void update(const Frame& frame, CursorDrawing drawing = CursorDrawing::Software);

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
};

}
