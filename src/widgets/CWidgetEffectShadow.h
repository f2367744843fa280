#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/CMemBlock.h"
#include "base/CPixel.h"
#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CWidgetEffectBase.h"

class CImage8;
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

    // --- Drawing through the alpha of enclosing containers (layered shadows) ---
    // Draws the kept shape over rect at the opacity. With a matte that holds
    // pixels (its origin addressing owner-local pixels) rect is clipped to the
    // matte and the amount scaled by it. 0, or 5 when a lock fails.
    virtual int DoShadowRender(const gCRect& rect, CImage* target, uint32_t opacity, CImage8* matte);
    // While ids are listed the shadow draws only into the layered shadows
    // (between lists) of the ancestors with those resource ids, and only in
    // the drawing pass that they named. The array's code.
    int AddDestContainerID(uint32_t id, int redraw);
    // Removes every entry equal to id.
    void RemoveDestContainerID(uint32_t id, int redraw);
    int DestContainerCount() const { return m_anDestContainerID.GetSize(); }
    // The index is clamped into the list, which must not be empty.
    uint32_t DestContainerID(int index) const { return m_anDestContainerID[index]; }
    void SetInDestHierarchyPendingCycle(uint32_t cycle) { m_nPendingCycle = cycle; }
    // The owner's unblurred alpha, kept while destination ids are listed
    // (made from the owner's GetAlpha when missing); null otherwise.
    CRLE8* ParentAlpha();

protected:
    // The rectangles drawn for rect: itself, or its parts outside the
    // owner's rectangle when the widget is excluded.
    int DrawnRects(const gCRect& rect, gCRect* out) const;
    // The shadow values (0..255) of a row of owner-local pixels from the
    // shape; 0 where the shape does not reach.
    void ShapeRow(int32_t* out, int32_t x0, int32_t y, int32_t n) const;
    // Whether the profiles reach the n pixels of row y from x0.
    bool ProfileReaches(int32_t x0, int32_t y, int32_t n) const;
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
    // The matte from the widget's alpha as rebuilt (image null: its whole
    // rectangle), kept only while destination ids are listed. 0, or 5.
    int KeepMatte(const CImage* image);
    int MatteFrom(CImage8& alpha);
    // The values of row sy of a run-length image from column sx on; 0 outside it.
    static void ReadRLERow(CRLE8& rle, int32_t sx, int32_t sy, int32_t n, int32_t* out);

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
    uint32_t m_nPendingCycle = 0xFFFFFFFFu;
    std::unique_ptr<CRLE8> m_pAlphaMatte;
    gCArray<uint32_t> m_anDestContainerID;

private:
    // The shadow drawn into the between-list layered shadows of its destinations.
    int RenderIntoContainers(const gCRect& rect, CImage* image, uint32_t opacity);
};

template <class F>
int CWidgetEffectShadow::ForEachRow(const gCRect& rect, CImage* image, F f) const
{
    gCRect rects[4];
    const int count = DrawnRects(rect, rects);
    for (int k = 0; k < count; ++k) {
        CImNav nav(image, &rects[k]);
        if (!nav.m_fLocked)
            return kErrOutOfMemory;
        const int32_t x0 = nav.m_rcLock.left - image->Origin().x, y0 = nav.m_rcLock.top - image->Origin().y;
        std::vector<int32_t> values(static_cast<size_t>(nav.m_nWidth));
        for (int32_t row = 0; row < nav.m_nHeight; ++row)
            f(nav.Row(row), values.data(), x0, y0 + row, nav.m_nWidth);
    }
    return kErrNone;
}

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
