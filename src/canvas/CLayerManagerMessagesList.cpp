// Layer messages about the list: counts, the active entry, groups opened and
// closed, and look-ups by index and UID.
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include "canvas/LayerMessageHelpers.h"
#include "canvas/LayerMessageIDs.h"

// Compares addresses and never looks into the layer passed in, so a pointer that is not in the
// list is harmless and gives -1, as null does.
int32_t CLayerManager::IndexOfEntry(const CLayerBase* layer) const
{
    for (int32_t j = 0; layer && j < LayerCount(); ++j)
        if (Layer(j) == layer)
            return j;
    return -1;
}

void CLayerManager::ActivateFromMessage(int32_t index)
{
    // The index is clamped before the comparison, so one past the end that clamps to the active
    // entry does nothing and sends no notice.
    if (ClampIndex(index) == m_nActiveLayer)
        return;
    // A pending edit must be committed before the active entry changes under it.
    CommitPendingStencilEdit();
    SetActiveLayer(index);
    (void)SetUIData(int(kLayerMsgActiveChanged), this, m_nActiveLayer);
}

// Opens the groups around an entry from the inside out. For a layer in group B, itself in group A,
// B is opened first and then A. The walk ends at the first entry whose m_nGroupStartIndex leads to
// no group start.
void CLayerManager::RevealLayer(int32_t index)
{
    const CLayerBase* entry = ClampedLayer(index);
    // A broken group table cannot send the walk round in circles: it takes
    // at most one step more than there are entries.
    for (int32_t steps = 0; entry && steps <= LayerCount(); ++steps) {
        CLayerBase* group = Layer(entry->m_nGroupStartIndex);
        if (!IsGroupStartEntry(group))
            break;
        group->m_nLayerType = CLayerBase::kGroupOpen;
        entry = group;
    }
    // The new open states take effect in the group table only through this, once for the whole
    // walk.
    RebuildLayerGroupInfo();
}

// Answers true for every id of this family, even when the record is missing or the direction is
// wrong, so no later family sees it. The record pointers may be null and are tested before use.
bool CLayerManager::AnswerListData(int id, const void* data, int64_t size, int set, int& rc)
{
    auto* count = LayerMessageRecord<int32_t>(data, size);
    auto* prop = LayerMessageRecord<SLayerProp>(data, size);
    // There are two ways to the entry: this one clamps the index, inList takes it as sent.
    // Questions answered through inList leave the record untouched when Layer finds nothing there.
    CLayerBase* entry = prop ? ClampedLayer(prop->m_nLayerIndex) : nullptr;
    CLayerBase* inList = prop ? Layer(prop->m_nLayerIndex) : nullptr;
    switch (uint32_t(id)) {
    case kLayerMsgLayersChanged:
        CLayerBase::m_fBackChanged = 0;
        return true;
    case kLayerMsgCount:
    case kLayerMsgCountToo:
        if (count && !set)
            *count = LayerCount();
        return true;
    case kLayerMsgCountInGroup:
        if (auto* query = LayerMessageRecord<CLayerGroupCountInfo>(data, size))
            GetLayerCountInGroup(*query);
        return true;
    case kLayerMsgActive:
        // When setting, size carries the index and not a byte count. The same holds for
        // kLayerMsgSetActive and kLayerMsgReveal.
        if (set)
            ActivateFromMessage(int32_t(size));
        else if (count)
            *count = m_nActiveLayer;
        return true;
    case kLayerMsgSetActive:
        // Unlike kLayerMsgActive, this goes straight to SetActiveLayer: nothing is committed or
        // sent from here.
        if (set)
            SetActiveLayer(int32_t(size));
        return true;
    case kLayerMsgGroupProps:
        // Despite its name, m_nUnused holds the layer index here, and it is clamped.
        if (auto* props = LayerMessageRecord<CLayerGroupProperties>(data, size); props && !set && ClampedLayer(props->m_nUnused))
            ClampedLayer(props->m_nUnused)->GetLayerGroupProperties(*props);
        return true;
    case kLayerMsgShown:
        if (entry && !set)
            prop->m_rValue = entry->m_fEffectivelyVisible ? 1.0f : 0.0f;
        return true;
    case kLayerMsgGroupOpen:
        // The set below writes the entry's type, which would turn an ordinary layer into a group
        // marker, so other entries are left alone.
        if (!IsGroupStartEntry(entry))
            return true;
        if (!set) {
            prop->m_nValue = entry->LayerType();
            return true;
        }
        // Any value other than kGroupOpen closes the group.
        entry->m_nLayerType = prop->m_nValue == CLayerBase::kGroupOpen ? CLayerBase::kGroupOpen : CLayerBase::kGroupClosed;
        RebuildLayerGroupInfo();
        return true;
    case kLayerMsgReveal:
        if (set)
            RevealLayer(int32_t(size));
        return true;
    case kLayerMsgByUID:
        // A UID other than 0 wins over the index; with UID 0 the entry at the index is returned.
        if (prop && !set)
            prop->m_pValue = prop->m_nUID ? LayerByUID(prop->m_nUID) : inList;
        return true;
    case kLayerMsgIndexOfUID:
        if (prop && !set)
            prop->m_nValue = LayerIndexByUID(prop->m_nUID);
        return true;
    case kLayerMsgUIDOfIndex:
        if (prop && !set)
            prop->m_nUID = LayerUID(prop->m_nLayerIndex);
        return true;
    case kLayerMsgNameAndType:
        if (auto* query = LayerMessageRecord<SLayerNameQuery>(data, size); query && !set && Layer(query->m_nLayerIndex)) {
            query->m_sName = Layer(query->m_nLayerIndex)->m_sName;
            query->m_nLayerType = Layer(query->m_nLayerIndex)->LayerType();
        }
        return true;
    case kLayerMsgCanDelete:
        if (prop && !set)
            prop->m_nValue = LayerCanBeDeleted(prop->m_nLayerIndex);
        return true;
    case kLayerMsgIsEmpty:
        if (inList && !set)
            prop->m_nValue = inList->IsEmptyLayer();
        return true;
    case kLayerMsgCanActOn:
        if (inList && !set) {
            // Text and sticker layers always have something to act on.
            const bool something = inList->LayerType() == CLayerBase::kText ||
                                   inList->LayerType() == CLayerBase::kSticker ||
                                   (!inList->IsGroupMarker() && !inList->IsEmptyLayer());
            // An empty paint layer gives 0, and so does any layer that cannot be changed. A text
            // layer that can be changed gives 1 even if it is empty.
            prop->m_nValue = something && inList->CanBeChanged() ? 1 : 0;
        }
        return true;
    default:
        return false;
    }
}
