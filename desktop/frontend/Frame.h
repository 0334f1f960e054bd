// One update of what the user sees: the areas of the screen whose picture
// changed since the last frame (the cursor's old and new places among
// them when it moved), and the cursor as it is now.
#pragma once

#include "platform/gdi/Region.h"
#include "platform/kernel/Module.h"

#include <vector>

namespace desktop {

// Who draws the mouse cursor: the front end into its picture, or the host
// (the real desktop's own pointer).
enum class CursorDrawing {
    Software,
    Host,
};

struct FrameCursor {
    const kernel::CursorImage* image = nullptr; // null while no cursor shows
    int x = 0; // the hot spot, in screen pixels
    int y = 0;
    bool operator==(const FrameCursor&) const = default;
};

struct Frame {
    std::vector<gdi::IntRect> damage; // disjoint, inside the screen
    FrameCursor cursor;
};

}
