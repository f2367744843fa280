// What the painting file reader needs of the layer list.
#include "canvas/CLayerManager.h"

int CLayerManager::ReplaceEntryNoUndo(int32_t index, int32_t type)
{
    if (index < 0 || index >= LayerCount())
        return kErrBadParam;
    const uint32_t uid = m_aLayers[size_t(index)]->m_nUID;
    if (int rc = AddLayerNoUndo(index + 1, type))
        return rc;
    SetLayerUID(index + 1, uid);
    RemoveEntry(index);
    return kErrNone;
}
