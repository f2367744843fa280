#pragma once
#include <cstdint>

#include "raster/CImage8.h"
#include "raster/gCImageList.h"
#include "widgets/ImageRecord.h"
#include "widgets/TImageWidget.h"

// An 8-bit mask shown in the client colour: each mask value is the
// coverage of the colour at that pixel. The mask is a standalone image, a
// frame of an 8-bit image list, or a blank mask kept at the widget's size;
// a mask smaller than the widget is read only where it has pixels.
class CMaskWidget : public TImageWidget<CImage8, gCImageList8> {
public:
    // The chunks of a mask widget record gathered before the mask is loaded.
    class CMaskWidgetDataHolder : public CImageRecordHolder {};

    CMaskWidget() = default;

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

    virtual int SetImageByID(int id, int resize, int redraw);
    int MakeContents() override;
    int ImageIndex() const override;

    int ParseResData(int code, gCMemFile* stream, CMaskWidgetDataHolder* holder);

protected:
    // Mask values of row y from column x0 (inside the mask).
    void ReadRow(int32_t x0, int32_t y, int32_t n, uint8_t* out) const;
};
