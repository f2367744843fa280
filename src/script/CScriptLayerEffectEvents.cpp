// Layer effect events: a committed change of a layer's effects becomes one
// LayerEffect event, a list of the changed kinds' settings (the emboss with
// its texture image as a PNG file). Replay opens the same effect edit the
// user's pane opens, sets each recorded value through the manager's setters
// and commits it as one undo step.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gRound.h"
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
#include <algorithm>
#include <cmath>
#include <optional>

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
// The largest recorded length before the playback scales it.
constexpr int32_t kMaxRecordedLength = 1000;

// The kinds each field belongs to, a bit per kind.
constexpr uint32_t kShadows = 0x03, kDirected = 0x13, kStyled = 0x30, kEmbossOnly = 0x10;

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

float StoredTextureScale(float written)
{
    return written <= 1 ? written / 2 : (written - 1) / 18 + 0.5f;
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

// --- Replay ---

// Where the key stands as a field of its own (at the start or after a tab,
// so that "Depth:" is not the end of "TexDepth:" nor "Dir:" of "Global
// Dir:"): the text from there, or nothing.
std::optional<std::u16string_view> Field(std::u16string_view text, std::u16string_view key)
{
    for (size_t at = text.find(key); at != std::u16string_view::npos; at = text.find(key, at + 1))
        if (at == 0 || text[at - 1] == u'\t')
            return text.substr(at);
    return std::nullopt;
}

// The fields of one list line; those it lacks stay empty.
struct SEffectLine {
    std::optional<int32_t> type, visible, radius, dist, globalDir, blend, style, contour, soft, blend2;
    std::optional<float> opacity, dir, depth, texScale, texDepth;
    std::optional<uint32_t> colour, colour2;
    std::optional<gCRPoint> texOff;
    bool noTex = false, texImage = false;
};

class CLineReader {
public:
    CLineReader(CScriptManager& manager, std::u16string_view text) : m_Fields(manager), m_Text(text) {}
    template <class T> int Read(std::u16string_view key, std::optional<T>& out)
    {
        const std::optional<std::u16string_view> at = Field(m_Text, key);
        if (!at)
            return kErrNone;
        T value{};
        bool found = false;
        const int rc = Get(key, *at, value, found);
        if (rc == kErrNone && found)
            out = value;
        return rc;
    }
    // YES or NO (any flag expression).
    int ReadFlag(std::u16string_view key, std::optional<int32_t>& out)
    {
        const std::optional<std::u16string_view> at = Field(m_Text, key);
        int32_t flag = 0;
        bool found = false;
        const int rc = at ? m_Fields.ReadYesNo(key, *at, flag, found) : int(kErrNone);
        if (rc == kErrNone && found)
            out = flag;
        return rc;
    }
    bool Has(std::u16string_view key) const { return Field(m_Text, key).has_value(); }

private:
    int Get(std::u16string_view key, std::u16string_view text, int32_t& out, bool& found)
    {
        return m_Fields.ReadInt(key, text, out, found);
    }
    int Get(std::u16string_view key, std::u16string_view text, uint32_t& out, bool& found)
    {
        return m_Fields.ReadUInt(key, text, out, found);
    }
    int Get(std::u16string_view key, std::u16string_view text, float& out, bool& found)
    {
        return m_Fields.ReadReal(key, text, out, found);
    }
    int Get(std::u16string_view key, std::u16string_view text, gCRPoint& out, bool& found)
    {
        return m_Fields.ReadPoint(key, text, out, found);
    }
    CScriptFields m_Fields;
    std::u16string_view m_Text;
};

int ReadEffectLine(CScriptManager& manager, std::u16string_view text, SEffectLine& l)
{
    CLineReader r(manager, text);
    int rc = r.Read(u"Type:", l.type);
    rc = rc ? rc : r.ReadFlag(u"Visible:", l.visible);
    rc = rc ? rc : r.ReadFlag(u"Global Dir:", l.globalDir);
    rc = rc ? rc : r.Read(u"Opac:", l.opacity);
    rc = rc ? rc : r.Read(u"Radius:", l.radius);
    rc = rc ? rc : r.Read(u"Dist:", l.dist);
    rc = rc ? rc : r.Read(u"Dir:", l.dir);
    rc = rc ? rc : r.Read(u"Colour:", l.colour);
    rc = rc ? rc : r.Read(u"Blend:", l.blend);
    rc = rc ? rc : r.Read(u"Style:", l.style);
    rc = rc ? rc : r.Read(u"Contour:", l.contour);
    rc = rc ? rc : r.Read(u"Depth:", l.depth);
    rc = rc ? rc : r.Read(u"Soft:", l.soft);
    rc = rc ? rc : r.Read(u"Colour2:", l.colour2);
    rc = rc ? rc : r.Read(u"Blend2:", l.blend2);
    rc = rc ? rc : r.Read(u"TexScale:", l.texScale);
    rc = rc ? rc : r.Read(u"TexOff:", l.texOff);
    rc = rc ? rc : r.Read(u"TexDepth:", l.texDepth);
    l.noTex = r.Has(u"NoTex:");
    l.texImage = r.Has(u"Tex Image:");
    return rc;
}

// Whether every field of the line belongs to the kind.
bool FieldsFitKind(const SEffectLine& l, int32_t kind)
{
    const auto fits = [kind](bool present, uint32_t kinds) { return !present || (kinds & (1u << kind)); };
    return fits(l.dist.has_value(), kShadows) && fits(l.dir || l.globalDir, kDirected) &&
           fits(l.style.has_value(), kStyled) &&
           fits(l.contour || l.depth || l.soft || l.colour2 || l.blend2 || l.texScale || l.texOff || l.texDepth ||
                    l.noTex || l.texImage,
                kEmbossOnly);
}

float Clamped(float v, float lo, float hi)
{
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

// A recorded length in pixels: held to 0..1000, scaled by the playback,
// and kept within what the manager takes.
int32_t Length(int32_t recorded, float factor, int32_t max)
{
    return std::clamp(RoundHalfAway(double(std::clamp(recorded, 0, kMaxRecordedLength)) * factor), 0, max);
}

CPixel Opaque(uint32_t colour)
{
    return CPixel(colour | 0xFF000000u);
}

// The direction of a kind that follows the canvas's light is its own only
// while it does not follow it: the setter would turn the light instead.
int SetDirection(Effects& m, int32_t kind, float dir, std::optional<int32_t>& globalDir)
{
    const int32_t follows = m.Effect(kind).m_fUseGlobalDirection;
    if (follows)
        if (const int rc = m.SetEffectUseGlobalDirection(kind, 0, 0))
            return rc;
    if (!globalDir)
        globalDir = follows;
    return m.SetEffectDirection(kind, Clamped(dir, 0, 1), 0);
}

int ApplyEffectLine(Effects& m, int32_t k, SEffectLine& l, float factor)
{
    int rc = kErrNone;
    if (l.visible)
        rc = m.SetEffectVisible(k, *l.visible != 0, 0);
    if (!rc && l.opacity)
        rc = m.SetEffectOpacity(k, Clamped(*l.opacity, 0, 1), 0);
    if (!rc && l.radius)
        rc = m.SetEffectRadius(k, Length(*l.radius, factor, Effects::kMaxRadius), 0);
    if (!rc && l.dist)
        rc = m.SetEffectOffset(k, Length(*l.dist, factor, Effects::kMaxRadius), 0);
    if (!rc && l.dir)
        rc = SetDirection(m, k, *l.dir, l.globalDir);
    if (!rc && l.globalDir)
        rc = m.SetEffectUseGlobalDirection(k, *l.globalDir != 0, 0);
    if (!rc && l.colour)
        rc = m.SetEffectColour(k, Opaque(*l.colour), 0);
    if (!rc && l.blend)
        rc = m.SetEffectBlendMode(k, std::clamp(*l.blend, 0, Effects::kMaxBlendMode), 0);
    if (!rc && l.style)
        rc = k == Effects::kStroke ? m.SetEffectStrokeStyle(std::clamp(*l.style, 0, 2), 0)
                                   : m.SetEffectEmbossStyle(std::clamp(*l.style, 0, 3), 0);
    if (!rc && l.contour)
        rc = m.SetEffectEmbossContour(std::clamp(*l.contour, 0, 1), 0);
    if (!rc && l.depth)
        rc = m.SetEffectEmbossDepth(Clamped(*l.depth, -1, 1), 0);
    if (!rc && l.soft)
        rc = m.SetEffectEmbossSofen(Length(*l.soft, factor, Effects::kMaxSoften), 0);
    if (!rc && l.colour2)
        rc = m.SetEffectEmbossLightColour(Opaque(*l.colour2), 0);
    if (!rc && l.blend2)
        rc = m.SetEffectEmbossLightBlendMode(std::clamp(*l.blend2, 0, Effects::kMaxBlendMode), 0);
    // The stored scale keeps to its form's range, 0..1.
    if (!rc && l.texScale)
        rc = m.SetEffectEmbossTextureScale(StoredTextureScale(Clamped(Clamped(*l.texScale, 0, 10) * factor, 0, 10)), 0);
    if (!rc && l.texOff)
        rc = m.SetEffectEmbossTextureOffset(
            gCPoint{RoundHalfAway(double(l.texOff->x) * factor), RoundHalfAway(double(l.texOff->y) * factor)}, 0);
    if (!rc && l.texDepth)
        rc = m.SetEffectEmbossTextureDepth(Clamped(*l.texDepth, -1, 1) * factor, 0);
    if (!rc && l.noTex)
        rc = m.SetEffectEmbossTextureMap(nullptr, 0);
    return rc;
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
    SEffectLine line;
    if (const int rc = ReadEffectLine(*this, text, line))
        return rc;
    if (line.type)
        state.nKind = std::clamp(*line.type, 0, Effects::kKinds - 1);
    if (!FieldsFitKind(line, state.nKind))
        return kErrBadParam;
    if (const int rc = ApplyEffectLine(effects, state.nKind, line, m_pEvents->transform.SizeFactor()))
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
