#include "desktop/slides/BmpReader.h"

#include <cstdlib>
#include <memory>
#include <stb_image.h>

namespace desktop::slides {

namespace {

    constexpr uint32_t BmpRunLength8 = 1, BmpRunLength4 = 2;
    const char* const Damaged = "The BMP image is damaged or of a kind this viewer cannot read";

    struct StbFree {
        void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
    };

    uint32_t littleEndian(std::span<const uint8_t> bytes, size_t at, int size)
    {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | bytes[at + size_t(i)];
        return value;
    }

    // A BMP that is not run-length encoded stores its rows as they are
    // (the decoder reads every other kind of BMP that way too), so a file
    // too short for the rows it declares has been cut off, and decoding it
    // would invent the rest: millions of rows from a few bytes. The last
    // row may lack its padding, as some writers leave it out.
    bool holdsItsRows(std::span<const uint8_t> bmp)
    {
        constexpr size_t CoreHeaderEnd = 14 + 12, InfoHeaderEnd = 14 + 40;
        if (bmp.size() < CoreHeaderEnd)
            return true;
        const uint32_t headerSize = littleEndian(bmp, 14, 4);
        int64_t width = 0, height = 0;
        uint64_t bits = 0;
        if (headerSize == 12) {
            width = littleEndian(bmp, 18, 2);
            height = littleEndian(bmp, 20, 2);
            bits = littleEndian(bmp, 24, 2);
        } else if (headerSize >= 40) {
            if (bmp.size() < InfoHeaderEnd)
                return false;
            const uint32_t compression = littleEndian(bmp, 30, 4);
            if (compression == BmpRunLength8 || compression == BmpRunLength4)
                return true;
            width = std::abs(int64_t(int32_t(littleEndian(bmp, 18, 4))));
            height = std::abs(int64_t(int32_t(littleEndian(bmp, 22, 4))));
            bits = littleEndian(bmp, 28, 2);
        } else {
            return true;
        }
        if (width == 0 || height == 0 || bits == 0)
            return true;
        const uint64_t offset = littleEndian(bmp, 10, 4);
        const uint64_t rowBytes = (uint64_t(width) * bits + 7) / 8;
        const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
        return offset + stride * uint64_t(height - 1) + rowBytes <= bmp.size();
    }

    // The header sizes of the BMP versions: the decoder takes a file with
    // any other for another format that has no signature of its own.
    bool hasKnownHeader(std::span<const uint8_t> bmp)
    {
        if (bmp.size() < 18)
            return false;
        const uint32_t size = littleEndian(bmp, 14, 4);
        return size == 12 || size == 40 || size == 56 || size == 108 || size == 124;
    }

}

DecodeResult readBmp(std::span<const uint8_t> bytes)
{
    if (!hasKnownHeader(bytes))
        return DecodeResult::failed(Damaged);
    if (!holdsItsRows(bytes))
        return DecodeResult::failed("The BMP image is cut off");
    if (bytes.size() > size_t(INT32_MAX))
        return DecodeResult::failed("The file is too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, components = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &components))
        return DecodeResult::failed(Damaged);
    if (std::string refusal = sizeRefusal(width, height); !refusal.empty())
        return DecodeResult::failed(refusal);

    const int channels = components == 4 ? 4 : 3;
    int loadedWidth = 0, loadedHeight = 0;
    std::unique_ptr<unsigned char, StbFree> loaded(
        stbi_load_from_memory(data, length, &loadedWidth, &loadedHeight, &components, channels));
    if (!loaded || loadedWidth != width || loadedHeight != height)
        return DecodeResult::failed(Damaged);

    DecodedPixels pixels;
    pixels.width = width;
    pixels.height = height;
    const size_t count = size_t(width) * size_t(height);
    pixels.bgr.resize(count * 3);
    const unsigned char* from = loaded.get();
    for (size_t i = 0; i < count; ++i, from += channels) {
        const unsigned alpha = channels == 4 ? from[3] : 255;
        uint8_t* to = pixels.bgr.data() + i * 3;
        to[0] = static_cast<uint8_t>((from[2] * alpha + 127) / 255);
        to[1] = static_cast<uint8_t>((from[1] * alpha + 127) / 255);
        to[2] = static_cast<uint8_t>((from[0] * alpha + 127) / 255);
    }
    return { std::move(pixels), {} };
}

}
