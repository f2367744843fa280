// The text tool: its defaults, its settings and what they send to the text
// layer, taking a layer's report without sending it back, its local data
// records and their malformed forms.
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CLayerLoadContext.h"
#include "text/CFontServices.h"
#include "tools/CTextTool.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The ids have their top bit set and turn negative as int; the casts make them comparable with the
// int id that ProcessData receives.
constexpr int kIdSetting = int(0xFF001078);
constexpr int kIdMetallic = int(0xFF001081);
constexpr int kIdPrimaryRGB = int(0xFF001193);
constexpr int kIdPrimaryPixel = int(0xFF001196);
constexpr int kIdCurrentTool = int(0xFF001113);

using Props = CCurrentTextProperties;

gCString Text(const char* text)
{
    gCString s;
    s.CopyString(text);
    return s;
}

// The backbone as the text tool meets it: it notes every set, answers the
// current colour and metal amount, hands setting writes to the current tool
// and lets a stand-in text layer answer the property gets.
class CTextBus : public gCCmdTarget {
public:
    // Gets are answered by writing into the caller's buffer. An id that is not handled here leaves
    // the buffer as it was and still returns kErrNone.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // Noted before anything is passed on, so forwarded settings are counted too, and sets that
        // the tool sends in response follow them in the list.
        if (set)
            m_aSets.push_back(id);
        // The tool's own result goes back to the sender. Without a tool the write is just noted
        // and reported as a success.
        if (id == kIdSetting && set && m_pTool)
            return m_pTool->ProcessData(id, data, size, set);
        // ProcessData has one const pointer for both directions, so answering a get means casting
        // the const away.
        if (!set && id == kIdPrimaryPixel)
            std::memcpy(const_cast<void*>(data), &m_nColour, sizeof m_nColour);
        if (!set && id == kIdMetallic)
            std::memcpy(const_cast<void*>(data), &m_rMetal, sizeof m_rMetal);
        if (!set && id == kIdCurrentTool)
            std::memcpy(const_cast<void*>(data), &m_pTool, sizeof m_pTool);
        // A negative value means that no text layer answers, and the caller's buffer stays
        // untouched.
        if (!set && id == Props::kIdBold && m_fLayerBold >= 0)
            std::memcpy(const_cast<void*>(data), &m_fLayerBold, sizeof m_fLayerBold);
        if (set && id == Props::kIdFont)
            m_sSentFont = static_cast<const STextFont*>(data)->m_sName;
        if (set && id == kIdPrimaryRGB)
            std::memcpy(m_aRGB, data, sizeof m_aRGB);
        return kErrNone;
    }
    int Count(int id) const { return int(std::count(m_aSets.begin(), m_aSets.end(), id)); }

    std::vector<int> m_aSets;
    // Not owned. It is both the target of forwarded settings and the answer to a get of the
    // current tool.
    CBackboneTool* m_pTool = nullptr;
    uint32_t m_nColour = 0xff000000u;
    float m_rMetal = 0;
    int32_t m_fLayerBold = -1;
    gCString m_sSentFont;
    float m_aRGB[3] = {};
};

// What was written to the file.
std::vector<uint8_t> Bytes(gCMemFile& file)
{
    // Reads from the start to the end whatever the position was, and leaves the file positioned at
    // its end.
    std::vector<uint8_t> bytes(size_t(file.Length()));
    file.SetFilePos(0);
    file.ReadBlock(bytes.data(), int64_t(bytes.size()));
    return bytes;
}

// Joins a tool and a bus in both directions: the bus is the backbone that the tool sends to, and
// the tool is where the bus delivers settings. The static helpers turn a tool into bytes and back,
// or build single records by hand, so that tests can damage them.
class TextToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Bus.m_pTool = &m_Tool;
        gCCmdTarget::SetBackboneModule(&m_Bus);
        // The order matters, as the font setting is an index into this list: Alpha is 0, Beta 1
        // and Gamma 2.
        m_Tool.SetFontList({{Text("Alpha"), -1}, {Text("Beta"), -1}, {Text("Gamma"), -1}});
    }
    void TearDown() override
    {
        // The backbone pointer is static and must not outlast m_Bus.
        gCCmdTarget::SetBackboneModule(nullptr);
        // Undoes the test that loads with a scale of 2; the value is static and would scale the
        // sizes loaded by later tests.
        CLayerLoadContext::m_rScriptLoadScale = 1.0f;
    }
    // The tool's local data as a block, and loaded into a fresh tool.
    static std::vector<uint8_t> Saved(CTextTool& tool)
    {
        gCMemFile file;
        // EXPECT instead of ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(tool.SaveLocalToolData(file), 0);
        return Bytes(file);
    }
    // The length is passed apart from the bytes so that a test can announce a block that is longer
    // than the stream, or negative. The end position is reported for failed loads as well.
    static int Load(CTextTool& tool, const std::vector<uint8_t>& bytes, int64_t length, long long* endPos = nullptr)
    {
        gCMemFile file;
        file.WriteBlock(bytes.data(), int64_t(bytes.size()));
        file.SetFilePos(0);
        const int rc = tool.LoadLocalToolData(file, length);
        if (endPos)
            *endPos = file.GetFilePos();
        return rc;
    }
    // One record: tag, length, payload.
    static void Record(std::vector<uint8_t>& out, uint32_t tag, const std::vector<uint8_t>& payload)
    {
        gCMemFile file;
        // Uses the same writer as the persistency code, so the layout is the real one: a 4-byte
        // tag, an 8-byte length and then the payload.
        gCPersistencyUtils::WritePersistencyBlock(&file, int(tag), payload.data(), int(payload.size()));
        const std::vector<uint8_t> bytes = Bytes(file);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    static std::vector<uint8_t> NameRecord(const char* name)
    {
        gCMemFile file;
        // Strings go through their own writer, which settles how the characters are encoded; the
        // raw block writer above would leave that to the test.
        gCPersistencyUtils::WritePersistencyData(&file, int(CTextTool::kTagFontName), Text(name));
        return Bytes(file);
    }

    CTextBus m_Bus;
    // Built before SetUp installs the backbone, so nothing its constructor does reaches m_Bus. It
    // is destroyed before the bus, which is declared above it.
    CTextTool m_Tool;
};

TEST_F(TextToolTest, NewToolHoldsTheTextDefaults)
{
    CTextTool tool;
    const Props& p = tool.TextProperties();
    EXPECT_EQ(tool.Type(), 4919);
    EXPECT_EQ(tool.AutoClean(), 0);
    EXPECT_EQ(p.m_fBold + p.m_fItalic + p.m_fUnderline + p.m_nAlignment, 0);
    EXPECT_FLOAT_EQ(p.m_rSize, 24.0f);
    EXPECT_EQ(p.m_pxColour.m_nValue, 0xff000000u) << "opaque black";
    EXPECT_EQ(p.m_nFontID, -1);
    // "Helvetica" itself when it is installed, else the sans face the desktop's aliases give for it.
    gCArray<gCString> installed;
    ASSERT_EQ(CFontServices::EnumFonts(installed), 0);
    // Either the name is Helvetica itself or the loop has to find it among the installed families,
    // so the test holds on machines with different fonts.
    bool found = p.m_sFontName == Text("Helvetica");
    for (int i = 0; i < installed.GetSize(); ++i)
        found = found || installed[i] == p.m_sFontName;
    EXPECT_TRUE(found) << p.m_sFontName.Utf8();
    // The size setting runs linearly from 2.5 pixels at 0 to 75 at 1.
    EXPECT_FLOAT_EQ(tool.ToolPixelSize(CTabletPoint{}), 2.5f + 72.5f * tool.m_rSize);
    EXPECT_FLOAT_EQ(tool.ToolAdvance(16.0f), 3.6f);
}

TEST_F(TextToolTest, SettingsAreKeptInRangeAndSentToTheTextLayer)
{
    struct Case {
        int id;
        float value;
        float stored;
        int sent;
    } cases[] = {
        {CTextTool::kPropSize, 2.0f, 4.0f, Props::kIdSize},
        {CTextTool::kPropSize, 5000.0f, 1000.0f, Props::kIdSize},
        {CTextTool::kPropSize, 30.5f, 30.5f, Props::kIdSize},
        {CTextTool::kPropAlignment, 1.9f, 1.0f, Props::kIdAlignment},
        {CTextTool::kPropAlignment, 7.0f, 2.0f, Props::kIdAlignment},
        {CTextTool::kPropBold, 0.3f, 1.0f, Props::kIdBold},
        {CTextTool::kPropItalic, 1.0f, 1.0f, Props::kIdItalic},
        {CTextTool::kPropUnderline, 0.0f, 0.0f, Props::kIdUnderline},
    };
    for (const Case& c : cases) {
        // Cleared for every case, because several cases send the same id and the count below must
        // be exactly one.
        m_Bus.m_aSets.clear();
        EXPECT_EQ(m_Tool.SetToolProperty(c.id, c.value), 0);
        EXPECT_FLOAT_EQ(m_Tool.GetToolProperty(c.id), c.stored) << c.id << " " << c.value;
        EXPECT_EQ(m_Bus.Count(c.sent), 1) << c.id;
    }
    EXPECT_FLOAT_EQ(m_Tool.GetToolProperty(3000000099), 0) << "other ids read 0";
}

TEST_F(TextToolTest, FlagsReadWhatTheTextLayerAnswers)
{
    // The tool's own flag is still 0 here, so a result of 1 can only come from the layer's answer.
    // The read also stores that answer in the tool's properties.
    m_Bus.m_fLayerBold = 1;
    EXPECT_FLOAT_EQ(m_Tool.GetToolProperty(CTextTool::kPropBold), 1.0f);
    EXPECT_EQ(m_Tool.TextProperties().m_fBold, 1);
}

TEST_F(TextToolTest, TheFontSettingIsAnIndexIntoTheFontList)
{
    const struct {
        float value;
        const char* name;
    } cases[] = {{1.0f, "Beta"}, {1.5f, "Gamma"}, {0.49f, "Alpha"}, {7.0f, "Gamma"}, {-3.0f, "Alpha"}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_Tool.SetToolProperty(CTextTool::kPropFont, c.value), 0);
        EXPECT_EQ(m_Tool.TextProperties().m_sFontName, Text(c.name)) << c.value;
        EXPECT_EQ(m_Bus.m_sSentFont, Text(c.name)) << "the text layer takes the font";
    }
    m_Tool.SetToolProperty(CTextTool::kPropFont, 1.0f);
    EXPECT_FLOAT_EQ(m_Tool.GetToolProperty(CTextTool::kPropFont), 1.0f);
    // With nothing to choose from, setting the font still succeeds but changes nothing, and
    // reading the index gives 0 although Beta is still the font.
    m_Tool.SetFontList({});
    EXPECT_EQ(m_Tool.SetToolProperty(CTextTool::kPropFont, 0.0f), 0);
    EXPECT_EQ(m_Tool.TextProperties().m_sFontName, Text("Beta")) << "an empty list leaves the font";
    EXPECT_FLOAT_EQ(m_Tool.GetToolProperty(CTextTool::kPropFont), 0.0f);
}

TEST_F(TextToolTest, ASymmetryCopySendsNothingAndKeepsItsFont)
{
    // A copy other than 0 still stores the bold flag for itself, but it ignores the font choice,
    // and neither setting reaches the text layer.
    m_Tool.m_nSymmetryCopy = 2;
    m_Tool.SetToolProperty(CTextTool::kPropFont, 2.0f);
    m_Tool.SetToolProperty(CTextTool::kPropBold, 1.0f);
    EXPECT_EQ(m_Tool.TextProperties().m_sFontName, CTextTool::DefaultFontName());
    EXPECT_EQ(m_Tool.TextProperties().m_fBold, 1);
    EXPECT_EQ(m_Bus.Count(Props::kIdBold) + m_Bus.Count(Props::kIdFont), 0);
}

TEST_F(TextToolTest, AReportedPropertyIsTakenWithoutBeingSentBack)
{
    // Starts from the tool's own values, so just the four properties changed below differ from
    // what it already holds.
    Props report = m_Tool.TextProperties();
    report.m_fBold = 1;
    report.m_rSize = 48.0f;
    report.m_sFontName = Text("Gamma");
    report.m_pxColour = CPixel(0xff336699u);
    m_Bus.m_aSets.clear();
    // The report comes back to the tool by a detour: it sends each changed setting to the
    // backbone, and the bus hands that to its current tool, which is this one. While that runs,
    // the tool must not pass the values on to the text layer, or layer and tool would keep
    // answering each other.
    EXPECT_EQ(m_Tool.ProcessData(Props::kIdReport, &report, sizeof report, 1), 0);
    const Props& p = m_Tool.TextProperties();
    EXPECT_EQ(p.m_fBold, 1);
    EXPECT_FLOAT_EQ(p.m_rSize, 48.0f);
    EXPECT_EQ(p.m_sFontName, Text("Gamma"));
    for (int id : {Props::kIdBold, Props::kIdSize, Props::kIdFont})
        EXPECT_EQ(m_Bus.Count(id), 0) << std::hex << id;
    EXPECT_EQ(m_Bus.Count(kIdSetting), 3) << "bold, size and font go through the settings";
    EXPECT_FLOAT_EQ(m_Bus.m_aRGB[0], 0x33 / 255.0f) << "the colour becomes the current colour";
    // The updating state has to be over when the call returns; otherwise later changes by the user
    // would not reach the layer either.
    EXPECT_EQ(m_Tool.Updating(), 0);
    // The static entry that the layer manager uses does the same for one property.
    int32_t italic = 1;
    m_Bus.m_aSets.clear();
    // No tool is passed in, yet m_Tool has to take the value; the bus answers a get of the current
    // tool with it.
    CTextTool::SetDefaultTextProperty(uint32_t(Props::kIdItalic), &italic);
    EXPECT_EQ(m_Tool.TextProperties().m_fItalic, 1);
    EXPECT_EQ(m_Bus.Count(Props::kIdItalic), 0);
}

TEST_F(TextToolTest, ATextLayerAskingForTheDefaultsGetsTheCurrentColourAndOpacity)
{
    m_Bus.m_nColour = 0xff102030u;
    m_Bus.m_rMetal = 0.5f;
    Props asked;
    // A final argument of 0 makes this a get, so the tool fills the caller's struct. Colour and
    // opacity come from the bus, the size from the tool's own settings.
    EXPECT_EQ(m_Tool.ProcessData(Props::kIdReport, &asked, sizeof asked, 0), 0);
    EXPECT_EQ(asked.m_pxColour.m_nValue, 0xff102030u);
    EXPECT_EQ(asked.m_nOpacity, 128) << "0.5 x 255 rounds half away from zero";
    EXPECT_FLOAT_EQ(asked.m_rSize, 24.0f);
    // The colour and metal amount changing elsewhere go to the text layer.
    m_Bus.m_aSets.clear();
    // This notice carries no data and must still lead to one colour set. The metal amount below
    // comes with its value.
    EXPECT_EQ(m_Tool.ProcessData(int(0xFF001190), nullptr, 0, 1), 0);
    float metal = 0.25f;
    EXPECT_EQ(m_Tool.ProcessData(kIdMetallic, &metal, sizeof metal, 1), 0);
    EXPECT_EQ(m_Bus.Count(Props::kIdColour), 1);
    EXPECT_EQ(m_Bus.Count(Props::kIdOpacity), 1);
}

TEST_F(TextToolTest, ThePropertyListNamesTheSettingsInOrder)
{
    gCArray<CToolProperty*> list;
    ASSERT_EQ(m_Tool.GetPropertyList(&list), 0);
    const int sep = CToolProperty::kSeparatorId;
    const std::vector<std::pair<int, int>> expected = {
        {CTextTool::kPropFont, 13}, {sep, 14}, {CTextTool::kPropSize, 8}, {sep, 14}, {CTextTool::kPropBold, 2},
        {CTextTool::kPropItalic, 2}, {CTextTool::kPropUnderline, 2}, {sep, 14}, {CTextTool::kPropAlignment, 4}};
    // Checked with ASSERT because the loop and the fixed index 8 below rely on the list having all
    // nine entries.
    ASSERT_EQ(list.GetSize(), int(expected.size()));
    for (int i = 0; i < list.GetSize(); ++i)
        EXPECT_EQ(std::make_pair(list[i]->m_nId, list[i]->m_nType), expected[size_t(i)]) << i;
    // Entry 8 is the alignment, which has three choices, stored as 0 to 2.
    EXPECT_EQ(list[8]->m_nParam1, 3);
    EXPECT_EQ(list[8]->m_nParam2, 50160);
    EXPECT_EQ(list[8]->m_nParam3, 50165);
    // The list holds plain pointers, so the entries have to be freed by whoever asked for them.
    CToolProperty::FreeList(list);
}

TEST_F(TextToolTest, LocalDataGoesAndComesBack)
{
    m_Tool.SetToolProperty(CTextTool::kPropBold, 1);
    m_Tool.SetToolProperty(CTextTool::kPropUnderline, 1);
    m_Tool.SetToolProperty(CTextTool::kPropSize, 72.5f);
    m_Tool.SetToolProperty(CTextTool::kPropAlignment, 2);
    m_Tool.SetToolProperty(CTextTool::kPropFont, 1);
    const std::vector<uint8_t> bytes = Saved(m_Tool);
    CTextTool copy;
    // Drops the sets made while m_Tool was being changed, so the count below covers the load
    // alone.
    m_Bus.m_aSets.clear();
    ASSERT_EQ(Load(copy, bytes, int64_t(bytes.size())), 0);
    // The stored properties are compared directly, since reading a flag through GetToolProperty
    // would ask the text layer first.
    const Props& a = m_Tool.TextProperties();
    const Props& b = copy.TextProperties();
    EXPECT_EQ(b.m_fBold, 1);
    EXPECT_EQ(b.m_fUnderline, 1);
    EXPECT_EQ(b.m_fItalic, 0);
    EXPECT_FLOAT_EQ(b.m_rSize, 72.5f);
    EXPECT_EQ(b.m_nAlignment, 2);
    EXPECT_EQ(b.m_sFontName, a.m_sFontName);
    EXPECT_EQ(b.m_nFontID, a.m_nFontID);
    EXPECT_EQ(m_Bus.Count(Props::kIdRecord), 1) << "the loaded defaults are announced";
    // Saving the copy again must give the same bytes, which also covers stored fields that are not
    // compared one by one above.
    EXPECT_EQ(Saved(copy), bytes);
}

TEST_F(TextToolTest, ALongFontNameIsStoredCutWithItsPadding)
{
    const std::string name(300, 'x');
    // A list of one font, so index 0 selects the long name.
    m_Tool.SetFontList({{Text(name.c_str()), -1}});
    m_Tool.SetToolProperty(CTextTool::kPropFont, 0);
    const std::vector<uint8_t> bytes = Saved(m_Tool);
    // Walk the records: the name's and then the padding's.
    size_t at = 0;
    int64_t nameLength = -1, padLength = -1;
    // Twelve bytes are a whole record head, so the loop never reads a head that is cut off.
    while (at + 12 <= bytes.size()) {
        uint32_t tag = 0;
        int64_t length = 0;
        // Copied out instead of read through a pointer, because the length starts 4 bytes into a
        // record and need not be aligned.
        std::memcpy(&tag, &bytes[at], 4);
        std::memcpy(&length, &bytes[at + 4], 8);
        if (tag == CTextTool::kTagFontName)
            nameLength = length;
        if (tag == CTextTool::kTagPadding)
            padLength = length;
        at += 12 + size_t(length);
    }
    // Landing exactly on the end shows that the records fill the block with no gap and no stray
    // bytes.
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(padLength, 10) << "5 units of padding";
    CTextTool copy;
    ASSERT_EQ(Load(copy, bytes, int64_t(bytes.size())), 0);
    // Of the 300 characters, the first 255 survive the round trip.
    EXPECT_EQ(copy.TextProperties().m_sFontName, Text(std::string(255, 'x').c_str()));
    // The record length counts bytes, not characters, so it is larger than the 255 characters
    // kept.
    EXPECT_GT(nameLength, 255);
}

TEST_F(TextToolTest, LoadedNamesLoseTrailingBlanksAndSizesFollowTheScriptScale)
{
    // The name ends in a blank and a tab, and both have to go.
    std::vector<uint8_t> block = NameRecord("Helvetica \t");
    float size = 30.0f;
    std::vector<uint8_t> payload(4);
    std::memcpy(payload.data(), &size, 4);
    Record(block, CTextTool::kTagSize, payload);
    // Applies at load time: the block stores 30 and the tool ends up with 30 x 2 = 60.
    CLayerLoadContext::m_rScriptLoadScale = 2.0f;
    ASSERT_EQ(Load(m_Tool, block, int64_t(block.size())), 0);
    EXPECT_EQ(m_Tool.TextProperties().m_sFontName, Text("Helvetica"));
    EXPECT_FLOAT_EQ(m_Tool.TextProperties().m_rSize, 60.0f);
}

TEST_F(TextToolTest, MalformedBlocksGiveAnErrorAndLeaveTheStreamAtTheBlocksEnd)
{
    // A flag is stored as 4 bytes, low byte first, so this is the value 1.
    std::vector<uint8_t> flag(4, 0);
    flag[0] = 1;
    std::vector<uint8_t> good;
    Record(good, CTextTool::kTagBold, flag);
    std::vector<uint8_t> shortFlag;
    // Two bytes where a flag needs four.
    Record(shortFlag, CTextTool::kTagItalic, {1, 0});
    std::vector<uint8_t> unknown;
    // The odd length of 3 checks that the skip uses the record's own length; the underline record
    // after it is found only if the skip lands exactly.
    Record(unknown, 0xff003f7f, {9, 9, 9});
    Record(unknown, CTextTool::kTagUnderline, flag);
    std::vector<uint8_t> tooLong = good;
    // Byte 4 is the low byte of the length, just after the tag. It now says 40 while 4 payload
    // bytes follow.
    tooLong[4] = 40; // the payload claims more than the block holds
    std::vector<uint8_t> cutHead = good;
    // Seven bytes hold the tag and part of the length, less than the 12 of a whole head.
    cutHead.resize(7);
    std::vector<uint8_t> hugeLength = good;
    // Byte 11 is the highest byte of the 8-byte length, so 0x80 sets its sign bit.
    hugeLength[11] = 0x80; // negative
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int64_t length;
        int rc;
    } cases[] = {
        {"a whole record", good, int64_t(good.size()), 0},
        {"an unknown record is skipped", unknown, int64_t(unknown.size()), 0},
        {"the block is longer than the stream", good, int64_t(good.size()) + 1, 16},
        {"a negative block", good, -1, 16},
        {"a record longer than its block", tooLong, int64_t(tooLong.size()), 16},
        {"a record head cut short", cutHead, int64_t(cutHead.size()), 16},
        {"a negative record length", hugeLength, int64_t(hugeLength.size()), 16},
        {"a flag shorter than its value", shortFlag, int64_t(shortFlag.size()), 16},
    };
    for (const auto& c : cases) {
        // A fresh tool for every case, so nothing loaded by one block carries over to the next.
        CTextTool tool;
        long long end = -1;
        EXPECT_EQ(Load(tool, c.bytes, c.length, &end), c.rc) << c.what;
        // The end position is checked only where the block lies inside the stream. With a length
        // of -1, or one byte more than there is, there is no block end to stand at.
        if (c.length >= 0 && c.length <= int64_t(c.bytes.size())) {
            EXPECT_EQ(end, c.length) << c.what;
        }
    }
    // The table checks just the result code and the position, so this load confirms that the
    // record behind the unknown one was really applied.
    CTextTool tool;
    ASSERT_EQ(Load(tool, unknown, int64_t(unknown.size())), 0);
    EXPECT_EQ(tool.TextProperties().m_fUnderline, 1);
}

TEST_F(TextToolTest, APresetStartsFromTheDefaults)
{
    // Switched on first, so its return to 0 shows that the preset replaces the old settings
    // instead of adding to them.
    m_Tool.SetToolProperty(CTextTool::kPropItalic, 1);
    gCMemFile block;
    CTextTool other;
    other.SetToolProperty(CTextTool::kPropSize, 12.0f);
    ASSERT_EQ(other.SaveToolData(block), 0);
    // Saving left the position at the end, and the preset is read from the current position.
    block.SetFilePos(0);
    ASSERT_EQ(m_Tool.ApplyPreset(block, int(block.Length())), 0);
    EXPECT_EQ(m_Tool.TextProperties().m_fItalic, 0);
    EXPECT_FLOAT_EQ(m_Tool.TextProperties().m_rSize, 12.0f);
    block.SetFilePos(0);
    // A block said to be one byte longer than the data gives the same error code as a malformed
    // local data block.
    EXPECT_EQ(m_Tool.ApplyPreset(block, int(block.Length()) + 1), 16);
}

TEST_F(TextToolTest, TheFontListFollowsTheInstalledFamilies)
{
    const int rc = m_Tool.RebuildFontList();
    gCArray<gCString> installed;
    ASSERT_EQ(CFontServices::EnumFonts(installed), 0);
    // The list has to match the installed families whichever of the two accepted codes the rebuild
    // returned.
    ASSERT_EQ(int(m_Tool.FontList().size()), installed.GetSize());
    // Without the font-name list resource the rebuild says so.
    EXPECT_TRUE(rc == 0 || rc == 5) << rc;
}

} // namespace
