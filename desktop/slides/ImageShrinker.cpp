/*
 * Shrinks pixels in up to two steps. Where a side shrinks by four or more, blocks of pixels are
 * averaged first; stb's resampler then makes the exact target size from what is left. Both steps
 * average in linear light and hand on sRGB bytes, so the second can take the first's output or the
 * original pixels alike.
 */
#include "desktop/slides/ImageShrinker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stb_image_resize.h>
#include <vector>

namespace desktop::slides {

namespace {

    // The resampler's filters grow with the ratio it shrinks by; beyond
    // this, blocks of pixels are averaged first, so that an image a few
    // pixels wide and millions high costs no more than its pixels.
    constexpr double LargestResamplerRatio = 4.0;

    // Tables between sRGB bytes and 16-bit linear light. Averaging the bytes themselves would
    // darken fine detail: black and white side by side give 127 that way, but about 187 by their
    // light.
    struct LinearLight {
        std::array<uint16_t, 256> fromByte {};
        std::array<uint8_t, 4096> toByte {}; // by the top 12 bits of a linear value

        LinearLight()
        {
            for (int i = 0; i < 256; ++i) {
                double c = i / 255.0;
                double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
                fromByte[size_t(i)] = static_cast<uint16_t>(std::lround(linear * 65535.0));
            }
            for (int i = 0; i < 4096; ++i) {
                // Each entry stands for 16 neighbouring linear values, so it is worked out for the
                // middle of its interval.
                double linear = (i + 0.5) / 4096.0;
                double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
                toByte[size_t(i)] = static_cast<uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
            }
        }
    };

    const LinearLight& linearLight()
    {
        // Built on first use and shared from then on; the language makes this initialisation
        // happen once even with several threads.
        static const LinearLight tables;
        return tables;
    }

    // Leaves the resampler a ratio of about two to three: 1000 to 100 is a ratio of 10, so blocks
    // of 5 leave 200 to 100. `to` must be above zero.
    int blockFactor(int from, int to)
    {
        double ratio = double(from) / to;
        return ratio >= LargestResamplerRatio ? static_cast<int>(ratio / 2) : 1;
    }

    // The average in linear light of each block of `factorX` × `factorY`
    // pixels; blocks at the right and bottom edges may be smaller.
    std::vector<uint8_t> averageBlocks(
        const uint8_t* pixels, int width, int height, int factorX, int factorY, int& outWidth, int& outHeight)
    {
        const LinearLight& light = linearLight();
        // Rounded up so that no edge pixels are lost: width 10 by factor 4 makes three blocks, the
        // last two pixels wide.
        outWidth = (width + factorX - 1) / factorX;
        outHeight = (height + factorY - 1) / factorY;
        std::vector<uint8_t> out(size_t(outWidth) * size_t(outHeight) * 3);
        std::vector<uint64_t> sums(size_t(outWidth) * 3);
        for (int outY = 0; outY < outHeight; ++outY) {
            std::fill(sums.begin(), sums.end(), 0);
            const int firstRow = outY * factorY, lastRow = std::min(height, firstRow + factorY);
            for (int y = firstRow; y < lastRow; ++y) {
                const uint8_t* from = pixels + size_t(y) * size_t(width) * 3;
                for (int outX = 0; outX < outWidth; ++outX) {
                    uint64_t* sum = &sums[size_t(outX) * 3];
                    const int columns = std::min(factorX, width - outX * factorX);
                    for (int i = 0; i < columns; ++i, from += 3) {
                        sum[0] += light.fromByte[from[0]];
                        sum[1] += light.fromByte[from[1]];
                        sum[2] += light.fromByte[from[2]];
                    }
                }
            }
            uint8_t* to = out.data() + size_t(outY) * size_t(outWidth) * 3;
            for (int outX = 0; outX < outWidth; ++outX) {
                const uint64_t columns = uint64_t(std::min(width, (outX + 1) * factorX) - outX * factorX);
                // Edge blocks are divided by the pixels they really hold, which is never zero
                // because of the rounding up above.
                const uint64_t count = columns * uint64_t(lastRow - firstRow);
                for (int c = 0; c < 3; ++c) {
                    uint64_t linear = sums[size_t(outX) * 3 + size_t(c)] / count;
                    // An average is at most 65535, and 65535 >> 4 is 4095, the last entry.
                    to[size_t(outX) * 3 + size_t(c)] = light.toByte[linear >> 4];
                }
            }
        }
        return out;
    }

}

std::optional<Picture> shrinkPixels(const uint8_t* pixels, int width, int height, PixelSize target)
{
    std::vector<uint8_t> averaged;
    const int factorX = blockFactor(width, target.width);
    const int factorY = blockFactor(height, target.height);
    if (factorX > 1 || factorY > 1) {
        // The call also overwrites width and height with the size in blocks, which the resampler
        // must be given from here on. `averaged` is declared outside so that it outlives the
        // pointer into it.
        averaged = averageBlocks(pixels, width, height, factorX, factorY, width, height);
        pixels = averaged.data();
    }
    Picture picture(target.width, target.height);
    // The 0 says that the source rows are packed.
    if (!stbir_resize_uint8_srgb(pixels, width, height, 0, picture.row(0), target.width, target.height,
            static_cast<int>(picture.stride()), 3, STBIR_ALPHA_CHANNEL_NONE, 0))
        return std::nullopt;
    return picture;
}

}
