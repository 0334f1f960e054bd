/*
 * Decodes a PNG held in memory with libpng's simplified API. readPng reads the header, refuses a
 * size before allocating for it, then reads four bytes a pixel and hands back three. A failure
 * comes back as a DecodeResult with its reason.
 */
#include "desktop/slides/PngReader.h"

#include <png.h>

namespace desktop::slides {

namespace {

    // Frees what libpng holds for the image however reading ends.
    class PngImage {
    public:
        // The begin call rejects a png_image whose version is not set.
        PngImage() { m_image.version = PNG_IMAGE_VERSION; }
        ~PngImage() { png_image_free(&m_image); }
        PngImage(const PngImage&) = delete;
        PngImage& operator=(const PngImage&) = delete;
        png_image* operator->() { return &m_image; }
        png_image* get() { return &m_image; }

    private:
        png_image m_image {};
    };

    const char* const Damaged = "The PNG image is damaged or of a kind this viewer cannot read";

}

DecodeResult readPng(std::span<const uint8_t> bytes)
{
    PngImage image;
    if (!png_image_begin_read_from_memory(image.get(), bytes.data(), bytes.size()))
        return DecodeResult::failed(Damaged);
    if (std::string refusal = sizeRefusal(image->width, image->height); !refusal.empty())
        return DecodeResult::failed(refusal);

    image->format = PNG_FORMAT_BGRA;
    DecodedPixels pixels;
    pixels.width = static_cast<int>(image->width);
    pixels.height = static_cast<int>(image->height);
    // Room for four bytes a pixel while reading, cut to three at the end: 100 by 50 pixels take
    // 20000 bytes here and 15000 after the last resize.
    pixels.bgr.resize(size_t(pixels.width) * size_t(pixels.height) * 4);
    // A row stride of 0 tells libpng that the rows follow one another without gaps.
    if (!png_image_finish_read(image.get(), nullptr, pixels.bgr.data(), 0, nullptr))
        return DecodeResult::failed(Damaged);
    const size_t count = size_t(pixels.width) * size_t(pixels.height);
    composeOverBlack(pixels.bgr.data(), count);
    pixels.bgr.resize(count * 3);
    return { std::move(pixels), {} };
}

}
