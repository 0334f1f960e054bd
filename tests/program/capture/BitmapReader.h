// Bitmap files read back by an independent reader: ImageMagick's convert
// turns them into plain RGB, which the tests compare with the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orventest {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Nothing when convert cannot read the file.
std::optional<RgbPicture> readWithImageMagick(const std::string& path);

// The file's bytes.
std::vector<uint8_t> fileBytes(const std::string& path);
uint32_t littleEndian32(const std::vector<uint8_t>& bytes, size_t offset);
uint16_t littleEndian16(const std::vector<uint8_t>& bytes, size_t offset);

}
