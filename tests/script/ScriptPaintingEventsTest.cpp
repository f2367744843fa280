// Layer transforms and names, the paper, and the painting's size and
// orientation: what a recording writes when the layer manager and the
// backbone report a change, and the records that replay sends back.
#include "ScriptCanvasTest.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "app/CProjectInfo.h"
#include "canvas/CanvasDataIDs.h"
#include "script/CScriptEvents.h"
#include "script/CScriptRecorder.h"
#include <algorithm>
#include <functional>
#include <string_view>
#include <cmath>

namespace {


// Checks painting-wide script events in both directions. For recording, a notice goes into
// m_Manager.ProcessData and the written lines are searched for the expected fields. For replay,
// event text is played and the test reads what reached m_Backbone: the messages through Sent() and
// Record<T>(), the applied values through lists such as m_aTransforms and m_aPapers. Several tests
// feed recorded lines straight back through ScriptOf, so writer and reader are held to one format.
// The fixture's backbone, canvas and manager are shared by all steps of a test, so steps set layer
// counts and clear those lists before counting again.
class ScriptPaintingEventsTest : public scripttest::ScriptCanvasTest<scripttest::CEventBus> {
protected:
    using Base = scripttest::ScriptCanvasTest<scripttest::CEventBus>;
    // Serves the tests that start a recording by hand or call the manager directly, where
    // Base::Record does not collect the lines for them.
    std::vector<std::u16string> Lines() const { return scripttest::LinesAfterColour(m_Manager); }
    // Records what the notice reports: the lines it wrote.
    std::vector<std::u16string> Record(int id, const void* data, int64_t size)
    {
        // The Base:: qualifier is required: the Record declared here hides the inherited one, so
        // an unqualified call with a lambda would not compile. Play below needs it to avoid
        // calling itself.
        return Base::Record([&] { m_Manager.ProcessData(id, data, size, 1); });
    }
    // Plays the event lines with the playback transform scaled: the messages raised.
    size_t Play(const std::string& events, float scale = 1) { return Base::Play(events, scale); }
};

// The mode decides which geometry fields are written: scale and rotation for Normal, source
// rectangle and quad for Perspective. Offset and mirrors appear in both lines.
TEST_F(ScriptPaintingEventsTest, LayerTransformsWriteTheFieldsOfTheirMode)
{
    // The first member comes out as Idx and the second as Ras: 0 gives NO here, 1 gives YES for
    // the quad below. The fractions are exact in binary (0.5, 0.125, 10.25), so they print without
    // rounding and can be compared with EXPECT_EQ after the round trip.
    SLayerTransformApplied normal{2, 0, {}};
    normal.m_Info.m_rScaleX = 0.5f;
    normal.m_Info.m_rScaleY = 2;
    normal.m_Info.m_rRotation = 0.125f;
    normal.m_Info.m_rOffsetX = 10.25f;
    normal.m_Info.m_rOffsetY = -3;
    normal.m_Info.m_fMirrorH = 1;
    std::vector<std::u16string> lines = Record(int(kLayerMsgTransformApplied), &normal, sizeof normal);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"\tCommandID: LayerXForm\tMode: 0 (Normal)\tIdx: 2\tScale: (0.5, 2)\tRot: 0.125"
                            u"\tOff: (10.25, -3)\tMirH: YES\tMirV: NO\tRas: NO"),
              std::u16string::npos);

    SLayerTransformApplied quad{-1, 1, {}};
    quad.m_Info.m_eMode = CDynamicTransformInfo::ePerspective;
    quad.m_Info.m_rcSource = gCRRect{0, 0, 100, 50};
    // Gives (0, 1), (10, 11), (20, 21), (30, 31). No number repeats, so swapped coordinates or
    // reordered corners would show in the text.
    for (int i = 0; i < 4; ++i)
        quad.m_Info.m_aQuad[i] = gCRPoint{float(i * 10), float(i * 10 + 1)};
    lines = Record(int(kLayerMsgTransformApplied), &quad, sizeof quad);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"\tMode: 2 (Perspective)\tIdx: -1\tSrc: (0, 0, 100, 50)\tQuad: { (0, 1), (10, 11), "
                            u"(20, 21), (30, 31) }\tOff: (0, 0)\tMirH: NO\tMirV: NO\tRas: YES"),
              std::u16string::npos);
    // Scale must be absent, not written at its default, because a perspective line carries its
    // shape in the quad.
    EXPECT_EQ(lines[0].find(u"Scale:"), std::u16string::npos);

    // Recorded and replayed, each comes back as it was applied.
    m_Backbone.m_nLayers = 3;
    // The three layers set above matter: replay limits the index to the last layer, so with fewer
    // of them the recorded index 2 would come back as a lower one.
    ASSERT_EQ(Play(scripttest::ScriptOf(Record(int(kLayerMsgTransformApplied), &normal, sizeof normal))), 0u);
    ASSERT_EQ(m_Backbone.m_aTransforms.size(), 1u);
    const CDynamicTransformInfo& back = m_Backbone.m_aTransforms[0];
    EXPECT_EQ(back.m_rScaleX, 0.5f);
    EXPECT_EQ(back.m_rScaleY, 2.0f);
    EXPECT_EQ(back.m_rRotation, 0.125f);
    EXPECT_EQ(back.m_rOffsetX, 10.25f);
    EXPECT_EQ(back.m_rOffsetY, -3.0f);
    EXPECT_EQ(back.m_fMirrorH, 1);
    // The layer index travels in the SLayerProp of the message, apart from the transform values,
    // so it needs its own check.
    EXPECT_EQ(m_Backbone.Record<SLayerProp>(m_Backbone.Sent(CLayerManager::kDataTransformAtIndex)[0]).m_nLayerIndex, 2);
}

// A transform of the layer whose placing is open (a replayed import's or
// paste's) ends that placing with the recorded values and closes its pane;
// any other layer is transformed as it stands.
TEST_F(ScriptPaintingEventsTest, ATransformOfALayerBeingPlacedEndsItsPlacing)
{
    // placing is the index of the layer whose placing is open, with -1 for none; placed tells
    // whether the replayed transform should end it.
    struct SCase {
        int32_t placing;
        bool placed;
    };
    // The event names layer 1 in each pass. Placing 1 therefore matches, 2 is a placing of some
    // other layer, and -1 is no placing at all.
    for (const SCase c : {SCase{1, true}, SCase{2, false}, SCase{-1, false}}) {
        SCOPED_TRACE(c.placing);
        m_Backbone.m_nPlacing = c.placing;
        m_Backbone.m_aTransforms.clear();
        m_Bus.m_aLog.clear();
        ASSERT_EQ(Play(Event("LayerXForm\tMode: 0 (Normal)\tIdx: 1\tScale: (1.5, 1.5)\tOff: (12, -4)")), 0u);
        const auto placed = m_Backbone.Sent(CLayerManager::kDataPlaceImported);
        const auto moved = m_Backbone.Sent(CLayerManager::kDataTransformAtIndex);
        // Exactly one of the two messages may go out. Sending both would apply the same transform
        // twice, and sending none would lose it. This also makes the index [0] used below valid.
        ASSERT_EQ(placed.size() + moved.size(), 1u);
        EXPECT_EQ(placed.size(), c.placed ? 1u : 0u);
        EXPECT_EQ(m_Backbone.Record<SLayerProp>(c.placed ? placed[0] : moved[0]).m_nLayerIndex, 1);
        ASSERT_EQ(m_Backbone.m_aTransforms.size(), 1u);
        EXPECT_EQ(m_Backbone.m_aTransforms[0].m_rScaleX, 1.5f);
        EXPECT_EQ(m_Backbone.m_aTransforms[0].m_rOffsetX, 12.0f);
        EXPECT_EQ(m_Bus.Values(int(0xFF00115B)), c.placed ? std::vector<int64_t>{1} : std::vector<int64_t>{})
            << "the Transform pane closes after a placing";
    }
}

// Out-of-range fields are brought to the nearest legal value and the playback goes on, whereas a
// malformed quad or a painting without layers raises messages.
TEST_F(ScriptPaintingEventsTest, ReplayedLayerTransformsAreClampedAndMovedByThePlayback)
{
    m_Backbone.m_nLayers = 3;
    // Coordinates may be expressions over script variables: with a = 5, the first corner's x is 5
    // and (a*2) gives 10. The uneven spaces, the missing space after a comma and the tab between
    // points must all be accepted.
    const std::string events =
        "real a = 5;\n" +
        Event("LayerXForm\tMode: 7 (x)\tIdx: 99\tSrc: (0, 0, 10, 10)\tQuad: { (a, 1), ( 2 , (a*2) ),(3, 3),\t(4, 4) }"
              "\tScale: (0, 5000)\tOff: (10, -10)") +
        Event("LayerXForm\tIdx: -1\tOff: (1, 1)");
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty message list after a good playback.
    ASSERT_EQ(Play(events, 2), 0u) << scripttest::Messages().front().text;
    ASSERT_EQ(m_Backbone.m_aTransforms.size(), 2u);
    const CDynamicTransformInfo& t = m_Backbone.m_aTransforms[0];
    // Mode 7 is limited to 2, the perspective mode. The name in brackets, here x, does not have to
    // match.
    EXPECT_EQ(t.m_eMode, 2);
    // The scale's limits are 0.001 and 1000: the written 0 rises to the lower one and 5000 drops
    // to the upper one. The playback factor of 2 leaves both alone.
    EXPECT_FLOAT_EQ(t.m_rScaleX, 0.001f);
    EXPECT_FLOAT_EQ(t.m_rScaleY, 1000.0f);
    EXPECT_FLOAT_EQ(t.m_aQuad[0].x, 5);
    EXPECT_FLOAT_EQ(t.m_aQuad[1].y, 10);
    EXPECT_FLOAT_EQ(t.m_aQuad[3].x, 4) << "the quad is not moved by the playback";
    // The offset is a distance on the painting, so it follows the playback factor: 10 * 2 = 20,
    // and -10 * 2 = -20 below.
    EXPECT_FLOAT_EQ(t.m_rOffsetX, 20) << "the offset is";
    EXPECT_FLOAT_EQ(t.m_rOffsetY, -20);
    const auto sent = m_Backbone.Sent(CLayerManager::kDataTransformAtIndex);
    EXPECT_EQ(m_Backbone.Record<SLayerProp>(sent[0]).m_nLayerIndex, 2) << "beyond the last layer: the last";
    EXPECT_EQ(m_Backbone.Record<SLayerProp>(sent[1]).m_nLayerIndex, -1) << "-1: the whole painting";

    // A group moves its members down to its end marker, nested groups' members too.
    m_Backbone.m_aTypes = {0, 3, 0, 3, 4, 1, 5, 2};
    m_Backbone.m_nLayers = 8;
    ASSERT_EQ(Play(Event("LayerXForm\tIdx: 7\tOff: (1, 1)")), 0u);
    std::vector<int32_t> moved;
    for (const auto& sent : m_Backbone.Sent(CLayerManager::kDataTransformAtIndex))
        moved.push_back(m_Backbone.Record<SLayerProp>(sent).m_nLayerIndex);
    // Walking down from the group at 7: layer 6 moves, 5 opens a nested group and is not sent
    // itself, 4 moves, 3 closes the nested group, 2 moves, and the marker at 1 ends the outer
    // group. Layer 0 lies outside and stays. Stopping at the first marker would miss layer 2.
    EXPECT_EQ(moved, (std::vector<int32_t>{6, 4, 2}));
    m_Backbone.m_aTypes.clear();

    // A quad without its marks stops the playback; so does a painting without layers.
    for (const char* quad : {"{ (1, 1), (2, 2), (3, 3) }", "(1, 1), (2, 2), (3, 3), (4, 4) }", "{ (1, 1) (2, 2) }"})
        EXPECT_GT(Play(Event(std::string("LayerXForm\tMode: 1\tQuad: ") + quad)), 0u) << quad;
    // With no layers there is no last index to fall back on, so even Idx 0 cannot be resolved.
    m_Backbone.m_nLayers = 0;
    EXPECT_GT(Play(Event("LayerXForm\tIdx: 0")), 0u);
}

// The text sits between quotes on a tab-separated line, so these characters would break the line
// apart if they were written raw.
TEST_F(ScriptPaintingEventsTest, LayerNamesRoundTripWithQuotesTabsAndBackslashes)
{
    m_Backbone.m_nLayers = 2;
    // Each text strains one point: quotes that could end the field early, a tab that could start a
    // new one, a final backslash that could swallow the closing quote, percent signs that
    // formatting could consume, and an empty name that must still be recorded.
    for (const char16_t* text : {u"Sky", u"say \"hi\"\tthere", u"C:\\dir\\", u"100%% \\\" %x", u""}) {
        gCString name = ScriptString(text);
        SLayerProp prop(1, 0);
        // The message carries a pointer to the name, so the string has to live until Record
        // returns.
        prop.m_pValue = &name;
        const std::vector<std::u16string> lines = Record(int(kLayerMsgName), &prop, sizeof prop);
        ASSERT_EQ(lines.size(), 1u);
        // The check stops at the opening quote. How the text is escaped is left open here; the
        // replay below proves that it can be read back unchanged.
        EXPECT_NE(lines[0].find(u"\tCommandID: LayerName\tIdx: 1\tName: \""), std::u16string::npos);
        m_Backbone.m_aNames.clear();
        ASSERT_EQ(Play(scripttest::ScriptOf(lines)), 0u) << scripttest::Messages().front().text;
        ASSERT_EQ(m_Backbone.m_aNames.size(), 1u);
        EXPECT_EQ(m_Backbone.m_aNames[0], std::u16string(text));
        EXPECT_EQ(m_Backbone.Record<SLayerProp>(m_Backbone.Sent(int(kLayerMsgName))[0]).m_nLayerIndex, 1);
    }
}

TEST_F(ScriptPaintingEventsTest, PaperChangesAreClampedScaledAndCarryTheirGrain)
{
    CCanvasInfo paper;
    paper.m_pxPaperColour = CPixel(0xFF102030u);
    paper.m_nPaperOpacity = 255;
    paper.m_rGrainScale = 0.5f;
    std::vector<std::u16string> lines;
    {
        // The second member tells whether the grain changed. With 0 the line must not mention
        // grain at all, so that replay leaves the existing texture in place.
        SLayerPaperApplied applied{-1, 0, &paper};
        lines = Record(int(kLayerMsgPaperApplied), &applied, sizeof applied);
    }
    ASSERT_EQ(lines.size(), 1u);
    // Opacity is kept as 0 to 255 but written as a fraction, so 255 becomes 1. The colour is
    // written as 0x0 followed by its eight hex digits.
    EXPECT_NE(lines[0].find(u"\tCommandID: PaperChange\tIdx: -1\tColour: 0x0FF102030\tOpac: 1\tScale: 0.5\tDepth: "),
              std::u16string::npos);
    // The bare word catches both possible fields, Grain Image and NoGrain.
    EXPECT_EQ(lines[0].find(u"Grain"), std::u16string::npos);

    struct SCase {
        const char* fields;
        int32_t opacity;
        float scale, depth, shine, reflect;
    };
    m_Backbone.m_Paper = CCanvasInfo();
    // A copy of the paper before any replay. Fields that an event leaves out are expected to keep
    // these values.
    const CCanvasInfo d = m_Backbone.m_Paper;
    // Opacity 0.5 becomes 128, since 0.5 * 255 = 127.5 rounds up. Depth -3 stops at -1, shine -0.2
    // at 0 and reflect 2 at 1. In the second case, scale 2 is multiplied by the playback factor 2
    // to give 4, while a scale that is left out stays unmultiplied.
    const SCase cases[] = {
        {"Idx: -1\tOpac: 0.5\tDepth: -3\tShine: -0.2\tReflect: 2", 128, d.m_rGrainScale, -1, 0, 1},
        {"Idx: 0\tScale: 2", d.m_nPaperOpacity, 4, d.m_rGrainDepth, d.m_rShine, d.m_rReflect},
    };
    for (const SCase& c : cases) {
        m_Backbone.m_aPapers.clear();
        m_Backbone.m_aGrains.clear();
        ASSERT_EQ(Play(Event(std::string("PaperChange\t") + c.fields), 2), 0u) << c.fields;
        ASSERT_EQ(m_Backbone.m_aPapers.size(), 1u) << "without a grain the paper is set at once";
        const CCanvasInfo& p = m_Backbone.m_aPapers[0];
        EXPECT_EQ(p.m_nPaperOpacity, c.opacity) << c.fields;
        EXPECT_FLOAT_EQ(p.m_rGrainScale, c.scale) << c.fields;
        EXPECT_FLOAT_EQ(p.m_rGrainDepth, c.depth) << c.fields;
        EXPECT_FLOAT_EQ(p.m_rShine, c.shine) << c.fields;
        EXPECT_FLOAT_EQ(p.m_rReflect, c.reflect) << c.fields;
    }
    // Fields that cannot be read raise messages instead of being clamped: an opacity that is no
    // number, then an image block opened without any data, then an image without its opening
    // brace.
    EXPECT_GT(Play(Event("PaperChange\tOpac: x")), 0u);
    EXPECT_GT(Play(Event("PaperChange\tNoGrain: YES\tGrain Image: {")), 0u);
    EXPECT_GT(Play(Event("PaperChange\tGrain Image: x")), 0u);

    // A changed grain goes along as PNG and comes back as the same image.
    CImage8 grain(24, 16);
    paper.m_pPaperTexture = &grain;
    SLayerPaperApplied withGrain{1, 1, &paper};
    lines = Record(int(kLayerMsgPaperApplied), &withGrain, sizeof withGrain);
    // The least a grain can take: the event line that opens the block, one line of data, and the
    // closing line.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find(u"\tGrain Image: {"), std::u16string::npos);
    EXPECT_EQ(lines.back(), u"    }    // End of paper texture image binary data.");
    m_Backbone.m_aPapers.clear();
    m_Backbone.m_aGrains.clear();
    ASSERT_EQ(Play(scripttest::ScriptOf(lines)), 0u) << scripttest::Messages().front().text;
    ASSERT_EQ(m_Backbone.m_aGrains.size(), 1u);
    EXPECT_EQ(m_Backbone.m_aGrains[0], scripttest::PngBytes(&grain));
    EXPECT_EQ(int(m_Backbone.Sent(int(kLayerMsgCanvasInfo))[0].size), 1) << "the layer's paper";

    // A grain that went away is written as none.
    paper.m_pPaperTexture = nullptr;
    // withGrain points at paper, so clearing the texture there is enough to change what this
    // notice reports. Its grain flag is still 1, which is what separates a removed grain from an
    // unchanged one.
    lines = Record(int(kLayerMsgPaperApplied), &withGrain, sizeof withGrain);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"\tNoGrain: YES"), std::u16string::npos);
}

// Without stretching, the playback factor applies to width, height and offset. With stretching,
// the numbers are taken as written. The resolution is the same either way.
TEST_F(ScriptPaintingEventsTest, PaintingSizeAndTurnsReplayScaledOnlyWhenPlaced)
{
    SDocResize resize;
    resize.m_nWidth = 1000;
    resize.m_nHeight = 600;
    resize.m_rResolution = 150;
    resize.m_nOffsetX = 10;
    resize.m_nOffsetY = -10;
    const std::vector<std::u16string> lines = Record(int(kCanvasResize), &resize, sizeof resize);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"\tCommandID: PaintingResize\tWidth: 1000\tHeight: 600\tDPI: 150\tUnits: 0"
                            u"\tStretch: NO\tStretchType: 0\tOff: (10, -10)"),
              std::u16string::npos);

    for (const bool stretch : {false, true}) {
        // A fresh copy for each pass, because the stretched one edits it. The 11 is the length of
        // "Stretch: NO"; the colon in the search text keeps it from matching StretchType.
        std::string script = scripttest::ScriptOf(lines);
        if (stretch)
            script.replace(script.find("Stretch: NO"), 11, "Stretch: YES");
        ASSERT_EQ(Play(script, 1.5f), 0u);
        const auto sent = m_Backbone.Sent(int(kCanvasResize));
        ASSERT_EQ(sent.size(), 1u);
        const SDocResize back = m_Backbone.Record<SDocResize>(sent[0]);
        // At a factor of 1.5, 1000 by 600 becomes 1500 by 900 and the offset (10, -10) becomes
        // (15, -15).
        EXPECT_EQ(back.m_nWidth, stretch ? 1000 : 1500);
        EXPECT_EQ(back.m_nHeight, stretch ? 600 : 900);
        EXPECT_EQ(back.m_nOffsetX, stretch ? 10 : 15);
        EXPECT_EQ(back.m_nOffsetY, stretch ? -10 : -15);
        EXPECT_FLOAT_EQ(back.m_rResolution, 150);
        EXPECT_EQ(back.m_fScale, stretch ? 1 : 0);
    }

    // The message value has the opposite sense to the written field: 1 means anticlockwise and is
    // recorded as Clockwise: NO.
    const int32_t anticlockwise = 1;
    EXPECT_NE(Record(int(0xFF0011A1), &anticlockwise, sizeof anticlockwise)[0].find(u"\tCommandID: PaintingRotate90\tClockwise: NO"),
              std::u16string::npos);
    EXPECT_NE(Record(int(0xFF0011A2), nullptr, 0)[0].find(u"\tCommandID: PaintingRotate180"), std::u16string::npos);
    struct STurn {
        const char* event;
        int id;
        int32_t value;
    };
    // A quarter turn without the Clockwise field is taken as clockwise, so it sends 0 just like an
    // explicit YES.
    for (const STurn& turn : {STurn{"PaintingRotate90\tClockwise: NO", int(0xFF0011A1), 1},
                              STurn{"PaintingRotate90", int(0xFF0011A1), 0},
                              STurn{"PaintingRotate90\tClockwise: YES", int(0xFF0011A1), 0},
                              STurn{"PaintingRotate180", int(0xFF0011A2), 0}}) {
        ASSERT_EQ(Play(Event(turn.event)), 0u);
        const auto sent = m_Backbone.Sent(turn.id);
        ASSERT_EQ(sent.size(), 1u) << turn.event;
        EXPECT_EQ(m_Backbone.Record<int32_t>(sent[0]), turn.value) << turn.event;
    }
}

TEST_F(ScriptPaintingEventsTest, ViewsAreWrittenAndReplayedZoomedDownByLargerPlaybacks)
{
    m_Canvas.SetScale(2, 0);
    m_Canvas.SetRotation(0.25f, 0);
    m_Canvas.SetVirtualCanvasPos(30, -40, 0);
    m_Manager.Reset();
    ASSERT_EQ(m_Manager.StartRecording(1, 0), 0);
    // For this notice the size argument carries a flag instead of a byte count, and the data is
    // the canvas itself.
    const int32_t ended = 1;
    m_Manager.ProcessData(int(kCanvasViewChange), &m_Canvas, ended, 1);
    const std::vector<std::u16string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"\tCommandID: CanvasXForm\tScale: 2\tRot: 0.25\tOff: (30, -40)"), std::u16string::npos);
    // Ends the recording before the replays below use the same manager.
    m_Manager.Reset();

    // Zoomed down by a playback factor above 1 only.
    for (const auto& [factor, zoom] : {std::pair{4.0f, 0.5f}, std::pair{0.5f, 2.0f}, std::pair{1.0f, 2.0f}}) {
        // Puts the zoom back to 1 in each pass, so that a value left by the previous pass cannot
        // satisfy the check.
        m_Canvas.SetScale(1, 0);
        ASSERT_EQ(Play(Event("CanvasXForm\tScale: 2\tRot: 0.125\tOff: (3, 4)"), factor), 0u);
        // Factor 4 gives 2 / 4 = 0.5. Factors 0.5 and 1 leave the written zoom of 2, since a
        // smaller playback does not zoom in.
        EXPECT_FLOAT_EQ(m_Canvas.Scale(), zoom) << factor;
        EXPECT_FLOAT_EQ(m_Canvas.Rotation(), 0.125f) << factor;
    }
    // Passed over while the player keeps the view; without a canvas the step goes on.
    m_Manager.SetKeepCanvasView(1);
    EXPECT_EQ(Play(Event("CanvasXForm\tScale: 3")), 0u);
    // The 2 is left over from the last pass of the loop above; the ignored event asked for 3.
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), 2.0f) << "an ignored view changes nothing";
    m_Manager.SetKeepCanvasView(0);
    m_Backbone.m_pCanvas = nullptr;
    m_Manager.Reset();
    ASSERT_EQ(m_Manager.StartRecording(1, 0), 0);
    // Asking for the view without a canvas reports a cancel and must write no line, whereas
    // replaying a view event in the same state raises no message.
    EXPECT_EQ(m_Manager.ScriptCanvasXForm(), kErrCancelled);
    EXPECT_TRUE(Lines().empty());
    m_Manager.Reset();
    EXPECT_EQ(Play(Event("CanvasXForm\tScale: 2")), 0u);
}

} // namespace

namespace {

// How many of the lines hold the text.
size_t Holding(const std::vector<std::u16string>& lines, std::u16string_view text)
{
    // Counts lines, not occurrences, so a line that holds the text twice counts once.
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::u16string& line) { return line.find(text) != std::u16string::npos; }));
}

} // namespace

// A layer imported (or pasted) and then given up before it was placed takes
// its import out of the recording, so that the replay does not bring it back; but only
// when nothing was recorded after the import, and never once it was placed.
TEST_F(ScriptPaintingEventsTest, AGivenUpImportLeavesTheRecordingOnlyWhenNothingCameAfterIt)
{
    CScriptRecorder commands(m_Manager);
    // The outcome travels in the size argument with no data: 0 means the layer was given up, 1
    // that it was placed.
    const auto ended = [&](int64_t placed) { m_Manager.ProcessData(int(kLayerMsgImportEnded), nullptr, placed, 1); };
    const SLayerTransformApplied moved{0, 0, {}};
    // A picture imported by the user (its file carried in the event) and the
    // stream command a script or a peer sends are given up alike.
    gCMemFile picture;
    ASSERT_EQ(picture.WriteBlock("picture", 7), 0);
    const std::function<void()> imports[] = {
        [&] { ASSERT_EQ(m_Manager.ScriptImportImageToLayer(0, picture, TextOf(u"halves")), 0); },
        [&] {
            // The stream command is recorded by a pair of calls: the start names the command and
            // the end closes it.
            commands.BinaryStarted(3001000506u);
            commands.BinaryEnded(gCString());
        }};
    // Kept in the same order as imports, because the loop uses one index for both arrays.
    const std::u16string_view names[] = {u"CommandID: ImportLayer", u"CID_LayerImportFromStream"};
    for (size_t form = 0; form < std::size(imports); ++form) {
        SCOPED_TRACE(form);
        const std::function<void()>& import = imports[form];
        const std::u16string_view kImport = names[form];
        // Shows first that the import is written at all; otherwise the empty recording expected
        // next would prove nothing.
        EXPECT_EQ(Holding(Base::Record([&] { import(); }), kImport), 1u) << "an import is recorded";
        EXPECT_TRUE(Base::Record([&] {
                        import();
                        ended(0);
                    }).empty())
            << "given up at once";
        // The import has to stay once a transform follows it. Removing it alone would leave the
        // LayerXForm to act on some other layer during replay.
        std::vector<std::u16string> lines = Base::Record([&] {
            import();
            m_Manager.ProcessData(int(kLayerMsgTransformApplied), &moved, sizeof moved, 1);
            ended(0);
        });
        EXPECT_EQ(Holding(lines, kImport), 1u) << "a later event keeps it";
        EXPECT_EQ(Holding(lines, u"CommandID: LayerXForm"), 1u);
        // Placing settles the import, so the later 0 finds nothing left to take back.
        lines = Base::Record([&] {
            import();
            ended(1);
            ended(0);
        });
        EXPECT_EQ(Holding(lines, kImport), 1u) << "a placed layer's import stays";
    }
    // A pasted layer is given up the same way.
    SCommandEvent paste;
    paste.nCommand = 3001000114u;
    EXPECT_TRUE(Base::Record([&] {
                    commands.CommandApplied(paste);
                    ended(0);
                }).empty())
        << "a paste given up at once";
}
