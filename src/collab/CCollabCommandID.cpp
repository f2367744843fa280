// Layer-stack commands replicated between the peers of a paint session.
#include "collab/CCollabCommandID.h"
#include "app/CUIModule.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerBase.h"
#include "canvas/SLayerProp.h"
#include "collab/CCollabLayerMessages.h"
#include "collab/CCollabLayerSync.h"
#include "collab/CCollabMessage.h"
#include "collab/CCollabProject.h"
#include "collab/CCollabScoped.h"
#include "documents/CHFMUndoManager.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include <algorithm>
#include <charconv>

using CCollabMessage::Type;

namespace {

// Message types by which Receive picks its handler. IsCommandMessage has to list the same three,
// since Receive treats whatever is neither kCommand nor kRename as a conversion.
constexpr uint32_t kCommand = Type("Acmd"), kRename = Type("lynm"), kConvert = Type("lycv");
// Ids in this range have their type and value texts read on receipt. kDeleteLayer (3001000383)
// lies inside it; kAddNewLayer (3001000021) lies below it and runs with both texts empty.
constexpr uint32_t kFirstScripted = 3001000377u, kLastScripted = 3001000500u;
constexpr uint32_t kMaxText = 4096;
constexpr int kDataLayersChanged = int(0xFF001001);
constexpr int kDataLayerRenamed = int(0xFF00101E);
constexpr int kDataMergeStencil = int(0xFF0010B6);

using C = CCollabCommandID;
// Checked on sending and again on receipt. An id outside the table is dropped with kErrNone on
// both sides, so a new command needs an entry here as well as its cases in SendCommandID and
// Apply.
constexpr uint32_t kSupported[] = {C::kAddNewLayer,   C::kMergeAllLayers, C::kAddLayerGroup,   C::kMergeVisibleLayers,
                                   C::kDeleteLayer,   C::kClearLayer,     C::kMergeDown,       C::kMergeGroup,
                                   C::kDuplicateLayer, C::kDuplicateWithOp, C::kSetOpacity,     C::kToggleVisible,
                                   C::kToggleLocked,  C::kRasterise,      C::kSetBlend,        C::kSetBumpBlend,
                                   C::kMoveLayer,     C::kPaintLocked,    C::kPosLocked,       C::kLockAll};

bool OneOf(uint32_t id, std::initializer_list<uint32_t> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The leading number of a value, and the number after its comma.
int32_t Number(const std::string& text, size_t from = 0)
{
    // from_chars does not skip blanks itself, so they are passed over first. For "3, 7" Number
    // gives 3, and SecondNumber starts after the comma, passes the blank and gives 7.
    while (from < text.size() && (text[from] == ' ' || text[from] == ','))
        ++from;
    // Stays 0 when the text has no readable number, because from_chars leaves the value untouched
    // on failure.
    int32_t value = 0;
    (void)std::from_chars(text.data() + from, text.data() + text.size(), value);
    return value;
}

int32_t SecondNumber(const std::string& text)
{
    const size_t comma = text.find(',');
    return comma == std::string::npos ? 0 : Number(text, comma + 1);
}

void AppendText(std::vector<uint8_t>& bytes, const std::string& text)
{
    CCollabMessage::AppendU32(bytes, uint32_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

bool ReadText(CCollabMessage::CReader& reader, std::string& text)
{
    uint32_t length = 0;
    // The length comes from the message, so it is held against kMaxText and the bytes left before
    // assign reads that many from the buffer.
    if (!reader.U32(length) || length > kMaxText || reader.Left() < length)
        return false;
    text.assign(reinterpret_cast<const char*>(reader.Rest()), length);
    return reader.Skip(length);
}

gCString Utf8Text(const std::string& utf8)
{
    gCString text;
    (void)text.CopyStringUtf8(utf8);
    return text;
}

int RunThroughInterface(uint32_t id, const gCString& command, const gCString& type, const gCString& value)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrBadParam;
    // Ids up to kLastTier1 run by number alone and drop the texts; later ones run by command
    // string with type and value. Both are marked as the peer's.
    if (id <= CCollabCommandID::kLastTier1)
        return ui->ExecuteCommand(id, 0, nullptr, ECommandOrigin::kPeer);
    return ui->ExecuteEventCommand(ECommandOrigin::kPeer, command, type, value);
}

} // namespace

CCollabCommandID::CCollabCommandID(CCollabLayerMessages& layers, Runner runner)
    : m_rLayers(layers), m_fnRun(runner ? std::move(runner) : Runner(&RunThroughInterface))
{
}

bool CCollabCommandID::IsCommandMessage(uint32_t type)
{
    return type == kCommand || type == kRename || type == kConvert;
}

int CCollabCommandID::Receive(uint32_t type, CCollabMessage::CReader& reader)
{
    if (type == kCommand)
        return ProcessCommandID(reader);
    return type == kRename ? ProcessLayerNameChange(reader) : ProcessLayerConverted(reader);
}

bool CCollabCommandID::SupportedCommandID(uint32_t id)
{
    return std::find(std::begin(kSupported), std::end(kSupported), id) != std::end(kSupported);
}

CCanvas* CCollabCommandID::Canvas() const
{
    return m_rLayers.Canvas();
}

bool CCollabCommandID::Sending() const
{
    // m_fBusy is set while a peer's message is applied. Without this test the change it makes here
    // would be sent straight back to the peer.
    return !m_fBusy && Canvas() && m_rLayers.Project().m_fRunning && m_rLayers.Project().HasPainting();
}

uint32_t CCollabCommandID::UIDAt(int32_t index) const
{
    const CLayerBase* layer = Canvas() ? Canvas()->LayerManager().Layer(index) : nullptr;
    return layer ? layer->UID() : 0;
}

int32_t CCollabCommandID::IndexOf(uint32_t uid) const
{
    return uid && Canvas() ? Canvas()->LayerManager().LayerIndexByUID(uid) : -1;
}

// Works out from the value and the active layer what the longer overload needs: g, the local
// position where a group is looked up, f, the UID the peer locates in its own stack, and h, the
// UID tied to the result.
int CCollabCommandID::SendCommandID(uint32_t id, const gCString& type, const gCString& value)
{
    if (!SupportedCommandID(id) || !Sending())
        return kErrNone;
    const CLayerManager& layers = Canvas()->LayerManager();
    const int32_t count = layers.LayerCount();
    const int32_t active = count ? layers.ClampedActiveIndex() : -1;
    const uint32_t activeUID = UIDAt(active);
    const std::string text = value.Utf8();
    const int32_t a = Number(text), b = SecondNumber(text);
    // Keeps a neighbour's index inside the stack: with three layers, clamped(3) gives the UID at 2
    // and clamped(-1) the UID at 0.
    auto clamped = [&](int32_t i) { return UIDAt(std::clamp(i, 0, std::max(count - 1, 0))); };
    switch (id) {
    // Here h is the active layer and f the one beneath it, so for a new layer the peer inserts
    // above f and labels the result h. This fits only when the local command has already run and
    // left its layer active.
    case kAddNewLayer:
    case kMergeAllLayers:
        return SendCommandID(id, type, value, active, active < 0 ? 0 : clamped(active - 1), activeUID);
    case kAddLayerGroup:
        return SendCommandID(id, type, value, active, activeUID, 0);
    case kMergeVisibleLayers:
        return SendCommandID(id, type, value, active, activeUID, activeUID);
    case kDeleteLayer:
        return SendCommandID(id, type, value, a, UIDAt(a), 0);
    case kMergeDown:
    case kMergeGroup:
        return SendCommandID(id, type, value, active, uint32_t(a), activeUID);
    case kDuplicateLayer:
        return SendCommandID(id, type, value, a, clamped(a), clamped(a + 1));
    case kDuplicateWithOp:
        return SendCommandID(id, type, value, a, clamped(a), clamped(b));
    // The layer is looked up at the second number, its destination. For "2, 5" f is the UID at 5,
    // and the peer puts its own position of that layer in place of the 2.
    case kMoveLayer:
        return SendCommandID(id, type, value, b, UIDAt(b), UIDAt(b));
    default:
        return SendCommandID(id, type, value, a, UIDAt(a), UIDAt(a));
    }
}

int CCollabCommandID::SendCommandID(uint32_t id, const gCString& type, const gCString& value, int32_t g, uint32_t f,
                                    uint32_t h)
{
    if (!SupportedCommandID(id) || !Sending())
        return kErrNone;
    const CLayerManager& layers = Canvas()->LayerManager();
    std::vector<uint8_t> message;
    m_rLayers.Project().WritePreamble(message);
    // A placeholder word, which ProcessCommandID reads as reserved and ignores.
    CCollabMessage::AppendU32(message, 0);
    CCollabMessage::AppendU32(message, f);
    // A group sends the UIDs of its whole span, from the end marker at g + 1 up to its start
    // entry. With g = 2 and a start index of 6 that is four UIDs, for positions 3 to 6. If no
    // group lies there, kErrBadParam is returned before anything is sent.
    if (id == kAddLayerGroup || id == kDuplicateWithOp) {
        const CLayerBase* marker = layers.Layer(g + 1);
        if (!marker || marker->LayerType() != CLayerBase::kGroupEnd || marker->m_nGroupStartIndex <= g + 1)
            return kErrBadParam;
        const int32_t e = marker->m_nGroupStartIndex;
        CCollabMessage::AppendU32(message, uint32_t(e - g));
        for (int32_t i = g + 1; i <= e; ++i)
            CCollabMessage::AppendU32(message, UIDAt(i));
    } else {
        CCollabMessage::AppendU32(message, 1);
        CCollabMessage::AppendU32(message, h);
    }
    // The command travels as its string, which the peer maps back to an id. Both texts are written
    // for every id, even where the receiver leaves them unread.
    AppendText(message, cidPV3Commands::GetCommandStringForCommandID(id).Utf8());
    AppendText(message, type.Utf8());
    AppendText(message, value.Utf8());
    if (const int rc = m_rLayers.Send(kCommand, std::move(message)))
        return rc;
    // The command goes out first because it may create the very layer at the peer that these
    // blocks describe. A layer without a sync object ends here with success.
    CLayerBase* second = layers.LayerByUID(h);
    CCollabLayerSync* sync = CCollabLayerMessages::SyncOf(second);
    if (!sync)
        return kErrNone;
    if (const int rc = sync->SendParamBlock(1, 0))
        return rc;
    return second->LayerType() == CLayerBase::kPaint ? sync->SendRowColIntegrityData(0) : int(kErrNone);
}

int CCollabCommandID::ProcessCommandID(CCollabMessage::CReader& reader)
{
    if (!Canvas() || !m_rLayers.Project().m_fRunning)
        return kErrBadParam;
    // Held until the function returns, so it also covers the command run inside Apply, and
    // Sending() stays false throughout.
    CCollabScoped<bool> busy(m_fBusy, true);
    uint32_t reserved = 0, f = 0, n = 0, h = 0;
    if (!reader.U32(reserved) || !reader.U32(f) || !reader.U32(n))
        return kErrFileReadWrite;
    // Checked before the vector is sized from it. A count of 0 or above kMaxUIDs drops the message
    // without an error.
    if (n == 0 || n > kMaxUIDs)
        return kErrNone;
    std::vector<uint32_t> uids(n);
    for (uint32_t& uid : uids)
        if (!reader.U32(uid))
            return kErrFileReadWrite;
    // A single UID is the h of the sender. A group span has at least two entries, so h stays 0 for
    // it and Apply labels the layers from the list instead.
    if (n == 1)
        h = uids[0];
    std::string command, type, value;
    if (!ReadText(reader, command))
        return kErrFileReadWrite;
    const uint32_t id = cidPV3Commands::GetCommandIDForCommandString(Utf8Text(command));
    if (!SupportedCommandID(id))
        return kErrNone;
    if (id >= kFirstScripted && id <= kLastScripted && (!ReadText(reader, type) || !ReadText(reader, value)))
        return kErrFileReadWrite;
    return Apply(id, Utf8Text(command), Utf8Text(type), Utf8Text(value), f, h, uids);
}

// Maps the sender's UIDs to positions here, rewrites the value to match, runs the command and then
// gives the resulting layers the sender's UIDs. Canvas() is used unchecked, so the caller must
// have tested it, as ProcessCommandID does.
int CCollabCommandID::Apply(uint32_t id, const gCString& command, const gCString& type, const gCString& value,
                            uint32_t f, uint32_t h, const std::vector<uint32_t>& uids)
{
    CCanvas& canvas = *Canvas();
    CLayerManager& layers = canvas.LayerManager();
    // Remembered by UID and by position, because the command may shift the layer the local user is
    // working on.
    const uint32_t activeUID = layers.ActiveLayer() ? layers.ActiveLayer()->UID() : 0;
    const int32_t activeAt = layers.ClampedActiveIndex();
    // Both are -1 for a layer not found here. A new layer may have an unknown f: when it lies at
    // index 0 on the sender, the clamp makes f the new layer itself, so If is -1 and P becomes 0.
    const int32_t If = IndexOf(f), Ih = IndexOf(h);
    // A command about a layer this side does not hold would act on another.
    if (f != 0 && If < 0 && !OneOf(id, {kAddNewLayer, kMergeAllLayers}))
        return kErrNone;
    // If the layer to be created is already in this stack, the command has been applied before,
    // and running it again would add a second copy.
    const bool creates = OneOf(id, {kAddNewLayer, kMergeAllLayers, kDuplicateLayer, kRasterise});
    if (creates && h != 0 && Ih >= 0)
        return kErrNone;
    // A running stroke is ended before layers are added, removed or reordered beneath it. Commands
    // such as kSetOpacity let it go on.
    if (canvas.StrokeInProgress() && OneOf(id, {kAddNewLayer, kMergeAllLayers, kAddLayerGroup, kMergeVisibleLayers,
                                                kDeleteLayer, kMergeDown, kMergeGroup, kDuplicateLayer,
                                                kDuplicateWithOp, kMoveLayer}))
        canvas.StopStroke();
    // The position where the result is expected after the run, needed to label it afterwards. With
    // f at index 3, a new or duplicated layer is expected at 4.
    int32_t P = -1;
    std::string rewritten = value.Utf8();
    const std::string ifText = std::to_string(If);
    if (id == kAddNewLayer || id == kDuplicateLayer)
        P = If + 1;
    else if (id == kMergeAllLayers)
        P = 0;
    else if (OneOf(id, {kMergeVisibleLayers, kMergeDown, kMergeGroup, kRasterise}))
        P = Ih;
    // Positions differ between peers, so the leading number becomes the local one. A deletion gets
    // just that index; a move of "2, 5" with If = 4 becomes "4, 5", its destination unchanged.
    if (OneOf(id, {kDuplicateLayer, kMergeDown, kMergeGroup, kRasterise, kDeleteLayer}))
        rewritten = ifText;
    else if (OneOf(id, {kDuplicateWithOp, kMoveLayer}))
        rewritten = ifText + ", " + std::to_string(SecondNumber(rewritten));
    else if (!OneOf(id, {kAddNewLayer, kMergeAllLayers, kAddLayerGroup, kMergeVisibleLayers})) {
        // The layer the value names is the one the UID names here.
        const size_t comma = rewritten.find(',');
        // Keeps the rest from the comma on: "5, 80" with If = 3 becomes "3, 80".
        rewritten = ifText + (comma == std::string::npos ? std::string() : rewritten.substr(comma));
    }
    // The value of these two commands is not rewritten, so f is made the active layer to tell them
    // where to work.
    if ((id == kAddNewLayer || id == kAddLayerGroup) && If >= 0) {
        const int32_t none = 0;
        (void)gCCmdTarget::SetUIData(kDataMergeStencil, &none, sizeof none);
        layers.SetActiveLayer(If);
    }
    if (id == kMergeVisibleLayers && If >= 0 && P >= 0)
        layers.SetActiveLayer(P);
    // Layers of different ownership are not merged unless the override was already on. This must
    // stay ahead of the run below, which turns the override on and would let such a merge pass.
    if (id == kMergeDown) {
        const CLayerBase* target = layers.Layer(If);
        const CLayerBase* second = layers.Layer(Ih);
        if (target && second && (If == Ih || (!CLayerBase::m_fOverrideOwned && target->m_fOwned != second->m_fOwned)))
            return kErrNone;
    }
    int rc = kErrNone;
    {
        // The heartbeat pause and the ownership override last for this block and are restored at
        // its end. Undo recording is switched by hand, so the result is kept in rc and not
        // returned before recording is on again.
        CCollabScoped<int32_t> paused(CCollabLayerSync::m_fPauseHeartbeat, 1);
        CCollabScoped<int32_t> override(CLayerBase::m_fOverrideOwned, 1);
        auto* undo = dynamic_cast<CHFMUndoManager*>(canvas.Undo());
        if (undo)
            undo->SetRecordingDisabled(1);
        rc = m_fnRun(id, command, type, Utf8Text(rewritten));
        if (undo)
            undo->SetRecordingDisabled(0);
    }
    if (rc)
        return rc;
    if ((id == kAddNewLayer || id == kDuplicateLayer) && layers.Layer(P))
        layers.Layer(P)->m_fOwned = 0;
    // The list is in the sender's order from just above f, so entry i belongs at If + 1 + i. With
    // If = 2, four UIDs go to positions 3 to 6.
    if (id == kAddLayerGroup || id == kDuplicateWithOp)
        for (size_t i = 0; i < uids.size(); ++i)
            if (CLayerBase* entry = layers.Layer(If + 1 + int32_t(i))) {
                layers.SetLayerUID(If + 1 + int32_t(i), uids[i]);
                entry->m_fOwned = 0;
            }
    // From here on both sides know the result by the same UID; without it, later messages about
    // this layer would not find it.
    if ((creates || OneOf(id, {kMergeVisibleLayers, kMergeDown, kMergeGroup})) && h != 0 && layers.Layer(P))
        layers.SetLayerUID(P, h);
    // Layers the command made take part in the session too.
    for (int32_t i = 0; i < layers.LayerCount(); ++i)
        if (CLayerBase* layer = layers.Layer(i);
            !CCollabLayerMessages::SyncOf(layer) && CCollabLayerSync::HasCellSurface(layer->LayerType()))
            (void)m_rLayers.InitLayer(layer);
    // Selected by UID, since the old index may now name another layer.
    if (activeUID && layers.LayerIndexByUID(activeUID) != activeAt)
        layers.SetActiveLayerByUID(activeUID);
    const int32_t changed = 1;
    return gCCmdTarget::SetBackboneData(kDataLayersChanged, &changed, sizeof changed);
}

int CCollabCommandID::SendLayerNameChange(int32_t index)
{
    const CLayerBase* layer = Canvas() ? Canvas()->LayerManager().Layer(index) : nullptr;
    if (!layer || !Sending())
        return kErrNone;
    std::vector<uint8_t> message;
    m_rLayers.Project().WritePreamble(message);
    CCollabMessage::AppendU32(message, layer->UID());
    AppendText(message, layer->m_sName.Utf8());
    return m_rLayers.Send(kRename, std::move(message));
}

int CCollabCommandID::ProcessLayerNameChange(CCollabMessage::CReader& reader)
{
    uint32_t uid = 0;
    std::string name;
    if (!Canvas() || !reader.U32(uid) || !ReadText(reader, name))
        return kErrFileReadWrite;
    CLayerManager& layers = Canvas()->LayerManager();
    CLayerBase* layer = layers.LayerByUID(uid);
    if (!layer)
        return kErrNone;
    // Keeps the rename from being sent back while the interface is told of it.
    CCollabScoped<bool> busy(m_fBusy, true);
    layer->m_sName = Utf8Text(name.substr(0, size_t(CLayerBase::kMaxNameLength)));
    SLayerProp renamed(layers.IndexOfEntry(layer), 0);
    renamed.m_pValue = &layer->m_sName;
    return gCCmdTarget::SetUIData(kDataLayerRenamed, &renamed, sizeof renamed);
}

int CCollabCommandID::SendConvertLayer(uint32_t uid, int32_t type)
{
    const CLayerBase* layer = Canvas() ? Canvas()->LayerManager().LayerByUID(uid) : nullptr;
    if (!layer || !Sending())
        return kErrNone;
    std::vector<uint8_t> message;
    m_rLayers.Project().WritePreamble(message);
    CCollabMessage::AppendU32(message, uid);
    CCollabMessage::AppendU32(message, uint32_t(type));
    AppendText(message, layer->m_sName.Utf8());
    return m_rLayers.Send(kConvert, std::move(message));
}

int CCollabCommandID::ProcessLayerConverted(CCollabMessage::CReader& reader)
{
    uint32_t uid = 0, type = 0;
    std::string name;
    if (!Canvas() || !reader.U32(uid) || !reader.U32(type) || !ReadText(reader, name))
        return kErrFileReadWrite;
    CLayerManager& layers = Canvas()->LayerManager();
    CLayerBase* layer = layers.LayerByUID(uid);
    // Only layers with cells become one another, and only the friend's own.
    if (!layer || layer->IsOwnedHere() || !CCollabLayerSync::HasCellSurface(int32_t(type)) ||
        !CCollabLayerSync::HasCellSurface(layer->LayerType()))
        return kErrNone;
    CCollabScoped<bool> busy(m_fBusy, true);
    // Taken before the layer is deleted, so that its replacement goes in at the same place.
    int32_t at = layers.IndexOfEntry(layer);
    // A sticker of the friend's is held as a paint layer here.
    const bool kept = layer->LayerType() == int32_t(type) ||
                      (type == uint32_t(CLayerBase::kSticker) && layer->LayerType() == CLayerBase::kPaint);
    // A change of type is made by deleting the layer and adding one of the new type under the same
    // UID. The old pointer is dead after the deletion, so layer is fetched again.
    if (!kept) {
        const uint32_t active = layers.ActiveLayer() ? layers.ActiveLayer()->UID() : 0;
        layers.DeleteLayerNoUndo(at);
        if (const int rc = layers.AddLayerNoUndo(at, int32_t(type)))
            return rc;
        layers.SetLayerUID(at, uid);
        layer = layers.Layer(at);
        layer->m_fOwned = 0;
        (void)m_rLayers.InitLayer(layer);
        // Has to follow SetLayerUID: if the converted layer was the active one, its UID now leads
        // to the replacement.
        layers.SetActiveLayerByUID(active);
        const int32_t changed = 1;
        (void)gCCmdTarget::SetUIData(kDataLayersChanged, &changed, sizeof changed);
    }
    // Reached for kept layers too, for which the message amounts to a rename.
    layer->m_sName = Utf8Text(name.substr(0, size_t(CLayerBase::kMaxNameLength)));
    SLayerProp renamed(at, 0);
    renamed.m_pValue = &layer->m_sName;
    return gCCmdTarget::SetUIData(kDataLayerRenamed, &renamed, sizeof renamed);
}
