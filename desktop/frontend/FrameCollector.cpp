/*
 * Merges the graphics layer's recorded damage and the cursor's changes into one pending set, which
 * starts as the whole screen and leaves with the cursor as a Frame.
 */
#include "desktop/frontend/FrameCollector.h"

#include "desktop/frontend/SoftwareCursor.h"
#include "platform/gdi/Display.h"
#include "platform/user/Session.h"

namespace desktop {

namespace {

    gdi::IntRect placeOf(const FrameCursor& cursor)
    {
        return cursor.image ? cursorBounds(*cursor.image, cursor.x, cursor.y) : gdi::IntRect {};
    }

}

FrameCollector::FrameCollector(int width, int height, CursorDrawing drawing)
    : m_damage({ 0, 0, width, height })
    , m_drawing(drawing)
{
    m_damage.addWhole();
}

void FrameCollector::collect()
{
    for (const gdi::IntRect& rect : gdi::takeScreenDamage())
        m_damage.add(rect);
    user::CursorState state = user::cursorState();
    FrameCursor now { state.visible ? state.image : nullptr, state.x, state.y };
    if (now == m_cursor)
        return;
    if (m_drawing == CursorDrawing::Software) {
        // A cursor moving from (10, 10) to (50, 10) damages both places: the old to restore the
        // picture beneath, the new to draw it.
        m_damage.add(placeOf(m_cursor));
        m_damage.add(placeOf(now));
    }
    m_cursor = now;
}

Frame FrameCollector::take()
{
    return { m_damage.take(), m_cursor };
}

}
