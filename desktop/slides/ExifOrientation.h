// How a camera says its photo is to be turned: the orientation tag of the
// Exif data in a JPEG file. Cameras store the pixels as the sensor saw
// them and leave the turning to the viewer.
#pragma once

#include "desktop/slides/SlidePage.h"

#include <cstdint>
#include <span>

namespace desktop::slides {

// The values of the tag: how row 0 and column 0 of the stored image lie
// when it is shown.
enum class Orientation {
    Normal = 1,
    Mirrored = 2,
    UpsideDown = 3,
    UpsideDownMirrored = 4,
    Transposed = 5, // rows become columns
    TurnedRight = 6, // shown turned a quarter clockwise
    Transversed = 7, // rows become columns, from the other corner
    TurnedLeft = 8,
};

// Normal when the file says nothing or something that makes no sense.
Orientation jpegOrientation(std::span<const uint8_t> jpeg);

// Whether width and height trade places when the image is shown.
bool swapsSides(Orientation orientation);

// The picture as it is to be shown.
Picture orient(const Picture& stored, Orientation orientation);

}
