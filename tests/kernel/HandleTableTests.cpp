// Handle values: a stale handle is refused, and no value is handed out
// twice, however often objects come and go.
#include "platform/kernel/HandleTable.h"

#include <gtest/gtest.h>
#include <set>

using kernel::HandleKind;
using kernel::HandleObject;
using kernel::HandleTable;

namespace {

TEST(HandleTable, AValueIsNeverHandedOutAgain)
{
    HandleTable& table = HandleTable::the();
    uint32_t first = table.add(HandleKind::Pen, std::make_unique<HandleObject>());
    ASSERT_TRUE(table.remove(first, HandleKind::Pen));
    // Far more than one slot has generations for.
    std::set<uint32_t> seen { first };
    for (int i = 0; i < 20000; ++i) {
        uint32_t value = table.add(HandleKind::Pen, std::make_unique<HandleObject>());
        ASSERT_NE(value, 0u);
        ASSERT_TRUE(seen.insert(value).second) << "handed out again after " << i << " objects";
        EXPECT_EQ(table.lookup(first, HandleKind::Pen), nullptr) << "the first handle stays stale";
        ASSERT_TRUE(table.remove(value, HandleKind::Pen));
    }
    EXPECT_EQ(table.liveCount(HandleKind::Pen), 0u);
}

// A lookup answers only for the kind it asks and the generation in the
// value: never for slot 0, a slot past the table, a free slot or no kind.
TEST(HandleTable, ALookupAnswersOnlyForALiveSlotOfItsKindAndGeneration)
{
    HandleTable& table = HandleTable::the();
    const uint32_t value = table.add(HandleKind::Pen, std::make_unique<HandleObject>());
    const uint32_t nextGeneration = value + (1u << 20); // the same slot, a generation on
    EXPECT_NE(table.lookup(value, HandleKind::Pen), nullptr);
    EXPECT_EQ(table.kindOf(value), HandleKind::Pen);
    EXPECT_EQ(table.lookup(value, HandleKind::Brush), nullptr);
    EXPECT_EQ(table.lookup(value, HandleKind::None), nullptr);
    EXPECT_EQ(table.lookup(nextGeneration, HandleKind::Pen), nullptr);
    EXPECT_EQ(table.lookup(0, HandleKind::Pen), nullptr);
    EXPECT_EQ(table.lookup(0, HandleKind::None), nullptr);
    EXPECT_EQ(table.lookup(0xFFFFF, HandleKind::Pen), nullptr);
    EXPECT_EQ(table.kindOf(0), HandleKind::None);
    ASSERT_TRUE(table.remove(value, HandleKind::Pen));
    EXPECT_EQ(table.lookup(value, HandleKind::Pen), nullptr);
    EXPECT_EQ(table.kindOf(value), HandleKind::None);
    EXPECT_EQ(table.lookup(nextGeneration, HandleKind::None), nullptr) << "a free slot is of no kind";
    EXPECT_EQ(table.kindOf(nextGeneration), HandleKind::None);
    EXPECT_FALSE(table.remove(nextGeneration, HandleKind::None));
}

}
