// Moving and copying list entries without undo: what the undo manager's
// redo does again after it took the change back.
#include "base/gCMemFile.h"
#include "canvas/CLayerManager.h"

int CLayerManager::MoveLayerNoUndo(int32_t from, int32_t to)
{
    if (!Layer(from) || !Layer(to))
        return kErrBadParam;
    std::unique_ptr<CLayerBase> moving = std::move(m_aLayers[size_t(from)]);
    m_aLayers.erase(m_aLayers.begin() + from);
    m_aLayers.insert(m_aLayers.begin() + to, std::move(moving));
    m_nActiveLayer = to;
    RebuildLayerGroupInfo();
    return kErrNone;
}

int CLayerManager::CopyLayerNoUndo(int32_t from, int32_t to)
{
    CLayerBase* source = Layer(from);
    if (!source || to < 0 || to > LayerCount())
        return kErrBadParam;
    gCMemFile bytes;
    int rc = source->SaveLayerData(bytes, 1, 0, nullptr, 0, nullptr);
    rc = rc ? rc : bytes.Rewind();
    rc = rc ? rc : AddLayerNoUndo(to, source->LayerType());
    if (rc)
        return rc;
    CLayerBase* copy = Layer(to);
    rc = copy->LoadLayerData(bytes, bytes.Length(), nullptr);
    // The copy is a layer of its own, whatever UID the saved form carried.
    copy->m_nUID = CLayerBase::DrawUID();
    m_nActiveLayer = to;
    RebuildLayerGroupInfo();
    return rc;
}
