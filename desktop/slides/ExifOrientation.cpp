/*
 * Finds the orientation a JPEG file carries and moves the pixels of a picture to match it. The
 * search walks the segments before the image data to the first Exif block, then the entries of the
 * first directory in the TIFF structure inside. Whatever is malformed or absent on the way ends as
 * Normal, so a caller needs no error path. Turning is a separate step, which works on a picture of
 * any size and so can follow the shrinking.
 */
#include "desktop/slides/ExifOrientation.h"

#include <cstring>
#include <optional>

namespace desktop::slides {

namespace {

    constexpr uint8_t MarkerStart = 0xFF;
    constexpr uint8_t StartOfImage = 0xD8, StartOfScan = 0xDA, EndOfImage = 0xD9, App1 = 0xE1;
    constexpr uint16_t OrientationTag = 0x0112, ShortType = 3;

    // Reads the numbers of a TIFF structure in its byte order, never past its end.
    class TiffReader {
    public:
        TiffReader(std::span<const uint8_t> bytes, bool bigEndian)
            : m_bytes(bytes)
            , m_bigEndian(bigEndian)
        {
        }

        std::optional<uint32_t> number(size_t at, int size) const
        {
            // The subtraction comes after the first test and so cannot wrap, whatever offset the
            // file gives.
            if (at > m_bytes.size() || m_bytes.size() - at < size_t(size))
                return std::nullopt;
            uint32_t value = 0;
            for (int i = 0; i < size; ++i) {
                // The most significant byte goes in first: 12 01 read little-endian and 01 12 read
                // big-endian both give 0x0112.
                uint8_t byte = m_bytes[at + size_t(m_bigEndian ? i : size - 1 - i)];
                value = value << 8 | byte;
            }
            return value;
        }

    private:
        std::span<const uint8_t> m_bytes;
        bool m_bigEndian;
    };

    std::optional<Orientation> orientationInTiff(std::span<const uint8_t> tiff)
    {
        // The header is two letters for the byte order, the number 42 and the four-byte offset of
        // the first directory.
        if (tiff.size() < 8)
            return std::nullopt;
        bool bigEndian;
        if (tiff[0] == 'I' && tiff[1] == 'I')
            bigEndian = false;
        else if (tiff[0] == 'M' && tiff[1] == 'M')
            bigEndian = true;
        else
            return std::nullopt;
        TiffReader reader(tiff, bigEndian);
        auto magic = reader.number(2, 2);
        auto directory = reader.number(4, 4);
        if (!magic || *magic != 42 || !directory)
            return std::nullopt;
        auto entries = reader.number(*directory, 2);
        if (!entries)
            return std::nullopt;
        // The count comes from the file and may be false; the loop ends at the first entry whose
        // tag lies past the end.
        for (uint32_t i = 0; i < *entries; ++i) {
            const size_t entry = size_t(*directory) + 2 + size_t(i) * 12;
            auto tag = reader.number(entry, 2);
            if (!tag)
                return std::nullopt;
            if (*tag != OrientationTag)
                continue;
            auto type = reader.number(entry + 2, 2);
            // A short sits in the first two bytes of the four-byte value field in either byte
            // order, so two bytes are read, not four.
            auto value = reader.number(entry + 8, 2);
            // The range check is what makes the cast below yield a named orientation.
            if (!type || *type != ShortType || !value || *value < 1 || *value > 8)
                return std::nullopt;
            return static_cast<Orientation>(*value);
        }
        return std::nullopt;
    }

    // Where stored pixel (x, y) goes in the picture shown, `width` and
    // `height` being the stored sides.
    void placeOf(Orientation orientation, int x, int y, int width, int height, int& toX, int& toY)
    {
        switch (orientation) {
        case Orientation::Normal:
            toX = x, toY = y;
            return;
        case Orientation::Mirrored:
            toX = width - 1 - x, toY = y;
            return;
        case Orientation::UpsideDown:
            toX = width - 1 - x, toY = height - 1 - y;
            return;
        case Orientation::UpsideDownMirrored:
            toX = x, toY = height - 1 - y;
            return;
        case Orientation::Transposed:
            toX = y, toY = x;
            return;
        case Orientation::TurnedRight:
            // Stored 4 × 3, the picture is shown 3 × 4: pixel (0, 0) goes to (2, 0), the top right
            // corner, and (3, 0) to (2, 3), below it.
            toX = height - 1 - y, toY = x;
            return;
        case Orientation::Transversed:
            toX = height - 1 - y, toY = width - 1 - x;
            return;
        case Orientation::TurnedLeft:
            toX = y, toY = width - 1 - x;
            return;
        }
        toX = x, toY = y;
    }

}

Orientation jpegOrientation(std::span<const uint8_t> jpeg)
{
    if (jpeg.size() < 4 || jpeg[0] != MarkerStart || jpeg[1] != StartOfImage)
        return Orientation::Normal;
    size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != MarkerStart)
            return Orientation::Normal;
        const uint8_t marker = jpeg[at + 1];
        // Fill bytes of 0xFF may precede a marker; stepping by one pairs the last of them with the
        // marker's code.
        if (marker == MarkerStart) {
            ++at;
            continue;
        }
        // Compressed data follows the start of scan, with no segment lengths to walk by.
        if (marker == StartOfScan || marker == EndOfImage)
            return Orientation::Normal;
        const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        // The length counts its own two bytes but not the marker: 16 means 14 bytes of content and
        // the next marker 18 bytes on. Below 2, the subtraction for the segment would wrap.
        if (length < 2 || jpeg.size() - (at + 2) < length)
            return Orientation::Normal;
        std::span<const uint8_t> segment = jpeg.subspan(at + 4, length - 2);
        static constexpr uint8_t exifHeader[] = { 'E', 'x', 'i', 'f', 0, 0 };
        // App1 segments carry other data too, such as XMP, so those without the Exif header are
        // passed over.
        if (marker == App1 && segment.size() >= sizeof exifHeader
            && std::memcmp(segment.data(), exifHeader, sizeof exifHeader) == 0)
            return orientationInTiff(segment.subspan(sizeof exifHeader)).value_or(Orientation::Normal);
        at += 2 + length;
    }
    return Orientation::Normal;
}

bool swapsSides(Orientation orientation)
{
    return orientation == Orientation::Transposed || orientation == Orientation::TurnedRight
        || orientation == Orientation::Transversed || orientation == Orientation::TurnedLeft;
}

Picture orient(const Picture& stored, Orientation orientation)
{
    const int width = stored.width(), height = stored.height();
    Picture shown = swapsSides(orientation) ? Picture(height, width) : Picture(width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = stored.row(y);
        for (int x = 0; x < width; ++x, from += 3) {
            int toX = 0, toY = 0;
            placeOf(orientation, x, y, width, height, toX, toY);
            std::memcpy(shown.row(toY) + size_t(toX) * 3, from, 3);
        }
    }
    return shown;
}

}
