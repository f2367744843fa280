#pragma once
#include "cells/CRenderCanvas.h"
#include <cstddef>
#include <cstdint>
#include <vector>

class CCanvas;
class CLayerBase;

// One entry of the canvas's layer list as the lit renderer reads it.
class CCanvasRenderLayer : public CRenderLayer {
public:
    explicit CCanvasRenderLayer(CLayerBase* layer = nullptr) : m_pLayer(layer) {}
    int32_t Type() const override;
    int32_t BlendMode() const override;
    int32_t BumpMode() const override;
    float Opacity() const override;
    SGroupProperties GroupProperties() const override;
    int32_t TransparencyLocked() const override;
    CPaintCellMap* CellMap() override;
    int Load() override;

private:
    CLayerBase* m_pLayer;
};

// The canvas as the lit renderer reads it: its size and lighting settings,
// its layers and paper, its sparkle maps and its pending render range.
// Refresh takes the layer list before a render, so that the render's jobs
// only read.
class CCanvasRenderSource : public CRenderCanvas {
public:
    explicit CCanvasRenderSource(CCanvas& canvas);
    void Refresh();

    int32_t Width() const override;
    int32_t Height() const override;
    int32_t LayerCount() const override { return int32_t(m_aLayers.size()); }
    CRenderLayer* Layer(int32_t index) override { return &m_aLayers[size_t(index)]; }
    int32_t ActiveLayerIndex() const override;
    BlendProc LayerBlend(int32_t mode) const override;
    BumpProc LayerBump(int32_t mode) const override;
    const CPixel::CGammaTable& Gamma() const override;
    STransitPaint TransitPaint() const override { return STransitPaint{}; }
    SRenderPaper Paper() const override;
    int32_t LightingOn() const override;
    void SetLightingOn(int32_t on) override;
    float ReliefDepth() const override;
    float LightAngle() const override;
    CImage16* Mask() override;
    CRenderLayer* TemporaryMaskLayer() override;
    CImage* SparkleMap() override;
    CImage* FilteredSparkleMap() override;
    int32_t FirstRow() const override;
    int32_t LastRow() const override;
    int32_t MinColumn() const override;
    int32_t MaxColumn() const override;
    void RowSpan(int32_t row, int32_t& x0, int32_t& x1) const override;
    void ResetRange() override;
    void SetStartEndColumn(int32_t row, int32_t x0, int32_t x1) override;
    void AddMinMaxX(int32_t x0, int32_t x1) override;
    void SetStartEndRow(int32_t y0, int32_t y1) override;

private:
    CCanvas& m_Canvas;
    std::vector<CCanvasRenderLayer> m_aLayers;
    CCanvasRenderLayer m_TemporaryMask;
};
