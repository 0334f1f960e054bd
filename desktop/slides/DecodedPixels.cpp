/*
 * Words the refusal of image sizes that are empty or over the limit, and flattens four-byte pixels
 * into three-byte ones within one buffer.
 */
#include "desktop/slides/DecodedPixels.h"

namespace desktop::slides {

std::string sizeRefusal(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        return "The image has no pixels";
    if (width * height > MaxImagePixels)
        return "The image is too large (" + std::to_string(width) + " × " + std::to_string(height) + " pixels)";
    return {};
}

void composeOverBlack(uint8_t* bgra, size_t count)
{
    // The write never overtakes the read: triple i lies before quad i.
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* from = bgra + i * 4;
        const unsigned alpha = from[3];
        uint8_t* to = bgra + i * 3;
        // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100.
        for (int c = 0; c < 3; ++c)
            to[c] = static_cast<uint8_t>((from[c] * alpha + 127) / 255);
    }
}

}
