// A packed DIB as the clipboard holds it (header, colour table, rows
// bottom-up), read into plain pixels for the host, or wrapped as a bitmap
// file. The block may come from any program of the session, so its header
// is checked against its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace desktop {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb; // 0x00RRGGBB, rows top-down
};

// Nothing when the bytes do not hold a whole uncompressed DIB.
std::optional<Pixels> pixelsOfPackedDib(const uint8_t* bytes, size_t size);

// The DIB as a .bmp file: a file header before the block's header, colour
// table and rows, kept at their own depth. Nothing when the bytes do not
// hold a whole uncompressed DIB.
std::optional<std::vector<uint8_t>> bitmapFileOfPackedDib(const uint8_t* bytes, size_t size);

}
