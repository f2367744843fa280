// Tool events: the settings written before a tool's first use, setting
// changes inside and outside strokes, input effects and clone sources, and
// their replay into the tools.
#include "ScriptEventBus.h"
#include "ScriptTestKit.h"
#include "base/ErrorCodes.h"
#include "brushes/CCloneBrush.h"
#include "brushes/CEraserNew.h"
#include "brushes/COilPaintNew.h"
#include "brushes/CPencilNew.h"
#include "script/CScriptEvents.h"
#include "tools/CStrokeRecorder.h"
#include "ui/cidPV3Commands.h"
#include <algorithm>

namespace {

using scripttest::ScriptTest;

// The value is above INT_MAX, so the int casts below turn it negative: 3000000100 becomes
// -1294967196. In hex it is B2D05E64, which the script lines write with a leading zero, as
// 0x0B2D05E64.
constexpr uint32_t kPropSize = 3000000100u;

// One manager both records and replays here, against a bus that stands in for the backbone. A test
// records by calling the manager directly, reads the lines back, calls Reset and plays them; what
// the replay sends is then found in the bus's log or in the tools themselves.
class ScriptToolEventsTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        CToolBase::CreateGaussLut();
        // The backbone module is global and m_Backbone dies with the fixture, so the earlier
        // pointer is kept for TearDown to put back.
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Backbone);
        m_Backbone.m_Tools = {{m_Eraser.Type(), &m_Eraser}, {m_Oil.Type(), &m_Oil}, {m_Pencil.Type(), &m_Pencil},
                              {m_Clone.Type(), &m_Clone}};
        // A setting change names no tool, so the tool whose first use it triggers is the current
        // one, the oil brush.
        m_Backbone.m_pCurrent = &m_Oil;
    }
    void TearDown() override
    {
        // Reset comes first, while both fake buses are still installed, so whatever it sends
        // cannot reach the restored modules.
        m_Manager.Reset();
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        ScriptTest::TearDown();
    }
    std::vector<std::u16string> Lines() const { return scripttest::LinesAfterColour(m_Manager); }
    // A stroke with a start and an end but no points between, which is enough to trigger the
    // first-use presets. A failed ASSERT here leaves this helper only; the calling test goes on.
    void Stroke(CToolBase& tool)
    {
        CStrokeHeaderInfo header;
        header.pTool = &tool;
        ASSERT_EQ(m_Manager.RecordStrokeEventStart(header), 0);
        ASSERT_EQ(m_Manager.RecordStrokeEventEnd(CToolBase::CStrokePoint{5, 5}, &tool), 0);
    }
    // The tool types of the ToolPreset events recorded, in order.
    std::vector<std::u16string> Presets() const
    {
        std::vector<std::u16string> types;
        // The searched text is 31 characters long, so the type begins 31 after the match: "ToolID:
        // 4906 (" gives "4906". The fixed length of 4 fits the four-digit types of the tools
        // recorded here.
        for (const std::u16string& line : Lines())
            if (const size_t at = line.find(u"\tCommandID: ToolPreset\tToolID: "); at != std::u16string::npos)
                types.push_back(line.substr(at + 31, 4));
        return types;
    }
    // Plays the script to its end: the messages it raised.
    size_t Play(const std::string& script)
    {
        // Load and Run do not clear the list, so without this the count would include the messages
        // of an earlier script.
        scripttest::Messages().clear();
        EXPECT_EQ(Load(script + "flag global_done = true;\n"), 0);
        Run();
        return scripttest::Messages().size();
    }

    // Gets plain pointers to the tools declared below and does not own them; a test that swaps in
    // other tools sets both the table and the current tool.
    scripttest::CEventBus m_Backbone;
    gCCmdTarget* m_pSavedBackbone = nullptr;
    CEraserNew m_Eraser;
    COilPaintNew m_Oil;
    CPencilNew m_Pencil;
    CCloneBrush m_Clone;
};

// Counts the presets after each step: the first oil stroke writes 4906 and 4900, the second
// nothing, the pencil one more, and the oil brush after its reset a fourth.
TEST_F(ScriptToolEventsTest, TheEraserAndThenTheToolAreWrittenOnceBeforeTheirFirstUse)
{
    ASSERT_EQ(m_Manager.StartRecording(1, 0), 0);
    Stroke(m_Oil);
    Stroke(m_Oil);
    EXPECT_EQ(Presets(), (std::vector<std::u16string>{u"4906", u"4900"}));
    Stroke(m_Pencil);
    EXPECT_EQ(Presets().size(), 3u) << "another tool: only its own settings";
    m_Manager.ScriptToolResetFirstUse(&m_Oil);
    Stroke(m_Oil);
    EXPECT_EQ(Presets().back(), u"4900");
    EXPECT_EQ(Presets().size(), 4u) << "after a reset the tool's settings again, not the eraser's";

    // Each preset is a binary block closed by its own line.
    const std::vector<std::u16string> lines = Lines();
    // The block opens at the end of the command line itself, so the first recorded line must
    // already hold the brace.
    EXPECT_NE(lines[0].find(u"\tTool Data: {"), std::u16string::npos);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"    }    // End of tool preset binary data."), 4);

    // Feature flags with bit 0 set other than 1 write no first-use presets; 0 writes no preset at all.
    for (uint32_t flags : {0xFFFFu, 0u}) {
        m_Manager.Reset();
        ASSERT_EQ(m_Manager.StartRecording(flags, 0), 0);
        Stroke(m_Oil);
        EXPECT_TRUE(Presets().empty()) << flags;
    }
}

// The same setting record goes to the manager twice, once with no stroke open and once between a
// stroke's start and end, and must come out in two different line forms.
TEST_F(ScriptToolEventsTest, SettingChangesAreCommandLinesOutsideStrokesAndStrokeLinesInside)
{
    ASSERT_EQ(m_Manager.StartRecording(1, 0), 0);
    const CToolBase::CSettingRecord half{kPropSize, 0.5f}, tiny{kPropSize, 0.00001f};
    // The id has its top bit set, so it needs the cast to the int that ProcessData takes.
    m_Manager.ProcessData(int(0xFF001078), &half, sizeof half, 1);
    std::vector<std::u16string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Presets().size(), 2u) << "the current tool's first use comes first";
    const std::u16string command = lines.back();
    EXPECT_EQ(command.rfind(u"Wait: ", 0), 0u);
    EXPECT_NE(command.find(u"\tEvType: Command\tCommandID: SetToolProperty\tParamType: ToolProp\tValue: { 0x0B2D05E64 ("),
              std::u16string::npos)
        << std::string(command.begin(), command.end());
    // The last 8 characters are compared, leaving out the setting's display name between the
    // brackets.
    EXPECT_EQ(command.substr(command.size() - 8), u"), 0.5 }");

    CStrokeHeaderInfo header;
    header.pTool = &m_Oil;
    ASSERT_EQ(m_Manager.RecordStrokeEventStart(header), 0);
    m_Manager.ProcessData(int(0xFF001078), &tiny, sizeof tiny, 1);
    ASSERT_EQ(m_Manager.RecordStrokeEventEnd(CToolBase::CStrokePoint{1, 1}, &m_Oil), 0);
    // Lines reads the recording file afresh, so the copy taken before the stroke does not hold the
    // new lines.
    lines = Lines();
    // The stroke's end writes two lines after the setting, which puts the setting third from last.
    const std::u16string& inside = lines[lines.size() - 3];
    EXPECT_EQ(inside.rfind(u"\tWait: ", 0), 0u);
    EXPECT_NE(inside.find(u"\tToolProp\t{ 0x0B2D05E64 ("), std::u16string::npos);
    EXPECT_EQ(inside.find(u"EvType"), std::u16string::npos);
    // A small value is written with an exponent: 0.00001 becomes 1e-05, so a reader of these lines
    // must accept that form.
    EXPECT_EQ(inside.substr(inside.size() - 10), u"), 1e-05 }");

    // The command line, with the setting's name in it, replays into the tool.
    m_Manager.Reset();
    m_Backbone.m_aSent.clear();
    // A name may hold a comma of its own.
    EXPECT_EQ(Play(scripttest::ScriptOf({command}) +
                   "Wait: 0\tEvType: Command\tCommandID: SetToolProperty\tParamType: ToolProp\tValue: { 0x0B2D05E64 (Size, "
                   "Min), 0.75 }\n"),
              0u);
    // Two records in script order: 0.5 from the recorded line, then 0.75 from the line whose name
    // is "Size, Min". A parser that split at the first comma would take "Min" for the value.
    const auto sizes = m_Backbone.Sent(int(0xFF001078));
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_FLOAT_EQ(m_Backbone.Record<CToolBase::CSettingRecord>(sizes[1]).rValue, 0.75f);
    EXPECT_EQ(m_Backbone.Record<CToolBase::CSettingRecord>(sizes[0]).nId, kPropSize);
    EXPECT_FLOAT_EQ(m_Backbone.Record<CToolBase::CSettingRecord>(sizes[0]).rValue, 0.5f);

    // Without feature flags nothing is written.
    m_Manager.Reset();
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    m_Manager.ProcessData(int(0xFF001078), &half, sizeof half, 1);
    EXPECT_TRUE(Lines().empty());
}

// The settings 0.3 and 0.7 differ from each other, so a block applied to the wrong tool shows up
// in the values read back.
TEST_F(ScriptToolEventsTest, RecordedSettingsReplayIntoTheToolTheyWereTakenFrom)
{
    m_Oil.SetToolProperty(int(kPropSize), 0.3f);
    m_Eraser.SetToolProperty(int(kPropSize), 0.7f);
    ASSERT_EQ(m_Manager.StartRecording(1, 0), 0);
    // One stroke is enough, since the first use writes the eraser's block and then the oil
    // brush's.
    Stroke(m_Oil);
    // Stroke blocks belong to the events of a script.
    const std::string script = "<Events>\n" + scripttest::ScriptOf(Lines());
    m_Manager.Reset();

    // Also when selecting the eraser leaves the brush current, as the pen's
    // eraser end does: each block goes to the tool of its own type.
    for (const bool selects : {true, false}) {
        // Fresh tools hide the members' values: 0.3 and 0.7 can reach these two only through the
        // script.
        COilPaintNew oil;
        CEraserNew eraser;
        m_Backbone.m_Tools = {{eraser.Type(), &eraser}, {oil.Type(), &oil}};
        // When presets select, the test starts with no current tool and the last block, the oil
        // brush's, must leave it current. When they do not, the oil brush is current throughout,
        // so applying the eraser's block to the current tool would miss the eraser.
        m_Backbone.m_pCurrent = selects ? nullptr : &oil;
        m_Backbone.m_fSelects = selects;
        // The streamed text is evaluated only on failure, when the count is not 0 and front()
        // therefore has a message to read.
        ASSERT_EQ(Play(script), 0u) << scripttest::Messages().front().title << ": " << scripttest::Messages().front().text;
        EXPECT_FLOAT_EQ(oil.GetToolProperty(int(kPropSize)), 0.3f) << selects;
        EXPECT_FLOAT_EQ(eraser.GetToolProperty(int(kPropSize)), 0.7f) << selects;
        EXPECT_EQ(m_Backbone.m_pCurrent, &oil) << "the last preset's tool stays selected";
    }
    m_Backbone.m_Tools.clear();
}

TEST_F(ScriptToolEventsTest, ToolPresetLinesSelectTheToolAndCheckTheirBlock)
{
    struct SCase {
        const char* line;
        int32_t selected; // 0: none
        bool fails;
    };
    // A preset without a block just selects its tool. A block that does not open, or is empty,
    // raises a message, but the tool has been selected by then. A line without a ToolID does
    // nothing and stays silent. The id 3000000000 passes through unchanged and arrives as a
    // negative int32_t.
    const SCase cases[] = {
        {"ToolID: 4902 (Crayon)", 4902, false},
        {"ToolID: 3000000000", int32_t(3000000000u), false},
        {"ToolID: 4900 (Oils)\tTool Data: x", 4900, true},
        {"ToolID: 4900 (Oils)\tTool Data: {\n    }    // End of tool preset binary data.", 4900, true},
        {"", 0, false},
    };
    for (const SCase& c : cases) {
        m_Backbone.m_aSent.clear();
        const size_t messages =
            Play(std::string("Wait: 0\tEvType: Command\tCommandID: ToolPreset\t") + c.line + "\n");
        EXPECT_EQ(messages > 0, c.fails) << c.line;
        const auto selected = m_Backbone.Sent(int(0xFF000039));
        ASSERT_EQ(selected.size(), c.selected ? 1u : 0u) << c.line;
        if (c.selected)
            EXPECT_EQ(m_Backbone.Record<int32_t>(selected[0]), c.selected) << c.line;
    }
    // A tool command id names its tool.
    m_Backbone.m_aSent.clear();
    // Command ids start above 3000000000, far from the four-digit types, so the replay can tell
    // them apart; the bus must receive 4900 and not the command.
    const uint32_t command = cidPV3Commands::GetToolCommandFromToolID(4900);
    ASSERT_GE(command, 3000000001u);
    EXPECT_EQ(Play("Wait: 0\tEvType: Command\tCommandID: ToolPreset\tToolID: " + std::to_string(command) + "\n"), 0u);
    const auto selected = m_Backbone.Sent(int(0xFF000039));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(m_Backbone.Record<int32_t>(selected[0]), 4900);
}

TEST_F(ScriptToolEventsTest, InputEffectsAreWrittenAndSentToTheirTool)
{
    ASSERT_EQ(m_Manager.StartRecording(1, 0), 0);
    ASSERT_EQ(m_Manager.ScriptToolSettingEffect(1, 4900, kPropSize, 0.25f), 0);
    ASSERT_EQ(m_Manager.ScriptToolSettingEffect(4, 4900, kPropSize, 1), 0);
    const std::vector<std::u16string> lines = Lines();
    // Exactly two lines: unlike a stroke or a setting change, an input effect writes no first-use
    // presets before it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(u"\tCommandID: ToolSettingEffect\tInput: 1 (Finger Wheel)\tToolID: 4900 ("),
              std::u16string::npos);
    EXPECT_NE(lines[0].find(u"\tToolProp: 0x0B2D05E64 ("), std::u16string::npos);
    // The tool is named by its command (a tool type is no string of its own;
    // without the interface the command table's own name stands in).
    EXPECT_NE(lines[0].find(u"\tToolID: 4900 (Oil Brush)\t"), std::u16string::npos);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 13), u"\tEffect: 0.25");
    m_Manager.Reset();

    m_Backbone.m_aSent.clear();
    EXPECT_EQ(Play(scripttest::ScriptOf(lines) +
                   "Wait: 0\tEvType: Command\tCommandID: ToolSettingEffect\tInput: 0\tToolID: 4900\tEffect: 1\n"),
              0u);
    // The script has three lines but the third lacks ToolProp, so two records are sent, with kinds
    // 1 and 4 in script order.
    const auto sent = m_Backbone.Sent(int(0xFF0011AF));
    ASSERT_EQ(sent.size(), 2u) << "a line without a setting sends nothing";
    const auto first = m_Backbone.Record<CToolBase::CInputEffectRecord>(sent[0]);
    EXPECT_EQ(first.nToolType, 4900);
    EXPECT_EQ(first.nKind, 1u);
    EXPECT_EQ(first.nSetting, kPropSize);
    EXPECT_FLOAT_EQ(first.rAmount, 0.25f);
    EXPECT_EQ(m_Backbone.Record<CToolBase::CInputEffectRecord>(sent[1]).nKind, 4u);
}

TEST_F(ScriptToolEventsTest, CloneSourcesAreWrittenAndReplayOnlyIntoTheCloneBrush)
{
    ASSERT_EQ(m_Manager.StartRecording(1, 0), 0);
    ASSERT_EQ(m_Manager.ScriptCloneSourceChange(&m_Clone, gCPoint{10, -20}, gCPoint{30, 40}, 0), 0);
    const std::vector<std::u16string> lines = Lines();
    // No stroke was made, yet the change counts as the clone brush's first use, so the eraser's
    // preset and then its own come first.
    ASSERT_EQ(Presets(), (std::vector<std::u16string>{u"4906", u"4923"}));
    // The 0 passed as the last argument is written as RefID: -1.
    EXPECT_NE(lines.back().find(u"\tCommandID: CloneSourceChange\tSrcLoc: (10, -20)\tDstLoc: (30, 40)\tRefID: -1"),
              std::u16string::npos);
    m_Manager.Reset();

    // Out-of-range references mean the painting; another tool takes nothing.
    for (CBackboneTool* current : {static_cast<CBackboneTool*>(&m_Clone), static_cast<CBackboneTool*>(&m_Pencil)}) {
        // RefID 7 must raise no message with either tool current, and the line must not switch the
        // current tool.
        m_Backbone.m_pCurrent = current;
        EXPECT_EQ(Play("Wait: 0\tEvType: Command\tCommandID: CloneSourceChange\tSrcLoc: (1.5, 2)\tDstLoc: (3.5, -4.5)"
                       "\tRefID: 7\n"),
                  0u);
        EXPECT_EQ(m_Backbone.m_pCurrent, current);
    }
}

} // namespace
