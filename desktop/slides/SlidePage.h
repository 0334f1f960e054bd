// One page of a slide show as the viewer holds it: a picture ready for
// the screen, or lines of text that say why there is no picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace desktop::slides {

struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

// The largest size of the same shape as `image` that fits `area`, at
// least one pixel each way.
PixelSize fittedSize(PixelSize image, PixelSize area);

// Rows top-down of blue, green, red bytes, each row padded to four bytes:
// the layout of a top-down 24-bit DIB.
class Picture {
public:
    Picture() = default;
    Picture(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelSize size() const { return { m_width, m_height }; }
    size_t stride() const { return m_stride; }
    const uint8_t* bits() const { return m_bits.data(); }
    uint8_t* row(int y) { return m_bits.data() + m_stride * size_t(y); }
    const uint8_t* row(int y) const { return m_bits.data() + m_stride * size_t(y); }

    void setPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue);
    // 0x00RRGGBB
    uint32_t pixel(int x, int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    size_t m_stride = 0;
    std::vector<uint8_t> m_bits;
};

struct SlidePage {
    Picture picture; // empty for a message page
    std::vector<std::string> message;

    bool isMessage() const { return picture.width() == 0; }
    static SlidePage ofPicture(Picture picture);
    static SlidePage ofMessage(std::vector<std::string> lines);
};

}
