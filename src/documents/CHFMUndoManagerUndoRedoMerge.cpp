// Undo and redo of the merges: a layer merged down, the visible layers
// merged, a group merged and the document flattened. Undo puts the saved
// layers back in place of the merged one; redo merges again without a
// record, which gives the same layer under the same UID.
#include "documents/CHFMUndoManager.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "documents/CUndoRecordLayout.h"

int CHFMUndoManager::CheckSavedLayer(uint32_t nCount)
{
    // A record whose saved layers cannot be read is neither undone nor
    // redone: merging again would change what its undo cannot give back.
    const int32_t nKind = GetRestoreLayerType(m_UndoFile, 1);
    return nCount < 1 || nKind < 0 || nKind == kUndoKindUnknown ? kErrFileReadWrite : kErrNone;
}

int CHFMUndoManager::ApplyMerged(int fUndo, int32_t nRef)
{
    uint32_t aUIDs[2] = {};
    if (int rc = ReadPayload(aUIDs))
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    const int32_t nAt = layers.LayerIndexByUID(aUIDs[0]);
    if (nAt < 0)
        return kErrNone;
    if (int rc = CheckSavedLayer(1))
        return rc;
    int rc = kErrNone;
    if (fUndo) {
        // The merged layer carries the first one's UID: the first block goes
        // in its place, the second above the reference.
        rc = InsertRestoredLayer(nAt, 1);
        layers.DeleteLayerNoUndo(nAt + 1);
        rc = rc ? rc : InsertRestoredLayer(nRef + 1, 1);
        layers.SetActiveLayer(nRef + 1);
        layers.RebuildLayerGroupInfo();
    } else {
        SLayerProp prop{layers.LayerIndexByUID(aUIDs[1]), nAt};
        if (prop.m_nLayerIndex < 0)
            return kErrNone;
        rc = layers.MergeLayer(&prop, 0);
    }
    LayersChanged();
    return rc;
}

int CHFMUndoManager::ApplyVisibleMerged(int fUndo, int32_t nRef)
{
    CLayerManager& layers = m_pCanvas->LayerManager();
    uint32_t nCount = 0, nIndex = 0;
    if (!layers.Layer(nRef) || ReadPayload(nCount) || nCount < 1 || ReadPayload(nIndex))
        return kErrNone;
    // The merged layer goes only when a saved layer can take its place.
    if (int rc = CheckSavedLayer(nCount))
        return rc;
    if (!fUndo) {
        // The record names the layer whose place the merged one took.
        const int rc = layers.MergeVisible(nRef, 0);
        LayersChanged();
        return rc;
    }
    layers.DeleteLayerNoUndo(nRef);
    int rc = kErrNone;
    for (uint32_t i = 0; i < nCount && !rc; ++i) {
        if (i > 0)
            rc = ReadPayload(nIndex);
        rc = rc ? rc : InsertRestoredLayer(int32_t(std::min<uint32_t>(nIndex, uint32_t(layers.LayerCount()))), 0);
    }
    layers.RebuildLayerGroupInfo();
    LayersChanged();
    return rc;
}

int CHFMUndoManager::ApplyGroupMerged(int fUndo, int32_t nRef, SStep& step)
{
    uint32_t nUID = 0, nCount = 0;
    int rc = ReadGroupHead(nUID, nCount);
    if (rc)
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    // The merged layer and the group's start marker share the UID.
    const int32_t nMerged = layers.LayerIndexByUID(nUID);
    if (nMerged < 0) {
        step.m_fEnded = true;
        return kErrNone;
    }
    if ((rc = CheckSavedLayer(nCount)))
        return rc;
    if (!fUndo) {
        layers.MergeGroup(nMerged, 0);
        LayersChanged();
        return kErrNone;
    }
    layers.DeleteLayerNoUndo(nMerged);
    for (uint32_t i = 0; i < nCount && !rc; ++i)
        rc = InsertRestoredLayer(nRef + 1 + int32_t(i), 1);
    layers.RebuildLayerGroupInfo();
    LayersChanged();
    return rc;
}

int CHFMUndoManager::ApplyFlattened(int fUndo)
{
    uint32_t nCount = 0;
    if (int rc = ReadPayload(nCount))
        return rc;
    if (int rc = CheckSavedLayer(nCount))
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    if (!fUndo) {
        layers.FlattenDocument(0);
        LayersChanged();
        return kErrNone;
    }
    layers.DeleteLayerNoUndo(0);
    int rc = kErrNone;
    for (uint32_t i = 0; i < nCount && !rc; ++i)
        rc = InsertRestoredLayer(int32_t(std::min<uint32_t>(i, uint32_t(layers.LayerCount()))), 0);
    layers.RebuildLayerGroupInfo();
    LayersChanged();
    return rc;
}
