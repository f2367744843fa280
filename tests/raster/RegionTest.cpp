/*
 * Tests a region kept as a list of disjoint rectangles with a bounding box, where right and bottom
 * edges are exclusive. Small cases pin the exact pieces and their order in m_aRects, because
 * cutting one rectangle around another can be done in several ways. The random test ignores how
 * the area is cut and compares it with a cell grid: Paint applies the same operation to the grid,
 * and Rasterise turns the region back into one.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/CRegion.h"

namespace {

// Cells are indexed without a bounds check, so regions and rectangles given to Rasterise or Paint
// must stay within 0 to 24.
constexpr int kGrid = 24;

using Bitmap = std::vector<int>;

// How many rectangles of the region cover each cell of a small grid; the
// region is sound when every count is 0 or 1.
Bitmap Rasterise(const CRegion& region)
{
    Bitmap cells(kGrid * kGrid, 0);
    for (int i = 0; i < region.m_aRects.GetSize(); ++i) {
        const gCRect& rc = region.m_aRects[i];
        // An empty rectangle would add no cells and so go unseen in the counts; it is checked for
        // separately.
        EXPECT_FALSE(CRegion::IsEmptyRect(rc));
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                ++cells[y * kGrid + x];
    }
    return cells;
}

// Sets cells where Rasterise counts them. An area covered twice thus gives 2 against a painted 1,
// and the comparison fails.
void Paint(Bitmap& cells, const gCRect& rc, int v)
{
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            cells[y * kGrid + x] = v;
}

void ExpectRects(const CRegion& region, const std::vector<gCRect>& expected)
{
    // Fatal, because the loop below indexes the region by the expected length.
    ASSERT_EQ(region.m_aRects.GetSize(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const gCRect& r = region.m_aRects[int(i)];
        EXPECT_EQ(r.left, expected[i].left) << i;
        EXPECT_EQ(r.top, expected[i].top) << i;
        EXPECT_EQ(r.right, expected[i].right) << i;
        EXPECT_EQ(r.bottom, expected[i].bottom) << i;
    }
}

void ExpectBounds(const CRegion& region, gCRect b)
{
    EXPECT_EQ(region.m_rcBounds.left, b.left);
    EXPECT_EQ(region.m_rcBounds.top, b.top);
    EXPECT_EQ(region.m_rcBounds.right, b.right);
    EXPECT_EQ(region.m_rcBounds.bottom, b.bottom);
}

TEST(RegionTest, AddRectCutsTheNewRectangleAroundOldOnes)
{
    CRegion region(gCRect{5, 5, 15, 15});
    EXPECT_EQ(region.AddRect({0, 0, 10, 10}), 0);
    // The overlap is (5, 5) to (10, 10). The new rectangle keeps its full-width top strip and then
    // the part to the left, both appended after the old one.
    ExpectRects(region, {{5, 5, 15, 15}, {0, 0, 10, 5}, {0, 5, 5, 10}});
    ExpectBounds(region, {0, 0, 15, 15});

    // Inside an existing rectangle, or of zero area: nothing changes.
    EXPECT_EQ(region.AddRect({6, 6, 8, 8}), 0);
    EXPECT_EQ(region.AddRect({20, 20, 20, 30}), 0);
    EXPECT_EQ(region.m_aRects.GetSize(), 3);
    ExpectBounds(region, {0, 0, 15, 15});
}

TEST(RegionTest, AddRectCoveringOthersReplacesThem)
{
    CRegion region(gCRect{1, 1, 3, 3});
    region.AddRect({5, 5, 7, 7});
    region.AddRect({0, 0, 10, 10});
    ExpectRects(region, {{0, 0, 10, 10}});
}

TEST(RegionTest, RemovingTheMiddleLeavesFourPiecesInOrder)
{
    CRegion region(gCRect{0, 0, 10, 10});
    region.AddRect({20, 0, 22, 2});
    EXPECT_EQ(region.RemoveRect({3, 3, 6, 6}), 0);
    // The top piece takes over the slot of the cut rectangle, while bottom, left and right go to
    // the end in that order. The untouched rectangle stays at index 1. The areas 30 + 40 + 9 + 12
    // make 100 - 9.
    ExpectRects(region, {{0, 0, 10, 3}, {20, 0, 22, 2}, {0, 6, 10, 10}, {0, 3, 3, 6}, {6, 3, 10, 6}});
    EXPECT_EQ(region.RemoveRect({0, 0, 0, 5}), 0);
    EXPECT_EQ(region.m_aRects.GetSize(), 5);
    region.RemoveRect({19, -1, 23, 3});
    // Removing the outlying rectangle must shrink the bounds again, from a right edge of 22 to 10.
    ExpectBounds(region, {0, 0, 10, 10});
}

TEST(RegionTest, IntersectRect)
{
    CRegion region(gCRect{0, 0, 10, 10});
    // 0 is returned both here, with the region kept, and for the miss below, which empties it. The
    // return value alone does not tell the two apart.
    EXPECT_EQ(region.IntersectRect({5, 5, 5, 20}), 0);  // empty rectangle: unchanged
    EXPECT_EQ(region.m_aRects.GetSize(), 1);
    EXPECT_EQ(region.IntersectRect({4, 2, 20, 8}), 1);
    ExpectRects(region, {{4, 2, 10, 8}});
    ExpectBounds(region, {4, 2, 10, 8});
    EXPECT_EQ(region.IntersectRect({30, 30, 40, 40}), 0);  // a miss empties the list
    EXPECT_EQ(region.m_aRects.GetSize(), 0);
    ExpectBounds(region, {});
}

TEST(RegionTest, OffsetResetAndSubtractFromRect)
{
    CRegion empty;
    empty.Offset({3, 4});
    // Moving an empty region must leave its bounds at zero, not at (3, 4).
    ExpectBounds(empty, {});

    CRegion region(gCRect{1, 1, 4, 4});
    region.Offset({2, -1});
    ExpectRects(region, {{3, 0, 6, 3}});
    ExpectBounds(region, {3, 0, 6, 3});

    CRegion hole;
    // The region becomes the given rectangle less the other region. The notch touches only part of
    // the top edge, so the bounds remain the full rectangle.
    EXPECT_EQ(hole.SubtractFromRect(region, {0, 0, 8, 8}), 0);
    Bitmap expected(kGrid * kGrid, 0);
    Paint(expected, {0, 0, 8, 8}, 1);
    Paint(expected, {3, 0, 6, 3}, 0);
    EXPECT_EQ(Rasterise(hole), expected);
    ExpectBounds(hole, {0, 0, 8, 8});

    hole.Reset();
    ExpectBounds(hole, {});
    EXPECT_EQ(hole.m_aRects.GetSize(), 0);
}

// Random sequences of every operation against a bitmap: the rectangles
// stay disjoint and cover exactly the area the bitmap holds.
TEST(RegionTest, RandomOperationsMatchABitmap)
{
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> coord(0, kGrid);
    const auto randomRect = [&] {
        // Sorting the coordinates rules out inverted rectangles, but two equal ones still give an
        // empty rectangle, so the operations meet that case too.
        int l = coord(rng), r = coord(rng), t = coord(rng), b = coord(rng);
        return gCRect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
    };
    for (int run = 0; run < 40; ++run) {
        CRegion region;
        Bitmap oracle(kGrid * kGrid, 0);
        for (int step = 0; step < 30; ++step) {
            const gCRect rc = randomRect();
            // Half of the steps add and half remove, the latter shared between RemoveRect and
            // Subtract, so that area builds up for the cuts to work on.
            switch (rng() % 4) {
            case 0:
            case 1:
                ASSERT_EQ(region.AddRect(rc), 0);
                Paint(oracle, rc, 1);
                break;
            case 2:
                ASSERT_EQ(region.RemoveRect(rc), 0);
                Paint(oracle, rc, 0);
                break;
            default: {
                CRegion other(rc);
                ASSERT_EQ(region.Subtract(other), 0);
                Paint(oracle, rc, 0);
                break;
            }
            }
            ASSERT_EQ(Rasterise(region), oracle) << "run " << run << " step " << step;
        }
        const gCRect clip = randomRect();
        region.IntersectRect(clip);
        Bitmap clipped(kGrid * kGrid, 0);
        for (int y = clip.top; y < clip.bottom; ++y)
            for (int x = clip.left; x < clip.right; ++x)
                clipped[y * kGrid + x] = oracle[y * kGrid + x];
        // An empty clip leaves the region unchanged, whereas the clipped grid would be blank, so
        // the two are not comparable then.
        if (!CRegion::IsEmptyRect(clip)) {
            ASSERT_EQ(Rasterise(region), clipped);
        }
    }
}

} // namespace
