// The canvas's life: construction and the undo hooks that reach
// whoever records its strokes.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderSource.h"
#include "canvas/CCanvasTracing.h"
#include "canvas/CCanvasRenderView.h"
#include "canvas/CCanvasUndo.h"
#include "raster/CImage16.h"

CCanvas::CCanvas()
{
    // The highlight keeps a pointer back to this canvas, which stays valid because a canvas cannot
    // be copied.
    m_Highlight.SetCanvas(this);
    m_Highlight.SetGaussTable(CCanvasHighlightOverlayManager::FalloffTable());
}

// Defined here, where the classes the header only declares are complete, as the unique_ptr members
// need to delete them.
CCanvas::~CCanvas() = default;

void CCanvas::SetTracingManager(std::unique_ptr<CCanvasTracing> manager)
{
    // The previous manager is destroyed here, so pointers from TracingManager() go stale.
    m_pTracingManager = std::move(manager);
}

int CCanvas::StartProtect(int kind)
{
    return m_pUndo ? m_pUndo->StartProtect(kind) : kErrNone;
}

int CCanvas::EndProtect()
{
    return m_pUndo ? m_pUndo->EndProtect() : kErrNone;
}

int CCanvas::ProtectArea(CLayerNavs* navs, const gCRect& area)
{
    return m_pUndo ? m_pUndo->ProtectArea(navs, area) : kErrNone;
}

int CCanvas::RestoreLayerDataFromStrokeBuffer(CLayerNavs* navs, CRegion& region)
{
    // Without undo this reports success though nothing was restored.
    return m_pUndo ? m_pUndo->RestoreLayerDataFromStrokeBuffer(navs, region) : kErrNone;
}
