/*
 * Moves images between files and plain pixel arrays, so that pixels can be compared as 0x00RRGGBB
 * numbers. The PNG half leaves decoding and encoding to libpng and just packs or unpacks three
 * bytes per pixel. The BMP half parses the bytes itself: the reader checks sizes, copies header
 * fields, colour table and stored rows into a struct, and the pixel lookup later decodes one pixel
 * at a time from those rows. Readers report failure as an empty optional.
 */
#include "tests/desktop/ImageFiles.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <png.h>

namespace desktop::testing {

// An empty or inverted rectangle gives 0. The edges are not clipped, so the caller keeps them
// within the image.
int countPixels(const RgbImage& image, int left, int top, int right, int bottom, uint32_t rgb)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += image.at(x, y) == rgb;
    return n;
}

std::optional<RgbImage> readPng(const std::string& file)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return std::nullopt;
    // The format must be set before the buffer is sized, because PNG_IMAGE_SIZE derives the bytes
    // per pixel from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    RgbImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.pixels.resize(static_cast<size_t>(result.width) * result.height);
    for (size_t i = 0; i < result.pixels.size(); ++i)
        result.pixels[i] = (bytes[i * 3] << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2];
    return result;
}

bool writePng(const std::string& file, const RgbImage& source)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.width);
    image.height = static_cast<png_uint_32>(source.height);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes;
    for (uint32_t pixel : source.pixels) {
        bytes.push_back(static_cast<uint8_t>(pixel >> 16));
        bytes.push_back(static_cast<uint8_t>(pixel >> 8));
        bytes.push_back(static_cast<uint8_t>(pixel));
    }
    // A row stride of 0 tells libpng that the rows are packed without padding, which is how the
    // loop filled them.
    return png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr);
}

namespace {

    // Builds the value byte by byte, lowest first, so the host's byte order doesn't matter: bytes
    // 36 04 give 0x0436. The caller checks the bounds.
    template<class T> T little(const std::vector<uint8_t>& bytes, size_t offset)
    {
        T value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<T>(static_cast<T>(bytes[offset + i]) << (8 * i));
        return value;
    }

}

std::optional<BmpFile> readBmp(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that can't be opened yields no bytes and ends here too. Past this check, the fixed
    // header offsets below are within the buffer.
    if (bytes.size() < 54)
        return std::nullopt;
    BmpFile bmp;
    bmp.actualSize = bytes.size();
    bmp.type = little<uint16_t>(bytes, 0);
    bmp.fileSize = little<uint32_t>(bytes, 2);
    bmp.offBits = little<uint32_t>(bytes, 10);
    bmp.headerSize = little<uint32_t>(bytes, 14);
    bmp.width = little<int32_t>(bytes, 18);
    bmp.height = little<int32_t>(bytes, 22);
    bmp.planes = little<uint16_t>(bytes, 26);
    bmp.bitCount = little<uint16_t>(bytes, 28);
    bmp.compression = little<uint32_t>(bytes, 30);
    bmp.sizeImage = little<uint32_t>(bytes, 34);
    bmp.colorsUsed = little<uint32_t>(bytes, 46);
    // A zero count means the full palette: 8 bits give 256 entries, which with a 40-byte header
    // occupy bytes 54 to 1077.
    size_t colors = bmp.bitCount <= 8 ? (bmp.colorsUsed ? bmp.colorsUsed : 1u << bmp.bitCount) : 0;
    size_t tableStart = 14 + bmp.headerSize;
    if (tableStart + colors * 4 > bytes.size() || bmp.offBits > bytes.size())
        return std::nullopt;
    for (size_t i = 0; i < colors; ++i) {
        size_t at = tableStart + i * 4;
        bmp.colorTable.push_back((bytes[at + 2] << 16) | (bytes[at + 1] << 8) | bytes[at]);
    }
    bmp.bits.assign(bytes.begin() + bmp.offBits, bytes.end());
    return bmp;
}

uint32_t BmpFile::rgbAt(int x, int y) const
{
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, so the stride is 12.
    size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    // Stored rows run bottom-up, so y = 0 picks the last one. Here x and y must lie inside the
    // image, and height must be positive.
    const uint8_t* row = bits.data() + stride * static_cast<size_t>(height - 1 - y);
    switch (bitCount) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1. An index beyond the
        // table throws through at().
        return colorTable.at((row[x / 8] >> (7 - x % 8)) & 1);
    case 4:
        return colorTable.at((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
    case 8:
        return colorTable.at(row[x]);
    case 16: {
        uint16_t value = static_cast<uint16_t>(row[x * 2] | (row[x * 2 + 1] << 8));
        // Repeating the top bits at the bottom stretches 0..31 over the full 0..255: 31 becomes
        // 255 and 16 becomes 132.
        auto expand = [](uint32_t five) { return (five << 3) | (five >> 2); };
        return (expand((value >> 10) & 31) << 16) | (expand((value >> 5) & 31) << 8) | expand(value & 31);
    }
    case 24:
        return (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
    case 32:
        return (row[x * 4 + 2] << 16) | (row[x * 4 + 1] << 8) | row[x * 4];
    default:
        return 0;
    }
}

}
