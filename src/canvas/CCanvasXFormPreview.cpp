// The live preview of a layer transform: the display tiles the transformed
// layers cover before and after a change are drawn again through the
// renderer's dynamic transform, and the cells stay as they are.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasDynamicSource.h"
#include "canvas/CCanvasRenderView.h"
#include "cells/CPV3Renderer.h"
#include "raster/CRegion.h"
#include "widgets/CWidget.h"

int CCanvas::PreviewTransform(int32_t index, const std::function<void(CDynamicTransformInfo&)>& change)
{
    if (!m_pRenderer || !m_pCanvasWidget)
        return kErrNone;
    CDynamicRenderer& dynamic = m_pRenderer->m_DynamicRenderer;
    CRegion region;
    if (const int rc = GetDynamicTilesDisplayCoarse(region, index, m_pRenderer))
        return rc;
    change(dynamic.m_Transform);
    if (const int rc = GetDynamicTilesDisplayCoarse(region, index, m_pRenderer))
        return rc;
    if (!m_pDynamicImage)
        m_pDynamicImage = std::make_unique<CImage>();
    const gCPoint size = RenderView().View().m_ptWidgetSize;
    // The display image shows the whole view while the preview runs, so its
    // first frame is drawn whole.
    if (dynamic.m_nDynamicLayer == -2 || m_pDynamicImage->Width() != size.x || m_pDynamicImage->Height() != size.y) {
        region.Reset();
        (void)region.AddRect(gCRect{0, 0, size.x, size.y});
    }
    const CCanvasDynamicSource source(*this);
    if (const int rc = dynamic.DynamicRenderFastNasty(m_pDynamicImage.get(), source, region, index,
                                                      dynamic.m_fWholeLayer, -1, m_LayerManager.LayerCount() - 1))
        return rc;
    gCArray<gCRect> rects;
    (void)region.GetRects(rects);
    for (int i = 0; i < rects.GetSize(); ++i)
        m_pCanvasWidget->InvalidateArea(rects[i], 0);
    return kErrNone;
}

CImage* CCanvas::DynamicDisplayImage() const
{
    const bool fShown = m_pRenderer && m_pRenderer->m_DynamicRenderer.m_nDynamicLayer != -2;
    return fShown ? m_pDynamicImage.get() : nullptr;
}
