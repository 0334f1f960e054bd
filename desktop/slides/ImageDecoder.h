// Image files as pictures for the screen. The files come from outside, so
// nothing is decoded before its kind is known from its first bytes and its
// size has been checked, and each kind goes to the library that reads it
// best: libpng, libjpeg, and stb_image for BMP files.
#pragma once

#include "desktop/slides/DecodedPixels.h"
#include "desktop/slides/FolderListing.h"
#include "desktop/slides/SlidePage.h"

#include <cstdint>
#include <span>
#include <string>

namespace desktop::slides {

// Larger files are refused rather than read.
inline constexpr uintmax_t MaxImageFileBytes = uintmax_t(256) << 20;

// By the signature at the start: PNG, JPEG or BMP; None for anything else.
ImageKind imageKindOfContent(std::span<const uint8_t> bytes);

// The image in `bytes` as a page for `area`: shrunk to fit it with its
// shape kept (a smaller image is left as it is, the screen enlarges it),
// transparent parts over black. Anything that cannot be shown becomes a
// message page that names `name` and says why.
SlidePage decodeImage(std::span<const uint8_t> bytes, const std::string& name, PixelSize area);
SlidePage readImageFile(const std::string& path, const std::string& name, PixelSize area);

// The lines of a message page about a file that cannot be shown.
SlidePage cannotShow(const std::string& name, const std::string& reason);

}
