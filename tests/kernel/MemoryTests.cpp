/*
 * Exercises the global and local memory calls through the handles they return: allocate, lock to
 * get a pointer, unlock, resize, discard and free. The tests pin down the rules that tie these
 * calls together: sizes round up to 32 bytes, moveable blocks count their locks and fixed ones do
 * not, and a block that is locked can be neither freed nor, without leave, moved. Some tests also
 * compare the handle table's live count before and after, to show that freeing gives the handle
 * back.
 */
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"

#include <cstring>
#include <gtest/gtest.h>

using kernel::HandleKind;
using kernel::HandleTable;

namespace {

// One set of allocation flags and what two locks in a row must leave visible in GlobalFlags.
struct LockCase {
    const char* name;
    UINT flags;
    UINT lockCountAfterTwoLocks;
    UINT otherFlags; // what GlobalFlags reports besides the lock count
};

class GlobalLockCounts : public testing::TestWithParam<LockCase> { };

TEST_P(GlobalLockCounts, CountOnlyMoveableBlocks)
{
    const LockCase& c = GetParam();
    HGLOBAL mem = GlobalAlloc(c.flags, 100);
    ASSERT_NE(mem, nullptr);
    void* first = GlobalLock(mem);
    void* second = GlobalLock(mem);
    ASSERT_NE(first, nullptr);
    // Locking again only raises the count; the block must not move between two locks, or the first
    // pointer would dangle.
    EXPECT_EQ(first, second);
    EXPECT_EQ(GlobalFlags(mem) & GMEM_LOCKCOUNT, c.lockCountAfterTwoLocks);
    EXPECT_EQ(GlobalFlags(mem) & ~GMEM_LOCKCOUNT, c.otherFlags);
    EXPECT_EQ(GlobalUnlock(mem), c.lockCountAfterTwoLocks == 2 ? TRUE : FALSE); // still locked once
    EXPECT_EQ(GlobalUnlock(mem), FALSE);
    EXPECT_EQ(GlobalUnlock(mem), FALSE); // more unlocks than locks stay harmless
    EXPECT_EQ(GlobalFlags(mem) & GMEM_LOCKCOUNT, 0);
    EXPECT_EQ(GlobalFree(mem), nullptr);
}

// Only the discardable and share flags come back from GlobalFlags. GHND also asks for zeroed
// memory, but that is a request for the allocation and not a lasting property, so its expected
// value is 0.
INSTANTIATE_TEST_SUITE_P(Flags, GlobalLockCounts,
    testing::Values(LockCase { "Moveable", GMEM_MOVEABLE, 2, 0 }, LockCase { "Fixed", GMEM_FIXED, 0, 0 },
        LockCase { "Ghnd", GHND, 2, 0 }, LockCase { "Gptr", GPTR, 0, 0 },
        LockCase { "Discardable", GMEM_MOVEABLE | GMEM_DISCARDABLE, 2, GMEM_DISCARDABLE },
        LockCase { "DdeShare", GMEM_MOVEABLE | GMEM_DDESHARE, 2, GMEM_DDESHARE }),
    [](const auto& info) { return info.param.name; });

TEST(GlobalMemory, SizeIsRequestRoundedUpToTheGranule)
{
    // An exact multiple of 32 stays as it is and one byte more costs a whole granule: 65536 would
    // stay 65536, while 65537 becomes 65536 + 32 = 65568. The last case shows that the same
    // rounding holds far above 64 KB.
    struct Case {
        DWORD request;
        DWORD size;
    } cases[] = { { 1, 32 }, { 32, 32 }, { 33, 64 }, { 40, 64 }, { 65535, 65536 }, { 65537, 65568 },
        { 3 * 1024 * 1024 + 1, 3 * 1024 * 1024 + 32 } };
    for (const Case& c : cases) {
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, c.request);
        ASSERT_NE(mem, nullptr) << c.request;
        EXPECT_EQ(GlobalSize(mem), c.size) << c.request;
        GlobalFree(mem);
    }
}

TEST(GlobalMemory, ZeroInitAndReallocationKeepContents)
{
    HGLOBAL mem = GlobalAlloc(GHND, 64);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(mem));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(bytes[i], 0);
    std::memset(bytes, 0xAB, 64);
    GlobalUnlock(mem);

    // Shrunk in place, then grown again with GMEM_ZEROINIT: the bytes past
    // the old end read as zero, not as what they held before.
    ASSERT_EQ(GlobalReAlloc(mem, 10, 0), mem);
    EXPECT_EQ(GlobalSize(mem), 32);
    ASSERT_EQ(GlobalReAlloc(mem, 64, GMEM_ZEROINIT), mem);
    bytes = static_cast<unsigned char*>(GlobalLock(mem));
    // The request for 10 bytes was rounded up to 32, so bytes 0 to 31 were never given up and keep
    // their 0xAB. Only from byte 32 on is the memory new, and there it must be zero.
    EXPECT_EQ(bytes[31], 0xAB);
    EXPECT_EQ(bytes[32], 0);
    EXPECT_EQ(bytes[63], 0);
    GlobalUnlock(mem);

    // Growing far beyond the block moves it and keeps what it held.
    ASSERT_EQ(GlobalReAlloc(mem, 1 << 20, GMEM_MOVEABLE), mem);
    bytes = static_cast<unsigned char*>(GlobalLock(mem));
    EXPECT_EQ(bytes[0], 0xAB);
    EXPECT_EQ(bytes[31], 0xAB);
    // The added bytes must be zero here too, although this call does not pass GMEM_ZEROINIT.
    EXPECT_EQ(bytes[(1 << 20) - 1], 0);
    GlobalUnlock(mem);
    EXPECT_EQ(GlobalFree(mem), nullptr);
}

TEST(GlobalMemory, BlocksOfTensOfMegabytes)
{
    const DWORD size = 48u << 20;
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    ASSERT_NE(mem, nullptr);
    EXPECT_GE(GlobalSize(mem), size);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(mem));
    ASSERT_NE(bytes, nullptr);
    bytes[0] = 1;
    bytes[size - 1] = 2;
    GlobalUnlock(mem);
    // No GMEM_MOVEABLE is needed for growing from 48 to 64 MB, since the block is moveable and not
    // locked at this point. Checking the first and the last old byte shows that the whole content
    // came along.
    ASSERT_EQ(GlobalReAlloc(mem, size + (16u << 20), 0), mem);
    bytes = static_cast<unsigned char*>(GlobalLock(mem));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[size - 1], 2);
    GlobalUnlock(mem);
    EXPECT_EQ(GlobalFree(mem), nullptr);

    // Rounded up to 32 bytes this size would be 0x100000000, which a DWORD cannot hold. It has to
    // fail and not wrap around to a tiny block.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), nullptr);
}

TEST(GlobalMemory, LockedBlockMovesOnlyWhenTheCallerAllows)
{
    // Each case grows a block from 40 bytes to 100000. That needs a move, which is allowed if the
    // block is moveable and unlocked or if the call itself passes GMEM_MOVEABLE.
    struct Case {
        const char* name;
        UINT allocFlags;
        bool locked;
        UINT reallocFlags;
        bool succeeds;
    } cases[] = {
        { "unlocked moveable", GMEM_MOVEABLE, false, 0, true },
        { "locked moveable", GMEM_MOVEABLE, true, 0, false },
        { "locked moveable, GMEM_MOVEABLE", GMEM_MOVEABLE, true, GMEM_MOVEABLE, true },
        { "fixed", GMEM_FIXED, false, 0, false },
        { "fixed, GMEM_MOVEABLE", GMEM_FIXED, false, GMEM_MOVEABLE, true },
    };
    for (const Case& c : cases) {
        HGLOBAL mem = GlobalAlloc(c.allocFlags, 40);
        auto* before = static_cast<char*>(GlobalLock(mem));
        std::strcpy(before, "kept");
        if (!c.locked)
            GlobalUnlock(mem);
        EXPECT_EQ(GlobalReAlloc(mem, 100000, c.reallocFlags) == mem, c.succeeds) << c.name;
        // 100000 is already 3125 * 32, so it is not rounded further; a refused call leaves the 64
        // bytes that the request for 40 got.
        EXPECT_EQ(GlobalSize(mem), c.succeeds ? 100000u : 64u) << c.name;
        auto* after = static_cast<char*>(GlobalLock(mem));
        EXPECT_STREQ(after, "kept") << c.name;
        // The caller of a refused call may still hold the old pointer, so the block must be where
        // it was.
        if (!c.succeeds) {
            EXPECT_EQ(after, before) << c.name;
        }
        // The number of locks held differs by case, two for a moveable block that stayed locked
        // and none for a fixed one. GlobalUnlock returns TRUE while locks remain, so the loop
        // drops them all, without which GlobalFree would refuse.
        while (GlobalUnlock(mem)) { }
        EXPECT_EQ(GlobalFree(mem), nullptr) << c.name;
    }
}

TEST(GlobalMemory, FreeRefusesALockedBlockAndStaleHandlesFail)
{
    // Compared with a baseline and not with zero, so handles that were live before the test do not
    // matter.
    size_t live = HandleTable::the().liveCount(HandleKind::Global);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 100);
    ASSERT_NE(GlobalLock(mem), nullptr);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(mem), mem);
    EXPECT_NE(GlobalLock(mem), nullptr); // still there
    GlobalUnlock(mem);
    GlobalUnlock(mem);
    EXPECT_EQ(GlobalFree(mem), nullptr);
    EXPECT_EQ(HandleTable::the().liveCount(HandleKind::Global), live);

    // From here on the handle is stale, and each call reports that in its own way: null, FALSE, 0,
    // GMEM_INVALID_HANDLE, or the handle handed back.
    EXPECT_EQ(GlobalLock(mem), nullptr);
    EXPECT_EQ(GlobalUnlock(mem), FALSE);
    EXPECT_EQ(GlobalSize(mem), 0u);
    EXPECT_EQ(GlobalFlags(mem), GMEM_INVALID_HANDLE);
    EXPECT_EQ(GlobalReAlloc(mem, 10, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalFree(mem), mem);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);

    // A fixed block has no lock count, so locking it never keeps it.
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 10);
    GlobalLock(fixed);
    EXPECT_EQ(GlobalFree(fixed), nullptr);

    // A handle of another kind is refused, not misread.
    HLOCAL local = LocalAlloc(LMEM_MOVEABLE, 10);
    EXPECT_EQ(GlobalLock(local), nullptr);
    EXPECT_EQ(GlobalFree(local), local);
    EXPECT_NE(LocalLock(local), nullptr);
    LocalUnlock(local);
    EXPECT_EQ(LocalFree(local), nullptr);
}

TEST(GlobalMemory, DiscardAndRevive)
{
    // Zero bytes of moveable memory give a valid handle without a block, which counts as discarded
    // until a resize gives it memory.
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalLock(empty), nullptr);
    EXPECT_EQ(GlobalFlags(empty), GMEM_DISCARDED);
    ASSERT_EQ(GlobalReAlloc(empty, 50, GMEM_MOVEABLE), empty);
    EXPECT_EQ(GlobalSize(empty), 64u);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalUnlock(empty);
    GlobalFree(empty);

    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 100);
    EXPECT_EQ(GlobalDiscard(mem), nullptr); // not discardable
    // With GMEM_MODIFY only the attributes change and the size of 0 is ignored, so the block is
    // not discarded by this call.
    ASSERT_EQ(GlobalReAlloc(mem, 0, GMEM_MODIFY | GMEM_DISCARDABLE), mem);
    GlobalLock(mem);
    EXPECT_EQ(GlobalDiscard(mem), nullptr); // locked
    GlobalUnlock(mem);
    // Discarding drops the memory but keeps the handle, which therefore still has to be freed.
    EXPECT_EQ(GlobalDiscard(mem), mem);
    EXPECT_EQ(GlobalFlags(mem), GMEM_DISCARDABLE | GMEM_DISCARDED);
    EXPECT_EQ(GlobalSize(mem), 0u);
    EXPECT_EQ(GlobalLock(mem), nullptr);
    EXPECT_EQ(GlobalFree(mem), nullptr);
}

TEST(LocalMemory, BehavesLikeGlobalWithinItsSegment)
{
    size_t live = HandleTable::the().liveCount(HandleKind::Local);
    HLOCAL mem = LocalAlloc(LHND, 1028);
    ASSERT_NE(mem, nullptr);
    // The granule is 32 bytes here as well: 1028 becomes 33 * 32 = 1056, and 2000 below becomes 63
    // * 32 = 2016.
    EXPECT_EQ(LocalSize(mem), 1056);
    auto* bytes = static_cast<unsigned char*>(LocalLock(mem));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[1027], 0);
    EXPECT_EQ(LocalFlags(mem) & LMEM_LOCKCOUNT, 1);
    EXPECT_EQ(LocalFree(mem), mem);
    // FALSE means that the last lock is gone, not that the call failed.
    EXPECT_EQ(LocalUnlock(mem), FALSE);
    ASSERT_EQ(LocalReAlloc(mem, 2000, LMEM_MOVEABLE), mem);
    EXPECT_EQ(LocalSize(mem), 2016);
    EXPECT_EQ(LocalFree(mem), nullptr);
    EXPECT_EQ(LocalSize(mem), 0);
    EXPECT_EQ(LocalFlags(mem), LMEM_INVALID_HANDLE);
    EXPECT_EQ(HandleTable::the().liveCount(HandleKind::Local), live);

    // 0xFFFF would round up to 0x10000, more than a local block can have. 0xFFE0 is the largest
    // multiple of 32 below that and still succeeds.
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, 0xFFFF), nullptr);
    HLOCAL largest = LocalAlloc(LPTR, 0xFFE0);
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(LocalSize(largest), 0xFFE0);
    // The global calls see a handle of another kind and report no size.
    EXPECT_EQ(GlobalSize(largest), 0u);
    LocalFree(largest);
}

}
