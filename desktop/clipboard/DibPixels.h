// A packed DIB as the clipboard holds it (header, colour table, rows
// bottom-up), read into plain pixels for the host. The block may come from
// any program of the session, so its header is checked against its size.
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

}
