// Undo and redo of the records of single layers. I (nRef) is the index of
// the layer the record's header names, -1 when there is none; records of
// added and deleted layers name the layer below the one they concern.
#include "documents/CHFMUndoManager.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "cells/CDynamicTransformInfo.h"
#include "documents/CUndoRecordLayout.h"

namespace {

// The kinds whose saved records carry a layer block to restore. Callers pass what Layer() returned
// without testing it first, since a null pointer is simply not content.
bool IsContent(const CLayerBase* pLayer)
{
    const int32_t nKind = pLayer ? pLayer->LayerType() : -1;
    return nKind == CLayerBase::kPaint || nKind == CLayerBase::kText || nKind == CLayerBase::kSticker;
}

// Both the open and the closed form of a group's start marker count, so moving or copying a group
// takes the same path whether or not it is folded.
bool IsGroupStart(const CLayerBase* pLayer)
{
    return pLayer && (pLayer->LayerType() == CLayerBase::kGroupOpen || pLayer->LayerType() == CLayerBase::kGroupClosed);
}

// The kind a new layer for a record's value takes: an undecided layer is a
// paint layer until a tool decides.
int32_t KindToAdd(int32_t nValue)
{
    return nValue == kUndoKindUndecided ? int32_t(CLayerBase::kPaint) : nValue;
}

} // namespace

// Sends the record in m_Header to the handler for its kind. Only the handlers that may run on into
// the following record during redo are given step. An unknown kind returns an error before any
// layer is touched.
int CHFMUndoManager::ApplyLayerRecord(int fUndo, int32_t nRef, SStep& step)
{
    switch (m_Header.m_nKind) {
    case kUndoLayerAdded:
    case kUndoLayerAutoAdded:
        return ApplyAdded(fUndo, nRef, step);
    case kUndoLayerAddedComplex:
        return ApplyAddedComplex(fUndo, nRef);
    case kUndoLayerCleared:
        return ApplyCleared(fUndo, nRef);
    case kUndoLayerDeleted:
        return ApplyDeleted(fUndo, nRef);
    case kUndoLayerMoved:
        return ApplyMoved(fUndo, nRef);
    case kUndoLayerMerged:
        return ApplyMerged(fUndo, nRef);
    case kUndoLayerCopied:
        return ApplyCopied(fUndo, nRef);
    case kUndoLayerTransformed:
        return ApplyTransformed(fUndo, nRef);
    case kUndoLayerKindChange:
        return ApplyKindChange(fUndo, nRef, step);
    case kUndoLayerProperties:
        // Takes no direction: the stored and the current properties are exchanged, which is the
        // same operation for undo and redo.
        return ApplyProperties();
    case kUndoLayerToPaint:
        return ApplyToPaint(fUndo, nRef);
    case kUndoVisibleMerged:
        return ApplyVisibleMerged(fUndo, nRef);
    default:
        return kErrNotImplemented;
    }
}

int CHFMUndoManager::InsertRestoredLayer(int32_t nIndex, int fSend)
{
    // The kind is found before a layer is added, so a block that cannot be read leaves the layer
    // stack as it was.
    const int32_t nKind = GetRestoreLayerType(m_UndoFile, 1);
    if (nKind < 0 || nKind == kUndoKindUnknown)
        return kErrFileReadWrite;
    CLayerManager& layers = m_pCanvas->LayerManager();
    // An index equal to the layer count is valid and puts the layer on top: with 3 layers, 5
    // becomes 3 and -1 becomes 0.
    nIndex = std::clamp(nIndex, 0, layers.LayerCount());
    if (int rc = layers.AddLayerNoUndo(nIndex, nKind))
        return rc;
    return BlockRestoreLayer(layers.Layer(nIndex), m_UndoFile, nullptr, fSend);
}

// Takes an added layer away again, unless it is the only one: that one is
// kept, and the redo that follows only makes it active.
static int DeleteAddedLayer(CLayerManager& layers, uint32_t nUID, int32_t& fKept, bool& fChanged)
{
    if (layers.LayerCount() < 2) {
        fKept = 1;
        return kErrNone;
    }
    // The layer is found by UID rather than by the record's index. When it is gone, fKept and
    // fChanged stay as the caller had them.
    const int32_t nIndex = layers.LayerIndexByUID(nUID);
    if (nIndex < 0)
        return kErrNone;
    layers.DeleteLayerNoUndo(nIndex);
    layers.FindClosestPaintLayer(layers.ActiveIndex(), 0);
    // Tells the step in the other direction that it has to create the layer again, not just
    // activate it.
    fKept = 0;
    fChanged = true;
    return kErrNone;
}

// Undo deletes the layer with the recorded UID; redo adds an empty one above nRef. m_fKeptLayer
// links the two: undo sets it when it had to leave the only layer in place, and redo then adds
// nothing.
int CHFMUndoManager::ApplyAdded(int fUndo, int32_t nRef, SStep& step)
{
    uint32_t nUID = 0;
    if (int rc = ReadPayload(nUID))
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    bool fChanged = false;
    if (fUndo) {
        const int rc = DeleteAddedLayer(layers, nUID, m_fKeptLayer, fChanged);
        if (fChanged)
            LayersChanged();
        return rc;
    }
    if (!m_fKeptLayer) {
        // nRef is the layer below, so the new one goes one higher: 2 gives 3, and -1, no layer
        // below, gives 0, the bottom.
        const int32_t nAt = std::clamp(nRef + 1, 0, layers.LayerCount());
        if (int rc = layers.AddLayerNoUndo(nAt, KindToAdd(m_Header.m_nValue)))
            return rc;
        layers.SetActiveLayer(nAt);
        // The new layer must take the recorded UID again, because the next undo looks for it by
        // that UID.
        layers.SetLayerUID(nAt, nUID);
        layers.Layer(nAt)->m_fFreshLayer = m_Header.m_nValue == kUndoKindUndecided;
    } else {
        layers.SetActiveLayerByUID(nUID);
    }
    m_fKeptLayer = 0;
    LayersChanged();
    // An automatically added layer belongs with the record after it, so redo carries on into that
    // one within the same step.
    return m_Header.m_nKind == kUndoLayerAutoAdded ? RedoNextRecord(step) : kErrNone;
}

// Like ApplyAdded, but redo also fills the new layer from the block saved in the record.
int CHFMUndoManager::ApplyAddedComplex(int fUndo, int32_t nRef)
{
    uint32_t nUID = 0;
    if (int rc = ReadPayload(nUID))
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    // Redo always reports a change; undo reports one only if DeleteAddedLayer really removed a
    // layer.
    bool fChanged = true;
    int rc = kErrNone;
    if (fUndo) {
        fChanged = false;
        rc = DeleteAddedLayer(layers, nUID, m_fKeptLayer, fChanged);
    } else if (!m_fKeptLayer) {
        const int32_t nAt = std::clamp(nRef + 1, 0, layers.LayerCount());
        rc = layers.AddLayerNoUndo(nAt, KindToAdd(m_Header.m_nValue));
        // Group markers have no block in the record, so only content layers are restored from it.
        if (!rc && IsContent(layers.Layer(nAt)))
            rc = BlockRestoreLayer(layers.Layer(nAt), m_UndoFile, nullptr, 1);
        layers.SetActiveLayer(nAt);
    } else {
        layers.SetActiveLayer(nRef + 1);
    }
    if (!fUndo)
        m_fKeptLayer = 0;
    if (fChanged)
        LayersChanged();
    return rc;
}

// m_nValue holds the kind the layer had before the clear and so decides between replacing the
// layer and refilling it. The layer at nRef is looked up again at the end, because pLayer may have
// been replaced by then.
int CHFMUndoManager::ApplyCleared(int fUndo, int32_t nRef)
{
    CLayerManager& layers = m_pCanvas->LayerManager();
    CLayerBase* pLayer = layers.Layer(nRef);
    if (!IsContent(pLayer))
        return kErrNone;
    // A cleared text or sticker layer became a paint layer: undo puts the
    // saved layer back in its place, redo replaces it again.
    const bool fReplaced = m_Header.m_nValue == CLayerBase::kText || m_Header.m_nValue == CLayerBase::kSticker;
    int rc = kErrNone;
    if (fUndo && fReplaced) {
        rc = InsertRestoredLayer(nRef, 1);
        if (!rc) {
            // The restored layer went in at nRef and pushed the cleared one up, so with nRef 2 the
            // one to delete is now at 3.
            layers.DeleteLayerNoUndo(nRef + 1);
            // Until they have classes of their own, text and sticker
            // layers are saved as paint layers of that type.
            layers.Layer(nRef)->m_nLayerType = m_Header.m_nValue;
        }
    } else if (fUndo) {
        rc = BlockRestoreLayer(pLayer, m_UndoFile, nullptr, 1);
    } else if (fReplaced) {
        rc = layers.ReplaceLayerWithType(nRef, CLayerBase::kPaint);
    } else if (auto* pPaint = dynamic_cast<CLayer*>(pLayer)) {
        rc = pPaint->Clear();
    }
    // The clear left a fresh layer; undo gives back whether it was one.
    if (CLayerBase* pNow = layers.Layer(nRef))
        pNow->m_fFreshLayer = fUndo ? m_Header.m_nValue == kUndoKindUndecided : 1;
    LayersChanged();
    return rc;
}

// The mirror image of ApplyAddedComplex: here redo deletes and may set m_fKeptLayer, and undo
// brings the layer back and resets the flag.
int CHFMUndoManager::ApplyDeleted(int fUndo, int32_t nRef)
{
    uint32_t nUID = 0;
    if (int rc = ReadPayload(nUID))
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    int rc = kErrNone;
    bool fChanged = true;
    if (!fUndo) {
        fChanged = false;
        rc = DeleteAddedLayer(layers, nUID, m_fKeptLayer, fChanged);
    } else if (!m_fKeptLayer) {
        const int32_t nAt = std::clamp(nRef + 1, 0, layers.LayerCount());
        rc = layers.AddLayerNoUndo(nAt, KindToAdd(m_Header.m_nValue));
        CLayerBase* pLayer = layers.Layer(nAt);
        if (!rc && IsContent(pLayer))
            rc = BlockRestoreLayer(pLayer, m_UndoFile, nullptr, 1);
        // The restored layer may be a group marker, so the group information is rebuilt before the
        // layer becomes active.
        layers.RebuildLayerGroupInfo();
        layers.SetActiveLayer(nAt);
        if (pLayer)
            pLayer->m_fFreshLayer = m_Header.m_nValue == kUndoKindUndecided;
    } else {
        layers.SetActiveLayerByUID(nUID);
    }
    if (fUndo)
        m_fKeptLayer = 0;
    if (fChanged)
        LayersChanged();
    return rc;
}

int CHFMUndoManager::ApplyMoved(int fUndo, int32_t nRef)
{
    SUndoLayerPair pair;
    if (int rc = ReadPayload(pair))
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    // Only the target depends on the direction: for a move from 1 to 4, undo sends the layer at
    // nRef to 1 and redo sends it to 4.
    const int32_t nTo = fUndo ? pair.m_nSource : pair.m_nDest;
    if (!layers.Layer(nRef) || !layers.Layer(nTo))
        return kErrNone;
    if (IsGroupStart(layers.Layer(nRef))) {
        // Redo moves the run as the user did; undo moves it back so that
        // its start marker is where it was, with the same move.
        SLayerProp prop{nRef, nTo};
        layers.MoveLayer(&prop, 0);
        LayersChanged();
        return kErrNone;
    }
    const int rc = layers.MoveLayerNoUndo(nRef, nTo);
    LayersChanged();
    return rc;
}

int CHFMUndoManager::ApplyCopied(int fUndo, int32_t nRef)
{
    SUndoLayerPair pair;
    uint32_t nCopyUID = 0;
    int rc = ReadPayload(pair);
    // The payload is read in the order it was stored, the pair and then the UID; the first error
    // is kept and stops further reading.
    rc = rc ? rc : ReadPayload(nCopyUID);
    if (rc)
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    if (fUndo) {
        const int32_t nCopy = layers.LayerIndexByUID(nCopyUID);
        // A copy that is already gone, or that is the only layer left, makes undo do nothing.
        if (nCopy < 0 || layers.LayerCount() < 2)
            return kErrNone;
        layers.DeleteLayerNoUndo(nCopy);
    } else if (IsGroupStart(layers.Layer(nRef))) {
        return RedoCopiedGroup(nRef, pair, nCopyUID);
    } else {
        // A destination equal to the layer count is allowed and puts the copy on top: with 3
        // layers, 0 to 3 are accepted.
        if (!layers.Layer(nRef) || pair.m_nDest < 0 || pair.m_nDest > layers.LayerCount())
            return kErrNone;
        if ((rc = layers.CopyLayerNoUndo(nRef, pair.m_nDest)))
            return rc;
        // Gives the copy its recorded UID, by which a later undo finds it.
        layers.SetLayerUID(pair.m_nDest, nCopyUID);
    }
    LayersChanged();
    return kErrNone;
}

// Undo reloads the saved cells instead of applying an inverse transform; redo computes the
// transform again from the recorded parameters.
int CHFMUndoManager::ApplyTransformed(int fUndo, int32_t nRef)
{
    CDynamicTransformInfo info;
    // Read for undo as well, although only redo uses it, because the saved layer's block comes
    // after it in the payload.
    if (int rc = ReadPayload(info))
        return rc;
    auto* pLayer = dynamic_cast<CLayer*>(m_pCanvas->LayerManager().Layer(nRef));
    if (!pLayer)
        return kErrNone;
    int rc = kErrNone;
    if (fUndo)
        rc = BlockRestoreLayer(pLayer, m_UndoFile, nullptr, 1);
    else if (info.IsUsable())
        rc = pLayer->m_Cells.Transform(info, gCPoint{m_pCanvas->Width(), m_pCanvas->Height()}, nullptr);
    LayersChanged();
    return rc;
}

// Undo turns the layer back into a fresh paint layer; redo gives it the recorded kind and then
// runs the next record in the same step.
int CHFMUndoManager::ApplyKindChange(int fUndo, int32_t nRef, SStep& step)
{
    CLayerManager& layers = m_pCanvas->LayerManager();
    CLayerBase* pLayer = layers.Layer(nRef);
    if (!pLayer)
        return kErrNone;
    // Remembered because the active layer is set again after the replacement. A layer that already
    // has the wanted kind is not replaced; only its fresh flag changes.
    const int32_t nActive = layers.ActiveIndex();
    const int32_t nKind = fUndo ? int32_t(CLayerBase::kPaint) : m_Header.m_nValue;
    int rc = kErrNone;
    if (pLayer->LayerType() != nKind) {
        rc = layers.ReplaceLayerWithType(nRef, nKind);
        layers.SetActiveLayer(nActive);
        LayersChanged();
    }
    if (CLayerBase* pNow = layers.Layer(nRef))
        pNow->m_fFreshLayer = fUndo ? 1 : 0;
    if (fUndo || rc)
        return rc;
    return RedoNextRecord(step);
}

// Undo swaps the converted layer for a new one of the recorded kind, filled from the saved block;
// redo converts the layer again and needs nothing from the payload.
int CHFMUndoManager::ApplyToPaint(int fUndo, int32_t nRef)
{
    CLayerManager& layers = m_pCanvas->LayerManager();
    if (!layers.Layer(nRef))
        return kErrNone;
    int rc = kErrNone;
    if (fUndo) {
        layers.DeleteLayerNoUndo(nRef);
        // The deletion closed the gap at nRef, so adding at the same index puts the layer back
        // between its old neighbours.
        rc = layers.AddLayerNoUndo(nRef, KindToAdd(m_Header.m_nValue));
        rc = rc ? rc : BlockRestoreLayer(layers.Layer(nRef), m_UndoFile, nullptr, 1);
        layers.SetActiveLayer(nRef);
    } else {
        rc = layers.ConvertOtherToPaintLayer(nRef);
    }
    LayersChanged();
    return rc;
}

