/*
 * Freezes the picture drawn beneath a widget into the widget's own image. GoStatic raises
 * m_fCapturing and has the backdrop composite the widget's rectangle; during that pass RenderArea
 * calls Capture, which copies the pixels drawn so far. Afterwards m_fStatic makes RenderArea draw
 * the stored image, until UnStatic clears it.
 */
#include "widgets/CStaticWidget.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "raster/CImNav.h"
#include "widgets/CBackdrop.h"
#include "widgets/WidgetRects.h"

uint32_t CStaticWidget::TypeID() const
{
    return gFourCC("stwg");
}

CStaticWidget* CStaticWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CStaticWidget>(id, file, index, scale);
}

CStaticWidget* CStaticWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CStaticWidget>(name, file, index, scale);
}

int CStaticWidget::GoStatic()
{
    // Lowers the flag on every way out, failures included.
    struct SCapturing {
        int32_t& flag;
        ~SCapturing() { flag = 0; }
    } capturing{m_fCapturing};
    m_fCapturing = 1;
    CWidget* parent = Parent();
    // Without a parent or a backdrop nothing is captured and m_fStatic stays as it was, although
    // the result is kErrNone.
    if (!parent)
        return kErrNone;
    gCRect rect = Rect();
    parent->LocalToBackdrop(rect);
    CBackdrop* backdrop = Backdrop();
    if (!backdrop)
        return kErrNone;
    if (const int rc = backdrop->PassPreRenderNotification(rect, backdrop->BackBufferImage(), 255))
        return rc;
    if (const int rc = backdrop->CompositeArea(rect))
        return rc;
    // Set only after the pass, since RenderArea tests m_fStatic first and would draw the stored
    // image instead of capturing.
    SetOpaqueBlit(1);
    m_fStatic = 1;
    return kErrNone;
}

void CStaticWidget::UnStatic()
{
    SetOpaqueBlit(0);
    m_fStatic = 0;
    m_fCapturing = 0;
}

int CStaticWidget::RenderArea(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (m_fStatic)
        return CImWidget::RenderArea(rect, image, opacity);
    return m_fCapturing ? Capture(rect, image) : kErrNone;
}

// Only the part that both the target and the own image hold moves.
int CStaticWidget::Capture(const gCRect& rect, CImage* image)
{
    if (!m_pImage || !image)
        return kErrNone;
    const gCRect both = IntersectRects(IntersectRects(rect, DrawingArea(image->Origin(), image->Width(), image->Height())),
                                       DrawingArea(m_pImage->Origin(), m_pImage->Width(), m_pImage->Height()));
    if (IsEmptyArea(both))
        return kErrNone;
    // Both views get the same rectangle, so the row count and width of one serve for the other in
    // the copy.
    CImNav from(image, &both), own(m_pImage, &both);
    if (!from.m_fLocked || !own.m_fLocked)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < own.m_nHeight; ++y)
        std::copy(from.Row(y), from.Row(y) + own.m_nWidth, own.Row(y));
    return kErrNone;
}
