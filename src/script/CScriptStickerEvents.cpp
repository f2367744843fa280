// Sticker events: a sticker dropped from a sheet the script names by its
// id, new properties of a placed sticker, a placed sticker moved, scaled
// and turned, and one taken away. Replay goes through the same data the
// user's actions send; drops and moves follow the playback, properties
// are kept as recorded.
#include "script/CScriptStickerEvents.h"
#include "base/ErrorCodes.h"
#include "base/HexDigit.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerManager.h"
#include "canvas/CStickerInstanceProp.h"
#include "canvas/LayerMessageIDs.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "stickers/CStickerLayer.h"
#include "stickers/CStickerManager.h"
#include <algorithm>
#include <cmath>

namespace {

enum : int {
    kDataSound = int(0xFF000024),
    kDataProperties = int(0xFF001109),
    kDataDelete = int(0xFF00110A),
    kDataCanvas = int(0xFF00114C),
    kDataEndTransform = int(0xFF00114F),
};
constexpr int64_t kSoundPlaced = 6;
// Replay readers answer this (4) when no painting is there to act on.
constexpr int kNoCanvas = kErrCancelled;

float ScaleWithin(float scale)
{
    return std::isnan(scale) ? 1.0f : std::clamp(scale, 0.001f, 1000.0f);
}

bool Blank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// "Sheet ID: { " and 32 hexadecimal digits, then " }": the character
// before the "}" is the writer's blank and is left out.
int ReadSheetID(std::u16string_view text, CStickerSheetBase::SheetID& id)
{
    const size_t key = text.find(u"Sheet ID:");
    const size_t open = key == std::u16string_view::npos ? key : text.find(u'{', key);
    const size_t close = open == std::u16string_view::npos ? open : text.find(u'}', open);
    if (close == std::u16string_view::npos || close < open + 32)
        return kErrBadParam;
    std::u16string_view digits = text.substr(open + 1, close - open - 2);
    while (!digits.empty() && Blank(digits.front()))
        digits.remove_prefix(1);
    while (!digits.empty() && Blank(digits.back()))
        digits.remove_suffix(1);
    if (digits.size() != 32)
        return kErrBadParam;
    for (size_t i = 0; i < id.size(); ++i) {
        const int high = HexDigitValue(digits[2 * i]), low = HexDigitValue(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return kErrBadParam;
        id[i] = uint8_t(high << 4 | low);
    }
    return kErrNone;
}

// The "(a, b)" pair after "Scale:", when the key is there.
int ReadScalePair(CScriptFields& fields, std::u16string_view text, gCRPoint& pair, bool& found)
{
    const size_t at = text.find(u"Scale:");
    found = at != std::u16string_view::npos;
    return found ? fields.ExtractPoint(pair, text, at + 6) : int(kErrNone);
}

int Added(CScriptManager& manager, std::u16string_view text)
{
    CScriptFields fields(manager);
    CStickerManager::CStickerDropInfo info;
    if (const int rc = ReadSheetID(text, info.m_ID))
        return rc;
    info.m_ptOrigin = {0, 0};
    info.m_fShadow = 1;
    (void)fields.FoundCommandInt(u"Idx:", text, info.m_nStickerIndex);
    if (fields.FoundCommandPoint(u"Loc:", text, info.m_ptOrigin))
        manager.TransformState().Transform(info.m_ptOrigin);
    gCRPoint scale;
    bool scaled = false;
    if (const int rc = ReadScalePair(fields, text, scale, scaled))
        return rc;
    if (scaled)
        info.m_rScale = ScaleWithin(scale.x);
    (void)fields.FoundCommandReal(u"Rot:", text, info.m_rRotation);
    (void)fields.FoundCommandYesNo(u"Shadow:", text, info.m_fShadow);
    // As the user's drop from a sheet: a new sticker layer, the sound, the sticker.
    if (const int rc = gCCmdTarget::SetBackboneData(int(kLayerMsgAddAutomatic), nullptr, CLayerBase::kSticker))
        return rc;
    (void)gCCmdTarget::SetUIData(kDataSound, nullptr, kSoundPlaced);
    if (const int rc = gCCmdTarget::SetBackboneData(int(CStickerManager::kDataDropSticker), &info, sizeof info))
        return rc;
    (void)gCCmdTarget::SetBackboneData(kDataEndTransform, &manager, 1);
    return kErrNone;
}

// The record of the sticker the event names, its current properties in it
// (the defaults when there is no such sticker).
CStickerInstanceProp Addressed(CScriptFields& fields, std::u16string_view text)
{
    CStickerInstanceProp prop;
    prop.m_nShadowColour = 0x80000000u;
    prop.m_rShadowRadius = 4;
    prop.m_ptShadowOffset = {2, 2};
    (void)fields.FoundCommandInt(u"LayerIdx:", text, prop.m_nLayerIndex);
    (void)fields.FoundCommandInt(u"StickerIdx:", text, prop.m_nStickerIndex);
    prop.m_nStackingPosition = prop.m_nStickerIndex;
    (void)gCCmdTarget::GetBackboneData(kDataProperties, &prop, sizeof prop);
    return prop;
}

int Param(CScriptManager& manager, std::u16string_view text)
{
    CScriptFields fields(manager);
    CStickerInstanceProp prop = Addressed(fields, text);
    (void)fields.FoundCommandPoint(u"Loc:", text, prop.m_ptOrigin);
    if (fields.FoundCommandReal(u"Scale:", text, prop.m_rScale))
        prop.m_rScale = ScaleWithin(prop.m_rScale);
    if (fields.FoundCommandReal(u"Rot:", text, prop.m_rAngle))
        prop.m_rAngle = std::fmod(prop.m_rAngle, 1.0f);
    (void)fields.FoundCommandReal(u"VarH:", text, prop.m_rHueVariation);
    (void)fields.FoundCommandReal(u"VarL:", text, prop.m_rLightnessVariation);
    (void)fields.FoundCommandReal(u"VarS:", text, prop.m_rSaturationVariation);
    (void)fields.FoundCommandReal(u"VarA:", text, prop.m_rOpacityVariation);
    bool found = false;
    (void)fields.ReadUInt(u"ShadowColour:", text, prop.m_nShadowColour, found);
    (void)fields.FoundCommandReal(u"ShadowRad:", text, prop.m_rShadowRadius);
    gCRPoint offset;
    if (fields.FoundCommandPoint(u"ShadowOff:", text, offset))
        prop.m_ptShadowOffset = {int32_t(offset.x), int32_t(offset.y)};
    (void)gCCmdTarget::SetBackboneData(kDataProperties, &prop, sizeof prop);
    return kErrNone;
}

// A sticker of the active sticker layer moved, scaled, turned and
// mirrored, as the transform overlay's handles leave it.
int XForm(CScriptManager& manager, std::u16string_view text)
{
    CScriptFields fields(manager);
    int32_t index = -1;
    (void)fields.FoundCommandInt(u"Idx:", text, index);
    gCRPoint scale{1, 1};
    bool scaled = false;
    if (const int rc = ReadScalePair(fields, text, scale, scaled))
        return rc;
    float turns = 0;
    (void)fields.FoundCommandReal(u"Rot:", text, turns);
    gCRPoint offset{0, 0};
    if (fields.FoundCommandPoint(u"Off:", text, offset))
        manager.TransformState().Transform(offset);
    int32_t mirrorH = 0, mirrorV = 0;
    (void)fields.FoundCommandYesNo(u"MirH:", text, mirrorH);
    (void)fields.FoundCommandYesNo(u"MirV:", text, mirrorV);
    CCanvas* canvas = nullptr;
    (void)gCCmdTarget::GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    if (!canvas)
        return kNoCanvas;
    auto* layer = dynamic_cast<CStickerLayer*>(canvas->LayerManager().ActiveLayer());
    if (!layer)
        return kErrBadParam;
    const CStickerInstance* sticker = layer->Sticker(index);
    CXFormOverlayManager::CXFormParams params =
        sticker ? CStickerLayer::OverlayParams(*sticker) : CXFormOverlayManager::CXFormParams{};
    params.m_ptOffset = offset;
    params.m_rScaleX = ScaleWithin(scale.x);
    params.m_rScaleY = ScaleWithin(scale.y);
    // The overlay turns the other way round from the sticker's own angle.
    params.m_rRotation = -turns;
    params.m_rPerspective = 1;
    params.m_fMirrorX = mirrorH ? 1 : 0;
    params.m_fMirrorY = mirrorV ? 1 : 0;
    return layer->TransformSticker(index, params);
}

int Delete(CScriptManager& manager, std::u16string_view text)
{
    CScriptFields fields(manager);
    CStickerInstanceProp prop;
    (void)fields.FoundCommandInt(u"LayerIdx:", text, prop.m_nLayerIndex);
    (void)fields.FoundCommandInt(u"StickerIdx:", text, prop.m_nStickerIndex);
    (void)gCCmdTarget::SetBackboneData(kDataDelete, &prop, sizeof prop);
    return kErrNone;
}

} // namespace

int ReplayStickerEvent(CScriptManager& manager, std::u16string_view kind, std::u16string_view text)
{
    if (kind == u"StickerAdded")
        return Added(manager, text);
    if (kind == u"StickerParam")
        return Param(manager, text);
    if (kind == u"StickerXForm")
        return XForm(manager, text);
    return Delete(manager, text);
}
