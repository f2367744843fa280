#pragma once
#include <cstdint>

#include "raster/CRegion.h"
#include "widgets/CCoWidget.h"

// A colour widget painted in two colours: rectangles that the owner adds
// are painted in the region colour (transparent: holes that frame what lies
// behind), the rest of the client area in the client colour.
class CFrameWidget : public CCoWidget {
public:
    CFrameWidget() = default;
    ~CFrameWidget() override = default;

    uint32_t TypeID() const override;
    static CFrameWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CFrameWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) override;
    // The rest becomes the whole client area; the added rectangles are
    // forgotten, or cut out of it again without auto-clear.
    int SizeChanged() override;
    int SetFromResData(gCFile* file) override;
    int ParseResData(int code, gCMemFile* stream, CWidgetDataHolder* holder);

    virtual int SetRegionColour(CPixel colour, int redraw);
    virtual CPixel GetRegionColour() const { return m_pxRegionColour; }
    virtual void SetAutoClearOnSize(int autoClear) { m_fAutoClearOnSize = autoClear; }
    // Rectangles in local pixels: 0 or the region's code.
    virtual int AddRect(const gCRect& rect, int redraw);
    virtual int RemoveRect(const gCRect& rect, int redraw);
    virtual int ClearAll(int redraw);

private:
    // Moves the rectangle from one region to the other.
    int MoveRect(const gCRect& rect, CRegion& from, CRegion& to, int redraw);
    int PaintRegion(const CRegion& region, const gCRect& area, CImage* image, CPixel colour);

    CPixel m_pxRegionColour{0xFF000000};
    CRegion m_rgnRects;
    CRegion m_rgnRest;
    int32_t m_fAutoClearOnSize = 1;
};
