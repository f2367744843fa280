// Layer blocks: a layer's whole saved form inside a record, written before a
// change and read back into a layer when the change is undone.
#include "documents/CHFMUndoManager.h"

#include "base/ErrorCodes.h"
#include "canvas/CLayer.h"
#include "documents/CUndoRecordLayout.h"

int CHFMUndoManager::BlockProtectLayer(CLayerBase* pLayer, gCStream& stream, gCProgress* pProgress)
{
    if (!pLayer)
        return kErrBadParam;
    int rc = stream.WriteUint32(kUndoLayerBlockTag);
    rc = rc ? rc : stream.WriteUint32(pLayer->UID());
    const long long nLengthAt = stream.GetFilePos();
    rc = rc ? rc : stream.WriteInt64(0);
    rc = rc ? rc : pLayer->SaveLayerData(stream, 1, 0, nullptr, 0, pProgress);
    if (rc)
        return rc;
    const long long nEnd = stream.GetFilePos();
    rc = stream.SetFilePos(nLengthAt);
    rc = rc ? rc : stream.WriteInt64(nEnd - nLengthAt - 8);
    return rc ? rc : stream.SetFilePos(nEnd);
}

int CHFMUndoManager::BlockRestoreLayer(CLayerBase* pLayer, gCStream& stream, gCProgress* pProgress, int fSend)
{
    if (!pLayer)
        return kErrBadParam;
    unsigned int nTag = 0, nUID = 0;
    long long nLength = 0;
    int rc = stream.ReadUint32(nTag);
    rc = rc ? rc : stream.ReadUint32(nUID);
    rc = rc ? rc : stream.ReadInt64(nLength);
    if (rc || nTag != kUndoLayerBlockTag || nLength < 0 || nLength > m_nPayloadEnd - stream.GetFilePos())
        return kErrFileReadWrite;
    const long long nStart = stream.GetFilePos();
    // The block holds the layer's whole form: what the layer holds now goes.
    if (auto* pPaint = dynamic_cast<CLayer*>(pLayer))
        pPaint->m_Cells.Zero();
    if ((rc = pLayer->LoadLayerData(stream, nLength, pProgress)))
        return rc;
    if (CLayerBase::IsLoadableUID(nUID)) {
        pLayer->m_nUID = nUID;
        CLayerBase::NoteLoadedUID(nUID);
    }
    // Live sessions take the restored layer from the session's own layer
    // messages; there is no session to send it to here.
    (void)fSend;
    if (auto* pPaint = dynamic_cast<CLayer*>(pLayer))
        rc = pPaint->RebuildThumbnail();
    if (rc)
        return rc;
    return stream.GetFilePos() == nStart + nLength ? kErrNone : kErrFileReadWrite;
}

int32_t CHFMUndoManager::GetRestoreLayerType(gCStream& stream, int fSkipHeader)
{
    const long long nAt = stream.GetFilePos();
    int32_t nKind = kUndoKindUnknown;
    unsigned int nTag = 0;
    unsigned int nUID = 0;
    long long nLength = 0;
    if (fSkipHeader) {
        if (stream.ReadUint32(nTag) || nTag != kUndoLayerBlockTag) {
            (void)stream.SetFilePos(nAt);
            return -1;
        }
        if (stream.ReadUint32(nUID) || stream.ReadInt64(nLength)) {
            (void)stream.SetFilePos(nAt);
            return kUndoKindUnknown;
        }
    }
    if (stream.ReadUint32(nTag) == kErrNone && CLayerBase::LayerTypeOfRecordTag(nTag) != CLayerBase::kUnset)
        nKind = CLayerBase::LayerTypeOfRecordTag(nTag);
    (void)stream.SetFilePos(nAt);
    return nKind;
}
