#pragma once
#include <cstdint>
#include <memory>

#include "raster/CGradient.h"
#include "base/CPixel.h"
#include "widgets/CWidgetEffectBase.h"

class CImage8;
class CImageBase;
class CRLE8;

// The effects that decorate the widget's own rectangle (their area is
// (0, 0, width, height), so they never grow the total area).

// An inner shadow: the widget's shape, blurred and shifted by the offset,
// cut out of the shape itself; what remains along the edges facing away
// from the offset is darkened in the cut-out colour.
class CWidgetEffectCutout : public CWidgetEffectBase {
public:
    CWidgetEffectCutout();
    ~CWidgetEffectCutout() override;
    uint32_t TypeID() const override;
    int RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity) override;
    int WidgetChanged() override;
    int WidgetChanged(CImage* image) override;
    void LocalAdjustForScaleChange(float oldScale) override;
    void ApplyRecord(const CWidgetEffectRecord& record) override;

    int ShadowOffset(const gCPoint& offset, int redraw);
    void CutoutColour(CPixel colour, int redraw);
    void CutoutRadius(float radius, int redraw);
    // Rebuilds the coverage from the shape: 0, 5 or the compressor's code.
    int RegenShadow();
    const CRLE8* Coverage() const { return m_pCutout.get(); }

private:
    std::unique_ptr<CRLE8> m_pCutout;
    std::unique_ptr<CRLE8> m_pShape;
    CPixel m_pxCutoutColour{0xFF000000};
    float m_rCutoutRadius = 1.0f;
    gCPoint m_ptCutoutOffset{1, 1};
};

// A linear, radial or angular gradient over the widget's shape, mixed over
// the pixels beneath with a layer mix mode.
class CWidgetEffectGradient : public CWidgetEffectBase {
public:
    enum EType : int32_t { kLinear, kRadial, kAngular };

    CWidgetEffectGradient();
    ~CWidgetEffectGradient() override;
    uint32_t TypeID() const override;
    int RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity) override;
    int WidgetChanged() override;
    // Pre-draws the gradient masked by the widget's alpha.
    int WidgetChanged(CImage* image) override;
    void ApplyRecord(const CWidgetEffectRecord& record) override;

    int SetAngle(float angle, int redraw);
    int SetType(int32_t type, int redraw);
    int SetCentre(float x, float y, int redraw);
    // 6 for a mode outside 0..27, which has no mix procedure.
    int SetBlendMode(int32_t mode, int redraw);
    int32_t BlendMode() const { return m_nBlendMode; }
    CGradient& Gradient() { return m_grGradient; }

    // The gradient's colours of row y (widget-local), columns x0 to x0 + n - 1
    // of an area w x h; predraw selects the pre-drawing rounding. False for a
    // type that has no colours.
    bool RowColours(uint32_t* out, int32_t x0, int32_t y, int32_t n, int32_t w, int32_t h, bool predraw);

private:
    int Changed(int redraw);

    std::unique_ptr<CImage> m_pGradientImage;
    CGradient m_grGradient{CPixel(0xFF000000), CPixel(0xFFFFFFFF)};
    float m_rAngle = 0;
    int32_t m_nGradientType = kLinear;
    float m_rCentreX = 0.5f, m_rCentreY = 0.5f;
    int32_t m_nBlendMode = 0;
};

// A tiled texture (32-bit, or 8-bit in the tint colour) or a flat tint
// over the widget's shape, mixed with a layer mix mode.
class CWidgetEffectTexture : public CWidgetEffectBase {
public:
    CWidgetEffectTexture();
    ~CWidgetEffectTexture() override;
    uint32_t TypeID() const override;
    int RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity) override;
    int WidgetChanged() override;
    int WidgetChanged(CImage* image) override;
    // The effect owns the texture unless it is pooled.
    void SetTexture(CImageBase* texture, int redraw);
    void SetColour(CPixel tint, int redraw);
    int32_t m_nBlendMode = 5; // Multiply

private:
    void ReleaseTexture();
    CPixel Source(int32_t tx, int32_t ty, int32_t x, int32_t y, uint32_t op, uint32_t tint) const;

    std::unique_ptr<CImage8> m_pMatte;
    CImageBase* m_pTexture = nullptr;
    CPixel m_pxTint{0xFFFFFF00};
};

// A one-pixel frame along the edges of the widget's rectangle, one colour
// per edge; the thickness and dash patterns are kept, not drawn.
class CWidgetEffectBorder : public CWidgetEffectBase {
public:
    enum EEdge : uint32_t { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8 };

    CWidgetEffectBorder() = default;
    uint32_t TypeID() const override;
    int RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity) override;
    int WidgetChanged() override;
    int WidgetChanged(CImage* image) override;
    void ApplyRecord(const CWidgetEffectRecord& record) override;

    virtual int SetBorderThickness(float thickness, int redraw);
    virtual float BorderThickness() const { return m_rThickness; }
    virtual int SetEdgeStyle(uint32_t edges, uint32_t pattern, int redraw);
    virtual int SetEdgeColour(uint32_t edges, CPixel colour, int redraw);
    virtual int SetTopLeftColour(CPixel colour, int redraw) { return SetEdgeColour(kTop | kLeft, colour, redraw); }
    virtual int SetBottomRightColour(CPixel colour, int redraw) { return SetEdgeColour(kBottom | kRight, colour, redraw); }
    CPixel EdgeColour(uint32_t edge) const;
    uint32_t EdgeStyle(uint32_t edge) const;

private:
    int Changed(int redraw);
    // f(colour, style) of every edge whose bit is set.
    template <class F>
    void ForEdges(uint32_t edges, F f);

    CPixel m_pxTop{0xA0FFFFFF}, m_pxLeft{0xA0FFFFFF}, m_pxBottom{0x80000000}, m_pxRight{0x80000000};
    float m_rThickness = 1.0f;
    uint32_t m_nTopStyle = 0xFFFFFFFF, m_nLeftStyle = 0xFFFFFFFF, m_nRightStyle = 0xFFFFFFFF,
             m_nBottomStyle = 0xFFFFFFFF;
};
