#pragma once
#include <cstdint>
#include <memory>

#include "base/CMemBlock.h"
#include "base/CPixel.h"
#include "widgets/CWidgetEffectBase.h"

class CRLE8;

// A soft drop shadow of the owning widget: the widget's shape (its alpha, or
// its whole rectangle when it is an opaque rectangle) blurred by a Gaussian
// of the radius, moved by the offset and laid down in the shadow colour.
// The blurred shape reaches e = trunc(2.2 r) pixels beyond the widget; it is
// rebuilt when the widget or the geometry changes and only blended when drawn.
class CWidgetEffectShadow : public CWidgetEffectBase {
public:
    CWidgetEffectShadow();
    ~CWidgetEffectShadow() override;

    uint32_t TypeID() const override;
    int RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity) override;
    // The rectangle form: two separable profiles.
    int WidgetChanged() override;
    // The shape form from the image's alpha; a null image or an opaque
    // widget takes the rectangle form.
    int WidgetChanged(CImage* image) override;
    void LocalAdjustForScaleChange(float oldScale) override;
    // Colour (its alpha kept), radius, offset, opacity and the clip flag.
    void ApplyRecord(const CWidgetEffectRecord& record) override;

    // The red, green and blue of the colour; the alpha stays.
    void ShadowColour(CPixel colour, int redraw);
    CPixel ShadowColour() const { return m_pxShadowColour; }
    // In UI units: stored times the scale.
    void ShadowRadius(float radius, int redraw);
    float ShadowRadius() const { return m_rShadowRadius; }
    int ShadowOffset(const gCPoint& offset, int redraw);
    const gCPoint& ShadowOffset() const { return m_ptShadowOffset; }
    void ClipToWidget(int clip, int redraw);
    void ExcludeWidget(int exclude, int redraw);
    // The profiles of the rectangle form for an n x m shape: 0, or 5.
    virtual int RebuildLUT(int32_t n, int32_t m);
    // How far the blurred shape reaches beyond the widget.
    int32_t Extent() const;
    const CRLE8* Shape() const { return m_pShadow.get(); }

protected:
    // The rectangles drawn for rect: itself, or its parts outside the
    // owner's rectangle when the widget is excluded.
    int DrawnRects(const gCRect& rect, gCRect* out) const;
    // The shadow values (0..255) of a row of owner-local pixels from the
    // shape; 0 where the shape does not reach.
    void ShapeRow(int32_t* out, int32_t x0, int32_t y, int32_t n) const;
    // The coverage of a row from the profiles, (H x V) x amount, or
    // H x (V x amount) with scaleRow; false where the profiles do not reach.
    bool ProfileRow(int32_t* out, int32_t x0, int32_t y, int32_t n, float amount, int32_t limit, bool scaleRow) const;
    // f(pixels, scratch values, x0, y, n) for every row of the drawn
    // rectangles, in owner-local coordinates. 0, or 5 when a lock fails.
    template <class F>
    int ForEachRow(const gCRect& rect, CImage* image, F f) const;
    void MoveByOffset(int32_t w, int32_t h);
    static void ClearAround(CImage& image, const gCRect& keep);
    int Changed(int redraw);

    std::unique_ptr<CRLE8> m_pShadow;
    CPixel m_pxShadowColour{0xFF000000};
    float m_rShadowRadius = 7.0f;
    gCPoint m_ptShadowOffset{8, 8};
    int32_t m_fClipToWidget = 0;
    int32_t m_fExcludeWidget = 0;
    CMemBlockT<float> m_mbHProfile;
    CMemBlockT<float> m_mbVProfile;
    // The blur's image, kept between rebuilds.
    std::unique_ptr<CImage> m_pWork;
};

// Light instead of shade: the same blurred shape added to the pixels
// beneath in the glow colour (yellow by default), with what overflows a
// channel spread to the others.
class CWidgetEffectGlow : public CWidgetEffectShadow {
public:
    CWidgetEffectGlow();
    uint32_t TypeID() const override;
    int RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity) override;
    static void Add(CPixel& pixel, CPixel colour, int32_t amount);
};
