// The perspective as a recording keeps it: any change of the set becomes
// events that, applied in order to the set as it was, make it again.
#include "base/ErrorCodes.h"
#include "documents/CDrawingAidSet.h"
#include "guides/CPerspectiveSet.h"
#include "tools/CStrokeRecorder.h"

#include <gtest/gtest.h>

namespace {

constexpr gCPoint kSize{800, 600};

// The set's content as its records hold it.
std::vector<std::vector<uint8_t>> Bytes(const CPerspectiveSet& set)
{
    CDrawingAidSet aid(CDrawingAidSet::kPerspective);
    set.Write(aid);
    std::vector<std::vector<uint8_t>> records;
    for (const CDrawingAidSet::SRecord& record : aid.Records()) {
        records.push_back(record.aPayload);
        records.back().push_back(uint8_t(record.nTag));
    }
    return records;
}

// Applies the events to the set as a replay does.
void Apply(CPerspectiveSet& set, const std::vector<SPerspectiveEvent>& events)
{
    for (const SPerspectiveEvent& e : events) {
        switch (e.eKind) {
        case SPerspectiveEvent::kHorizon: set.UnscriptHorizon(e.ptA); break;
        case SPerspectiveEvent::kVanishingPoint: set.UnscriptVanishingPoint(e.nVP, e.ptA); break;
        case SPerspectiveEvent::kWall: set.UnscriptWall(e.nVP, e.nWall, e.ptA, e.ptB, e.rStretch, e.nPerpVP, kSize); break;
        case SPerspectiveEvent::kConstructionLine:
            set.UnscriptConstructionLine(e.nVP, e.nWall, e.nLine, e.fLong, e.rPosition);
            break;
        case SPerspectiveEvent::kDeleteObject: set.UnscriptDeleteObject(e.nVP, e.nWall, e.nLine, e.fLong); break;
        case SPerspectiveEvent::kResetSet: set.Clear(); break;
        case SPerspectiveEvent::kParams:
            set.m_ptDivisions = e.ptGrid;
            set.m_nActiveVP = e.nVP;
            set.m_nActiveWall = e.nWall;
            break;
        default: break;
        }
    }
}

// The changes an editing session makes, each replayed onto the set before it.
TEST(PerspectiveScript, EveryChangeReplaysToTheSameSet)
{
    CPerspectiveSet room;
    ASSERT_EQ(room.CreateDefaultPerspective(0, kSize), kErrNone);
    using Edit = void (*)(CPerspectiveSet&);
    const Edit edits[] = {
        [](CPerspectiveSet& s) { s.MoveVanishingPoint(0, {0.1f, 0.05f}); },
        [](CPerspectiveSet& s) { s.UnscriptHorizon({0, 0.4f}); },
        [](CPerspectiveSet& s) { s.m_aPoints[0].aWalls.erase(s.m_aPoints[0].aWalls.begin() + 1); },
        [](CPerspectiveSet& s) {
            s.m_aPoints[0].aWalls[2].aLong = {0.25f, 0.5f};
            s.m_aPoints[0].aWalls[0].aShort = {3};
        },
        [](CPerspectiveSet& s) { (void)s.CreateDefaultPerspective(3, kSize); },
        [](CPerspectiveSet& s) { (void)s.CreateDefaultPerspective(2, kSize); },
        [](CPerspectiveSet& s) {
            CPerspectiveSet::CPerspWall wall;
            wall.p1 = {0.1f, 0.2f};
            wall.p2 = {0.3f, -0.2f};
            wall.rProjection = 0.7f;
            wall.aLong = {0.5f};
            s.m_aPoints[0].aWalls.push_back(wall);
            s.m_nActiveVP = 0, s.m_nActiveWall = 0, s.m_ptDivisions = {7, 2};
        },
        [](CPerspectiveSet& s) { s.Clear(); },
    };
    CPerspectiveSet before = room;
    for (size_t i = 0; i < std::size(edits); ++i) {
        CPerspectiveSet after = before;
        edits[i](after);
        std::vector<SPerspectiveEvent> events;
        CPerspectiveSet::ScriptChanges(before, after, events);
        EXPECT_FALSE(events.empty()) << i;
        CPerspectiveSet replayed = before;
        Apply(replayed, events);
        EXPECT_EQ(Bytes(replayed), Bytes(after)) << i;
        before = after;
    }
    // A set replayed onto an empty one from nothing: the default room.
    std::vector<SPerspectiveEvent> events;
    CPerspectiveSet::ScriptChanges(CPerspectiveSet(), room, events);
    CPerspectiveSet replayed;
    Apply(replayed, events);
    EXPECT_EQ(Bytes(replayed), Bytes(room));
}

TEST(PerspectiveScript, ReplayedObjectsKeepTheirRanges)
{
    CPerspectiveSet set;
    ASSERT_EQ(set.CreateDefaultPerspective(0, kSize), kErrNone);
    const size_t walls = set.m_aPoints[0].aWalls.size();
    // A deletion without a line takes the wall.
    set.UnscriptDeleteObject(0, 0, -1, 0);
    EXPECT_EQ(set.m_aPoints[0].aWalls.size(), walls - 1);
    // Stale indexes change nothing.
    set.UnscriptDeleteObject(5, 0, -1, 0);
    set.UnscriptConstructionLine(0, 99, 0, 1, 0.5f);
    set.UnscriptVanishingPoint(9, {1, 1});
    EXPECT_EQ(set.m_aPoints.size(), 1u);
    // A wall with equal ends is not added; the stretch is held to 0 .. 1.
    set.UnscriptWall(0, 50, {0, 0}, {0, 0}, 0.5f, -1, kSize);
    EXPECT_EQ(set.m_aPoints[0].aWalls.size(), walls - 1);
    set.UnscriptWall(0, 50, {0, 0}, {0.1f, 0}, 7, 0, kSize);
    ASSERT_EQ(set.m_aPoints[0].aWalls.size(), walls);
    EXPECT_EQ(set.m_aPoints[0].aWalls.back().rProjection, 1.0f);
    EXPECT_EQ(set.m_aPoints[0].aWalls.back().nSecondVP, -1) << "its own point is no perpendicular point";
    set.UnscriptConstructionLine(0, int32_t(walls) - 1, 0, 0, 500);
    set.UnscriptConstructionLine(0, int32_t(walls) - 1, 0, 1, -2);
    EXPECT_EQ(set.m_aPoints[0].aWalls.back().aShort, std::vector<float>{80});
    EXPECT_EQ(set.m_aPoints[0].aWalls.back().aLong, std::vector<float>{0});
    const float y = set.m_aPoints[0].ptLocation.y;
    set.UnscriptHorizon({0, 9});
    EXPECT_EQ(set.m_aHorizon[0].y, 3.0f);
    EXPECT_FLOAT_EQ(set.m_aPoints[0].ptLocation.y, y + 3.0f - CPerspectiveSet::kHorizonY);
}

} // namespace
