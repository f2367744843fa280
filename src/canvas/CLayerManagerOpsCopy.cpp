// Duplicating a content layer on the user's behalf.
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include <algorithm>

void CLayerManager::CopyLayer(SLayerProp* prop, int32_t undo)
{
    if (!prop || m_aLayers.empty())
        return;
    prop->m_nLayerIndex = ClampIndex(prop->m_nLayerIndex);
    CommitPendingStencilEdit();
    CLayerBase* source = Layer(prop->m_nLayerIndex);
    // Groups are not duplicated yet; end markers never are.
    if (source->IsGroupMarker())
        return;
    if (CPaintCellMap* cells = source->CellMap())
        (void)cells->CullEmptyBlocks();
    prop->m_nValue = std::clamp(prop->m_nValue, 0, LayerCount());
    const int32_t dest = prop->m_nValue;
    if (CopyLayerNoUndo(prop->m_nLayerIndex, dest) == kErrNone) {
        CLayerBase* copy = Layer(dest);
        copy->m_sName = CreateUniqueLayerName(source->m_sName, 1);
        const int32_t from = dest <= prop->m_nLayerIndex ? prop->m_nLayerIndex + 1 : prop->m_nLayerIndex;
        if (undo && m_pUndo)
            (void)m_pUndo->ProtectCopiedLayer(from, dest, source, copy->UID());
    }
    RebuildLayerGroupInfo();
    AnnounceLayersChanged(this, 1);
}
