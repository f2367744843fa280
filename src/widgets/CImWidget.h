#pragma once
#include <cstdint>

#include "raster/CImage.h"
#include "raster/gCImageList.h"
#include "widgets/ImageRecord.h"
#include "widgets/TImageWidget.h"

// A widget that shows a 32-bit image: a standalone image or one frame of an
// image list. Without a given image it keeps an image of its own size
// filled with its client colour, which derived widgets draw into
// (MakeContents). Images are in device pixels: local pixel (x, y) shows
// image pixel (x, y), and an image smaller than the widget leaves the rest
// undrawn.
class CImWidget : public TImageWidget<CImage, gCImageList> {
public:
    // The chunks of an image widget record gathered before the image is loaded.
    class CImWidgetDataHolder : public CImageRecordHolder {};

    CImWidget() = default;

    uint32_t TypeID() const override;
    static CImWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CImWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    // Keeps the image at the widget's size; a resize refills it (MakeContents).
    int SizeChanged() override;
    int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) override;
    int OpaquePixel(gCPoint& point) override;
    // Opaque, or enclosed by opaque pixels along its row, column or a diagonal.
    int OpaquePixelArea(gCPoint& point) override;
    int GetAlpha(CImage8* mask) override;
    int EffectChanged(CWidgetEffectBase* effect, int redraw) override;
    int AdjustForScaleChange(float oldScale, int recalc) override;
    int SetFromResData(gCFile* file) override;

    // The widget's image becomes first moved toward second by the amount
    // (0..1), where all three overlap.
    virtual int LerpImage(CImage* first, CImage* second, float amount, int updateEffects, int redraw);
    virtual int LerpImage(int first, int second, float amount, int updateEffects, int redraw);
    int MakeContents() override;
    int ImageIndex() const override { return m_pImageList ? m_nImageIndex : 0; }

    int ParseResData(int code, gCMemFile* stream, CImWidgetDataHolder* holder);

protected:
    // The alpha of the image pixel (inside the image).
    uint32_t AlphaAt(int32_t x, int32_t y) const;
};
