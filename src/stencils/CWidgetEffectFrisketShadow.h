#pragma once
#include "base/gCGeometry.h"
#include "widgets/CWidgetEffectBase.h"
#include <cstdint>
#include <memory>
#include <vector>

class CImage;
class CImNav;
class CImWidget;
class CRLE8;
class CWidget;

// The soft drop shadow a stencil casts on what lies under it. It keeps a
// blurred 8-bit copy of the widget's alpha and draws shadow and widget in
// one pass (the widget itself draws nothing while the effect is attached).
// Shadow A is made at full resolution; shadow B from 4 x 4 averages at a
// quarter of the resolution, so that it can follow a stencil being dragged.
// Each reaches g = int(2.7 x its radius) pixels beyond the widget and is
// moved by its offset; the effect's area is the widget grown by g and moved
// (and never less than the widget, whose pixels the effect draws).
class CWidgetEffectFrisketShadow : public CWidgetEffectBase {
public:
    CWidgetEffectFrisketShadow();
    ~CWidgetEffectFrisketShadow() override;

    // Shadow and widget over the rectangle (widget pixels) at the opacity
    // the widget passes (its own times the effect's): 0, or 5 when the
    // widget's image has no pixels or cannot be read.
    int RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity) override;
    int WidgetChanged() override { return 0; }
    // Rebuilds the shadow in use from the image's alpha (image widgets
    // only): 0, or 5 when memory runs out (the old shadow and area kept).
    int WidgetChanged(CImage* image) override;

    // The offsets move the shadow; the radii soften it. Changing the shadow
    // in use rebuilds it; the code of the rebuild is returned.
    int SetShadowOffsetA(gCPoint offset, int redraw) { return Set(m_ptOffsetA, offset, !m_fDoB, redraw); }
    int SetShadowOffsetB(gCPoint offset, int redraw) { return Set(m_ptOffsetB, offset, m_fDoB != 0, redraw); }
    int SetShadowRadiusA(float radius, int redraw) { return Set(m_rRadiusA, radius, !m_fDoB, redraw); }
    int SetShadowRadiusB(float radius, int redraw) { return Set(m_rRadiusB, radius, m_fDoB != 0, redraw); }
    // Switches between shadow A (0) and the quicker shadow B (1).
    int SetDoB(int useB, int redraw);
    int32_t DoB() const { return m_fDoB; }
    // How far the shadow in use reaches beyond the widget.
    int32_t Margin() const;
    const CRLE8* Shadow() const { return m_pShadow.get(); }

    // The widget's render callback while the effect is attached: nothing,
    // since the effect draws the widget's pixels.
    static int WidgetRenderProc(void* user, CWidget* widget, const gCRect& area, CImage* target, uint32_t opacity);
    // Blurs a plain (uncompressed) 8-bit mask in place by the cascade of
    // CBlur at the radius: non-zero on success, 0 for a compressed mask or
    // when memory runs out.
    static int GaussianBlur(CRLE8* mask, float radius);

private:
    template <class T>
    int Set(T& field, T value, bool inUse, int redraw)
    {
        field = value;
        return inUse ? Changed(redraw) : Redraw(redraw);
    }
    int Changed(int redraw);
    int Redraw(int redraw);
    CImWidget* Owner() const;
    int RebuildA(CImage& image, int32_t w, int32_t h, int32_t g);
    int RebuildB(CImage& image, int32_t w, int32_t h, int32_t g);
    // The shadow values of row y from column x0 on (widget pixels); 0
    // where the shadow does not reach.
    void ShadowValues(int32_t y, int32_t x0, int32_t n, uint8_t* out);
    // One row of shadow and widget, ready to blend onto the target.
    void ComposeRow(const CImNav& widget, int32_t y, int32_t x0, int32_t n, uint32_t opacity, uint32_t* out);

    std::unique_ptr<CRLE8> m_pShadow;
    float m_rRadiusA = 7.0f;
    float m_rRadiusB = 7.0f;
    gCPoint m_ptOffsetA{8, 8};
    gCPoint m_ptOffsetB{8, 8};
    int32_t m_fDoB = 0;
    // Rows of the drawing, kept between calls: the quick shadow's two mask
    // rows m_nQuadRow and the one after it in quarter pixels, and a row between.
    std::vector<uint8_t> m_aValues, m_aQuad;
    int32_t m_nQuadRow = -1;
    std::vector<uint32_t> m_aRow;
};
