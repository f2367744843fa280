/*
 * Converts between the controls of the layer effects pane and the int64 values of the effect
 * records. A widget id leads through one table to a binding, whose EValue picks the conversion.
 * SentValue and SentItem go from control to record, ShownPosition and ItemName go back, so a
 * change to one direction needs the same change in the other. PageControls stands apart and lists
 * which widget ids an effect's page holds.
 */
#include "panels/LayerEffectBindings.h"

#include <cstring>
#include <iterator>

#include "app/AppStrings.h"
#include "base/gRound.h"
#include "canvas/CLayerBlend.h"
#include "richlayers/CLayerEffectManager.h"

namespace layereffects {

namespace {

using M = CLayerEffectManager;

// BindingOf takes the first row with a matching id, so a widget id belongs in one row only. Rows
// marked true hold the data id of effect 0; the emboss and stroke rows hold a complete id.
constexpr SBinding kBindings[] = {
    {kOn, M::kDataVisible, true, EValue::kToggle},
    {kOpacity, M::kDataOpacity, true, EValue::kFraction},
    {kRadius, M::kDataRadius, true, EValue::kHundredths},
    {kOffset, M::kDataOffset, true, EValue::kHundredths},
    {kUseGlobal, M::kDataUseGlobalDirection, true, EValue::kToggle},
    {kDirection, M::kDataDirection, true, EValue::kFraction},
    {kColour, M::kDataColour, true, EValue::kColour},
    {kBlend, M::kDataBlendMode, true, EValue::kBlendMode},
    {kEmbossStyle, M::kDataEmbossStyle, false, EValue::kEmbossStyle},
    {kContour, M::kDataEmbossContour, false, EValue::kToggle},
    {kDepth, M::kDataEmbossDepth, false, EValue::kCentred},
    {kSoften, M::kDataEmbossSoften, false, EValue::kHundredths},
    {kLightColour, M::kDataEmbossLightColour, false, EValue::kColour},
    {kLightBlend, M::kDataEmbossLightBlendMode, false, EValue::kBlendMode},
    {kTexture, M::kDataEmbossTexture, false, EValue::kTexture},
    {kTextureScale, M::kDataEmbossTextureScale, false, EValue::kFraction},
    {kTextureDepth, M::kDataEmbossTextureDepth, false, EValue::kCentred},
    {kStrokeStyle, M::kDataStrokeStyle, false, EValue::kStrokeStyle},
};

// The float travels as its raw bit pattern in the low 32 bits, not as a converted number: 1.0f is
// sent as 0x3F800000. memcpy reads the bits without breaking the aliasing rules.
int64_t Bits(float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return int64_t(bits);
}

float FloatOf(int64_t sent)
{
    const auto bits = uint32_t(uint64_t(sent));
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The step through uint32_t keeps the upper half of a packed value zero. Packed(-1) is 0xFFFFFFFF
// rather than a sign-extended 64-bit value, and IntOf turns it back into -1.
int32_t IntOf(int64_t sent) { return int32_t(uint32_t(uint64_t(sent))); }
int64_t Packed(int32_t v) { return int64_t(uint32_t(v)); }

} // namespace

const SBinding* BindingOf(uint32_t widget)
{
    for (const SBinding& binding : kBindings)
        if (binding.nWidget == widget)
            return &binding;
    return nullptr;
}

int DataID(const SBinding& binding, int32_t effect)
{
    // This relies on the data ids of a per-effect setting being consecutive in the order of the
    // effect indices.
    return binding.fPerEffect ? binding.nData + effect : binding.nData;
}

int64_t SentValue(EValue value, float position)
{
    switch (value) {
    case EValue::kToggle: return Packed(position != 0.0f ? 1 : 0);
    case EValue::kFraction: return Bits(position);
    // A position of 0.256 is sent as 26 and shown again as 0.26, so finer steps than a hundredth
    // are lost on the way.
    case EValue::kHundredths: return Packed(RoundToInt(100.0f * position));
    // The slider's middle, 0.5, becomes 0 and 0.75 becomes 0.5; ShownPosition undoes this with
    // (0.5 + 1) * 0.5.
    case EValue::kCentred: return Bits(2.0f * position - 1.0f);
    // List values go through SentItem instead; colours and textures have no conversion in either
    // function and give 0.
    default: return 0;
    }
}

int64_t SentItem(EValue value, int32_t itemID)
{
    switch (value) {
    case EValue::kBlendMode: return Packed(BlendModeOfItem(itemID));
    case EValue::kEmbossStyle: return Packed(M::EmbossStyleFromStringID(itemID));
    case EValue::kStrokeStyle: return Packed(M::StrokeStyleFromStringID(itemID));
    default: return 0;
    }
}

float ShownPosition(EValue value, int64_t sent)
{
    switch (value) {
    case EValue::kToggle: return IntOf(sent) != 0 ? 1.0f : 0.0f;
    case EValue::kFraction: return FloatOf(sent);
    case EValue::kHundredths: return float(IntOf(sent)) / 100.0f;
    case EValue::kCentred: return (FloatOf(sent) + 1.0f) * 0.5f;
    default: return 0;
    }
}

gCString ItemName(EValue value, int64_t sent)
{
    switch (value) {
    case EValue::kBlendMode: {
        const int32_t item = ItemOfBlendMode(IntOf(sent));
        // Item 0 means the mode is not in the table, so the list shows an empty name instead of
        // looking up string 0.
        return item ? AppString(uint32_t(item)) : gCString();
    }
    case EValue::kEmbossStyle: return M::NameForEmbossStyle(IntOf(sent));
    case EValue::kStrokeStyle: return M::NameForStrokeStyle(IntOf(sent));
    default: return gCString();
    }
}

int32_t BlendModeOfItem(int32_t itemID)
{
    // Each table entry is a pair of blend mode first and list item id second; ItemOfBlendMode
    // searches the same pairs the other way round.
    for (const auto& entry : CLayerBlend::m_anBlendModeTranslationTable)
        if (entry[1] == itemID)
            return entry[0];
    // An id found nowhere falls back to the mode of the table's first entry.
    return CLayerBlend::m_anBlendModeTranslationTable[0][0];
}

int32_t ItemOfBlendMode(int32_t mode)
{
    for (const auto& entry : CLayerBlend::m_anBlendModeTranslationTable)
        if (entry[0] == mode)
            return entry[1];
    return 0;
}

// The lists are built on first use and live until the program ends, so the returned reference
// stays valid. An unknown effect gets an empty list.
const std::vector<uint32_t>& PageControls(int32_t effect)
{
    // Shadows fall away from the light; glows and the stroke surround the
    // paint; the emboss lights the paint's relief.
    static const std::vector<uint32_t> kShadow{kOn, kOpacity, kRadius, kOffset, kUseGlobal, kDirection, kColour,
                                               kBlend};
    static const std::vector<uint32_t> kGlow{kOn, kOpacity, kRadius, kColour, kBlend};
    // Opacity, radius, colour and blend use the same widget ids as on the other pages; DataID
    // keeps the settings apart by effect index.
    static const std::vector<uint32_t> kEmboss{kOn,      kEmbossStyle, kOpacity,    kRadius,      kDepth,
                                               kSoften,  kContour,     kUseGlobal,  kDirection,   kColour,
                                               kBlend,   kLightColour, kLightBlend, kTexture,      kTextureScale,
                                               kTextureDepth};
    static const std::vector<uint32_t> kStroke{kOn, kStrokeStyle, kOpacity, kRadius, kColour, kBlend};
    static const std::vector<uint32_t> kNone;
    switch (effect) {
    case M::kDropShadow:
    case M::kInnerShadow: return kShadow;
    case M::kOuterGlow:
    case M::kInnerGlow: return kGlow;
    case M::kEmboss: return kEmboss;
    case M::kStroke: return kStroke;
    default: return kNone;
    }
}

} // namespace layereffects
