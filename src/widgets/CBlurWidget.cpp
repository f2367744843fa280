/*
 * Blurs the target image in place with the stored radius. The setters share ChangeSetting, so a
 * changed value invalidates the widget and the next RenderArea picks up the new radius.
 */
#include "widgets/CBlurWidget.h"

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "widgets/WidgetRects.h"

uint32_t CBlurWidget::TypeID() const
{
    return gFourCC("blwg");
}

CBlurWidget* CBlurWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CBlurWidget>(id, file, index, scale);
}

CBlurWidget* CBlurWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CBlurWidget>(name, file, index, scale);
}

// A rectangle that misses the target has nothing to blur; only a target
// that cannot be reached is a failure.
int CBlurWidget::RenderArea(const gCRect& rect, CImage* image, uint32_t opacity)
{
    // Opacity is only a switch here: 1 and 255 give the same blur, because the value is not passed
    // on.
    if (opacity == 0 || !image)
        return kErrNone;
    if (IsEmptyArea(IntersectRects(rect, DrawingArea(image->Origin(), image->Width(), image->Height()))))
        return kErrNone;
    CImNav nav(image, &rect);
    return CBlur::GaussianBlurRGB(nav, m_rBlurRadius) ? kErrNone : kErrOutOfMemory;
}

void CBlurWidget::SetBlurRadius(float radius, int redraw)
{
    ChangeSetting(m_rBlurRadius, radius, redraw);
}

void CBlurWidget::SetVariableWidthBlur(int variable, int redraw)
{
    // The cast gives both arguments the type int32_t, so that the template can deduce a single T.
    ChangeSetting(m_fVariableWidthBlur, int32_t(variable), redraw);
}
