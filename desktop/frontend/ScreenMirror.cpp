/*
 * Reads a frame's areas back from the screen into the mirror, then draws over each the part of the
 * software cursor inside it.
 */
#include "desktop/frontend/ScreenMirror.h"

#include "desktop/frontend/SoftwareCursor.h"
#include "platform/gdi/Display.h"

namespace desktop {

ScreenMirror::ScreenMirror(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_pixels(size_t(width) * height, 0)
{
}

void ScreenMirror::update(const Frame& frame, CursorDrawing drawing)
{
    for (const gdi::IntRect& area : frame.damage) {
        gdi::IntRect part = area.intersected(bounds());
        if (part.isEmpty())
            continue;
        // With m_width 800, a part at left 10, top 2 starts at index 2 * 800 + 10 = 1610.
        uint32_t* origin = &m_pixels[size_t(part.top) * m_width + part.left];
        gdi::readScreenRgb(part, origin, m_width);
        if (drawing == CursorDrawing::Software && frame.cursor.image)
            drawCursor(*frame.cursor.image, frame.cursor.x, frame.cursor.y, part, origin, m_width);
    }
}

}
