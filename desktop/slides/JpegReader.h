// JPEG files through libjpeg: baseline and progressive, grey, colour and
// the inverted CMYK that Adobe programs write.
#pragma once

#include "desktop/slides/DecodedPixels.h"

#include <span>

namespace desktop::slides {

DecodeResult readJpeg(std::span<const uint8_t> bytes);

}
