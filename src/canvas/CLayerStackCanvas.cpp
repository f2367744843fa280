#include "canvas/CLayerStackCanvas.h"

#include "canvas/CLayerBlend.h"

// The renderers composite for the screen and export, never for a merge.
constexpr int32_t kRenderQuality = 2;

CRenderCanvas::BlendProc CLayerStackCanvas::LayerBlend(int32_t nMode) const
{
    return CLayerBlend::SelectBlendProc(nMode, kRenderQuality);
}

CRenderCanvas::BumpProc CLayerStackCanvas::LayerBump(int32_t nMode) const
{
    return CLayerBlend::SelectBumpBlendProc(nMode);
}
