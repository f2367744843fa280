// Sketch snapping through synthetic strokes on a document's painting: the
// length at which a stroke's direction is taken, the take-back and redraw
// along it, and the points that keep to it afterwards.
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "documents/CDocument.h"
#include "tools/CToolBase.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// What the tool was handed: H a hover (mouse move), D a tool down, M a move,
// S a symmetry copy's hover, down (with its segment) or move.
struct SCall {
    // Tells the calls apart by a letter. Hovers, downs and moves share one list, so a test can
    // check their order as well as their number.
    char kind;
    float x, y, pressure;
};

// A tool that notes the calls it gets and the segments it is asked to
// paint, then runs the stroke pipeline as any tool does.
class CNotingTool : public CToolBase {
public:
    // InitializeTool runs in the constructor, so the fixture can hold the tool as a plain member
    // and use it at once.
    CNotingTool() : CToolBase(4911) { InitializeTool(); }
    void SetupDerivedTool() override {}
    // Low and high limit are both 4, which leaves the size a range of one value.
    float SizeLowLimit() override { return 4.0f; }
    float SizeHighLimit() override { return 4.0f; }
    int SetLocalToolProperty(int, float) override { return kErrNone; }
    float GetLocalToolProperty(int) override { return 0; }
    float ToolAdvance(float) override { return 1.0f; }
    // Stamps nothing, so the cells hold only what a test puts there by hand. The take-back test
    // relies on that when it looks at a single cell.
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}
    int RenderSegment(CLayerNavs*, gCRect& rect) override
    {
        // Keeps the end of the segment as the stroke pipeline computed it, after any snapping,
        // whereas m_aCalls holds the points as they were handed in.
        m_aSegmentEnds.push_back({m_ptSegEnd.x, m_ptSegEnd.y});
        rect = {0, 0, 1, 1};
        return kErrNone;
    }
    int MouseMove(CCanvas* canvas, CTabletPoint& pt) override
    {
        // Noted before the base class runs, as in ToolDown and ToolMove, so calls that the base
        // makes in turn land behind their cause. That is why a restart reads as 'D' and then the
        // tool's own 'H'.
        m_aCalls.push_back({'H', pt.x, pt.y, pt.pressure});
        return CToolBase::MouseMove(canvas, pt);
    }
    int ToolDown(CCanvas* canvas, CLayerNavs* navs, CTabletPoint& pt) override
    {
        m_aCalls.push_back({'D', pt.x, pt.y, pt.pressure});
        // A tool down forgets the earlier segments. After a restart the list therefore holds only
        // what was painted since, which the wavering stroke test depends on.
        m_aSegmentEnds.clear();
        return CToolBase::ToolDown(canvas, navs, pt);
    }
    int ToolMove(CCanvas* canvas, CLayerNavs* navs, CTabletPoint& pt, int live) override
    {
        m_aCalls.push_back({'M', pt.x, pt.y, pt.pressure});
        return CToolBase::ToolMove(canvas, navs, pt, live);
    }

    std::vector<SCall> m_aCalls;
    std::vector<gCRPoint> m_aSegmentEnds;
};

// Paint symmetry that is on, with the left half of the canvas its segment 2.
class CSymmetryAids : public CSnapAids {
public:
    int32_t SymmetryOn() const override { return 1; }
    // The border at 32 is half of the fixture's kSide of 64. A stroke that starts at x = 40 lies
    // in segment 5.
    int32_t InSegment(const gCRPoint& point) const override { return point.x < 32 ? 2 : 5; }
    int SymmetryToolDown(CCanvas*, CLayerNavs*, const CTabletPoint& pt, int32_t segment) override
    {
        // The segment travels in the pressure field of SCall, so a test reads it back as pressure
        // 5.0f. Moves and hovers put 0 there.
        return Note('D', pt, float(segment));
    }
    int SymmetryToolMove(CCanvas*, CLayerNavs*, const CTabletPoint& pt) override { return Note('M', pt, 0); }
    int SymmetryMouseMove(CCanvas*, const CTabletPoint& pt) override { return Note('H', pt, 0); }
    std::vector<SCall> m_aCalls;

private:
    int Note(char kind, const CTabletPoint& pt, float extra)
    {
        m_aCalls.push_back({kind, pt.x, pt.y, extra});
        return kErrNone;
    }
};

// The default pressure serves tests that check positions only. The redraw test passes its own two
// values, because it follows the pressure along the line.
CTabletPoint Pt(float x, float y, float pressure = 0.5f)
{
    CTabletPoint pt;
    pt.x = x;
    pt.y = y;
    pt.pressure = pressure;
    return pt;
}

// Joins a 64 by 64 document, its active layer and the noting tool. A test calls Down to begin a
// stroke and then either Snap, for the sketch snap alone, or the tool's ToolMove, for the whole
// path a real move takes.
class DocumentSketchSnapTest : public ::testing::Test {
protected:
    static constexpr int32_t kSide = 64;

    void SetUp() override
    {
        ASSERT_EQ(m_Document.Initialize(), kErrNone);
        // The size is entered between Initialize and CreateProject, so it already stands in the
        // info when the project is made.
        m_Document.Info().m_nWidth = kSide;
        m_Document.Info().m_nHeight = kSide;
        ASSERT_EQ(m_Document.CreateProject(), kErrNone);
        CLayerManager& layers = m_Document.Canvas().LayerManager();
        // The cast gives null when the active layer is of another kind, hence the assertion before
        // its cells are used below.
        m_pLayer = dynamic_cast<CLayer*>(layers.Layer(layers.ClampedActiveIndex()));
        ASSERT_NE(m_pLayer, nullptr);
        m_pCellNav = std::make_unique<CPaintCellNav>(&m_pLayer->m_Cells, nullptr);
        m_Navs.m_pLayer = m_pLayer;
        m_Navs.m_pCellNav = m_pCellNav.get();
        // The switch belongs to the snap aids object, not to the document. A test that installs
        // other aids has to turn it on again.
        m_Document.SnapAids().SetSketchSnapOn(1);
    }
    void TearDown() override
    {
        // Closes the undo protection only for a test that opened it. The flag is set right after
        // StartProtect succeeds, so an assertion that leaves the test early still ends in
        // EndProtect.
        if (m_fProtecting) {
            EXPECT_EQ(m_Document.Undo().EndProtect(), kErrNone);
        }
    }

    CCanvas* Canvas() { return &m_Document.Canvas(); }
    // A stroke begins as the canvas begins one: its snap state cleared.
    void Down(CTabletPoint pt)
    {
        m_Document.ResetCurrentSnapPoint();
        ASSERT_EQ(m_Tool.ToolDown(Canvas(), &m_Navs, pt), kErrNone);
        // Drops the notes of the opening down, so what a test finds later comes from the snap or
        // the moves alone.
        m_Tool.m_aCalls.clear();
    }
    // The sketch snap of one point, as the tool's move makes it.
    CTabletPoint Snap(CTabletPoint pt)
    {
        // SketchSnap changes the point in place, and pt is a copy, so the caller's point survives
        // for comparison. The check is an EXPECT because a fatal gtest assertion cannot stand in a
        // function that returns a value.
        EXPECT_EQ(m_Document.SketchSnap(&m_Navs, &m_Tool, pt), kErrNone);
        return pt;
    }

    // Declared before the cell navigator, so it is destroyed after it. The navigator is built on
    // the cells of a layer that comes from this document.
    CDocument m_Document{nullptr};
    CLayer* m_pLayer = nullptr;
    std::unique_ptr<CPaintCellNav> m_pCellNav;
    CLayerNavs m_Navs;
    CNotingTool m_Tool;
    bool m_fProtecting = false;
};

} // namespace

TEST_F(DocumentSketchSnapTest, BelowEightPixelsAStrokeWithoutDirectionIsLeftAlone)
{
    Down(Pt(10, 10));
    // The points lie 7.4, about 6.4 and 0 pixels from the start. The next test sets the direction
    // at 7.5, so the limit falls between 7.4 and 7.5 and not at a full 8.
    for (const CTabletPoint& p : {Pt(17.4f, 10), Pt(14, 15), Pt(10, 10)}) {
        const CTabletPoint snapped = Snap(p);
        EXPECT_EQ(snapped.x, p.x);
        EXPECT_EQ(snapped.y, p.y);
    }
    EXPECT_TRUE(m_Tool.m_aCalls.empty());
    EXPECT_EQ(m_Document.SnapAids().SnapState().fDirectionSet, 0);
}

TEST_F(DocumentSketchSnapTest, AtEightPixelsTheStrokeIsRedrawnAlongItsDirection)
{
    Down(Pt(10, 10, 0.2f));
    const CTabletPoint snapped = Snap(Pt(17.5f, 10, 0.6f));
    EXPECT_EQ(snapped.x, 17.5f);
    EXPECT_EQ(snapped.y, 10.0f);
    const SPerspectiveSnapState& state = m_Document.SnapAids().SnapState();
    EXPECT_EQ(state.fDirectionSet, 1);

    // Four lead-in hovers behind the start, the restart at it, then one
    // move per pixel of the line; the point itself is left to the caller.
    std::vector<SCall> expected;
    // The hovers continue the line backwards in position and pressure. For k = 4 that is x = 10 -
    // 7.5 = 2.5 and pressure 0.2 - 0.4 = -0.2, so the extrapolated pressure is expected unclamped,
    // even below zero.
    for (int k = 4; k >= 1; --k)
        expected.push_back({'H', 10 - k / 4.0f * 7.5f, 10, 0.2f - k / 4.0f * 0.4f});
    expected.push_back({'D', 10, 10, 0.2f});
    expected.push_back({'H', 10, 10, 0.2f}); // the tool's own hover at its stroke start
    // The moves start on the start point itself and go 7.5 / 8 = 0.9375 pixels at a time. The last
    // one, i = 7, is at x = 16.5625 with pressure 0.55, short of the point at 17.5.
    for (int i = 0; i < 8; ++i)
        expected.push_back({'M', 10 + i / 8.0f * 7.5f, 10, 0.2f + i / 8.0f * 0.4f});
    ASSERT_EQ(m_Tool.m_aCalls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m_Tool.m_aCalls[i].kind, expected[i].kind) << i;
        EXPECT_FLOAT_EQ(m_Tool.m_aCalls[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(m_Tool.m_aCalls[i].y, expected[i].y) << i;
        // An absolute tolerance, because the pressure passes through zero at k = 2 (0.2 - 0.2),
        // where the relative comparison used for x and y would leave almost no room for rounding.
        EXPECT_NEAR(m_Tool.m_aCalls[i].pressure, expected[i].pressure, 1e-6) << i;
    }
    EXPECT_EQ(m_Tool.m_ptPress.x, 10.0f) << "the stroke starts anew at its start point";
    for (int i = 0; i < m_Tool.m_aKept.GetSize(); ++i)
        EXPECT_EQ(m_Tool.m_aKept[i].y, 10.0f) << "only the redraw's points are kept";
}

TEST_F(DocumentSketchSnapTest, OnceTheDirectionIsSetLaterPointsAreProjectedOntoIt)
{
    Down(Pt(10, 10));
    Snap(Pt(16, 18)); // 10 px along (0.6, 0.8)
    m_Tool.m_aCalls.clear();
    for (const CTabletPoint& p : {Pt(30, 20), Pt(11, 11), Pt(40, 50)}) {
        const CTabletPoint snapped = Snap(p);
        // The dot product with the unit direction gives the distance along the line. For (30, 20)
        // it is 20 * 0.6 + 10 * 0.8 = 20, which lands on (22, 26). (11, 11) gives 1.4: once the
        // direction is set, points near the start are projected too. (40, 50) is already on the
        // line and stays.
        const float along = (p.x - 10) * 0.6f + (p.y - 10) * 0.8f;
        EXPECT_NEAR(snapped.x, 10 + along * 0.6f, 1e-4);
        EXPECT_NEAR(snapped.y, 10 + along * 0.8f, 1e-4);
    }
    EXPECT_TRUE(m_Tool.m_aCalls.empty()) << "only the first long enough point redraws";
}

TEST_F(DocumentSketchSnapTest, WithSketchSnappingOffStrokesAreUntouchedEvenWithADirection)
{
    Down(Pt(10, 10));
    Snap(Pt(20, 10));
    // Switched off only after Snap has set a direction. If the stored direction still counted,
    // (30, 25) would come back as (30, 10).
    m_Document.SnapAids().SetSketchSnapOn(0);
    m_Tool.m_aCalls.clear();
    const CTabletPoint snapped = Snap(Pt(30, 25));
    EXPECT_EQ(snapped.x, 30.0f);
    EXPECT_EQ(snapped.y, 25.0f);
    EXPECT_TRUE(m_Tool.m_aCalls.empty());
}

TEST_F(DocumentSketchSnapTest, TheTakeBackRestoresTheCellsAndDropsTheTransit)
{
    CHFMUndoManager& undo = m_Document.Undo();
    // Protection has to be open before the area is protected and painted, since the take-back
    // brings back what the cells held before.
    ASSERT_EQ(undo.StartProtect(0), kErrNone);
    m_fProtecting = true;
    Down(Pt(10, 10));
    // The first pixels of the stroke: paint in the cells and in transit.
    ASSERT_EQ(undo.ProtectArea(&m_Navs, {8, 8, 14, 14}), kErrNone);
    const CPaintCell paint{0xFF2040C0, 7, 1, 0};
    // Cell (11, 11) lies inside the protected area from 8 to 14.
    m_pCellNav->SetRandomCell(11, 11, &paint);
    m_pCellNav->Unlock();
    ASSERT_NE(m_pLayer->m_Cells.GetTransitTile(0, 0), nullptr);
    // Makes sure there is transit paint to drop. Without this the check for 0 at the end would
    // prove nothing.
    ASSERT_EQ(m_pLayer->m_Cells.m_fTransitUsed.load(), 1);

    // Eight pixels from the start, so this single point sets the direction and triggers the
    // take-back.
    Snap(Pt(18, 10));
    const CPaintCell* cell = m_pCellNav->PeekCell(11, 11);
    // A missing cell and an empty one both count as restored.
    EXPECT_TRUE(!cell || cell->IsEmpty());
    m_pCellNav->Unlock();
    EXPECT_EQ(m_pLayer->m_Cells.m_fTransitUsed.load(), 0) << "no transit paint is left to merge at pen-up";
}

TEST_F(DocumentSketchSnapTest, AWaveringStrokeIsPaintedStraightAfterEightPixels)
{
    Down(Pt(10, 10));
    const float wobble[] = {0.4f, -0.3f, 0.5f, -0.6f, 0.2f, 0.7f, -0.4f, 0.3f, -0.5f, 0.6f};
    gCRPoint direction{};
    for (int i = 1; i <= 30; ++i) {
        // The raw points climb one pixel for every two to the right, plus the wobble. The fifth is
        // the first at eight pixels or more: its offset is (7.5, 3.75 + 0.7), about 8.7 long.
        CTabletPoint pt = Pt(10 + i * 1.5f, 10 + i * 0.75f + wobble[i % 10]);
        ASSERT_EQ(m_Tool.ToolMove(Canvas(), &m_Navs, pt, 0), kErrNone);
        const SPerspectiveSnapState& state = m_Document.SnapAids().SnapState();
        // Takes the direction once, when it first appears. x == 0 can stand for "not yet" because
        // the stroke runs to the right.
        if (state.fDirectionSet && direction.x == 0)
            direction = {state.aDirection[1].x - 10, state.aDirection[1].y - 10};
    }
    ASSERT_NE(direction.x, 0.0f) << "the stroke set its direction";
    int downs = 0;
    for (const SCall& call : m_Tool.m_aCalls)
        downs += call.kind == 'D';
    EXPECT_EQ(downs, 1) << "the stroke restarted once";
    // Guards the loop below, which would pass on an empty list.
    ASSERT_GT(m_Tool.m_aSegmentEnds.size(), 10u);
    const float length = std::hypot(direction.x, direction.y);
    for (const gCRPoint& end : m_Tool.m_aSegmentEnds) {
        // The cross product over the direction's length is the distance from the line. With
        // direction (6, 8) and offset (8, -6) it is (64 + 36) / 10 = 10; a point on the line gives
        // 0.
        const float across = ((end.x - 10) * direction.y - (end.y - 10) * direction.x) / length;
        EXPECT_NEAR(across, 0.0f, 1e-3) << end.x << ", " << end.y;
    }
}

TEST_F(DocumentSketchSnapTest, SymmetryCopiesFollowTheRedrawFromTheStartsSegment)
{
    auto aids = std::make_unique<CSymmetryAids>();
    // The plain pointer is taken before the document becomes the owner, so the test can still read
    // the notes.
    CSymmetryAids* symmetry = aids.get();
    m_Document.SetSnapAids(std::move(aids));
    m_Document.SnapAids().SetSketchSnapOn(1);
    Down(Pt(40, 20));
    Snap(Pt(40, 28));
    // Four hovers, one down and eight moves. The tool's own hover at its stroke start is not
    // passed on to the copies, so they get 13 calls where the tool gets 14.
    ASSERT_EQ(symmetry->m_aCalls.size(), 4u + 1u + 8u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(symmetry->m_aCalls[size_t(k)].kind, 'H');
    EXPECT_EQ(symmetry->m_aCalls[4].kind, 'D');
    EXPECT_EQ(symmetry->m_aCalls[4].pressure, 5.0f) << "the segment that holds the start";
    EXPECT_EQ(m_Tool.m_nSymmetrySegment, 5);
    for (size_t i = 5; i < symmetry->m_aCalls.size(); ++i) {
        EXPECT_EQ(symmetry->m_aCalls[i].kind, 'M');
        // Eight pixels in eight moves make one pixel each: y runs from 20 to 27, and 28 is left to
        // the caller.
        EXPECT_FLOAT_EQ(symmetry->m_aCalls[i].y, 20 + float(i - 5));
    }
}
