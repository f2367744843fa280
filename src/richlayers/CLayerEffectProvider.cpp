/*
 * Forwards calls made on a plain layer or canvas to the effect code behind them. Calls that take a
 * layer first look up its effects object; a layer of another type, or one without effects, gives
 * an error, an empty rectangle or no action, depending on the call. The provider's methods here
 * keep no state between calls.
 */
#include "richlayers/CLayerEffectProvider.h"

#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "richlayers/CLayerEffectManager.h"

namespace {

CLayerEffects* EffectsOf(CLayerBase& layer)
{
    // The cast yields null for layers that are not a CLayer, which callers treat like a CLayer
    // without effects.
    auto* pLayer = dynamic_cast<CLayer*>(&layer);
    return pLayer ? pLayer->Effects() : nullptr;
}

} // namespace

std::unique_ptr<CLayerEffects> CLayerEffectProvider::Make()
{
    return std::make_unique<CLayerEffectManager>();
}

int CLayerEffectProvider::ProcessDataFilter(CCanvas& canvas, int id, const void* data, int64_t size, int set)
{
    return CLayerEffectManager::ProcessDataFilter(&canvas, id, data, size, set);
}

int CLayerEffectProvider::SaveData(CLayerBase& layer, gCStream& stream)
{
    CLayerEffects* pEffects = EffectsOf(layer);
    return pEffects ? pEffects->SaveData(stream, 1) : kErrBadParam;
}

int CLayerEffectProvider::LoadData(CLayerBase& layer, gCStream& stream)
{
    CLayerEffects* pEffects = EffectsOf(layer);
    return pEffects ? pEffects->LoadData(stream, gCPersistencyUtils::kReadHeader) : kErrBadParam;
}

gCRect CLayerEffectProvider::InvalidationArea(CLayerBase& layer)
{
    CLayerEffects* pEffects = EffectsOf(layer);
    return pEffects ? pEffects->GetLayerEffectInvalidationArea() : gCRect{};
}

void CLayerEffectProvider::RebuildMaps(CLayerBase& layer, const gCRect& area)
{
    // The interface returns nothing, so the rebuild's result is dropped.
    if (CLayerEffects* pEffects = EffectsOf(layer))
        (void)pEffects->RebuildLayerEffectMaps(area);
}

float CLayerEffectProvider::CanvasValue(const CCanvas& canvas) const
{
    return const_cast<CCanvas&>(canvas).LayerManager().GlobalLightDirection();
}
