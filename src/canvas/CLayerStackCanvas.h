#pragma once
#include "canvas/CLayerManager.h"
#include "cells/CRenderCanvas.h"

// The layer stack's half of what the lit renderer reads of a canvas: the
// layer manager's list, its active layer and temporary mask layer, and the
// blend and bump procedures of the modes (composited at quality 2, each call
// carrying its own dissolve seed). The canvas supplies the rest.
class CLayerStackCanvas : public CRenderCanvas {
public:
    explicit CLayerStackCanvas(CLayerManager& layers) : m_Layers(layers) {}

    int32_t LayerCount() const override { return m_Layers.LayerCount(); }
    CRenderLayer* Layer(int32_t nIndex) override { return m_Layers.Layer(nIndex); }
    int32_t ActiveLayerIndex() const override { return m_Layers.ClampedActiveIndex(); }
    BlendProc LayerBlend(int32_t nMode) const override;
    BumpProc LayerBump(int32_t nMode) const override;
    BlendRowProc LayerBlendRow(int32_t nMode) const override;
    BumpRowProc LayerBumpRow(int32_t nMode) const override;
    CRenderLayer* TemporaryMaskLayer() override { return m_Layers.TemporaryMaskLayer(); }

private:
    CLayerManager& m_Layers;
};
