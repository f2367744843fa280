// Strokes next to guiding stencils: a first point inside a guide moves to
// the nearest free edge (beside a ruler, to its nearer long side), and a
// segment crosses free space straight but follows a guide's edge.
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "stencils/CStencilGuide.h"
#include "stencils/CStencilView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A 100 x 100 edge map with a guide over the rectangle (full inside).
struct SGuideMap {
    std::unique_ptr<CImage8> image = std::make_unique<CImage8>(100, 100);
    CStencilView view{100, 100};

    explicit SGuideMap(const gCRect& guide)
    {
        CImNav8 nav(image.get());
        nav.Fill(0);
        for (int32_t y = guide.top; y < guide.bottom; ++y)
            for (int32_t x = guide.left; x < guide.right; ++x)
                nav.Row(y)[x] = 255;
    }
};

} // namespace

TEST(StencilGuide, FirstPointOnFreeGroundStaysAndInsideAGuideMovesToItsEdge)
{
    SGuideMap map(gCRect{40, 0, 60, 100});
    CImNav8 nav(map.image.get());
    CStencilGuide guide;
    gCRPoint free{20, 50};
    guide.FirstUnmaskedPoint(map.view, nav, {}, free, 0);
    EXPECT_FLOAT_EQ(free.x, 20);
    EXPECT_FLOAT_EQ(free.y, 50);

    // 3 pixels into the guide from its left side: back to just left of it.
    gCRPoint inside{43, 50};
    guide.FirstUnmaskedPoint(map.view, nav, {}, inside, 0);
    EXPECT_NEAR(inside.x, 39.5f, 0.6f);
    EXPECT_LT(inside.x, 40.0f);
    EXPECT_NEAR(inside.y, 50.0f, 0.6f);
    // From the right half, to the right side.
    gCRPoint right{57, 30};
    guide.FirstUnmaskedPoint(map.view, nav, {}, right, 1);
    EXPECT_GE(right.x, 59.5f);
    EXPECT_LT(right.x, 61.0f);
}

TEST(StencilGuide, FirstPointInARulerGoesToALongSideNotRoundItsEnd)
{
    // A lying ruler 60 long and 20 thick around (50, 50); its left end is
    // nearer the point than its sides are, but the ruler band forbids it.
    SGuideMap map(gCRect{20, 40, 80, 60});
    CImNav8 nav(map.image.get());
    CStencilGuide::SRuler ruler;
    ruler.rect = gCRect{10, 30, 90, 70}; // the widget, with its margins
    ruler.centre = {50, 50};
    ruler.halfLength = 30;
    ruler.thickness = 20;
    CStencilGuide guide;
    gCRPoint p{23, 48};
    guide.FirstUnmaskedPoint(map.view, nav, {ruler}, p, 0);
    EXPECT_LT(p.y, 40.0f);
    EXPECT_GT(p.y, 38.5f);
    EXPECT_NEAR(p.x, 23, 1.0f);
    EXPECT_FLOAT_EQ(CStencilGuide::DistSqToRulerEdge(ruler, {50, 45}, 1), 25.0f);
    EXPECT_FLOAT_EQ(CStencilGuide::DistSqToRulerEdge(ruler, {10, 45}, 1), -1.0f);
}

TEST(StencilGuide, FreeSegmentIsOnePointAndAnUnusedSlotIsRefused)
{
    SGuideMap map(gCRect{40, 0, 60, 100});
    CImNav8 nav(map.image.get());
    CStencilGuide guide;
    std::vector<gCRPoint> out;
    EXPECT_EQ(guide.PathUnmaskedPoints(map.view, nav, {}, {10, 10}, out, 0), 6);
    gCRPoint start{10, 50};
    guide.FirstUnmaskedPoint(map.view, nav, {}, start, 0);
    ASSERT_EQ(guide.PathUnmaskedPoints(map.view, nav, {}, {20, 70}, out, 0), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FLOAT_EQ(out[0].x, 20);
    EXPECT_FLOAT_EQ(out[0].y, 70);
    EXPECT_EQ(guide.PathUnmaskedPoints(map.view, nav, {}, {20, 70}, out, 3), 6);
}

TEST(StencilGuide, SegmentIntoAGuideSlidesAlongItsEdge)
{
    SGuideMap map(gCRect{40, 0, 60, 100});
    CImNav8 nav(map.image.get());
    CStencilGuide guide;
    gCRPoint start{38, 20};
    guide.FirstUnmaskedPoint(map.view, nav, {}, start, 0);
    // Toward a point deep inside the guide and lower down: the stroke runs
    // down the guide's left edge, one point per pixel, never inside.
    std::vector<gCRPoint> out;
    ASSERT_EQ(guide.PathUnmaskedPoints(map.view, nav, {}, {50, 60}, out, 0), 0);
    ASSERT_GT(out.size(), 20u);
    for (const gCRPoint& p : out) {
        EXPECT_LT(p.x, 40.0f);
        EXPECT_GT(p.x, 38.0f);
    }
    EXPECT_GT(out.back().y, 55.0f);
    // The next segment continues from the last edge point.
    std::vector<gCRPoint> more;
    ASSERT_EQ(guide.PathUnmaskedPoints(map.view, nav, {}, {50, 80}, more, 0), 0);
    ASSERT_FALSE(more.empty());
    EXPECT_GT(more.front().y, out.back().y);
}

TEST(StencilGuide, TweakUsesOnlyNeighboursThatExist)
{
    SGuideMap map(gCRect{98, 0, 100, 100});
    CImNav8 nav(map.image.get());
    gCRPoint p{97, 99};
    CStencilGuide::TweakOutlinePoint(p, nav);
    // Right neighbour inside (255 - 0 > 128): x = 97 + 1 - (255 - 128) / 256;
    // no row below and the row above level: y = 99 + (1 - 0) * 0.5.
    EXPECT_NEAR(p.x, 97 + 1 - 127.0f / 256, 1e-5f);
    EXPECT_NEAR(p.y, 99.5f, 1e-5f);
}
