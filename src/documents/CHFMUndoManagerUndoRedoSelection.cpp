// Undo and redo of a selection change: the record's mask blocks and the
// mask trade places, the has-selection flag goes back to what it was on the
// record's side, and the marquee is found again.
#include "documents/CHFMUndoManager.h"

#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "documents/CSelectionUnits.h"
#include "raster/CImage16.h"
#include "tools/CSelectionUtils.h"
#include "widgets/CWidget.h"

namespace {

// The marquee follows the restored mask; without a selection it shows nothing.
int ShowRestoredSelection(CCanvas& canvas)
{
    CHFMBackdrop* backdrop = CSelectionUtils::BackdropOf(&canvas);
    const int rc = CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, backdrop);
    if (backdrop && !canvas.m_fHasSelectionMask) {
        backdrop->SetMarqueeBounds(gCRect{});
        backdrop->SetMarqueeShown(1);
    }
    if (CWidget* widget = canvas.CanvasWidget())
        widget->InvalidateClient(0);
    return rc;
}

} // namespace

int CHFMUndoManager::SwapSelection(int fUndo)
{
    CImage16* pMask = m_pCanvas->MaskImage();
    if (!pMask || !pMask->IsValid())
        return kErrInvalidObject;
    const int rc =
        CSelectionUnits::Swap(m_UndoFile, m_nRecordStart + CUndoBlockHeader::kBytes, m_Header.m_nSize, *pMask);
    // The flag as it was before the change for undo, after it for redo.
    m_pCanvas->SetHasSelectionMask((fUndo ? m_Header.m_nLayer : m_Header.m_nValue) != 0 ? 1 : 0);
    const int rcShow = ShowRestoredSelection(*m_pCanvas);
    return rc ? rc : rcShow;
}
