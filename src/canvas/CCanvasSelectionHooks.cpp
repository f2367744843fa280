// What the selection's operations ask of the canvas beyond its mask, and
// where the canvas hands the selection's messages, view changes, heartbeats
// and drawing to whoever serves them (heartbeats also to the edited text,
// the highlighted spot and the transform overlay).
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CSelectionMarqueeHost.h"
#include "canvas/CTextLayer.h"
#include "canvas/CXFormOverlayManager.h"

CSelectionMarqueeHost* CCanvas::m_pSelectionMarquee = nullptr;

int32_t CCanvas::LastUndoKind() const
{
    return m_pUndo ? m_pUndo->LastRecordKind() : -1;
}

int CCanvas::CanvasHeartbeat(void* user, CWidget*)
{
    auto* canvas = static_cast<CCanvas*>(user);
    if (!canvas || canvas->m_fStrokeInProgress || canvas->m_fViewDragging)
        return kErrNone;
    // The caret of the text being edited blinks.
    if (auto* text = dynamic_cast<CTextLayer*>(canvas->m_LayerManager.ActiveLayer()))
        (void)text->HeartbeatProc();
    // The ants' moving is no failure of the heartbeat.
    if (m_pSelectionMarquee)
        (void)m_pSelectionMarquee->Heartbeat(*canvas);
    // The highlighted spot fades in and out.
    (void)canvas->m_Highlight.Heartbeat();
    // The transform overlay's outline brightens once its object stops changing.
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current())
        (void)overlay->ViewHeartbeat(*canvas);
    return kErrNone;
}
