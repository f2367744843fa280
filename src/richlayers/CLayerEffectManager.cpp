// The effects' life cycle and settings: defaults, the setters with the
// redraw of what they change, and the canvas the effects belong to.
#include "richlayers/CLayerEffectManager.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "documents/CHFMUndoManager.h"
#include "richlayers/CLayerEffectProvider.h"
#include "richlayers/EffectRects.h"
#include "widgets/CWidget.h"

namespace {

bool Differs(float a, float b) { return !(a == b); }
bool Differs(int32_t a, int32_t b) { return a != b; }
bool Differs(CPixel a, CPixel b) { return a.m_nValue != b.m_nValue; }
bool Differs(const gCPoint& a, const gCPoint& b) { return a.x != b.x || a.y != b.y; }

constexpr CPixel kShadowColour{0xFF000000};
constexpr CPixel kGlowColour{0xFFFFFFEB};

} // namespace

gCPoint CLayerEffectManager::CShadowGlowEffectData::CalcOffset(float rGlobalDirection) const
{
    // Directions are in turns, hence the factor of two pi. With direction 0.375 and offset 5, both
    // products are about 3.54, so the shadow moves by (4, 4), right and down; direction 0 gives
    // (0, -5), straight up.
    const float d = m_fUseGlobalDirection ? rGlobalDirection : m_rDirection;
    const double s = std::sin(double(d * 6.2831855f)), c = std::cos(double(d * 6.2831855f));
    // A setter takes any offset; the shadow moves within the record's range.
    const int32_t nOffset = std::clamp(m_nOffset, 0, kMaxRadius);
    return gCPoint{RoundHalfAway(nOffset * s), RoundHalfAway(-nOffset * c)};
}

CLayerEffectManager::SSettings CLayerEffectManager::SSettings::Defaults()
{
    SSettings settings;
    struct SKindDefaults {
        float m_rOpacity;
        int32_t m_nRadius, m_nOffset;
        CPixel m_pxColour;
        int32_t m_nMode, m_fUseGlobal;
    };
    // The rows are read by kind index, so they must stay in the order of EKind. Settings outside
    // the table, such as the emboss and stroke styles, keep their member initialisers.
    constexpr SKindDefaults kDefaults[kKinds] = {
        {0.75f, 5, 5, kShadowColour, CLayerBlend::kMultiply, 0}, {0.75f, 5, 5, kShadowColour, CLayerBlend::kMultiply, 1},
        {0.75f, 5, 0, kGlowColour, CLayerBlend::kScreen, 0},     {0.75f, 5, 0, kGlowColour, CLayerBlend::kScreen, 1},
        {0.75f, 20, 0, kShadowColour, CLayerBlend::kMultiply, 1}, {1.0f, 2, 5, kShadowColour, CLayerBlend::kMultiply, 1},
    };
    for (int32_t k = 0; k < kKinds; ++k) {
        CShadowGlowEffectData& e = settings.m_aEffects[k];
        e.m_fVisible = 0;
        e.m_rOpacity = kDefaults[k].m_rOpacity;
        e.m_nRadius = kDefaults[k].m_nRadius;
        e.m_nOffset = kDefaults[k].m_nOffset;
        e.m_rDirection = 0.375f;
        e.m_pxColour = kDefaults[k].m_pxColour;
        e.m_nBlendMode = kDefaults[k].m_nMode;
        e.m_fUseGlobalDirection = kDefaults[k].m_fUseGlobal;
    }
    return settings;
}

void CLayerEffectManager::InstallLayer()
{
    // Static because both registrations receive its address, which must stay valid after this call
    // returns.
    static CLayerEffectProvider provider;
    CLayerEffects::Install(&provider);
    CHFMUndoManager::SetLayerEffectHost(&provider);
}

CLayerEffectManager::CLayerEffectManager()
{
    SetDefaultEffects();
}

CLayerEffectManager::~CLayerEffectManager()
{
    // Releasing the maps in the body puts them ahead of the texture pyramid and the edit records,
    // which are declared later and would otherwise be destroyed first.
    for (int32_t k = kKinds - 1; k >= 0; --k)
        m_apMaps[k].reset();
}

void CLayerEffectManager::SetDefaultEffects()
{
    TakeSettings(SSettings::Defaults());
}

// Maps and pyramid were derived from the settings being replaced, so they go with them. Nothing is
// rebuilt here: Map returns null for each kind until its map is built again.
void CLayerEffectManager::TakeSettings(SSettings&& settings)
{
    for (auto& pMap : m_apMaps)
        pMap.reset();
    m_Settings = std::move(settings);
    m_TexturePyramid.DestroyPyramid();
}

// Only the maps go; settings and texture pyramid stay, so the maps can be computed again.
void CLayerEffectManager::Unload()
{
    for (auto& pMap : m_apMaps)
        pMap.reset();
}

// Unlike Unload this keeps the map objects and clears their values; kinds without a map are
// skipped.
void CLayerEffectManager::ClearLayerEffectMaps()
{
    for (auto& pMap : m_apMaps)
        if (pMap)
            pMap->Zero();
}

// Both pointers are borrowed and may be null; GlobalDirection, ActiveArea and Redraw each have an
// answer for that case.
void CLayerEffectManager::SetCanvas(CCanvas* pCanvas, CLayer* pLayer)
{
    m_pCanvas = pCanvas;
    m_pLayer = pLayer;
}

float CLayerEffectManager::GlobalDirection() const
{
    return m_pCanvas ? m_pCanvas->LayerManager().GlobalLightDirection() : CLayerManager::kDefaultLightDirection;
}

gCRect CLayerEffectManager::ActiveArea() const
{
    return m_pLayer ? m_pLayer->GetLayerActiveArea(nullptr) : gCRect{};
}

// Does nothing without a canvas or when the canvas has no widget.
void CLayerEffectManager::Redraw() const
{
    if (CWidget* pWidget = m_pCanvas ? m_pCanvas->CanvasWidget() : nullptr)
        pWidget->PassRedraw();
}

template <class T>
int CLayerEffectManager::Set(int32_t nKind, T& field, T value, EArea eArea, int fRedraw)
{
    if (Differs(field, value)) {
        // Taken before the write, while the settings still describe the effect as it was. When a
        // radius drops from 20 to 5, the outer band lies beyond the new reach and would otherwise
        // keep the old pixels.
        const gCRect before = eArea == kAreaBefore ? GetLayerEffectInvalidationArea(nKind) : gCRect{};
        field = value;
        m_afChanged[nKind] = 1;
        // A hidden effect only stores the value and its change mark. If the rebuild fails, the new
        // value and the mark stay and the redraw is skipped.
        if (m_Settings.m_aEffects[nKind].m_fVisible)
            if (const int rc = RebuildLayerEffectMap(nKind, before))
                return rc;
    }
    // The redraw follows the caller's flag even when the value was already set.
    if (fRedraw)
        Redraw();
    return kErrNone;
}

int CLayerEffectManager::SetEffectVisible(int32_t nKind, int fVisible, int fRedraw)
{
    if (nKind < 0 || nKind >= kKinds)
        return kErrBadParam;
    int32_t& field = m_Settings.m_aEffects[nKind].m_fVisible;
    // Reduced to 0 or 1 first, so another non-zero value for an effect already on is no change.
    const int32_t value = fVisible != 0;
    if (field != value) {
        // Switched off, the effect's old area is redrawn without it.
        const gCRect before = value ? gCRect{} : GetLayerEffectInvalidationArea(nKind);
        field = value;
        m_afChanged[nKind] = 1;
        // Unlike Set, this also rebuilds when the effect has just been hidden, since its old
        // pixels have to be redrawn.
        if (const int rc = RebuildLayerEffectMap(nKind, before))
            return rc;
    }
    if (fRedraw)
        Redraw();
    return kErrNone;
}

template <class T>
int CLayerEffectManager::SetOfKind(int32_t nKind, uint32_t nKinds, T CShadowGlowEffectData::*pField, T value,
                                   EArea eArea, int fRedraw)
{
    // The range test must come first, as shifting by a negative or too large kind is undefined.
    // The mask then decides: kShadowKinds is 0x03, so the emboss, kind 4, gives 16 & 3 = 0 and is
    // refused.
    if (nKind < 0 || nKind >= kKinds || !(nKinds & (1u << nKind)))
        return kErrBadParam;
    return Set(nKind, m_Settings.m_aEffects[nKind].*pField, value, eArea, fRedraw);
}

// Opacity changes the strength and not the reach, so no old area is passed; SetEffectRadius passes
// one because a smaller radius uncovers pixels.
int CLayerEffectManager::SetEffectOpacity(int32_t nKind, float rOpacity, int fRedraw)
{
    return SetOfKind(nKind, kEveryKind, &CShadowGlowEffectData::m_rOpacity, rOpacity, kAreaEmpty, fRedraw);
}

int CLayerEffectManager::SetEffectRadius(int32_t nKind, int32_t nRadius, int fRedraw)
{
    return SetOfKind(nKind, kEveryKind, &CShadowGlowEffectData::m_nRadius, nRadius, kAreaBefore, fRedraw);
}

// The value is stored as given and limited only in use: 600 stays in the settings, while
// CalcOffset moves the shadow by 500.
int CLayerEffectManager::SetEffectOffset(int32_t nKind, int32_t nOffset, int fRedraw)
{
    return SetOfKind(nKind, kShadowKinds, &CShadowGlowEffectData::m_nOffset, nOffset, kAreaBefore, fRedraw);
}

int CLayerEffectManager::SetEffectDirection(int32_t nKind, float rDirection, int fRedraw)
{
    if (nKind < 0 || nKind >= kKinds || !(kDirectedKinds & (1u << nKind)))
        return kErrBadParam;
    CShadowGlowEffectData& effect = m_Settings.m_aEffects[nKind];
    // A kind that follows the canvas's light turns the light itself.
    if (Differs(effect.m_rDirection, rDirection) && effect.m_fUseGlobalDirection)
        return m_pCanvas ? ChangeGlobalDirection(*m_pCanvas, rDirection) : kErrNone;
    return Set(nKind, effect.m_rDirection, rDirection, kAreaBefore, fRedraw);
}

int CLayerEffectManager::SetEffectColour(int32_t nKind, CPixel pxColour, int fRedraw)
{
    return SetOfKind(nKind, kEveryKind, &CShadowGlowEffectData::m_pxColour, pxColour, kAreaEmpty, fRedraw);
}

int CLayerEffectManager::SetEffectBlendMode(int32_t nKind, int32_t nMode, int fRedraw)
{
    return SetOfKind(nKind, kEveryKind, &CShadowGlowEffectData::m_nBlendMode, nMode, kAreaEmpty, fRedraw);
}

// Switching the source of the direction can move the effect at once, so its old area is passed
// along.
int CLayerEffectManager::SetEffectUseGlobalDirection(int32_t nKind, int fUse, int fRedraw)
{
    return SetOfKind(nKind, kDirectedKinds, &CShadowGlowEffectData::m_fUseGlobalDirection, int32_t(fUse),
                     kAreaBefore, fRedraw);
}

// The emboss setters call Set directly: the kind is fixed, so there is none to check, and the
// fields lie in SSettings, outside the record per kind that SetOfKind addresses.
int CLayerEffectManager::SetEffectEmbossStyle(int32_t nStyle, int fRedraw)
{
    return Set(kEmboss, m_Settings.m_nEmbossStyle, nStyle, kAreaBefore, fRedraw);
}

int CLayerEffectManager::SetEffectEmbossContour(int32_t nContour, int fRedraw)
{
    return Set(kEmboss, m_Settings.m_nEmbossContour, nContour, kAreaBefore, fRedraw);
}

int CLayerEffectManager::SetEffectEmbossDepth(float rDepth, int fRedraw)
{
    return Set(kEmboss, m_Settings.m_rEmbossDepth, rDepth, kAreaBefore, fRedraw);
}

int CLayerEffectManager::SetEffectEmbossSofen(int32_t nSoften, int fRedraw)
{
    return Set(kEmboss, m_Settings.m_nEmbossSoften, nSoften, kAreaEmpty, fRedraw);
}

int CLayerEffectManager::SetEffectEmbossLightColour(CPixel pxColour, int fRedraw)
{
    return Set(kEmboss, m_Settings.m_pxEmbossLightColour, pxColour, kAreaEmpty, fRedraw);
}

int CLayerEffectManager::SetEffectEmbossLightBlendMode(int32_t nMode, int fRedraw)
{
    return Set(kEmboss, m_Settings.m_nEmbossLightBlendMode, nMode, kAreaEmpty, fRedraw);
}

int CLayerEffectManager::SetEffectEmbossTextureMap(const CImage8* pTexture, int fRedraw)
{
    // Compares addresses, not contents: passing the manager's own texture, or null when there is
    // none, changes nothing, while an equal image at another address is copied anew.
    if (pTexture != m_Settings.m_pEmbossTexture.get()) {
        std::unique_ptr<CImage8> pCopy = pTexture ? pTexture->Duplicate() : nullptr;
        // The copy is made before anything is replaced, so a failure leaves the old texture and
        // pyramid in use. An invalid source is told apart from a lack of memory.
        if (pTexture && !pCopy)
            return pTexture->IsValid() ? kErrOutOfMemory : kErrBadParam;
        m_Settings.m_pEmbossTexture = std::move(pCopy);
        // The old pyramid goes even when the new texture is null, so no levels of the former
        // texture remain.
        m_TexturePyramid.DestroyPyramid();
        if (m_Settings.m_pEmbossTexture)
            if (const int rc = m_TexturePyramid.BuildPyramid(m_Settings.m_pEmbossTexture.get()))
                return rc;
        m_afChanged[kEmboss] = 1;
        if (m_Settings.m_aEffects[kEmboss].m_fVisible)
            if (const int rc = RebuildLayerEffectMap(kEmboss, gCRect{}))
                return rc;
    }
    if (fRedraw)
        Redraw();
    return kErrNone;
}

int CLayerEffectManager::SetEffectEmbossTextureScale(float rScale, int fRedraw)
{
    return Set(kEmboss, m_Settings.m_rEmbossTextureScale, rScale, kAreaEmpty, fRedraw);
}

int CLayerEffectManager::SetEffectEmbossTextureOffset(const gCPoint& offset, int fRedraw)
{
    return Set(kEmboss, m_Settings.m_ptEmbossTextureOffset, offset, kAreaEmpty, fRedraw);
}

int CLayerEffectManager::SetEffectEmbossTextureDepth(float rDepth, int fRedraw)
{
    return Set(kEmboss, m_Settings.m_rEmbossTextureDepth, rDepth, kAreaEmpty, fRedraw);
}

// Passes the old area, as pixels the former style covered may lie outside the new one.
int CLayerEffectManager::SetEffectStrokeStyle(int32_t nStyle, int fRedraw)
{
    return Set(kStroke, m_Settings.m_nStrokeStyle, nStyle, kAreaBefore, fRedraw);
}
