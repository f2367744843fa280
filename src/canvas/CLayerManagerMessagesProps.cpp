// Layer messages about one entry's properties: opacity, visibility, blend
// modes, name, lock flags, thumbnails, paper and the canvas settings. A
// change passes the edit test where it has one, records kind 110 for undo,
// announces itself and then shows on the canvas.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayerBlend.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include "canvas/LayerMessageHelpers.h"
#include "canvas/CPreviewUpdate.h"
#include "canvas/LayerMessageIDs.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <span>

namespace {

// The lock flags of the messages 0xff001029 to 0xff00102d, in message order.
int32_t* LockFlag(CLayerBase& layer, uint32_t id)
{
    // The result is a pointer so that one lookup serves both reading and writing a flag.
    // AnswerPropertyData dereferences it untested, so its lock case must list only ids that are
    // handled here.
    switch (id) {
    case kLayerMsgPreserveTransparency:
        return &layer.m_fPreserveTransparency;
    case kLayerMsgPreservePosition:
        return &layer.m_fPreservePosition;
    case kLayerMsgPreservePixels:
        return &layer.m_fPreservePixels;
    case kLayerMsgLockAll:
        return &layer.m_fLockAll;
    default:
        return nullptr;
    }
}

// The (mode, string id) pairs of the blend modes or the bump modes.
std::span<const int32_t[2]> ModeTable(bool bump)
{
    if (bump)
        return CLayerBlend::m_anBumpBlendModeTranslationTable;
    return CLayerBlend::m_anBlendModeTranslationTable;
}

int32_t StringIDOfMode(int32_t mode, bool bump)
{
    for (const auto& pair : ModeTable(bump))
        if (pair[0] == mode)
            return pair[1];
    // A mode that the table lacks reads as string id 0, where the way back in ModeOfStringID falls
    // to the first mode: an unknown string id therefore still changes the entry and is no error.
    return 0;
}

// The mode paired with the string id, or the table's first mode.
int32_t ModeOfStringID(int32_t stringID, bool bump)
{
    const auto table = ModeTable(bump);
    const auto pair = std::find_if(table.begin(), table.end(), [&](const auto& p) { return p[1] == stringID; });
    return pair == table.end() ? table[0][0] : (*pair)[0];
}

constexpr int32_t kMaxThumbnailSide = 4096;

} // namespace

// Takes an exact index, so callers clamp first. A group marker has no blocks of its own to render
// and goes out as a contents-only notice instead; an entry that is no CLayer, or a manager without
// a canvas, counts as success.
int CLayerManager::ShowChange(int32_t index)
{
    CLayerBase* layer = Layer(index);
    if (layer && layer->IsGroupMarker()) {
        AnnounceLayersChanged(this, 0);
        return kErrNone;
    }
    auto* paint = dynamic_cast<CLayer*>(layer);
    return paint && m_pCanvas ? m_pCanvas->RenderOnlyActiveLayerBlocks(paint) : kErrNone;
}

// A null result has two meanings, told apart by rc: kErrNone when there is no entry, and the
// notice's result when the entry is locked. Callers just return rc in both cases.
CLayerBase* CLayerManager::EditableEntry(int32_t index, int& rc)
{
    rc = kErrNone;
    CLayerBase* layer = ClampedLayer(index);
    if (layer && !layer->CanBeChanged()) {
        rc = CLayerBase::SendLayerLockedNotice();
        return nullptr;
    }
    return layer;
}

int CLayerManager::ChangeProperty(int32_t index, const std::function<void(CLayerBase&)>& change)
{
    int rc = kErrNone;
    CLayerBase* layer = EditableEntry(index, rc);
    if (!layer)
        return rc;
    // EditableEntry looked the entry up by its clamped index, so the undo record and the redraw
    // must use the same clamped one, not the index the sender gave.
    const int32_t i = ClampIndex(index);
    // The record has to hold the old values, so it comes before the change; when it fails, the
    // entry is still untouched and nothing has been announced.
    if ((rc = m_pUndo ? m_pUndo->ProtectLayerParamData(i) : kErrNone))
        return rc;
    AnnounceDocumentChange(this);
    change(*layer);
    RebuildLayerGroupInfo();
    return ShowChange(i);
}

int CLayerManager::SetOpacity(int32_t index, float opacity)
{
    // A value from a script that is no number would spoil every later composite.
    if (!std::isfinite(opacity))
        return kErrBadParam;
    // Finite values out of range are pulled in, not refused: 1.7 is stored as 1.0 and -0.2 as 0.0.
    // Infinity never gets this far.
    return ChangeProperty(index, [opacity](CLayerBase& layer) { layer.m_rOpacity = std::clamp(opacity, 0.0f, 1.0f); });
}

int CLayerManager::SetBlendModeByStringID(int32_t index, int32_t stringID, bool bump)
{
    return ChangeProperty(index, [stringID, bump](CLayerBase& layer) {
        (bump ? layer.m_nBumpBlendMode : layer.m_nBlendMode) = ModeOfStringID(stringID, bump);
    });
}

// The value carries three requests: 0 hides the entry, exactly -1 toggles the visibility of all
// the others through SoloVisibility, and anything else shows it. The lock test on the entry
// applies to the solo request too.
int CLayerManager::SetVisibility(int32_t index, float value)
{
    int rc = kErrNone;
    CLayerBase* layer = EditableEntry(index, rc);
    if (!layer)
        return rc;
    const int32_t i = ClampIndex(index);
    AnnounceDocumentChange(this);
    if (value == -1.0f)
        return SoloVisibility(i);
    if ((rc = m_pUndo ? m_pUndo->ProtectHideLayer(i, *this) : kErrNone))
        return rc;
    layer->m_fVisible = value != 0.0f;
    // A failed load or unload does not end the call: the flag is already set, so the group info
    // and the canvas must still follow it. That first error is returned ahead of one from the
    // redraw.
    rc = layer->m_fVisible ? layer->Load() : layer->Unload();
    RebuildLayerGroupInfo();
    // A layer shown again is drawn as well as one hidden: the canvas would
    // otherwise keep showing the old picture.
    const int shown = ShowChange(i);
    return rc ? rc : shown;
}

// Works as a toggle that leaves the entry at index as it is. With three visible paint layers and
// index 1, the first call hides 0 and 2; the second finds no other content entry shown and shows 0
// and 2 again.
int CLayerManager::SoloVisibility(int32_t index)
{
    // The loop below can touch many entries, so the record is made once with -1 in place of a
    // single index, before the first flag changes.
    if (int rc = m_pUndo ? m_pUndo->ProtectHideLayer(-1, *this) : kErrNone)
        return rc;
    bool othersShown = false;
    for (int32_t j = 0; j < LayerCount(); ++j)
        othersShown = othersShown || (j != index && IsContentEntry(Layer(j)) && Layer(j)->m_fVisible);
    int rc = kErrNone;
    for (int32_t j = 0; j < LayerCount(); ++j) {
        CLayerBase* other = Layer(j);
        // Group markers are left alone while hiding but are switched on while showing, so a marker
        // that was hidden beforehand comes back visible as well.
        if (j == index || !other || (othersShown && !IsContentEntry(other)))
            continue;
        other->m_fVisible = othersShown ? 0 : 1;
        const int step = othersShown ? other->Unload() : other->Load();
        // Keeps the first error and goes on, so that one entry that fails to load does not leave
        // the rest half switched.
        rc = rc ? rc : step;
    }
    RebuildLayerGroupInfo();
    AnnounceLayersChanged(this, 0);
    return rc;
}

int CLayerManager::SetThumbnailSizes(gCPoint size)
{
    if (size.x < 1 || size.y < 1 || size.x > kMaxThumbnailSide || size.y > kMaxThumbnailSide)
        return kErrBadParam;
    // The shared default is set before the layers are resized, so it holds the new size even when
    // a layer fails below and the loop stops there.
    CLayerBase::m_szDefaultThumbnailSize = size;
    for (int32_t j = 0; j < LayerCount(); ++j) {
        auto* paint = dynamic_cast<CLayer*>(Layer(j));
        if (!paint || !IsContentEntry(paint))
            continue;
        if (int rc = paint->SetThumbnailSize(size.x, size.y))
            return rc;
        // Marking and rebuilding the thumbnail must not cost the layer its fresh state. The flag
        // is put back before rc is tested, so it survives a failed rebuild too.
        const int32_t fresh = paint->m_fFreshLayer;
        paint->MarkWholeThumbnailChanged();
        const int rc = paint->RebuildThumbnail();
        paint->m_fFreshLayer = fresh;
        if (rc)
            return rc;
    }
    CLayerBase::m_fBackChanged = 0;
    return kErrNone;
}

int CLayerManager::UpdateThumbnailWidget(const void* data, int64_t size)
{
    // Senders fill the record up to its redraw flag; mask pointers from
    // outside are never read, the manager supplies its own.
    constexpr int64_t kSent = int64_t(offsetof(CPreviewUpdate, m_pMaskLayer));
    // A record may end anywhere from the redraw flag on. Only the bytes sent are copied, so later
    // fields keep what the construction of request gave them; a negative size fails this test as
    // well.
    constexpr int64_t kLeast = int64_t(offsetof(CPreviewUpdate, m_fRedraw));
    if (!data || size < kLeast)
        return kErrBadParam;
    CPreviewUpdate request;
    std::memcpy(&request, data, size_t(std::min(size, kSent)));
    CLayerBase* entry = request.m_nLayerIndex == -1 ? ActiveLayer() : Layer(request.m_nLayerIndex);
    auto* paint = dynamic_cast<CLayer*>(entry);
    if (!paint || !IsContentEntry(paint))
        return kErrNone;
    // The selection mask goes with the active layer only; for another layer the request keeps the
    // mask fields it was constructed with.
    if (paint == ActiveLayer() && m_pCanvas && m_pCanvas->m_fHasSelectionMask) {
        request.m_pMaskLayer = TemporaryMaskLayer();
        request.m_pMask = m_pCanvas->MaskImage();
    }
    const int32_t fresh = paint->m_fFreshLayer;
    const int rc = paint->UpdateThumbnailImWidget(request);
    paint->m_fFreshLayer = fresh;
    return rc;
}

int CLayerManager::AnswerCanvasInfo(CCanvasInfo* info, int32_t index, int set)
{
    if (!info)
        return kErrBadParam;
    int rc = kErrNone;
    // Must be read before the settings are applied, since it is compared with the new grain at the
    // end to tell whether the paper changed.
    const CImage8* grain = set ? PaperGrain(index) : nullptr;
    if (index == -1) {
        HandleCanvasInfoRequest(info, set);
        // The settings sent are the canvas's whole paper: without a grain
        // the canvas has none, as a layer's record without one leaves the
        // layer without its own (and as a recorded paper change replays).
        if (set && !info->m_pPaperTexture)
            SetPaperTexture(nullptr);
        if (set)
            rc = SetBackboneData(CLayer::kDataLayerChanged, this, 0);
    } else if (CLayerBase* layer = Layer(index)) {
        if (set && m_pUndo)
            rc = m_pUndo->ProtectLayerParamData(index);
        // When the undo record failed, rc is already set and the layer's settings are not touched.
        rc = rc ? rc : layer->ProcessData(CLayer::kDataCanvasInfo, info, int64_t(sizeof(CCanvasInfo)), set);
    }
    if (set)
        AnnounceDocumentChange(nullptr);
    if (set && rc == kErrNone && (index == -1 || Layer(index))) {
        // The second field is true only if the target has a paper of its own and the grain
        // differs. Images are compared by address, so an equal picture in another image counts as
        // a change.
        const int32_t owns = index == -1 || HasOwnPaper(Layer(index));
        SLayerPaperApplied applied{index, owns && grain != info->m_pPaperTexture, info};
        (void)SetBackboneData(int(kLayerMsgPaperApplied), &applied, sizeof applied);
    }
    return rc;
}

// Paint, text and sticker layers have a paper of their own.
bool CLayerManager::HasOwnPaper(const CLayerBase* layer)
{
    const int32_t type = layer ? layer->LayerType() : -1;
    return type == CLayerBase::kPaint || type == CLayerBase::kText || type == CLayerBase::kSticker;
}

// The grain image the painting (-1) or a layer uses now.
const CImage8* CLayerManager::PaperGrain(int32_t index)
{
    // Asks through the same read path the messages use, with set 0. A layer without a paper of its
    // own is not asked, so the answer is the texture of an untouched record.
    CCanvasInfo current;
    if (index == -1)
        HandleCanvasInfoRequest(&current, 0);
    else if (CLayerBase* layer = Layer(index); HasOwnPaper(layer))
        (void)layer->ProcessData(CLayer::kDataCanvasInfo, &current, int64_t(sizeof(CCanvasInfo)), 0);
    return current.m_pPaperTexture;
}

int CLayerManager::DryOrReWet(int32_t index, bool dry)
{
    AnnounceDocumentChange(this);
    CommitPendingStencilEdit();
    int rc = kErrNone;
    // An index of -1 walks the whole list; otherwise the loop runs once, as index 2 gives the
    // range 2 to 3. Entries that are not paint layers are passed over without an error, and the
    // first failure is kept while the others are still done.
    for (int32_t j = index == -1 ? 0 : index; j < (index == -1 ? LayerCount() : index + 1); ++j) {
        CLayerBase* layer = Layer(j);
        if (!layer || layer->LayerType() != CLayerBase::kPaint)
            continue;
        auto* paint = static_cast<CLayer*>(layer);
        const int step = dry ? paint->Dry() : paint->ReWet();
        rc = rc ? rc : step;
    }
    return rc;
}

// The return value says only whether the id belongs here: it is true even when the record is
// missing or the change failed, which rc reports. Where a case has nothing to do, rc mostly keeps
// the caller's value.
bool CLayerManager::AnswerPropertyData(int id, const void* data, int64_t size, int set, int& rc)
{
    auto* prop = LayerMessageRecord<SLayerProp>(data, size);
    CLayerBase* entry = prop ? ClampedLayer(prop->m_nLayerIndex) : nullptr;
    const int32_t index = prop ? prop->m_nLayerIndex : 0;
    switch (uint32_t(id)) {
    case kLayerMsgOpacity:
        if (entry && set)
            rc = SetOpacity(index, prop->m_rValue);
        else if (entry)
            prop->m_rValue = entry->m_rOpacity;
        return true;
    case kLayerMsgVisible:
        if (entry && set)
            rc = SetVisibility(index, prop->m_rValue);
        else if (entry)
            prop->m_rValue = entry->m_fVisible ? 1.0f : 0.0f;
        return true;
    case kLayerMsgBlendMode:
    case kLayerMsgBumpBlendMode: {
        const bool bump = uint32_t(id) == kLayerMsgBumpBlendMode;
        if (entry && set)
            rc = SetBlendModeByStringID(index, prop->m_nValue, bump);
        else if (entry)
            prop->m_nValue = StringIDOfMode(bump ? entry->m_nBumpBlendMode : entry->m_nBlendMode, bump);
        return true;
    }
    case kLayerMsgName: {
        auto* name = prop ? static_cast<gCString*>(prop->m_pValue) : nullptr;
        if (!entry)
            return true;
        // There is an entry only if the record itself was valid, so a null name here means that
        // the sender left out the string.
        if (!name) {
            rc = kErrBadParam;
        } else if (!set) {
            *name = entry->m_sName;
        } else if (!(rc = m_pUndo ? m_pUndo->ProtectLayerParamData(ClampIndex(index)) : kErrNone)) {
            // Names carry no edit test: a locked layer may be renamed.
            AnnounceDocumentChange(this);
            entry->m_sName = *name;
        }
        return true;
    }
    case kLayerMsgPreserveTransparency:
    case kLayerMsgPreservePosition:
    case kLayerMsgPreservePixels:
    case kLayerMsgLockAll:
        if (entry && !set) {
            prop->m_rValue = *LockFlag(*entry, uint32_t(id)) ? 1.0f : 0.0f;
        } else if (entry) {
            // The locks carry no edit test, unlike opacity or visibility; with one, an entry that
            // refuses changes because of a lock could not have that lock lifted.
            AnnounceDocumentChange(this);
            rc = m_pUndo ? m_pUndo->ProtectLayerParamData(ClampIndex(index)) : kErrNone;
            if (!rc)
                *LockFlag(*entry, uint32_t(id)) = prop->m_rValue != 0.0f;
        }
        return true;
    // This is a read-only summary of the four flags; a request to set it is accepted and changes
    // nothing.
    case kLayerMsgAnyLock:
        if (entry && !set) {
            const bool any = entry->m_fPreserveTransparency || entry->m_fPreservePosition ||
                             entry->m_fPreservePixels || entry->m_fLockAll;
            prop->m_rValue = any ? 1.0f : 0.0f;
        }
        return true;
    case kLayerMsgThumbnailSize:
        if (auto* sizes = LayerMessageRecord<gCPoint>(data, size); sizes && set)
            rc = SetThumbnailSizes(*sizes);
        else if (sizes)
            *sizes = CLayerBase::m_szDefaultThumbnailSize;
        return true;
    case kLayerMsgThumbnailUpdate:
        rc = set ? UpdateThumbnailWidget(data, size) : kErrNone;
        return true;
    case kLayerMsgPaperTexture:
        if (auto* out = static_cast<CImage8**>(const_cast<void*>(data)); out && !set) {
            // For this message size is a layer index, not a byte count, and a negative one means
            // the active layer. The pointer handed out stays owned by the layer, and *out is left
            // alone when there is no content layer.
            auto* paint = dynamic_cast<CLayer*>(size < 0 ? ActiveLayer() : ClampedLayer(int32_t(size)));
            if (paint && IsContentEntry(paint))
                *out = paint->m_pPaperTexture.get();
        }
        return true;
    case kLayerMsgCanvasInfo:
        // Here too size carries the index, with -1 for the painting itself; the dry and re-wet
        // messages below use it the same way and ignore data.
        rc = AnswerCanvasInfo(static_cast<CCanvasInfo*>(const_cast<void*>(data)), int32_t(size), set);
        return true;
    case kLayerMsgDry:
    case kLayerMsgReWet:
        rc = DryOrReWet(int32_t(size), uint32_t(id) == kLayerMsgDry);
        return true;
    default:
        return false;
    }
}
