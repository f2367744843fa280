#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "raster/C2DVectorMap.h"
#include "raster/CDistortion.h"

namespace {

using CPerspective = CDistortion::CPerspective;
using CBilinear = CDistortion::CBilinear;

void ExpectPoint(gCRPoint p, gCRPoint e, float tol = 1e-3f)
{
    EXPECT_NEAR(p.x, e.x, tol);
    EXPECT_NEAR(p.y, e.y, tol);
}

// Both mappings set up on the same corners and rectangle.
struct SMappings {
    CPerspective m_Perspective;
    CBilinear m_Bilinear;

    SMappings(const gCRPoint (&corners)[4], const gCRRect& rect)
    {
        m_Perspective.CreateMapping(corners, rect);
        m_Bilinear.CreateMapping(corners, rect);
    }
    const CDistortion::CDistortionBase* Each(int i) const
    {
        return i == 0 ? static_cast<const CDistortion::CDistortionBase*>(&m_Perspective) : &m_Bilinear;
    }
};

const gCRRect kRect{100, 50, 300, 150};
const gCRPoint kSquare[4] = {{10, 20}, {50, 20}, {50, 100}, {10, 100}};
const gCRPoint kQuad[4] = {{10, 10}, {90, 20}, {110, 95}, {0, 70}};

TEST(DistortionTest, RectangleIsPlainScaling)
{
    const SMappings m(kSquare, kRect);
    for (int i = 0; i < 2; ++i) {
        const auto* d = m.Each(i);
        for (gCRPoint q : {gCRPoint{10, 20}, gCRPoint{30, 60}, gCRPoint{45, 21}, gCRPoint{50, 100}}) {
            const gCRPoint r{100 + (q.x - 10) * 5, 50 + (q.y - 20) * 1.25f};
            ExpectPoint(d->Transform(q), r);
            ExpectPoint(d->Reverse(d->Transform(q)), q);
        }
    }
}

TEST(DistortionTest, CornersAndInsideRoundTrip)
{
    const SMappings m(kQuad, kRect);
    const gCRPoint rectCorners[4] = {{100, 50}, {300, 50}, {300, 150}, {100, 150}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto* d = m.Each(i);
        for (int k = 0; k < 4; ++k) {
            ExpectPoint(d->TransformUnclipped(kQuad[k]), rectCorners[k], 2e-3f);
            ExpectPoint(d->Reverse(rectCorners[k]), kQuad[k]);
        }
        for (gCRPoint q : {gCRPoint{50, 50}, gCRPoint{20, 60}, gCRPoint{95, 80}}) {
            const gCRPoint r = d->Transform(q);
            ASSERT_FALSE(CDistortion::IsNoPoint(r));
            ExpectPoint(d->Reverse(r), q);
        }
    }
}

// Rounding leaves corners a hair off the unit square (a = 0.99999988 for
// p2 of the first quad, -6e-9 for p3), some of them outside it; the clipped
// mappings still take every corner exactly onto its rectangle corner.
TEST(DistortionTest, EveryCornerMapsExactlyOntoItsRectangleCorner)
{
    const gCRPoint rectCorners[4] = {{100, 50}, {300, 50}, {300, 150}, {100, 150}};
    const gCRPoint quads[][4] = {
        {{10, 10}, {90, 20}, {110, 95}, {0, 70}},
        {{-3.3f, 7.1f}, {250.7f, -12.9f}, {301.1f, 410.3f}, {12.5f, 333.3f}},
        {{0.1f, 0.2f}, {0.9f, 0.3f}, {0.7f, 1.1f}, {0.2f, 0.8f}},
        {{500, 500}, {1500, 620}, {1400, 1800}, {420, 1300}},
    };
    for (const auto& quad : quads) {
        const SMappings m(quad, kRect);
        for (int i = 0; i < 2; ++i) {
            for (int k = 0; k < 4; ++k) {
                SCOPED_TRACE(testing::Message() << "mapping " << i << " corner " << k << " of " << quad[0].x);
                const gCRPoint r = m.Each(i)->Transform(quad[k]);
                EXPECT_EQ(r.x, rectCorners[k].x);
                EXPECT_EQ(r.y, rectCorners[k].y);
            }
        }
    }
}

TEST(DistortionTest, OutsidePointsHaveNoAnswer)
{
    const SMappings m(kQuad, kRect);
    for (gCRPoint q : {gCRPoint{9, 10}, gCRPoint{50, 13}, gCRPoint{115, 95}, gCRPoint{-100, 300}}) {
        EXPECT_TRUE(CDistortion::IsNoPoint(m.m_Perspective.Transform(q)));
        EXPECT_TRUE(CDistortion::IsNoPoint(m.m_Bilinear.Transform(q)));
    }
    // Unclipped, a point just left of p0 lands just left of the rectangle.
    const gCRPoint r = m.m_Perspective.TransformUnclipped({9, 10});
    EXPECT_LT(r.x, 100);
    EXPECT_GT(r.x, 90);
    EXPECT_FALSE(CDistortion::IsNoPoint(m.m_Bilinear.TransformUnclipped({9, 12})));
}

TEST(DistortionTest, ParallelogramTakesLinearBranch)
{
    const gCRPoint corners[4] = {{0, 0}, {10, 0}, {15, 10}, {5, 10}};
    CBilinear b;
    b.CreateMapping(corners, kRect);
    EXPECT_EQ(b.m_dAC, 0.0);
    ExpectPoint(b.Transform({7.5f, 5}), {200, 100});
    ExpectPoint(b.Transform({5, 10}), {100, 150});
    EXPECT_TRUE(CDistortion::IsNoPoint(b.Transform({-1, 5})));
}

// Corners a user can drag into place: on one line, all on one point, p2
// where the perspective terms divide by zero, or an empty rectangle.
TEST(DistortionTest, DegenerateCornersGiveNoAnswer)
{
    struct SCase {
        const char* m_pName;
        gCRPoint m_aCorners[4];
        gCRRect m_Rect;
    };
    const SCase cases[] = {
        {"collinear", {{0, 0}, {10, 0}, {30, 0}, {20, 0}}, kRect},
        {"one point", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, kRect},
        {"s2 zero", {{0, 0}, {10, 0}, {0, 10}, {0, 10}}, kRect},
        {"s2+t2=1", {{0, 0}, {10, 0}, {5, 5}, {0, 10}}, kRect},
    };
    for (const SCase& k : cases) {
        SCOPED_TRACE(k.m_pName);
        CPerspective p;
        p.CreateMapping(k.m_aCorners, k.m_Rect);
        for (gCRPoint q : {gCRPoint{3, 3}, gCRPoint{0, 0}}) {
            EXPECT_TRUE(CDistortion::IsNoPoint(p.Transform(q)));
            EXPECT_TRUE(CDistortion::IsNoPoint(p.TransformUnclipped(q)));
        }
        EXPECT_TRUE(CDistortion::IsNoPoint(p.Reverse({150, 100})));
    }
    // The bilinear patch of a line or a point has no inside; every answer
    // is the no-answer point or finite.
    for (const SCase& k : {cases[0], cases[1]}) {
        CBilinear b;
        b.CreateMapping(k.m_aCorners, k.m_Rect);
        for (gCRPoint q : {gCRPoint{3, 3}, gCRPoint{5, 5}, gCRPoint{0, 0}}) {
            for (gCRPoint r : {b.Transform(q), b.TransformUnclipped(q)})
                EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
        }
    }
    const gCRRect empty{10, 10, 10, 10};
    const SMappings m(kQuad, empty);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(CDistortion::IsNoPoint(m.Each(i)->Reverse({12, 12})));
}

// A 4 x 3 map with vector (x + 10 y, -x) at (x, y).
std::unique_ptr<C2DVectorMap> MakeMap()
{
    auto map = std::make_unique<C2DVectorMap>(4, 3);
    C2DVectorMapNav nav(map.get());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            nav.Row(y)[x] = gCRPoint{float(x + 10 * y), float(-x)};
    return map;
}

TEST(DistortionTest, VectorMapRoundTripAndSampling)
{
    auto map = MakeMap();
    EXPECT_EQ(map->BitsPerPixel(), 64);
    C2DVectorMapNav nav(map.get());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            ExpectPoint(nav.SubSample(float(x), float(y)), {float(x + 10 * y), float(-x)}, 0);
    struct SCase {
        gCRPoint m_At;
        gCRPoint m_Expect;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const SCase cases[] = {
        {{0.5f, 0.5f}, {5.5f, -0.5f}},     // mean of the four top-left vectors
        {{-5, -5}, {0, 0}},                // both clamped: the corner
        {{3, 1.5f}, {18, -3}},             // column W - 1 only, rows interpolated
        {{7, 1.25f}, {15.5f, -3}},         // clamped column, rows interpolated
        {{1.5f, -3}, {1.5f, -1.5f}},       // clamped row, columns interpolated
        {{-0.5f, 0}, {-0.5f, 0.5f}},       // truncation: a negative fraction
        {{1e30f, 1e30f}, {23, -3}},        // far out: the corner, no overflow
        {{inf, -inf}, {3, -3}},
    };
    for (const SCase& k : cases)
        ExpectPoint(nav.SubSample(k.m_At.x, k.m_At.y), k.m_Expect, 1e-5f);
}

TEST(DistortionTest, VectorMapRefusesBadSizes)
{
    for (auto [w, h] : {std::pair{-1, 4}, std::pair{4, -1}, std::pair{40000, 2}, std::pair{2, 40000}}) {
        C2DVectorMap map(w, h);
        EXPECT_FALSE(map.IsValid());
        C2DVectorMapNav nav(&map);
        EXPECT_EQ(nav.m_fLocked, 0);
        ExpectPoint(nav.SubSample(0, 0), {0, 0}, 0);
    }
    C2DVectorMap cleared(3, 2);
    ASSERT_TRUE(cleared.IsValid());
    C2DVectorMapNav nav(&cleared);
    ExpectPoint(nav.SubSample(1.5f, 0.5f), {0, 0}, 0);
    EXPECT_EQ(cleared.GetFromRes(1, nullptr, nullptr, 1.0f), kErrNotImplemented);
    EXPECT_EQ(cleared.GetFromRes(gCString(), nullptr, nullptr, 1.0f), kErrNotImplemented);
    EXPECT_TRUE(cleared.IsValid());
}

} // namespace
