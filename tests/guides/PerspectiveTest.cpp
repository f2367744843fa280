// The perspective guides: the set's model and its block, snapping, the hit
// test, editing with cancel and undo, the data ids and the overlay's mask.
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "cells/CCanvasViewHost.h"
#include "documents/CDocument.h"
#include "documents/CDrawingAidSet.h"
#include "framework/CTabletPoint.h"
#include "guides/CDrawingAids.h"
#include "guides/CPerspectiveEdit.h"
#include "guides/CPerspectiveOverlay.h"
#include "guides/CPerspectiveSnap.h"
#include "guides/PerspectiveRow.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "tools/CPerspectiveTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

using CPerspWall = CPerspectiveSet::CPerspWall;
using CHitObject = CPerspectiveSet::CHitObject;

// A view that shows the canvas pixel for pixel at the widget's origin.
SCanvasView PlainView(gCPoint size)
{
    // m_rScale keeps its default, so the pixel numbers throughout these tests rely on that meaning
    // full size.
    SCanvasView view;
    view.m_rcCanvas = {0, 0, size.x, size.y};
    view.m_ptWidgetSize = size;
    return view;
}

// The saved form serves as the set's value: two sets count as equal when they write the same
// bytes. EXPECT is used because ASSERT cannot stand in a function that returns a value.
std::vector<uint8_t> Bytes(const CDrawingAidSet& set)
{
    gCMemFile file;
    EXPECT_EQ(set.Save(file), kErrNone);
    return {file.Data(), file.Data() + file.Length()};
}

// The error code goes back to the caller. The Rewind is needed because writing leaves the position
// at the end, where Load would find nothing to read.
int LoadBytes(CDrawingAidSet& set, const std::vector<uint8_t>& bytes)
{
    gCMemFile file;
    (void)file.WriteBlock(bytes.data(), (long long)bytes.size());
    (void)file.Rewind();
    return set.Load(file);
}

// One tagged record.
template <class T> void Put(std::vector<uint8_t>& out, uint32_t tag, const T& value, int64_t length = sizeof(T))
{
    // Copies the object's bytes as they lie in memory, so it suits plain numbers and arrays of
    // them only.
    const auto put = [&out](const auto& v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), p, p + sizeof v);
    };
    // The header is 4 bytes of tag and 8 of length. A caller's own length changes the header
    // alone: the payload is still sizeof(T) bytes, which is how a damaged record is made.
    put(tag);
    put(length);
    put(value);
}

// The length counts the children without this group's own header, so nested groups have to be
// built from the inside out, each one finished before it is put into its parent.
void PutGroup(std::vector<uint8_t>& out, uint32_t tag, const std::vector<uint8_t>& children)
{
    const int64_t length = int64_t(children.size());
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(&tag), reinterpret_cast<const uint8_t*>(&tag) + 4);
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(&length), reinterpret_cast<const uint8_t*>(&length) + 8);
    out.insert(out.end(), children.begin(), children.end());
}

// A one-point perspective on 1000 x 800 with one floor wall whose base line
// runs across the canvas 200 pixels above its bottom: (100, 600)-(900, 600).
CPerspectiveSet FloorWall()
{
    CPerspectiveSet set;
    // Places are fractions of the canvas measured from its centre with y upwards. (0, 0.25) is x
    // 500 + 0 * 1000 = 500 and y 400 - 0.25 * 800 = 200, and the wall's y of -0.25 gives 600.
    set.m_aPoints.push_back({{0.0f, 0.25f}, {}});
    CPerspWall wall;
    wall.p1 = {-0.4f, -0.25f};
    wall.p2 = {0.4f, -0.25f};
    wall.rProjection = 0.5f;
    set.m_aPoints[0].aWalls.push_back(wall);
    // The active indices stay at their defaults, which name no wall; a test that needs an active
    // wall sets both.
    return set;
}

} // namespace

TEST(Perspective, DefaultPerspectivesFollowTheCanvasShape)
{
    CPerspectiveSet set;
    ASSERT_EQ(set.CreateDefaultPerspective(0, {1000, 500}), kErrNone);
    ASSERT_EQ(set.m_aPoints.size(), 1u);
    const auto& room = set.m_aPoints[0].aWalls;
    ASSERT_EQ(room.size(), 4u);
    // On 1000 x 500 this corner is the pixel (250, 0) and the one below has x 750: the room is 500
    // wide, as much as the canvas is high. On the tall canvas further down the corner moves to (0,
    // 250).
    EXPECT_FLOAT_EQ(room[0].p1.x, -0.25f);
    EXPECT_FLOAT_EQ(room[0].p1.y, 0.5f);
    EXPECT_FLOAT_EQ(room[1].p2.x, 0.25f);
    EXPECT_FLOAT_EQ(room[3].rProjection, room[0].rProjection);
    // A sixth of the height above the centre is a third of the way down from the top, 1/2 - 1/6 =
    // 1/3.
    EXPECT_FLOAT_EQ(set.m_aPoints[0].ptLocation.y, 1.0f / 6.0f);
    // The same set is used again on purpose: each call replaces the points of the one before
    // instead of adding to them.
    ASSERT_EQ(set.CreateDefaultPerspective(0, {500, 1000}), kErrNone);
    EXPECT_FLOAT_EQ(set.m_aPoints[0].aWalls[0].p1.x, -0.5f);
    EXPECT_FLOAT_EQ(set.m_aPoints[0].aWalls[0].p1.y, 0.25f);
    // Two points on a tall canvas stand outside it, as far as it is tall.
    ASSERT_EQ(set.CreateDefaultPerspective(1, {500, 1000}), kErrNone);
    ASSERT_EQ(set.m_aPoints.size(), 2u);
    // In pixels that is 250 + 1.0 * 500 = 750, which is 250 beyond the right edge.
    EXPECT_FLOAT_EQ(set.m_aPoints[1].ptLocation.x, 1.0f);
    EXPECT_EQ(set.m_aPoints[1].aWalls.size(), 1u);
    // An unknown kind fails after the old points are gone, so a caller cannot count on the set
    // surviving the error.
    EXPECT_EQ(set.CreateDefaultPerspective(4, {500, 1000}), kErrNotImplemented);
    EXPECT_TRUE(set.m_aPoints.empty());
}

TEST(Perspective, TheBlockKeepsEveryFieldAndAnEmptyNameWritesNoRecord)
{
    CPerspectiveSet made = FloorWall();
    auto& wall = made.m_aPoints[0].aWalls[0];
    wall.aLong = {0.25f, 0.75f};
    wall.aShort = {2.5f};
    wall.rExtent = 0.5f;
    // The lists and the extent are set before this copy, so both points' walls carry them. The
    // second vanishing point is set afterwards, on the copy alone, and names the first point.
    made.m_aPoints.push_back({{0.8f, 0.25f}, {wall}});
    made.m_aPoints[1].aWalls[0].nSecondVP = 0;
    made.m_ptDivisions = {3, 7};
    made.m_nActiveVP = 1;
    made.m_nActiveWall = 0;
    made.m_nToolMode = 4;
    made.m_fSketchSnap = 1;
    made.m_aHorizon[0].y = made.m_aHorizon[1].y = 0.25f;
    CDrawingAidSet set(CDrawingAidSet::kPerspective);
    made.Write(set);
    const std::vector<uint8_t> bytes = Bytes(set);
    // No name record (0xFF004802) among the group's first children.
    for (size_t at = 12; at + 12 <= bytes.size();) {
        // The walk starts at 12 to step over the outer group's header and then goes from child to
        // child by header plus length, without descending into them. The loop's condition makes
        // sure a whole header can be read.
        uint32_t tag = 0;
        int64_t length = 0;
        // Records follow each other without padding, so a header may lie at any address; memcpy
        // reads it without needing alignment.
        std::memcpy(&tag, &bytes[at], 4);
        std::memcpy(&length, &bytes[at + 4], 8);
        EXPECT_NE(tag, 0xFF004802u);
        at += 12 + size_t(length);
    }
    CDrawingAidSet loaded(CDrawingAidSet::kPerspective);
    ASSERT_EQ(LoadBytes(loaded, bytes), kErrNone);
    CPerspectiveSet read;
    read.Read(loaded);
    // Loading and saving again must give the same bytes. As this comes after Read, it also shows
    // that Read leaves the set as it was.
    EXPECT_EQ(Bytes(loaded), bytes);
    ASSERT_EQ(read.m_aPoints.size(), 2u);
    // The second point's wall is checked because it is the one whose nSecondVP names a point.
    const CPerspWall& back = read.m_aPoints[1].aWalls[0];
    EXPECT_EQ(back.aLong, wall.aLong);
    EXPECT_EQ(back.aShort, wall.aShort);
    EXPECT_EQ(back.nSecondVP, 0);
    EXPECT_FLOAT_EQ(back.rExtent, 0.5f);
    EXPECT_FLOAT_EQ(back.p2.x, 0.4f);
    EXPECT_EQ(read.m_ptDivisions.y, 7);
    EXPECT_EQ(read.m_nActiveVP, 1);
    EXPECT_EQ(read.m_nToolMode, 4);
    EXPECT_EQ(read.m_fSketchSnap, 1);
    EXPECT_FLOAT_EQ(read.m_aHorizon[1].y, 0.25f);
}

// Values out of range are clamped as they are read, indices that name
// nothing become -1, and a damaged child ends its group without a crash.
TEST(Perspective, MalformedBlocksAreClampedOrCutShort)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<uint8_t> wall;
    // p1 gets one value far out of range and one that is no number; both are expected back as
    // -100, so a NaN ends at the lower bound. The second end is in range.
    const float line[4] = {-500.0f, nan, 0.1f, 0.2f};
    Put(wall, 0xFF004841, line);
    // There is a single point, so 7 names none and is read as -1.
    Put(wall, 0xFF004842, int32_t(7));
    Put(wall, 0xFF004843, 3.0f);
    Put(wall, 0xFF004844, -9.0f);
    // The two line lists have different upper bounds: this long line's 1.5 is cut to 1, the short
    // line's 300 below to 200.
    Put(wall, 0xFF004860, 1.5f);
    Put(wall, 0xFF004861, 300.0f);
    std::vector<uint8_t> point;
    const float location[2] = {250.0f, -0.1f};
    Put(point, 0xFF004821, location);
    for (int k = 0; k < 3; ++k)
        PutGroup(point, 0xFF004840, wall);
    std::vector<uint8_t> children;
    // Divisions are kept within 0 to 20, each direction by itself, so this pair is read as (20,
    // 0).
    const int32_t divisions[2] = {30, -2};
    Put(children, 0xFF004808, divisions);
    // Point 0 does exist, but together with a wall index past the point's walls both indices come
    // back as -1. They also stand before the points in the block, ahead of what they refer to.
    Put(children, 0xFF004809, int32_t(0));
    Put(children, 0xFF00480A, int32_t(5));  // the point has three walls
    // Tool modes end at 5, so 9 is read as 5.
    Put(children, 0xFF00480B, int32_t(9));
    Put(children, 0xFF004805, 2.0f);
    PutGroup(children, 0xFF004820, point);
    std::vector<uint8_t> block;
    PutGroup(block, 0xFF004800, children);
    CDrawingAidSet set(CDrawingAidSet::kPerspective);
    // Values out of range do not make Load fail; they are repaired. A set received from a friend
    // is treated more strictly in a later test.
    ASSERT_EQ(LoadBytes(set, block), kErrNone);
    // Opacity belongs to the aid set and not to the perspective model, and it is in range before
    // Read is called.
    EXPECT_FLOAT_EQ(set.Opacity(), 1.0f);
    CPerspectiveSet read;
    read.Read(set);
    EXPECT_EQ(read.m_ptDivisions.x, 20);
    EXPECT_EQ(read.m_ptDivisions.y, 0);
    EXPECT_EQ(read.m_nActiveVP, -1);
    EXPECT_EQ(read.m_nActiveWall, -1);
    EXPECT_EQ(read.m_nToolMode, 5);
    ASSERT_EQ(read.m_aPoints.size(), 1u);
    EXPECT_FLOAT_EQ(read.m_aPoints[0].ptLocation.x, 100.0f);
    ASSERT_EQ(read.m_aPoints[0].aWalls.size(), 3u);
    // The last of the three equal walls is checked, so the clamping has to reach beyond the first.
    const CPerspWall& w = read.m_aPoints[0].aWalls[2];
    EXPECT_FLOAT_EQ(w.p1.x, -100.0f);
    EXPECT_FLOAT_EQ(w.p1.y, -100.0f);
    EXPECT_EQ(w.nSecondVP, -1);
    EXPECT_FLOAT_EQ(w.rProjection, 1.0f);
    EXPECT_FLOAT_EQ(w.rExtent, -1.0f);
    EXPECT_EQ(w.aLong, std::vector<float>{1.0f});
    EXPECT_EQ(w.aShort, std::vector<float>{200.0f});

    // A wall record whose length reaches past its point, or runs backwards,
    // ends the point's reading: what came before stays.
    for (const int64_t bad : {int64_t(-12), int64_t(1) << 40}) {
        // The location comes first and is sound, so there is something that must survive the bad
        // record after it.
        std::vector<uint8_t> damaged;
        Put(damaged, 0xFF004821, location);
        // With a length of -12 the 12 bytes of header cancel out, so a reader that simply added
        // both would stand at the same record for ever. The other length reaches far beyond the
        // buffer.
        Put(damaged, 0xFF004840, line, bad);
        // ReadPoint takes the group's contents without the group's own header, which is why no
        // PutGroup wraps them here.
        const CPerspectiveSet::CVanishingPoint p = CPerspectiveSet::ReadPoint(damaged.data(), damaged.size());
        EXPECT_FLOAT_EQ(p.ptLocation.x, 100.0f);
        EXPECT_TRUE(p.aWalls.empty());
    }
}

TEST(Perspective, PointsSnapToLinesAndCornersAndHoldTheirLine)
{
    CPerspectiveSet set = FloorWall();
    // Without divisions the grid has no inner lines to catch a point, so the counts below come
    // from the base line and the edges alone.
    set.m_ptDivisions = {0, 0};
    const CPerspectiveView view(PlainView({1000, 800}), {1000, 800});
    // This stores each wall's mapping in the set itself. It has to run after the geometry is
    // complete and before the set is used for snapping, projecting, hit tests or drawing.
    view.CalculateProjectionMatix(set);
    // The reach is 6 pixels: a point 3 below the base line is caught, one 7 below is not.
    const CPerspectiveSnap snap(set, view, 6);
    // The base line (100..900 at y 600), and its left end where the edge to
    // the vanishing point at (500, 200) leaves it.
    const struct {
        gCRPoint at;
        // The number of lines caught: none leaves the point alone, one puts it on the line, two
        // put it where they cross. (102, 601) is 1 pixel from the base line and about 2.1 from the
        // edge x + y = 700, so it goes to (100, 600).
        int32_t count;
        gCRPoint expected;
    } kCases[] = {
        {{500, 603}, 1, {500, 600}},
        {{500, 607}, 0, {500, 607}},
        {{102, 601}, 2, {100, 600}},
        {{50, 50}, 0, {50, 50}},
    };
    for (const auto& c : kCases) {
        // Each case needs a fresh state, since the state remembers the line a stroke has caught
        // and would carry it into the next case.
        SPerspectiveSnapState state;
        int32_t count = -1;
        const gCRPoint got = snap.SnapToGrid(c.at, nullptr, state, count);
        EXPECT_EQ(count, c.count) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(got.x, c.expected.x, 0.05f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(got.y, c.expected.y, 0.05f) << c.at.x << "," << c.at.y;
    }
    // Once on the base line a stroke stays on it, even far away, until reset.
    SPerspectiveSnapState state;
    int32_t count = 0;
    (void)snap.SnapToGrid({500, 603}, nullptr, state, count);
    // The point is 40 pixels below the line, far beyond the reach of 6, so only the remembered
    // line can bring it back to y 600.
    const gCRPoint held = snap.SnapToGrid({700, 640}, nullptr, state, count);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(held.y, 600.0f, 0.05f);
    // The same point is tried again after the reset and catches nothing, which shows that the
    // state held it and not its position.
    state.Clear();
    (void)snap.SnapToGrid({700, 640}, nullptr, state, count);
    EXPECT_EQ(count, 0);
    // Outside every wall there is nothing to shrink.
    EXPECT_FLOAT_EQ(view.GetAffineScaleAtPoint(set, {20, 20}), 1.0f);
    // This point lies between the base line and the vanishing point, where the floor recedes and
    // things are drawn smaller.
    EXPECT_LT(view.GetAffineScaleAtPoint(set, {500, 450}), 1.0f);
}

TEST(Perspective, AQuadFoldingOverOrOutsideTheWallIsKept)
{
    CPerspectiveSet set = FloorWall();
    const CPerspectiveView view(PlainView({1000, 800}), {1000, 800});
    view.CalculateProjectionMatix(set);
    // ProjectQuad works on the active wall, so both indices must be set. Choosing the wall does
    // not call for the mappings to be calculated again.
    set.m_nActiveVP = set.m_nActiveWall = 0;
    // A quad 40 wide around the middle of the floor, its corners in order round the outline.
    gCRPoint quad[4] = {{480, 560}, {520, 560}, {520, 590}, {480, 590}};
    EXPECT_TRUE(view.ProjectQuad(set, quad, {500, 580}, 30));
    // The corners are replaced in place; the upper edge lies further off and becomes shorter than
    // its 40 pixels.
    EXPECT_LT(quad[1].x - quad[0].x, 40.0f);
    // The second and third corners are exchanged, so the outline crosses itself.
    gCRPoint folding[4] = {{480, 560}, {520, 590}, {520, 560}, {480, 590}};
    // Kept aside because ProjectQuad writes into the array it is given; a refusal has to leave the
    // corners as they came.
    const gCRPoint kept[4] = {folding[0], folding[1], folding[2], folding[3]};
    EXPECT_FALSE(view.ProjectQuad(set, folding, {500, 580}, 30));
    // Here the quad is fine and the centre is at fault: (20, 20) lies outside the wall.
    EXPECT_FALSE(view.ProjectQuad(set, quad, {20, 20}, 30));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(folding[k].x, kept[k].x);
}

TEST(Perspective, HitsComeInTheirOrder)
{
    CPerspectiveSet set = FloorWall();
    set.m_aPoints[0].aWalls[0].aShort = {0.5f};
    const CPerspectiveView view(PlainView({1000, 800}), {1000, 800});
    view.CalculateProjectionMatix(set);
    // The place is taken from the wall's own mapping, because halfway across a wall seen in
    // perspective is not halfway in pixels. Reverse leads from wall coordinates to the view.
    const gCRPoint shortAt = set.m_aPoints[0].aWalls[0].mapping.Reverse({0.5f, 0.5f});
    const struct {
        gCRPoint at;
        // The expected hit is the kind followed by the indices of point, wall and construction
        // line, with -1 for what does not apply. Near an end of the base line the end is found and
        // not the line, as at (102, 601).
        CHitObject hit;
    } kCases[] = {
        {{503, 205}, {7, 0, -1, -1}},           // the vanishing point
        {{500, 602}, {1, 0, 0, -1}},            // the base line
        {{102, 601}, {2, 0, 0, -1}},            // its start
        {{899, 598}, {3, 0, 0, -1}},            // its end
        {shortAt, {6, 0, 0, 0}},                // a short construction line
        {{100, 265}, {8, -1, -1, -1}},          // the horizon, beside the wall
        {{500, 750}, {0, -1, -1, -1}},          // nothing
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CPerspectiveEdit::HitObject(set, view, c.at, 1.0f), c.hit) << c.at.x << "," << c.at.y;
    // The active wall's projection handle comes before its base line.
    set.m_nActiveVP = set.m_nActiveWall = 0;
    // Three pixels above the base line is near enough for the line as well, so this result depends
    // on the order of the tests and on the wall being active.
    EXPECT_EQ(CPerspectiveEdit::HitObject(set, view, {500, 597}, 1.0f).nType, 4);
    // In mode 3 the first or the second flag gives a delete, the first even with the third set.
    // The third flag with the other two clear gives a move.
    EXPECT_EQ(CPerspectiveEdit::PressMode(3, true, false, true), CPerspectiveEdit::kDelete);
    EXPECT_EQ(CPerspectiveEdit::PressMode(3, false, true, false), CPerspectiveEdit::kDelete);
    EXPECT_EQ(CPerspectiveEdit::PressMode(3, false, false, true), CPerspectiveEdit::kMove);
    EXPECT_EQ(CPerspectiveEdit::PressMode(4, false, false, false), CPerspectiveEdit::kAddLong);
}

TEST(Perspective, EditsAddMoveDeleteAndCancelByteForByte)
{
    const CPerspectiveView view(PlainView({1000, 800}), {1000, 800});
    CDrawingAidSet live(CDrawingAidSet::kPerspective);
    // One edit runs from Press to either Release or Cancel, and the same object then serves for
    // the next. Changes go straight into the live set, so it can be read while a drag is under
    // way.
    CPerspectiveEdit edit;
    // A vertical wall on an empty set: one point at (0, 1/6) and the wall
    // through the press, down to the nearer edge.
    ASSERT_TRUE(edit.Press(live, view, 1.0f, {250, 600}, CPerspectiveEdit::kAddVertical));
    std::vector<uint8_t> before;
    // Release tells whether anything changed and hands out the set's bytes from before the press,
    // which is what an undo needs.
    ASSERT_TRUE(edit.Release(before));
    CPerspectiveSet set;
    set.Read(live);
    ASSERT_EQ(set.m_aPoints.size(), 1u);
    EXPECT_FLOAT_EQ(set.m_aPoints[0].ptLocation.y, 1.0f / 6.0f);
    ASSERT_EQ(set.m_aPoints[0].aWalls.size(), 1u);
    // The press at x 250 gives (250 - 500) / 1000 = -0.25. At y 600 the bottom is nearer than the
    // top, so the wall ends at -0.5, the canvas' lower edge.
    EXPECT_FLOAT_EQ(set.m_aPoints[0].aWalls[0].p1.x, -0.25f);
    EXPECT_FLOAT_EQ(set.m_aPoints[0].aWalls[0].p2.y, -0.5f);

    // A drag of the vanishing point moves it sideways only; cancelled, the
    // set is as it was, byte for byte.
    const std::vector<uint8_t> atPress = Bytes(live);
    // Taken through the view so that the press lands exactly on the point, whose y is no whole
    // pixel.
    const gCRPoint V = view.ToView(set.m_aPoints[0].ptLocation);
    ASSERT_TRUE(edit.Press(live, view, 1.0f, V, CPerspectiveEdit::kMove));
    edit.Drag({V.x + 100, V.y + 40}, false);
    set.Read(live);
    // 100 pixels of 1000 are 0.1; the 40 pixels downwards are dropped.
    EXPECT_FLOAT_EQ(set.m_aPoints[0].ptLocation.x, 0.1f);
    EXPECT_FLOAT_EQ(set.m_aPoints[0].ptLocation.y, 1.0f / 6.0f);
    EXPECT_EQ(edit.Cancel(), kErrNone);
    EXPECT_EQ(Bytes(live), atPress);

    // Delete on the base line removes the wall and keeps its point active.
    EXPECT_FALSE(edit.Press(live, view, 1.0f, {250, 700}, CPerspectiveEdit::kDelete));
    ASSERT_TRUE(edit.Release(before));
    // The buffer still held the bytes from the first edit, so Release replaces its contents. The
    // match also shows that the cancelled drag left no trace.
    EXPECT_EQ(before, atPress);
    set.Read(live);
    EXPECT_TRUE(set.m_aPoints[0].aWalls.empty());
    EXPECT_EQ(set.m_nActiveVP, 0);
    EXPECT_EQ(set.m_nActiveWall, -1);
}

// The perspective tool on a document's canvas: a drag of a wall is one
// undo record (901) that puts the wall back.
TEST(Perspective, ADragOnTheCanvasIsOneUndo)
{
    CDocument document(nullptr);
    ASSERT_EQ(document.Initialize(), kErrNone);
    // The size has to be set before CreateProject, which is given none of its own.
    document.Info().m_nWidth = 1000;
    document.Info().m_nHeight = 800;
    ASSERT_EQ(document.CreateProject(), kErrNone);
    document.SetSnapAids(std::make_unique<CDrawingAids>(document));
    CPerspectiveTool tool;
    document.Canvas().SetCurrentTool(&tool);
    CDrawingAidSet& live = document.Live(CDrawingAidSet::kPerspective);
    int32_t on = 1;
    // The last argument tells a setting (1) from a question (0). Showing the perspective while it
    // is empty also fills it with the default room.
    document.ProcessData(int(0xFF0011DA), &on, sizeof on, 1);
    ASSERT_TRUE(live.Visible());
    // The cast is sound because the test itself installed a CDrawingAids above.
    auto& aids = static_cast<CDrawingAids&>(document.SnapAids());
    const CPerspectiveView view = aids.PerspectiveView();
    CPerspectiveSet set = aids.LivePerspective(view);
    ASSERT_EQ(set.m_aPoints.size(), 1u) << "the first showing makes the room";
    ASSERT_EQ(set.m_aPoints[0].aWalls.size(), 4u);
    // Taken after the first showing, because that already changes the set by making the room.
    const std::vector<uint8_t> before = Bytes(live);
    // The floor's base line, dragged 50 pixels up.
    const gCRPoint floor = view.ToView({0.0f, set.m_aPoints[0].aWalls[1].p1.y});
    // The press is given in whole view pixels, so the point on the line is cut to integers; the
    // hit test's reach takes up the difference.
    ASSERT_TRUE(aids.AidsPress({int32_t(floor.x), int32_t(floor.y)}));
    aids.AidsDrag({int32_t(floor.x), int32_t(floor.y) - 50});
    aids.AidsRelease();
    EXPECT_NE(Bytes(live), before);
    ASSERT_TRUE(document.Undo().CanUndo());
    // A single step has to restore the bytes from before the press, whatever the number of drag
    // steps.
    ASSERT_EQ(document.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Bytes(live), before);
    // The tool is declared after the document and is destroyed before it, so the canvas has to let
    // go of it first.
    document.Canvas().SetCurrentTool(nullptr);
}

TEST(Perspective, DataIdsClampAndAQueryNeverResets)
{
    CDocument document(nullptr);
    ASSERT_EQ(document.Initialize(), kErrNone);
    document.Info().m_nWidth = 600;
    document.Info().m_nHeight = 400;
    ASSERT_EQ(document.CreateProject(), kErrNone);
    document.SetSnapAids(std::make_unique<CDrawingAids>(document));
    // Kind 1 is the perspective with two points, as in the first test.
    int32_t kind = 1;
    document.ProcessData(int(0xFF0011E1), &kind, sizeof kind, 1);
    int32_t count = 0;
    document.ProcessData(int(0xFF0011E2), &count, sizeof count, 0);
    EXPECT_EQ(count, 2);
    document.ProcessData(int(0xFF0011E3), &count, sizeof count, 0);
    EXPECT_EQ(count, 2);
    // 0xFF0011E0 asked, not set: the set stays.
    int32_t value = 0;
    // The id that empties the set when it is set must do nothing when it is only asked, so the
    // count is read again afterwards.
    document.ProcessData(int(0xFF0011E0), &value, sizeof value, 0);
    document.ProcessData(int(0xFF0011E2), &count, sizeof count, 0);
    EXPECT_EQ(count, 2);
    // Cut to 1, the same upper bound as for a block that is loaded.
    float opacity = 1.5f;
    document.ProcessData(int(0xFF0011DC), &opacity, sizeof opacity, 1);
    EXPECT_FLOAT_EQ(document.Live(CDrawingAidSet::kPerspective).Opacity(), 1.0f);
    // The limits are those used for loading, 0 to 20: 50 becomes 20 and -3 becomes 0.
    const gCPoint divisions{50, -3};
    document.ProcessData(int(0xFF0011DB), &divisions, sizeof divisions, 1);
    gCPoint read{};
    document.ProcessData(int(0xFF0011DB), &read, sizeof read, 0);
    EXPECT_EQ(read.x, 20);
    EXPECT_EQ(read.y, 0);
    // Now the id is set and not asked: the points go and the perspective is hidden as well.
    document.ProcessData(int(0xFF0011E0), &value, sizeof value, 1);
    document.ProcessData(int(0xFF0011E2), &count, sizeof count, 0);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(document.Live(CDrawingAidSet::kPerspective).Visible());
}

TEST(Perspective, TheMaskShowsLinesAndAWedgeEndingAtTheVanishingPoint)
{
    CPerspectiveSet set = FloorWall();
    set.m_ptDivisions = {1, 1};
    const CPerspectiveView view(PlainView({1000, 800}), {1000, 800});
    view.CalculateProjectionMatix(set);
    CImage8 mask(1000, 800);
    CImNav8 nav(&mask);
    // Checked before the rows are written by hand, which needs the pixels to be there.
    ASSERT_NE(nav.m_pData, nullptr);
    for (int32_t y = 0; y < 800; ++y)
        std::memset(nav.Row(y), 0, 1000);
    CPerspectiveOverlay::RenderMask(set, view, 1.0f, nav);
    // The line runs at y 600, on the border between two rows, and smoothing may spread it, so the
    // strongest of three rows counts.
    EXPECT_GE(std::max({nav.Row(599)[500], nav.Row(600)[500], nav.Row(601)[500]}), 200) << "the base line";
    EXPECT_EQ(nav.Row(750)[500], 0) << "below the wall";
    // The wedge closing the grid comes down to about 50 at the point.
    const int nearPoint = nav.Row(212)[500];
    EXPECT_GT(nearPoint, 30);
    EXPECT_LT(nearPoint, 80);
    EXPECT_EQ(nav.Row(212)[300], 0) << "outside the wall";
    EXPECT_EQ(CPerspectiveOverlay::PulseColour(0), CPerspectiveOverlay::kPulseLow);
    // PulseColour takes the 0 to 1 that PulseValue gives. For 750000 microseconds the step before
    // is 740 ms, 240 into the fall, so 1 - 240 / 500 = 0.52; 1520000 starts over after a second
    // and gives 1 - 20 / 500 = 0.96.
    EXPECT_EQ(CPerspectiveOverlay::PulseColour(1), CPerspectiveOverlay::kPulseHigh);
    // Half a second up, half a second down, in 20 ms steps.
    for (auto [micros, value] : {std::pair{int64_t(0), 0.0f}, {260000, 0.52f}, {500000, 1.0f}, {750000, 0.52f},
                                 {1000000, 0.0f}, {19999, 0.0f}, {1520000, 0.96f}})
        EXPECT_FLOAT_EQ(CPerspectiveOverlay::PulseValue(micros), value) << micros;

    // The active wall's outline alone: its base line and edges, not its grid.
    for (int32_t y = 0; y < 800; ++y)
        std::memset(nav.Row(y), 0, 1000);
    CPerspectiveOverlay::RenderActiveWall(set, view, 1.0f, nav);
    // The indices still name no wall, and the mask was cleared just before, so any value here
    // would have been drawn by this call.
    EXPECT_EQ(nav.Row(600)[500], 0) << "no active wall, no outline";
    set.m_nActiveVP = set.m_nActiveWall = 0;
    CPerspectiveOverlay::RenderActiveWall(set, view, 1.0f, nav);
    EXPECT_GE(std::max({nav.Row(599)[500], nav.Row(600)[500], nav.Row(601)[500]}), 200) << "the base line";
    EXPECT_EQ(nav.Row(400)[500], 0) << "inside the wall";
    // The area must at least hold the triangle of (100, 600), (900, 600) and (500, 200). It may be
    // larger, so bounds are tested and not exact numbers.
    const gCRect area = CPerspectiveOverlay::ActiveWallArea(set, view, 1.0f);
    EXPECT_LE(area.left, 100);
    EXPECT_GE(area.right, 900);
    EXPECT_LE(area.top, 200);
    EXPECT_GE(area.bottom, 600);
}

TEST(Perspective, TheTintRowMatchesItsReferenceAndOpacityZeroLeavesPixels)
{
    // The fixed seed gives the same pixels in each run, so a failure can be repeated.
    std::mt19937 random(98);
    for (const int32_t a : {0, 1, 127, 128, 200, 255, 256}) {
        // 133 is odd, so a row routine working on several pixels at a time has some left over and
        // must finish them just like the reference.
        std::vector<uint32_t> pixels(133), expected;
        std::vector<uint8_t> mask(133);
        for (auto& p : pixels)
            p = random();
        for (auto& m : mask)
            m = uint8_t(random());
        // The two ends of the mask's range are set by hand, as random values might miss them.
        mask[0] = 255;
        mask[1] = 0;
        // Both routines work in place, so the copy has to be made before either runs.
        expected = pixels;
        PerspectiveRow::ScalarTint(expected.data(), mask.data(), 0xFFFF8020u, a, 133);
        PerspectiveRow::Tint(pixels.data(), mask.data(), 0xFFFF8020u, a, 133);
        EXPECT_EQ(pixels, expected) << "a " << a;
    }
    CPerspectiveOverlay overlay;
    CPerspectiveSet set = FloorWall();
    const CPerspectiveView view(PlainView({64, 48}), {64, 48});
    view.CalculateProjectionMatix(set);
    // Update has to succeed first: it prepares what Tint then lays over the image.
    ASSERT_TRUE(overlay.Update({1}, set, view, {64, 48}, 1.0f));
    CImage image(64, 48);
    CImNav nav(&image);
    ASSERT_NE(nav.m_pData, nullptr);
    for (int32_t y = 0; y < 48; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(nav.RowAddress(y)), 64, 0xFF102030u);
    // The colour differs from the background and the last argument is the opacity, so any pixel
    // touched would show.
    overlay.Tint({0, 0, 64, 48}, nav, 0xFFFF8020u, 0);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x)
            ASSERT_EQ(reinterpret_cast<uint32_t*>(nav.RowAddress(y))[x], 0xFF102030u);
}

// Two stored sets of one file with the same identifier: the later one gets
// its own, so that an undo or a switch finds each.
TEST(Perspective, LoadedSetIdentifiersStayUnique)
{
    CDocument document(nullptr);
    ASSERT_EQ(document.Initialize(), kErrNone);
    CDrawingAidSet one(CDrawingAidSet::kPerspective);
    FloorWall().Write(one);
    gCMemFile file;
    // Saving the same object three times puts three sets with one identifier one after the other
    // into the file.
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(one.Save(file), kErrNone);
    const int64_t length = file.Length();
    ASSERT_EQ(file.Rewind(), kErrNone);
    ASSERT_EQ(document.LoadAllGridGuideSets(file, length), kErrNone);
    const auto& stored = document.Stored(CDrawingAidSet::kPerspective);
    // Of the three sets the first becomes the live one and keeps its identifier; the other two are
    // stored and must differ from it and from each other.
    ASSERT_EQ(stored.size(), 2u);
    const uint32_t live = document.Live(CDrawingAidSet::kPerspective).ID();
    EXPECT_EQ(live, one.ID());
    EXPECT_NE(stored[0]->ID(), live);
    EXPECT_NE(stored[1]->ID(), live);
    EXPECT_NE(stored[0]->ID(), stored[1]->ID());
}

// A friend's perspective replaces the live one with an undo; one holding a
// value that is no number, or more walls than a set takes, changes nothing.
TEST(Perspective, AFriendsSetIsTakenWholeWithAnUndoOrRefused)
{
    CDocument document(nullptr);
    ASSERT_EQ(document.Initialize(), kErrNone);
    document.Info().m_nWidth = 1000;
    document.Info().m_nHeight = 800;
    ASSERT_EQ(document.CreateProject(), kErrNone);
    document.SetSnapAids(std::make_unique<CDrawingAids>(document));
    CDrawingAidSet& live = document.Live(CDrawingAidSet::kPerspective);
    const std::vector<uint8_t> before = Bytes(live);
    // Turns a model into the bytes a friend would send. The file is not rewound after the Save and
    // goes to UseAidAsset as it is.
    const auto received = [](const CPerspectiveSet& model, gCMemFile& bytes) {
        CDrawingAidSet set(CDrawingAidSet::kPerspective);
        model.Write(set);
        EXPECT_EQ(set.Save(bytes), kErrNone);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each copy gets a single fault and is sound otherwise, so a refusal can only come from that
    // fault.
    CPerspectiveSet nanPoint = FloorWall(), infWall = FloorWall(), nanHorizon = FloorWall(), crowded = FloorWall();
    nanPoint.m_aPoints[0].ptLocation.x = nan;
    infWall.m_aPoints[0].aWalls[0].rProjection = inf;
    nanHorizon.m_aHorizon[1].y = nan;
    // One wall beyond the limit, all of them copies of a good one: the number alone is the reason
    // to refuse.
    crowded.m_aPoints[0].aWalls.resize(CPerspectiveSet::kMaxWalls + 1, crowded.m_aPoints[0].aWalls[0]);
    for (const CPerspectiveSet* refused : {&nanPoint, &infWall, &nanHorizon, &crowded}) {
        gCMemFile bytes;
        received(*refused, bytes);
        // Unlike Load, which pulls such values into range, this refuses the set as a whole.
        EXPECT_EQ(document.UseAidAsset(CCollabAsset::kPerspective, bytes), kErrInvalidFile);
        EXPECT_EQ(Bytes(live), before);
    }
    // A refusal must not leave an undo record either, or the user would get a step that does
    // nothing.
    EXPECT_FALSE(document.Undo().CanUndo());

    gCMemFile bytes;
    received(FloorWall(), bytes);
    ASSERT_EQ(document.UseAidAsset(CCollabAsset::kPerspective, bytes), kErrNone);
    CPerspectiveSet taken;
    taken.Read(live);
    ASSERT_EQ(taken.m_aPoints.size(), 1u);
    EXPECT_EQ(taken.m_aPoints[0].aWalls.size(), 1u);
    gCMemFile written;
    ASSERT_EQ(document.WriteAidAsset(CCollabAsset::kPerspective, written), kErrNone);
    // What is sent out is the same as the set's own saved form, so it can be taken in again by
    // UseAidAsset.
    EXPECT_EQ(std::vector<uint8_t>(written.Data(), written.Data() + written.Length()), Bytes(live));
    ASSERT_TRUE(document.Undo().CanUndo());
    ASSERT_EQ(document.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Bytes(live), before);
}

// Page Down steps through every wall of every point in turn (a point
// without walls is a stop of its own) and wraps round; Page Up goes back.
TEST(Perspective, PageUpAndDownStepTheActiveWallThroughThePoints)
{
    CPerspectiveSet set;
    EXPECT_FALSE(set.AdvanceActiveWall(false)) << "no point, nothing to step";
    // The points get two walls, none and one, so the walk meets a change of wall, a stop without
    // walls and a wrap.
    set.m_aPoints.resize(3);
    set.m_aPoints[0].aWalls.resize(2);
    set.m_aPoints[2].aWalls.resize(1);
    // The set is captured by reference, so each step goes on from the last. The backward loop
    // therefore starts at {0, 0}, where the forward one ended.
    const auto step = [&set](bool backwards) {
        EXPECT_TRUE(set.AdvanceActiveWall(backwards));
        return std::pair{set.m_nActiveVP, set.m_nActiveWall};
    };
    using Pair = std::pair<int32_t, int32_t>;
    // The first step leads from no active wall to the first wall; the last one wraps from point 2
    // to point 0.
    for (const Pair expected : {Pair{0, 0}, Pair{0, 1}, Pair{1, -1}, Pair{2, 0}, Pair{0, 0}})
        EXPECT_EQ(step(false), expected);
    for (const Pair expected : {Pair{2, 0}, Pair{1, -1}, Pair{0, 1}, Pair{0, 0}})
        EXPECT_EQ(step(true), expected);
}

// The pointer shows what a press would do: the point's and horizon's
// arrows turn with the view, a base line moves whole, delete mode marks
// what would go.
TEST(Perspective, TheCursorShowsWhatAPressWouldDo)
{
    CPerspectiveSet set = FloorWall();
    const CPerspectiveView view(PlainView({1000, 800}), {1000, 800});
    view.CalculateProjectionMatix(set);
    struct Case {
        gCRPoint at;
        int32_t mode;
        // The view's rotation in whole turns: at 0.25 the vanishing point's arrow changes from 31
        // to 30, the one the horizon has in an upright view.
        float turns;
        // In delete mode the base line gives 43, but the vanishing point gives the same 34 as an
        // empty place, since it is not deleted by itself.
        int32_t cursor;
    } const cases[] = {
        {{500, 200}, CPerspectiveEdit::kMove, 0.0f, 31},  {{500, 200}, CPerspectiveEdit::kMove, 0.25f, 30},
        {{500, 600}, CPerspectiveEdit::kMove, 0.0f, 35},  {{100, 267}, CPerspectiveEdit::kMove, 0.0f, 30},
        {{50, 750}, CPerspectiveEdit::kMove, 0.0f, 0},    {{500, 600}, CPerspectiveEdit::kDelete, 0.0f, 43},
        {{50, 750}, CPerspectiveEdit::kDelete, 0.0f, 34}, {{500, 200}, CPerspectiveEdit::kDelete, 0.0f, 34},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPerspectiveEdit::CursorID(set, view, 1.0f, c.at, c.mode, c.turns), c.cursor)
            << c.at.x << ", " << c.at.y << " in mode " << c.mode;
}
