#pragma once
#include "canvas/CLayerStackCanvas.h"
#include <cstdint>

class CCanvas;

// The canvas as the lit renderer reads it: its layers (through the layer
// stack's half), its size and lighting settings, its paper, its sparkle maps
// and its pending render range.
class CCanvasRenderSource : public CLayerStackCanvas {
public:
    explicit CCanvasRenderSource(CCanvas& canvas);

    int32_t Width() const override;
    int32_t Height() const override;
    const CPixel::CGammaTable& Gamma() const override;
    // The stroke in progress shows in the current colour and metal, as its
    // merge will lay it.
    STransitPaint TransitPaint() const override;
    SRenderPaper Paper() const override;
    int32_t LightingOn() const override;
    void SetLightingOn(int32_t on) override;
    float ReliefDepth() const override;
    float LightAngle() const override;
    CImage16* Mask() override;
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
};
