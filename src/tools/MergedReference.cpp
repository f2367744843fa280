// All layers merged into one temporary reference layer.
#include "tools/MergedReference.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"

int MergeAllLayers(CCanvas& canvas, const CLayerBase& active, std::unique_ptr<CLayer>& merged)
{
    // Cleared before the first return, so the single-layer case and the errors alike leave the
    // caller with null, not with an earlier result.
    merged.reset();
    CLayerManager& layers = canvas.LayerManager();
    if (layers.LayerCount() < 2)
        return kErrNone;
    // Held locally until the merge has succeeded; an error return destroys it.
    auto layer = std::make_unique<CLayer>();
    layer->SetLayerEffectCanvas(&canvas);
    if (int rc = layer->SetSize(uint32_t(active.Width()), uint32_t(active.Height())))
        return rc;
    // Spans entry 0 to the last one: three layers give 0 and 2.
    if (int rc = layer->Merge(layers.EntryList(), 0, layers.LayerCount() - 1, nullptr))
        return rc;
    merged = std::move(layer);
    return kErrNone;
}
