/*
 * Packs named blocks of data into one byte stream and unpacks them again. Both directions use the
 * same record layout, and the decoder checks every length against the bytes that remain before it
 * reads.
 */
#include "desktop/clipboard/ClipboardOffer.h"

#include <limits>

namespace desktop {

bool encodeOffer(const std::vector<OfferedType>& types, std::vector<uint8_t>& encoded)
{
    encoded.clear();
    for (const OfferedType& type : types) {
        // The lengths must fit their one-byte and four-byte fields. On failure `encoded` keeps the
        // records already written, so the caller must not use it.
        if (type.name.empty() || type.name.size() > 255 || type.data.size() > std::numeric_limits<uint32_t>::max())
            return false;
        encoded.push_back(uint8_t(type.name.size()));
        encoded.insert(encoded.end(), type.name.begin(), type.name.end());
        auto length = uint32_t(type.data.size());
        // Lowest byte first: a length of 0x0102 is written as 02 01 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            encoded.push_back(uint8_t(length >> shift));
        encoded.insert(encoded.end(), type.data.begin(), type.data.end());
    }
    return true;
}

std::optional<std::vector<OfferedType>> decodeOffer(const uint8_t* bytes, size_t size)
{
    std::vector<OfferedType> types;
    size_t at = 0;
    while (at < size) {
        size_t nameLength = bytes[at++];
        // `at` does not pass `size`, so the subtraction cannot wrap. The 4 covers the data length,
        // which is read without a further check.
        if (nameLength == 0 || size - at < nameLength + 4)
            return std::nullopt;
        OfferedType type;
        type.name.assign(reinterpret_cast<const char*>(bytes + at), nameLength);
        at += nameLength;
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= uint32_t(bytes[at++]) << (8 * i);
        if (size - at < length)
            return std::nullopt;
        type.data.assign(bytes + at, bytes + at + length);
        at += length;
        types.push_back(std::move(type));
    }
    if (types.empty())
        return std::nullopt;
    return types;
}

}
