// PNG files through libpng, converted to sRGB as the file's colour
// information says.
#pragma once

#include "desktop/slides/DecodedPixels.h"

#include <span>

namespace desktop::slides {

DecodeResult readPng(std::span<const uint8_t> bytes);

}
