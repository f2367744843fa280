// Duplicating a content layer, or a whole group, on the user's behalf.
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
    // End markers are never copied on their own.
    if (source->IsGroupMarker()) {
        if (source->IsGroupHeader())
            CopyGroup(*prop, undo);
        RebuildLayerGroupInfo();
        AnnounceLayersChanged(this, 1);
        return;
    }
    if (CPaintCellMap* cells = source->CellMap())
        (void)cells->CullEmptyBlocks();
    // Written back into prop, so the caller sees the place really used; a value equal to the count
    // puts the copy on top.
    prop->m_nValue = std::clamp(prop->m_nValue, 0, LayerCount());
    const int32_t dest = prop->m_nValue;
    if (CopyLayerNoUndo(prop->m_nLayerIndex, dest) == kErrNone) {
        CLayerBase* copy = Layer(dest);
        copy->m_sName = CreateUniqueLayerName(source->m_sName, 1);
        // A copy inserted at or below the source pushes the source up by one: source 2 with dest 1
        // is now at 3, while with dest 3 it stays at 2. The undo record needs the index after the
        // insertion.
        const int32_t from = dest <= prop->m_nLayerIndex ? prop->m_nLayerIndex + 1 : prop->m_nLayerIndex;
        if (undo && m_pUndo)
            (void)m_pUndo->ProtectCopiedLayer(from, dest, source, copy->UID());
    }
    RebuildLayerGroupInfo();
    AnnounceLayersChanged(this, 1);
}
