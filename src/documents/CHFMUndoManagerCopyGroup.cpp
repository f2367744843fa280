// The record of a copied group and its redo: the copies' UIDs travel with
// the record, so that redoing the copy gives the layers that later records
// name.
#include "documents/CHFMUndoManager.h"

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "documents/CUndoRecordLayout.h"

int CHFMUndoManager::ProtectCopiedGroup(int32_t nSource, int32_t nDest, CLayerBase* pLayer,
                                        const std::vector<uint32_t>& aCopyUIDs)
{
    if (aCopyUIDs.empty())
        return kErrBadParam;
    const SUndoLayerPair pair{nSource, 0, nDest, 0};
    return WriteCustomRecord(kUndoLayerCopied, nSource, pLayer ? pLayer->LayerType() : 0, [&](gCStream& s) {
        int rc = s.WriteBlock(&pair, sizeof pair);
        for (size_t i = 0; i < aCopyUIDs.size() && !rc; ++i)
            rc = s.WriteUint32(aCopyUIDs[i]);
        return rc;
    });
}

int CHFMUndoManager::RedoCopiedGroup(int32_t nRef, const SUndoLayerPair& pair, uint32_t nCopyUID)
{
    CLayerManager& layers = m_pCanvas->LayerManager();
    // The record holds where the copied start marker went: the same
    // destination puts the copies above, one n - 1 lower below.
    const int32_t n = nRef - layers.GroupEndIndex(nRef) + 1;
    SLayerProp prop{nRef, pair.m_nDest > nRef ? pair.m_nDest : pair.m_nDest - n + 1};
    layers.CopyLayer(&prop, 0);
    layers.SetLayerUID(prop.m_nValue, nCopyUID);
    uint32_t nUID = 0;
    for (int32_t k = 1; k < n && PayloadLeft() >= int64_t(sizeof nUID); ++k) {
        if (int rc = ReadPayload(nUID))
            return rc;
        if (CLayerBase::IsLoadableUID(nUID) && layers.Layer(prop.m_nValue - k)) {
            layers.SetLayerUID(prop.m_nValue - k, nUID);
            CLayerBase::NoteLoadedUID(nUID);
        }
    }
    LayersChanged();
    return kErrNone;
}
