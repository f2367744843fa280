// The six effects' settings: defaults, setters, the messages that reach
// them, the effect record and the effect edit.
#include "EffectsFixture.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "raster/CImNav8.h"
#include "support/TestStrings.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The raw bytes of a value in the machine's own byte order, as a record holds them. The size
// follows the argument's type, so callers cast: ValueBytes(int64_t(4)) gives eight bytes,
// ValueBytes(3) the four of an int.
template <class T>
Bytes ValueBytes(T v)
{
    Bytes b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// One group of a record: a four-byte tag, an eight-byte length, then the payload. The length
// counts the payload without the twelve header bytes, so a group around an int is 16 bytes long
// and says 4. Groups nest by passing one Block as the payload of another.
Bytes Block(uint32_t tag, const Bytes& payload)
{
    Bytes b = ValueBytes(tag);
    const Bytes length = ValueBytes(int64_t(payload.size()));
    b.insert(b.end(), length.begin(), length.end());
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// Puts byte runs end to end. It builds groups whose stated length does not fit their payload,
// which Block cannot do because it measures the payload itself.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

using Manager = CLayerEffectManager;

class EffectSettingsTest : public EffectsTest {
protected:
    // Each test gets a fresh 64 by 48 canvas, so no setting or light direction carries over from
    // the test before.
    void SetUp() override { Start(64, 48); }
    // A message record for the layer at the index.
    static Manager::SParam Param(int32_t nLayer, int64_t nValue = 0) { return Manager::SParam{nLayer, 0, nValue}; }
    // The last argument of ProcessData picks the way: 1 writes the record's value into the
    // setting, 0 reads the setting into the record.
    int Set(int id, Manager::SParam p) { return Canvas().LayerManager().ProcessData(id, &p, sizeof p, 1); }
    // Asks for a setting by message. The value starts at -1, so a request that nothing answers
    // comes back as -1 rather than as a believable 0.
    int64_t Get(int id, int32_t nLayer = 0)
    {
        Manager::SParam p = Param(nLayer, -1);
        EXPECT_EQ(Canvas().LayerManager().ProcessData(id, &p, sizeof p, 0), kErrNone);
        return p.m_nValue;
    }
    // A float travels in the integer value of a message as its bit pattern, not as a converted
    // number: 0.5f goes as 0x3F000000. The upper 32 bits stay zero because the bits pass through
    // an unsigned type.
    static int64_t FloatValue(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return int64_t(bits);
    }
};

// Pins the starting value of each setting. Other tests lean on these numbers, such as radius 5 for
// the outer glow and a light direction of 0.375.
TEST_F(EffectSettingsTest, ANewLayerHasTheDefaultsOfEveryKind)
{
    struct SRow {
        float opacity;
        int32_t radius, offset;
        uint32_t colour;
        int32_t mode, useGlobal;
    };
    // One row per kind, in the order of the kind numbers. The last row, the stroke, holds an
    // offset and a global direction flag although the setters refuse both for that kind.
    const SRow kExpected[Manager::kKinds] = {
        {0.75f, 5, 5, 0xFF000000, 7, 0}, {0.75f, 5, 5, 0xFF000000, 7, 1}, {0.75f, 5, 0, 0xFFFFFFEB, 8, 0},
        {0.75f, 5, 0, 0xFFFFFFEB, 8, 1}, {0.75f, 20, 0, 0xFF000000, 7, 1}, {1.0f, 2, 5, 0xFF000000, 7, 1},
    };
    Manager& effects = Effects();
    for (int32_t k = 0; k < Manager::kKinds; ++k) {
        const Manager::CShadowGlowEffectData& e = effects.Effect(k);
        EXPECT_EQ(e.m_fVisible, 0) << k;
        EXPECT_EQ(e.m_rOpacity, kExpected[k].opacity) << k;
        EXPECT_EQ(e.m_nRadius, kExpected[k].radius) << k;
        EXPECT_EQ(e.m_nOffset, kExpected[k].offset) << k;
        EXPECT_EQ(e.m_rDirection, 0.375f) << k;
        EXPECT_EQ(e.m_pxColour.m_nValue, kExpected[k].colour) << k;
        EXPECT_EQ(e.m_nBlendMode, kExpected[k].mode) << k;
        EXPECT_EQ(e.m_fUseGlobalDirection, kExpected[k].useGlobal) << k;
        // A new layer has no map for any kind yet.
        EXPECT_EQ(effects.Map(k), nullptr) << k;
    }
    const Manager::SSettings& s = effects.Settings();
    EXPECT_EQ(s.m_nEmbossStyle, 0);
    EXPECT_EQ(s.m_nEmbossContour, 0);
    EXPECT_EQ(s.m_rEmbossDepth, 0.5f);
    EXPECT_EQ(s.m_nEmbossSoften, 0);
    EXPECT_EQ(s.m_pxEmbossLightColour.m_nValue, 0xFFFFFFFFu);
    EXPECT_EQ(s.m_nEmbossLightBlendMode, 8);
    EXPECT_EQ(s.m_pEmbossTexture, nullptr);
    EXPECT_EQ(s.m_rEmbossTextureScale, 0.5f);
    EXPECT_EQ(s.m_rEmbossTextureDepth, 0.5f);
    EXPECT_EQ(s.m_nStrokeStyle, 1);
    EXPECT_EQ(Canvas().LayerManager().GlobalLightDirection(), 0.375f);
}

// A refused setter must leave no trace: neither the record nor a changed mark may differ
// afterwards.
TEST_F(EffectSettingsTest, SettersOfSettingsAKindDoesNotHaveGiveBadParameterAndChangeNothing)
{
    Manager& effects = Effects();
    const Bytes before = Record(effects);
    EXPECT_EQ(effects.SetEffectOffset(Manager::kOuterGlow, 9, 0), kErrBadParam);
    EXPECT_EQ(effects.SetEffectOffset(Manager::kStroke, 9, 0), kErrBadParam);
    EXPECT_EQ(effects.SetEffectDirection(Manager::kInnerGlow, 0.1f, 0), kErrBadParam);
    EXPECT_EQ(effects.SetEffectUseGlobalDirection(Manager::kStroke, 0, 0), kErrBadParam);
    // Kinds run from 0 to 5, so 6 is the first number past the end and -1 the last one before the
    // start.
    EXPECT_EQ(effects.SetEffectRadius(6, 9, 0), kErrBadParam);
    EXPECT_EQ(effects.SetEffectVisible(-1, 1, 0), kErrBadParam);
    EXPECT_EQ(Record(effects), before);
    for (int32_t k = 0; k < Manager::kKinds; ++k)
        EXPECT_EQ(effects.Changed(k), 0);
}

// A mark means that a value really became another one. Setting the radius 5 or the black that the
// kind already has returns no error and marks nothing.
TEST_F(EffectSettingsTest, OnlyAChangedValueMarksItsKind)
{
    Manager& effects = Effects();
    ASSERT_EQ(effects.SetEffectRadius(Manager::kOuterGlow, 5, 1), kErrNone);
    ASSERT_EQ(effects.SetEffectColour(Manager::kDropShadow, CPixel(0xFF000000), 1), kErrNone);
    EXPECT_EQ(effects.Changed(Manager::kOuterGlow), 0);
    EXPECT_EQ(effects.Changed(Manager::kDropShadow), 0);
    // Not-a-number compares unequal even to itself, so a setter that tests for a difference sees a
    // change here.
    ASSERT_EQ(effects.SetEffectOpacity(Manager::kInnerGlow, std::numeric_limits<float>::quiet_NaN(), 0), kErrNone);
    EXPECT_EQ(effects.Changed(Manager::kInnerGlow), 1) << "a value that is not a number differs from every value";
    // The emboss depth may be negative; its range goes down to -1, so -0.25 is kept as it is.
    ASSERT_EQ(effects.SetEffectEmbossDepth(-0.25f, 0), kErrNone);
    EXPECT_EQ(effects.Changed(Manager::kEmboss), 1);
    EXPECT_EQ(effects.Settings().m_rEmbossDepth, -0.25f);
}

// Writes a record with many settings moved off their defaults, reads it into another layer and
// writes it again. Equal bytes show that a setting which is written is also read, and the other
// way round.
TEST_F(EffectSettingsTest, TheRecordKeepsEverySetting)
{
    Manager& effects = Effects();
    const Bytes defaults = Record(effects);
    for (int32_t k = 0; k < Manager::kKinds; ++k) {
        ASSERT_EQ(effects.SetEffectVisible(k, 1, 0), kErrNone);
        // The opacities run from 0.25 to 0.75 in steps of 0.1. The stroke's 0.75 still differs
        // from its default, since that one starts at 1.0.
        ASSERT_EQ(effects.SetEffectOpacity(k, 0.25f + 0.1f * float(k), 0), kErrNone);
        ASSERT_EQ(effects.SetEffectRadius(k, 3 + k, 0), kErrNone);
        ASSERT_EQ(effects.SetEffectColour(k, CPixel(0xFF102030u + uint32_t(k)), 0), kErrNone);
        ASSERT_EQ(effects.SetEffectBlendMode(k, 10 + k, 0), kErrNone);
    }
    ASSERT_EQ(effects.SetEffectOffset(Manager::kInnerShadow, 12, 0), kErrNone);
    // The flag has to go off before the direction is set. While the emboss follows the light,
    // SetEffectDirection turns the canvas's light and leaves the emboss's own direction alone.
    ASSERT_EQ(effects.SetEffectUseGlobalDirection(Manager::kEmboss, 0, 0), kErrNone);
    ASSERT_EQ(effects.SetEffectDirection(Manager::kEmboss, 0.6f, 0), kErrNone);
    ASSERT_EQ(effects.SetEffectEmbossStyle(3, 0), kErrNone);
    ASSERT_EQ(effects.SetEffectEmbossContour(1, 0), kErrNone);
    ASSERT_EQ(effects.SetEffectEmbossSofen(40, 0), kErrNone);
    ASSERT_EQ(effects.SetEffectEmbossLightColour(CPixel(0xFF808080), 0), kErrNone);
    // Five by three, with a different value in each pixel, so swapped sides or a wrong row step
    // would show up in the copy. The largest value is 40 * 4 + 2 = 162, which fits a byte.
    CImage8 texture(5, 3);
    CImNav8 nav(&texture);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            nav.Row(y)[x] = uint8_t(40 * x + y);
    ASSERT_EQ(effects.SetEffectEmbossTextureMap(&texture, 0), kErrNone);
    ASSERT_EQ(effects.SetEffectEmbossTextureOffset(gCPoint{-3, 7}, 0), kErrNone);
    ASSERT_EQ(effects.SetEffectStrokeStyle(2, 0), kErrNone);
    // The light belongs to the canvas and not to the layer, yet the record carries it too.
    Canvas().LayerManager().SetGlobalLightDirection(0.125f);
    const Bytes changed = Record(effects);
    ASSERT_NE(changed, defaults);

    // Into the effects of another layer, and a written record, byte for byte.
    ASSERT_EQ(Canvas().LayerManager().AddPaintLayerAboveActive(), kErrNone);
    // Puts the light back to its default first, so that the 0.125 expected after the load can only
    // have come from the record.
    Canvas().LayerManager().SetGlobalLightDirection(0.375f);
    Manager& other = Effects(1);
    ASSERT_EQ(Load(other, changed), kErrNone);
    EXPECT_EQ(Record(other), changed);
    EXPECT_EQ(Canvas().LayerManager().GlobalLightDirection(), 0.125f);
    ASSERT_NE(other.Settings().m_pEmbossTexture, nullptr);
    EXPECT_EQ(CImNav8(other.Settings().m_pEmbossTexture.get()).Row(2)[4], 162);
    // Loading the defaults over a full set must also take away the texture and turn the light
    // back, or the two records would differ.
    EXPECT_EQ(Load(other, defaults), kErrNone);
    EXPECT_EQ(Record(other), defaults);
    EXPECT_EQ(Load(other, Block(Manager::kTagRecord, {})), kErrNone) << "an empty record";
    EXPECT_EQ(Record(other), defaults);
}

// Reading a record does not fail on a value out of range: it moves the value to the nearest limit.
// A setting that the kind does not have, or a value with too few bytes, is passed over.
TEST_F(EffectSettingsTest, ReadValuesAreKeptInTheirRanges)
{
    struct SCase {
        const char* what;
        uint32_t kindTag, tag;
        // The payload of the innermost group, as raw bytes, so that a case can also give a value
        // of the wrong length.
        Bytes value;
        // Tells whether the manager ended up with the value that the case expects.
        std::function<bool(const Manager&)> holds;
    };
    const auto e = [](const Manager& m, int32_t k) -> const Manager::CShadowGlowEffectData& { return m.Effect(k); };
    // The cases run one after another on the same manager. Radius 900 leaves 500 in kind 0, and
    // the last case still expects the default 5 there, so a load starts from the defaults and not
    // from the values in place.
    const SCase cases[] = {
        {"opacity 1.5", Manager::kTagKind, Manager::kTagOpacity, ValueBytes(1.5f),
         [&](const Manager& m) { return e(m, 0).m_rOpacity == 1.0f; }},
        {"opacity not a number", Manager::kTagKind, Manager::kTagOpacity,
         ValueBytes(std::numeric_limits<float>::quiet_NaN()), [&](const Manager& m) { return e(m, 0).m_rOpacity == 0.0f; }},
        {"radius -3", Manager::kTagKind + 2, Manager::kTagRadius, ValueBytes(int32_t(-3)),
         [&](const Manager& m) { return e(m, 2).m_nRadius == 0; }},
        {"radius 900", Manager::kTagKind, Manager::kTagRadius, ValueBytes(int32_t(900)),
         [&](const Manager& m) { return e(m, 0).m_nRadius == 500; }},
        {"blend mode 40", Manager::kTagKind + 5, Manager::kTagBlendMode, ValueBytes(int32_t(40)),
         [&](const Manager& m) { return e(m, 5).m_nBlendMode == 27; }},
        {"visible 5", Manager::kTagKind + 1, Manager::kTagVisible, ValueBytes(int32_t(5)),
         [&](const Manager& m) { return e(m, 1).m_fVisible == 1; }},
        {"colour without alpha", Manager::kTagKind + 3, Manager::kTagColour, ValueBytes(uint32_t(0x00123456)),
         [&](const Manager& m) { return e(m, 3).m_pxColour.m_nValue == 0xFF123456u; }},
        {"direction 3", Manager::kTagKind + 4, Manager::kTagDirection, ValueBytes(3.0f),
         [&](const Manager& m) { return e(m, 4).m_rDirection == 1.0f; }},
        {"emboss depth -7", Manager::kTagKind + 4, Manager::kTagEmbossDepth, ValueBytes(-7.0f),
         [](const Manager& m) { return m.Settings().m_rEmbossDepth == -1.0f; }},
        {"texture scale 0", Manager::kTagKind + 4, Manager::kTagEmbossTextureScale, ValueBytes(0.0f),
         [](const Manager& m) { return m.Settings().m_rEmbossTextureScale == 0.01f; }},
        {"stroke style 9", Manager::kTagKind + 5, Manager::kTagStrokeStyle, ValueBytes(int32_t(9)),
         [](const Manager& m) { return m.Settings().m_nStrokeStyle == 2; }},
        {"soften 300", Manager::kTagKind + 4, Manager::kTagEmbossSoften, ValueBytes(int32_t(300)),
         [](const Manager& m) { return m.Settings().m_nEmbossSoften == 250; }},
        {"an offset in the glow", Manager::kTagKind + 2, Manager::kTagOffset, ValueBytes(int32_t(44)),
         [&](const Manager& m) { return e(m, 2).m_nOffset == 0; }},
        {"a direction in the stroke", Manager::kTagKind + 5, Manager::kTagDirection, ValueBytes(0.9f),
         [&](const Manager& m) { return e(m, 5).m_rDirection == 0.375f; }},
        {"a value too short to read", Manager::kTagKind, Manager::kTagRadius, Bytes{7},
         [&](const Manager& m) { return e(m, 0).m_nRadius == 5; }},
    };
    for (const SCase& c : cases) {
        Manager& effects = Effects();
        // Three levels: the record holds one kind, and the kind holds one setting. The kind's tag
        // is kTagKind plus its number.
        const Bytes record = Block(Manager::kTagRecord, Block(c.kindTag, Block(c.tag, c.value)));
        ASSERT_EQ(Load(effects, record), kErrNone) << c.what;
        EXPECT_TRUE(c.holds(effects)) << c.what;
    }
}

// Broken lengths at each level of nesting. Reading has to succeed as a whole before anything is
// taken over, so a failure halfway leaves the old settings.
TEST_F(EffectSettingsTest, ARecordThatDoesNotReadGivesItsCodeAndChangesNothing)
{
    Manager& effects = Effects();
    // A radius off its default, so that a failed load which reset the settings would be noticed as
    // well.
    ASSERT_EQ(effects.SetEffectRadius(Manager::kDropShadow, 17, 0), kErrNone);
    const Bytes before = Record(effects);
    // Forty bytes: the record's header at 0, the kind's at 12, the radius's at 24 and its value at
    // 36. The length of each group starts four bytes after its tag, and the edits below change the
    // lowest byte of one of them.
    const Bytes good = Block(Manager::kTagRecord, Block(Manager::kTagKind, Block(Manager::kTagRadius, ValueBytes(3))));
    Bytes longer = good;
    // The record now claims 80 bytes of payload where 28 follow.
    longer[4] = uint8_t(good.size() + 40);  // the group runs past the end
    Bytes kindOver = good;
    kindOver[12 + 4] = 200;  // the kind's group runs past its record
    Bytes childOver = good;
    childOver[24 + 4] = 90;  // the radius runs past its kind
    // A length below zero must be refused before it is used as a size or a step.
    const Bytes negative = Join({ValueBytes(uint32_t(Manager::kTagRecord)), ValueBytes(int64_t(-5))});
    // The length is true here, but four bytes cannot hold the twelve-byte header of a group
    // inside.
    const Bytes tooShort = Join({ValueBytes(uint32_t(Manager::kTagRecord)), ValueBytes(int64_t(4)), Bytes(4, 0)});
    for (const Bytes* bad : std::initializer_list<const Bytes*>{&longer, &kindOver, &childOver, &negative, &tooShort}) {
        EXPECT_EQ(Load(effects, *bad), kErrFileReadWrite);
        EXPECT_EQ(Record(effects), before);
    }
    // The unbroken record still loads, so the refusals above come from the changed lengths and not
    // from the rest of the bytes.
    ASSERT_EQ(Load(effects, good), kErrNone);
    EXPECT_EQ(effects.Effect(Manager::kDropShadow).m_nRadius, 3);
}

// A message for a setting of a kind has the setting's number plus the kind as its id, and the
// layer index sits in the record. The active layer plays no part: layer 0 is set while a later one
// exists.
TEST_F(EffectSettingsTest, MessagesReachTheEffectsOfTheLayerTheirRecordNames)
{
    CLayerManager& layers = Canvas().LayerManager();
    ASSERT_EQ(layers.AddPaintLayerAboveActive(), kErrNone);
    ASSERT_EQ(Set(int(Manager::kDataRadius) + Manager::kOuterGlow, Param(1, 12)), kErrNone);
    EXPECT_EQ(Effects(1).Effect(Manager::kOuterGlow).m_nRadius, 12);
    EXPECT_EQ(Effects(0).Effect(Manager::kOuterGlow).m_nRadius, 5);
    EXPECT_EQ(Get(int(Manager::kDataRadius) + Manager::kOuterGlow, 1), 12);
    ASSERT_EQ(Set(int(Manager::kDataOpacity) + Manager::kStroke, Param(0, FloatValue(0.5f))), kErrNone);
    EXPECT_EQ(Effects(0).Effect(Manager::kStroke).m_rOpacity, 0.5f);
    ASSERT_EQ(Set(int(Manager::kDataColour) + Manager::kInnerGlow, Param(0, 0x00ABCDEF)), kErrNone);
    // The colour was sent with alpha 0 and comes back as 0xFFABCDEF. It is widened without a sign,
    // so the expected value is positive.
    EXPECT_EQ(Get(int(Manager::kDataColour) + Manager::kInnerGlow), int64_t(0xFFABCDEFu)) << "colours are made opaque";
    ASSERT_EQ(Set(Manager::kDataStrokeStyle, Param(0, 0)), kErrNone);
    EXPECT_EQ(Effects(0).Settings().m_nStrokeStyle, 0);
    // The outer glow has no offset, and the setter's refusal comes back through the message.
    EXPECT_EQ(Set(int(Manager::kDataOffset) + Manager::kOuterGlow, Param(0, 3)), kErrBadParam);

    // No layer, or a layer without effects: nothing answers and nothing changes.
    const Bytes before0 = Record(Effects(0)), before1 = Record(Effects(1));
    // A group marker is a layer without effects. It becomes the active layer, which is how its
    // index is found.
    ASSERT_EQ(layers.AddNewLayer(1, 0, CLayerBase::kGroupOpen, layers.LayerCount(), 0), kErrNone);
    const int32_t nMarker = layers.ActiveIndex();
    ASSERT_TRUE(layers.Layer(nMarker)->IsGroupMarker());
    // Before the first layer, the marker, one past the last layer, and far outside. These return
    // no error, so a caller cannot tell from the code that nothing was set.
    for (const int32_t nLayer : {-1, nMarker, layers.LayerCount(), 1000})
        EXPECT_EQ(Set(Manager::kDataRadius, Param(nLayer, 40)), kErrNone) << nLayer;
    EXPECT_EQ(Record(Effects(0)), before0);
    EXPECT_EQ(Record(Effects(1)), before1);
    // Without a record the layer manager cannot know which layer is meant and refuses. The effects
    // of a layer, asked directly, return no error for the same call.
    EXPECT_EQ(layers.ProcessData(Manager::kDataRadius, nullptr, 0, 1), kErrBadParam);
    EXPECT_EQ(Effects(0).ProcessData(Manager::kDataRadius, nullptr, 0, 1), kErrNone);
}

// The message carries the address of an image in its integer value. Setting copies the image, so
// the sender keeps its own; asking hands out a new copy, which the asker must delete.
TEST_F(EffectSettingsTest, ATextureIsTheManagersOwnCopyBothWays)
{
    CImage8 texture(4, 4);
    CImNav8(&texture).Fill(99);
    ASSERT_EQ(Set(Manager::kDataEmbossTexture, Param(0, int64_t(uintptr_t(&texture)))), kErrNone);
    // Only a look at the image: the manager goes on owning it, so it must not be deleted here.
    const CImage8* pKept = Effects().Settings().m_pEmbossTexture.get();
    ASSERT_NE(pKept, nullptr);
    EXPECT_NE(pKept, &texture);
    // Takes ownership of the copy at once, so it is freed even when a check below ends the test.
    std::unique_ptr<CImage8> pGot(reinterpret_cast<CImage8*>(uintptr_t(Get(Manager::kDataEmbossTexture))));
    ASSERT_NE(pGot, nullptr);
    EXPECT_NE(pGot.get(), pKept) << "the asker gets a copy of its own";
    EXPECT_EQ(CImNav8(pGot.get()).Row(3)[3], 99);
}

// This message takes a bare float instead of a message record, because it concerns the canvas and
// no single layer.
TEST_F(EffectSettingsTest, TheLightDirectionIsTheCanvasesAndTurnsTheKindsThatFollowIt)
{
    CLayerManager& layers = Canvas().LayerManager();
    // Outside the range of 0 to 1, so the 0.375 below must have been written by the call.
    float direction = -1;
    ASSERT_EQ(layers.ProcessData(Manager::kDataGlobalDirection, &direction, sizeof direction, 0), kErrNone);
    EXPECT_EQ(direction, 0.375f);
    direction = 0.375f;
    EXPECT_EQ(layers.ProcessData(Manager::kDataGlobalDirection, &direction, sizeof direction, 1), kErrNone);
    // The inner shadow follows the light: its own direction stays.
    ASSERT_EQ(Effects().SetEffectDirection(Manager::kInnerShadow, 0.75f, 0), kErrNone);
    EXPECT_EQ(layers.GlobalLightDirection(), 0.75f);
    EXPECT_EQ(Effects().Effect(Manager::kInnerShadow).m_rDirection, 0.375f);
    // The drop shadow does not.
    ASSERT_EQ(Effects().SetEffectDirection(Manager::kDropShadow, 0.5f, 0), kErrNone);
    EXPECT_EQ(Effects().Effect(Manager::kDropShadow).m_rDirection, 0.5f);
    EXPECT_EQ(layers.GlobalLightDirection(), 0.75f);
}

// An edit opens with the preserve message or PreserveInitialLayerState and closes once, by going
// back or by keeping. The two ways to close it read their argument in opposite senses: the message
// goes back on value 0, while FinalizeLayerState(0) keeps the changes.
TEST_F(EffectSettingsTest, AnEffectEditIsRevertedOrKeptAndNothingHappensWithoutOne)
{
    Manager& effects = Effects();
    const Bytes start = Record(effects);
    EXPECT_EQ(effects.FinalizeLayerState(1), kErrNone);
    EXPECT_EQ(effects.FinalizeLayerState(0), kErrNone);
    EXPECT_EQ(Record(effects), start) << "no edit is open: nothing to go back to";

    // Opening an edit needs no record, so null and size 0 are accepted.
    ASSERT_EQ(effects.ProcessData(Manager::kDataPreserve, nullptr, 0, 1), kErrNone);
    ASSERT_EQ(effects.SetEffectVisible(Manager::kOuterGlow, 1, 1), kErrNone);
    // The emboss follows the light, so this turns the canvas's light. Going back must therefore
    // restore the canvas's value as well as the layer's own settings.
    ASSERT_EQ(effects.SetEffectDirection(Manager::kEmboss, 0.9f, 1), kErrNone);
    EXPECT_EQ(Canvas().LayerManager().GlobalLightDirection(), 0.9f);
    EXPECT_EQ(effects.Changed(Manager::kOuterGlow), 1);
    Manager::SParam revert = Param(0, 0);
    ASSERT_EQ(effects.ProcessData(Manager::kDataFinalize, &revert, sizeof revert, 1), kErrNone);
    EXPECT_EQ(Record(effects), start);
    EXPECT_EQ(Canvas().LayerManager().GlobalLightDirection(), 0.375f);
    // Going back clears the changed marks along with the values.
    EXPECT_EQ(effects.Changed(Manager::kOuterGlow), 0);

    ASSERT_EQ(effects.PreserveInitialLayerState(), kErrNone);
    ASSERT_EQ(effects.SetEffectRadius(Manager::kOuterGlow, 30, 1), kErrNone);
    ASSERT_EQ(effects.FinalizeLayerState(0), kErrNone);
    EXPECT_EQ(effects.Effect(Manager::kOuterGlow).m_nRadius, 30) << "kept";
    // The same call would go back if the edit were still open. Keeping has dropped the stored
    // state, so the radius stays 30.
    EXPECT_EQ(effects.FinalizeLayerState(1), kErrNone);
    EXPECT_EQ(effects.Effect(Manager::kOuterGlow).m_nRadius, 30) << "the edit is closed";
}

// Undo and redo are one call that exchanges the current settings with the stored ones. The first
// call turns the radius from 44 back to 5, the second brings 44 again.
TEST_F(EffectSettingsTest, TwoUndoRedoCallsAfterAnUndoPointReturnToTheStart)
{
    Manager& effects = Effects();
    // Without a stored point the call returns no error.
    EXPECT_EQ(effects.DoUndoRedo(), kErrNone);
    const Bytes start = Record(effects);
    EXPECT_EQ(Record(effects), start) << "no point stored: nothing swapped";
    // The point has to be stored before the change, since it holds the state to go back to.
    ASSERT_EQ(effects.StoreUndoPoint(), kErrNone);
    ASSERT_EQ(effects.SetEffectRadius(Manager::kDropShadow, 44, 0), kErrNone);
    const Bytes changed = Record(effects);
    ASSERT_EQ(effects.DoUndoRedo(), kErrNone);
    EXPECT_EQ(Record(effects), start);
    ASSERT_EQ(effects.DoUndoRedo(), kErrNone);
    EXPECT_EQ(Record(effects), changed);
}

// Numbers outside the kinds or styles give an empty name instead of failing. String ids map to
// styles in order, and an unknown id falls back to style 0.
TEST(EffectNames, KindsAndStylesHaveNamesAndStringsMapBackToStyles)
{
    EXPECT_TRUE(Manager::NameForEffectID(6).IsEmpty());
    EXPECT_TRUE(Manager::NameForEffectID(-1).IsEmpty());
    EXPECT_TRUE(Manager::NameForStrokeStyle(3).IsEmpty());
    EXPECT_TRUE(Manager::NameForEmbossStyle(4).IsEmpty());
    EXPECT_FALSE(Manager::NameForEffectID(5).IsEmpty());
    // These ids are larger than a signed 32-bit number holds, so the cast makes them negative:
    // 3000000911 becomes -1294966385. A lookup must compare them in that form. The last pair is an
    // unknown id.
    const std::pair<int32_t, int32_t> emboss[] = {
        {int32_t(3000000911u), 0}, {int32_t(3000000912u), 1}, {int32_t(3000000913u), 2}, {int32_t(3000000914u), 3}, {7, 0}};
    for (const auto& [id, style] : emboss)
        EXPECT_EQ(Manager::EmbossStyleFromStringID(id), style) << id;
    // An unknown stroke id gives style 0, which is not the style 1 that a new layer starts with.
    const std::pair<int32_t, int32_t> stroke[] = {
        {int32_t(3000000931u), 0}, {int32_t(3000000932u), 1}, {int32_t(3000000933u), 2}, {0, 0}};
    for (const auto& [id, style] : stroke)
        EXPECT_EQ(Manager::StrokeStyleFromStringID(id), style) << id;
}

} // namespace
