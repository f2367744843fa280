// Guide and perspective events: guides added, moved and taken away on the
// painting's own set are written as they happen and come back scaled by the
// playback; perspective events come back field for field, unscaled.
#include "ScriptTestKit.h"
#include "base/ErrorCodes.h"
#include "documents/CDocument.h"
#include "script/CScriptEvents.h"
#include "tools/CStrokeRecorder.h"
#include <memory>
#include <string>
#include <vector>

namespace {

using scripttest::ScriptTest;

// Sent to the document with the set flag on, the first command takes a gCPoint and adds two
// guides, a vertical one at its x and a horizontal one at its y. The second takes no data and
// removes the guides. The literals lie above the range of int, so the cast makes the turn into
// negative ids explicit.
constexpr int kDataGuidesAtPoint = int(0xFF0011F0);
constexpr int kDataClearGuides = int(0xFF0011F1);

// The aids of the painting as the replay reaches them: the perspective
// events it was handed.
class CCapturedAids : public CSnapAids {
public:
    // Keeps a copy and reports success, so playback goes on to the next event. The copies stay in
    // playing order, which lets the perspective test match them to the recorded events by index.
    int ReplayPerspective(const SPerspectiveEvent& event) override
    {
        m_aEvents.push_back(event);
        return kErrNone;
    }
    std::vector<SPerspectiveEvent> m_aEvents;
};

// The backbone as the aids' replay asks it: the active canvas and painting.
class CAidsBus : public gCCmdTarget {
public:
    // Answers queries only. The data pointer is really the address of the caller's pointer, hence
    // the const_cast, and the answer is written there. The return value is 0 for known and unknown
    // ids alike, so it doesn't tell whether anything was answered.
    int ProcessData(int id, const void* data, int64_t, int set) override
    {
        if (set || !data)
            return 0;
        if (id == int(0xFF00114C))
            *static_cast<CCanvas**>(const_cast<void*>(data)) = m_pDocument ? &m_pDocument->Canvas() : nullptr;
        else if (id == int(0xFF001216))
            *static_cast<CDocument**>(const_cast<void*>(data)) = m_pDocument;
        return 0;
    }
    // Not owned. Null stands for having no painting, and both queries then hand back null.
    CDocument* m_pDocument = nullptr;
};

class ScriptAidEventsTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Saved before the bus replaces it, since the backbone is shared by the whole process and
        // TearDown must put it back.
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Bus);
        ASSERT_EQ(m_Document.Initialize(), kErrNone);
        // The bounds in the replay cases rest on this size: x up to 100, y up to 80.
        m_Document.Info().m_nWidth = 100;
        m_Document.Info().m_nHeight = 80;
        ASSERT_EQ(m_Document.CreateProject(), kErrNone);
        auto aids = std::make_unique<CCapturedAids>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. The
        // document owns the aids from then on, so m_pAids is good only while the document keeps
        // them.
        m_pAids = aids.get();
        m_Document.SetSnapAids(std::move(aids));
        m_Bus.m_pDocument = &m_Document;
    }
    void TearDown() override
    {
        // The manager is reset while the bus still answers. The old backbone must return before
        // the fixture is destroyed, or the global pointer would be left on a dead m_Bus.
        m_Manager.Reset();
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        ScriptTest::TearDown();
    }
    CDrawingAidSet& Guides() { return m_Document.Live(CDrawingAidSet::kGuides); }
    // Direction 0 holds the vertical guides by x, written as Horiz: NO; direction 1 holds the
    // horizontal ones by y, written as Horiz: YES.
    std::vector<int32_t> Lines(int32_t direction) { return Guides().Lines(direction); }
    // What the action writes into a fresh recording, as script text.
    template <class F> std::string Record(F action)
    {
        std::string text;
        // Each UTF-16 unit is narrowed to one char, which keeps the text whole only while it is
        // plain ASCII.
        for (const std::u16string& line : RecordLines(action, 0))
            text += std::string(line.begin(), line.end()) + "\n";
        return text;
    }
    static std::string Guide(const std::string& fields)
    {
        // The fields follow the command name directly, so they must begin with its ending:
        // "Add\tIdx: 0" gives CustomGuideAdd. The closing newline lets several events be joined
        // into one script.
        return "Wait: 0\tEvType: Command\tCommandID: CustomGuide" + fields + "\n";
    }

    CAidsBus m_Bus;
    CDocument m_Document{nullptr};
    CCapturedAids* m_pAids = nullptr;
    gCCmdTarget* m_pSavedBackbone = nullptr;
};

TEST_F(ScriptAidEventsTest, GuidesAddedAndClearedAreWrittenOneByOne)
{
    const gCPoint at{30, 20};
    // Read from the live set, so the expected text doesn't depend on a fixed id.
    const std::string id = std::to_string(Guides().ID());
    std::string text = Record([&] { m_Document.ProcessData(kDataGuidesAtPoint, &at, sizeof at, 1); });
    // Both guides get index 0 because each direction counts its own list.
    EXPECT_EQ(text, "Wait: 0.000s\tEvType: Command\tCommandID: CustomGuideAdd\tIdx: 0\tHoriz: NO\tPos: 30\tSetID: " + id +
                        "\nWait: 0.000s\tEvType: Command\tCommandID: CustomGuideAdd\tIdx: 0\tHoriz: YES\tPos: 20\tSetID: " +
                        id + "\n");
    // Added outside Record, so these two guides leave no lines in the text. Each direction now
    // holds two, and the clearing must write indices 1 and 0 for both.
    const gCPoint second{10, 70};
    (void)m_Document.ProcessData(kDataGuidesAtPoint, &second, sizeof second, 1);
    // Clearing takes each guide away, the last of each list first.
    text = Record([&] { m_Document.ProcessData(kDataClearGuides, nullptr, 0, 1); });
    EXPECT_EQ(text, "Wait: 0.000s\tEvType: Command\tCommandID: CustomGuideDelete\tIdx: 1\tHoriz: NO\tSetID: " + id +
                        "\nWait: 0.000s\tEvType: Command\tCommandID: CustomGuideDelete\tIdx: 0\tHoriz: NO\tSetID: " + id +
                        "\nWait: 0.000s\tEvType: Command\tCommandID: CustomGuideDelete\tIdx: 1\tHoriz: YES\tSetID: " + id +
                        "\nWait: 0.000s\tEvType: Command\tCommandID: CustomGuideDelete\tIdx: 0\tHoriz: YES\tSetID: " + id +
                        "\n");
    EXPECT_TRUE(Lines(0).empty());
}

// Replayed on a painting 100 by 80 under a playback size factor of 2.
TEST_F(ScriptAidEventsTest, ReplayedGuidesAreScaledAndKeptOnTheCanvas)
{
    struct SCase {
        std::string events;
        std::vector<int32_t> across, down;
    };
    // Positions are doubled before the bounds check: 25 becomes 50, 40 becomes 80 and just fits
    // the height, 41 becomes 82 and is dropped. After adding 30 and 10, index 1 is the guide at
    // 60, though it was added first, so deleting it leaves 20. Deleting with an index past the
    // end, or in the direction that has no guides, changes nothing.
    const SCase cases[] = {
        {Guide("Add\tIdx: 0\tHoriz: NO\tPos: 25\tSetID: 99"), {}, {50}},
        {Guide("Add\tIdx: 0\tHoriz: YES\tPos: 41\tSetID: 99"), {}, {}},       // 82 lies below the canvas
        {Guide("Add\tIdx: 0\tHoriz: YES\tPos: 40\tSetID: 99"), {80}, {}},     // its edge is on it
        {Guide("Add\tIdx: 0\tHoriz: NO\tPos: -1"), {}, {}},
        {Guide("Move\tIdx: 7\tHoriz: YES\tPos: 10"), {20}, {}},               // an unknown index adds
        {Guide("Add\tHoriz: NO\tPos: 30") + Guide("Move\tIdx: 0\tHoriz: NO\tPos: 5"), {}, {10}},
        {Guide("Add\tHoriz: NO\tPos: 30") + Guide("Move\tIdx: 0\tHoriz: NO\tPos: 70"), {}, {}}, // moved off
        {Guide("Add\tHoriz: NO\tPos: 30") + Guide("Add\tHoriz: NO\tPos: 10") + Guide("Delete\tIdx: 1\tHoriz: NO"),
         {},
         {20}},
        {Guide("Add\tHoriz: NO\tPos: 30") + Guide("Delete\tIdx: 3\tHoriz: NO") + Guide("Delete\tIdx: 0\tHoriz: YES"),
         {},
         {60}},
    };
    for (const SCase& c : cases) {
        // All cases share one document, so both lists are emptied to keep guides from carrying
        // over.
        Guides().SetLines(0, {});
        Guides().SetLines(1, {});
        // Playback must succeed without a message even where the guide is dropped or the index is
        // unknown.
        EXPECT_TRUE(Plays(c.events, 2)) << c.events;
        EXPECT_TRUE(scripttest::Messages().empty()) << c.events;
        EXPECT_EQ(Lines(1), c.across) << c.events;
        EXPECT_EQ(Lines(0), c.down) << c.events;
    }
    // A replayed guide can be taken back.
    EXPECT_TRUE(m_Document.Undo().CanUndo());
    // Without a painting the events pass.
    m_Bus.m_pDocument = nullptr;
    EXPECT_TRUE(Plays(Guide("Add\tHoriz: NO\tPos: 30")));
}

// A session of guides replays to the same guides on a new painting.
TEST_F(ScriptAidEventsTest, AGuideSessionReplaysToTheSameGuides)
{
    // Three points are added, all guides cleared, and the second point added again, so only x 60
    // and y 75 remain. The recorded deletes must find their indices again during replay for the
    // result to match.
    const std::string session = Record([&] {
        const gCPoint points[] = {{30, 20}, {60, 75}, {5, 5}};
        for (const gCPoint& p : points)
            (void)m_Document.ProcessData(kDataGuidesAtPoint, &p, sizeof p, 1);
        (void)m_Document.ProcessData(kDataClearGuides, nullptr, 0, 1);
        (void)m_Document.ProcessData(kDataGuidesAtPoint, &points[1], sizeof points[1], 1);
    });
    const std::vector<int32_t> across = Lines(1), down = Lines(0);
    // Guards against a comparison of two empty lists, which would pass without proving anything.
    ASSERT_EQ(down, std::vector<int32_t>{60});
    // Recording acted on this same document, so its guides must go before the session is played.
    Guides().SetLines(0, {});
    Guides().SetLines(1, {});
    EXPECT_TRUE(Plays(session));
    EXPECT_EQ(Lines(1), across);
    EXPECT_EQ(Lines(0), down);
}

TEST_F(ScriptAidEventsTest, PerspectiveEventsComeBackFieldForField)
{
    // The fractions used here, such as 0.375, are exact in binary, so they can pass through
    // decimal text and still be compared for equality.
    SPerspectiveEvent wall;
    wall.eKind = SPerspectiveEvent::kWall;
    wall.nVP = 1, wall.nWall = 2, wall.ptA = {-0.25f, 0.5f}, wall.ptB = {0.125f, -0.5f}, wall.rStretch = 0.375f;
    wall.nPerpVP = 0, wall.nSetID = 7;
    // The later events start as copies, so they keep viewpoint index 1, wall 2 and set 7 unless a
    // field is overwritten.
    SPerspectiveEvent line = wall;
    line.eKind = SPerspectiveEvent::kConstructionLine, line.nLine = 3, line.fLong = 0, line.rPosition = 12.5f;
    SPerspectiveEvent params = wall;
    params.eKind = SPerspectiveEvent::kParams, params.fVisible = 1, params.rOpacity = 0.5f, params.nColour = 0xFF123456;
    params.ptGrid = {3, 5};
    SPerspectiveEvent point = wall;
    point.eKind = SPerspectiveEvent::kVanishingPoint, point.ptA = {2.5f, 0.25f};
    SPerspectiveEvent horizon = wall;
    horizon.eKind = SPerspectiveEvent::kHorizon, horizon.ptA = {-0.5f, 1}, horizon.ptB = {0.5f, 1};
    SPerspectiveEvent deleteWall = wall;
    deleteWall.eKind = SPerspectiveEvent::kDeleteObject, deleteWall.nLine = -1;
    SPerspectiveEvent deleteLine = line;
    deleteLine.eKind = SPerspectiveEvent::kDeleteObject;
    SPerspectiveEvent reset = wall;
    reset.eKind = SPerspectiveEvent::kResetSet;
    const SPerspectiveEvent events[] = {wall, line, params, point, horizon, deleteWall, deleteLine, reset};
    // A failed ASSERT returns from the lambda only, so the test body would carry on with the
    // shorter text.
    const std::string text = Record([&] {
        for (const SPerspectiveEvent& e : events)
            ASSERT_EQ(m_Manager.ScriptPerspective(e), kErrNone);
    });
    EXPECT_NE(text.find("\tCommandID: PerspectiveWall\tVPIdx: 1\tWallIdx: 2\tEndA: (-0.25, 0.5)\tEndB: (0.125, -0.5)"
                        "\tStretch: 0.375\tPerpVPIdx: 0\tSetID: 7\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\tCommandID: PerspectiveParam\tVisible: YES\tOpac: 0.5\tColour: 0x0FF123456\tGrid: (3, 5)"
                        "\tVPIdx: 1\tWallIdx: 2\tSetID: 7\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\tCommandID: PerspectiveDeleteObject\tVPIdx: 1\tWallIdx: 2\tSetID: 7\n"), std::string::npos)
        << "a wall's deletion has no line";
    // Played back twice as large: the set's own coordinates stay as recorded.
    ASSERT_TRUE(Plays(text, 2));
    // Must stop the test on a mismatch, because the loop indexes both lists together.
    ASSERT_EQ(m_pAids->m_aEvents.size(), std::size(events));
    for (size_t i = 0; i < std::size(events); ++i) {
        const SPerspectiveEvent &e = events[i], &back = m_pAids->m_aEvents[i];
        EXPECT_EQ(back.eKind, e.eKind) << i;
        EXPECT_EQ(back.nSetID, 7u) << i;
        // For a reset, only the kind and the set id are compared.
        if (e.eKind == SPerspectiveEvent::kResetSet)
            continue;
        if (e.eKind != SPerspectiveEvent::kHorizon)
            EXPECT_EQ(back.nVP, e.nVP) << i;
        if (e.eKind == SPerspectiveEvent::kHorizon || e.eKind == SPerspectiveEvent::kWall ||
            e.eKind == SPerspectiveEvent::kVanishingPoint) {
            EXPECT_EQ(back.ptA.x, e.ptA.x) << i;
            EXPECT_EQ(back.ptA.y, e.ptA.y) << i;
        }
        if (e.eKind == SPerspectiveEvent::kWall || e.eKind == SPerspectiveEvent::kHorizon)
            EXPECT_EQ(back.ptB.y, e.ptB.y) << i;
        // For the wall's deletion the text carries no line field, yet nLine must come back as -1
        // and not as 0, which would be a valid index.
        if (e.eKind == SPerspectiveEvent::kConstructionLine || e.eKind == SPerspectiveEvent::kDeleteObject) {
            EXPECT_EQ(back.nLine, e.nLine) << i;
            EXPECT_EQ(back.nWall, e.nWall) << i;
            if (e.nLine >= 0)
                EXPECT_EQ(back.fLong, e.fLong) << i;
        }
    }
    // Indices follow the events array: 0 is the wall, 1 the construction line, 2 the parameters.
    EXPECT_EQ(m_pAids->m_aEvents[0].rStretch, 0.375f);
    EXPECT_EQ(m_pAids->m_aEvents[0].nPerpVP, 0);
    EXPECT_EQ(m_pAids->m_aEvents[1].rPosition, 12.5f);
    EXPECT_EQ(m_pAids->m_aEvents[2].fVisible, 1);
    EXPECT_EQ(m_pAids->m_aEvents[2].rOpacity, 0.5f);
    EXPECT_EQ(m_pAids->m_aEvents[2].nColour, 0xFF123456u);
    EXPECT_EQ(m_pAids->m_aEvents[2].ptGrid.y, 5);
}

// Deleting a stored perspective set takes only the set its id names.
TEST_F(ScriptAidEventsTest, DeleteSetTakesTheNamedStoredSet)
{
    // The nID fields are read after the calls and serve as the ids of the stored sets, so the two
    // must differ.
    SDrawingAidSetRecord first, second;
    ASSERT_EQ(m_Document.ProcessData(int(0xFF001206), &first, sizeof first, 1), kErrNone);
    ASSERT_EQ(m_Document.ProcessData(int(0xFF001206), &second, sizeof second, 1), kErrNone);
    ASSERT_EQ(m_Document.Stored(CDrawingAidSet::kPerspective).size(), 2u);
    const std::string event = "Wait: 0\tEvType: Command\tCommandID: PerspectiveDeleteSet";
    // An event without a set id still plays successfully but removes nothing.
    EXPECT_TRUE(Plays(event + "\n"));
    EXPECT_EQ(m_Document.Stored(CDrawingAidSet::kPerspective).size(), 2u) << "no id, no set";
    EXPECT_TRUE(Plays(event + "\tSetID: " + std::to_string(first.nID) + "\n"));
    ASSERT_EQ(m_Document.Stored(CDrawingAidSet::kPerspective).size(), 1u);
    // With the first set gone, the second moves to index 0; its id shows that the right one was
    // removed.
    EXPECT_EQ(m_Document.Stored(CDrawingAidSet::kPerspective)[0]->ID(), uint32_t(second.nID));
    // Deleting a stored set is not passed on to ReplayPerspective.
    EXPECT_TRUE(m_pAids->m_aEvents.empty());
}

} // namespace
