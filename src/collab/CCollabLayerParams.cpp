// A shared layer's parameters ("lypm") and own content ("lyex"), with the
// arbitration of who owns the layer: when both sides claim it the side that
// hosts the session keeps it; when neither does, the host takes it.
#include "base/CCRC.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerBase.h"
#include "collab/CCollabLayerSync.h"
#include "collab/CCollabMessage.h"
#include "collab/CCollabScoped.h"
#include "framework/gCCmdTarget.h"

using CCollabMessage::Type;

namespace {

// Sends a layer's parameter and extra-content records to the peer and applies the ones that
// arrive. Both messages share one frame: layer preamble, flag byte, parameter CRC, then the
// serialized record. On receipt the ownership flag is settled first, and the outcome decides the
// rest: an owner answers a differing CRC with its own parameters, while a non-owner loads the
// record and adopts the sender's CRC.
constexpr uint32_t kParams = Type("lypm"), kExtra = Type("lyex");
constexpr uint8_t kOwnedBit = 0x01, kForceBit = 0x80;
constexpr int kDataOwnershipChanged = int(0xFF001283);
constexpr int kDataLayersChanged = int(0xFF001001);

std::vector<uint8_t> BytesOf(gCMemFile& stream)
{
    const unsigned char* data = stream.Data();
    return data ? std::vector<uint8_t>(data, data + stream.Length()) : std::vector<uint8_t>{};
}

} // namespace

// The CRC covers the serialized record, so withExtra changes what is hashed. When saving fails,
// crc keeps its old value.
int CCollabLayerSync::ParamCRC(int withExtra, uint32_t& crc) const
{
    gCMemFile record;
    if (const int rc = m_pLayer->SaveLayerParamsForCollab(record, withExtra))
        return rc;
    const std::vector<uint8_t> bytes = BytesOf(record);
    crc = CCRC::CRC32(bytes.data(), unsigned(bytes.size()));
    return kErrNone;
}

// Nothing is hashed here: the frame carries m_nLocalParamCRC as it stands, so a caller whose layer
// changed must refresh it first, as SendParamBlock does with recalc set. The flag byte of a forced
// message from the owner is 0x80 | 0x01 = 0x81.
int CCollabLayerSync::SendParams(uint32_t type, int force, const std::vector<uint8_t>& record)
{
    std::vector<uint8_t> message;
    if (const int rc = WriteLayerPreamble(message))
        return rc;
    CCollabMessage::AppendU8(message, uint8_t((force ? kForceBit : 0) | (m_pLayer->IsOwnedHere() ? kOwnedBit : 0)));
    CCollabMessage::AppendU32(message, m_nLocalParamCRC);
    message.insert(message.end(), record.begin(), record.end());
    return m_pHost->Send(type, std::move(message));
}

int CCollabLayerSync::SendParamBlock(int recalc, int force)
{
    if (!Ready())
        return kErrBadParam;
    if (recalc)
        if (const int rc = ParamCRC(1, m_nLocalParamCRC))
            return rc;
    gCMemFile record;
    if (const int rc = m_pLayer->SaveLayerParamsForCollab(record, 0))
        return rc;
    return SendParams(kParams, force, BytesOf(record));
}

int CCollabLayerSync::SendLayerExtra(int force)
{
    if (!Ready())
        return kErrBadParam;
    gCMemFile record;
    if (const int rc = m_pLayer->SaveLayerExtraData(record))
        return rc;
    return SendParams(kExtra, force, BytesOf(record));
}

int CCollabLayerSync::ProcessPaintLayerParams(CCollabMessage::CReader& reader, int isExtra)
{
    if (!Ready() || !m_pCanvas)
        return kErrBadParam;
    uint8_t flags = 0;
    uint32_t crc = 0;
    if (!reader.U8(flags) || !reader.U32(crc))
        return kErrFileReadWrite;
    const bool senderOwns = (flags & kOwnedBit) != 0;
    const int32_t index = m_pCanvas->LayerManager().IndexOfEntry(m_pLayer);
    // When both sides claim the layer, the side that is not hosting gives up its claim; the host
    // passes through with its flag intact.
    if (senderOwns && m_pLayer->m_fOwned && !IsBoss()) {
        m_pLayer->m_fOwned = 0;
        (void)gCCmdTarget::SetUIData(kDataOwnershipChanged, &index, sizeof index);
    } else if (!senderOwns && !m_pLayer->m_fOwned && ((flags & kForceBit) || IsBoss())) {
        // Neither side claims the layer here. The host takes it, and a non-host does so when the
        // sender set the force bit.
        m_pLayer->m_fOwned = 1;
        const int32_t changed = 1;
        (void)gCCmdTarget::SetUIData(kDataLayersChanged, &changed, sizeof changed);
    }
    m_nPeerParamCRC = crc;
    // For a text layer SendFullLayerData sends "lypm" and then "lyex" with the same CRC. Loading
    // the first already made m_nLocalParamCRC equal to it, so a non-owner must not stop on
    // equality for the extra record, or that content would be dropped.
    if (crc == m_nLocalParamCRC && (!isExtra || m_pLayer->IsOwnedHere()))
        return kErrNone;
    if (m_pLayer->IsOwnedHere())
        return SendParamBlock(0, 0);
    gCMemFile record;
    if (reader.Left() > 0)
        if (const int rc = record.WriteBlock(reader.Rest(), int64_t(reader.Left())))
            return rc;
    (void)record.Rewind();
    {
        CCollabScoped<int32_t> loading(CLayerBase::m_fLoadingCollab, 1);
        CCollabScoped<int32_t> override(CLayerBase::m_fOverrideOwned, 1);
        if (const int rc = m_pLayer->LoadLayerData(record, record.Length(), nullptr))
            return rc;
    }
    m_pCanvas->LayerManager().RebuildLayerGroupInfo();
    // The sender's CRC is taken over instead of being recomputed, so a repeat of the same
    // parameters ends at the comparison above.
    m_nLocalParamCRC = crc;
    gCRect whole{0, 0, m_pLayer->Width(), m_pLayer->Height()};
    return m_pCanvas->InvalidateAndRender(whole, 1);
}

int CCollabLayerSync::SendFullLayerData()
{
    if (!Ready())
        return kErrBadParam;
    if (const int rc = SendParamBlock(1, 0))
        return rc;
    // Stays in scope until the method returns, so the rows below are queued while the layer is
    // held loaded.
    CLayerBase::CTmpLayerLoader loaded(m_pLayer);
    if (loaded.Result())
        return loaded.Result();
    if (m_pLayer->LayerType() == CLayerBase::kText)
        return SendLayerExtra(0);
    if (m_pLayer->LayerType() != CLayerBase::kPaint && m_pLayer->LayerType() != CLayerBase::kSticker)
        return kErrNone;
    for (int32_t y = 0; y < m_cHashes.Height(); ++y)
        if (const int rc = QueueRow(y, 0, m_cHashes.Width() - 1))
            return rc;
    return kErrNone;
}
