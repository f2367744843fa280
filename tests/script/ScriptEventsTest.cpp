// Event lines: how a recording writes them and how replay splits, reads and
// dispatches them; binary and stroke blocks written and read back.
#include "ScriptTestKit.h"
#include "base/ErrorCodes.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "tools/CStrokeRecorder.h"
#include "ui/CCommandEvent.h"
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

namespace {

using scripttest::ScriptTest;

// Records the backbone data that replay sends, with the first real or word of its record.
class CBackboneLog : public gCCmdTarget {
public:
    // Only sets are logged; a query returns 0 and leaves the caller's buffer as it was. The first
    // four bytes are kept twice, as a float and as a word, because which reading makes sense
    // depends on the id. With no data, or fewer than four bytes, both are 0.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (set) {
            float first = 0;
            if (data && size >= 4)
                std::memcpy(&first, data, 4);
            m_aSent.push_back({id, first, data && size >= 4 ? *static_cast<const uint32_t*>(data) : 0u});
        }
        return 0;
    }
    struct SSent {
        int id;
        float real;
        uint32_t word;
    };
    std::vector<SSent> m_aSent;
};

// Puts a logging backbone in place of the current one, so that a test can check what replay sends.
// Recording tests read the lines back from m_Manager instead.
class ScriptEventsTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Backbone);
    }
    void TearDown() override
    {
        // The global pointer must stop referring to m_Backbone before the fixture, which owns it,
        // is destroyed.
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        ScriptTest::TearDown();
    }
    // The qualified name is needed: inside the class, the plain one would find this member and not
    // the helper.
    std::vector<std::u16string> RecordedLines() const { return scripttest::RecordedLines(m_Manager); }
    CBackboneLog m_Backbone;
    gCCmdTarget* m_pSavedBackbone = nullptr;
};

TEST(ScriptEventText, FormatTime)
{
    // Minutes appear only from 60 s on, are not carried into hours, and the seconds after them are
    // not padded. 3723004 ms is 62 minutes (3720000 ms) and 3004 ms, hence 62:3.004s.
    const std::pair<uint32_t, std::u16string_view> cases[] = {
        {0, u"0.000s"}, {5, u"0.005s"}, {1234, u"1.234s"}, {59999, u"59.999s"},
        {61500, u"1:1.500s"}, {65005, u"1:5.005s"}, {3723004, u"62:3.004s"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(CScriptManager::FormatTime(ms), text) << ms;
}

TEST(ScriptEventText, NumbersAreWrittenAsPercentG)
{
    // The format keeps six significant digits: 100000 just fits, while 1234567 is rounded to
    // 1.23457 and gets an exponent. Small values switch to an exponent below 0.0001.
    EXPECT_EQ(CScriptManager::GText(0.1), u"0.1");
    EXPECT_EQ(CScriptManager::GText(100000), u"100000");
    EXPECT_EQ(CScriptManager::GText(1234567), u"1.23457e+06");
    EXPECT_EQ(CScriptManager::GText(0.00001), u"1e-05");
}

TEST_F(ScriptEventsTest, CommandEventsAreTimedFromThePreviousEvent)
{
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    // The first event starts the timer: its time is 0.
    m_Clock.Advance(3000 * 1000);
    SCommandEvent event;
    event.nCommand = 3001000002u; // File New, no value
    m_Manager.EventSink()->CommandApplied(event);
    // The clock advances in microseconds: 61500 * 1000 is 61.5 s, which the next line writes as
    // 1:1.500s. Each wait counts from the event before it, not from the start of the recording.
    m_Clock.Advance(61500 * 1000);
    ASSERT_EQ(m_Manager.Script(u"SetToolWeight", u"real", u"0.5"), 0);
    m_Clock.Advance(5 * 1000);
    ASSERT_EQ(m_Manager.Script(u"Nothing"), 0);
    const std::vector<std::u16string> lines = RecordedLines();
    ASSERT_EQ(lines.size(), 3u);
    // The first 40 units end just after "CommandID: ", so this checks the time and the layout but
    // leaves the command's name open.
    EXPECT_EQ(lines[0].substr(0, 40), u"Wait: 0.000s\tEvType: Command\tCommandID: ");
    EXPECT_EQ(lines[0].find(u"ParamType"), std::u16string::npos);
    EXPECT_EQ(lines[1], u"Wait: 1:1.500s\tEvType: Command\tCommandID: SetToolWeight\tParamType: real\tValue: { 0.5 }");
    EXPECT_EQ(lines[2], u"Wait: 0.005s\tEvType: Command\tCommandID: Nothing");
}

TEST_F(ScriptEventsTest, DataBusChangesAreRecordedOnlyWhileRecording)
{
    CColourHi colour;
    colour.m_cPrimary.SetPixel(0xFF336699u);
    // Nothing is being recorded yet, so this change must reach the playback colour and leave no
    // line behind; the count of three lines below would show one.
    m_Manager.ProcessData(int(0xFF001190), &colour, sizeof colour, 1);
    EXPECT_EQ(m_Manager.Events().transform.cColour.Pixel(), 0xFF336699u) << "not recording: the playback colour follows";
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    const float weight = 0.25f;
    const int32_t clean = 1;
    m_Manager.ProcessData(int(0xFF001190), &colour, sizeof colour, 1);
    m_Manager.ProcessData(int(0xFF000029), &weight, sizeof weight, 1);
    m_Manager.ProcessData(int(0xFF000012), &clean, sizeof clean, 1);
    const std::vector<std::u16string> lines = RecordedLines();
    ASSERT_EQ(lines.size(), 3u);
    // A pixel is written as 0x, an extra 0 and eight hex digits. The checks search within the line
    // because the wait before the command is not the point here.
    EXPECT_NE(lines[0].find(u"CommandID: SetForeColour\tParamType: Pixel\tValue: { 0x0FF336699 }"), std::u16string::npos);
    EXPECT_NE(lines[1].find(u"CommandID: SetToolWeight\tParamType: real\tValue: { 0.25 }"), std::u16string::npos);
    // The int32_t value 1 is written as the word true, since this command's type is flag.
    EXPECT_NE(lines[2].find(u"CommandID: AutoCleanTool\tParamType: flag\tValue: { true }"), std::u16string::npos);
}

TEST_F(ScriptEventsTest, StrokeBlocksHoldTheHeaderAndOneLinePerNewSample)
{
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    CStrokeHeaderInfo header;
    // Only the position and the pressure are set; the other fields in the expected EventPt line
    // come from the defaults of the point type.
    header.ptPress = {10, 20, 0.5f};
    header.aRandom[0] = 0x12345678u;
    header.aRandom[1] = 0x9ABCDEF0u;
    ASSERT_EQ(m_Manager.RecordStrokeEventStart(header), 0);
    const CToolBase::CStrokePoint sample{11, 21, 0.75f};
    m_Manager.RecordStrokeEventMove(sample, nullptr);
    m_Manager.RecordStrokeEventMove(sample, nullptr); // a repeat writes nothing
    m_Manager.RecordStrokeEventEnd(sample, nullptr);  // the pen-up is always written
    // This second block is left open on purpose, so that the command after it has something to
    // close.
    m_Manager.RecordStrokeEventStart(header);
    m_Manager.Script(u"File New"); // closes the open block first
    const std::vector<std::u16string> lines = RecordedLines();
    // The first stroke alone takes 18 lines: 15 for the opening tag and the header (0 to 14), two
    // samples (15 and 16) and the closing tag (17). The unfinished second stroke and the command
    // come after them.
    ASSERT_GE(lines.size(), 18u);
    EXPECT_EQ(lines[0], u"<StrokeEvent>");
    EXPECT_EQ(lines[1], u"\t<StrokeHeader>");
    EXPECT_EQ(lines[2], u"\t\t<EventPt>\tWait: 0.000s\tLoc: (10, 20)\tPr: 0.5\tTi: 1\tRo: 0\tFw: 1\tBt: 0\tRv: NO\tIv: NO\t</EventPt>");
    EXPECT_EQ(lines[4], u"\t\t<RandSeed>\t0x012345678, 0x09ABCDEF0\t</RandSeed>");
    EXPECT_EQ(lines[5], u"\t\t<Smooth>\tCount:\t3");
    const size_t headerEnd = 15;
    EXPECT_EQ(lines[headerEnd - 1], u"\t</StrokeHeader>");
    EXPECT_EQ(lines[headerEnd], u"\tWait: 0.000s\tLoc: (11, 21)\tPr: 0.75\tTi: 1\tRo: 0\tFw: 1\tBt: 0\tRv: NO\tIv: NO");
    // Had the repeated move written a line, it would stand here and the closing tag would be one
    // line further down, so the next check covers the repeat as well.
    EXPECT_EQ(lines[headerEnd + 1], lines[headerEnd]) << "the pen-up sample";
    EXPECT_EQ(lines[headerEnd + 2], u"</StrokeEvent>");
    // A block closed by a following command carries a remark after its tag, unlike one closed by
    // its own pen-up.
    EXPECT_EQ(lines[lines.size() - 2], u"</StrokeEvent>\t\t// Close stroke block");
    EXPECT_NE(lines.back().find(u"CommandID: File New"), std::u16string::npos);
}

TEST_F(ScriptEventsTest, BinaryBlocksWriteTwoHundredBytesALineAndReadBack)
{
    // The sizes are an empty block, one line filled exactly, and one byte more, which needs a
    // second line.
    for (size_t count : {size_t(0), size_t(200), size_t(201)}) {
        m_Manager.Reset();
        ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
        std::vector<uint8_t> bytes(count);
        // The step of 7 shares no factor with 256, so the bytes within a line all differ. The
        // first is 255 and the second wraps round to 6.
        for (size_t i = 0; i < count; ++i)
            bytes[i] = uint8_t(i * 7 + 255);
        ASSERT_EQ(m_Manager.ScriptBinaryCommand(u"Not A Command", bytes.data(), bytes.size()), 0);
        const std::vector<std::u16string> lines = RecordedLines();
        // Two lines frame the block and the data lines are rounded up: 0 bytes give 2 lines, 200
        // give 3 and 201 give 4.
        ASSERT_EQ(lines.size(), 2 + (count + 199) / 200) << count;
        EXPECT_NE(lines.front().find(u"\tCommandID: Not A Command\tParamType: BinaryData \tValue: { "), std::u16string::npos);
        EXPECT_EQ(lines.back(), u"\t }\t\t// End of binary block.");
        if (count > 0) {
            // Four units come before the data and nothing follows it. Each byte takes one unit,
            // 0x2500 plus its value, so the first byte, 255, is stored as 0x25FF.
            EXPECT_EQ(lines[1].size(), 4 + std::min<size_t>(count, 200));
            EXPECT_EQ(lines[1][4], char16_t(0x25FF));
        }
        // Replayed, the block closes and the script goes on past it.
        std::string script = "Wait: 0\tEvType: Command\tCommandID: Nothing\tParamType: BinaryData \tValue: { \n";
        // Only the data lines are copied, without the first and the last, because the script
        // supplies its own opening and closing lines. An empty block copies none.
        for (size_t i = 1; i + 1 < lines.size(); ++i) {
            std::u16string& line = const_cast<std::u16string&>(lines[i]);
            // Units from 0x2500 to 0x25FF take three bytes in UTF-8. For 0x25FF, the offset 0xFF
            // gives 3 in its upper bits and 0x3F in its lower six, so the bytes are E2 97 BF.
            for (char16_t unit : line)
                script += unit < 0x80 ? std::string(1, char(unit)) : std::string{char(0xE2), char(0x94 + ((unit - 0x2500) >> 6)), char(0x80 + (unit & 0x3F))};
            script += "\n";
        }
        script += "\t }\t\t// End of binary block.\nflag global_done = true;\n";
        ASSERT_EQ(Load(script), 0);
        Run();
        EXPECT_TRUE(Global(u"global_done")) << count;
        // The text after << is built only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(scripttest::Messages().empty()) << scripttest::Messages().front().text;
    }
}

TEST_F(ScriptEventsTest, MalformedEventLinesStopThePlayback)
{
    // Each case is damaged in one place. In the two binary ones the letter q stands among the
    // data, where only units from 0x2500 to 0x25FF are written: once between two good units and
    // once at the end.
    const char* cases[] = {
        "Wait: 0\tEvType: Command\tNoName\n",                                        // no CommandID
        "Wait: 0\tEvType: Command\tCommandID: SetToolWeight\tParamType: real\t{ 1 }\n", // no Value:
        "Wait: 0\tEvType: Command\tCommandID: SetToolWeight\tParamType: real\tValue: { 1\n", // no "}"
        "Wait: 0\tEvType: Command\tCommandID: SetForeColour\tParamType: int32\tValue: { 1 }\n", // wrong type
        "Wait: 0\tEvType: Command\tCommandID: x\tParamType: BinaryData \tValue: { \n\t\t\xE2\x94\x80q\xE2\x94\x80\n}\n",
        "Wait: 0\tEvType: Command\tCommandID: x\tParamType: BinaryData \tValue: { \n\t\t\xE2\x94\x80q\n}\n",
        "Wait: 0\tEvType: Command\tCommandID: \tParamType: real\tValue: { 1 }\n", // no name
        // A voice note that is no sound.
        "Wait: 0\tEvType: Command\tCommandID: Audio Annotation\tParamType: BinaryData \tValue: { \n\t\t\xE2\x94\x80\xE2\x94\x81\n}\n",
        // Stroke blocks whose fields are damaged rather than left out, each
        // of them whole once mended.
        "<Events>\n<StrokeEvent>\n\t<StrokeHeader>\n\t\t<EventPt>\tLoc: (1 2)\t</EventPt>\n\t</StrokeHeader>\n</StrokeEvent>\n</Events>\n",
        "<Events>\n<StrokeEvent>\n\t<StrokeHeader>\n\t\t<EventPt>\tLoc: (1, 2)\tPr: 0.5\tIv: maybe\t</EventPt>\n\t</StrokeHeader>\n</StrokeEvent>\n</Events>\n",
        "<Events>\n<StrokeEvent>\n\t<StrokeHeader>\n\t\t<OldHd>\tLoc: (1, 2)\tDr: (1,\t</OldHd>\n\t</StrokeHeader>\n</StrokeEvent>\n</Events>\n",
        "<Events>\n<StrokeEvent>\n\t<StrokeHeader>\n\t\t<RandSeed>\t0x01 0x02\t</RandSeed>\n\t</StrokeHeader>\n</StrokeEvent>\n</Events>\n",
        "<Events>\n<StrokeEvent>\n\tToolProp { 0x0B2D05E3C, 2\n</StrokeEvent>\n</Events>\n",
        // A sample's trail of steps, and the strongest pressure of a pen-up.
        "<Events>\n<StrokeEvent>\n\tLoc: (3, 4)\tPr: 0.5\tGn: pp.z\n</StrokeEvent>\n</Events>\n",
        "<Events>\n<StrokeEvent>\n\tLoc: (3, 4)\tPr: 0.5\tMx: high\n</StrokeEvent>\n</Events>\n",
    };
    for (const char* text : cases) {
        // Without this, a message left by the case before could satisfy the last check.
        scripttest::Messages().clear();
        // Loading still succeeds, so the damage has to be found while the script runs. The flag
        // line after the event is reached only if playback goes on past it.
        ASSERT_EQ(Load(std::string(text) + "flag global_done = true;\n"), 0);
        Run();
        EXPECT_FALSE(Global(u"global_done")) << text;
        EXPECT_FALSE(scripttest::Messages().empty()) << text;
    }
}

// Command lines as replay splits them into a name, a type and a value.
TEST_F(ScriptEventsTest, CommandLinesSplitIntoNameTypeAndValue)
{
    struct SCase {
        const char* rest;
        float weight; // -1: nothing sent
    };
    // Blanks and tabs around the name, the type and the value may vary, and a second closing brace
    // does no harm. The last two cases have no value to send, yet playback must still pass them.
    const SCase cases[] = {
        {"CommandID: SetToolWeight\tParamType: real\tValue: { 0.5 }", 0.5f},
        {"CommandID:   SetToolWeight  \tParamType:\treal \t Value:{0.25 }", 0.25f},
        // The unit before the brace is the writer's blank: without it a digit is lost.
        {"CommandID: SetToolWeight\tParamType: real\tValue: { 0.75}", 0.7f},
        {"CommandID: SetToolWeight\tParamType: real\tValue: { 0.5 } }", 0.5f},
        {"CommandID: File New", -1},
        {"CommandID: ExportLayer\tPath: \"x\"", -1},
    };
    for (const SCase& c : cases) {
        m_Backbone.m_aSent.clear();
        scripttest::Messages().clear();
        ASSERT_EQ(Load(std::string("Wait: 0\tEvType: Command\t") + c.rest + "\nflag global_done = true;\n"), 0);
        Run();
        EXPECT_TRUE(Global(u"global_done")) << c.rest;
        // A negative weight marks a case in which the backbone must receive nothing, so there is
        // no record to compare.
        if (c.weight < 0) {
            EXPECT_TRUE(m_Backbone.m_aSent.empty()) << c.rest;
            continue;
        }
        // Checking for exactly one record also guards the index below: ASSERT leaves the test
        // before an empty list could be read.
        ASSERT_EQ(m_Backbone.m_aSent.size(), 1u) << c.rest;
        EXPECT_EQ(m_Backbone.m_aSent[0].id, int(0xFF000029));
        EXPECT_FLOAT_EQ(m_Backbone.m_aSent[0].real, c.weight) << c.rest;
    }
}

TEST_F(ScriptEventsTest, DataEventsAreClampedAndSentAsTheUsersOwn)
{
    // An id of 0 means that nothing may be sent, and real is then not compared. Otherwise it is
    // the first four bytes of the record, read as a float.
    struct SCase {
        std::u16string_view name, type, value;
        int rc;
        int id;
        float real;
    };
    // Names and types match in either case, and weights are held between 0 and 1, so 1.5 arrives
    // as 1 and -0.2 as 0. A type that does not suit the command gives 16 and a missing comma gives
    // 6. An unknown name is no error: it returns 0 and sends nothing, which lets a script go on
    // past it.
    const SCase cases[] = {
        {u"SetToolWeight", u"real", u"1.5", 0, int(0xFF000029), 1.0f},
        {u"settoolweight", u"REAL", u"-0.2", 0, int(0xFF000029), 0.0f},
        {u"SetMetallicValue", u"real", u"0.25", 0, int(0xFF001081), 0.25f},
        {u"SetForeColour", u"pixel", u"0x0FF336699", 0, int(0xFF001193), float(0x33) / 255},
        {u"SetForeColour", u"int32", u"1", 16, 0, 0},
        {u"SetToolProperty", u"ToolProp", u"0x0B2D05E64 (Size) 0.25", 6, 0, 0},
        {u"SetToolProperty", u"ToolProp", u"0x0B2D05E3C (Opacity), 0.25", 0, int(0xFF001078), 0},
        {u"ExportLayer\tPath: \"x\"", u"", u"", 0, 0, 0},
        {u"LoadTraceImage\tIdx: 0", u"", u"", 0, 0, 0},
        {u"StickerFoo", u"", u"", 0, 0, 0},
        {u"PaintingRotate180", u"", u"", 0, int(0xFF0011A2), 0},
        {u"CID_SetSwatchDisplayMode", u"int32", u"1", 0, 0, 0},
        {u"No Such Command", u"real", u"1", 0, 0, 0},
    };
    for (const SCase& c : cases) {
        m_Backbone.m_aSent.clear();
        EXPECT_EQ(m_Manager.ProcessEventCommand(c.name, c.type, c.value), c.rc) << std::string(c.name.begin(), c.name.end());
        if (c.id == 0) {
            EXPECT_TRUE(m_Backbone.m_aSent.empty()) << std::string(c.name.begin(), c.name.end());
            continue;
        }
        ASSERT_FALSE(m_Backbone.m_aSent.empty());
        EXPECT_EQ(m_Backbone.m_aSent.front().id, c.id);
        // A tool property's record begins with the property's number and not with a real, so it
        // has to be compared as a word.
        if (c.id != int(0xFF001078))
            EXPECT_FLOAT_EQ(m_Backbone.m_aSent.front().real, c.real);
        else
            EXPECT_EQ(m_Backbone.m_aSent.front().word, 0xB2D05E3Cu);
    }
    // The pixel event also sets the playback colour, and the rejected int32 event after it must
    // not have replaced that with 1. The mask leaves the top byte out of the comparison.
    EXPECT_EQ(m_Manager.Events().transform.cColour.Pixel() & 0xFFFFFFu, 0x336699u);
}

TEST_F(ScriptEventsTest, FieldReaders)
{
    CScriptFields fields(m_Manager);
    gCRPoint point;
    EXPECT_EQ(fields.ExtractPoint(point, u"(1, 2)", 0), 0);
    EXPECT_EQ(point.x, 1.0f);
    EXPECT_EQ(point.y, 2.0f);
    // The two failures have different codes: 6 when the comma between the members is missing, 16
    // further down when there is nothing but blanks.
    EXPECT_EQ(fields.ExtractPoint(point, u"(1 2)", 0), 6);
    // Bare members, as the user interface's command writers give them.
    EXPECT_EQ(fields.ExtractPoint(point, u"3, 4", 0), 0);
    EXPECT_EQ(point.x, 3.0f);
    EXPECT_EQ(point.y, 4.0f);
    EXPECT_EQ(fields.ExtractPoint(point, u"  ", 0), 16);
    gCRRect rect;
    EXPECT_EQ(fields.ExtractRect(rect, u"(1, 2, 3, 4)", 0), 0);
    // The fourth number goes to bottom, so this check fails if the rectangle were read as a corner
    // with a width and a height that are then added.
    EXPECT_EQ(rect.bottom, 4.0f);
    int32_t n = 0;
    EXPECT_TRUE(fields.FoundCommandInt(u"Idx:", u"Idx: 3\tMode: 2", n));
    EXPECT_EQ(n, 3);
    // The value is evaluated as an expression and not just scanned for digits, so (2+2) gives 4.
    EXPECT_TRUE(fields.FoundCommandInt(u"Idx:", u"Idx: (2+2)", n));
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(fields.FoundCommandInt(u"Key:", u"Idx: 3", n));
    // Sample numbers read back as the very floats that were written.
    for (float written : {612.3452f, 0.1f, 1.0f / 3, 1.2345678e-5f, -3.4e10f}) {
        float read = 0;
        // ExactText is needed here because the six digits of GText would turn 612.3452 into
        // 612.345, which is another float. For the same reason the comparison is exact and has no
        // tolerance.
        const std::u16string text = CScriptManager::ExactText(written);
        EXPECT_EQ(fields.ExtractReal(read, text, 0), 0);
        EXPECT_EQ(read, written) << std::string(text.begin(), text.end());
    }
    uint32_t hex = 0;
    // All 32 bits are set, which is more than a signed 32-bit integer can hold, and the extra
    // leading 0 must not count as an overflow.
    EXPECT_EQ(fields.ExtractInt(hex, u"0x0FFFFFFFF", 0), 0);
    EXPECT_EQ(hex, 0xFFFFFFFFu);
}

TEST(ScriptTransform, ScalesTurnsAndMovesAboutTheCentre)
{
    SScriptTransform t;
    t.rCentreX = 512;
    t.rCentreY = 384;
    // Unscaled and unturned, a replayed point keeps every bit.
    gCRPoint p{3.1234567f, 1000.00006f};
    t.Transform(p);
    // The comparison is exact on purpose. Subtracting the centre of 512 from 3.1234567 and adding
    // it back would round away low bits, so an idle transform must not take that path.
    EXPECT_EQ(p.x, 3.1234567f);
    EXPECT_EQ(p.y, 1000.00006f);
    t.rCentreX = 10;
    t.rCentreY = 10;
    t.rRotation = std::numbers::pi_v<float> / 2;
    p = {11, 10};
    t.Transform(p);
    // The point lies one unit to the right of the centre, and a quarter turn carries (1, 0) to (0,
    // 1), which gives (10, 11). The tolerance allows for the rounding of pi and of the sine and
    // cosine.
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 11, 1e-5);
    t.rRotation = 0;
    t.rScaleX = 0; // clamped to 0.01
    t.rOffsetX = 5;
    p = {110, 10};
    t.Transform(p);
    // The offset is added after scaling: 110 is 100 from the centre, times 0.01 is 1, plus the
    // centre 10 and the offset 5 makes 16. Scaling the offset too would give 15.05.
    EXPECT_NEAR(p.x, 16, 1e-4);
    t.rScaleX = t.rScaleY = 2;
    EXPECT_FLOAT_EQ(t.SizeFactor(), 2);
}

} // namespace
