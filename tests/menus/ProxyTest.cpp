// The line, polygon and ellipse proxies: the chain and the ellipse kept,
// invalidated where they change and drawn over the canvas.
#include "menus/CursorTestKit.h"
#include "raster/CImNav.h"
#include <cmath>

namespace {

using M = CPV2CursorManager;

// Pixels that no longer have this value count as drawn, so a proxy painted in exactly this grey
// would go unnoticed.
constexpr uint32_t kBackground = 0xFF808080;

class ProxyTest : public CursorTest {
protected:
    void SetUp() override
    {
        CursorTest::SetUp();
        // The selection tool's shapes have no head to outline.
        UseTool(M::kToolSelection).m_rHead = 0.1f;
    }
    // Whether the invalidated rectangles cover the segment from a to b.
    bool CoversSegment(gCRPoint a, gCRPoint b) const
    {
        // Samples 17 points, both ends included. From (50, 50) to (150, 80) they lie 6.25 by 1.875
        // apart, so a gap narrower than that can go unseen.
        for (int i = 0; i <= 16; ++i) {
            const float t = float(i) / 16;
            if (!m_Widget.Covers(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)))
                return false;
        }
        return true;
    }
    // The pixels changed along the segment from a to b, drawn into a fresh image.
    int DrawnAlong(gCRPoint a, gCRPoint b)
    {
        CImage image(400, 300);
        CImNav nav(&image);
        for (int32_t y = 0; y < 300; ++y)
            std::fill(nav.Row(y), nav.Row(y) + 400, CPixel(kBackground));
        // Draws whatever the manager shows at this moment. As the image is new each time, nothing
        // from an earlier call is counted.
        m_pCursors->RenderArea(gCRect{0, 0, 400, 300}, &image);
        int drawn = 0;
        // Takes 13 samples and leaves out both ends, where a neighbouring segment meets this one
        // and would be counted too. A result above 10 thus means that at least 11 of the 13 were
        // drawn.
        for (int i = 2; i <= 14; ++i) {
            const float t = float(i) / 16;
            const int32_t x = int32_t(std::lround(a.x + t * (b.x - a.x))), y = int32_t(std::lround(a.y + t * (b.y - a.y)));
            // The row below is checked as well, so a line rounded one pixel lower still counts.
            // The points therefore have to stay above the image's last row.
            drawn += nav.Row(y)[x].m_nValue != kBackground || nav.Row(y + 1)[x].m_nValue != kBackground;
        }
        return drawn;
    }
};

TEST_F(ProxyTest, ALineProxyOfOnePointBecomesTwoAndFollowsThePointer)
{
    ASSERT_EQ(m_pCursors->PrepareForLineProxy(gCRPoint{50, 50}), kErrNone);
    // The chain has only its start so far, so this call appends the pointer's place; later calls
    // move that second point.
    m_pCursors->RenderLineProxy(gCRPoint{150, 80}, 1);
    ASSERT_EQ(m_pCursors->LineProxy().GetSize(), 2);
    EXPECT_FLOAT_EQ(m_pCursors->LineProxy()[0].x, 50);
    EXPECT_FLOAT_EQ(m_pCursors->LineProxy()[1].x, 150);
    EXPECT_EQ(m_pCursors->Location().m_nKind, M::kKindLineProxy);
    EXPECT_TRUE(CoversSegment({50, 50}, {150, 80}));
    EXPECT_GT(m_Widget.m_nRedraws, 0);
    // The rubber band moves: its old and new places are both repainted.
    m_Widget.m_aRects.clear();
    m_pCursors->RenderLineProxy(gCRPoint{60, 200}, 0);
    EXPECT_TRUE(CoversSegment({50, 50}, {150, 80}));
    EXPECT_TRUE(CoversSegment({50, 50}, {60, 200}));
    // A place far from both lines stays untouched, so repainting the whole widget would not pass.
    EXPECT_FALSE(m_Widget.Covers(300, 250));
}

TEST_F(ProxyTest, MovingAMiddleVertexRepaintsBothOldAndBothNewSegments)
{
    const gCRPoint a{40, 40}, b{150, 60}, c{260, 40}, moved{160, 200};
    m_pCursors->PrepareForLineProxy(a);
    m_pCursors->AddLineProxyPoint(b, 0);
    m_pCursors->AddLineProxyPoint(c, 0);
    m_Widget.m_aRects.clear();
    m_pCursors->ChangeLineProxyPoint(1, moved, 0);
    // The middle vertex ends two segments, so a move touches four: the two it leaves and the two
    // it makes. Missing an old one would leave its line on the screen.
    for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{a, moved}, std::pair{moved, c}})
        EXPECT_TRUE(CoversSegment(p, q));
    // An index outside the chain changes nothing.
    m_pCursors->ChangeLineProxyPoint(3, gCRPoint{1, 1}, 0);
    // The chain has the indices 0 to 2, so 3 is the first one outside it; the last point must not
    // be moved in its place.
    EXPECT_FLOAT_EQ(m_pCursors->LineProxy()[2].x, c.x);
}

TEST_F(ProxyTest, ThePolygonProxyIsAnOpenChain)
{
    const gCRPoint a{50, 50}, b{250, 50}, c{150, 220};
    m_pCursors->PrepareForLineProxy(a);
    m_pCursors->AddLineProxyPoint(b, 0);
    m_pCursors->AddLineProxyPoint(c, 0);
    EXPECT_GT(DrawnAlong(a, b), 10);
    EXPECT_GT(DrawnAlong(b, c), 10);
    // No segment leads from the last point back to the first.
    EXPECT_EQ(DrawnAlong(c, a), 0);
    // Removed, it is neither kept nor drawn, and its segments are repainted.
    m_Widget.m_aRects.clear();
    m_pCursors->RemoveLineProxy(1);
    EXPECT_EQ(m_pCursors->LineProxy().GetSize(), 0);
    EXPECT_TRUE(CoversSegment(a, b) && CoversSegment(b, c));
    EXPECT_EQ(DrawnAlong(a, b), 0);
}

TEST_F(ProxyTest, TheEllipseOfTwoCornersHasHalfSidesOfAtLeast2AndLiesAlongItsLongerSide)
{
    // The centre is the middle of the corners, the half sides are raised to at least 2, and each
    // radius is a half side divided by 0.9. The corners (10, 10) and (14, 40) give half sides of 2
    // and 15 around (12, 25). The longer always goes into m_rRadius, so this tall ellipse gets 15
    // / 0.9 and a quarter turn. The third case gives its corners from right to left, so their
    // order must not matter.
    struct SCase {
        gCRPoint c1, c2;
        float x, y, radius, radius2, rotation;
    } cases[] = {
        {{10, 10}, {14, 14}, 12, 12, 2 / 0.9f, 2 / 0.9f, 0},
        {{10, 10}, {10, 10}, 10, 10, 2 / 0.9f, 2 / 0.9f, 0},
        {{30, 10}, {10, 14}, 20, 12, 10 / 0.9f, 2 / 0.9f, 0},
        {{10, 10}, {14, 40}, 12, 25, 15 / 0.9f, 2 / 0.9f, 1.5707964f},
    };
    for (const SCase& c : cases) {
        M::CLocationData location;
        M::EllipseFromCorners(c.c1, c.c2, location);
        EXPECT_FLOAT_EQ(location.m_Point.x, c.x);
        EXPECT_FLOAT_EQ(location.m_Point.y, c.y);
        EXPECT_FLOAT_EQ(location.m_rRadius, c.radius);
        EXPECT_FLOAT_EQ(location.m_rRadius2, c.radius2);
        EXPECT_FLOAT_EQ(location.m_rRotation, c.rotation);
        EXPECT_EQ(location.m_nKind, M::kKindEllipseProxy);
    }
}

TEST_F(ProxyTest, TheEllipseProxyRepaintsOnlyWhenItsCornersMoveAndGoesWhenRemoved)
{
    m_pCursors->RenderCircleProxy(gCRPoint{100, 80}, gCRPoint{300, 200}, 0);
    EXPECT_EQ(m_pCursors->Location().m_nKind, M::kKindEllipseProxy);
    // The ellipse is centred on (200, 140) with half sides of 100 and 60, so this upright probe
    // crosses its top near y = 80.
    EXPECT_GT(DrawnAlong({200, 60}, {200, 100}), 0);
    m_Widget.m_aRects.clear();
    m_pCursors->RenderCircleProxy(gCRPoint{100, 80}, gCRPoint{300, 200}, 0);
    // The same corners again must not invalidate anything.
    EXPECT_TRUE(m_Widget.m_aRects.empty());
    m_pCursors->RenderCircleProxy(gCRPoint{100, 80}, gCRPoint{200, 150}, 0);
    // The right end of the old ellipse; the next check takes the right end of the new one, which
    // is centred on (150, 115) with a half width of 50.
    EXPECT_TRUE(m_Widget.Covers(300, 140));
    EXPECT_TRUE(m_Widget.Covers(200, 115));
    m_pCursors->RemoveCircleProxy(gCRPoint{100, 80}, gCRPoint{200, 150}, 0);
    EXPECT_EQ(m_pCursors->LineProxy().GetSize(), 0);
    // The probe crosses the place where the top of the second ellipse was, near (150, 80).
    EXPECT_EQ(DrawnAlong({150, 60}, {150, 100}), 0);
}

TEST_F(ProxyTest, AShownProxyOutlastsTheRolloverUntilItsOwnerRemovesIt)
{
    m_pCursors->SetCursorStyle(1);
    m_pCursors->PrepareForLineProxy(gCRPoint{50, 50});
    m_pCursors->RenderLineProxy(gCRPoint{200, 100}, 0);
    EXPECT_GT(DrawnAlong({50, 50}, {200, 100}), 10);
    // The selection tool has no outline: the rollover shows the precise
    // cursor and leaves the rubber band be.
    m_pCursors->Rollover(&m_Widget, nullptr, 1);
    // The rollover must not take the location over while a proxy is shown; only after
    // RemoveLineProxy does the next rollover replace it.
    EXPECT_EQ(m_pCursors->Location().m_nKind, M::kKindLineProxy);
    EXPECT_GT(DrawnAlong({50, 50}, {200, 100}), 10);
    m_pCursors->RemoveLineProxy(1);
    m_pCursors->Rollover(&m_Widget, nullptr, 1);
    EXPECT_NE(m_pCursors->Location().m_nKind, M::kKindLineProxy);
}

TEST(PlainCursorHostTest, KeepsTheProxysPointsWithoutDrawing)
{
    // This host is obtained without the fixture, and the test ends with its chain empty again.
    CCursorHost& plain = CCursorHost::Get();
    ASSERT_EQ(plain.PrepareForLineProxy(gCRPoint{1, 2}), kErrNone);
    plain.RenderLineProxy(gCRPoint{5, 6}, 1);
    plain.AddLineProxyPoint(gCRPoint{7, 8}, 1);
    plain.ChangeLineProxyPoint(0, gCRPoint{0, 0}, 1);
    ASSERT_EQ(plain.LineProxy().GetSize(), 3);
    EXPECT_FLOAT_EQ(plain.LineProxy()[0].x, 0);
    // The chain was (1, 2), (5, 6), (7, 8); changing index 0 leaves the other points alone.
    EXPECT_FLOAT_EQ(plain.LineProxy()[1].y, 6);
    plain.RemoveLineProxy(1);
    // After the removal there is no chain to extend, so a render without PrepareForLineProxy adds
    // no point.
    plain.RenderLineProxy(gCRPoint{5, 6}, 1);
    EXPECT_EQ(plain.LineProxy().GetSize(), 0);
    plain.RenderCircleProxy(gCRPoint{1, 1}, gCRPoint{9, 9}, 1);
    // An ellipse is kept in the same chain, as its two corners.
    EXPECT_EQ(plain.LineProxy().GetSize(), 2);
    plain.RemoveCircleProxy(gCRPoint{1, 1}, gCRPoint{9, 9}, 1);
    EXPECT_EQ(plain.LineProxy().GetSize(), 0);
}

} // namespace
