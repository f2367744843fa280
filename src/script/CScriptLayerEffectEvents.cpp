// Layer effect events: a committed change of a layer's effects becomes one
// LayerEffect event, a list of the changed kinds' settings (the emboss with
// its texture image as a PNG file). Replay opens the same effect edit the
// user's pane opens, sets each recorded value through the manager's setters
// and commits it as one undo step.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/SLayerProp.h"
#include "formats/gCImageIO.h"
#include "richlayers/CLayerEffectManager.h"
#include "script/CScriptBlocks.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "script/ScriptEffectLine.h"
#include <algorithm>
#include <cmath>

using namespace CScriptVarDef;

namespace {

using Effects = CLayerEffectManager;

constexpr int kDataCanvas = int(0xFF00114C);
// The layer panel refreshes the effect indicator of the layer it names.
constexpr int kDataEffectIndicator = int(0xFF001222);
constexpr int kNoCanvas = kErrCancelled;
constexpr std::u16string_view kEffectList = u"LayerEffect List";
constexpr std::u16string_view kTextureClosing = u"\t\t\t    }    // End of emboss texture image binary data.";
constexpr std::u16string_view kListClosing = u"    }    // End of changed layer effects list.";
// A texture from a shared script is refused beyond this side.
constexpr int32_t kMaxTextureSide = 8192;
using scripteffects::kDirected;
using scripteffects::kShadows;

std::u16string Named(int32_t value, const gCString& name)
{
    return IntText(value) + u" (" + (IsMissingText(name) ? std::u16string() : ScriptUnits(name)) + u")";
}

gCString BlendName(int32_t mode)
{
    for (const auto& entry : CLayerBlend::m_anBlendModeTranslationTable)
        if (entry[0] == mode)
            return AppString(uint32_t(entry[1]));
    return gCString();
}

// The texture scale as the line writes it, from its stored form (0..1).
float WrittenTextureScale(float stored)
{
    const float written = stored <= 0.5f ? 2 * stored : (stored - 0.5f) * 18 + 1;
    return std::max(written, 0.01f);
}

// The kind's item line, and for the emboss its emboss line after it.
std::u16string ItemLines(const Effects& effects, int32_t kind)
{
    const Effects::CShadowGlowEffectData& e = effects.Effect(kind);
    // The inner shadow's distance and direction go along as the drop
    // shadow's do: without them its replay would lose them.
    const bool shadow = (kShadows >> kind) & 1, directed = (kDirected >> kind) & 1;
    std::u16string line = u"\t\tType: " + Named(kind, Effects::NameForEffectID(kind)) + u"\tVisible: " +
                          YesNoText(e.m_fVisible) + u"\tOpac: " + CScriptManager::GText(e.m_rOpacity) +
                          u"\tRadius: " + IntText(e.m_nRadius);
    if (shadow)
        line += u"\tDist: " + IntText(e.m_nOffset);
    if (directed)
        line += u"\tDir: " + CScriptManager::GText(e.m_rDirection);
    line += u"\tColour: " + CScriptManager::HexText(e.m_pxColour.m_nValue) + u"\tBlend: " +
            Named(e.m_nBlendMode, BlendName(e.m_nBlendMode));
    if (directed)
        line += u"\tGlobal Dir: " + YesNoText(e.m_fUseGlobalDirection);
    const Effects::SSettings& s = effects.Settings();
    if (kind == Effects::kStroke)
        line += u"\tStyle: " + Named(s.m_nStrokeStyle, Effects::NameForStrokeStyle(s.m_nStrokeStyle));
    if (kind != Effects::kEmboss)
        return line;
    return line + u"\r\n\t\t\t\tStyle: " + Named(s.m_nEmbossStyle, Effects::NameForEmbossStyle(s.m_nEmbossStyle)) +
           u"\tContour: " + IntText(s.m_nEmbossContour) + u"\tDepth: " + CScriptManager::GText(s.m_rEmbossDepth) +
           u"\tSoft: " + IntText(s.m_nEmbossSoften) + u"\tColour2: " +
           CScriptManager::HexText(s.m_pxEmbossLightColour.m_nValue) + u"\tBlend2: " +
           Named(s.m_nEmbossLightBlendMode, BlendName(s.m_nEmbossLightBlendMode));
}

std::u16string TextureLine(const Effects::SSettings& s)
{
    return u"\t\t\t\tTexScale: " + CScriptManager::GText(WrittenTextureScale(s.m_rEmbossTextureScale)) +
           u"\tTexOff: (" + IntText(s.m_ptEmbossTextureOffset.x) + u", " + IntText(s.m_ptEmbossTextureOffset.y) +
           u")\tTexDepth: " + CScriptManager::GText(s.m_rEmbossTextureDepth) + u"\tTex Image: {";
}

CCanvas* BackboneCanvas()
{
    CCanvas* canvas = nullptr;
    (void)gCCmdTarget::GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    return canvas;
}

// The effects of the layer at the index: beyond the last, the last; below
// 0, the active layer. Null unless it is a paint, text or sticker layer.
Effects* EffectsAt(CCanvas& canvas, int32_t index)
{
    CLayerManager& layers = canvas.LayerManager();
    if (layers.LayerCount() < 1)
        return nullptr;
    CLayerBase* base = index < 0 ? layers.ActiveLayer() : layers.Layer(std::min(index, layers.LayerCount() - 1));
    auto* layer = dynamic_cast<CLayer*>(base);
    return layer && layer->HasCells() ? dynamic_cast<Effects*>(layer->Effects()) : nullptr;
}

} // namespace

int CScriptManager::ScriptLayerEffectChanged(CLayerEffectManager& effects, int32_t index, int lightTurned)
{
    // The texture is encoded first: an event that cannot carry it is not begun.
    const Effects::SSettings& s = effects.Settings();
    const bool embossed = effects.Changed(Effects::kEmboss) != 0;
    gCMemFile png;
    if (embossed && s.m_pEmbossTexture)
        if (const int rc = gCImageIO::WriteImage(png, s.m_pEmbossTexture.get(), TextOf(u"PNG"),
                                                 gCImageIO::m_sDefaultSaveParams))
            return rc;
    std::u16string opening = CommandPreamble() + u"\tCommandID: LayerEffect";
    if (lightTurned)
        opening += u"\tGlobal Light Dir: " + GText(effects.GlobalDirection());
    opening += u"\tLayerIdx: " + IntText(index) + u"\tEffects: {";
    EnsureStrokeBlockClosed();
    const int64_t start = RecordLength();
    int rc = RecordLine(opening);
    for (int32_t kind = 0; kind < Effects::kKinds && rc == kErrNone; ++kind) {
        if (!effects.Changed(kind))
            continue;
        rc = RecordLine(ItemLines(effects, kind));
        // The emboss's texture follows its lines, before the next kind's.
        if (rc != kErrNone || kind != Effects::kEmboss)
            continue;
        if (!s.m_pEmbossTexture) {
            rc = RecordLine(u"\t\t\t\tNoTex: YES");
            continue;
        }
        rc = RecordLine(TextureLine(s));
        rc = rc ? rc : ScriptAddBinaryData(png);
        rc = rc ? rc : RecordLine(kTextureClosing);
    }
    rc = rc ? rc : RecordLine(kListClosing);
    // A half-written list would swallow the events after it on replay.
    if (rc != kErrNone)
        (void)CutRecordBack(start);
    return rc;
}

int CScriptManager::PrepareListCommand(std::u16string_view name, int item)
{
    if (m_FileState.current.PushBlock(std::u16string()))
        return kErrBadParam;
    m_FileState.current.current.nKind = item ? kBlockListItemBinary : kBlockListItem;
    if (item)
        m_pEvents->aBinary.clear();
    else
        m_pEvents->sListName = name;
    return kErrNone;
}

int CScriptManager::ProcessListData(int32_t block)
{
    // A reader's 0, 2 or 4 goes on; only a failure keeps the block open.
    const auto fails = [](int rc) { return rc != kErrNone && rc != kErrHandled && rc != kNoCanvas; };
    SScriptEventState& events = *m_pEvents;
    const bool layerEffect = events.sListName == kEffectList;
    if (!StartsWith_ThenTrim(m_sLine, u"}")) {
        if (block == kBlockListItemBinary)
            return ProcessBinaryCommandData();
        const std::u16string_view item = m_sLine;
        m_sLine = {};
        const int rc = layerEffect ? ProcessLayerEffect(item, 1) : int(kErrNone);
        return fails(rc) ? rc : int(kErrHandled);
    }
    const int rc = layerEffect ? ProcessLayerEffect(m_sLine, block == kBlockListItemBinary ? 2 : 3) : int(kErrNone);
    if (fails(rc))
        return rc;
    if (block == kBlockListItemBinary) {
        events.aBinary.clear();
        const int popped = PopBlock();
        return popped ? popped : int(kErrHandled);
    }
    events.sListName.clear();
    return PopBlock();
}

int CScriptManager::ProcessLayerEffect(std::u16string_view text, int kind)
{
    SScriptLayerEffect& state = m_pEvents->layerEffect;
    if (kind == 0) {
        state = SScriptLayerEffect();
        CScriptFields fields(*this);
        bool found = false;
        if (const int rc = fields.ReadInt(u"LayerIdx:", text, state.nLayer, found))
            return rc;
        bool brace = false;
        if (const int rc = CScriptFields::BraceAfter(u"Effects:", text, brace))
            return rc;
        // Without a painting the list is still read, and passed over.
        state.pCanvas = BackboneCanvas();
        if (!state.pCanvas)
            return brace && PrepareListCommand(kEffectList, 0) ? int(kErrBadParam) : kNoCanvas;
        float light = 0;
        if (const int rc = fields.ReadReal(u"Global Light Dir:", text, light, found))
            return rc;
        if (found && !std::isfinite(light))
            return kErrBadParam;
        Effects* effects = EffectsAt(*state.pCanvas, state.nLayer);
        if (!effects)
            return kErrBadParam;
        // The edit the pane opens, so that the replayed change, the light's
        // turn with it, is one undo step too.
        if (const int rc = effects->PreserveInitialLayerState())
            return rc;
        if (found)
            if (const int rc = Effects::ProcessDataFilter(state.pCanvas, Effects::kDataGlobalDirection, &light,
                                                          sizeof light, 1))
                return rc;
        state.oldArea = effects->GetLayerEffectInvalidationArea();
        return brace ? PrepareListCommand(kEffectList, 0) : int(kErrNone);
    }
    if (kind < 1 || kind > 3)
        return kErrNone;
    CCanvas* canvas = BackboneCanvas();
    if (!canvas || canvas != state.pCanvas)
        return kind == 1 ? SkipEffectItem(text) : kNoCanvas;
    Effects* effects = EffectsAt(*canvas, state.nLayer);
    if (!effects)
        return kind == 3 ? kNoCanvas : int(kErrBadParam);
    if (kind == 1)
        return ReplayEffectItem(*effects, text);
    if (kind == 2)
        return ReplayEffectTexture(*effects);
    const CLayerManager& layers = canvas->LayerManager();
    SLayerProp indicator(state.nLayer < 0 ? std::min(layers.ActiveIndex(), layers.LayerCount() - 1)
                                          : std::min(state.nLayer, layers.LayerCount() - 1),
                         1);
    (void)SetUIData(kDataEffectIndicator, &indicator, sizeof indicator);
    if (const int rc = effects->RebuildLayerEffectMaps(state.oldArea))
        return rc;
    return effects->FinalizeLayerState(0);
}

int CScriptManager::ReplayEffectItem(CLayerEffectManager& effects, std::u16string_view text)
{
    SScriptLayerEffect& state = m_pEvents->layerEffect;
    scripteffects::SEffectLine line;
    if (const int rc = scripteffects::ReadEffectLine(*this, text, line))
        return rc;
    if (line.type)
        state.nKind = std::clamp(*line.type, 0, Effects::kKinds - 1);
    if (!scripteffects::FieldsFitKind(line, state.nKind))
        return kErrBadParam;
    if (const int rc = scripteffects::ApplyEffectLine(effects, state.nKind, line, m_pEvents->transform.SizeFactor()))
        return rc;
    if (!line.texImage)
        return kErrNone;
    bool brace = false;
    if (CScriptFields::BraceAfter(u"Tex Image:", text, brace) != kErrNone || !brace)
        return kErrBadParam;
    return PrepareListCommand(kEffectList, 1);
}

// An item passed over: a texture's binary item is still read to its end.
int CScriptManager::SkipEffectItem(std::u16string_view text)
{
    bool brace = false;
    if (CScriptFields::BraceAfter(u"Tex Image:", text, brace) != kErrNone)
        return kErrBadParam;
    return brace && PrepareListCommand(kEffectList, 1) ? int(kErrBadParam) : kNoCanvas;
}

// The carried texture is decoded first: one that does not read leaves the old one.
int CScriptManager::ReplayEffectTexture(CLayerEffectManager& effects)
{
    if (m_pEvents->layerEffect.nKind != Effects::kEmboss)
        return kErrBadParam;
    const std::string& bytes = m_pEvents->aBinary;
    gCMemFile png;
    CImage8 texture;
    int rc = png.WriteBlock(bytes.data(), int64_t(bytes.size()));
    rc = rc ? rc : png.Rewind();
    rc = rc ? rc : gCImageIO::ReadImage(png, texture, nullptr);
    if (rc == kErrNone && (texture.Width() < 1 || texture.Height() < 1 || texture.Width() > kMaxTextureSide ||
                           texture.Height() > kMaxTextureSide))
        rc = kErrInvalidFile;
    return rc ? rc : effects.SetEffectEmbossTextureMap(&texture, 0);
}
