// Merging on the user's behalf: merge down, merge visible, flatten and merge
// group. Each records its undo before it changes anything, drops the record
// again when the merge fails, and announces the change.
#include <algorithm>

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"

namespace {

// The string table's progress titles.
constexpr uint32_t kMergeDownTitleID = 3000000201u;
constexpr uint32_t kMergeVisibleTitleID = 3000000202u;
constexpr uint32_t kMergeGroupTitleID = 3000000307u;

bool IsContentEntry(const CLayerBase* layer)
{
    const int32_t type = layer ? layer->LayerType() : CLayerBase::kUnset;
    return type == CLayerBase::kPaint || type == CLayerBase::kText || type == CLayerBase::kSticker;
}

// A progress bar of height × 11/10 steps with the title.
gCProgress MergeProgress(int32_t height, uint32_t titleID)
{
    return gCProgress(height * 11 / 10, AppString(titleID), gCProgress::kBar);
}

// The UID of another entry, with the generator moved past it.
void TakeUID(CLayerBase& layer, uint32_t uid)
{
    layer.m_nUID = uid;
    CLayerBase::NoteLoadedUID(uid);
}

// What a group merge puts back on its start marker when it fails, and
// gives the merged layer when it succeeds.
struct SGroupLook {
    uint32_t m_nUID;
    int32_t m_nBumpMode;
    int32_t m_fVisible;
    float m_rOpacity;

    void ApplyTo(CLayerBase& layer) const
    {
        layer.m_nBumpBlendMode = m_nBumpMode;
        layer.m_fVisible = m_fVisible;
        layer.m_rOpacity = m_rOpacity;
        (void)(m_fVisible ? layer.Load() : layer.Unload());
    }
};

} // namespace

bool CLayerManager::IsMergedAsVisible(const CLayerBase* layer)
{
    return layer && !layer->IsGroupMarker() && layer->m_fVisible && layer->m_fEffectivelyVisible;
}

std::vector<CLayerBase*> CLayerManager::EntryList() const
{
    std::vector<CLayerBase*> list;
    list.reserve(m_aLayers.size());
    for (const std::unique_ptr<CLayerBase>& layer : m_aLayers)
        list.push_back(layer.get());
    return list;
}

std::unique_ptr<CLayer> CLayerManager::NewMergeLayer(gCPoint size) const
{
    if (size.x <= 0 || size.y <= 0)
        size = PaperCanvasSize();
    auto layer = std::make_unique<CLayer>();
    if (layer->SetSize(uint32_t(size.x), uint32_t(size.y)) != kErrNone)
        return nullptr;
    layer->SetLayerEffectCanvas(m_pCanvas);
    layer->m_nLayerType = CLayerBase::kPaint;
    return layer;
}

void CLayerManager::ReplaceRun(int32_t lo, int32_t hi, std::unique_ptr<CLayerBase> layer)
{
    m_aLayers.erase(m_aLayers.begin() + lo, m_aLayers.begin() + hi + 1);
    m_aLayers.insert(m_aLayers.begin() + lo, std::move(layer));
}

void CLayerManager::DropMergeRecord(int32_t undo)
{
    if (undo && m_pUndo)
        m_pUndo->RollBackUndo();
}

int CLayerManager::MergeLayer(SLayerProp* prop, int32_t undo)
{
    if (!prop || m_aLayers.empty())
        return kErrNone;
    CommitPendingStencilEdit();
    const int32_t a = ClampIndex(prop->m_nLayerIndex), b = ClampIndex(prop->m_nValue);
    const int32_t upper = std::max(a, b), lower = std::min(a, b);
    *prop = {upper, lower};
    CLayerBase* top = Layer(upper);
    CLayerBase* bottom = Layer(lower);
    if (upper == lower || !IsContentEntry(bottom) || !IsContentEntry(top))
        return kErrNone;
    // A run that leaves one group for another would lose the paint of the
    // part whose group is cut.
    if (top->m_nGroupStartIndex != bottom->m_nGroupStartIndex)
        return kErrBadParam;
    if (!bottom->CanBeChanged())
        return CLayer::MergeRefused();
    gCProgress progress = MergeProgress(top->Height(), kMergeDownTitleID);
    if (int rc = undo && m_pUndo ? m_pUndo->ProtectMergedLayer(upper, bottom, top, &progress) : kErrNone)
        return rc;
    int rc = ConvertOtherToPaintLayer(lower);
    rc = rc ? rc : ConvertOtherToPaintLayer(upper);
    if (!rc)
        rc = static_cast<CLayer*>(Layer(lower))->Merge(EntryList(), lower, upper, &progress);
    if (rc == kErrNone) {
        RemoveEntry(upper);
        m_nActiveLayer = lower;
    } else {
        DropMergeRecord(undo);
    }
    (void)progress.Advance(1);
    RebuildLayerGroupInfo();
    AnnounceLayersChanged(this, 1);
    return rc;
}

int CLayerManager::MergeVisible(int32_t index, int32_t undo)
{
    CommitPendingStencilEdit();
    if (index < 0)
        return CopyVisibleToClipboard();
    const int32_t count = LayerCount();
    // A single entry has nothing to merge with (and a merge would leave the
    // new layer empty).
    if (count < 2)
        return kErrNone;
    int32_t target = std::clamp(index, 0, count);
    // The merged layer takes the place of the entry asked for when it is
    // merged, else of the lowest merged one, so that it is always inserted.
    if (!IsMergedAsVisible(Layer(target))) {
        target = -1;
        for (int32_t j = count - 1; j >= 0; --j)
            if (IsMergedAsVisible(Layer(j)))
                target = j;
        if (target < 0)
            return kErrNone;
    }
    std::unique_ptr<CLayer> merged = NewMergeLayer({});
    if (!merged)
        return kErrOutOfMemory;
    const uint32_t uid = Layer(target)->UID();
    TakeUID(*merged, uid);
    gCProgress progress = MergeProgress(PaperCanvasSize().y, kMergeVisibleTitleID);
    if (int rc = undo && m_pUndo ? m_pUndo->ProtectMergedVisible(*this, target, &progress) : kErrNone)
        return rc;
    if (int rc = merged->Merge(EntryList(), 0, count - 1, &progress)) {
        DropMergeRecord(undo);
        return rc;
    }
    merged->m_sName = Layer(target)->m_sName;
    for (int32_t j = count - 1; j >= 0; --j) {
        if (!IsMergedAsVisible(Layer(j)))
            continue;
        RemoveEntry(j);
        if (j == target)
            m_aLayers.insert(m_aLayers.begin() + j, std::move(merged));
    }
    (void)progress.Advance(1);
    m_nActiveLayer = LayerIndexByUID(uid);
    RebuildLayerGroupInfo();
    AnnounceLayersChanged(this, 1);
    return kErrNone;
}

int CLayerManager::CopyVisibleToClipboard()
{
    const CLayerBase* bottom = Layer(0);
    if (!bottom || !bottom->m_fVisible || bottom->IsGroupMarker())
        return kErrBadParam;
    std::unique_ptr<CLayer> merged = NewMergeLayer({});
    if (!merged)
        return kErrOutOfMemory;
    TakeUID(*merged, bottom->UID());
    gCProgress progress(PaperCanvasSize().y * 12 / 10, AppString(kMergeVisibleTitleID), gCProgress::kBar);
    if (const int rc = merged->Merge(EntryList(), 0, LayerCount() - 1, &progress))
        return rc;
    merged->m_sName = bottom->m_sName;
    // The clipboard copies an entry of the list: the merged layer joins it
    // at the bottom for the copy and leaves it again, with nothing recorded.
    m_aLayers.insert(m_aLayers.begin(), std::move(merged));
    RebuildLayerGroupInfo();
    const int rc = CopyLayerToClipboard(0);
    RemoveEntry(0);
    RebuildLayerGroupInfo();
    // A copy through a selection draws the layer into the canvas image
    // and renders the painting back there, which the merged layer was part
    // of: the painting is rendered again without it.
    if (m_pCanvas && m_pCanvas->m_fHasSelectionMask) {
        gCRect whole{0, 0, m_pCanvas->Width(), m_pCanvas->Height()};
        m_pCanvas->AddRenderInvalidationArea(whole);
        (void)m_pCanvas->Render(whole, 1);
        m_pCanvas->ResetInvLut();
    }
    (void)progress.Advance(1);
    return rc;
}

void CLayerManager::FlattenDocument(int32_t undo)
{
    if (LayerCount() < 2)
        return;
    std::unique_ptr<CLayer> flat = NewMergeLayer({});
    if (!flat)
        return;
    CommitPendingStencilEdit();
    gCProgress progress = MergeProgress(PaperCanvasSize().y, kMergeVisibleTitleID);
    if (undo && m_pUndo && m_pUndo->ProtectMergedDocument(*this, &progress))
        return;
    if (flat->Merge(EntryList(), 0, LayerCount() - 1, &progress) == kErrNone) {
        // The bottom entry's UID, so that redoing the flatten gives the
        // layer that later records name.
        TakeUID(*flat, LayerUID(0));
        flat->m_sName = gCString();
        m_aLayers.clear();
        m_aLayers.push_back(std::move(flat));
        m_nActiveLayer = 0;
        (void)progress.Advance(1);
    } else {
        DropMergeRecord(undo);
    }
    (void)progress.Advance(1);
    RebuildLayerGroupInfo();
    AnnounceLayersChanged(this, 1);
}

void CLayerManager::MergeGroup(int32_t start, int32_t undo)
{
    const int32_t s = ClampIndex(start);
    CLayerBase* marker = Layer(s);
    if (LayerCount() < 2 || !marker || !marker->IsGroupHeader())
        return;
    const int32_t e = GroupEndIndex(s);
    if (e == s)
        return;
    const SGroupLook look{marker->UID(), marker->m_nBumpBlendMode, marker->m_fVisible, marker->m_rOpacity};
    CommitPendingStencilEdit();
    gCProgress progress = MergeProgress(PaperCanvasSize().y, kMergeGroupTitleID);
    // Recorded before the marker is shown for the merge, so that undo
    // gives the marker back as it was.
    int32_t first = s, second = e;
    if (undo && m_pUndo && m_pUndo->ProtectMergedGroup(first, second, *this, &progress))
        return;
    marker->m_fVisible = 1;
    (void)marker->Load();
    marker->m_rOpacity = 1.0f;
    bool content = false;
    if (MergeGroupRun(s, e, look.m_nUID, &progress, content)) {
        look.ApplyTo(*marker);
        DropMergeRecord(undo);
    } else {
        if (content)
            look.ApplyTo(*Layer(e));
        m_nActiveLayer = e;
    }
    (void)progress.Advance(1);
    RebuildLayerGroupInfo();
    AnnounceLayersChanged(this, 1);
}

int CLayerManager::MergeGroupRun(int32_t s, int32_t e, uint32_t uid, gCProgress* progress, bool& content)
{
    // Into the lowest paint layer of the group, else into a new layer the
    // size of its lowest text or sticker layer; an empty group becomes an
    // empty paint layer.
    int32_t into = -1;
    for (int32_t j = e + 1; j < s && into < 0; ++j)
        if (Layer(j)->LayerType() == CLayerBase::kPaint)
            into = j;
    for (int32_t j = e + 1; j < s && into < 0; ++j)
        if (IsContentEntry(Layer(j)))
            into = j;
    content = into >= 0;
    std::unique_ptr<CLayerBase> merged;
    if (content && Layer(into)->LayerType() == CLayerBase::kPaint) {
        if (int rc = static_cast<CLayer*>(Layer(into))->Merge(EntryList(), e, s, progress))
            return rc;
        merged = std::move(m_aLayers[size_t(into)]);
    } else {
        std::unique_ptr<CLayer> layer = NewMergeLayer(content ? Layer(into)->Size() : gCPoint{});
        if (!layer)
            return kErrOutOfMemory;
        if (int rc = content ? layer->Merge(EntryList(), e, s, progress) : layer->RebuildThumbnail())
            return rc;
        merged = std::move(layer);
    }
    TakeUID(*merged, uid);
    ReplaceRun(e, s, std::move(merged));
    return kErrNone;
}
