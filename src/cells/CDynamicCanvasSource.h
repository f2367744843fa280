#pragma once
#include <cstdint>

#include "cells/CDynamicRenderSource.h"
#include "cells/CRenderCanvas.h"

// A lit renderer's canvas as the dynamic renderer reads it at canvas
// resolution: the "display" is the canvas itself at zoom 1, unturned, and
// each layer composites its cells with its own blend procedure. Pass-through
// and other groups only scale their children by the group's opacity, as the
// flat, quick composition allows. The stack knows no position locks, so the
// transformed layer always follows the transform. The layers must be loaded
// before a render.
class CDynamicCanvasSource : public CDynamicRenderSource {
public:
    explicit CDynamicCanvasSource(CRenderCanvas& canvas) : m_pCanvas(&canvas) {}

    gCPoint DisplaySize() const override { return CanvasSize(); }
    gCPoint CanvasSize() const override { return gCPoint{m_pCanvas->Width(), m_pCanvas->Height()}; }
    double Zoom() const override { return 1.0; }
    float ViewRotation() const override { return 0.0f; }
    gCRect CanvasRect() const override { return gCRect{0, 0, m_pCanvas->Width(), m_pCanvas->Height()}; }
    int MultiThreaded() const override;
    int32_t Processors() const override;

    int32_t LayerCount() const override { return m_pCanvas->LayerCount(); }
    SLayer Layer(int32_t nLayer) const override;
    SPaper Paper() const override;
    bool PaperImagePixel(int32_t, int32_t, CPixel&) const override { return false; }
    void CompositeLayerPixel(int32_t nLayer, int32_t x, int32_t y, float& g, CPixel& px) const override;
    void BlendLayerSample(int32_t nLayer, CPixel sample, CPixel& px) const override;
    int SelectionMasked() const override;
    bool MaskHigh(int32_t x, int32_t y, uint32_t& nHigh) const override;

private:
    // The layer at an index, null outside the stack.
    CRenderLayer* At(int32_t nLayer) const;

    CRenderCanvas* m_pCanvas;
};
