// What the session hands its clipboard helper: the types come back as they
// went in, and input cut anywhere is refused rather than read past.
#include "desktop/clipboard/ClipboardOffer.h"

#include <gtest/gtest.h>

namespace {

using desktop::decodeOffer;
using desktop::encodeOffer;
using desktop::OfferedType;

TEST(ClipboardOffer, GivesBackEveryTypeAndRefusesInputCutShort)
{
    std::vector<OfferedType> types { { "image/png", { 1, 2, 3 } }, { "image/bmp", {} },
        { std::string(255, 'x'), std::vector<uint8_t>(300, 7) } };
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(encodeOffer(types, encoded));
    auto decoded = decodeOffer(encoded.data(), encoded.size());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ((*decoded)[i].name, types[i].name);
        EXPECT_EQ((*decoded)[i].data, types[i].data);
    }
    // Every cut but those between two types.
    for (size_t size = 0; size < encoded.size(); ++size) {
        bool between = size == 1 + 9 + 4 + 3 || size == 2 * (1 + 9 + 4) + 3;
        EXPECT_EQ(decodeOffer(encoded.data(), size).has_value(), between) << size;
    }
}

TEST(ClipboardOffer, RefusesNamesItCannotCarry)
{
    std::vector<uint8_t> encoded;
    EXPECT_FALSE(encodeOffer({ { "", { 1 } } }, encoded));
    EXPECT_FALSE(encodeOffer({ { std::string(256, 'x'), { 1 } } }, encoded));
    const uint8_t nameless[] = { 0, 0, 0, 0, 0 };
    EXPECT_FALSE(decodeOffer(nameless, sizeof nameless));
}

}
