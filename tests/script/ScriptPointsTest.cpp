// Points blocks: a polygon selection written as its event line and lines of
// ten points, and read back into the selection tool, moved by the playback
// transform; damaged blocks stop the playback before anything is selected.
#include "ScriptTestKit.h"
#include "app/BackboneRecords.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "raster/CImNav16.h"
#include "script/CScriptEvents.h"
#include "tools/CSelectionTool.h"
#include <cmath>
#include <functional>

namespace {

using scripttest::ScriptTest;

constexpr int32_t kWidth = 40, kHeight = 30;
constexpr uint16_t kUnselected = 0xFF00;

// The backbone as the polygon's replay asks it: the selection tool and the painting.
class CSelectionBus : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t, int set) override
    {
        if (set || !data)
            return 0;
        if (id == int(0xFF001117)) {
            auto* request = static_cast<SToolRequest*>(const_cast<void*>(data));
            request->pTool = request->nType == 4922 ? m_pTool : nullptr;
        } else if (id == int(0xFF00114C)) {
            *static_cast<CCanvas**>(const_cast<void*>(data)) = m_pCanvas;
        }
        return 0;
    }
    CBackboneTool* m_pTool = nullptr;
    CCanvas* m_pCanvas = nullptr;
};

class ScriptPointsTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        CProjectInfo project;
        project.m_nWidth = kWidth;
        project.m_nHeight = kHeight;
        ASSERT_EQ(m_Canvas.CreateProject(&project), 0);
        CImNav16(m_Canvas.MaskImage()).Fill(kUnselected);
        m_Bus.m_pTool = &m_Tool;
        m_Bus.m_pCanvas = &m_Canvas;
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Bus);
    }
    void TearDown() override
    {
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        ScriptTest::TearDown();
    }
    bool Selected(int32_t x, int32_t y) const { return (CImNav16(m_Canvas.MaskImage()).Row(y)[x] >> 8) == 0; }
    int SelectedCount() const
    {
        int count = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                count += Selected(x, y);
        return count;
    }
    // Plays the event lines and then sets global_done: whether the script got there.
    bool Plays(const std::string& lines)
    {
        scripttest::Messages().clear();
        EXPECT_EQ(Load(lines + "flag global_done = true;\n"), 0);
        Run();
        return Global(u"global_done") != nullptr && GlobalText(u"global_done") == "true";
    }
    static gCArray<gCRPoint> Points(std::initializer_list<gCRPoint> list)
    {
        gCArray<gCRPoint> points;
        for (const gCRPoint& p : list)
            points.Add(p);
        return points;
    }

    CSelectionBus m_Bus;
    CCanvas m_Canvas;
    CSelectionTool m_Tool;
    gCCmdTarget* m_pSavedBackbone = nullptr;
};

TEST_F(ScriptPointsTest, PolygonsWriteTenPointsALine)
{
    for (int32_t count : {0, 1, 10, 11, 25}) {
        m_Manager.Reset();
        ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
        gCArray<gCRPoint> points;
        for (int32_t i = 0; i < count; ++i)
            points.Add(gCRPoint{float(i), 0.5f * float(i)});
        ASSERT_EQ(m_Manager.ScriptSelectionPolygon(points, 2), 0);
        const std::vector<std::u16string> lines = scripttest::RecordedLines(m_Manager);
        ASSERT_EQ(lines.size(), size_t(2 + (count + 9) / 10)) << count;
        // The mode's name comes from the string table, which this test has not loaded.
        EXPECT_NE(lines.front().find(u"\tCommandID: SelectionPolygon\tMode: 2 ("), std::u16string::npos) << count;
        EXPECT_NE(lines.front().find(u")\tPointCount: " + CScriptVarDef::IntText(count) + u"\tPoints: {"), std::u16string::npos)
            << count;
        EXPECT_EQ(lines.back(), u"    }    // End of Polygon selection point list.");
        if (count == 0)
            continue;
        EXPECT_EQ(lines[1].substr(0, 3), u"\t\t(");
        EXPECT_EQ(lines[lines.size() - 2].back(), u')') << "a comma after the last point";
        if (count > 10) {
            EXPECT_EQ(lines[1].back(), u',');
        }
    }
}

TEST_F(ScriptPointsTest, ARecordedPolygonSelectsTheSameAreaMoved)
{
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    ASSERT_EQ(m_Manager.ScriptSelectionPolygon(Points({{5, 5}, {20, 5}, {20, 20}, {5, 20}}), 0), 0);
    std::string script;
    for (const std::u16string& line : scripttest::RecordedLines(m_Manager))
        script += std::string(line.begin(), line.end()) + "\n";
    m_Manager.Reset();
    ASSERT_EQ(Load(script + "flag global_done = true;\n"), 0);
    m_Manager.Events().transform.rOffsetX = 10;
    m_Manager.Events().transform.rOffsetY = 3;
    Run();
    EXPECT_TRUE(Global(u"global_done"));
    EXPECT_TRUE(scripttest::Messages().empty()) << scripttest::Messages().front().text;
    EXPECT_TRUE(Selected(20, 15));
    EXPECT_FALSE(Selected(10, 15)) << "the selection was not moved";
    EXPECT_FALSE(Selected(20, 5));
    EXPECT_EQ(SelectedCount(), 15 * 15);
}

// Blocks that read whole: the points may share their line with the "}", and
// a polygon without points, or an event without "Points:", selects nothing.
TEST_F(ScriptPointsTest, WellFormedBlocks)
{
    const std::string head = "Wait: 0\tEvType: Command\tCommandID: SelectionPolygon\tMode: 0 (Replace)\t";
    struct SCase {
        std::string lines;
        int selected;
    };
    const SCase cases[] = {
        {head + "PointCount: 0\tPoints: {\n    }\n", 0},
        {head + "PointCount: 3\n", 0},
        {head + "PointCount: 4\tPoints: {\n\t\t(0, 0),\t(10, 0)\n\t\t(10, 10),\t(0, 10)}\n", 100},
        {head + "PointCount: 5\tPoints: {\n\t(0, 0), (10, 0), (10, 10), (0, 10), (0, 0)\n}\n", 100},
    };
    for (const SCase& c : cases) {
        CImNav16(m_Canvas.MaskImage()).Fill(kUnselected);
        EXPECT_TRUE(Plays(c.lines)) << c.lines;
        EXPECT_EQ(SelectedCount(), c.selected) << c.lines;
    }
}

// A damaged block stops the playback with a script error, and nothing is selected.
TEST_F(ScriptPointsTest, DamagedBlocksStopWithNothingSelected)
{
    const std::string head = "Wait: 0\tEvType: Command\tCommandID: SelectionPolygon\tMode: 0 (Replace)\t";
    const std::string points = "\t\t(0, 0),\t(10, 0),\t(10, 10)\n";
    const char* cases[] = {
        "PointCount: 4\tPoints: {\n%s}\n",          // fewer points than declared
        "PointCount: 2\tPoints: {\n%s}\n",          // more
        "PointCount: 3\tPoints: (\n%s}\n",          // no "{"
        "PointCount: 3\tPoints: {\n\tq(1, 2)\n}\n", // a line that is not a point
        "PointCount: 3\tPoints: {\n\t(1, 2)q\n}\n", // text after a point
        "PointCount: 1\tPoints: {\n\t(1, 2\n}\n",   // no ")"
        "PointCount: 1\tPoints: {\n\t(1)\n}\n",     // one number
    };
    for (const char* form : cases) {
        std::string text = form;
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, points);
        EXPECT_FALSE(Plays(head + text)) << text;
        EXPECT_FALSE(scripttest::Messages().empty()) << text;
        EXPECT_EQ(SelectedCount(), 0) << text;
    }
}

// The other selection events: each recorded line read back selects the
// same shape, placed by the playback transform.
TEST_F(ScriptPointsTest, RectanglesEllipsesAndWandPicksReplayMoved)
{
    const gCRPoint corners[4] = {{2, 3}, {12, 3}, {2, 9}, {12, 9}};
    struct SCase {
        std::function<int()> write;
        std::u16string fields;
        int selected;
    };
    const SCase cases[] = {
        {[&] { return m_Manager.ScriptSelectionRectangle(corners, 0); },
         u")\tPtA: (2, 3)\tPtB: (12, 3)\tPtC: (2, 9)\tPtD: (12, 9)", 60},
        {[&] { return m_Manager.ScriptSelectionEllipse(gCRPoint{10, 10}, 6, 6, 0.5f, 0); },
         u")\tLoc: (10, 10)\tLongRad: 6\tShortRad: 6\tRot: 0.5", -1},
    };
    for (const SCase& c : cases) {
        m_Manager.Reset();
        ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
        ASSERT_EQ(c.write(), 0);
        const std::vector<std::u16string> lines = scripttest::RecordedLines(m_Manager);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.fields), std::u16string::npos) << std::string(lines[0].begin(), lines[0].end());
        std::string script = std::string(lines[0].begin(), lines[0].end()) + "\n";
        m_Manager.Reset();
        CImNav16(m_Canvas.MaskImage()).Fill(kUnselected);
        ASSERT_TRUE(Plays(script));
        const int unmoved = SelectedCount();
        EXPECT_GT(unmoved, 0);
        if (c.selected >= 0) {
            EXPECT_EQ(unmoved, c.selected);
        }
        EXPECT_TRUE(Selected(10, 8)) << script;
        CImNav16(m_Canvas.MaskImage()).Fill(kUnselected);
        ASSERT_EQ(Load(script + "flag global_done = true;\n"), 0);
        m_Manager.Events().transform.rOffsetX = 20;
        m_Manager.Events().transform.rOffsetY = 5;
        Run();
        EXPECT_TRUE(scripttest::Messages().empty());
        EXPECT_EQ(SelectedCount(), unmoved) << script;
        EXPECT_TRUE(Selected(30, 13)) << script;
        EXPECT_FALSE(Selected(10, 8)) << script;
    }
    m_Manager.Reset();
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    ASSERT_EQ(m_Manager.ScriptSelectionWand(gCRPoint{4.5f, 7}, 1), 0);
    EXPECT_NE(scripttest::RecordedLines(m_Manager)[0].find(u"\tCommandID: SelectionMagicWand\tMode: 1 ("),
              std::u16string::npos);
    EXPECT_NE(scripttest::RecordedLines(m_Manager)[0].find(u")\tLoc: (4.5, 7)"), std::u16string::npos);
    // Without its corners a rectangle is the point the playback makes of
    // (0, 0): nothing is selected and the playback goes on.
    m_Manager.Reset();
    CImNav16(m_Canvas.MaskImage()).Fill(kUnselected);
    EXPECT_TRUE(Plays("Wait: 0\tEvType: Command\tCommandID: SelectionQuad\tMode: 0 (Replace)\n"));
    EXPECT_EQ(SelectedCount(), 0);
}

// A move of the selection is scaled (and turned) as the playback places
// the painting: (10, -4) under a scale of 2 moves it by (20, -8).
TEST_F(ScriptPointsTest, SelectionMovesFollowThePlaybackScale)
{
    const gCRPoint corners[4] = {{2, 10}, {8, 10}, {2, 20}, {8, 20}};
    ASSERT_EQ(m_Tool.ScriptDoSelectionRectangle(corners, 0), 0);
    ASSERT_EQ(SelectedCount(), 60);
    m_Manager.Reset();
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    ASSERT_EQ(m_Manager.ScriptSelectionPan(gCRPoint{10, -4}), 0);
    const std::u16string line = scripttest::RecordedLines(m_Manager)[0];
    EXPECT_NE(line.find(u"\tCommandID: SelectionPan\tOff: (10, -4)"), std::u16string::npos);
    m_Manager.Reset();
    ASSERT_EQ(Load(std::string(line.begin(), line.end()) + "\nflag global_done = true;\n"), 0);
    m_Manager.Events().transform.rScaleX = m_Manager.Events().transform.rScaleY = 2;
    Run();
    EXPECT_TRUE(scripttest::Messages().empty());
    EXPECT_EQ(SelectedCount(), 60);
    EXPECT_TRUE(Selected(22, 2));
    EXPECT_TRUE(Selected(27, 11));
    EXPECT_FALSE(Selected(4, 15));
    // Without "Off:" nothing moves; without a canvas the playback goes on.
    EXPECT_TRUE(Plays("Wait: 0\tEvType: Command\tCommandID: SelectionPan\n"));
    EXPECT_TRUE(Selected(22, 2));
    m_Bus.m_pCanvas = nullptr;
    EXPECT_TRUE(Plays("Wait: 0\tEvType: Command\tCommandID: SelectionPan\tOff: (1, 1)\n"));
    EXPECT_TRUE(scripttest::Messages().empty());
}

// A turned playback turns the rectangle's corners and the selection's
// moves with the painting: a half turn about (20, 15).
TEST_F(ScriptPointsTest, ATurnedReplayTurnsTheSelectionAndItsMoves)
{
    const std::string events =
        "Wait: 0\tEvType: Command\tCommandID: SelectionQuad\tMode: 0 ()\tPtA: (2, 3)\tPtB: (12, 3)\tPtC: (2, 9)"
        "\tPtD: (12, 9)\n"
        "Wait: 0\tEvType: Command\tCommandID: SelectionPan\tOff: (4, -2)\n";
    ASSERT_EQ(Load(events + "flag global_done = true;\n"), 0);
    SScriptTransform& transform = m_Manager.Events().transform;
    transform.rCentreX = 20, transform.rCentreY = 15, transform.rRotation = float(M_PI);
    Run();
    EXPECT_TRUE(scripttest::Messages().empty());
    EXPECT_EQ(SelectedCount(), 60);
    // The rectangle turned to (28 .. 38, 21 .. 27), then moved by (-4, 2).
    EXPECT_TRUE(Selected(25, 24));
    EXPECT_TRUE(Selected(31, 27));
    EXPECT_FALSE(Selected(36, 24));
    EXPECT_FALSE(Selected(7, 6));
}

} // namespace
