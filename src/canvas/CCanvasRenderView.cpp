// The canvas on its widget, drawn by the screen updater from the canvas image.
#include "canvas/CCanvasRenderView.h"
#include "app/CCursorHost.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasSnap.h"
#include "canvas/CCanvasTracing.h"
#include "canvas/CSelectionMarqueeHost.h"
#include "canvas/CTextLayer.h"
#include "canvas/CXFormOverlayManager.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"

namespace {

// Null before there is a main window and when its backdrop is not a CWidget, so callers must test
// the result.
CWidget* MainBackdrop()
{
    return CAppBase::m_pMainWnd ? dynamic_cast<CWidget*>(CAppBase::m_pMainWnd->Backdrop()) : nullptr;
}

} // namespace

// The updater is a member and is given this object's address, so the view must stay where it was
// built and not be copied or moved.
CCanvasRenderView::CCanvasRenderView(CCanvas& canvas) : m_Canvas(canvas)
{
    m_Updater.SetCanvas(this);
}

// The widget is given a plain pointer to this object as its callback data, so the view must live
// as long as the widget can still paint through it.
void CCanvasRenderView::Attach(CWidget& widget)
{
    widget.SetRenderProc(&PaintProc, this);
    // The canvas covers what it draws, so nothing behind it need be drawn first.
    widget.SetOpaqueBlit(1);
}

// Without a widget nothing is done, not even marking the shadow. Otherwise the effect area is
// worked out from the new view before the repaint is requested, so that an immediate redraw
// already uses it.
void CCanvasRenderView::ViewChanged(int redraw)
{
    CWidget* widget = m_Canvas.CanvasWidget();
    if (!widget)
        return;
    // The drop shadow follows the canvas rectangle wherever it went and at
    // whatever size: the whole widget is repainted with it.
    m_Updater.MarkShadowStale();
    m_Updater.CalcCanvasEffectArea();
    // The selection's outline follows the view.
    if (CSelectionMarqueeHost* marquee = CCanvas::SelectionMarquee())
        (void)marquee->ViewChanged(m_Canvas);
    widget->InvalidateArea(gCRect{0, 0, widget->Width(), widget->Height()}, 0);
    if (redraw)
        widget->PassRedraw();
}

// Refills one shared record at each call and returns a reference to it. A caller that needs the
// earlier values after another call must copy them first.
const SCanvasView& CCanvasRenderView::View() const
{
    const CWidget* widget = m_Canvas.CanvasWidget();
    const gCRect& view = m_Canvas.ViewRect();
    const gCPoint origin = widget ? gCPoint{widget->Rect().left, widget->Rect().top} : gCPoint{0, 0};
    // While a layer transform is previewed, the display-scale image is shown.
    CImage* display = m_Canvas.DynamicDisplayImage();
    m_View.m_fDisplayScale = display != nullptr;
    m_View.m_pCanvasImage = display ? display : m_Canvas.CanvasImage();
    m_View.m_rScale = m_Canvas.Scale();
    m_View.m_rRotation = m_Canvas.Rotation();
    // The canvas keeps its view rectangle in the coordinates of the widget's own position, while
    // the updater works from the widget's corner. With the view's left at 120 and the widget's at
    // 20, the record holds 100.
    m_View.m_rcCanvas = gCRect{view.left - origin.x, view.top - origin.y, view.right - origin.x,
                               view.bottom - origin.y};
    m_View.m_fFlipH = m_Canvas.MirrorH();
    m_View.m_fFlipV = m_Canvas.MirrorV();
    m_View.m_ptWidgetSize = widget ? gCPoint{widget->Width(), widget->Height()} : gCPoint{0, 0};
    m_View.m_nCanvasType = m_Canvas.Type();
    // When the main backdrop is not a CBackdrop, the colour from an earlier call stays in the
    // record.
    if (const CBackdrop* backdrop = dynamic_cast<const CBackdrop*>(MainBackdrop()))
        m_View.m_pxBackdrop = backdrop->BackgroundColour();
    return m_View;
}

// Undoes the shift made in View: a left of 100 with the widget at 20 goes back as 120. Only the
// corner is used; the rectangle's width and height are ignored.
void CCanvasRenderView::SetCanvasRect(const gCRect& rc)
{
    const CWidget* widget = m_Canvas.CanvasWidget();
    const gCPoint origin = widget ? gCPoint{widget->Rect().left, widget->Rect().top} : gCPoint{0, 0};
    m_Canvas.SetVirtualCanvasPos(rc.left + origin.x, rc.top + origin.y, 0);
}

// Without a widget or a parent the size is 0 by 0, so callers must be ready for zero before
// dividing by it.
gCPoint CCanvasRenderView::ParentSize() const
{
    const CWidget* widget = m_Canvas.CanvasWidget();
    const CWidget* parent = widget ? widget->Parent() : nullptr;
    return parent ? gCPoint{parent->Width(), parent->Height()} : gCPoint{0, 0};
}

void CCanvasRenderView::InvalidateArea(const gCRect& rc)
{
    if (CWidget* widget = m_Canvas.CanvasWidget())
        widget->InvalidateArea(rc, 0);
}

// A nonzero window redraws the main window's backdrop; zero redraws the canvas widget alone.
void CCanvasRenderView::PassRedraw(int window)
{
    CWidget* widget = window ? MainBackdrop() : m_Canvas.CanvasWidget();
    if (widget)
        widget->PassRedraw();
}

void CCanvasRenderView::DirectBlit(const CRegion& region, gCPoint delta)
{
    if (CWidget* widget = m_Canvas.CanvasWidget())
        widget->DirectBlit(region, delta);
}

// The order of the calls is the stacking order, each one drawing over those before it. Their
// results are dropped, so an overlay that fails does not keep the later ones from being drawn.
void CCanvasRenderView::RenderViewOverlays(const gCRect& rc, CImage* pTarget)
{
    // The caret or the selection of the text being edited lies on the painting.
    if (auto* text = dynamic_cast<CTextLayer*>(m_Canvas.LayerManager().ActiveLayer()))
        (void)text->RenderSelection(rc, pTarget);
    if (CSelectionMarqueeHost* marquee = CCanvas::SelectionMarquee())
        (void)marquee->Render(m_Canvas, rc, pTarget);
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current())
        (void)overlay->RenderOverView(m_Canvas, rc, pTarget);
    (void)m_Canvas.Highlight().RenderHighlight(rc, pTarget);
    // The brush outline and the proxies lie over everything of the canvas.
    (void)CCursorHost::Get().RenderArea(rc, pTarget);
}

// The view is read again for each call, so the tracing is placed by the current scale and
// position. Without a tracing manager nothing is drawn.
void CCanvasRenderView::RenderTracingNoRotation(const gCRect& rc, CImNav& nav)
{
    if (const CCanvasTracing* tracing = m_Canvas.TracingManager())
        (void)tracing->RenderNoRotation(View(), rc, nav);
}

void CCanvasRenderView::RenderTracingWithRotation(const gCRect& rc, CImNav& nav)
{
    if (const CCanvasTracing* tracing = m_Canvas.TracingManager())
        (void)tracing->RenderWithRotation(View(), rc, nav);
}

void CCanvasRenderView::RenderGrid(const gCRect& rc, CImNav& nav)
{
    if (CCanvasSnap* snap = m_Canvas.Snap())
        snap->RenderGrid(View(), rc, nav);
}

void CCanvasRenderView::RenderGuides(const gCRect& rc, CImNav& nav)
{
    if (CCanvasSnap* snap = m_Canvas.Snap())
        snap->RenderGuides(View(), rc, nav);
}

// The user pointer must be the one given in Attach, since the cast can't check it. The updater's
// result goes back to the widget unchanged.
int CCanvasRenderView::PaintProc(void* user, CWidget*, const gCRect& area, CImage* target, uint32_t)
{
    return static_cast<CCanvasRenderView*>(user)->m_Updater.CanvasRenderProc(area, target);
}
