/*
 * Gives capture tests two views of a picture file: its pixels as ImageMagick decodes them, and its
 * raw bytes with readers for little-endian fields. The first tells whether another program
 * understands the file, the second what exactly was written.
 */
#include "tests/program/capture/BitmapReader.h"

#include "tests/support/ToolOutput.h"

#include <fstream>
#include <iterator>

namespace orventest {

std::optional<RgbPicture> readWithImageMagick(const std::string& path)
{
    // Every channel as a byte, whatever the file's depth.
    std::optional<std::string> ppm = testsupport::runTool({ "/usr/bin/convert", path, "-depth", "8", "ppm:-" });
    if (!ppm)
        return std::nullopt;
    std::optional<testsupport::PpmImage> image = testsupport::PpmImage::parse(std::move(*ppm));
    if (!image)
        return std::nullopt;
    RgbPicture picture;
    picture.width = image->width();
    picture.height = image->height();
    // Rows are appended from the top, so pixel x, y ends up at y * width + x.
    picture.pixels.reserve(size_t(picture.width) * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(image->at(x, y));
    }
    return picture;
}

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t littleEndian32(const std::vector<uint8_t>& bytes, size_t offset)
{
    // A field past the end reads as 0, so a short file fails a comparison instead of reading out
    // of bounds.
    if (offset + 4 > bytes.size())
        return 0;
    // The bytes 78 56 34 12 give 0x12345678. The top byte is widened first, as shifting it by 24
    // could overflow an int.
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16)
        | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

uint16_t littleEndian16(const std::vector<uint8_t>& bytes, size_t offset)
{
    if (offset + 2 > bytes.size())
        return 0;
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

}
