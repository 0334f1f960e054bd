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

// A parked object leaves its handle stale and is no live object, yet stays
// in the table until it is opened again under a new handle, or until the
// table is cleared; the last generation of its slot is never parked.
TEST(HandleTable, AParkedObjectIsStaleUntilReopenedUnderANewHandle)
{
    struct Counted : HandleObject {
        explicit Counted(int& destroyed)
            : destroyed(destroyed)
        {
        }
        ~Counted() override { ++destroyed; }
        int& destroyed;
    };
    HandleTable& table = HandleTable::the();
    int destroyed = 0;
    const size_t live = table.liveCount(HandleKind::DC);
    uint32_t value = table.add(HandleKind::DC, std::make_unique<Counted>(destroyed));
    HandleObject* object = table.lookup(value, HandleKind::DC);
    EXPECT_FALSE(table.park(value, HandleKind::Pen));
    ASSERT_TRUE(table.park(value, HandleKind::DC));
    EXPECT_EQ(table.lookup(value, HandleKind::DC), nullptr);
    EXPECT_EQ(table.kindOf(value), HandleKind::None);
    EXPECT_EQ(table.liveCount(HandleKind::DC), live);
    EXPECT_FALSE(table.park(value, HandleKind::DC));
    EXPECT_FALSE(table.remove(value, HandleKind::DC));
    const uint32_t other = table.add(HandleKind::Pen, std::make_unique<HandleObject>());
    EXPECT_NE(other & 0xFFFFF, value & 0xFFFFF) << "a parked slot is not free";
    EXPECT_EQ(table.reopen(value, HandleKind::None), 0u);

    std::set<uint32_t> seen { value };
    bool parked = true;
    while (parked) {
        const uint32_t next = table.reopen(value, HandleKind::DC);
        ASSERT_NE(next, 0u);
        ASSERT_TRUE(seen.insert(next).second);
        EXPECT_EQ(table.reopen(value, HandleKind::DC), 0u) << "opened once only";
        EXPECT_EQ(table.lookup(next, HandleKind::DC), object);
        EXPECT_EQ(table.liveCount(HandleKind::DC), live + 1);
        value = next;
        parked = table.park(value, HandleKind::DC);
    }
    EXPECT_EQ(value >> 20, 0xFFFu) << "parked up to the slot's last generation";
    EXPECT_EQ(destroyed, 0);
    ASSERT_TRUE(table.remove(value, HandleKind::DC)) << "the last generation is removed";
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(table.remove(other, HandleKind::Pen));

    const uint32_t cleared = table.add(HandleKind::DC, std::make_unique<Counted>(destroyed));
    ASSERT_TRUE(table.park(cleared, HandleKind::DC));
    table.clear();
    EXPECT_EQ(destroyed, 2) << "clearing the table destroys what is parked";
    EXPECT_EQ(table.reopen(cleared, HandleKind::DC), 0u);
}

}
