/*
 * Keeps the client area as two regions, the owner's rectangles and the rest, and paints each in
 * its own colour. Adding or removing a rectangle moves it between the regions through MoveRect,
 * and a size change rebuilds the rest from the new width and height. RenderArea clips both regions
 * to the requested area. Keeping them disjoint matters, because a translucent colour would
 * otherwise blend over pixels already painted in the other one.
 */
#include "widgets/CFrameWidget.h"

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "raster/CImNav.h"
#include "widgets/CCoWidgetRecord.h"
#include "widgets/WidgetRects.h"

uint32_t CFrameWidget::TypeID() const
{
    return gFourCC("fmwg");
}

CFrameWidget* CFrameWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CFrameWidget>(id, file, index, scale);
}

CFrameWidget* CFrameWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CFrameWidget>(name, file, index, scale);
}

int CFrameWidget::SetRegionColour(CPixel colour, int redraw)
{
    m_pxRegionColour = colour;
    InvalidateClient(redraw);
    return kErrNone;
}

// Codes from the regions are returned unchanged, and the area is invalidated only after both
// updates have worked.
int CFrameWidget::MoveRect(const gCRect& rect, CRegion& from, CRegion& to, int redraw)
{
    if (const int rc = from.RemoveRect(rect))
        return rc;
    if (const int rc = to.AddRect(rect))
        return rc;
    InvalidateArea(rect, redraw);
    return kErrNone;
}

int CFrameWidget::AddRect(const gCRect& rect, int redraw)
{
    return MoveRect(rect, m_rgnRest, m_rgnRects, redraw);
}

int CFrameWidget::RemoveRect(const gCRect& rect, int redraw)
{
    return MoveRect(rect, m_rgnRects, m_rgnRest, redraw);
}

int CFrameWidget::ClearAll(int redraw)
{
    m_rgnRest.Reset();
    const int rc = m_rgnRest.AddRect(gCRect{0, 0, Width(), Height()});
    // The owner's rectangles are dropped only once the rest covers the whole client area, so a
    // failure here does not lose them.
    if (rc == kErrNone) {
        m_rgnRects.Reset();
        InvalidateClient(redraw);
    }
    return rc;
}

int CFrameWidget::SizeChanged()
{
    m_rgnRest.Reset();
    if (const int rc = m_rgnRest.AddRect(gCRect{0, 0, Width(), Height()}))
        return rc;
    if (m_fAutoClearOnSize) {
        m_rgnRects.Reset();
        return kErrNone;
    }
    // Without auto-clear the kept rectangles are cut out again: in a 100 x 50 client area, a 20 x
    // 10 rectangle inside it leaves the rest with 4800 pixels.
    return m_rgnRest.Subtract(m_rgnRects);
}

int CFrameWidget::PaintRegion(const CRegion& region, const gCRect& area, CImage* image, CPixel colour)
{
    gCArray<gCRect> rects;
    if (const int rc = region.GetRects(rects))
        return rc;
    for (int i = 0; i < rects.GetSize(); ++i) {
        const gCRect part = IntersectRects(rects[i], area);
        // Rectangles that miss the drawn area are skipped before an image lock is attempted.
        if (IsEmptyArea(part))
            continue;
        // Each part gets a lock of its own; if one fails, the parts already painted stay in the
        // image.
        CImNav nav(image, &part);
        if (!nav.m_fLocked)
            return kErrOutOfMemory;
        PaintRect(nav, colour);
    }
    return kErrNone;
}

int CFrameWidget::RenderArea(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (opacity == 0)
        return kErrNone;
    const CPixel client = DrawingColour(m_pxClientColour, opacity, OpaqueBlit());
    const CPixel region = DrawingColour(m_pxRegionColour, opacity, OpaqueBlit());
    // Blending a colour with alpha 0 would change nothing, so the rest is skipped. With the
    // opaque-blit flag DrawingColour returns alpha 255, and the rest is always painted.
    if (client.Alpha() > 0)
        if (const int rc = PaintRegion(m_rgnRest, rect, image, client))
            return rc;
    return PaintRegion(m_rgnRects, rect, image, region);
}

int CFrameWidget::SetFromResData(gCFile* file)
{
    // The lambda calls this class's reader, so 'frcl' is recognised before the chunk reaches
    // CCoWidget.
    return ReadRecord(file, [this](int code, gCMemFile* stream, CWidgetDataHolder* holder) {
        return ParseResData(code, stream, holder);
    });
}

int CFrameWidget::ParseResData(int code, gCMemFile* stream, CWidgetDataHolder* holder)
{
    // Other codes go on to CCoWidget for the client colour and the effects, and from there to the
    // base widget.
    if (uint32_t(code) != gFourCC("frcl"))
        return CCoWidget::ParseResData(code, stream, holder);
    int32_t n = 0;
    if (const int rc = stream->ReadInt32(n))
        return CWidgetRecord::Fail(rc, u"FrameWidget frcl.");
    m_pxRegionColour = CPixel(uint32_t(n));
    return kErrNone;
}
