// Undo and redo of the records of several layers: groups added, deleted or
// transformed, and the transformed document (merges have a file of their own).
#include "documents/CHFMUndoManager.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CDynamicTransformInfo.h"
#include "documents/CUndoRecordLayout.h"

namespace {

// The layers from nFirst downwards (nCount of them, clamped to the list)
// transformed again; markers and other entries without cells stay.
int TransformLayers(CLayerManager& layers, int32_t nFirst, uint32_t nCount, const CDynamicTransformInfo& info,
                    gCPoint size)
{
    // An info that can't be used leaves the layers as they are and is no error.
    if (!info.IsUsable())
        return kErrNone;
    // Entries that aren't paint use up the count too: nFirst 5 and nCount 3 visit 5, 4 and 3,
    // whatever they are.
    for (int32_t i = nFirst; i >= 0 && nCount > 0; --i, --nCount) {
        auto* pLayer = dynamic_cast<CLayer*>(layers.Layer(i));
        if (pLayer && pLayer->LayerType() == CLayerBase::kPaint)
            if (int rc = pLayer->m_Cells.Transform(info, size, nullptr))
                return rc;
    }
    return kErrNone;
}

} // namespace

// Group and document records share this entry; the four named kinds have handlers of their own,
// and the transforms are handled below the switch.
int CHFMUndoManager::ApplyGroupRecord(int fUndo, int32_t nRef, SStep& step)
{
    switch (m_Header.m_nKind) {
    case kUndoGroupMerged:
        return ApplyGroupMerged(fUndo, nRef, step);
    case kUndoGroupAdded:
        return ApplyGroupAdded(fUndo, nRef);
    case kUndoGroupDeleted:
        return ApplyGroupDeleted(fUndo, nRef);
    case kUndoFlattened:
        return ApplyFlattened(fUndo);
    default:
        break;
    }
    // Kinds 201 and 302: the layers from the reference (the whole list for
    // the document) downwards, transformed by the same info.
    CDynamicTransformInfo info;
    uint32_t nCount = 0;
    int rc = ReadPayload(info);
    rc = rc ? rc : ReadPayload(nCount);
    if (rc)
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    const bool fDocument = m_Header.m_nKind == kUndoTransformed;
    // For undo only: the document's saved layers start at index 0, a group's at the reference.
    const int32_t nFirst = fDocument ? 0 : nRef;
    if (!layers.Layer(nFirst))
        return kErrNone;
    if (fUndo) {
        // The saved layers follow one another in the file, so they must be restored in the order
        // they were written: upwards for the document, downwards for a group. With nRef 6 and a
        // count of 3 these are 6, 5 and 4.
        const int32_t nStep = fDocument ? 1 : -1;
        for (int32_t i = nFirst; !rc && nCount > 0 && layers.Layer(i); i += nStep, --nCount)
            rc = BlockRestoreLayer(layers.Layer(i), m_UndoFile, nullptr, 1);
    } else {
        const gCPoint size{m_pCanvas->Width(), m_pCanvas->Height()};
        // For the document the count comes from the present list, not the record, and the walk
        // starts at the top.
        rc = fDocument ? TransformLayers(layers, layers.LayerCount() - 1, uint32_t(layers.LayerCount()), info, size)
                       : TransformLayers(layers, nFirst, nCount, info, size);
    }
    LayersChanged();
    return rc;
}

int CHFMUndoManager::ReadGroupHead(uint32_t& nUID, uint32_t& nCount)
{
    int rc = ReadPayload(nUID);
    rc = rc ? rc : ReadPayload(nCount);
    return rc;
}

// Undo removes the group by its recorded UID; redo builds it anew as two entries, an end marker
// and the group itself above it.
int CHFMUndoManager::ApplyGroupAdded(int fUndo, int32_t nRef)
{
    SUndoGroupAdded added;
    if (int rc = ReadPayload(added))
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    if (fUndo) {
        const int32_t nGroup = layers.LayerIndexByUID(added.m_nUID);
        // A group that is already gone, or a list of two entries or fewer, is left untouched.
        if (nGroup < 0 || layers.LayerCount() <= 2)
            return kErrNone;
        layers.DeleteGroupNoUndo(nGroup);
        layers.FindClosestPaintLayer(layers.ActiveIndex(), 0);
    } else {
        // The kind comes from the file, so it is checked before a layer is made from it.
        if (added.m_nKind != CLayerBase::kGroupOpen && added.m_nKind != CLayerBase::kGroupClosed)
            return kErrFileReadWrite;
        // Just above the reference, kept within the list: nRef 4 gives 5, so the marker lands at 5
        // and the group at 6; nRef -1 gives 0.
        const int32_t nAt = std::max(0, std::min(nRef + 1, layers.LayerCount()));
        layers.SetActiveLayer(nAt - 1);
        int rc = layers.AddLayerNoUndo(nAt, CLayerBase::kGroupEnd);
        rc = rc ? rc : layers.AddLayerNoUndo(nAt + 1, added.m_nKind);
        if (rc)
            return rc;
        layers.RebuildLayerGroupInfo();
        // The new group takes its recorded UID back, because the next undo looks it up by that.
        layers.SetLayerUID(nAt + 1, added.m_nUID);
        layers.SetActiveLayer(nAt + 1);
    }
    LayersChanged();
    return kErrNone;
}

int CHFMUndoManager::ApplyGroupDeleted(int fUndo, int32_t nRef)
{
    uint32_t nUID = 0, nCount = 0;
    int rc = ReadGroupHead(nUID, nCount);
    if (rc)
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    if (!fUndo) {
        // Redo finds the group by UID, and one that no longer exists counts as deleted.
        const int32_t nGroup = layers.LayerIndexByUID(nUID);
        if (nGroup < 0)
            return kErrNone;
        layers.DeleteLayerNoUndo(nGroup);
    } else {
        // Saved from the top down: each goes in below the ones before it.
        const int32_t nAt = std::max(0, std::min(nRef + 1, layers.LayerCount()));
        // Each layer goes in at the same index and pushes the earlier ones up: with nAt 5 and
        // three layers, the first saved ends at 7 and the last at 5. The first failure stops the
        // loop, but the group info is still rebuilt for what was inserted.
        for (uint32_t i = 0; i < nCount && !rc; ++i)
            rc = InsertRestoredLayer(nAt, 1);
        layers.RebuildLayerGroupInfo();
        layers.FindClosestPaintLayer(layers.ActiveIndex(), 0);
    }
    LayersChanged();
    return rc;
}

