// Gradients, fill textures, fluid and warp vector maps, text layers,
// imported layers and note lines: what a recording writes and what its
// replay sends back or does to the painting.
#include "ScriptCanvasTest.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CLayer.h"
#include "canvas/CTextLayer.h"
#include "collections/CTextureFillManager.h"
#include "gradients/CGradientManager.h"
#include "script/CScriptEvents.h"
#include "tools/CFillTool.h"
#include "tools/CNavierStokesAdjustInfo.h"
#include "tools/CStrokeRecorder.h"
#include "tools/CWarpAdjustInfo.h"
#include "tools/CWarpTool.h"
#include <algorithm>
#include <cstring>

namespace {

using CPVGradient = CGradientManager::CPVGradient;

// Keeps copies of the gradients, textures and fluid records that replay sets.
class CFillBus : public scripttest::CEventBus {
public:
    // Each branch copies what it needs while the message is being handled, because the tests look
    // at the records only after the replay has returned. Set messages still go on to the base
    // class, so a test can also ask the bus which messages were sent.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // The payload is the address of a pointer to the gradient, hence the two dereferences. The
        // gradient itself is copied, so a replayed one outlives the object the message pointed to.
        if (set && data && id == CGradientManager::kIdCurrentGradient)
            m_aGradients.push_back(**static_cast<const CPVGradient* const*>(data));
        // Only the name is kept, as UTF-8. That is enough to tell which texture was set and how
        // many times.
        if (set && data && id == CTextureFillManager::kIdCurrentTexture)
            m_aTextures.push_back((*static_cast<CTextureFillManager::CTexture* const*>(data))->m_Name.Utf8());
        // This is the query direction: the caller passes the address of its own pointer and gets
        // the texture's address written there. The const_cast is needed because both directions
        // share one const parameter. While no texture is set on the bus, the query goes on to the
        // base class.
        if (!set && data && id == CTextureFillManager::kIdCurrentTexture && m_pCurrentTexture) {
            *static_cast<const CTextureFillManager::CTexture**>(const_cast<void*>(data)) = m_pCurrentTexture;
            // An answered query ends here and does not reach the base class, so nothing there can
            // overwrite the answer.
            return 0;
        }
        // The id does not fit a positive int, so the constant is cast to compare equal to the
        // signed parameter.
        if (set && data && id == int(0xFF00111E))
            m_aFluids.push_back(*static_cast<const CNavierStokesAdjustInfo*>(data));
        if (set && data && id == CWarpTool::kIdUnscriptWarp) {
            CWarpAdjustInfo warp = *static_cast<const CWarpAdjustInfo*>(data);
            // A record without a map stream gets an empty string, so the copy below is skipped and
            // no null pointer is followed.
            std::string bytes(size_t(warp.m_pData ? warp.m_pData->Length() : 0), '\0');
            // Rewinding first makes the read start at the map's first byte, wherever the stream
            // was left. A failed rewind or read leaves an empty string, which then fails a test's
            // comparison with the expected bytes.
            if (warp.m_pData && (warp.m_pData->Rewind() != 0 || warp.m_pData->ReadBlock(bytes.data(), int64_t(bytes.size())) != 0))
                bytes.clear();
            // The stream belongs to the sender. The kept record drops its pointer so that it
            // cannot dangle; the bytes beside it stand for the map.
            warp.m_pData = nullptr;
            m_aWarps.push_back({warp, bytes});
        }
        return scripttest::CEventBus::ProcessData(id, data, size, set);
    }
    std::vector<CPVGradient> m_aGradients;
    std::vector<std::string> m_aTextures;
    // Not owned: a test points it at a texture on its own stack, and null means that the bus has
    // no texture of its own to offer.
    const CTextureFillManager::CTexture* m_pCurrentTexture = nullptr;
    std::vector<CNavierStokesAdjustInfo> m_aFluids;
    std::vector<std::pair<CWarpAdjustInfo, std::string>> m_aWarps;
};

using ScriptFillAndTextEventsTest = scripttest::ScriptCanvasTest<CFillBus>;

// Builds the gradient that the recording tests share: two colour points of different types and
// three alpha points. The name holds quotes, a percent sign and a backslash, the characters the
// recording has to escape.
CPVGradient TwoColoursThreeAlphas()
{
    CPVGradient gradient;
    gradient.m_Name = TextOf(u"Dusk \"50%\" \\ sky");
    gradient.m_rSmooth = 0.75f;
    // Both lists are emptied first, so the counts come out as exactly 2 and 3 whatever a new
    // gradient starts with.
    gradient.m_aColourPoints.RemoveAll();
    gradient.m_aAlphaPoints.RemoveAll();
    CGradientManager::CPVGradientPoint a, b;
    a.m_nColourType = 0;
    a.m_aColour[0] = 1, a.m_aColour[1] = 0.5f, a.m_aColour[2] = 0.25f;
    a.m_rPosition = 0, a.m_rMidpoint = 0.4f;
    // This point sets no colour of its own. The recorded line is expected to show it as (0, 0, 0).
    b.m_nColourType = 2;
    b.m_rPosition = 1, b.m_rMidpoint = 0.5f;
    (void)gradient.m_aColourPoints.AddKey(a);
    (void)gradient.m_aColourPoints.AddKey(b);
    // The opacities come out as 1, 0.75 and 0.5 at the places 0, 0.5 and 1. The midpoints are left
    // at their default, which the recording shows as 0.5.
    for (float at : {0.0f, 0.5f, 1.0f}) {
        CGradientManager::CPVAlphaPoint alpha;
        alpha.m_rPosition = at;
        alpha.m_rOpacity = 1 - at / 2;
        (void)gradient.m_aAlphaPoints.AddKey(alpha);
    }
    return gradient;
}

} // namespace

TEST_F(ScriptFillAndTextEventsTest, AGradientIsWrittenAsItsPointListAndSetAgainOnReplay)
{
    const CPVGradient gradient = TwoColoursThreeAlphas();
    const CPVGradient* current = &gradient;
    // The message carries the address of the pointer, so its size is that of a pointer and not of
    // the gradient.
    const std::vector<std::u16string> lines =
        Record([&] { m_Manager.ProcessData(CGradientManager::kIdGradientChanged, &current, sizeof current, 1); });
    // Six lines are the header, one line for each of the two colour points, two lines for the
    // three alpha points and the closing brace. Alpha points go two to a line, so the third stands
    // alone.
    ASSERT_EQ(lines.size(), 6u);
    // Quotes, percent sign and backslash each get a backslash in front. In this source they are
    // escaped once more for the compiler, so four backslashes here are two in the recording.
    EXPECT_NE(lines[0].find(u"\tCommandID: CurrentGradient\tName: \"Dusk \\\"50\\%\\\" \\\\ sky\"\tSmooth: 0.75"
                            u"\tColourPointCount: 2\tAlphaPointCount: 3\tPoints: {"),
              std::u16string::npos);
    EXPECT_EQ(lines[1], u"\t\t(Type: 0 (User)\tRGB: (1, 0.5, 0.25)\tPos: 0\tMid: 0.4),");
    EXPECT_EQ(lines[2], u"\t\t(Type: 2 (Back)\tRGB: (0, 0, 0)\tPos: 1\tMid: 0.5),");
    EXPECT_EQ(lines[3], u"\t\t(Alpha: 1\tPos: 0\tMid: 0.5),\t(Alpha: 0.75\tPos: 0.5\tMid: 0.5),");
    EXPECT_EQ(lines[4].substr(0, 3), u"\t\t(");
    EXPECT_EQ(lines[4].back(), u')') << "the last point has no comma";
    EXPECT_EQ(lines[5], u"    }    // End of Gradient point list.");

    // The text after the assertion is evaluated only when it fails. That matters because front()
    // needs a message to be there, and a replay that succeeds leaves none.
    ASSERT_EQ(Play(scripttest::ScriptOf(lines)), 0u)
        << scripttest::Messages().front().text;
    // The six lines make one event, so the gradient is set once, after its whole list has been
    // read, and not point by point.
    ASSERT_EQ(m_Backbone.m_aGradients.size(), 1u);
    const CPVGradient& replayed = m_Backbone.m_aGradients[0];
    EXPECT_EQ(replayed.m_Name.Utf8(), gradient.m_Name.Utf8());
    EXPECT_FLOAT_EQ(replayed.m_rSmooth, 0.75f);
    ASSERT_EQ(replayed.m_aColourPoints.GetSize(), 2);
    ASSERT_EQ(replayed.m_aAlphaPoints.GetSize(), 3);
    EXPECT_EQ(replayed.m_aColourPoints[1].m_nColourType, 2);
    EXPECT_FLOAT_EQ(replayed.m_aColourPoints[0].m_aColour[1], 0.5f);
    EXPECT_FLOAT_EQ(replayed.m_aColourPoints[0].m_rMidpoint, 0.4f);
    EXPECT_FLOAT_EQ(replayed.m_aAlphaPoints[1].m_rOpacity, 0.75f);
    EXPECT_FLOAT_EQ(replayed.m_aAlphaPoints[2].m_rPosition, 1.0f);
}

// A point added inside a gradient takes the colour found there, which six
// digits do not hold: the replay sets the same floats, bit for bit.
TEST_F(ScriptFillAndTextEventsTest, AGradientsColoursAndPlacesReplayExactly)
{
    CPVGradient gradient = TwoColoursThreeAlphas();
    // A reference into the gradient's own list, so the lines below change the gradient that is
    // recorded, and the comparisons at the end read the same values.
    CGradientManager::CPVGradientPoint& point = gradient.m_aColourPoints[0];
    // None of these values has a short exact decimal form. A third written with six digits reads
    // back as 0.333333, which is a different float.
    point.m_aColour[0] = 1.0f / 3, point.m_aColour[1] = 0.123456789f, point.m_aColour[2] = 2.0f / 3;
    point.m_rPosition = 1.0f / 7, point.m_rMidpoint = 0.4444444f;
    gradient.m_aAlphaPoints[1].m_rOpacity = 0.7777777f;
    const CPVGradient* current = &gradient;
    const std::vector<std::u16string> lines =
        Record([&] { m_Manager.ProcessData(CGradientManager::kIdGradientChanged, &current, sizeof current, 1); });
    ASSERT_EQ(Play(scripttest::ScriptOf(lines)), 0u) << scripttest::Messages().front().text;
    ASSERT_EQ(m_Backbone.m_aGradients.size(), 1u);
    const CPVGradient& replayed = m_Backbone.m_aGradients[0];
    ASSERT_EQ(replayed.m_aColourPoints.GetSize(), 2);
    ASSERT_EQ(replayed.m_aAlphaPoints.GetSize(), 3);
    // The comparison is exact on purpose. EXPECT_FLOAT_EQ accepts a difference of a few units in
    // the last place and would hide a digit lost in the text.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(replayed.m_aColourPoints[0].m_aColour[k], point.m_aColour[k]) << "channel " << k;
    EXPECT_EQ(replayed.m_aColourPoints[0].m_rPosition, point.m_rPosition);
    EXPECT_EQ(replayed.m_aColourPoints[0].m_rMidpoint, point.m_rMidpoint);
    EXPECT_EQ(replayed.m_aAlphaPoints[1].m_rOpacity, gradient.m_aAlphaPoints[1].m_rOpacity);
}

// Each case gives a script, the number of messages its replay must return and the number of
// gradients it must set. A damaged list must leave no half-read gradient behind, so its count is 0
// even where the first point was good.
TEST_F(ScriptFillAndTextEventsTest, DamagedGradientsStopWithoutSettingOne)
{
    const std::string closing = "    }\n";
    struct SCase {
        std::string script;
        size_t messages, gradients;
    };
    // The last two cases damage the point itself: one starts with an unknown field name, the other
    // lacks its closing bracket. The case with "Points: x" has no opening brace at all.
    const SCase cases[] = {
        // An empty list sets an empty gradient; a smoothing of 3 is 1.
        {Event("CurrentGradient\tName: \"E\"\tSmooth: 3\tColourPointCount: 0\tAlphaPointCount: 0\tPoints: {") + closing,
         0, 1},
        // Without a list nothing is set.
        {Event("CurrentGradient\tName: \"E\""), 0, 0},
        {Event("CurrentGradient\tColourPointCount: 1\tPoints: x"), 1, 0},
        // More points than declared, fewer, and a type outside 0..2.
        {Event("CurrentGradient\tColourPointCount: 0\tPoints: {") + "\t\t(Type: 0 (User)\tPos: 0\tMid: 0.5)\n" + closing,
         1, 0},
        {Event("CurrentGradient\tColourPointCount: 2\tPoints: {") + "\t\t(Type: 0 (User)\tPos: 0\tMid: 0.5)\n" + closing,
         1, 0},
        {Event("CurrentGradient\tColourPointCount: 1\tPoints: {") + "\t\t(Type: 3 (User)\tPos: 0\tMid: 0.5)\n" + closing,
         1, 0},
        {Event("CurrentGradient\tAlphaPointCount: 1\tPoints: {") + "\t\t(Beta: 1\tPos: 0\tMid: 0.5)\n" + closing, 1, 0},
        {Event("CurrentGradient\tAlphaPointCount: 1\tPoints: {") + "\t\t(Alpha: 1\tPos: 0\tMid: 0.5\n" + closing, 1, 0},
    };
    for (const SCase& c : cases) {
        // The bus goes on collecting across replays, so it is emptied before each case; otherwise
        // one case's gradient would be counted in the next.
        m_Backbone.m_aGradients.clear();
        EXPECT_EQ(Play(c.script), c.messages) << c.script;
        EXPECT_EQ(m_Backbone.m_aGradients.size(), c.gradients) << c.script;
    }
    // The loop has dropped the first case's gradient by now, so that case is played again to look
    // at the smoothing it set.
    ASSERT_EQ(Play(cases[0].script), 0u);
    EXPECT_FLOAT_EQ(m_Backbone.m_aGradients[0].m_rSmooth, 1.0f);
}

TEST_F(ScriptFillAndTextEventsTest, FillTexturesAndInterruptedFills)
{
    CTextureFillManager::CTexture texture;
    texture.m_Name = TextOf(u"Linen \"fine\"");
    const CTextureFillManager::CTexture* current = &texture;
    // One recording takes two events of different sources: the texture change arrives as a bus
    // message, the interrupted fill as a direct call. Each gives one line.
    std::vector<std::u16string> lines = Record([&] {
        m_Manager.ProcessData(CTextureFillManager::kIdTextureChanged, &current, sizeof current, 1);
        m_Manager.ScriptFillSpanInterrupted(120, 0.5f);
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(u"\tCommandID: CurrentFillTexture\tName: \"Linen \\\"fine\\\"\""), std::u16string::npos);
    // Only the texture's name was set, so there is no picture to carry and the image field is left
    // out altogether.
    EXPECT_EQ(lines[0].find(u"Image:"), std::u16string::npos);
    EXPECT_EQ(lines[1], u"\tFill Interrupted Count: 120\tRate: 0.5");
    // Only the texture line is replayed; the line of the interrupted fill is taken off the script
    // first.
    lines.pop_back();
    ASSERT_EQ(Play(scripttest::ScriptOf(lines)), 0u);
    ASSERT_EQ(m_Backbone.m_aTextures.size(), 1u);
    EXPECT_EQ(m_Backbone.m_aTextures[0], "Linen \"fine\"");
    // An image that does not decode stops the replay and sets nothing.
    m_Backbone.m_aTextures.clear();
    // The two block characters stand for the bytes 1 and 2, each being its code less 0x2500. They
    // are well formed as data but are no image, so the failure comes from decoding. The next
    // script fails earlier, having no opening brace.
    EXPECT_GT(Play(Event("CurrentFillTexture\tName: \"x\"\tImage: {") + "\t\t\t\t\u2501\u2502\n    }\n"), 0u);
    EXPECT_GT(Play(Event("CurrentFillTexture\tName: \"x\"\tImage: 3")), 0u);
    EXPECT_TRUE(m_Backbone.m_aTextures.empty());
}

// The recording's first fill with a texture is preceded by the texture
// the fill lays down, once; other tools and fill modes write none.
TEST_F(ScriptFillAndTextEventsTest, TheFirstTexturedFillCarriesTheCurrentTexture)
{
    CTextureFillManager::CTexture texture;
    texture.m_Name = TextOf(u"Burlap");
    // From here on the bus answers the query for the current texture, which is where the recorder
    // gets the name it writes.
    m_Backbone.m_pCurrentTexture = &texture;
    CFillTool fill;
    CStrokeHeaderInfo header;
    header.pTool = &fill;
    // Records two complete strokes in the given fill mode, so that a texture written once for each
    // stroke would show as a count of 2. The assertions inside leave only the lambda when they
    // fail.
    const auto strokes = [&](int32_t mode) {
        ASSERT_EQ(fill.SetLocalToolProperty(CFillTool::kPropFillMode, float(mode)), 0);
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(m_Manager.RecordStrokeEventStart(header), 0);
            ASSERT_EQ(m_Manager.RecordStrokeEventEnd(CToolBase::CStrokePoint{}, &fill), 0);
        }
    };
    const auto textures = [](const std::vector<std::u16string>& lines) {
        return std::count_if(lines.begin(), lines.end(), [](const std::u16string& line) {
            return line.find(u"CommandID: CurrentFillTexture\tName: \"Burlap\"") != std::u16string::npos;
        });
    };
    // A recording with gradient fills alone contains no texture, although the bus would hand one
    // out if asked.
    EXPECT_EQ(textures(Record([&] { strokes(CFillTool::kModeGradient); })), 0);
    // The flood fills come first, so the count of 1 covers both rules: they write no texture, and
    // the second textured fill does not repeat it.
    const std::vector<std::u16string> lines = Record([&] {
        strokes(CFillTool::kModeFlood);
        strokes(CFillTool::kModeTexture);
    });
    ASSERT_EQ(textures(lines), 1);
    // Gives the index of the first line holding the text, or the number of lines if there is none,
    // so the results can be compared as positions.
    const auto at = [&](std::u16string_view part) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::u16string& line) { return line.find(part) != std::u16string::npos; }) -
               lines.begin();
    };
    // After the two flood fills, before the first textured one.
    EXPECT_GT(at(u"CurrentFillTexture"), at(u"</StrokeEvent>"));
    // The two textured strokes take at least two lines each, one for the start and one for the
    // end. With those four lines after it, the texture stands at index size - 5 at the latest.
    EXPECT_LT(at(u"CurrentFillTexture"), std::ssize(lines) - 2 * 2);
    // A texture set while recording stands for it too.
    const CTextureFillManager::CTexture* current = &texture;
    // The texture is written when it is set, and the fill that follows must see that this
    // recording already has it. Writing it again would make the count 2.
    EXPECT_EQ(textures(Record([&] {
                  m_Manager.ProcessData(CTextureFillManager::kIdTextureChanged, &current, sizeof current, 1);
                  strokes(CFillTool::kModeTexture);
              })),
              1);
}

TEST_F(ScriptFillAndTextEventsTest, AFluidFlowCarriesItsFieldAndKeepsItsSettingsInRange)
{
    CNavierStokesAdjustInfo info;
    info.m_nLayerIndex = 1;
    info.m_rForce = 0.5f;
    info.m_rViscosity = 0.25f;
    info.m_nBrushMode = 2;
    info.m_rBrushSize = 60;
    info.m_nMapWidth = 3;
    info.m_nMapHeight = 2;
    // The map takes 8 bytes for each cell, so 3 by 2 cells need 48. The pattern wraps round after
    // i = 36 (252), going on with 3, so neighbouring bytes differ and a shifted copy would not
    // compare equal.
    for (int i = 0; i < 3 * 2 * 8; ++i)
        info.m_aMap.push_back(uint8_t(i * 7));
    const std::vector<std::u16string> lines = Record([&] { m_Manager.ScriptNavierStokes(info); });
    // All 48 bytes fit on a single data line between the header and the closing brace.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(u"\tCommandID: NavierStokesVector\tIdx: 1\tForce: 0.5\tViscosity: 0.25\tBrushSize: 60"
                            u"\tBrushMode: 2\tVectorMapSize: (3, 2)\tVector Map: {"),
              std::u16string::npos);
    EXPECT_EQ(lines[2], u"    }    // End of vector map binary data.");
    ASSERT_EQ(Play(scripttest::ScriptOf(lines)), 0u) << scripttest::Messages().front().text;
    ASSERT_EQ(m_Backbone.m_aFluids.size(), 1u);
    // The whole map is compared byte for byte, which also checks its length.
    EXPECT_EQ(m_Backbone.m_aFluids[0].m_aMap, info.m_aMap);
    EXPECT_EQ(m_Backbone.m_aFluids[0].m_nBrushMode, 2);
    EXPECT_FLOAT_EQ(m_Backbone.m_aFluids[0].m_rViscosity, 0.25f);

    // Out-of-range settings are clamped; the map's size must match its bytes.
    std::string data = "\t\t\t\t";
    // Eight characters make eight zero bytes, exactly one cell. This block is therefore right for
    // a map of 1 by 1 and wrong for the other sizes below.
    for (int i = 0; i < 8; ++i)
        data += "\xE2\x94\x80"; // U+2500: the byte 0
    const std::string block = data + "\n    }\n";
    m_Backbone.m_aFluids.clear();
    // Each setting lies outside its range on purpose: a force of 3 becomes 1, a brush mode of 9
    // becomes 6 and a brush size of 1 becomes 4.
    ASSERT_EQ(Play(Event("NavierStokesVector\tForce: 3\tBrushMode: 9\tBrushSize: 1\tVectorMapSize: (1, 1)"
                         "\tVector Map: {") + block), 0u);
    ASSERT_EQ(m_Backbone.m_aFluids.size(), 1u);
    EXPECT_FLOAT_EQ(m_Backbone.m_aFluids[0].m_rForce, 1);
    EXPECT_EQ(m_Backbone.m_aFluids[0].m_nBrushMode, 6);
    EXPECT_FLOAT_EQ(m_Backbone.m_aFluids[0].m_rBrushSize, 4);
    // The block holds one cell. The size (2, 1) would need 16 bytes; (-1, -1) multiplies to one
    // cell, so the signs must be checked by themselves; and 65536 times 65536 is 2 to the power
    // 32, too large for a 32-bit product.
    const char* refused[] = {"VectorMapSize: (2, 1)", "VectorMapSize: (-1, -1)", "VectorMapSize: (100001, 1)",
                             "VectorMapSize: (65536, 65536)"};
    for (const char* size : refused) {
        m_Backbone.m_aFluids.clear();
        EXPECT_GT(Play(Event(std::string("NavierStokesVector\t") + size + "\tVector Map: {") + block), 0u) << size;
        EXPECT_TRUE(m_Backbone.m_aFluids.empty()) << size;
    }
    // A map without its size is square; a line without its map applies nothing.
    m_Backbone.m_aFluids.clear();
    // With no size given, the side is worked out from the data: 8 bytes are one cell, so the map
    // is 1 by 1.
    ASSERT_EQ(Play(Event("NavierStokesVector\tVector Map: {") + block), 0u);
    ASSERT_EQ(m_Backbone.m_aFluids.size(), 1u);
    EXPECT_EQ(m_Backbone.m_aFluids[0].m_nMapWidth, 1);
    ASSERT_EQ(Play(Event("NavierStokesVector\tIdx: 0")), 0u);
    // The sent messages are read here because m_aFluids still holds the square map's record and
    // was not emptied between the two replays.
    EXPECT_TRUE(m_Backbone.Sent(int(0xFF00111E)).empty());
    // A warp without a map size is refused before the warp tool is touched.
    EXPECT_GT(Play(Event("WarpVector\tVectorMapSize: (0, 0)\tVector Map: {") + block), 0u);
    // An accepted warp sends this message before its map, as the next test expects. Its absence
    // shows that the size was checked first.
    EXPECT_TRUE(m_Backbone.Sent(int(0xFF000039)).empty());
}

TEST_F(ScriptFillAndTextEventsTest, AWarpHandsItsMapToTheWarpToolWithItsSettingsInRange)
{
    gCMemFile map;
    const std::string bytes = "a warp map's own bytes";
    // Writing leaves the stream behind its last byte, so whoever reads the map has to rewind it
    // first.
    ASSERT_EQ(map.WriteBlock(bytes.data(), int64_t(bytes.size())), 0);
    CWarpAdjustInfo info;
    info.m_nLayerIndex = 2;
    info.m_rSwirl = -0.5f;
    info.m_nMapWidth = 300;
    info.m_nMapHeight = 200;
    // The record only points at the stream, which the test keeps alive until the recording is
    // done.
    info.m_pData = &map;
    std::vector<std::u16string> lines = Record([&] { m_Manager.ScriptWarp(info); });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(u"\tCommandID: WarpVector\tIdx: 2\tMove: 0.5\tSwirl: -0.5\tExpand: 0\tBrushSize: 40"
                            u"\tHardness: 0.5\tVectorMapSize: (300, 200)\tVector Map: {"),
              std::u16string::npos);
    // Out-of-range settings are kept in range; a second line replaces the
    // first one's record before its map arrives.
    std::string script = Event("WarpVector\tIdx: 9\tVectorMapSize: (1, 1)");
    const std::string first = scripttest::ScriptOf(lines);
    // The recorded line is cut before "Move:" and joined again at "Hardness:", with new settings
    // between. They stand in another order than the recording writes them, so the reader must find
    // fields by name and not by place.
    script += first.substr(0, first.find("Move:")) + "Swirl: -2\tExpand: 1.5\tBrushSize: 400\tMove: 0.5" +
              first.substr(first.find("\tHardness:"));
    ASSERT_EQ(Play(script), 0u) << scripttest::Messages().front().text;
    ASSERT_EQ(m_Backbone.m_aWarps.size(), 1u);
    const CWarpAdjustInfo& warp = m_Backbone.m_aWarps[0].first;
    // The index is 2 and not 9, and only one warp arrived: nothing of the unfinished first line
    // was carried over.
    EXPECT_EQ(warp.m_nLayerIndex, 2);
    // The swirl of -2 is raised to -1, the expansion of 1.5 cut to 1 and the brush size of 400 cut
    // to 250.
    EXPECT_FLOAT_EQ(warp.m_rSwirl, -1);
    EXPECT_FLOAT_EQ(warp.m_rExpand, 1);
    EXPECT_FLOAT_EQ(warp.m_rBrushSize, 250);
    EXPECT_EQ(warp.m_nMapWidth, 300);
    EXPECT_EQ(m_Backbone.m_aWarps[0].second, bytes);
    const auto selected = m_Backbone.Sent(int(0xFF000039));
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(m_Backbone.Record<int32_t>(selected[0]), 4926);
}

// TextBlockEnd takes one line and the brace depth reached so far. It returns the index of the
// brace that takes the depth below zero, or npos when the block goes on, and leaves the new depth
// in its argument for the next line.
TEST_F(ScriptFillAndTextEventsTest, EmbeddedTextEndsAtItsUnbalancedBrace)
{
    struct SCase {
        std::u16string line;
        int32_t depthBefore;
        size_t end;
        int32_t depthAfter;
    };
    // A backslash takes the character after it out of the count. In the fifth line the first two
    // backslashes are a pair, the third escapes the brace at 11, and the brace at 12 is the one
    // that ends the block. In the first line the depth runs 1, 0, -1 and ends at index 17.
    const SCase cases[] = {
        {u"{\\rtf1 plain}    }    // End", 0, 17, -1},
        {u"\\{ not a group \\}", 0, std::u16string::npos, 0},
        {u"a backslash \\\\}", 1, std::u16string::npos, 0},
        {u"a backslash \\\\}}", 1, 15, -1},
        {u"escaped \\\\\\}}", 0, 12, -1},
        {u"{{nested}}", 0, std::u16string::npos, 0},
    };
    for (const SCase& c : cases) {
        // The call changes the depth through its parameter, so each case works on its own copy.
        int32_t depth = c.depthBefore;
        EXPECT_EQ(CScriptManager::TextBlockEnd(c.line, depth), c.end) << std::string(c.line.begin(), c.line.end());
        EXPECT_EQ(depth, c.depthAfter) << std::string(c.line.begin(), c.line.end());
    }
}

TEST_F(ScriptFillAndTextEventsTest, ATextEventSetsTheTextOfTheLayerItNames)
{
    // The RTF is broken over two lines inside its outer group, so the depth of 1 must be carried
    // from the first line to the second. The escaped braces and the escaped backslash near the end
    // must not count.
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl\\f0 DejaVu Sans;}\n\\f0\\fs24 Hi \\{there\\} \\\\}";
    const std::string text = "TextLayer\tIdx: 1\tLoc: (5, -3)\tRot: 0.25\tText: {";
    // An index past the list adds a text layer on top.
    ASSERT_EQ(Play(Event(text) + rtf + "    }    // End of text layer text.\n"), 0u)
        << scripttest::Messages().front().text;
    CLayerManager& layers = m_Canvas.LayerManager();
    // The canvas had one layer before, so index 1 was just past the list and the replay had to
    // make the layer.
    ASSERT_EQ(layers.LayerCount(), 2);
    auto* layer = dynamic_cast<CTextLayer*>(layers.Layer(1));
    ASSERT_NE(layer, nullptr);
    // The escapes are resolved to plain characters, and the font table's name is not part of the
    // text.
    EXPECT_EQ(layer->Text().Text().Utf8(), "Hi {there} \\");
    EXPECT_FLOAT_EQ(layer->Offset().x, 5);
    EXPECT_FLOAT_EQ(layer->Rotation(), 0.25f);

    // A paint layer with paint on it, and a group marker, are never replaced.
    ASSERT_EQ(Play(Event("TextLayer\tIdx: 0\tText: {") + "{\\rtf1 x}    }\n"), 1u);
    ASSERT_EQ(layers.AddLayerNoUndo(2, CLayerBase::kGroupEnd), 0);
    ASSERT_EQ(Play(Event("TextLayer\tIdx: 2\tText: {") + "{\\rtf1 x}    }\n"), 1u);
    EXPECT_EQ(layers.Layer(2)->LayerType(), CLayerBase::kGroupEnd);
    // A paint layer nothing was painted into becomes the text layer.
    ASSERT_EQ(layers.AddLayerNoUndo(3, CLayerBase::kPaint), 0);
    // The mark is set by hand, since it is what tells an untouched paint layer from one that must
    // be kept.
    layers.Layer(3)->m_fFreshLayer = 1;
    ASSERT_EQ(Play(Event("TextLayer\tIdx: 3\tText: {") + "{\\rtf1 fresh}\n    }\n"), 0u);
    ASSERT_EQ(layers.Layer(3)->LayerType(), CLayerBase::kText);
    EXPECT_EQ(dynamic_cast<CTextLayer*>(layers.Layer(3))->Text().Text().Utf8(), "fresh");
    // A negative index and a text without its opening brace are both refused with one message.
    EXPECT_EQ(Play(Event("TextLayer\tIdx: -1\tText: {") + "{\\rtf1 x}    }\n"), 1u);
    EXPECT_EQ(Play(Event("TextLayer\tIdx: 0\tText: x")), 1u);
}

TEST_F(ScriptFillAndTextEventsTest, ARecordedTextEventReplaysIntoANewTextLayer)
{
    // The RTF as the text layer hands it over: 16-bit units and a final 0 unit.
    const std::u16string rtf = u"{\\rtf1\\ansi{\\fonttbl\\f0 DejaVu Sans;}\\f0\\fs24 Hi \\{there\\}}";
    gCMemFile stream;
    // The length counts the final 0 unit as well, and two bytes for each unit.
    ASSERT_EQ(stream.WriteBlock(rtf.c_str(), int64_t(rtf.size() + 1) * 2), 0);
    const std::vector<std::u16string> lines =
        Record([&] { ASSERT_EQ(m_Manager.ScriptTextLayer(1, gCRPoint{5, -3}, 0.25f, stream), 0); });
    // The block's closing brace follows the RTF on the same line, so there are two lines and not
    // three.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(u"\tEvType: Command\tCommandID: TextLayer\tIdx: 1\tLoc: (5, -3)\tRot: 0.25\tText: {"),
              std::u16string::npos);
    // The event type must be written only once in the line.
    EXPECT_EQ(lines[0].find(u"EvType: Command\tEvType"), std::u16string::npos);
    ASSERT_EQ(Play(scripttest::ScriptOf(lines)), 0u) << scripttest::Messages().front().text;
    auto* layer = dynamic_cast<CTextLayer*>(m_Canvas.LayerManager().Layer(1));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Text().Text().Utf8(), "Hi {there}");
}

TEST_F(ScriptFillAndTextEventsTest, AnAutomaticTextLayerGoesAboveTheLayerBelowIt)
{
    const std::vector<std::u16string> lines = Record([&] { m_Manager.ScriptTextLayerAutoAdd(3); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"\tCommandID: TextLayerAutoAdded\tIdx: 3"), std::u16string::npos);
    // The layer below the recorded index is made active first, so 3 gives 2. For index 0 there is
    // no layer below, and the result is held at 0 instead of becoming -1.
    for (const auto& [event, active] : {std::pair{std::string("Idx: 3"), 2}, std::pair{std::string("Idx: 0"), 0}}) {
        ASSERT_EQ(Play(Event("TextLayerAutoAdded\t" + event)), 0u);
        const auto activated = m_Backbone.Sent(int(kLayerMsgActive));
        ASSERT_EQ(activated.size(), 1u);
        // These two messages carry their value in the size argument: here the index of the layer,
        // further down the type of layer to add.
        EXPECT_EQ(activated[0].size, active);
        const auto added = m_Backbone.Sent(int(kLayerMsgAddAutomatic));
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].size, CLayerBase::kText);
    }
}

TEST_F(ScriptFillAndTextEventsTest, ImportsWithoutAUserAndExportsChangeNothing)
{
    // With no user interface to ask, a path form reads no file; an export is
    // recognised and passed over.
    EXPECT_EQ(Play(Event("ImportLayer\tIdx: -1\tPath: \"/etc/passwd\"")), 0u);
    EXPECT_EQ(Play(Event("ExportLayer\tIdx: 0\tChannels: NO\tPath: \"/tmp/x.png\"")), 0u);
    // An image without its opening brace and a path without its closing quote are damaged lines,
    // unlike the two above. They give a message, and still nothing may be sent.
    EXPECT_EQ(Play(Event("ImportLayer\tIdx: 0\tName: \"n\"\tImage: x")), 1u);
    EXPECT_EQ(Play(Event("ImportLayer\tIdx: 0\tPath: \"open")), 1u);
    EXPECT_TRUE(m_Backbone.m_aSent.empty());
}

// An imported image file goes into the recording as it is, with the
// layer's name escaped; an export is one line.
TEST_F(ScriptFillAndTextEventsTest, ImportsCarryTheFileAndExportsTheirPath)
{
    // Since 13 and 256 have no common factor, the first 256 bytes take every byte value once,
    // zeros included. A value that the text form cannot carry would show up.
    std::string bytes(300, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13);
    gCMemFile image;
    ASSERT_EQ(image.WriteBlock(bytes.data(), int64_t(bytes.size())), 0);
    const std::vector<std::u16string> lines = Record([&] {
        ASSERT_EQ(m_Manager.ScriptImportImageToLayer(2, image, TextOf(u"Sky \"1\" 50%.png")), 0);
        // The last argument becomes the Channels field: 0 is written as NO and 1 as YES.
        ASSERT_EQ(m_Manager.ScriptExportLayer(1, TextOf(u"/home/me/out \"1\".png"), 0), 0);
        ASSERT_EQ(m_Manager.ScriptExportLayer(0, TextOf(u"/tmp/c.tif"), 1), 0);
    });
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(lines[0].find(u"\tCommandID: ImportLayer\tIdx: 2\tName: \"Sky \\\"1\\\" 50\\%.png\"\tImage: {"),
              std::u16string::npos);
    // The two exports take the last two lines, which puts the image's closing brace third from the
    // end however many lines the data needed.
    const size_t closing = lines.size() - 3;
    EXPECT_EQ(lines[closing], u"    }    // End of layer image binary data.");
    std::string carried;
    // Decodes the block independently of the replay: each character from U+2500 to U+25FF is one
    // byte, and indentation is skipped.
    for (size_t i = 1; i < closing; ++i)
        for (char16_t unit : lines[i])
            if (unit >= 0x2500 && unit <= 0x25FF)
                carried += char(unit - 0x2500);
    EXPECT_EQ(carried, bytes);
    EXPECT_NE(lines[closing + 1].find(u"\tCommandID: ExportLayer\tIdx: 1\tChannels: NO\tPath: \"/home/me/out \\\"1\\\".png\""),
              std::u16string::npos);
    EXPECT_NE(lines[closing + 2].find(u"\tChannels: YES\tPath: \"/tmp/c.tif\""), std::u16string::npos);
    // Read back without a user interface: the name comes back as it was,
    // the block is taken whole, and nothing is sent.
    EXPECT_EQ(Play(scripttest::ScriptOf(lines)), 0u);
    // Nothing was sent, so the parsed import is read from the event state that the manager keeps.
    // The name must have lost exactly the backslashes the recording added.
    EXPECT_EQ(m_Manager.Events().import.sName, u"Sky \"1\" 50%.png");
    EXPECT_EQ(m_Manager.Events().import.nIndex, 2);
    EXPECT_TRUE(m_Backbone.m_aSent.empty());
}

TEST_F(ScriptFillAndTextEventsTest, NotesAndHighlightsAreCallsOfTheScriptLanguage)
{
    const std::vector<std::u16string> lines = Record([&] {
        // The text holds quotes and a line break. The break is written as an escape, so the call
        // stays on one line of the script.
        m_Manager.ScriptNoteBox(u"Say \"hi\"\nnow", gCPoint{200, 100}, gCRPoint{10.5f, 20}, 2, 0.75f,
                                m_Manager.NextNoteID());
        m_Manager.ScriptNoteBox(u"again", gCPoint{200, 100}, gCRPoint{1, 2}, 0, 0, m_Manager.NextNoteID());
        m_Manager.ScriptDismissNoteBox(0);
        m_Manager.ScriptCanvasHighlight(gCRPoint{100.5f, 200}, 50, CPixel(0xFFFF0000u));
        m_Manager.ScriptDismissHighlight();
    });
    ASSERT_EQ(lines.size(), 5u);
    // The two notes get the numbers 0 and 1 from NextNoteID in the order of the calls, written as
    // the last argument. The colour appears as its eight hex digits behind "0x0".
    const std::u16string calls[] = {
        u"\tNoteBox(\"Say \\\"hi\\\"\\nnow\", 200, 100, 10.5, 20, 2, 0.75, 0)",
        u"\tNoteBox(\"again\", 200, 100, 1, 2, 0, 0, 1)",
        u"\tDismissNoteBox(0)",
        u"\tCanvasHighlight(100.5, 200, 50, 0x0FFFF0000)",
        u"\tDismissCanvasHighlight()",
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].substr(0, 6), u"Wait: ");
        // The waiting time before the first tab differs from run to run, so only the rest of the
        // line is compared. A line without a tab would throw here.
        EXPECT_EQ(lines[i].substr(lines[i].find(u'\t')), calls[i]);
    }
}
