// BMP files, as Windows and most painting programs write them.
#pragma once

#include "desktop/slides/DecodedPixels.h"

#include <span>

namespace desktop::slides {

DecodeResult readBmp(std::span<const uint8_t> bytes);

}
