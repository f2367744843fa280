// Duplicating a whole group on the user's behalf: its entries are copied one
// by one from the start marker down, so that the copies keep their order.
#include <algorithm>

#include "canvas/CCanvasUndo.h"
#include "canvas/CLayerManager.h"

void CLayerManager::CopyGroup(SLayerProp& prop, int32_t undo)
{
    const int32_t start = prop.m_nLayerIndex;
    int32_t source = start;
    const int32_t n = source - GroupEndIndex(source) + 1;
    const int32_t last = LayerCount() + n - 1;
    const int32_t dest = std::clamp(prop.m_nValue, 0, last);
    const int32_t at = dest < source ? std::max(0, std::min(dest, source - n + 1)) : std::max(dest - n + 1, source + 1);
    const int32_t active = m_nActiveLayer;
    for (int32_t k = 0; k < n; ++k, --source) {
        const int32_t count = LayerCount();
        if (CopyLayerNoUndo(source, at) != kErrNone) {
            // A group copied in part would break the list: every copy goes.
            const int32_t made = LayerCount() - count + k;
            m_aLayers.erase(m_aLayers.begin() + at, m_aLayers.begin() + at + made);
            m_nActiveLayer = active;
            prop.m_nLayerIndex = start;
            return;
        }
        if (at <= source)
            ++source;
        CLayerBase* copy = Layer(at);
        const CLayerBase* original = Layer(source);
        if (original->LayerType() != CLayerBase::kGroupEnd)
            copy->m_sName = CreateUniqueLayerName(original->m_sName, k == 0 ? 1 : 0);
    }
    prop.m_nLayerIndex = source + n;
    prop.m_nValue = std::clamp(at + n - 1, 0, last);
    m_nActiveLayer = active + (at <= active ? n : 0);
    if (!undo || !m_pUndo)
        return;
    std::vector<uint32_t> uids;
    for (int32_t k = 0; k < n; ++k)
        uids.push_back(LayerUID(prop.m_nValue - k));
    (void)m_pUndo->ProtectCopiedGroup(prop.m_nLayerIndex, prop.m_nValue, Layer(prop.m_nLayerIndex), uids);
}
