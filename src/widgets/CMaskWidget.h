#pragma once
#include <cstdint>

#include "widgets/CCoWidget.h"
#include "widgets/ImageRecord.h"

class CImage8;
class CImageBase;
class gCImageList8;

// An 8-bit mask shown in the client colour: each mask value is the
// coverage of the colour at that pixel. The mask is a standalone image, a
// frame of an 8-bit image list, or a blank mask kept at the widget's size;
// a mask smaller than the widget is read only where it has pixels.
class CMaskWidget : public CCoWidget {
public:
    // The chunks of a mask widget record gathered before the mask is loaded.
    class CMaskWidgetDataHolder : public CImageRecordHolder {};

    CMaskWidget() = default;
    ~CMaskWidget() override;

    uint32_t TypeID() const override;
    static CMaskWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CMaskWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) override;
    int OpaquePixel(gCPoint& point) override;
    int GetAlpha(CImage8* mask) override;
    int EffectChanged(CWidgetEffectBase* effect, int redraw) override;
    int AdjustForScaleChange(float oldScale, int recalc) override;
    int SizeChanged() override;
    int SetFromResData(gCFile* file) override;

    virtual int ResizeAroundImage(int redraw);
    virtual int SetImage(CImage8* image, int resize, int redraw);
    virtual int SetImageList(gCImageList8* list);
    virtual int SetImage(int index, int resize, int redraw);
    virtual int SetImageByID(int id, int resize, int redraw);
    virtual int AdvanceFrame(int resize, int redraw);
    virtual int MakeContents();
    virtual int CompressImage();
    virtual int DecompressImage();
    virtual CImage8* Image() { return m_pImage; }
    virtual int ImageIndex() const;
    virtual gCImageList8* ImageList() const { return m_pImageList; }
    virtual int StretchImageOnSet() const { return m_fStretchImageOnSet; }
    virtual void SetStretchImageOnSet(int stretch) { m_fStretchImageOnSet = stretch; }
    virtual int Compressed() const;
    virtual int AlphaChanged(int redraw);

    int ParseResData(int code, gCMemFile* stream, CMaskWidgetDataHolder* holder);
    int SetUISizeForImage(CImageBase* image, int redraw);

protected:
    void ReleaseImage();
    void ReleaseList();
    bool IsListFrame(const CImage8* image) const;
    // Mask values of row y from column x0 (inside the mask).
    void ReadRow(int32_t x0, int32_t y, int32_t n, uint8_t* out) const;

    CImage8* m_pImage = nullptr;
    gCImageList8* m_pImageList = nullptr;
    int32_t m_fStretchImageOnSet = 0;
};
