// The local user's undo and redo steps and layer parameters in a paint
// session: a step that changed the layer stack goes to the friend as the
// command that repeats it, a step that changed a layer's cells as its
// blocks, and new parameters as the layer's parameter block.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerBase.h"
#include "collab/CCollabCommandID.h"
#include "collab/CCollabLayerMessages.h"
#include "collab/CCollabLayerSync.h"
#include "documents/CUndoRecordLayout.h"

#include <string>

namespace {

gCString Decimal(int32_t value)
{
    gCString text;
    (void)text.CopyStringUtf8(std::to_string(value));
    return text;
}

} // namespace

int CCollabCommandID::SendNumbered(uint32_t id, int32_t value, uint32_t f, uint32_t h)
{
    return SendCommandID(id, TextOf(u"uint32"), Decimal(value), value, f, h);
}

int CCollabCommandID::SendUndoRedo(int undo, int32_t kind, uint32_t R, uint32_t S)
{
    if (!Sending())
        return kErrNone;
    CLayerManager& layers = Canvas()->LayerManager();
    const int32_t I = IndexOf(R), J = IndexOf(S);
    switch (kind) {
    case kUndoPaint: {
        // A stroke taken back or done again: its blocks, as after painting.
        CLayerBase* layer = layers.LayerByUID(R);
        CCollabLayerSync* sync = CCollabLayerMessages::SyncOf(layer);
        return sync && layer->IsOwnedHere() ? sync->QueueChangedBlocks() : int(kErrNone);
    }
    case kUndoLayerProperties:
        return SendLayerParams(-1);
    case kUndoLayerAdded:
    case kUndoLayerAutoAdded:
        return undo ? SendNumbered(kDeleteLayer, I + 1, S, S) : SendNumbered(kAddNewLayer, I + 1, R, S);
    case kUndoGroupAdded:
        return undo ? SendNumbered(kDeleteLayer, I + 1, S, S) : SendNumbered(kAddLayerGroup, I, R, S);
    case kUndoLayerCleared:
    case kUndoAdjusted:
    case kUndoAdjustedFluid:
    case kUndoAdjustedWarp:
        return I < 0 ? int(kErrNone) : m_rLayers.SendFullLayerData(I, I, 0);
    case kUndoLayerCopied: {
        if (undo)
            return SendNumbered(kDeleteLayer, I + 1, S, S);
        const CLayerBase* entry = layers.Layer(I);
        if (entry && (entry->LayerType() == CLayerBase::kGroupOpen || entry->LayerType() == CLayerBase::kGroupClosed)) {
            gCString pair;
            (void)pair.CopyStringUtf8(std::to_string(I) + ", " + std::to_string(J));
            return SendCommandID(kDuplicateWithOp, TextOf(u"LayerTwoOp"), pair, I, R, S);
        }
        return SendNumbered(kDuplicateLayer, I + 1, R, S);
    }
    default:
        break;
    }
    // Undoing a deletion or a merge sends nothing: the comparison of the
    // layer structures brings the restored layers to the friend.
    if (undo)
        return kErrNone;
    switch (kind) {
    case kUndoLayerDeleted:
    case kUndoGroupDeleted:
        return SendNumbered(kDeleteLayer, I + 1, S, R);
    case kUndoLayerMerged:
        return SendNumbered(kMergeDown, I + 1, S, R);
    case kUndoVisibleMerged:
        return SendNumbered(kMergeVisibleLayers, I, S, R);
    case kUndoGroupMerged:
        return SendNumbered(kMergeGroup, I + 1, S, R);
    case kUndoFlattened:
        return SendNumbered(kMergeAllLayers, I + 1, S, S);
    default:
        return kErrNone;
    }
}

int CCollabCommandID::SendLayerParams(int32_t index)
{
    if (!Sending())
        return kErrNone;
    const CLayerManager& layers = Canvas()->LayerManager();
    const int32_t first = index < 0 ? 0 : index, last = index < 0 ? layers.LayerCount() - 1 : index;
    for (int32_t i = first; i <= last; ++i)
        if (CCollabLayerSync* sync = CCollabLayerMessages::SyncOf(layers.Layer(i)))
            if (const int rc = sync->SendParamBlock(1, 0))
                return rc;
    return kErrNone;
}
