#include "canvas/CLayerStackCanvas.h"

#include "canvas/CLayerBlend.h"
#include "canvas/CLayerBumpRow.h"
#include "raster/CGammaRow.h"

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

// The final composite at the render quality is the gamma source-over blend.
CRenderCanvas::BlendRowProc CLayerStackCanvas::LayerBlendRow(int32_t nMode) const
{
    return CLayerBlend::IsFinalCompositeOnly(nMode) ? &GammaRow::SourceOver : nullptr;
}

CRenderCanvas::BumpRowProc CLayerStackCanvas::LayerBumpRow(int32_t nMode) const
{
    return ::LayerBumpRow::ForMode(nMode);
}
