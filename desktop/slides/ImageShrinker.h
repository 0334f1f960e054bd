// Shrinking a decoded image to the size it is shown at, whatever the
// ratio between the two.
#pragma once

#include "desktop/slides/SlidePage.h"

#include <cstdint>
#include <optional>

namespace desktop::slides {

// `pixels` are `width` × `height` packed blue, green, red triples, rows
// top-down; `target` is no larger either way. Null when memory runs out.
std::optional<Picture> shrinkPixels(const uint8_t* pixels, int width, int height, PixelSize target);

}
