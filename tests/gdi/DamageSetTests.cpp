/*
 * Checks how a damage set gathers changed rectangles within fixed screen bounds. Rectangles are
 * given as left, top, right, bottom, with the right and bottom edges outside. Each test adds
 * rectangles to a fresh set and compares what it then holds, sometimes exactly and in order,
 * sometimes through two helpers that check that the pieces are disjoint and that no added pixel is
 * lost.
 */
#include "platform/gdi/DamageSet.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

    bool pairwiseDisjoint(const std::vector<IntRect>& rects)
    {
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (!rects[i].intersected(rects[j]).isEmpty())
                    return false;
            }
        }
        return true;
    }

    // Subtracts each held rectangle from the wanted one; an empty remainder means they cover it
    // together, even when no single one does.
    bool covers(const std::vector<IntRect>& rects, const IntRect& rect)
    {
        Region left(rect);
        for (const IntRect& part : rects)
            left.subtract(part);
        return left.isEmpty();
    }

    TEST(DamageSet, KeepsEditsFarApartApart)
    {
        DamageSet damage({ 0, 0, 1920, 1080 });
        damage.add({ 10, 10, 20, 20 });
        damage.add({ 1800, 1000, 1810, 1012 });
        EXPECT_EQ(damage.rects(), (std::vector<IntRect> { { 10, 10, 20, 20 }, { 1800, 1000, 1810, 1012 } }));
    }

    TEST(DamageSet, MergesOverlapsIntoTheirBoundsUntilNoneOverlap)
    {
        DamageSet damage({ 0, 0, 100, 100 });
        damage.add({ 0, 0, 10, 10 });
        damage.add({ 20, 0, 30, 10 });
        damage.add({ 50, 50, 60, 60 });
        // Overlaps the first; its bounds with the first then reach the second.
        damage.add({ 5, 5, 25, 8 });
        // The new rectangle and the first give { 0, 0, 25, 10 }, which now overlaps the second and
        // grows to { 0, 0, 30, 10 }. Only the far one stays separate, so two are left.
        EXPECT_EQ(damage.rects().size(), 2u);
        EXPECT_TRUE(pairwiseDisjoint(damage.rects()));
        EXPECT_TRUE(covers(damage.rects(), { 0, 0, 30, 10 }));
        EXPECT_TRUE(covers(damage.rects(), { 50, 50, 60, 60 }));
        // Touching edges do not overlap.
        damage.add({ 60, 50, 70, 60 });
        EXPECT_EQ(damage.rects().size(), 3u);
    }

    // Drawing again within what was drawn last, or within an earlier
    // rectangle, leaves the same rectangles in the same order as merging
    // them in would.
    TEST(DamageSet, DrawingWithinWhatIsHeldChangesNothingButTheOrderAMergeGives)
    {
        const IntRect first { 0, 0, 10, 10 }, last { 50, 50, 70, 70 };
        DamageSet damage({ 0, 0, 100, 100 });
        for (const IntRect& rect : { first, last, IntRect { 55, 55, 60, 60 }, last })
            damage.add(rect);
        EXPECT_EQ(damage.rects(), (std::vector<IntRect> { first, last }));
        // Lies in first, not in the rectangle added last, so first moves to the end.
        damage.add({ 2, 2, 8, 8 });
        EXPECT_EQ(damage.rects(), (std::vector<IntRect> { last, first })) << "the rectangle it lies in moves last";
    }

    TEST(DamageSet, ClipsToItsBoundsAndDropsWhatLiesOutside)
    {
        DamageSet damage({ 0, 0, 64, 48 });
        damage.add({ -10, -10, 5, 5 });
        damage.add({ 60, 40, 200, 200 });
        damage.add({ 62, 44, 300, 300 }); // within the last once cut to the bounds
        damage.add({ 100, 100, 120, 120 });
        // Zero width, so nothing is added even though it lies within the bounds.
        damage.add({ 5, 5, 5, 20 });
        EXPECT_EQ(damage.rects(), (std::vector<IntRect> { { 0, 0, 5, 5 }, { 60, 40, 64, 48 } }));
    }

    TEST(DamageSet, AWholeScreenChangeLeavesOneRectangle)
    {
        DamageSet damage({ 0, 0, 64, 48 });
        damage.add({ 1, 1, 3, 3 });
        damage.add({ 40, 40, 44, 44 });
        // Cut to the bounds this is the whole screen, so it swallows the two small ones.
        damage.add({ -5, -5, 100, 100 });
        EXPECT_TRUE(damage.isWhole());
        EXPECT_EQ(damage.rects(), (std::vector<IntRect> { { 0, 0, 64, 48 } }));
        damage.add({ 3, 3, 9, 9 });
        EXPECT_TRUE(damage.isWhole());
    }

    TEST(DamageSet, ManyRectanglesMergeTheClosestKeepingEveryPixel)
    {
        DamageSet damage({ 0, 0, 1000, 1000 });
        std::vector<IntRect> added;
        for (int i = 0; i < 40; ++i) {
            // The steps scatter 8 by 8 squares: i = 10 gives x = 970 % 950 = 20 and y = 610. No
            // edge can pass 957, so none is clipped.
            IntRect rect { (i * 97) % 950, (i * 61) % 950, (i * 97) % 950 + 8, (i * 61) % 950 + 8 };
            added.push_back(rect);
            damage.add(rect);
            // Checked after each add, because the limit and disjointness must hold between merges
            // and not just at the end.
            ASSERT_LE(damage.rects().size(), DamageSet::MaxRects);
            ASSERT_TRUE(pairwiseDisjoint(damage.rects()));
        }
        for (const IntRect& rect : added)
            EXPECT_TRUE(covers(damage.rects(), rect));
    }

    TEST(DamageSet, TakingEmptiesIt)
    {
        DamageSet damage({ 0, 0, 10, 10 });
        damage.add({ 1, 1, 2, 2 });
        EXPECT_EQ(damage.take(), (std::vector<IntRect> { { 1, 1, 2, 2 } }));
        EXPECT_TRUE(damage.isEmpty());
        EXPECT_TRUE(damage.take().empty());
    }

}
}
