// Moving an entry, or a whole group, on the user's behalf.
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include <algorithm>

// Moves one entry, or a group with its contents, to the index in m_nValue, then rebuilds the group
// info. The clamped source index is written back to the record, and the undo manager is told
// before the list changes; a nonzero result from it stops the move. A group travels entry by
// entry, from its header down to its end marker.
void CLayerManager::MoveLayer(SLayerProp* prop, int32_t undo)
{
    if (!prop || m_aLayers.empty())
        return;
    CommitPendingStencilEdit();
    int32_t source = ClampIndex(prop->m_nLayerIndex);
    prop->m_nLayerIndex = source;
    CLayerBase* moving = Layer(source);
    if (undo && m_pUndo && m_pUndo->ProtectMovedLayer(source, prop->m_nValue, moving))
        return;
    auto moveOne = [this](int32_t from, int32_t to) {
        std::unique_ptr<CLayerBase> entry = std::move(m_aLayers[size_t(from)]);
        m_aLayers.erase(m_aLayers.begin() + from);
        to = std::clamp(to, 0, LayerCount());
        m_aLayers.insert(m_aLayers.begin() + to, std::move(entry));
    };
    if (!moving->IsGroupMarker() || moving->LayerType() == CLayerBase::kGroupEnd) {
        moveOne(source, prop->m_nValue);
        RebuildLayerGroupInfo();
        return;
    }
    int32_t dest = prop->m_nValue;
    const int32_t end = GroupEndIndex(source);
    const bool down = dest < source;
    // Entries going down are inserted one below the other at the same dest, so it must be the end
    // marker's final index: header 7, end 5 and target 4 give 2, and the group lands on 2 to 4.
    if (down && end >= 0)
        dest -= source - end;
    const int32_t start = source;
    for (int32_t moves = 0; moves < LayerCount() && source >= 0; ++moves) {
        CLayerGroupProperties props;
        if (const CLayerBase* entry = Layer(source))
            entry->GetLayerGroupProperties(props);
        // The table is not rebuilt during the move: the end marker still
        // names the start index the move began with.
        const bool last = props.m_nLayerType == CLayerBase::kGroupEnd && props.m_nGroupStartIndex == start;
        moveOne(source, dest);
        if (last)
            break;
        // Going down, the next entry slides up into source by itself; going up, both indexes must
        // step down with the group.
        if (!down)
            --source, --dest;
    }
    RebuildLayerGroupInfo();
}
