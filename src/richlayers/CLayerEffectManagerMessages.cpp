// The effect messages: a layer's settings read and set through records that
// name the layer, and the canvas's light direction.
#include "richlayers/CLayerEffectManager.h"

#include <cstring>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "richlayers/EffectRects.h"

namespace {

// The value field of a setting record, as each setting reads it.
int32_t IntOf(const CLayerEffectManager::SParam& p) { return int32_t(uint32_t(uint64_t(p.m_nValue))); }
// The low 32 bits are the float's bit pattern, not a number to convert: 1.0 travels as 0x3F800000.
float FloatOf(const CLayerEffectManager::SParam& p)
{
    const uint32_t bits = uint32_t(uint64_t(p.m_nValue));
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
// Going through the unsigned type keeps the upper half zero: -1 is stored as 0x00000000FFFFFFFF,
// and IntOf turns it back into -1.
void Put(CLayerEffectManager::SParam& p, int32_t v) { p.m_nValue = int64_t(uint32_t(v)); }
void Put(CLayerEffectManager::SParam& p, float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    p.m_nValue = int64_t(bits);
}

// Joined to colours that arrive by message, so their alpha is full whatever the sender put there:
// 0x00112233 becomes 0xFF112233.
constexpr uint32_t kOpaque = 0xFF000000u;

// The effects of the canvas's layer at the index when it is a content layer.
CLayerEffectManager* ManagerAt(CCanvas& canvas, int32_t nIndex)
{
    auto* pLayer = dynamic_cast<CLayer*>(canvas.LayerManager().Layer(nIndex));
    // Null stands for a layer of another class or one without cells, so callers can skip it with a
    // single test.
    if (!pLayer || !pLayer->HasCells())
        return nullptr;
    return dynamic_cast<CLayerEffectManager*>(pLayer->Effects());
}

} // namespace

// Handles a message already matched to this layer. Ids outside the effect range, and records that
// are missing or too short, are passed over with kErrNone rather than reported.
int CLayerEffectManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    if (id < kDataPreserve || id > kDataStrokeStyle)
        return kErrNone;
    // These three need no record, so they are answered before the data is checked.
    switch (id) {
    case kDataPreserve:
        return PreserveInitialLayerState();
    case kDataStoreUndoPoint:
        return StoreUndoPoint();
    case kDataUndoRedo:
        return DoUndoRedo();
    default:
        break;
    }
    // The constness is cast away because a get writes its answer into the sender's record.
    auto* pParam = static_cast<SParam*>(const_cast<void*>(data));
    if (!pParam || size < int64_t(sizeof(SParam)))
        return kErrNone;
    // A value of 0 passes true, any other value false.
    if (id == kDataFinalize)
        return FinalizeLayerState(IntOf(*pParam) == 0);
    return set ? SetFromMessage(id, *pParam) : GetForMessage(id, *pParam);
}

// KindOf returns the effect's index when the id belongs to the group starting at the given base,
// and a negative number otherwise. So the per-effect groups are tried one by one, and the ids that
// exist once are left to the switch.
int CLayerEffectManager::SetFromMessage(int id, SParam& p)
{
    if (int32_t k = KindOf(id, kDataVisible); k >= 0)
        return SetEffectVisible(k, IntOf(p) != 0, 1);
    if (int32_t k = KindOf(id, kDataOpacity); k >= 0)
        return SetEffectOpacity(k, FloatOf(p), 1);
    if (int32_t k = KindOf(id, kDataRadius); k >= 0)
        return SetEffectRadius(k, IntOf(p), 1);
    if (int32_t k = KindOf(id, kDataOffset); k >= 0)
        return SetEffectOffset(k, IntOf(p), 1);
    if (int32_t k = KindOf(id, kDataDirection); k >= 0)
        return SetEffectDirection(k, FloatOf(p), 1);
    if (int32_t k = KindOf(id, kDataColour); k >= 0)
        return SetEffectColour(k, CPixel(uint32_t(IntOf(p)) | kOpaque), 1);
    if (int32_t k = KindOf(id, kDataBlendMode); k >= 0)
        return SetEffectBlendMode(k, IntOf(p), 1);
    if (int32_t k = KindOf(id, kDataUseGlobalDirection); k >= 0)
        return SetEffectUseGlobalDirection(k, IntOf(p), 1);
    switch (id) {
    case kDataEmbossStyle: return SetEffectEmbossStyle(IntOf(p), 1);
    case kDataEmbossContour: return SetEffectEmbossContour(IntOf(p), 1);
    case kDataEmbossDepth: return SetEffectEmbossDepth(FloatOf(p), 1);
    case kDataEmbossSoften: return SetEffectEmbossSofen(IntOf(p), 1);
    case kDataEmbossLightColour: return SetEffectEmbossLightColour(CPixel(uint32_t(IntOf(p)) | kOpaque), 1);
    case kDataEmbossLightBlendMode: return SetEffectEmbossLightBlendMode(IntOf(p), 1);
    case kDataEmbossTexture:
        // The value carries the address of an image, so the sender must keep that image alive
        // during the call.
        return SetEffectEmbossTextureMap(reinterpret_cast<const CImage8*>(uintptr_t(p.m_nValue)), 1);
    case kDataEmbossTextureScale: return SetEffectEmbossTextureScale(FloatOf(p), 1);
    case kDataEmbossTextureDepth: return SetEffectEmbossTextureDepth(FloatOf(p), 1);
    case kDataStrokeStyle: return SetEffectStrokeStyle(IntOf(p), 1);
    default: return kErrNone;
    }
}

// Mirrors SetFromMessage group by group and changes nothing but the record's value. An id matched
// by no branch leaves the value as it came, so the sender cannot tell from the result that it went
// unanswered.
int CLayerEffectManager::GetForMessage(int id, SParam& p) const
{
    const SSettings& s = m_Settings;
    if (int32_t k = KindOf(id, kDataVisible); k >= 0)
        Put(p, s.m_aEffects[k].m_fVisible);
    else if (int32_t k = KindOf(id, kDataOpacity); k >= 0)
        Put(p, s.m_aEffects[k].m_rOpacity);
    else if (int32_t k = KindOf(id, kDataRadius); k >= 0)
        Put(p, s.m_aEffects[k].m_nRadius);
    else if (int32_t k = KindOf(id, kDataOffset); k >= 0)
        Put(p, s.m_aEffects[k].m_nOffset);
    else if (int32_t k = KindOf(id, kDataDirection); k >= 0)
        Put(p, s.m_aEffects[k].m_rDirection);
    else if (int32_t k = KindOf(id, kDataColour); k >= 0)
        Put(p, int32_t(s.m_aEffects[k].m_pxColour.m_nValue));
    else if (int32_t k = KindOf(id, kDataBlendMode); k >= 0)
        Put(p, s.m_aEffects[k].m_nBlendMode);
    else if (int32_t k = KindOf(id, kDataUseGlobalDirection); k >= 0)
        Put(p, s.m_aEffects[k].m_fUseGlobalDirection);
    else if (id == kDataEmbossStyle)
        Put(p, s.m_nEmbossStyle);
    else if (id == kDataEmbossContour)
        Put(p, s.m_nEmbossContour);
    else if (id == kDataEmbossDepth)
        Put(p, s.m_rEmbossDepth);
    else if (id == kDataEmbossSoften)
        Put(p, s.m_nEmbossSoften);
    else if (id == kDataEmbossLightColour)
        Put(p, int32_t(s.m_pxEmbossLightColour.m_nValue));
    else if (id == kDataEmbossLightBlendMode)
        Put(p, s.m_nEmbossLightBlendMode);
    else if (id == kDataEmbossTexture)
        // A copy of its own for the asker, who deletes it: the manager's
        // texture stays the manager's alone.
        p.m_nValue = int64_t(
            uintptr_t(s.m_pEmbossTexture ? s.m_pEmbossTexture->Duplicate().release() : nullptr));
    else if (id == kDataEmbossTextureScale)
        Put(p, s.m_rEmbossTextureScale);
    else if (id == kDataEmbossTextureDepth)
        Put(p, s.m_rEmbossTextureDepth);
    else if (id == kDataStrokeStyle)
        Put(p, s.m_nStrokeStyle);
    // Reached from all branches; a texture that is not set is answered with a value of 0.
    return kErrNone;
}

// Entry point for messages to the canvas. The light direction belongs to the canvas and comes as a
// bare float; the other ids come with a record that begins with the layer's index, which picks the
// manager to forward to.
int CLayerEffectManager::ProcessDataFilter(CCanvas* pCanvas, int id, const void* data, int64_t size, int set)
{
    // Tested before the data, so foreign messages pass through even without any.
    if (id < kFirstDataID || id > kLastDataID)
        return kErrNone;
    if (!data)
        return kErrBadParam;
    if (!pCanvas)
        return kErrNone;
    if (id == kDataGlobalDirection) {
        if (size < int64_t(sizeof(float)))
            return kErrBadParam;
        auto* pDirection = static_cast<float*>(const_cast<void*>(data));
        if (set)
            return ChangeGlobalDirection(*pCanvas, *pDirection);
        *pDirection = pCanvas->LayerManager().GlobalLightDirection();
        return kErrNone;
    }
    // Enough for reading the index here; ProcessData checks for the full record.
    if (size < int64_t(sizeof(int32_t)))
        return kErrBadParam;
    int32_t nIndex = 0;
    std::memcpy(&nIndex, data, sizeof nIndex);
    CLayerEffectManager* pManager = ManagerAt(*pCanvas, nIndex);
    return pManager ? pManager->ProcessData(id, data, size, set) : kErrNone;
}

// Runs in two passes around the change of direction: the first measures where the affected effects
// show now, the second recomputes them with the new light. The screen is drawn once at the end for
// all layers together.
int CLayerEffectManager::ChangeGlobalDirection(CCanvas& canvas, float rDirection)
{
    CLayerManager& layers = canvas.LayerManager();
    // An equal value costs no recomputation and no drawing.
    if (layers.GlobalLightDirection() == rDirection)
        return kErrNone;
    std::vector<gCRect> aOld;
    try {
        // Allocated before anything is changed, so running out of memory leaves the light and the
        // maps as they were.
        aOld.resize(size_t(layers.LayerCount()));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    // Where the effects that follow the light show before it turns.
    for (int32_t i = 0; i < layers.LayerCount(); ++i)
        if (CLayerEffectManager* pManager = ManagerAt(canvas, i))
            for (int32_t k = 0; k < kKinds; ++k) {
                const CShadowGlowEffectData& e = pManager->Effect(k);
                // Effects without a map are left out, as GlobalDirectionChanged skips them too.
                if (pManager->Map(k) && e.m_fVisible && e.m_rOpacity > 0 && e.m_fUseGlobalDirection)
                    aOld[size_t(i)] = gCRect::Union(aOld[size_t(i)], pManager->GetLayerEffectInvalidationArea(k));
            }
    // Has to come after the loop above, because a shadow's area is worked out from the current
    // direction; measured later, its old place would be left undrawn.
    layers.SetGlobalLightDirection(rDirection);
    gCRect total{};
    for (int32_t i = 0; i < layers.LayerCount(); ++i) {
        CLayerEffectManager* pManager = ManagerAt(canvas, i);
        if (!pManager)
            continue;
        // Starts empty for each layer, so that the thumbnail and the change message concern this
        // layer's area alone.
        gCRect changed{};
        if (const int rc = pManager->GlobalDirectionChanged(changed, aOld[size_t(i)]))
            return rc;
        // Layers whose effects do not follow the light are not marked as changed.
        if (changed.IsEmpty())
            continue;
        total = gCRect::Union(total, changed);
        pManager->Layer()->MarkThumbnailChanged(changed);
        (void)SetBackboneData(kDataLayerChanged, &canvas, i);
    }
    return total.IsEmpty() ? kErrNone : canvas.InvalidateAndRender(total, 1);
}
