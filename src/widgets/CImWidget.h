#pragma once
#include <cstdint>

#include "widgets/CCoWidget.h"
#include "widgets/ImageRecord.h"

class CImage;
class CImageBase;
class gCImageList;

// A widget that shows a 32-bit image: a standalone image or one frame of an
// image list. Without a given image it keeps an image of its own size
// filled with its client colour, which derived widgets draw into
// (MakeContents). Images are in device pixels: local pixel (x, y) shows
// image pixel (x, y), and an image smaller than the widget leaves the rest
// undrawn.
class CImWidget : public CCoWidget {
public:
    // The chunks of an image widget record gathered before the image is loaded.
    class CImWidgetDataHolder : public CImageRecordHolder {};

    CImWidget() = default;
    ~CImWidget() override;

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

    virtual int ResizeAroundImage(int redraw);
    // The widget owns the image from here on (it must not be the one held).
    virtual int SetImage(CImage* image, int resize, int redraw);
    virtual int SetImageList(gCImageList* list);
    virtual int SetImage(int index, int resize, int redraw);
    virtual int AdvanceFrame(int resize, int redraw);
    virtual int MakeContents();
    virtual int CompressImage();
    virtual int DecompressImage();
    // The widget's image becomes first moved toward second by the amount
    // (0..1), where all three overlap.
    virtual int LerpImage(CImage* first, CImage* second, float amount, int updateEffects, int redraw);
    virtual int LerpImage(int first, int second, float amount, int updateEffects, int redraw);
    virtual CImage* Image() { return m_pImage; }
    virtual int ImageIndex() const { return m_pImageList ? m_nImageIndex : 0; }
    virtual gCImageList* ImageList() const { return m_pImageList; }
    virtual int StretchImageOnSet() const { return m_fStretchImageOnSet; }
    virtual void SetStretchImageOnSet(int stretch) { m_fStretchImageOnSet = stretch; }
    virtual int Compressed() const;
    virtual int AlphaChanged(int redraw);

    int ParseResData(int code, gCMemFile* stream, CImWidgetDataHolder* holder);
    int SetUISizeForImage(CImageBase* image, int redraw);

protected:
    // Deletes the image unless it is pooled or a frame of the list.
    void ReleaseImage();
    void ReleaseList();
    bool IsListFrame(const CImage* image) const;
    // The alpha of the image pixel (inside the image).
    uint32_t AlphaAt(int32_t x, int32_t y) const;

    CImage* m_pImage = nullptr;
    gCImageList* m_pImageList = nullptr;
    int32_t m_nImageIndex = 0;
    int32_t m_fStretchImageOnSet = 0;
};
