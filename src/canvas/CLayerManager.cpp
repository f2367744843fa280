// The layer list: look-ups, the active entry, UIDs, the group table, and
// the changes that record no undo.
#include "canvas/CLayerManager.h"
#include "base/ErrorCodes.h"
#include "canvas/CTextLayer.h"
#include <algorithm>

// While this is nonzero, AddLayerNoUndo skips the group table, which then stays out of date until
// RebuildLayerGroupInfo runs.
int32_t CLayerManager::m_fProjectFileIOActive = 0;

namespace {

bool IsContent(const CLayerBase* layer)
{
    const int32_t type = layer ? layer->m_nLayerType : -1;
    return type == CLayerBase::kPaint || type == CLayerBase::kText || type == CLayerBase::kSticker;
}

bool IsGroupStart(const CLayerBase* layer)
{
    return layer && (layer->m_nLayerType == CLayerBase::kGroupOpen || layer->m_nLayerType == CLayerBase::kGroupClosed);
}

bool IsGroupEnd(const CLayerBase* layer)
{
    return layer && layer->m_nLayerType == CLayerBase::kGroupEnd;
}

// What the enclosing groups contribute to an entry while the table is built.
struct SGroupState {
    // The defaults describe the top level: depth 0, no group start (-1), full opacity, shown and
    // visible.
    int32_t m_nDepth = 0;
    int32_t m_nStart = -1;
    float m_rOpacity = 1.0f;
    int32_t m_fShown = 1;
    int32_t m_fVisible = 1;
};

void Store(CLayerBase& layer, const SGroupState& state)
{
    CLayerGroupProperties props;
    props.m_nLayerType = layer.m_nLayerType;
    props.m_nGroupDepth = state.m_nDepth;
    props.m_nGroupStartIndex = state.m_nStart;
    props.m_rEffectiveOpacity = state.m_rOpacity;
    props.m_fShownInList = state.m_fShown;
    props.m_fEffectivelyVisible = state.m_fVisible;
    layer.SetLayerGroupProperties(props);
}

} // namespace

CLayerManager::~CLayerManager() = default;

// Null means either an index out of range or an empty slot, such as AddLayerNoUndo leaves when it
// pads the list.
CLayerBase* CLayerManager::Layer(int32_t index) const
{
    return index >= 0 && index < LayerCount() ? m_aLayers[size_t(index)].get() : nullptr;
}

// Returns the old entry, which the caller then owns. When the index names no layer the result is
// null and the layer passed in is destroyed. The group table is not rebuilt.
std::unique_ptr<CLayerBase> CLayerManager::ExchangeLayer(int32_t index, std::unique_ptr<CLayerBase> layer)
{
    if (!Layer(index) || !layer)
        return nullptr;
    m_aLayers[size_t(index)].swap(layer);
    return layer;
}

// An empty list gives -1, which Layer turns into null, so ClampedLayer needs no test of its own.
int32_t CLayerManager::ClampIndex(int32_t index) const
{
    return m_aLayers.empty() ? -1 : std::clamp(index, 0, LayerCount() - 1);
}

CLayerBase* CLayerManager::ClampedLayer(int32_t index) const
{
    return Layer(ClampIndex(index));
}

void CLayerManager::SetActiveLayer(int32_t index)
{
    m_nActiveLayer = ClampIndex(index);
}

void CLayerManager::SetActiveLayerByUID(uint32_t uid)
{
    const int32_t index = LayerIndexByUID(uid);
    if (index >= 0)
        SetActiveLayer(index);
}

CLayerBase* CLayerManager::FindClosestPaintLayer(int32_t index, int acceptOther)
{
    return FindClosestWhere(index, [acceptOther](const CLayerBase* layer) {
        return acceptOther ? IsContent(layer) : layer && layer->m_nLayerType == CLayerBase::kPaint;
    });
}

CLayerBase* CLayerManager::FindClosestLayerOfType(int32_t index, int32_t type)
{
    return FindClosestWhere(index, [type](const CLayerBase* layer) { return layer && layer->m_nLayerType == type; });
}

// Tries the start, then downwards to 0, then upwards: from 3 in a list of six the order is 3, 2,
// 1, 0, 4, 5. If the start itself qualifies, the active entry is not touched, even if it is a
// different one.
CLayerBase* CLayerManager::FindClosestWhere(int32_t index, const std::function<bool(const CLayerBase*)>& qualifies)
{
    const int32_t start = ClampIndex(index);
    if (start < 0)
        return nullptr;
    if (qualifies(Layer(start)))
        return Layer(start);
    std::vector<int32_t> order;
    for (int32_t i = start - 1; i >= 0; --i)
        order.push_back(i);
    for (int32_t i = start + 1; i < LayerCount(); ++i)
        order.push_back(i);
    for (int32_t i : order) {
        if (qualifies(Layer(i))) {
            // Settling on another entry makes it the active one.
            SetActiveLayer(i);
            return Layer(i);
        }
    }
    return nullptr;
}

CLayerBase* CLayerManager::LayerByUID(uint32_t uid) const
{
    return Layer(LayerIndexByUID(uid));
}

// If two entries share a UID, the lower one is found.
int32_t CLayerManager::LayerIndexByUID(uint32_t uid) const
{
    for (int32_t i = 0; i < LayerCount(); ++i) {
        if (Layer(i) && Layer(i)->m_nUID == uid)
            return i;
    }
    return -1;
}

uint32_t CLayerManager::LayerUID(int32_t index) const
{
    const CLayerBase* layer = Layer(index);
    return layer ? layer->m_nUID : 0;
}

void CLayerManager::SetLayerUID(int32_t index, uint32_t uid)
{
    // Only an index past the end is refused; a negative one is clamped and so names entry 0.
    if (index >= LayerCount() || !ClampedLayer(index))
        return;
    ClampedLayer(index)->m_nUID = uid;
    CLayerBase::NoteLoadedUID(uid);
}

void CLayerManager::VerifyLayerUIDIntegrity()
{
    // Empty slots go first, because the loops below dereference each entry.
    std::erase_if(m_aLayers, [](const auto& layer) { return !layer; });
    // Starts above the highest loadable UID, so fresh ones cannot meet one that is kept. From the
    // bottom, UIDs 5, 0, 5 become 6, 7, 5.
    uint32_t next = 1;
    for (const auto& layer : m_aLayers) {
        if (CLayerBase::IsLoadableUID(layer->m_nUID))
            next = std::max(next, layer->m_nUID + 1);
    }
    // Every repeated UID below its twin and every missing one (the topmost
    // included, since 0 means "no layer") gets a fresh one; so does one so
    // near the top that the counter would wrap into UIDs in use.
    for (size_t b = 0; b < m_aLayers.size(); ++b) {
        CLayerBase& layer = *m_aLayers[b];
        const bool repeated = std::any_of(m_aLayers.begin() + ptrdiff_t(b) + 1, m_aLayers.end(),
                                          [&](const auto& above) { return above->m_nUID == layer.m_nUID; });
        if (!CLayerBase::IsLoadableUID(layer.m_nUID) || repeated) {
            layer.m_nUID = next++;
            CLayerBase::NoteLoadedUID(layer.m_nUID);
        }
    }
}

// Walks from the top down, since a group's start lies above its contents and its end below them.
// current holds what the enclosing groups contribute, and saved the states to return to at each
// end. For a group of opacity 0.5 at index 4 with a paint layer of opacity 0.5 at index 3, the
// layer gets depth 1, start 4 and effective opacity 0.25.
void CLayerManager::RebuildLayerGroupInfo()
{
    SGroupState current;
    std::vector<SGroupState> saved;
    for (int32_t i = LayerCount() - 1; i >= 0; --i) {
        CLayerBase* layer = Layer(i);
        if (!layer) {
            m_aLayers.erase(m_aLayers.begin() + i);
            continue;
        }
        SGroupState own = current;
        if (!IsGroupEnd(layer)) {
            own.m_rOpacity *= layer->m_rOpacity;
            if (!layer->m_fVisible)
                own.m_fVisible = 0;
        }
        Store(*layer, own);
        if (IsGroupEnd(layer)) {
            // An end with no open group switches to an all-zero state, so the entries below it are
            // stored with opacity 0, neither shown nor visible.
            current = saved.empty() ? SGroupState{0, 0, 0, 0, 0} : saved.back();
            if (!saved.empty())
                saved.pop_back();
            // The end entry keeps the depth and start of the group it closes, but is shown as the
            // list around the group is; hence the second Store.
            own.m_fShown = current.m_fShown;
            Store(*layer, own);
        } else if (IsGroupStart(layer)) {
            saved.push_back(current);
            // The group's own opacity and visibility are already in own, so nested groups multiply
            // down to the contents.
            current = {current.m_nDepth + 1, i, own.m_rOpacity, current.m_fShown, own.m_fVisible};
            // Set after the group's own entry was stored, so closing a group hides its contents
            // and not the group itself.
            if (layer->m_nLayerType == CLayerBase::kGroupClosed)
                current.m_fShown = 0;
        }
    }
    if (m_nActiveLayer >= LayerCount())
        m_nActiveLayer = ClampIndex(m_nActiveLayer);
    // Called for its side effect: if the active entry is not a content layer, the nearest one
    // found becomes active.
    FindClosestPaintLayer(m_nActiveLayer, 1);
}

// Matches the end by its stored start index, so nested ends are passed over, but the group table
// must be up to date. An entry that starts no group, or a group without an end, gives back its own
// index.
int32_t CLayerManager::GroupEndIndex(int32_t index) const
{
    if (!IsGroupStart(Layer(index)))
        return index;
    for (int32_t j = index - 1; j >= 0; --j) {
        if (IsGroupEnd(Layer(j)) && Layer(j)->m_nGroupStartIndex == index)
            return j;
    }
    return index;
}

// Group -1 stands for the whole list. Top-level entries store -1 as their start, so the
// direct-only test works there too. A group's own end stops the walk uncounted.
void CLayerManager::GetLayerCountInGroup(CLayerGroupCountInfo& query) const
{
    query.m_nCount = 0;
    const int32_t group = query.m_nGroupIndex;
    if (group != -1 && !IsGroupStart(Layer(group)))
        return;
    for (int32_t j = group == -1 ? LayerCount() - 1 : group - 1; j >= 0; --j) {
        const CLayerBase* layer = Layer(j);
        if (!layer)
            continue;
        if (group != -1 && IsGroupEnd(layer) && layer->m_nGroupStartIndex == group)
            break;
        if (query.m_fDirectOnly && layer->m_nGroupStartIndex != group)
            continue;
        if (query.m_fContentOnly && !IsContent(layer))
            continue;
        ++query.m_nCount;
    }
}

CLayerManager::LayerMaker CLayerManager::s_pStickerLayerMaker = nullptr;

void CLayerManager::SetStickerLayerMaker(LayerMaker maker) { s_pStickerLayerMaker = maker; }

std::unique_ptr<CLayerBase> CLayerManager::MakeLayer(int32_t type) const
{
    // Without the sticker subsystem, sticker layers are paint layers of that type.
    if (type == CLayerBase::kSticker && s_pStickerLayerMaker)
        return s_pStickerLayerMaker();
    if (type == CLayerBase::kText)
        return std::make_unique<CTextLayer>();
    if (type == CLayerBase::kPaint || type == CLayerBase::kSticker)
        return std::make_unique<CLayer>();
    return std::make_unique<CLayerBase>();
}

int CLayerManager::AddLayerNoUndo(int32_t index, int32_t type)
{
    if (type < -1 || type > CLayerBase::kSticker)
        return kErrBadParam;
    std::unique_ptr<CLayerBase> layer = MakeLayer(type);
    // Sized before it is inserted, so an error leaves the list unchanged.
    if (int rc = layer->SetSize(uint32_t(PaperCanvasSize().x), uint32_t(PaperCanvasSize().y)))
        return rc;
    layer->SetLayerEffectCanvas(m_pCanvas);
    if (type == CLayerBase::kGroupEnd)
        layer->m_sName.CopyString("</Layer group>");
    else if (type == CLayerBase::kGroupOpen || type == CLayerBase::kGroupClosed)
        layer->m_nBlendMode = kPassThroughBlend;
    layer->m_nLayerType = type;
    // A negative index inserts at the bottom. One past the end pads with empty slots: index 5 in a
    // list of 2 adds three, which the rebuild below removes again unless file reading is active.
    const size_t at = size_t(std::max(index, 0));
    if (at > m_aLayers.size())
        m_aLayers.resize(at);
    m_aLayers.insert(m_aLayers.begin() + ptrdiff_t(at), std::move(layer));
    if (!m_fProjectFileIOActive)
        RebuildLayerGroupInfo();
    return kErrNone;
}

// Checks nothing: the index must be valid. Neither the active index nor the group table is
// adjusted.
void CLayerManager::RemoveEntry(int32_t index)
{
    m_aLayers.erase(m_aLayers.begin() + index);
}

// The index is clamped, so an out-of-range one deletes the nearest entry. A group start takes its
// whole group along.
void CLayerManager::DeleteLayerNoUndo(int32_t index)
{
    const int32_t i = ClampIndex(index);
    if (i < 0)
        return;
    if (IsGroupStart(Layer(i))) {
        DeleteGroupNoUndo(i);
        return;
    }
    RemoveEntry(i);
    // Keeps the same layer active when one below it goes: with 3 active, deleting 1 makes it 2.
    // Deleting the active entry moves to the one below.
    if (i <= m_nActiveLayer)
        m_nActiveLayer = std::max(m_nActiveLayer - 1, 0);
    m_nActiveLayer = std::max(ClampIndex(m_nActiveLayer), 0);
    if (!m_aLayers.empty())
        RebuildLayerGroupInfo();
}

void CLayerManager::DeleteGroupNoUndo(int32_t start)
{
    const int32_t s = ClampIndex(start);
    if (s < 0 || !IsGroupStart(Layer(s)))
        return;
    int32_t j = s;
    // Going down, each removal shifts only entries already passed, so j and the stored start
    // indices stay usable. The end test must come before the removal. Without a matching end,
    // everything below the start goes too.
    for (; j >= 0; --j) {
        const bool ownEnd = IsGroupEnd(Layer(j)) && Layer(j)->m_nGroupStartIndex == s;
        RemoveEntry(j);
        if (ownEnd)
            break;
    }
    const int32_t bottom = std::max(j, 0);
    // With the start at 5 and the end at 2, four entries go, so an active 7 becomes 3. An active
    // entry inside the group is gone and a new one is chosen.
    if (m_nActiveLayer > s)
        m_nActiveLayer -= s - bottom + 1;
    else if (m_nActiveLayer >= bottom)
        m_nActiveLayer = ActiveAfterGroupDeletion(bottom);
    m_nActiveLayer = std::max(ClampIndex(m_nActiveLayer), 0);
    if (!m_aLayers.empty())
        RebuildLayerGroupInfo();
}

// Runs after the removal, so firstAbove is already the index of the first entry that stood above
// the group.
int32_t CLayerManager::ActiveAfterGroupDeletion(int32_t firstAbove) const
{
    // The lowest content layer below the group, else the highest above it.
    for (int32_t j = 0; j < std::min(firstAbove, LayerCount()); ++j) {
        if (IsContent(Layer(j)))
            return j;
    }
    for (int32_t j = LayerCount() - 1; j >= firstAbove; --j) {
        if (IsContent(Layer(j)))
            return j;
    }
    return 0;
}

// Only the UID is carried over; the new layer starts without the old one's content. It goes in
// above the old entry and drops to index when that is removed.
int CLayerManager::ReplaceLayerWithType(int32_t index, int32_t type)
{
    const CLayerBase* old = ClampedLayer(index);
    if (!old)
        return kErrHandled;
    if (index < 0 || index >= LayerCount())
        return kErrBadParam;
    if (old->m_nLayerType == type || !IsContent(old))
        return kErrNone;
    const uint32_t uid = old->m_nUID;
    if (int rc = AddLayerNoUndo(index + 1, type))
        return rc;
    SetLayerUID(index + 1, uid);
    RemoveEntry(index);
    RebuildLayerGroupInfo();
    return kErrNone;
}

// A content layer may go only if another content layer remains. A group may go only if a paint
// layer remains outside it, above its start or below its end. A group end gives 0.
int32_t CLayerManager::LayerCanBeDeleted(int32_t index) const
{
    const int32_t i = ClampIndex(index);
    const CLayerBase* layer = Layer(i);
    if (!layer || !layer->CanBeChanged())
        return 0;
    auto any = [this](int32_t from, int32_t to, auto&& test) {
        for (int32_t j = from; j < to; ++j) {
            if (test(Layer(j)))
                return 1;
        }
        return 0;
    };
    if (IsContent(layer)) {
        return any(0, LayerCount(), [layer](const CLayerBase* other) { return other != layer && IsContent(other); });
    }
    if (IsGroupStart(layer)) {
        auto isPaint = [](const CLayerBase* other) { return other && other->m_nLayerType == CLayerBase::kPaint; };
        return any(i + 1, LayerCount(), isPaint) || any(0, GroupEndIndex(i), isPaint);
    }
    return 0;
}

int CLayerManager::AddPaintLayerAboveActive()
{
    const int32_t at = m_aLayers.empty() ? 0 : ClampedActiveIndex() + 1;
    if (int rc = AddLayerNoUndo(at, CLayerBase::kPaint))
        return rc;
    // Set after the insertion, because the rebuild in there may have moved the active index.
    SetActiveLayer(at);
    return kErrNone;
}

int CLayerManager::ConvertOtherToPaintLayer(int32_t index)
{
    CLayerBase* old = ClampedLayer(index);
    // Group entries are left alone, which is what allows the cast to CLayer below.
    if (!old || old->m_nLayerType <= CLayerBase::kGroupEnd)
        return kErrNone;
    if (!old->CanBeChanged())
        return CLayerBase::SendLayerLockedNotice();
    auto paint = std::make_unique<CLayer>();
    paint->SetLayerEffectCanvas(m_pCanvas);
    // The old entry stays in the list until the move has succeeded; an error only destroys the new
    // layer.
    if (int rc = static_cast<CLayer*>(old)->MoveToPaintLayer(paint.get()))
        return rc;
    paint->m_nLayerType = CLayerBase::kPaint;
    // The UID is kept so that look-ups by UID find the converted layer.
    paint->m_nUID = old->m_nUID;
    CLayerBase::NoteLoadedUID(paint->m_nUID);
    m_aLayers[size_t(ClampIndex(index))] = std::move(paint);
    return kErrNone;
}

// An index without a content layer gives null, and origin is then left unset.
std::unique_ptr<CImage8> CLayerManager::CreateAlphaMapFromLayer(int32_t index, int border, gCPoint& origin) const
{
    CLayerBase* layer = Layer(index);
    return IsContent(layer) ? static_cast<CLayer*>(layer)->CreateAlphaMapFromLayer(border, origin) : nullptr;
}
