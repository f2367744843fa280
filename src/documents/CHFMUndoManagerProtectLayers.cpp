// The records of single layers, written before the change they take back:
// added, cleared, deleted, moved, merged, copied, transformed, converted and
// the deciding of a layer's kind.
#include "documents/CHFMUndoManager.h"

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "cells/CDynamicTransformInfo.h"
#include "documents/CUndoRecordLayout.h"

namespace {

// Group markers are not content; LayerAdded handles them before it asks here, and LayerAutoAdded
// records nothing for them.
bool IsContentKind(int32_t nKind)
{
    return nKind == kUndoKindUndecided || nKind == CLayerBase::kPaint || nKind == CLayerBase::kText ||
           nKind == CLayerBase::kSticker;
}

} // namespace

// A fresh layer counts as undecided whatever its type says, so the record can bring that state
// back. Without a canvas or a layer the result is 0.
int32_t CHFMUndoManager::LayerKindOrUndecided(int32_t nIndex) const
{
    const CLayerBase* pLayer = m_pCanvas ? m_pCanvas->LayerManager().Layer(nIndex) : nullptr;
    if (!pLayer)
        return 0;
    return pLayer->m_fFreshLayer ? kUndoKindUndecided : pLayer->LayerType();
}

// Call this once the layer is in place, since its UID is looked up by index. The header refers to
// a layer below the new one: with nIndex 5 that is 4 for a content layer and 3 for a group. Kinds
// that are neither record nothing and still return kErrNone.
int CHFMUndoManager::LayerAdded(int32_t nIndex, int32_t nKind)
{
    if (!m_pCanvas)
        return kErrNone;
    const uint32_t nUID = m_pCanvas->LayerManager().LayerUID(nIndex);
    if (nKind == CLayerBase::kGroupOpen || nKind == CLayerBase::kGroupClosed) {
        const SUndoGroupAdded added{nUID, 0, nKind, 0};
        return WriteCustomRecord(kUndoGroupAdded, nIndex - 2, nKind,
                                 [&](gCStream& s) { return s.WriteBlock(&added, sizeof added); });
    }
    if (!IsContentKind(nKind))
        return kErrNone;
    return WriteCustomRecord(kUndoLayerAdded, nIndex - 1, nKind, [&](gCStream& s) { return s.WriteUint32(nUID); });
}

// The payload is the same single UID as for a content layer in LayerAdded, and the record's kind
// alone marks the layer as added automatically.
int CHFMUndoManager::LayerAutoAdded(int32_t nIndex, int32_t nKind)
{
    if (!m_pCanvas || !IsContentKind(nKind))
        return kErrNone;
    const uint32_t nUID = m_pCanvas->LayerManager().LayerUID(nIndex);
    return WriteCustomRecord(kUndoLayerAutoAdded, nIndex - 1, nKind,
                             [&](gCStream& s) { return s.WriteUint32(nUID); });
}

// Besides the UID, this keeps the layer's whole form, which LayerAdded leaves out. The layer must
// therefore already have its content when this is called.
int CHFMUndoManager::LayerAddedComplex(int32_t nIndex)
{
    CLayerBase* pLayer = m_pCanvas ? m_pCanvas->LayerManager().Layer(nIndex) : nullptr;
    if (!pLayer)
        return kErrBadParam;
    return WriteCustomRecord(kUndoLayerAddedComplex, nIndex - 1, pLayer->LayerType(), [&](gCStream& s) {
        const int rc = s.WriteUint32(pLayer->UID());
        return rc ? rc : BlockProtectLayer(pLayer, s, nullptr);
    });
}

// The layer stays in the stack, so the header refers to nIndex itself and not to the one below.
// The kind comes from the canvas's layer at nIndex but the block from pLayer, so both must be the
// same layer.
int CHFMUndoManager::ProtectClearedLayer(int32_t nIndex, CLayerBase* pLayer, gCProgress* pProgress)
{
    return WriteCustomRecord(kUndoLayerCleared, nIndex, LayerKindOrUndecided(nIndex),
                             [&](gCStream& s) { return BlockProtectLayer(pLayer, s, pProgress); });
}

// The header refers to the layer below, because the deleted one will no longer be there to find. A
// null pLayer writes a UID of 0, but BlockProtectLayer then fails and the record is abandoned.
int CHFMUndoManager::ProtectLayer(int32_t nIndex, CLayerBase* pLayer, gCProgress* pProgress)
{
    return WriteCustomRecord(kUndoLayerDeleted, nIndex - 1, LayerKindOrUndecided(nIndex), [&](gCStream& s) {
        const int rc = s.WriteUint32(pLayer ? pLayer->UID() : 0);
        return rc ? rc : BlockProtectLayer(pLayer, s, pProgress);
    });
}

// A move changes no content, so the two indices are enough. Call it before the move, while nSource
// still leads to the layer whose UID goes into the header.
int CHFMUndoManager::ProtectMovedLayer(int32_t nSource, int32_t nDest, CLayerBase* pLayer)
{
    const SUndoLayerPair pair{nSource, 0, nDest, 0};
    return WriteCustomRecord(kUndoLayerMoved, nSource, pLayer ? pLayer->LayerType() : 0,
                             [&](gCStream& s) { return s.WriteBlock(&pair, sizeof pair); });
}

// Both UIDs come first, then both blocks in the same order, pLayer before pSecond. The header's
// value is the type of pSecond, not of pLayer. Both layers must still be unmerged, as the blocks
// save what they hold now.
int CHFMUndoManager::ProtectMergedLayer(int32_t nIndex, CLayerBase* pLayer, CLayerBase* pSecond,
                                        gCProgress* pProgress)
{
    if (!pLayer || !pSecond)
        return kErrBadParam;
    return WriteCustomRecord(kUndoLayerMerged, nIndex - 1, pSecond->LayerType(), [&](gCStream& s) {
        int rc = s.WriteUint32(pLayer->UID());
        rc = rc ? rc : s.WriteUint32(pSecond->UID());
        rc = rc ? rc : BlockProtectLayer(pLayer, s, pProgress);
        return rc ? rc : BlockProtectLayer(pSecond, s, pProgress);
    });
}

// Neither layer's content is saved: the source is not changed by copying, and the copy is
// identified by nCopyUID, which follows the pair of indices.
int CHFMUndoManager::ProtectCopiedLayer(int32_t nSource, int32_t nDest, CLayerBase* pLayer, uint32_t nCopyUID)
{
    const SUndoLayerPair pair{nSource, 0, nDest, 0};
    return WriteCustomRecord(kUndoLayerCopied, nSource, pLayer ? pLayer->LayerType() : 0, [&](gCStream& s) {
        const int rc = s.WriteBlock(&pair, sizeof pair);
        return rc ? rc : s.WriteUint32(nCopyUID);
    });
}

// The transform is stored first and the layer's block after it. The block has to hold the form
// from before the transform, so this call comes first.
int CHFMUndoManager::ProtectTransformedLayer(int32_t nIndex, const CDynamicTransformInfo& info,
                                             gCProgress* pProgress)
{
    CLayerBase* pLayer = m_pCanvas ? m_pCanvas->LayerManager().Layer(nIndex) : nullptr;
    if (!pLayer)
        return kErrBadParam;
    return WriteCustomRecord(kUndoLayerTransformed, nIndex, pLayer->LayerType(), [&](gCStream& s) {
        const int rc = s.WriteBlock(&info, sizeof info);
        return rc ? rc : BlockProtectLayer(pLayer, s, pProgress);
    });
}

// The payload is empty: the layer and nKind both fit in the header.
int CHFMUndoManager::ProtectLayerExUndefined(int32_t nIndex, int32_t nKind)
{
    return WriteCustomRecord(kUndoLayerKindChange, nIndex, nKind, [](gCStream&) { return kErrNone; });
}

// Only text and sticker layers are recorded; for others there is nothing to convert and the call
// succeeds. It must come before the conversion, because a layer that is already paint fails this
// test and its earlier form would not be kept.
int CHFMUndoManager::ProtectConvertLayerToPaint(int32_t nIndex)
{
    CLayerBase* pLayer = m_pCanvas ? m_pCanvas->LayerManager().Layer(nIndex) : nullptr;
    if (!pLayer || (pLayer->LayerType() != CLayerBase::kText && pLayer->LayerType() != CLayerBase::kSticker))
        return kErrNone;
    return WriteCustomRecord(kUndoLayerToPaint, nIndex, pLayer->LayerType(),
                             [&](gCStream& s) { return BlockProtectLayer(pLayer, s, nullptr); });
}
