// The records of several layers at once: merged visible layers, groups
// merged, transformed, added or deleted, the flattened or transformed
// document, and its rotations.
#include "documents/CHFMUndoManager.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "cells/CDynamicTransformInfo.h"
#include "documents/CUndoRecordLayout.h"

// Writes both ends of the range and runs in either direction: 5 to 3 gives layers 5, 4, 3, and
// equal ends give one block. The end is tested after the write, which is why the loop has no
// condition of its own. A null layer stops it with kErrBadParam.
int CHFMUndoManager::WriteLayerBlocks(gCStream& stream, CLayerManager& layers, int32_t nFrom, int32_t nTo,
                                      gCProgress* pProgress)
{
    const int32_t nStep = nFrom <= nTo ? 1 : -1;
    for (int32_t i = nFrom;; i += nStep) {
        // The block gets no progress object, since progress is counted here as one step per layer.
        // The result of Advance is dropped, so it can't cut the record short.
        if (int rc = BlockProtectLayer(layers.Layer(i), stream, nullptr))
            return rc;
        if (pProgress)
            (void)pProgress->Advance(1);
        if (i == nTo)
            return kErrNone;
    }
}

int CHFMUndoManager::ProtectMergedVisible(CLayerManager& layers, int32_t nIndex, gCProgress* pProgress)
{
    return WriteCustomRecord(kUndoVisibleMerged, nIndex, 0, [&](gCStream& s) {
        // How many layers qualify is known only after the loop, so a zero holds the place of the
        // count and is overwritten at the end.
        const long long nCountAt = s.GetFilePos();
        uint32_t nCount = 0;
        int rc = s.WriteUint32(0);
        for (int32_t i = 0; !rc && i < layers.LayerCount(); ++i) {
            CLayerBase* pLayer = layers.Layer(i);
            if (!CLayerManager::IsMergedAsVisible(pLayer))
                continue;
            // The layer's index is stored because the merged layers need not be neighbours; its
            // UID is already in the block.
            rc = s.WriteUint32(uint32_t(i));
            rc = rc ? rc : BlockProtectLayer(pLayer, s, pProgress);
            ++nCount;
        }
        // The stream must go back to the end after the count is filled in. EndCustomBlockProtect
        // takes the payload's size from the file position, and one left just behind the count
        // would give a size of 4 bytes.
        const long long nEnd = s.GetFilePos();
        rc = rc ? rc : s.SetFilePos(nCountAt);
        rc = rc ? rc : s.WriteUint32(nCount);
        return rc ? rc : s.SetFilePos(nEnd);
    });
}

// The two indices may come in either order and are handed back clamped, the higher in nFirst. For
// 4 and 7 they become 7 and 4, the header refers to layer 3 below the group, the count is 4, and
// the blocks run from 4 up to 7.
int CHFMUndoManager::ProtectMergedGroup(int32_t& nFirst, int32_t& nSecond, CLayerManager& layers,
                                        gCProgress* pProgress)
{
    if (!layers.LayerCount())
        return kErrBadParam;
    const int32_t nHigh = layers.ClampIndex(std::max(nFirst, nSecond));
    const int32_t nLow = layers.ClampIndex(std::min(nFirst, nSecond));
    nFirst = nHigh;
    nSecond = nLow;
    return WriteCustomRecord(kUndoGroupMerged, nLow - 1, 0, [&](gCStream& s) {
        int rc = s.WriteUint32(layers.LayerUID(nHigh));
        rc = rc ? rc : s.WriteUint32(uint32_t(nHigh - nLow + 1));
        return rc ? rc : WriteLayerBlocks(s, layers, nLow, nHigh, pProgress);
    });
}

// nIndex must be the group's marker, and the group reaches down from it to nEnd. A marker at 6
// with its end at 2 gives 6 - 2 + 1 = 5 blocks, written from 6 down. Other layer types, and a
// marker that is its own end, record nothing and count as success.
int CHFMUndoManager::ProtectTransformedGroup(CLayerManager& layers, int32_t nIndex, const CDynamicTransformInfo& info,
                                             gCProgress* pProgress)
{
    const CLayerBase* pMarker = layers.Layer(nIndex);
    const int32_t nEnd = layers.GroupEndIndex(nIndex);
    if (!pMarker || (pMarker->LayerType() != CLayerBase::kGroupOpen && pMarker->LayerType() != CLayerBase::kGroupClosed) ||
        nEnd == nIndex)
        return kErrNone;
    return WriteCustomRecord(kUndoGroupTransformed, nIndex, pMarker->LayerType(), [&](gCStream& s) {
        int rc = s.WriteBlock(&info, sizeof info);
        rc = rc ? rc : s.WriteUint32(uint32_t(nIndex - nEnd + 1));
        return rc ? rc : WriteLayerBlocks(s, layers, nIndex, nEnd, pProgress);
    });
}

// The head is the same as in ProtectMergedGroup, but the blocks run from the highest layer down,
// and the caller's indices stay as they were.
int CHFMUndoManager::ProtectDeletedGroup(int32_t nFirst, int32_t nSecond, CLayerManager& layers, gCProgress* pProgress)
{
    if (!layers.LayerCount())
        return kErrBadParam;
    const int32_t nHigh = layers.ClampIndex(std::max(nFirst, nSecond));
    const int32_t nLow = layers.ClampIndex(std::min(nFirst, nSecond));
    return WriteCustomRecord(kUndoGroupDeleted, nLow - 1, 0, [&](gCStream& s) {
        int rc = s.WriteUint32(layers.LayerUID(nHigh));
        rc = rc ? rc : s.WriteUint32(uint32_t(nHigh - nLow + 1));
        return rc ? rc : WriteLayerBlocks(s, layers, nHigh, nLow, pProgress);
    });
}

// An empty document is a success with no record, whereas the group methods above answer
// kErrBadParam.
int CHFMUndoManager::ProtectMergedDocument(CLayerManager& layers, gCProgress* pProgress)
{
    if (!layers.LayerCount())
        return kErrNone;
    return WriteCustomRecord(kUndoFlattened, -1, 0, [&](gCStream& s) {
        const int rc = s.WriteUint32(uint32_t(layers.LayerCount()));
        return rc ? rc : WriteLayerBlocks(s, layers, 0, layers.LayerCount() - 1, pProgress);
    });
}

// The transform comes before the layer count, so the count is not at the start of the payload as
// it is in ProtectMergedDocument.
int CHFMUndoManager::ProtectTransformedDocument(CLayerManager& layers, const CDynamicTransformInfo& info,
                                                gCProgress* pProgress)
{
    if (!layers.LayerCount())
        return kErrNone;
    return WriteCustomRecord(kUndoTransformed, -1, 0, [&](gCStream& s) {
        int rc = s.WriteBlock(&info, sizeof info);
        rc = rc ? rc : s.WriteUint32(uint32_t(layers.LayerCount()));
        return rc ? rc : WriteLayerBlocks(s, layers, 0, layers.LayerCount() - 1, pProgress);
    });
}

// No layer is saved, and the header's value carries the direction inverted: 0 is stored as 1,
// anything else as 0. The empty payload is valid, because EndCustomBlockProtect refuses only
// negative or oversized lengths.
int CHFMUndoManager::ProtectRotatedDocument(int nDirection)
{
    return WriteCustomRecord(kUndoRotated90, -1, nDirection == 0 ? 1 : 0, [](gCStream&) { return kErrNone; });
}

// A half turn is its own inverse, so no direction has to be kept.
int CHFMUndoManager::ProtectRotatedDocument180()
{
    return WriteCustomRecord(kUndoRotated180, -1, 0, [](gCStream&) { return kErrNone; });
}
