/*
 * Answers the dynamic renderer's questions about size, zoom, rotation and placement by reading the
 * canvas's current view at each call; it holds the canvas by reference, so the canvas must outlive
 * it.
 */
#include "canvas/CCanvasDynamicSource.h"

#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderSource.h"
#include "canvas/CCanvasRenderView.h"

CCanvasDynamicSource::CCanvasDynamicSource(CCanvas& canvas)
    : CDynamicCanvasSource(canvas.RenderSource()), m_Canvas(canvas)
{
}

gCPoint CCanvasDynamicSource::DisplaySize() const { return m_Canvas.RenderView().View().m_ptWidgetSize; }

double CCanvasDynamicSource::Zoom() const { return m_Canvas.Scale(); }

float CCanvasDynamicSource::ViewRotation() const { return m_Canvas.Rotation(); }

gCRect CCanvasDynamicSource::CanvasRect() const { return m_Canvas.RenderView().View().m_rcCanvas; }
