// Gathers what changed on the screen between frames: the damage the
// graphics layer recorded and the moves and changes of the cursor, whose
// old and new places join the damage so that a front end drawing it in
// software redraws just those.
#pragma once

#include "desktop/frontend/Frame.h"
#include "platform/gdi/DamageSet.h"

namespace desktop {

class FrameCollector {
public:
    // For a screen of `width` x `height`; the first frame shows all of it.
    // Where the host draws the cursor, its moves change no area.
    FrameCollector(int width, int height, CursorDrawing drawing = CursorDrawing::Software);

    // Takes the screen's damage and the cursor's state as they are now.
    void collect();
    bool hasChanges() const { return !m_damage.isEmpty(); }
    // What changed since the last take.
    Frame take();

private:
    gdi::DamageSet m_damage;
    FrameCursor m_cursor; // as the last collect found it
    CursorDrawing m_drawing;
};

}
