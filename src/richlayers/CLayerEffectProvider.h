#pragma once
#include "canvas/CLayerEffects.h"
#include "documents/CLayerEffectHost.h"

// The layer effects as the lower layers meet them: managers for new layers
// and the answer to a canvas's effect messages (for the canvas's layers),
// and the effect records the undo manager exchanges.
class CLayerEffectProvider : public CLayerEffects::CProvider, public CLayerEffectHost {
public:
    std::unique_ptr<CLayerEffects> Make() override;
    int ProcessDataFilter(CCanvas& canvas, int id, const void* data, int64_t size, int set) override;

    int SaveData(CLayerBase& layer, gCStream& stream) override;
    int LoadData(CLayerBase& layer, gCStream& stream) override;
    gCRect InvalidationArea(CLayerBase& layer) override;
    void RebuildMaps(CLayerBase& layer, const gCRect& area) override;
    float CanvasValue(const CCanvas& canvas) const override;
};
