// Reading the session's shots back in the tests: PNG through libpng, and
// the headers and pixels of a BMP file as its format defines them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop::testing {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, rows top-down

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

std::optional<RgbImage> readPng(const std::string& file);
// How many pixels of the rectangle (right and bottom excluded) have the colour.
int countPixels(const RgbImage& image, int left, int top, int right, int bottom, uint32_t rgb);
bool writePng(const std::string& file, const RgbImage& image);

struct BmpFile {
    // BITMAPFILEHEADER
    uint16_t type = 0;
    uint32_t fileSize = 0;
    uint32_t offBits = 0;
    // BITMAPINFOHEADER
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> colorTable; // 0x00RRGGBB
    std::vector<uint8_t> bits; // the rows as stored, bottom-up
    size_t actualSize = 0; // bytes in the file

    // The pixel at x, y (top-down) as 0x00RRGGBB, through the colour table
    // up to 8 bits; 16 bits are 5-5-5.
    uint32_t rgbAt(int x, int y) const;
};

std::optional<BmpFile> readBmp(const std::string& file);

}
