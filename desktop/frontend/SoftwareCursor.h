// The mouse cursor drawn over a copy of the screen on its way to the host,
// never into the framebuffer: shown pixel = (screen AND mask) XOR mask,
// with a set bit of the AND mask keeping the screen and a set bit of the
// XOR mask inverting it.
#pragma once

#include "platform/gdi/Region.h"
#include "platform/kernel/Module.h"

#include <cstdint>

namespace desktop {

constexpr int CursorSize = 32;

// The screen pixels the cursor covers with its hot spot at x, y.
gdi::IntRect cursorBounds(const kernel::CursorImage& image, int x, int y);

// Draws the cursor into `pixels`, which hold the screen area `area`
// (0x00RRGGBB, `stride` pixels a row).
void drawCursor(const kernel::CursorImage& image, int x, int y, const gdi::IntRect& area, uint32_t* pixels, int stride);

}
