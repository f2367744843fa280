// Layer effects as a recording keeps them: a committed effect edit writes
// one LayerEffect list of the kinds it changed, and its replay sets the
// recorded values into the layer, each field held to its range and scaled
// by the playback; a damaged line stops the playback with its code.
#include "ScriptCanvasTest.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "formats/gCImageIO.h"
#include "canvas/CLayer.h"
#include "canvas/SLayerProp.h"
#include "documents/CHFMUndoManager.h"
#include "raster/CImNav8.h"
#include "richlayers/CLayerEffectManager.h"
#include "script/CScriptEvents.h"
#include <string>
#include <vector>

namespace {

using Effects = CLayerEffectManager;

// Gives each test a canvas with three paint layers and the effect code installed. RecordEdit turns
// an effect edit into script lines, EffectEvent writes such lines by hand, and EffectsOf reads
// what a replay left in a layer.
class ScriptLayerEffectEventsTest : public scripttest::ScriptCanvasTest<scripttest::CEventBus> {
protected:
    using Base = scripttest::ScriptCanvasTest<scripttest::CEventBus>;
    void SetUp() override
    {
        // The effect layer and the codec are installed first, so the base set-up already runs with
        // them in place.
        CLayerEffectManager::InstallLayer();
        // The effect record carries the texture through the image codec.
        gCImageCodec::Install(&gCImageIO::Codec());
        Base::SetUp();
        // Three paint layers, the middle one active.
        CLayerManager& layers = m_Canvas.LayerManager();
        // Each layer goes on top of the list, at the index equal to the present count, until there
        // are three.
        while (layers.LayerCount() < 3)
            ASSERT_EQ(layers.AddNewLayer(1, 0, CLayerBase::kPaint, layers.LayerCount(), 0), kErrNone);
        // The middle layer is made active last, since adding layers can move the active index. A
        // replay with the index -1 relies on it.
        layers.SetActiveLayer(1);
    }
    void TearDown() override
    {
        // The base fixture is taken down before the hooks are cleared. They are static, so leaving
        // them set would carry them into the next test.
        Base::TearDown();
        CLayerEffects::Install(nullptr);
        CHFMUndoManager::SetLayerEffectHost(nullptr);
    }
    Effects& EffectsOf(int32_t index)
    {
        // Both casts are to references: a layer or an effects object of another type throws
        // instead of giving a null pointer.
        return dynamic_cast<Effects&>(*dynamic_cast<CLayer&>(*m_Canvas.LayerManager().Layer(index)).Effects());
    }
    // The lines an effect edit of the layer writes while recording.
    template <class F> std::vector<std::u16string> RecordEdit(int32_t index, F edit)
    {
        // The edit has to stand between the two calls. The first keeps the state before it and the
        // second commits the result, which is when the changed kinds can be told and written. A
        // failed assertion ends only the lambda, so callers check the lines as well.
        return Record([&] {
            Effects& effects = EffectsOf(index);
            ASSERT_EQ(effects.PreserveInitialLayerState(), kErrNone);
            edit(effects);
            ASSERT_EQ(effects.FinalizeLayerState(0), kErrNone);
        });
    }
    // A LayerEffect event on the layer with the list's lines.
    static std::string EffectEvent(const std::string& index, const std::string& items)
    {
        return Event("LayerEffect\tLayerIdx: " + index + "\tEffects: {") + items + "    }    // End.\n";
    }
};

// A texture of a few grey levels, odd sized.
struct STexture : CImage8 {
    // The values rise by 30 along a row and by 7 from row to row. The largest is 180 + 28 = 208,
    // so none wraps in a byte, and swapped or shifted rows would be seen.
    STexture() : CImage8(7, 5)
    {
        CImNav8 nav(this);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 7; ++x)
                nav.Row(y)[x] = uint8_t(x * 30 + y * 7);
    }
};

TEST_F(ScriptLayerEffectEventsTest, ACommittedEditWritesTheChangedKindsInOrder)
{
    // The emboss is changed before the drop shadow, yet the list must come out by kind number: 0
    // first, then 4.
    const std::vector<std::u16string> lines = RecordEdit(2, [](Effects& e) {
        ASSERT_EQ(e.SetEffectVisible(Effects::kEmboss, 1, 0), kErrNone);
        ASSERT_EQ(e.SetEffectRadius(Effects::kDropShadow, 9, 0), kErrNone);
        ASSERT_EQ(e.SetEffectColour(Effects::kDropShadow, CPixel(0xFF123456u), 0), kErrNone);
    });
    // The six lines are the header, one for the drop shadow, three for the emboss and the closing
    // brace.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[0].find(u"\tEvType: Command\tCommandID: LayerEffect\tLayerIdx: 2\tEffects: {"), std::u16string::npos);
    EXPECT_EQ(lines[0].find(u"Global Light Dir:"), std::u16string::npos);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the line begins with this text.
    EXPECT_EQ(lines[1].rfind(u"\t\tType: 0 (", 0), 0u) << std::string(lines[1].begin(), lines[1].end());
    // Only the radius and the colour were edited, but a changed kind is written with all its
    // fields, so a replay does not depend on what the layer held before.
    for (const char16_t* field : {u"\tVisible: NO\tOpac: 0.75\tRadius: 9\tDist: 5\tDir: 0.375\tColour: 0x0FF123456\tBlend: ",
                                  u"\tGlobal Dir: NO"})
        EXPECT_NE(lines[1].find(field), std::u16string::npos) << std::string(lines[1].begin(), lines[1].end());
    EXPECT_EQ(lines[2].rfind(u"\t\tType: 4 (", 0), 0u);
    EXPECT_NE(lines[2].find(u"\tVisible: YES"), std::u16string::npos);
    // The emboss has no distance, so the field is left out rather than written as 0.
    EXPECT_EQ(lines[2].find(u"Dist:"), std::u16string::npos);
    EXPECT_EQ(lines[3].rfind(u"\t\t\t\tStyle: 0 (", 0), 0u);
    EXPECT_NE(lines[3].find(u"\tContour: 0\tDepth: 0.5\tSoft: 0\tColour2: 0x0FFFFFFFF\tBlend2: "), std::u16string::npos);
    EXPECT_EQ(lines[4], u"\t\t\t\tNoTex: YES");
    EXPECT_EQ(lines[5].rfind(u"    }", 0), 0u);

    // A turn of the light alone writes nothing; with a change it goes along.
    EXPECT_TRUE(RecordEdit(0, [&](Effects&) {
        // The light belongs to the canvas and not to the layer. Turning it between the two state
        // calls changes no kind of this layer, so there is no list to write.
        float light = 0.125f;
        ASSERT_EQ(Effects::ProcessDataFilter(&m_Canvas, Effects::kDataGlobalDirection, &light, sizeof light, 1), kErrNone);
    }).empty());
    const std::vector<std::u16string> turned = RecordEdit(0, [&](Effects& e) {
        float light = 0.25f;
        ASSERT_EQ(Effects::ProcessDataFilter(&m_Canvas, Effects::kDataGlobalDirection, &light, sizeof light, 1), kErrNone);
        ASSERT_EQ(e.SetEffectStrokeStyle(2, 0), kErrNone);
    });
    ASSERT_EQ(turned.size(), 3u);
    EXPECT_NE(turned[0].find(u"\tCommandID: LayerEffect\tGlobal Light Dir: 0.25\tLayerIdx: 0\tEffects: {"),
              std::u16string::npos);
    EXPECT_EQ(turned[1].rfind(u"\t\tType: 5 ("), 0u);
    EXPECT_NE(turned[1].find(u"\tStyle: 2 ("), std::u16string::npos);

    // Replayed, the light turns with the change.
    float light = 0.5f;
    // The light and the stroke style are moved away from the recorded values first; otherwise the
    // checks below would pass even if the replay did nothing.
    ASSERT_EQ(Effects::ProcessDataFilter(&m_Canvas, Effects::kDataGlobalDirection, &light, sizeof light, 1), kErrNone);
    ASSERT_EQ(EffectsOf(0).SetEffectStrokeStyle(1, 0), kErrNone);
    ASSERT_EQ(Play(scripttest::ScriptOf(turned)), 0u);
    EXPECT_EQ(m_Canvas.LayerManager().GlobalLightDirection(), 0.25f);
    EXPECT_EQ(EffectsOf(0).Settings().m_nStrokeStyle, 2);
}

// Every setting of every kind, the texture with them, recorded from one
// layer and replayed into another: the two layers' effects are the same.
TEST_F(ScriptLayerEffectEventsTest, AnEditReplaysIntoTheLayerAsRecorded)
{
    const STexture texture;
    const std::vector<std::u16string> lines = RecordEdit(0, [&](Effects& e) {
        // The values depend on the kind number, for example radius 3 for kind 0 and 8 for kind 5.
        // Settings that landed in the wrong kind would not compare equal.
        for (int32_t k = 0; k < Effects::kKinds; ++k) {
            ASSERT_EQ(e.SetEffectVisible(k, 1, 0), kErrNone);
            ASSERT_EQ(e.SetEffectOpacity(k, 0.25f + 0.1f * float(k), 0), kErrNone);
            ASSERT_EQ(e.SetEffectRadius(k, 3 + k, 0), kErrNone);
            ASSERT_EQ(e.SetEffectColour(k, CPixel(0xFF102030u + uint32_t(k)), 0), kErrNone);
            ASSERT_EQ(e.SetEffectBlendMode(k, 2 + k, 0), kErrNone);
        }
        ASSERT_EQ(e.SetEffectOffset(Effects::kDropShadow, 7, 0), kErrNone);
        ASSERT_EQ(e.SetEffectOffset(Effects::kInnerShadow, 9, 0), kErrNone);
        ASSERT_EQ(e.SetEffectUseGlobalDirection(Effects::kInnerShadow, 0, 0), kErrNone);
        ASSERT_EQ(e.SetEffectDirection(Effects::kInnerShadow, 0.875f, 0), kErrNone);
        ASSERT_EQ(e.SetEffectUseGlobalDirection(Effects::kEmboss, 0, 0), kErrNone);
        ASSERT_EQ(e.SetEffectDirection(Effects::kEmboss, 0.625f, 0), kErrNone);
        // The drop shadow gets its own direction first and follows the light only afterwards. The
        // recording thus holds a direction that is not in use, and the replay must keep it.
        ASSERT_EQ(e.SetEffectDirection(Effects::kDropShadow, 0.125f, 0), kErrNone);
        ASSERT_EQ(e.SetEffectUseGlobalDirection(Effects::kDropShadow, 1, 0), kErrNone);
        ASSERT_EQ(e.SetEffectEmbossStyle(3, 0), kErrNone);
        ASSERT_EQ(e.SetEffectEmbossContour(1, 0), kErrNone);
        ASSERT_EQ(e.SetEffectEmbossDepth(-0.5f, 0), kErrNone);
        ASSERT_EQ(e.SetEffectEmbossSofen(4, 0), kErrNone);
        ASSERT_EQ(e.SetEffectEmbossLightColour(CPixel(0xFFEEDDCCu), 0), kErrNone);
        ASSERT_EQ(e.SetEffectEmbossLightBlendMode(5, 0), kErrNone);
        ASSERT_EQ(e.SetEffectEmbossTextureMap(&texture, 0), kErrNone);
        ASSERT_EQ(e.SetEffectEmbossTextureScale(0.75f, 0), kErrNone);
        ASSERT_EQ(e.SetEffectEmbossTextureOffset(gCPoint{3, -2}, 0), kErrNone);
        ASSERT_EQ(e.SetEffectEmbossTextureDepth(0.375f, 0), kErrNone);
        ASSERT_EQ(e.SetEffectStrokeStyle(0, 0), kErrNone);
    });
    ASSERT_FALSE(lines.empty());
    const std::u16string text = [&] {
        // The lines are joined because the texture's fields are looked for without fixing which
        // line of the list they stand on.
        std::u16string all;
        for (const std::u16string& line : lines)
            all += line + u"\n";
        return all;
    }();
    // The scale of 0.75 is written as 5.5: the recording uses another measure for it than the
    // setting does, and the replay turns it back.
    EXPECT_NE(text.find(u"\tTexScale: 5.5\tTexOff: (3, -2)\tTexDepth: 0.375\tTex Image: {"), std::u16string::npos);

    // Replayed onto layer 2 (the recorded index edited in the text).
    std::string script = scripttest::ScriptOf(lines);
    const size_t at = script.find("LayerIdx: 0");
    ASSERT_NE(at, std::string::npos);
    // The 11 characters are the length of "LayerIdx: 0", and the new text is just as long.
    script.replace(at, 11, "LayerIdx: 2");
    ASSERT_EQ(Play(script), 0u) << scripttest::Messages().front().title << scripttest::Messages().front().text;
    const Effects::SSettings& a = EffectsOf(0).Settings();
    const Effects::SSettings& b = EffectsOf(2).Settings();
    // Layer 0 still holds the recorded edit, so it serves as the expected result for layer 2.
    for (int32_t k = 0; k < Effects::kKinds; ++k) {
        const Effects::CShadowGlowEffectData &x = a.m_aEffects[k], &y = b.m_aEffects[k];
        EXPECT_EQ(y.m_fVisible, x.m_fVisible) << k;
        EXPECT_EQ(y.m_rOpacity, x.m_rOpacity) << k;
        EXPECT_EQ(y.m_nRadius, x.m_nRadius) << k;
        EXPECT_EQ(y.m_pxColour.m_nValue, x.m_pxColour.m_nValue) << k;
        EXPECT_EQ(y.m_nBlendMode, x.m_nBlendMode) << k;
        EXPECT_EQ(y.m_fUseGlobalDirection, x.m_fUseGlobalDirection) << k;
    }
    // Only the drop shadow and the inner shadow were given a distance, so these two kinds are
    // checked apart from the loop.
    EXPECT_EQ(b.m_aEffects[0].m_nOffset, 7);
    EXPECT_EQ(b.m_aEffects[1].m_nOffset, 9);
    EXPECT_EQ(b.m_aEffects[1].m_rDirection, 0.875f);
    EXPECT_EQ(b.m_aEffects[0].m_rDirection, 0.125f) << "a direction that follows the light is kept as it was";
    EXPECT_EQ(b.m_aEffects[4].m_rDirection, 0.625f);
    EXPECT_EQ(m_Canvas.LayerManager().GlobalLightDirection(), CLayerManager::kDefaultLightDirection)
        << "the replay turned the light";
    EXPECT_EQ(b.m_nEmbossStyle, 3);
    EXPECT_EQ(b.m_nEmbossContour, 1);
    EXPECT_EQ(b.m_rEmbossDepth, -0.5f);
    EXPECT_EQ(b.m_nEmbossSoften, 4);
    EXPECT_EQ(b.m_pxEmbossLightColour.m_nValue, 0xFFEEDDCCu);
    EXPECT_EQ(b.m_nEmbossLightBlendMode, 5);
    // This one is compared with a tolerance, because the value went through the other measure and
    // back. The depths and directions must match exactly.
    EXPECT_FLOAT_EQ(b.m_rEmbossTextureScale, 0.75f);
    EXPECT_EQ(b.m_ptEmbossTextureOffset.x, 3);
    EXPECT_EQ(b.m_ptEmbossTextureOffset.y, -2);
    EXPECT_EQ(b.m_rEmbossTextureDepth, 0.375f);
    EXPECT_EQ(b.m_nStrokeStyle, 0);
    ASSERT_NE(b.m_pEmbossTexture, nullptr);
    // The replay decodes the texture into an object of its own, so the pictures are compared by
    // their PNG bytes and not by pointer.
    EXPECT_EQ(scripttest::PngBytes(b.m_pEmbossTexture.get()), scripttest::PngBytes(a.m_pEmbossTexture.get()));
    EXPECT_EQ(EffectsOf(1).Settings().m_aEffects[0].m_fVisible, 0) << "another layer changed";
    // The panel learns which layer's effects changed.
    EXPECT_EQ(m_Bus.Values(int(0xFF001222)), std::vector<int64_t>{int64_t(sizeof(SLayerProp))});
}

// One item line replayed onto the layer the index names, under the scale:
// the setting it leaves.
TEST_F(ScriptLayerEffectEventsTest, ReplayedFieldsAreHeldToTheirRangesAndScaled)
{
    using Settings = Effects::SSettings;
    // The layer to read is given apart from the index in the script, as the two differ for indices
    // outside the list. The reader turns whichever setting is meant into a float, so one
    // comparison serves all cases.
    struct SCase {
        const char* index;
        const char* items;
        float scale;
        int32_t layer;
        float (*read)(const Settings&);
        float expected;
    };
    // Types 9 and -1 are held to 5 and 0, and a blend mode of 40 to 27. Under a scale of 2 a
    // radius of 7 gives 14, and the offset (3, -3) gives (6, -6), read as 600 - 6 = 594. A colour
    // with alpha 00 is stored opaque. Index 99 means the top layer and -1 the active one.
    const SCase cases[] = {
        {"1", "\t\tType: 9\tRadius: 6\n", 1, 1, [](const Settings& s) { return float(s.m_aEffects[5].m_nRadius); }, 6},
        {"1", "\t\tType: -1\tRadius: 6\n", 1, 1, [](const Settings& s) { return float(s.m_aEffects[0].m_nRadius); }, 6},
        {"1", "\t\tType: 2\tOpac: 1.5\n", 1, 1, [](const Settings& s) { return s.m_aEffects[2].m_rOpacity; }, 1},
        {"1", "\t\tType: 2\tOpac: -0.2\n", 1, 1, [](const Settings& s) { return s.m_aEffects[2].m_rOpacity; }, 0},
        {"1", "\t\tType: 3\tBlend: 40\n", 1, 1, [](const Settings& s) { return float(s.m_aEffects[3].m_nBlendMode); }, 27},
        {"1", "\t\tType: 1\tRadius: -5\n", 1, 1, [](const Settings& s) { return float(s.m_aEffects[1].m_nRadius); }, 0},
        {"1", "\t\tType: 1\tRadius: 7\n", 2, 1, [](const Settings& s) { return float(s.m_aEffects[1].m_nRadius); }, 14},
        {"1", "\t\tType: 1\tRadius: 900\n", 1, 1,
         [](const Settings& s) { return float(s.m_aEffects[1].m_nRadius); }, float(Effects::kMaxRadius)},
        {"1", "\t\tType: 2\tColour: 0x000ABCDEF\n", 1, 1,
         [](const Settings& s) { return float(s.m_aEffects[2].m_pxColour.m_nValue == 0xFFABCDEFu); }, 1},
        {"1", "\t\tType: 4\n\t\t\t\tTexOff: (3, -3)\n", 2, 1,
         [](const Settings& s) { return float(s.m_ptEmbossTextureOffset.x * 100 + s.m_ptEmbossTextureOffset.y); }, 594},
        {"1", "\t\tType: 4\n\t\t\t\tTexScale: 0.5\n", 1, 1, [](const Settings& s) { return s.m_rEmbossTextureScale; }, 0.25f},
        {"1", "\t\tType: 4\n\t\t\t\tTexScale: 0.01\n", 1, 1, [](const Settings& s) { return s.m_rEmbossTextureScale; }, 0.005f},
        {"1", "\t\tType: 4\n\t\t\t\tDepth: 0.25\tTexDepth: 0.75\n", 1, 1,
         [](const Settings& s) { return s.m_rEmbossDepth; }, 0.25f},
        {"1", "\t\tType: 4\n\t\t\t\tDepth: -3\n", 1, 1, [](const Settings& s) { return s.m_rEmbossDepth; }, -1},
        {"1", "\t\tType: 5\tStyle: 7\n", 1, 1, [](const Settings& s) { return float(s.m_nStrokeStyle); }, 2},
        {"99", "\t\tType: 2\tRadius: 11\n", 1, 2, [](const Settings& s) { return float(s.m_aEffects[2].m_nRadius); }, 11},
        {"-1", "\t\tType: 2\tRadius: 12\n", 1, 1, [](const Settings& s) { return float(s.m_aEffects[2].m_nRadius); }, 12},
    };
    for (const SCase& c : cases) {
        // The layers are not reset between the cases, so each reads only a field that its own line
        // has just set.
        ASSERT_EQ(Play(EffectEvent(c.index, c.items), c.scale), 0u) << c.items << scripttest::Messages().front().title;
        EXPECT_FLOAT_EQ(c.read(EffectsOf(c.layer).Settings()), c.expected) << c.index << " " << c.items;
    }
}

// A damaged line stops the playback with its code, the settings of the
// lines before it kept, a texture that does not decode leaving the old one.
TEST_F(ScriptLayerEffectEventsTest, DamagedLinesStopThePlayback)
{
    const STexture texture;
    // The layer starts with a texture, so that losing it to a damaged image would be noticed.
    ASSERT_EQ(EffectsOf(1).SetEffectEmbossTextureMap(&texture, 0), kErrNone);
    const std::string kept = scripttest::PngBytes(EffectsOf(1).Settings().m_pEmbossTexture.get());
    CLayerManager& layers = m_Canvas.LayerManager();
    ASSERT_EQ(layers.AddNewLayer(1, 0, CLayerBase::kGroupOpen, layers.LayerCount(), 0), kErrNone);
    // Adding the group made it the active layer, so the active index is the marker's index. It has
    // to be read before the middle layer is made active again.
    const std::string marker = std::to_string(layers.ActiveIndex());
    layers.SetActiveLayer(1);
    // Each script, and the line its error names.
    struct SCase {
        std::string script;
        std::string shown;
    };
    // The first two lines use a field that their kind does not have. The block of three characters
    // is readable as data but is no image, so that error is found only at the closing brace;
    // "junk" is refused on its own line.
    const SCase cases[] = {
        {EffectEvent("1", "\t\tType: 2\tRadius: 8\n\t\tType: 2\tDist: 4\n"), "Dist: 4"},
        {EffectEvent("1", "\t\tType: 0\tStyle: 1\n"), "Style: 1"},
        {EffectEvent("1", "\t\tType: 1\tOpac: (\n"), "Opac: ("},
        {EffectEvent("1", "\t\tType: 4\n\t\t\t\tTex Image: x\n"), "Tex Image: x"},
        {Event("LayerEffect\tLayerIdx: 1\tEffects: x"), "Effects: x"},
        {EffectEvent(marker, "\t\tType: 2\tRadius: 8\n"), "LayerIdx: " + marker},
        {EffectEvent("1", "\t\tType: 4\n\t\t\t\tTex Image: {\n\t\t\t\t\u2501\u2502\u2503\n\t\t\t    }\n"), "}"},
        {EffectEvent("1", "\t\tType: 4\n\t\t\t\tTex Image: {\n\t\t\t\tjunk\n\t\t\t    }\n"), "junk"},
    };
    for (const SCase& c : cases) {
        ASSERT_GT(Play(c.script), 0u) << c.script;
        // The first message must quote the damaged text, so that a user can find the place in the
        // script.
        EXPECT_NE(scripttest::Messages().front().text.find(c.shown), std::string::npos)
            << c.script << scripttest::Messages().front().text;
        // The texture is checked after every case, not just after those with an image, since none
        // of them may touch it.
        EXPECT_EQ(scripttest::PngBytes(EffectsOf(1).Settings().m_pEmbossTexture.get()), kept) << c.script;
    }
    // The radius comes from the first case, whose second line was refused. The marker's case also
    // asks for 8, but it stops before any setting is made.
    EXPECT_EQ(EffectsOf(1).Settings().m_aEffects[2].m_nRadius, 8) << "the line before the damaged one was undone";
    EXPECT_EQ(EffectsOf(1).Settings().m_aEffects[2].m_nOffset, 0) << "a field the kind lacks was stored";
}

} // namespace
