// What the readers of image files hand on: the pixels of the whole image
// as stored, before it is fitted to the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop::slides {

// Larger images are refused rather than decoded.
inline constexpr int64_t MaxImagePixels = int64_t(64) << 20;

struct DecodedPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr; // packed blue, green, red triples, rows top-down, transparent parts over black
};

// The pixels, or why there are none, in words for the page that says so.
struct DecodeResult {
    std::optional<DecodedPixels> pixels;
    std::string reason;

    static DecodeResult failed(std::string reason) { return { std::nullopt, std::move(reason) }; }
};

// Empty when an image of this size may be decoded, else the reason it is not.
std::string sizeRefusal(int64_t width, int64_t height);

// Colour times coverage, in place: what each of `count` blue, green, red,
// alpha pixels looks like over black, packed into triples.
void composeOverBlack(uint8_t* bgra, size_t count);

}
