// Adding, deleting and clearing entries on the user's behalf: each one
// checks its input, records its undo before it changes anything, changes
// the list and announces the change.
#include "canvas/CLayerManagerOps.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CCollabLayerData.h"
#include "canvas/CLayerManager.h"
#include <algorithm>

namespace {

// The string table's words for a new layer and a new group.
constexpr uint32_t kNewLayerWordID = 3000000294u;
constexpr uint32_t kNewGroupWordID = 3000000292u;

bool IsGroupStart(int32_t type)
{
    return type == CLayerBase::kGroupOpen || type == CLayerBase::kGroupClosed;
}

} // namespace

void AnnounceLayersChanged(const void* sender, int32_t structural)
{
    // The structural flag travels in the size argument of the notice, so receivers must not take
    // it for a byte count.
    gCCmdTarget::SetBackboneData(CLayer::kDataLayerChanged, sender, structural);
}

void CommitPendingStencilEdit()
{
    gCCmdTarget::SetUIData(kDataCommitStencilEdit, nullptr, 0);
}

// The paper of the nearest content layer below, or the base paper's.
static void TakePaperFromBelow(const CLayerManager& layers, const CBasePaper& base, int32_t index, CLayer& layer)
{
    for (int32_t j = index - 1; j >= 0; --j) {
        const CLayerBase* below = layers.Layer(j);
        if (!below || below->IsGroupMarker())
            continue;
        const auto* paint = dynamic_cast<const CLayer*>(below);
        if (paint && paint->m_pPaperTexture) {
            layer.SetPaperTexture(paint->m_pPaperTexture.get());
            layer.m_rPaperDepth = paint->m_rPaperDepth;
            layer.m_rPaperScale = paint->m_rPaperScale;
            return;
        }
        // The nearest content entry settles the search: if it has no grain, layers further down
        // are not tried and the base paper is used.
        break;
    }
    if (base.m_pPaperTexture)
        layer.SetPaperTexture(base.m_pPaperTexture.get());
    layer.m_rPaperDepth = base.m_rPaperDepth;
    layer.m_rPaperScale = base.m_rPaperScale;
}

int CLayerManager::AddNewLayer(int32_t makeActive, int32_t undo, int32_t type, int32_t index, int32_t automatic)
{
    // LayerCount() itself is allowed and means on top: with 3 entries, index 9 becomes 3.
    index = std::clamp(index, 0, LayerCount());
    // The original type is kept beside kind because -1 still matters below: only such a layer is
    // marked fresh, and the undo record receives the type as it was asked for.
    const int32_t kind = type == -1 ? int32_t(CLayerBase::kPaint) : type;
    if (int rc = AddLayerNoUndo(index, kind))
        return rc;
    CLayerBase* added = Layer(index);
    if (auto* paint = dynamic_cast<CLayer*>(added)) {
        // CreateUniqueLayerName takes the trailing 1 as a number already used, so the first name
        // it tries ends in 2.
        if (m_fNameNewLayers)
            added->m_sName = CreateUniqueLayerName(WithNumber(AppString(kNewLayerWordID), 1), 0);
        else
            added->m_sName = gCString();
        TakePaperFromBelow(*this, *this, index, *paint);
        (void)paint->RebuildThumbnail();
        paint->m_fFreshLayer = type == -1;
    } else if (IsGroupStart(kind)) {
        added->m_sName = CreateUniqueLayerName(AppString(kNewGroupWordID), 0);
    }
    // The entry is in the list before it is recorded. If the record fails, the entry stays and can
    // still become active; only rc tells the caller. The first entry of an empty list gets no
    // record.
    int rc = kErrNone;
    if (undo && m_pUndo && LayerCount() > 1)
        rc = automatic ? m_pUndo->LayerAutoAdded(index, type) : m_pUndo->LayerAdded(index, type);
    if (makeActive)
        m_nActiveLayer = index;
    return rc;
}

int CLayerManager::DeleteLayer(int32_t index)
{
    if (!LayerCanBeDeleted(index))
        return kErrBadParam;
    CommitPendingStencilEdit();
    const int32_t i = ClampIndex(index);
    CLayerBase* layer = Layer(i);
    if (!layer)
        return kErrNone;
    if (!layer->CanBeChanged())
        return CLayerBase::SendLayerLockedNotice();
    if (IsGroupStart(layer->LayerType())) {
        // A group's end marker lies at the lower index, so the run to record and delete goes from
        // end up to i. Without an end the group is refused before anything is recorded.
        const int32_t end = GroupEndIndex(i);
        if (end < 0)
            return kErrBadParam;
        if (int rc = m_pUndo ? m_pUndo->ProtectDeletedGroup(i, end, *this, nullptr) : kErrNone)
            return rc;
        DeleteGroupNoUndo(i);
    } else {
        if (int rc = m_pUndo ? m_pUndo->ProtectLayer(i, layer, nullptr) : kErrNone)
            return rc;
        DeleteLayerNoUndo(i);
    }
    AnnounceLayersChanged(this, 1);
    return kErrNone;
}

int CLayerManager::ClearLayer(int32_t index, int32_t undo)
{
    const int32_t i = ClampIndex(index);
    CLayerBase* layer = Layer(i);
    if (!layer)
        return kErrNone;
    if (layer->IsGroupMarker())
        return kErrBadParam;
    const bool paint = layer->LayerType() == CLayerBase::kPaint;
    // Tested ahead of the lock, so clearing an empty paint layer does nothing at all: no notice,
    // no undo record, no announcement.
    if (paint && layer->IsEmptyLayer())
        return kErrNone;
    if (!layer->CanBeChanged())
        return CLayerBase::SendLayerLockedNotice();
    CommitPendingStencilEdit();
    const int32_t active = m_nActiveLayer;
    if (int rc = undo && m_pUndo ? m_pUndo->ProtectClearedLayer(i, layer, nullptr) : kErrNone)
        return rc;
    // A text or sticker layer cannot be emptied in place and is replaced by a paint layer. The
    // active index is put back afterwards in case the replacement moved it.
    int rc = paint ? static_cast<CLayer*>(layer)->Clear() : ReplaceLayerWithType(i, CLayerBase::kPaint);
    m_nActiveLayer = active;
    // Looked up again because the replacement may have put another object at i; the old layer
    // pointer must not be used from here on.
    CLayerBase* cleared = Layer(i);
    if (CCollabLayerData* collab = cleared->CollabLayerData())
        rc = rc ? rc : collab->RecalcAllLocalCRC();
    cleared->m_fFreshLayer = 1;
    AnnounceLayersChanged(this, paint ? 0 : 1);
    // Set before the notice so that receivers see a fresh layer, and once more because their
    // handling of it may change the flag.
    cleared->m_fFreshLayer = 1;
    return rc;
}
