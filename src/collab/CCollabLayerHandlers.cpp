// The peer's layer messages, each after its project preamble matched.
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "base/gCMemFile.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerBase.h"
#include "canvas/SLayerProp.h"
#include "collab/CCollabLayerMessages.h"
#include "collab/CCollabMessage.h"
#include "collab/CCollabProject.h"
#include "framework/gCCmdTarget.h"

using CCollabMessage::Type;

namespace {

// Each handler takes a reader standing just behind the project preamble, reads its fields, finds
// the layer meant, checks who owns it and passes the rest to that layer's CCollabLayerSync or to
// the layer manager. The full structure message rebuilds the list, while the cyclic one compares
// change counts and checksums and asks the peer for what differs. Ownership is mirrored between
// the two sides: what the sender owns is foreign here. SendLayerEffects is the sending half of
// ProcessLayerEffectChange, and their formats must stay in step.
constexpr uint32_t kChanged = Type("dmon"), kAskParams = Type("rqpm"), kAskIntegrity = Type("rqrc"),
                   kAskLayer = Type("lyrq"), kEffects = Type("lfxc");
constexpr int kDataLayersChanged = int(0xFF001001);
constexpr int kDataOwnershipChanged = int(0xFF001283);
constexpr int kDataLayerWanted = int(0xFF001284);
constexpr int kDataLayerRenamed = int(0xFF00101E);
constexpr int kDataLayerChanged = int(0xFF001294);
// Counts UTF-8 bytes, not characters.
constexpr uint32_t kMaxNameBytes = 1024;
// More entries than any layer list holds are refused before anything is made.
constexpr uint32_t kMaxEntries = 10000;

bool ReadName(CCollabMessage::CReader& reader, gCString& name)
{
    uint32_t length = 0;
    // The length is checked against the limit and the bytes left before a string is built from it.
    // The text has no terminator.
    if (!reader.U32(length) || length > kMaxNameBytes || reader.Left() < length)
        return false;
    const std::string utf8(reinterpret_cast<const char*>(reader.Rest()), length);
    (void)reader.Skip(length);
    return name.CopyStringUtf8(utf8) == kErrNone;
}

} // namespace

int CCollabLayerMessages::ApplyStructureEntry(CCollabMessage::CReader& reader, int32_t k)
{
    uint32_t index = 0, uid = 0, type = 0, crc = 0;
    uint64_t changes = 0;
    uint8_t senderOwns = 0;
    gCString name;
    if (!reader.U32(index) || !reader.U32(uid) || !reader.U32(type) || !reader.U64(changes) || !reader.U32(crc) ||
        !reader.U8(senderOwns) || !ReadName(reader, name))
        return kErrFileReadWrite;
    // Entry k may name a place up to k, so the list grows without gaps: the first entry can only
    // be 0, the second 0 or 1.
    if (type > uint32_t(CLayerBase::kSticker) || index > uint32_t(k))
        return kErrInvalidFile;
    // An entry that will be owned here becomes a paint layer; the sticker type is kept just for
    // the sender's own.
    if (!senderOwns && type == uint32_t(CLayerBase::kSticker))
        type = CLayerBase::kPaint;
    CLayerManager& layers = m_pCanvas->LayerManager();
    CLayerBase* layer = layers.Layer(int32_t(index));
    // A layer of another type is not converted: the new one is inserted at its place and pushes it
    // down. ProcessInitialLayerData cuts off what ends up beyond the count.
    if (!layer || layer->LayerType() != int32_t(type)) {
        if (layers.AddLayerNoUndo(int32_t(index), int32_t(type)) != kErrNone || !(layer = layers.Layer(int32_t(index))))
            return kErrOutOfMemory;
    }
    layers.SetLayerUID(int32_t(index), uid);
    // The flag speaks from the sender's side and is turned round here.
    layer->m_fOwned = senderOwns ? 0 : 1;
    layer->m_sName = name;
    // Entries are applied in turn, so the last one that is owned here or bears the user's name
    // stays active.
    if (!senderOwns || name.Utf8() == m_sUserName)
        layers.SetActiveLayer(int32_t(index));
    // Layers that already have their sync data, or have no cells to share, need no setup.
    return SyncOf(layer) || !CCollabLayerSync::HasCellSurface(layer->LayerType()) ? int(kErrNone) : InitLayer(layer);
}

int CCollabLayerMessages::ProcessInitialLayerData(CCollabMessage::CReader& reader)
{
    // The painting itself came before ("prj0"), which told the interface.
    uint32_t count = 0;
    if (!reader.U32(count))
        return kErrFileReadWrite;
    if (count > kMaxEntries)
        return kErrInvalidFile;
    for (uint32_t k = 0; k < count; ++k)
        if (const int rc = ApplyStructureEntry(reader, int32_t(k)))
            return rc;
    CLayerManager& layers = m_pCanvas->LayerManager();
    // Trimmed from the end, after the entries have settled into their places. A count of 0 leaves
    // the list alone instead of emptying it.
    while (layers.LayerCount() > int32_t(count) && count > 0)
        layers.DeleteLayerNoUndo(layers.LayerCount() - 1);
    LayersChanged();
    return kErrNone;
}

int CCollabLayerMessages::ProcessCyclicLayerData(CCollabMessage::CReader& reader)
{
    uint32_t count = 0;
    if (!reader.U32(count))
        return kErrFileReadWrite;
    if (count > kMaxEntries)
        return kErrInvalidFile;
    int result = kErrNone;
    for (uint32_t k = 0; k < count; ++k) {
        // Looking up the layer may also move or create it, so the order of the list follows the
        // peer's. The request for its parameters is held back because the checksum comparison
        // below decides on it.
        CLayerBase* layer = ExtractCollabLayer(reader, 1);
        uint64_t changes = 0;
        uint32_t crc = 0;
        // Read even when no layer was found, so that the next entry starts at the right byte.
        if (!reader.U64(changes) || !reader.U32(crc))
            return kErrFileReadWrite;
        CCollabLayerSync* sync = SyncOf(layer);
        if (!sync)
            continue;
        const int32_t at = m_pCanvas->LayerManager().IndexOfEntry(layer);
        // The peer's count is taken over before its block checksums are asked for, so the next
        // summary with the same count does not ask again.
        if (changes != sync->ChangeCount()) {
            sync->SetChangeCount(changes);
            // The first error is kept and stops further requests, but the remaining entries are
            // still read and their layers put in order.
            result = result ? result : RequestLayerIntegrityData(at, kAskIntegrity);
        }
        if (crc != sync->LocalParamCRC())
            result = result ? result : RequestLayerIntegrityData(at, kAskParams);
    }
    CLayerManager& layers = m_pCanvas->LayerManager();
    // Layers past the peer's count were not in its summary. The request carries index, UID and
    // type, from which the other side can find or create the layer.
    for (int32_t i = int32_t(count); i < layers.LayerCount(); ++i)
        result = result ? result : RequestLayerIntegrityData(i, kAskParams);
    return result;
}

int CCollabLayerMessages::ProcessRequestLayerIntegrityData(CCollabMessage::CReader& reader, uint32_t type)
{
    // The failed lookup has already consumed the fields, so the position is kept to read the index
    // once more for the deletion message.
    const size_t fields = reader.Position();
    CLayerBase* layer = ExtractCollabLayer(reader, 1);
    if (!layer) {
        reader.Seek(fields);
        int32_t index = 0;
        return reader.I32(index) ? SendLayerDelete(index) : int(kErrFileReadWrite);
    }
    CCollabLayerSync* sync = SyncOf(layer);
    if (!sync)
        return kErrBadParam;
    return type == kAskParams ? sync->SendParamBlock(0, 0) : sync->SendRowColIntegrityData(0);
}

int CCollabLayerMessages::ProcessRowColIntegrityData(CCollabMessage::CReader& reader, uint32_t type)
{
    CLayerBase* layer = nullptr;
    // A change notice finds its layer by UID alone and neither moves nor creates one; index and
    // kind are read just to get past them. An unknown UID is no error. Integrity data takes the
    // full lookup, which asks for the parameters of a layer it had to create.
    if (type == kChanged) {
        int32_t index = 0;
        uint32_t uid = 0, kind = 0;
        if (!reader.I32(index) || !reader.U32(uid) || !reader.U32(kind))
            return kErrFileReadWrite;
        if (!(layer = m_pCanvas->LayerManager().LayerByUID(uid)))
            return kErrNone;
    } else if (!(layer = ExtractCollabLayer(reader, 0))) {
        return kErrBadParam;
    }
    CCollabLayerSync* sync = SyncOf(layer);
    return sync ? sync->ProcessRowColIntegrityData(reader) : int(kErrBadParam);
}

int CCollabLayerMessages::ProcessLayerBlocks(CCollabMessage::CReader& reader, uint32_t transfer)
{
    CLayerBase* layer = ExtractCollabLayer(reader, 0);
    // Blocks count only for the peer's own layers.
    if (!layer || layer->IsOwnedHere())
        return kErrNone;
    CCollabLayerSync* sync = SyncOf(layer);
    if (!sync)
        return kErrBadParam;
    // Held in a named local so that it lasts until the blocks have been written.
    CLayerBase::CTmpLayerLoader loaded(layer);
    if (loaded.Result())
        return loaded.Result();
    return sync->ProcessPaintLayerBlockBulk(reader, transfer);
}

int CCollabLayerMessages::ProcessLayerRequest(CCollabMessage::CReader& reader)
{
    // SyncOf accepts null, so a refused layer and one without sync data both end as a bad
    // parameter.
    CCollabLayerSync* sync = SyncOf(ExtractCollabLayer(reader, 1));
    return sync ? sync->ProcessBlockRequest(reader) : int(kErrBadParam);
}

int CCollabLayerMessages::ProcessPaintLayerParams(CCollabMessage::CReader& reader, int isExtra)
{
    CLayerBase* layer = ExtractCollabLayer(reader, 1);
    if (!layer)
        return kErrNone;
    CCollabLayerSync* sync = SyncOf(layer);
    if (!sync)
        return kErrBadParam;
    // A copy, because the sync may overwrite the layer's name and the old one is needed to notice
    // a rename.
    const gCString name = layer->m_sName;
    if (const int rc = sync->ProcessPaintLayerParams(reader, isExtra))
        return rc;
    int32_t index = m_pCanvas->LayerManager().IndexOfEntry(layer);
    if (!(layer->m_sName == name)) {
        // Points at the layer's own name, not at a copy.
        SLayerProp renamed(index, 0);
        renamed.m_pValue = &layer->m_sName;
        (void)gCCmdTarget::SetUIData(kDataLayerRenamed, &renamed, sizeof renamed);
    }
    return gCCmdTarget::SetUIData(kDataLayerChanged, &index, sizeof index);
}

int CCollabLayerMessages::ProcessLayerDelete(CCollabMessage::CReader& reader)
{
    int32_t index = 0;
    uint32_t uid = 0;
    if (!reader.I32(index) || !reader.U32(uid))
        return kErrFileReadWrite;
    CLayerManager& layers = m_pCanvas->LayerManager();
    // The UID decides; the peer's index may no longer fit this list, so the place to delete is
    // looked up here.
    const CLayerBase* layer = layers.LayerByUID(uid);
    // The peer removes only its own layers.
    if (!layer || layer->IsOwnedHere())
        return kErrNone;
    layers.DeleteLayerNoUndo(layers.IndexOfEntry(layer));
    LayersChanged();
    return kErrNone;
}

int CCollabLayerMessages::ProcessPaintLayerAssign(CCollabMessage::CReader& reader, int request)
{
    int32_t index = 0;
    uint32_t uid = 0;
    if (!reader.I32(index) || !reader.U32(uid))
        return kErrFileReadWrite;
    CLayerManager& layers = m_pCanvas->LayerManager();
    if (!layers.LayerByUID(uid))
        return request ? SendCounted(kAskLayer, index, uid) : int(kErrNone);
    CLayerBase* layer = layers.Layer(index);
    // Index and UID must name the same layer. If the lists are out of step for the moment, the
    // message has no effect.
    if (!layer || layer->UID() != uid)
        return kErrNone;
    if (request) {
        // A layer the peer already owns is confirmed at once. One owned here is a matter for the
        // user, so the interface is told and ownership stays put.
        if (!layer->IsOwnedHere())
            return SendLayerAssign(index, 0);
        return gCCmdTarget::SetUIData(kDataLayerWanted, &index, sizeof index);
    }
    // A repeated assignment stops here and does not notify the interface again.
    if (layer->IsOwnedHere())
        return kErrNone;
    layer->m_fOwned = 1;
    return gCCmdTarget::SetUIData(kDataOwnershipChanged, &index, sizeof index);
}

int CCollabLayerMessages::ProcessLayerEffectChange(CCollabMessage::CReader& reader)
{
    int32_t index = 0;
    uint32_t uid = 0, type = 0;
    if (!reader.I32(index) || !reader.U32(uid) || !reader.U32(type))
        return kErrFileReadWrite;
    CLayerManager& layers = m_pCanvas->LayerManager();
    auto* layer = dynamic_cast<CLayer*>(layers.LayerByUID(uid));
    // Only the effects of the peer's own layers, and only of layers with cells.
    if (!layer || layer->IsOwnedHere() || !CCollabLayerSync::HasCellSurface(layer->LayerType()) || !layer->Effects())
        return kErrNone;
    // Whatever is left of the message is the settings record. It goes through a memory file, which
    // is rewound because writing leaves the position at the end.
    gCMemFile settings;
    if (reader.Left() > 0)
        if (const int rc = settings.WriteBlock(reader.Rest(), int64_t(reader.Left())))
            return rc;
    (void)settings.Rewind();
    // The settings travel as their record, header and all.
    if (const int rc = layer->Effects()->LoadData(settings, -1))
        return rc;
    (void)layer->UpdateAllLayerEffects();
    // The local place, which may differ from the index the peer sent.
    int32_t at = layers.IndexOfEntry(layer);
    (void)m_pCanvas->InvalidateAndRender(gCRect{0, 0, m_pCanvas->Width(), m_pCanvas->Height()}, 1);
    return gCCmdTarget::SetUIData(kDataLayerChanged, &at, sizeof at);
}

int CCollabLayerMessages::SendLayerEffects(int32_t index)
{
    auto* layer = m_pCanvas ? dynamic_cast<CLayer*>(m_pCanvas->LayerManager().Layer(index)) : nullptr;
    // A null layer yields a null sync, so the test below also guards the layer's own calls.
    const CCollabLayerSync* sync = SyncOf(layer);
    // The friend takes the effects of this side's own layers only.
    if (!sync || !layer->IsOwnedHere() || !layer->Effects())
        return kErrNone;
    std::vector<uint8_t> message;
    if (const int rc = sync->WriteLayerPreamble(message))
        return rc;
    // The record follows the layer preamble directly and runs to the end of the message. The
    // receiver takes all remaining bytes as settings, so nothing may be appended behind it.
    gCMemFile settings;
    if (const int rc = layer->Effects()->SaveData(settings, 0))
        return rc;
    if (const unsigned char* bytes = settings.Data())
        message.insert(message.end(), bytes, bytes + settings.Length());
    return Send(kEffects, std::move(message));
}
