// A document's snapping: which drawing aids take part, which answer wins,
// the shift of a moved group, and sketch snapping through synthetic strokes.
#include "canvas/CCanvasSnap.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "documents/CDocument.h"
#include "tools/CToolBase.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using EKind = CDrawingAidSet::EKind;
using AxisFn = std::function<SAxisSnap(const gCRPoint&)>;
using PerspectiveFn = std::function<gCRPoint(const gCRPoint&, int32_t&)>;

// Aids whose geometry each test gives; they note every point they are asked.
class CTestAids : public CSnapAids {
public:
    // Notes the point before answering, so an empty list proves that the grid was not consulted.
    // With no function set, the point comes back where it was and with neither axis snapped.
    SAxisSnap GridSnap(const gCRPoint& point) override
    {
        m_aGridAsked.push_back(point);
        return m_Grid ? m_Grid(point) : SAxisSnap{point};
    }
    SAxisSnap GuideSnap(const gCRPoint& point) override
    {
        m_aGuideAsked.push_back(point);
        return m_Guides ? m_Guides(point) : SAxisSnap{point};
    }
    gCRPoint PerspectiveSnap(const gCRPoint& point, const CDrawingAidSet&, int32_t& count) override
    {
        // Each point is snapped with a cleared snap state.
        m_fStateClearedWhenAsked = m_fStateClearedWhenAsked && SnapState().aObject[0] == -1;
        // Dirties the state on purpose. The next question finds -1 again only if the document has
        // cleared it in between, and one miss keeps m_fStateClearedWhenAsked false for good.
        SnapState().aObject[0] = 3;
        // Starts at "no snap", so a test's function need only write the count when it hits.
        count = 0;
        return m_Perspective ? m_Perspective(point, count) : point;
    }
    int32_t SymmetryOn() const override { return m_fSymmetry; }
    int32_t InSegment(const gCRPoint& point) const override { return point.x < 32 ? 2 : 5; }
    int SymmetryToolDown(CCanvas*, CLayerNavs*, const CTabletPoint& pt, int32_t segment) override
    {
        m_aSymmetryCalls.push_back({'D', pt.x, pt.y, float(segment)});
        return kErrNone;
    }
    int SymmetryToolMove(CCanvas*, CLayerNavs*, const CTabletPoint& pt) override
    {
        m_aSymmetryCalls.push_back({'M', pt.x, pt.y, 0});
        return kErrNone;
    }
    int SymmetryMouseMove(CCanvas*, const CTabletPoint& pt) override
    {
        m_aSymmetryCalls.push_back({'H', pt.x, pt.y, 0});
        return kErrNone;
    }

    struct SCall {
        char kind;
        float x, y, extra;
    };
    AxisFn m_Grid, m_Guides;
    PerspectiveFn m_Perspective;
    std::vector<gCRPoint> m_aGridAsked, m_aGuideAsked;
    bool m_fStateClearedWhenAsked = true;
    int32_t m_fSymmetry = 0;
    std::vector<SCall> m_aSymmetryCalls;
};

// x onto multiples of the step when it is within the reach.
AxisFn SnapXTo(float step, float reach)
{
    return [step, reach](const gCRPoint& p) {
        // With step 10, x = 12 rounds to 10 and x = 18 to 20. Halves round away from zero, so 15
        // goes to 20.
        const float x = std::round(p.x / step) * step;
        // The reach is inclusive: with reach 2, x = 12 still snaps to 10. Beyond it the point is
        // returned unchanged and the axis is not flagged.
        const bool near = std::fabs(x - p.x) <= reach;
        return SAxisSnap{{near ? x : p.x, p.y}, near, 0};
    };
}

// y onto the line when it is within the reach.
AxisFn SnapYTo(float line, float reach)
{
    // Step, line and reach are captured by value, since the returned function is called long after
    // the arguments are gone.
    return [line, reach](const gCRPoint& p) {
        const bool near = std::fabs(line - p.y) <= reach;
        return SAxisSnap{{p.x, near ? line : p.y}, 0, near};
    };
}

// The same answer for every point.
AxisFn Always(SAxisSnap answer)
{
    return [answer](const gCRPoint&) { return answer; };
}

// A perspective snap of one point only.
PerspectiveFn PerspectiveAt(gCRPoint at, gCRPoint to, int32_t count)
{
    return [at, to, count](const gCRPoint& p, int32_t& n) {
        // An exact comparison is enough, as the tests pass the same literals through. For another
        // point the count keeps the 0 it was given.
        if (p.x != at.x || p.y != at.y)
            return p;
        // The tests use 1 for a perspective line and 2 for a perspective point.
        n = count;
        return to;
    };
}

class DocumentSnapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Document.Initialize(), kErrNone);
        auto aids = std::make_unique<CTestAids>();
        // The document owns the aids from the next line on; this pointer only looks into them. It
        // is renewed whenever SetUp runs, which one test does once per case.
        m_pAids = aids.get();
        m_Document.SetSnapAids(std::move(aids));
    }
    // The aid shown (or not) and snapping (or not), fully opaque.
    void Aid(EKind kind, int shown, int snaps, float opacity = 1.0f)
    {
        // Works on the live set of the kind, the one the document consults when it snaps.
        CDrawingAidSet& set = m_Document.Live(kind);
        set.SetVisible(shown);
        set.SetSnap(snaps);
        set.SetOpacity(opacity);
    }
    void AllAidsSnap()
    {
        for (EKind kind : {CDrawingAidSet::kGrid, CDrawingAidSet::kGuides, CDrawingAidSet::kPerspective})
            Aid(kind, 1, 1);
    }

    CDocument m_Document{nullptr};
    CTestAids* m_pAids = nullptr;
};

} // namespace

TEST_F(DocumentSnapTest, AnAidTakesPartOnlyWhenShownAndSnapping)
{
    struct SCase {
        int grid[2], guides[2], perspective[2];
        int active;
    };
    // Each pair is {shown, snaps}. The last case has both settings present, but spread over
    // different aids, and must still count as inactive.
    const SCase cases[] = {
        {{0, 0}, {0, 0}, {0, 0}, 0}, {{1, 0}, {0, 0}, {0, 0}, 0}, {{0, 1}, {0, 0}, {0, 0}, 0},
        {{1, 1}, {0, 0}, {0, 0}, 1}, {{0, 0}, {1, 1}, {0, 0}, 1}, {{0, 0}, {0, 0}, {1, 1}, 1},
        {{1, 0}, {0, 1}, {1, 0}, 0},
    };
    for (const SCase& c : cases) {
        Aid(CDrawingAidSet::kGrid, c.grid[0], c.grid[1]);
        Aid(CDrawingAidSet::kGuides, c.guides[0], c.guides[1]);
        Aid(CDrawingAidSet::kPerspective, c.perspective[0], c.perspective[1]);
        EXPECT_EQ(m_Document.SnapActive(), c.active) << c.grid[0] << c.grid[1] << c.guides[0] << c.guides[1];
    }
}

TEST_F(DocumentSnapTest, AShownGridThatDoesNotSnapLeavesPointsAlone)
{
    Aid(CDrawingAidSet::kGrid, 1, 0);
    // This grid would pull any point to the origin, so a wrongly consulted grid could not go
    // unnoticed.
    m_pAids->m_Grid = Always({{0, 0}, 1, 1});
    // Starts at -1 to show that GridSnap writes the 0 itself.
    int count = -1;
    const gCRPoint snapped = m_Document.GridSnap(gCRPoint{7.3f, 9.1f}, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(snapped.x, 7.3f);
    EXPECT_EQ(snapped.y, 9.1f);
    // The overload that moves the point in place has to respect the same setting as the one that
    // reports a count.
    gCRPoint moved{7.3f, 9.1f};
    m_Document.GridSnap(moved);
    EXPECT_EQ(moved.x, 7.3f);
    EXPECT_TRUE(m_pAids->m_aGridAsked.empty());
}

TEST_F(DocumentSnapTest, OnlyActiveAidsAreAskedAlongsideAnActiveOne)
{
    Aid(CDrawingAidSet::kGrid, 1, 0);
    Aid(CDrawingAidSet::kGuides, 1, 1);
    m_pAids->m_Grid = Always({{0, 0}, 1, 1});
    // y = 9.5 is half a pixel from the line at 10 and snaps. x keeps its 3 although the shown grid
    // would offer 0, because that grid does not snap.
    m_pAids->m_Guides = SnapYTo(10, 1);
    int count = 0;
    const gCRPoint snapped = m_Document.GridSnap(gCRPoint{3.0f, 9.5f}, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(snapped.x, 3.0f);
    EXPECT_EQ(snapped.y, 10.0f);
    EXPECT_TRUE(m_pAids->m_aGridAsked.empty());
}

TEST_F(DocumentSnapTest, GuidesCountForVisibilityOnlyWithALine)
{
    struct SCase {
        EKind kind;
        int shown;
        float opacity;
        int lines;
        int visible;
    };
    const SCase cases[] = {
        {CDrawingAidSet::kGuides, 1, 1.0f, 0, 0},      {CDrawingAidSet::kGuides, 1, 1.0f, 1, 1},
        {CDrawingAidSet::kGuides, 1, 0.0f, 1, 0},      {CDrawingAidSet::kGuides, 0, 1.0f, 1, 0},
        {CDrawingAidSet::kGrid, 1, 0.5f, 0, 1},        {CDrawingAidSet::kGrid, 1, 0.0f, 0, 0},
        {CDrawingAidSet::kPerspective, 1, 0.2f, 0, 1}, {CDrawingAidSet::kPerspective, 0, 0.2f, 0, 0},
    };
    for (const SCase& c : cases) {
        // Starts each case with newly installed aids. The loop below then hides the three sets, so
        // only the kind under test can make the result 1.
        SetUp();
        for (EKind kind : {CDrawingAidSet::kGrid, CDrawingAidSet::kGuides, CDrawingAidSet::kPerspective})
            Aid(kind, 0, 0);
        // Snapping stays off throughout: being visible depends on shown, opacity and, for guides,
        // a line, not on whether the aid snaps.
        Aid(c.kind, c.shown, 0, c.opacity);
        if (c.lines)
            m_Document.Live(CDrawingAidSet::kGuides).AddLine(0, 12);
        EXPECT_EQ(m_Document.HasAnyVisibleGuides(), c.visible) << int(c.kind) << " " << c.shown << " " << c.opacity;
    }
}

TEST_F(DocumentSnapTest, GridAgainstGuidesPerAxisWithTiesToTheGuide)
{
    struct SCase {
        const char* what;
        SAxisSnap grid, guides;
        gCRPoint perspective;
        int32_t perspectiveCount;
        gCRPoint expected;
        int count;
    };
    const gCRPoint at{10, 10};
    // All answers are for the point (10, 10). In the fifth case the grid is 2 away on both axes
    // and the guide 0.5 away in y, so x comes from the grid and y from the guide, with a count of
    // 2 for two snapped axes. In the last two, a perspective 20 or more pixels away beats a grid
    // only 0.1 away: distance is not compared there, and the count is the perspective's own.
    const SCase cases[] = {
        {"nothing snaps", {at, 0, 0}, {at, 0, 0}, at, 0, at, 0},
        {"equal distances: the guide", {{12, 10}, 1, 0}, {{8, 10}, 1, 0}, at, 0, {8, 10}, 1},
        {"the grid strictly nearer", {{11, 10}, 1, 0}, {{8, 10}, 1, 0}, at, 0, {11, 10}, 1},
        {"each on its own axis", {{12, 10}, 1, 0}, {{10, 13}, 0, 1}, at, 0, {12, 13}, 2},
        {"grid both ways, guide nearer in y", {{12, 12}, 1, 1}, {{10, 10.5f}, 0, 1}, at, 0, {12, 10.5f}, 2},
        {"a perspective line wins outright", {{10.1f, 10.1f}, 1, 1}, {at, 0, 0}, {30, 30}, 1, {30, 30}, 1},
        {"a perspective point wins outright", {{10.1f, 10.1f}, 1, 1}, {at, 0, 1}, {40, 2}, 2, {40, 2}, 2},
    };
    AllAidsSnap();
    for (const SCase& c : cases) {
        m_pAids->m_Grid = Always(c.grid);
        m_pAids->m_Guides = Always(c.guides);
        // For the cases without perspective the target is the point itself and the count 0, which
        // is the same as no snap.
        m_pAids->m_Perspective = PerspectiveAt(at, c.perspective, c.perspectiveCount);
        int count = -1;
        const gCRPoint snapped = m_Document.GridSnap(at, count);
        EXPECT_EQ(snapped.x, c.expected.x) << c.what;
        EXPECT_EQ(snapped.y, c.expected.y) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        // The same case through the overload without a count, which must reach the same position.
        gCRPoint moved = at;
        m_Document.GridSnap(moved);
        EXPECT_EQ(moved.x, c.expected.x) << c.what;
        EXPECT_EQ(moved.y, c.expected.y) << c.what;
    }
}

TEST_F(DocumentSnapTest, AnInactivePerspectiveDoesNotWin)
{
    Aid(CDrawingAidSet::kGrid, 1, 1);
    // Shown but not snapping. Were it consulted, it would win with (30, 30) over the grid's (12,
    // 10).
    Aid(CDrawingAidSet::kPerspective, 1, 0);
    m_pAids->m_Grid = Always({{12, 10}, 1, 0});
    m_pAids->m_Perspective = PerspectiveAt({10, 10}, {30, 30}, 2);
    int count = 0;
    const gCRPoint snapped = m_Document.GridSnap(gCRPoint{10, 10}, count);
    EXPECT_EQ(snapped.x, 12.0f);
    EXPECT_EQ(count, 1);
}

TEST_F(DocumentSnapTest, AnEmptyGroupSnapsTheOriginAndOnePointIsSnappedTwice)
{
    AllAidsSnap();
    int kind = -1;
    gCArray<gCRPoint> points;
    // With no points there is still one question, for (0, 0), and it yields neither shift nor
    // kind.
    gCRPoint shift = m_Document.GridSnapDelta(points, kind);
    ASSERT_EQ(m_pAids->m_aGridAsked.size(), 1u);
    EXPECT_EQ(m_pAids->m_aGridAsked[0].x, 0.0f);
    EXPECT_EQ(m_pAids->m_aGridAsked[0].y, 0.0f);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(shift.x, 0.0f);

    m_pAids->m_aGridAsked.clear();
    // 18 is 2 away from 20 and within the reach of 3, so the expected shift is 2 in x alone.
    m_pAids->m_Grid = SnapXTo(10, 3);
    ASSERT_EQ(points.Add(gCRPoint{18, 4}), kErrNone);
    shift = m_Document.GridSnapDelta(points, kind);
    // The group's points are asked and then its centre. With a single point the centre is that
    // same point, hence two identical questions.
    ASSERT_EQ(m_pAids->m_aGridAsked.size(), 2u);
    for (const gCRPoint& asked : m_pAids->m_aGridAsked)
        EXPECT_TRUE(asked.x == 18 && asked.y == 4);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(shift.x, 2.0f);
    EXPECT_EQ(shift.y, 0.0f);
    EXPECT_TRUE(m_pAids->m_fStateClearedWhenAsked);
    EXPECT_EQ(m_pAids->SnapState().aObject[0], -1) << "the snap state is cleared after each point";
}

TEST_F(DocumentSnapTest, GroupShiftKinds)
{
    struct SCase {
        const char* what;
        std::vector<gCRPoint> points;
        AxisFn grid, guides;
        PerspectiveFn perspective;
        gCRPoint shift;
        int kind;
    };
    // Two points whose order in the group decides the result. The grid shifts a by -2 in x, while
    // b is out of its reach and gets its answer from the perspective. Their centre, (27.5, 25), is
    // 2.5 from the nearest grid line and adds nothing.
    const gCRPoint a{12, 5}, b{43, 45};
    // The axes are settled separately: in the second case x offers -2, -1 and, for the centre at
    // 21.5, -1.5, so -1 wins, while y takes 3 from another point. For b first and a second, the
    // point snap (2, 1) is about 2.24 long and loses to the later shift of 2; the shorter point
    // snap (1, 0) holds against it. In the last case x ends at 0 and not at -1, because the line's
    // answer replaces both axes.
    const SCase cases[] = {
        {"nothing near", {{15, 15}, {35, 33}}, SnapXTo(10, 2), SnapYTo(50, 1), {}, {0, 0}, 0},
        {"the nearest axis shift of any point or the centre",
         {{12, 47}, {31, 80}}, SnapXTo(10, 3), SnapYTo(50, 3), {}, {-1, 3}, 1},
        {"a point snap drops the axis shifts found before it",
         {a, b}, SnapXTo(10, 2), {}, PerspectiveAt(b, {45, 46}, 2), {2, 1}, 2},
        {"axis shifts found after a point snap compete with it",
         {b, a}, SnapXTo(10, 2), {}, PerspectiveAt(b, {45, 46}, 2), {-2, 0}, 1},
        {"a point snap no longer than the axis shifts wins",
         {b, a}, SnapXTo(10, 2), {}, PerspectiveAt(b, {44, 45}, 2), {1, 0}, 2},
        {"a perspective line sets both axes when shorter as a vector",
         {{21, 5}, a}, SnapXTo(10, 2), {}, PerspectiveAt(a, {12, 6}, 1), {0, 1}, 1},
    };
    AllAidsSnap();
    for (const SCase& c : cases) {
        m_pAids->m_Grid = c.grid;
        m_pAids->m_Guides = c.guides;
        m_pAids->m_Perspective = c.perspective;
        gCArray<gCRPoint> points;
        for (const gCRPoint& p : c.points)
            ASSERT_EQ(points.Add(p), kErrNone);
        int kind = -1;
        // The kind tells what decided the shift: 0 nothing, 1 an axis or a perspective line, 2 a
        // perspective point.
        const gCRPoint shift = m_Document.GridSnapDelta(points, kind);
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_FLOAT_EQ(shift.x, c.shift.x) << c.what;
        EXPECT_FLOAT_EQ(shift.y, c.shift.y) << c.what;
    }
}

TEST_F(DocumentSnapTest, NoActiveAidMeansNoGroupShift)
{
    // No aid is switched on in this test, so the sets stand as Initialize left them and this grid
    // must never be asked.
    m_pAids->m_Grid = Always({{3, 3}, 1, 1});
    gCArray<gCRPoint> points;
    ASSERT_EQ(points.Add(gCRPoint{1, 1}), kErrNone);
    int kind = -1;
    const gCRPoint shift = m_Document.GridSnapDelta(points, kind);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(shift.x, 0.0f);
    EXPECT_TRUE(m_pAids->m_aGridAsked.empty());
}

TEST_F(DocumentSnapTest, ResettingClearsTheSnapState)
{
    // A reference into the aids' own state, so the values read after the reset are the ones the
    // document's snapping uses.
    SPerspectiveSnapState& state = m_pAids->SnapState();
    state.aObject[0] = 4;
    state.aObject[1] = 1;
    state.rBestDistance = 2;
    // Sets a sketch direction too, so the reset has to clear both the perspective's objects and
    // the stroke's direction.
    m_pAids->SetSketchSnapDirection({3, 4}, {1, 1});
    m_Document.ResetCurrentSnapPoint();
    EXPECT_EQ(state.aObject[0], -1);
    EXPECT_EQ(state.aObject[1], -1);
    EXPECT_EQ(state.fDirectionSet, 0);
    for (const gCRPoint& p : state.aDirection)
        EXPECT_TRUE(p.x == -1 && p.y == -1);
    // The best distance returns to a huge value and not to 0.
    EXPECT_EQ(state.rBestDistance, 1e11);
}

TEST_F(DocumentSnapTest, TheDocumentsCanvasSnapsThroughTheDocument)
{
    Aid(CDrawingAidSet::kGuides, 1, 1);
    m_pAids->m_Guides = SnapYTo(20, 2);
    // The canvas reaches the document's aids through this interface, without knowing the document.
    CCanvasSnap* snap = m_Document.Canvas().Snap();
    ASSERT_NE(snap, nullptr);
    CTabletPoint pt;
    pt.x = 5;
    // 1.5 below the guide at 20 and within its reach of 2, so y snaps while x has nothing to snap
    // to.
    pt.y = 21.5f;
    snap->GridSnapPoint(pt);
    EXPECT_EQ(pt.y, 20.0f);
    EXPECT_EQ(pt.x, 5.0f);
    // A canvas that replaces the first one is reached the same way.
    ASSERT_EQ(m_Document.Initialize(), kErrNone);
    // The same pointer as before: what the canvas snaps through outlives a second Initialize.
    EXPECT_EQ(m_Document.Canvas().Snap(), snap);
}
