// One undo or redo step: walking to the record, applying it by its kind,
// and the tail every step ends with; records made together (a layer added
// or decided for the action that follows) go back and forth as one step.
#include "documents/CHFMUndoManager.h"

#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "documents/CStrokeUnits.h"
#include "documents/CUndoRecordLayout.h"
#include "documents/CUndoRecordReader.h"
#include "documents/SUndoStepDone.h"
#include "raster/CRegion.h"

// Sets the step flag for the length of a step and puts back what it was, so
// that a step run inside another leaves the outer one flagged.
struct CHFMUndoManager::CStepGuard {
    explicit CStepGuard(int32_t& fFlag) : m_fFlag(fFlag), m_fWas(fFlag) { m_fFlag = 1; }
    ~CStepGuard() { m_fFlag = m_fWas; }
    // A copy would put the flag back a second time, perhaps after a later step had set it.
    CStepGuard(const CStepGuard&) = delete;
    CStepGuard& operator=(const CStepGuard&) = delete;
    int32_t& m_fFlag;
    int32_t m_fWas;
};

// Returns kErrHandled when there is nothing to step over, which RedoNextRecord counts as success.
// Once the record is loaded, the order is fixed: payload limit, notice, apply, tail.
int CHFMUndoManager::DoUndoRedo(int fUndo)
{
    if (!m_pCanvas)
        return kErrHandled;
    (void)CommitHideOperation(); // a failure leaves it pending, which undo takes back first
    m_nLastKind = -1;
    // Undo can go on from the start of the current file as long as an earlier file exists.
    if (fUndo ? !(m_nPosition >= 1 || m_nCurrentFile >= 1) : !CanRedo())
        return kErrHandled;
    CLayerManager& layers = m_pCanvas->LayerManager();
    if (!layers.LayerCount())
        return kErrHandled;
    if (!layers.Layer(layers.ActiveIndex()))
        layers.SetActiveLayer(0);
    CStepGuard guard(m_fStepFlag);
    (void)gCCmdTarget::SetBackboneData(kIdUndoStepBegins, this, 0);
    if (int rc = GetBuffer(fUndo))
        return rc;
    // The limit that PayloadLeft and ReadPayload keep to; it must be set before anything reads the
    // payload, PeekSecondUID included.
    m_nPayloadEnd = m_nRecordStart + CUndoBlockHeader::kBytes + m_Header.PayloadBytes();
    // Filled in before the record is applied, because applying moves the file position that
    // PeekSecondUID reads from, and may remove the layers concerned.
    const SUndoStepDone done{m_pCanvas, fUndo, m_Header.m_nKind, uint32_t(m_Header.m_nLayer), PeekSecondUID()};
    SStep step;
    const int rc = ApplyRecord(fUndo, step);
    if (rc == kErrNone)
        (void)gCCmdTarget::SetBackboneData(kIdUndoStepDone, &done, sizeof done);
    // An inner step has already run the tail for both records, so running it again here would
    // repeat its notices.
    if (step.m_fEnded)
        return rc;
    // The tail runs after a failed record too; the error is still returned.
    EndStep(fUndo);
    return rc;
}

// Chooses the handler by ranges of kinds, so a kind's number decides where it goes; what no range
// takes falls to ApplyDocumentRecord. The layer is looked up by its UID at this moment, as its
// index may have changed since the record was made.
int CHFMUndoManager::ApplyRecord(int fUndo, SStep& step)
{
    const int32_t nKind = m_Header.m_nKind;
    const int32_t nRef = m_pCanvas->LayerManager().LayerIndexByUID(uint32_t(m_Header.m_nLayer));
    if (nKind == kUndoPaint)
        return SwapStroke();
    if (nKind >= kUndoLayerAdded && nKind <= kUndoVisibleMerged)
        return ApplyLayerRecord(fUndo, nRef, step);
    if ((nKind >= kUndoGroupMerged && nKind <= kUndoGroupDeleted) || nKind == kUndoFlattened ||
        nKind == kUndoTransformed)
        return ApplyGroupRecord(fUndo, nRef, step);
    if (nKind >= kUndoAdjusted && nKind <= kUndoAdjustedWarp)
        return ApplyAdjusted(fUndo, nRef);
    if (nKind == kUndoSelection || nKind == kUndoSelectionNudge)
        return SwapSelection(fUndo);
    return ApplyDocumentRecord(fUndo);
}

int CHFMUndoManager::RedoNextRecord(SStep& step)
{
    // The record was made for the one after it: both are redone together,
    // and the inner step runs the tail.
    step.m_fEnded = true;
    (void)m_UndoFile.SetFilePos(m_nPosition);
    NotifyUndoState();
    const int rc = DoUndoRedo(0);
    // kErrHandled only says that the inner step had nothing to redo, which does not make this
    // record a failure.
    return rc == kErrHandled ? kErrNone : rc;
}

void CHFMUndoManager::EndStep(int fUndo)
{
    CLayerManager& layers = m_pCanvas->LayerManager();
    // A step can bring layers back under their recorded UIDs, so the whole list is reported again
    // after each one.
    for (int32_t i = 0; i < layers.LayerCount(); ++i)
        CLayerBase::NoteLoadedUID(layers.LayerUID(i));
    // Reading the payload has moved the file position; after a redo it is put back to the
    // history's own position.
    if (!fUndo)
        (void)m_UndoFile.SetFilePos(m_nPosition);
    NotifyUndoState();
    // This may run a whole further undo from inside this one, so it comes last, when the first
    // step's state has been announced.
    if (fUndo)
        (void)CheckForAutoUndoEvents();
}

void CHFMUndoManager::LayersChanged()
{
    gCRect all{0, 0, m_pCanvas->Width(), m_pCanvas->Height()};
    m_pCanvas->AddRenderInvalidationArea(all);
    (void)gCCmdTarget::SetBackboneData(kIdLayerListChanged, nullptr, 1);
}

// Looks at the record before the current position and undoes it as well if it was made
// automatically for the action just undone. A record that can't be read ends the search with
// kErrNone, since the user's own step is already done.
int CHFMUndoManager::CheckForAutoUndoEvents()
{
    CUndoBlockHeader header;
    int64_t nStart = 0;
    // A record has a header at each end, so a shorter stretch can't hold one and the search moves
    // to the earlier files.
    if (m_nPosition >= 2 * CUndoBlockHeader::kBytes) {
        if (CUndoRecordReader::ReadBefore(m_UndoFile, m_nPosition, header, nStart) != kErrNone)
            return kErrNone;
    } else {
        int32_t nFile = m_nCurrentFile - 1;
        // Files too short for a record are passed over: with current file 3 and file 2 empty, file
        // 1 is looked at.
        while (nFile >= 0 && FileEnd(nFile) < 2 * CUndoBlockHeader::kBytes)
            --nFile;
        gCFile earlier;
        if (nFile < 0 || earlier.Open(FileName(nFile), kOpenReadOnly) != kErrNone)
            return kErrNone;
        const int rc = CUndoRecordReader::ReadBefore(earlier, FileEnd(nFile), header, nStart);
        (void)earlier.Close(); // only read
        if (rc != kErrNone)
            return kErrNone;
    }
    if (header.m_nKind != kUndoLayerAutoAdded && header.m_nKind != kUndoLayerKindChange)
        return kErrNone;
    // That step's own tail makes this check again, so several such records in a row go back
    // together.
    return DoUndoRedo(1);
}

// Reads a UID ahead of the handler and puts the file position back, so the handler still finds the
// payload from its start. Gives 0 for kinds without such a UID and when it can't be read.
uint32_t CHFMUndoManager::PeekSecondUID()
{
    int64_t offset = -1;
    switch (m_Header.m_nKind) {
    case kUndoLayerAdded:
    case kUndoLayerAutoAdded:
    case kUndoLayerDeleted:
    case kUndoGroupAdded:
    case kUndoGroupMerged:
    case kUndoGroupDeleted:
        offset = 0;
        break;
    case kUndoLayerMerged:
        // A merge record has another 4-byte value first, so 8 bytes must be left for the read to
        // be allowed.
        offset = int64_t(sizeof(uint32_t));
        break;
    case kUndoLayerCopied:
        offset = int64_t(sizeof(SUndoLayerPair));
        break;
    default:
        return 0;
    }
    const int64_t at = m_UndoFile.GetFilePos();
    uint32_t uid = 0;
    if (PayloadLeft() < offset + int64_t(sizeof uid) || m_UndoFile.SetFilePos(at + offset) != kErrNone ||
        m_UndoFile.ReadBlock(&uid, int64_t(sizeof uid)) != kErrNone)
        uid = 0;
    (void)m_UndoFile.SetFilePos(at);
    return uid;
}

int64_t CHFMUndoManager::PayloadLeft()
{
    return m_nPayloadEnd - m_UndoFile.GetFilePos();
}

int CHFMUndoManager::ReadPayload(void* p, int64_t n)
{
    // Keeps a length taken from the file from running into the record's closing header or the next
    // record. A position past the end makes PayloadLeft negative, so even a length of 0 is
    // refused.
    if (n < 0 || n > PayloadLeft())
        return kErrFileReadWrite;
    return n ? m_UndoFile.ReadBlock(p, n) : kErrNone;
}

// Exchanges the stored cells with the layer's, so one call serves undo and redo and needs no
// direction. A layer that is gone, isn't paint or differs in size from the canvas is left alone
// without an error.
int CHFMUndoManager::SwapStroke()
{
    CLayerManager& layers = m_pCanvas->LayerManager();
    auto* pLayer = dynamic_cast<CLayer*>(layers.LayerByUID(uint32_t(m_Header.m_nLayer)));
    if (!pLayer || pLayer->LayerType() != CLayerBase::kPaint)
        return kErrNone;
    pLayer->m_fFreshLayer = 0;
    if (pLayer->Width() != m_pCanvas->Width() || pLayer->Height() != m_pCanvas->Height())
        return kErrNone;
    CPaintCellNav nav(&pLayer->m_Cells, nullptr);
    CRegion region;
    const int rc = CStrokeUnits::Swap(m_UndoFile, m_nRecordStart + CUndoBlockHeader::kBytes, m_Header.m_nSize, nav,
                                      region);
    // Tested apart from rc, so that whatever a failed swap did change is still redrawn.
    if (!region.IsEmpty()) {
        gCRect bounds = region.m_rcBounds;
        // The layer's effects follow the paint put back, and are drawn again
        // wherever they changed.
        gCRect effects{bounds.left - 1, bounds.top - 1, bounds.right + 1, bounds.bottom + 1};
        (void)pLayer->UpdateLayerEffects(effects, nullptr);
        m_pCanvas->AddRenderInvalidationArea(bounds);
        m_pCanvas->AddRenderInvalidationArea(effects);
    }
    return rc;
}
