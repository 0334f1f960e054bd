// What the session hands to its clipboard helper: the picture in each type
// it offers, one after the other on the helper's standard input. Each type
// is a byte with the length of its name, the name, four bytes (little
// endian) with the length of the data, and the data; the end of the input
// ends the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct OfferedType {
    std::string name; // a MIME type, such as "image/png"
    std::vector<uint8_t> data;
};

// False when a name is empty or longer than 255 bytes, or data is 4 GiB or
// more.
bool encodeOffer(const std::vector<OfferedType>& types, std::vector<uint8_t>& encoded);

// Nothing when the bytes are cut short or name no type.
std::optional<std::vector<OfferedType>> decodeOffer(const uint8_t* bytes, size_t size);

}
