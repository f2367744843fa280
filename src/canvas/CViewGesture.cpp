/*
 * Holds the pointer and the canvas's dragging flag for the object's lifetime. Construction takes
 * them, Begin marks that the view really starts to change, and destruction closes only what was
 * opened.
 */
#include "canvas/CViewGesture.h"
#include "app/CCursorHost.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"

CViewGesture::CViewGesture(CCanvas& canvas, bool hideCursor) : m_Canvas(canvas)
{
    m_Canvas.SetViewDragging(1);
    CWidget* widget = m_Canvas.CanvasWidget();
    // No outline is drawn while the view moves.
    CCursorHost::Get().Rollover(widget, nullptr, 1);
    m_pBackdrop = widget ? widget->Backdrop() : nullptr;
    // A refused modal request clears the pointer, so the destructor does not end a modal state it
    // never got.
    if (m_pBackdrop && m_pBackdrop->DoModal(widget) != kErrNone)
        m_pBackdrop = nullptr;
    if (hideCursor)
        m_HideCursor.emplace();
}

CViewGesture::~CViewGesture()
{
    // A gesture that never began has no announcement to close and nothing to show again.
    if (m_fBegun) {
        if (CWidget* widget = m_Canvas.CanvasWidget())
            widget->InvalidateClient(1);
        (void)gCCmdTarget::SetBackboneData(int(kCanvasViewChange), &m_Canvas, 1);
        m_Canvas.CanvasGeometryChanged();
    }
    if (m_pBackdrop)
        m_pBackdrop->EndModal();
    m_Canvas.SetViewDragging(0);
}

void CViewGesture::Begin()
{
    if (m_fBegun)
        return;
    m_fBegun = true;
    (void)gCCmdTarget::SetBackboneData(int(kCanvasViewChange), &m_Canvas, 0);
}
