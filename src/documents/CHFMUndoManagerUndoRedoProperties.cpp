// Undo and redo of layer properties records (visibility among them): the
// stored properties and the layers' current ones change places, so that the
// record then holds what the other direction needs.
#include "documents/CHFMUndoManager.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "documents/CUndoRecordLayout.h"
#include "documents/CUndoRecordReader.h"

namespace {

// The length of one layer's stored properties from the stream's position:
// tagged blocks up to and including the layer record. 0, or 16 when the
// blocks do not fit the limit or no record closes them.
int StoredPropertyLength(gCStream& stream, int64_t nLimit, int64_t& nLength)
{
    const int64_t nStart = stream.GetFilePos();
    int64_t nAt = nStart;
    int rc = kErrFileReadWrite;
    while (nAt + 12 <= nLimit) {
        unsigned int nTag = 0;
        long long nBlock = 0;
        if (stream.ReadUint32(nTag) || stream.ReadInt64(nBlock) || nBlock < 0 || nBlock > nLimit - nAt - 12)
            break;
        nAt += 12 + nBlock;
        if (nTag == CLayerBase::kTagLayerRecord || nTag == CLayerBase::kTagGroupRecord ||
            nTag == CLayerBase::kTagExtraRecord) {
            rc = kErrNone;
            break;
        }
        if (stream.SetFilePos(nAt))
            break;
    }
    nLength = nAt - nStart;
    const int rcSeek = stream.SetFilePos(nStart);
    return rc ? rc : rcSeek;
}

// Writes the layer's properties into the current state and loads the
// stored ones in their place.
int ExchangeProperties(CLayerBase& layer, gCStream& stored, int64_t nLimit, gCMemFile& current)
{
    int64_t nLength = 0;
    if (int rc = StoredPropertyLength(stored, nLimit, nLength))
        return rc;
    if (int rc = layer.PersistLayerPropertyUndoData(current))
        return rc;
    const int64_t nStart = stored.GetFilePos();
    const int rc = layer.LoadLayerData(stored, nLength, nullptr);
    const int rcSeek = stored.SetFilePos(nStart + nLength);
    return rc ? rc : rcSeek;
}

} // namespace

int CHFMUndoManager::ApplyProperties()
{
    SUndoPropertyHead head;
    if (int rc = ReadPayload(head))
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    const int64_t nPropsAt = m_UndoFile.GetFilePos();
    gCMemFile current;
    int rc = kErrNone;
    if (head.m_nTarget == kUndoAllLayers) {
        const int32_t n = std::min(head.m_nCount, layers.LayerCount());
        for (int32_t i = 0; i < n && !rc; ++i)
            rc = ExchangeProperties(*layers.Layer(i), m_UndoFile, m_nPayloadEnd, current);
    } else {
        CLayerBase* pLayer = layers.LayerByUID(uint32_t(head.m_nTarget));
        if (!pLayer)
            return kErrNone;
        rc = ExchangeProperties(*pLayer, m_UndoFile, m_nPayloadEnd, current);
    }
    // The record keeps its length, so the state before this step can take
    // the stored state's place only when it is as long.
    if (!rc && current.Length() == m_nPayloadEnd - nPropsAt) {
        rc = m_UndoFile.SetFilePos(nPropsAt);
        rc = rc ? rc : m_UndoFile.WriteBlock(current.Data(), current.Length());
        // Reading back hands the bytes to the system, so a failed write shows here.
        CUndoBlockHeader check;
        rc = rc ? rc : CUndoRecordReader::ReadHeader(m_UndoFile, m_nRecordStart, check);
    }
    layers.RebuildLayerGroupInfo();
    LayersChanged();
    return rc;
}
