// Turns pixel art into the images a module holds: a packed DIB of 4 bits
// a pixel with the standard colour table, and 32 x 32 cursors and icons
// with their masks.
#pragma once

#include "platform/kernel/Module.h"
#include "res/compiler/PixelArt.h"

#include <array>
#include <cstdint>
#include <vector>

namespace rc {

// The standard 16 colours as 0x00RRGGBB, by colour table index.
extern const std::array<uint32_t, 16> standardColors;

// Every picture of the file side by side, the first at the left.
std::vector<uint8_t> packedDibOf(const PixelArt& art);
kernel::CursorImage cursorOf(const PixelArt& art);
kernel::IconImage iconOf(const PixelArt& art);

}
