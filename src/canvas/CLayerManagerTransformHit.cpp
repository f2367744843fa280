// The move tool's press: which layer's paint it hits, and what it opens.
#include "canvas/CCanvas.h"
#include "canvas/CLayerManager.h"
#include "canvas/CPV5TransformPaneSetup.h"
#include "canvas/CUICommandHost.h"
#include "canvas/LayerMessageHelpers.h"
#include "canvas/LayerMessageIDs.h"

// Finds the layer under a press of the move tool and opens a transform for it. Both searches run
// from the top of the list down, pass over locked, hidden and fully transparent entries, and end
// at the first entry that answers anything but kNothingHit. TestHitTransformObject only reports
// the index, while HitTransformObject acts on the hit or hands the press to HitActiveLayer.
bool CLayerManager::IsHitCandidate(const CLayerBase* entry)
{
    return entry && !entry->m_fLockAll && !entry->m_fPreservePosition && entry->m_rEffectiveOpacity > 0 &&
           entry->m_fEffectivelyVisible;
}

// The index stays -1 unless an entry answers kErrNone; an error code also ends the search.
int CLayerManager::TestHitTransformObject(const gCRPoint& point, int32_t& index) const
{
    index = -1;
    for (int32_t j = LayerCount() - 1; j >= 0; --j) {
        CLayerBase* entry = Layer(j);
        if (!IsHitCandidate(entry))
            continue;
        const int rc = entry->TestHitTransformObject(point);
        if (rc == CLayerBase::kNothingHit)
            continue;
        if (rc == kErrNone)
            index = j;
        return rc;
    }
    return CLayerBase::kNothingHit;
}

int CLayerManager::HitTransformObject(const gCRPoint& point, int searchAll)
{
    if (!gCCmdTarget::BackboneModule())
        return CLayerBase::kNothingHit;
    const bool fSelection = m_pCanvas && m_pCanvas->m_fHasSelectionMask;
    // A selection mask keeps the press on the active layer even when all layers were to be
    // searched.
    if (LayerCount() > 0 && (!searchAll || fSelection))
        return HitActiveLayer(point, fSelection);
    for (int32_t j = LayerCount() - 1; j >= 0; --j) {
        CLayerBase* entry = Layer(j);
        if (!IsHitCandidate(entry))
            continue;
        const int rc = entry->HitTransformObject(point);
        if (rc == CLayerBase::kNothingHit)
            continue;
        if (rc == kErrNone)
            (void)SetBackboneData(int(kLayerMsgActive), this, j);
        return rc;
    }
    return CLayerBase::kNothingHit;
}

int CLayerManager::HitActiveLayer(const gCRPoint& point, bool fSelection)
{
    if (fSelection) {
        (void)CUICommandHost::Execute(CUICommandHost::kCmdTransformLayer, nullptr, this);
        return kErrNone;
    }
    CLayerBase* active = ActiveLayer();
    // 0: the layer dealt with the press itself.
    if (active->HitTransformObject(point) == kErrNone)
        return CLayerBase::kNothingHit;
    // An empty content layer has nothing to transform, so no pane is opened for it.
    if (IsContentEntry(active) && active->IsEmptyLayer())
        return CLayerBase::kNothingHit;
    CPV5TransformPaneSetup setup(ClampedActiveIndex());
    (void)CUICommandHost::Execute(CUICommandHost::kCmdTransformSpecificLayer, &setup, active);
    // The caller gets kNothingHit even though the transform command has been issued; of the paths
    // here, only the selection path answers kErrNone.
    return CLayerBase::kNothingHit;
}
