// The layer list of a paint session: the structure messages, the layer each
// message names, and the handling of the peer's layer messages. Blocks,
// effects and deletions count only for layers the peer owns, so a peer can
// never overwrite or remove what the local user paints.
#include "collab/CCollabLayerMessages.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerBase.h"
#include "collab/CCollabMessage.h"
#include "collab/CCollabProject.h"
#include "framework/gCCmdTarget.h"
#include "platform/PlatformBackend.h"
#include <algorithm>

using CCollabMessage::Type;

namespace {

// Receive checks the project preamble and sends each message type to its handler, while the Send
// functions write the matching formats. Send holds back pending block messages in a queue;
// Heartbeat turns them into real block messages through ConvertPending, then drives the two paper
// exchanges and the layers' own heartbeats. ExtractCollabLayer reconciles the index, UID and type
// in a message with the local list and may move, replace or create a layer. Layers must get their
// sync data from CreateCollabLayerData or InitLayer first, since messages that need it are
// otherwise skipped or refused.
constexpr uint32_t kInitial = Type("inly"), kCyclic = Type("cydt"), kParams = Type("lypm"), kExtra = Type("lyex"),
                   kBlocks = Type("lyrw"), kPendingBlocks = Type("lyrQ"),
                   kRequest = Type("rqbk"), kChanged = Type("dmon"), kIntegrity = Type("rcck"),
                   kAskParams = Type("rqpm"), kAskIntegrity = Type("rqrc"), kDelete = Type("dell"),
                   kAskLayer = Type("lyrq"), kGiveLayer = Type("lyas"), kEffects = Type("lfxc");
constexpr int kDataLayersChanged = int(0xFF001001);
constexpr int kDataOwnershipChanged = int(0xFF001283);
// Project preamble and layer preamble of a pending block message.
constexpr size_t kPendingPreamble = 20;

void AppendName(std::vector<uint8_t>& bytes, const gCString& name)
{
    // The length is taken after conversion, because the reader counts UTF-8 bytes: a single é
    // counts as 2.
    const std::string utf8 = name.Utf8();
    CCollabMessage::AppendU32(bytes, uint32_t(utf8.size()));
    bytes.insert(bytes.end(), utf8.begin(), utf8.end());
}

} // namespace

// Both exchanges call back through this object's Send, so it must stay at its address for as long
// as they live.
CCollabLayerMessages::CCollabLayerMessages(const CCollabProject& project, Sender sender)
    : m_rProject(project), m_fnSend(std::move(sender)),
      m_cPaper(project, Type("ppr0"), [this](uint32_t type, std::vector<uint8_t> bytes) { return Send(type, std::move(bytes)); }),
      m_cColouredPaper(project, Type("clp0"),
                       [this](uint32_t type, std::vector<uint8_t> bytes) { return Send(type, std::move(bytes)); })
{
}

CCollabLayerSync* CCollabLayerMessages::SyncOf(const CLayerBase* layer)
{
    // Null for a null layer, for one without data and for data of another class, so callers can
    // test a single result.
    return layer ? dynamic_cast<CCollabLayerSync*>(layer->CollabLayerData()) : nullptr;
}

bool CCollabLayerMessages::IsLayerMessage(uint32_t type)
{
    // The pending block type is left out because it serves the local queue and is converted before
    // sending. The range tests below rely on unsigned wrap: a type just under the first gives
    // 0xFFFFFFFF, which is not below 4.
    static constexpr uint32_t kHandled[] = {kInitial, kCyclic,   kParams,       kExtra,        kBlocks,
                                            kRequest, kChanged,  kIntegrity,    kAskParams,    kAskIntegrity,
                                            kDelete,  kAskLayer, kGiveLayer,   kEffects};
    // The paper's four types and the coloured paper's.
    return std::find(std::begin(kHandled), std::end(kHandled), type) != std::end(kHandled) ||
           type - Type("ppr0") < 4 || type - Type("clp0") < 4;
}

void CCollabLayerMessages::LayersChanged() const
{
    const int32_t changed = 1;
    (void)gCCmdTarget::SetBackboneData(kDataLayersChanged, &changed, sizeof changed);
}

int CCollabLayerMessages::InitLayer(CLayerBase* layer)
{
    if (!layer || !m_pCanvas)
        return kErrBadParam;
    // Existing sync data is kept and merely initialized again.
    if (!SyncOf(layer))
        layer->SetCollabLayerData(new CCollabLayerSync(layer, m_pCanvas, this));
    return SyncOf(layer)->Initialize(0);
}

int CCollabLayerMessages::CreateCollabLayerData(int resume)
{
    if (!m_pCanvas)
        return kErrBadParam;
    CLayerManager& layers = m_pCanvas->LayerManager();
    for (int32_t i = 0; i < layers.LayerCount(); ++i) {
        CLayerBase* layer = layers.Layer(i);
        // Must be read before the data is attached. A layer that has just received its sync has
        // nothing to resume, so it starts with 0 whatever the caller asked for.
        const bool fresh = !SyncOf(layer);
        if (fresh)
            layer->SetCollabLayerData(new CCollabLayerSync(layer, m_pCanvas, this));
        if (const int rc = SyncOf(layer)->Initialize(fresh ? 0 : resume))
            return rc;
    }
    return kErrNone;
}

int CCollabLayerMessages::Send(uint32_t type, std::vector<uint8_t> payload)
{
    // These messages name blocks without carrying their cells, so they wait here until Heartbeat
    // gathers the paint.
    if (type == kPendingBlocks) {
        m_aPending.push_back(std::move(payload));
        return kErrNone;
    }
    return m_fnSend ? m_fnSend(type, std::move(payload)) : int(kErrNetworkNonFatal);
}

int CCollabLayerMessages::ConvertPending(const std::vector<uint8_t>& pending, std::vector<uint8_t>& out)
{
    // The size is checked first because the 20 bytes are copied by iterator further down. The
    // layer part is three 32-bit fields, 12 bytes, which leaves 8 for the project.
    if (!m_pCanvas || pending.size() < kPendingPreamble)
        return kErrBadParam;
    CCollabMessage::CReader reader(pending);
    // A message queued for another painting is refused here, before its coordinates can be applied
    // to this one.
    if (!m_rProject.ConfirmPreamble(reader))
        return kErrBadParam;
    int32_t index = 0;
    uint32_t uid = 0, type = 0;
    if (!reader.I32(index) || !reader.U32(uid) || !reader.U32(type))
        return kErrFileReadWrite;
    CLayerManager& layers = m_pCanvas->LayerManager();
    // The index is a first guess and the UID decides, so a layer that moved while the message
    // waited is still found.
    CLayerBase* layer = layers.Layer(index);
    if (!layer || layer->UID() != uid)
        layer = layers.LayerByUID(uid);
    CCollabLayerSync* sync = SyncOf(layer);
    if (!sync)
        return kErrBadParam;
    // Must stay in scope while the sync reads the layer's cells.
    CLayerBase::CTmpLayerLoader loaded(layer);
    if (loaded.Result())
        return loaded.Result();
    const std::vector<uint8_t> preamble(pending.begin(), pending.begin() + kPendingPreamble);
    return sync->ConvertPendingBlockMessage(preamble, reader, out);
}

int CCollabLayerMessages::Heartbeat()
{
    // Blocks are gathered now, so each leaves once, in its newest state.
    while (!m_aPending.empty()) {
        // Taken off the queue before conversion, so a message that cannot be converted is dropped
        // and does not hold up those behind it. A send error ends the heartbeat with the rest
        // still queued.
        const std::vector<uint8_t> pending = std::move(m_aPending.front());
        m_aPending.pop_front();
        std::vector<uint8_t> blocks;
        if (ConvertPending(pending, blocks) == kErrNone)
            if (const int rc = m_fnSend(kBlocks, std::move(blocks)))
                return rc;
    }
    if (!m_pCanvas)
        return kErrNone;
    // One reading of the clock serves both exchanges, which time their resends by it.
    const int64_t now = platform::PlatformBackend::Get().Clock().MonotonicMicros();
    if (const int rc = m_cPaper.Heartbeat(now))
        return rc;
    if (const int rc = m_cColouredPaper.Heartbeat(now))
        return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    // An error from one layer ends the round; the layers after it have to wait for the next
    // heartbeat.
    for (int32_t i = 0; i < layers.LayerCount(); ++i)
        if (CCollabLayerSync* sync = SyncOf(layers.Layer(i)))
            if (const int rc = sync->Heartbeat())
                return rc;
    return kErrNone;
}

void CCollabLayerMessages::ResetLayerQueueFlags()
{
    // Clears the layers' flags but not the queue itself: messages already waiting there are still
    // converted.
    if (!m_pCanvas)
        return;
    CLayerManager& layers = m_pCanvas->LayerManager();
    for (int32_t i = 0; i < layers.LayerCount(); ++i)
        if (CCollabLayerSync* sync = SyncOf(layers.Layer(i)))
            sync->ClearPending();
}

int CCollabLayerMessages::WriteLayerStruct(std::vector<uint8_t>& message, int full) const
{
    if (!m_pCanvas)
        return kErrBadParam;
    CLayerManager& layers = m_pCanvas->LayerManager();
    m_rProject.WritePreamble(message);
    CCollabMessage::AppendU32(message, uint32_t(layers.LayerCount()));
    // The short entry is 24 bytes: index, UID and type at 4 each, 8 for the change count and 4 for
    // the checksum. Three layers take 72 bytes after the count. ProcessCyclicLayerData and
    // ApplyStructureEntry read in exactly this order.
    for (int32_t i = 0; i < layers.LayerCount(); ++i) {
        const CLayerBase* layer = layers.Layer(i);
        const CCollabLayerSync* sync = SyncOf(layer);
        CCollabMessage::AppendU32(message, uint32_t(i));
        CCollabMessage::AppendU32(message, layer->UID());
        CCollabMessage::AppendU32(message, uint32_t(layer->LayerType()));
        // A layer without sync data still gets its entry, with zeros, so that the count and the
        // places stay right.
        CCollabMessage::AppendU64(message, sync ? sync->ChangeCount() : 0);
        CCollabMessage::AppendU32(message, sync ? sync->LocalParamCRC() : 0);
        if (!full)
            continue;
        // Ownership as seen from here; the receiver turns it round.
        CCollabMessage::AppendU8(message, layer->IsOwnedHere() ? 1 : 0);
        AppendName(message, layer->m_sName);
    }
    return kErrNone;
}

int CCollabLayerMessages::SendCyclicLayerStructure(int full)
{
    std::vector<uint8_t> message;
    if (const int rc = WriteLayerStruct(message, full))
        return rc;
    return Send(full ? kInitial : kCyclic, std::move(message));
}

int CCollabLayerMessages::SendFullLayerData(int32_t first, int32_t last, int force)
{
    if (!m_pCanvas || !m_rProject.m_fRunning)
        return kErrNone;
    CLayerManager& layers = m_pCanvas->LayerManager();
    // Both ends are inclusive and clipped, so a last index beyond the list simply means up to its
    // end.
    for (int32_t i = std::max(first, 0); i <= last && i < layers.LayerCount(); ++i) {
        CLayerBase* layer = layers.Layer(i);
        CCollabLayerSync* sync = SyncOf(layer);
        // Unless forced, a side sends just the layers it owns.
        if (!sync || (!force && !layer->IsOwnedHere()))
            continue;
        // A flag left over from earlier would make QueueRow pass over the block, so they are
        // cleared before the layer is sent.
        sync->ClearPending();
        // An empty layer has no blocks worth sending; its parameters are enough.
        const int rc = layer->IsEmptyLayer() ? sync->SendParamBlock(1, force) : sync->SendFullLayerData();
        if (rc)
            return rc;
    }
    return kErrNone;
}

CLayerBase* CCollabLayerMessages::MakeLayer(int32_t index, uint32_t uid, int32_t type)
{
    CLayerManager& layers = m_pCanvas->LayerManager();
    if (layers.AddLayerNoUndo(index, type) != kErrNone)
        return nullptr;
    // The new entry takes the UID from the message, because later messages find the layer by it.
    layers.SetLayerUID(index, uid);
    CLayerBase* layer = layers.Layer(index);
    if (layer && CCollabLayerSync::HasCellSurface(type) && m_rProject.m_fRunning)
        (void)InitLayer(layer);
    return layer;
}

CLayerBase* CCollabLayerMessages::ExtractCollabLayer(CCollabMessage::CReader& reader, int noRequest)
{
    int32_t index = 0;
    uint32_t uid = 0, type = 0;
    // When present, the three fields are consumed even if the layer is then refused;
    // ProcessCyclicLayerData counts on that to reach the values behind them.
    if (!reader.I32(index) || !reader.U32(uid) || !reader.U32(type) || !m_pCanvas)
        return nullptr;
    // Only the kinds of entry a layer list holds; never a place before the first.
    if (index < 0 || type > uint32_t(CLayerBase::kSticker))
        return nullptr;
    CLayerManager& layers = m_pCanvas->LayerManager();
    CLayerBase* layer = layers.LayerByUID(uid);
    const int32_t at = layers.IndexOfEntry(layer);
    const auto wanted = int32_t(type);
    // A wanted type of 5 is also met by a local 0, because the creation below makes a 0 for it.
    // Without this, such a layer would be replaced at each message.
    if (layer && at == index && (layer->LayerType() == wanted || (layer->LayerType() == 0 && wanted == 5)))
        return layer;
    // Right layer, wrong place: it is moved, which keeps its cells. The target must be an existing
    // place, so in a list of 3 index 2 is the highest.
    if (layer && layer->LayerType() == wanted) {
        if (index >= layers.LayerCount() || layers.MoveLayerNoUndo(at, index) != kErrNone)
            return nullptr;
        return layers.Layer(index);
    }
    // Remembered by UID, since inserting a layer shifts the indices.
    const uint32_t active = layers.ActiveLayer() ? layers.ActiveLayer()->UID() : 0;
    if (layer) {
        // The wrong type cannot be changed in place. The index is compared after the deletion, so
        // from a list of 3 index 2 is still accepted as the new end.
        layers.DeleteLayerNoUndo(at);
        if (index > layers.LayerCount() || !(layer = MakeLayer(index, uid, wanted)))
            return nullptr;
    } else {
        if (index > layers.LayerCount() || !(layer = MakeLayer(index, uid, wanted == 5 ? 0 : wanted)))
            return nullptr;
        // A layer first heard of from the peer belongs to the peer. The user's active layer is
        // then restored, so that painting does not land on the new one.
        layer->m_fOwned = 0;
        layers.SetActiveLayerByUID(active);
    }
    LayersChanged();
    // The new layer has just a type and a UID so far, so its parameters are asked for unless the
    // caller sees to that.
    if (!noRequest)
        (void)RequestLayerIntegrityData(index, kAskParams);
    return layer;
}

int CCollabLayerMessages::SendCounted(uint32_t type, int32_t index, uint32_t uid)
{
    // Carries no type, unlike RequestLayerIntegrityData below: the deletion and assignment
    // handlers read two fields, ExtractCollabLayer three.
    std::vector<uint8_t> message;
    m_rProject.WritePreamble(message);
    CCollabMessage::AppendU32(message, uint32_t(index));
    CCollabMessage::AppendU32(message, uid);
    return Send(type, std::move(message));
}

int CCollabLayerMessages::RequestLayerIntegrityData(int32_t index, uint32_t type)
{
    const CLayerBase* layer = m_pCanvas ? m_pCanvas->LayerManager().Layer(index) : nullptr;
    if (!layer)
        return kErrBadParam;
    std::vector<uint8_t> message;
    m_rProject.WritePreamble(message);
    CCollabMessage::AppendU32(message, uint32_t(index));
    CCollabMessage::AppendU32(message, layer->UID());
    CCollabMessage::AppendU32(message, uint32_t(layer->LayerType()));
    return Send(type, std::move(message));
}

int CCollabLayerMessages::SendLayerDelete(int32_t index)
{
    const CLayerBase* layer = m_pCanvas ? m_pCanvas->LayerManager().Layer(index) : nullptr;
    return layer ? SendCounted(kDelete, index, layer->UID()) : int(kErrBadParam);
}

int CCollabLayerMessages::SendLayerAssign(int32_t index, int request)
{
    CLayerBase* layer = m_pCanvas ? m_pCanvas->LayerManager().Layer(index) : nullptr;
    if (!layer)
        return kErrBadParam;
    // Ownership is given up only after the send succeeded, so a failed send leaves the layer here.
    // A mere request changes nothing until the peer's assignment arrives.
    if (const int rc = SendCounted(request ? kAskLayer : kGiveLayer, index, layer->UID()))
        return rc;
    if (request)
        return kErrNone;
    layer->m_fOwned = 0;
    return gCCmdTarget::SetUIData(kDataOwnershipChanged, &index, sizeof index);
}

int CCollabLayerMessages::Receive(uint32_t type, const std::vector<uint8_t>& payload, uint32_t transfer)
{
    if (!m_pCanvas)
        return kErrBadParam;
    CCollabMessage::CReader reader(payload);
    // A message for another painting is dropped without an error, so it does not disturb the
    // session.
    if (!m_rProject.ConfirmPreamble(reader))
        return kErrNone;
    switch (type) {
    case kInitial:
        return ProcessInitialLayerData(reader);
    case kCyclic:
        return ProcessCyclicLayerData(reader);
    case kParams:
    case kExtra:
        return ProcessPaintLayerParams(reader, type == kExtra);
    case kBlocks:
        // The transfer number goes along because ApplyBlock uses it to turn away blocks older than
        // those already written.
        return ProcessLayerBlocks(reader, transfer);
    case kRequest:
        return ProcessLayerRequest(reader);
    case kChanged:
    case kIntegrity:
        return ProcessRowColIntegrityData(reader, type);
    case kAskParams:
    case kAskIntegrity:
        return ProcessRequestLayerIntegrityData(reader, type);
    case kDelete:
        return ProcessLayerDelete(reader);
    case kAskLayer:
    case kGiveLayer:
        return ProcessPaintLayerAssign(reader, type == kAskLayer);
    case kEffects:
        return ProcessLayerEffectChange(reader);
    default:
        // Whatever is not coloured paper goes to the paper grain, so callers should pass only
        // types that IsLayerMessage accepts.
        return m_cColouredPaper.Handles(type) ? ReceiveColouredPaper(type, reader) : ReceivePaper(type, reader);
    }
}
