/*
 * Writes a layer's properties as a record of tagged blocks and reads them back. Saving goes
 * through PrivateSaveLayerData, which frames the fields from SaveRecordFields and, on request, the
 * extra data of derived layers. Loading runs from LoadLayerData into LoadRun, which walks the
 * blocks, checks their bounds and hands each one that is not a container to the virtual
 * ParseLoadLayerDataBlock. A property whose block is absent keeps its value, apart from the few
 * that LoadLayerData resets first. The global checker and thumbnail settings are stored
 * separately, as plain values without tags.
 */
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCProgress.h"
#include "base/gCStream.h"
#include "canvas/CLayerBase.h"

#include <algorithm>
#include <vector>

namespace {

using PU = gCPersistencyUtils;

// LoadRun steps into these blocks instead of handing them to the parser. A container tag left out
// here would reach the parser as one block, and its children would be skipped if the parser does
// not know the tag.
bool IsContainer(uint32_t id)
{
    switch (id) {
    case CLayerBase::kTagPaintLayerBlock:
    case CLayerBase::kTagGroupRecord:
    case CLayerBase::kTagLayerRecord:
    case CLayerBase::kTagExtraRecord:
    case CLayerBase::kTagTextLayerBlock:
    case CLayerBase::kTagStickerLayerBlock:
        return true;
    default:
        return false;
    }
}

// The int fields that are flags, and the member each one sets.
int32_t CLayerBase::*FlagMember(uint32_t id)
{
    // Saving and loading share this table, so a flag tag added to SaveRecordFields needs its case
    // here too: the writer uses the result without a null test. kTagOwned is left out because its
    // meaning flips while collaboration data loads.
    switch (id) {
    case CLayerBase::kTagVisible: return &CLayerBase::m_fVisible;
    case CLayerBase::kTagPreserveTransparency: return &CLayerBase::m_fPreserveTransparency;
    case CLayerBase::kTagReservedFlag: return &CLayerBase::m_fReservedFlag;
    case CLayerBase::kTagPreservePixels: return &CLayerBase::m_fPreservePixels;
    case CLayerBase::kTagPreservePosition: return &CLayerBase::m_fPreservePosition;
    case CLayerBase::kTagLockAll: return &CLayerBase::m_fLockAll;
    default: return nullptr;
    }
}

int ReadInt(gCStream& stream, int64_t nLength, int& v)
{
    // A shorter block would make the read run on into the next block's head. A longer one is fine,
    // since LoadRun seeks to the block's end afterwards.
    return nLength < 4 ? kErrInvalidFile : stream.ReadInt32(v);
}

} // namespace

uint32_t CLayerBase::RecordID() const
{
    if (IsGroupMarker())
        return kTagGroupRecord;
    return m_nLayerType == kText || m_nLayerType == kSticker ? kTagExtraRecord : kTagLayerRecord;
}

int CLayerBase::SaveLayerData(gCStream& stream, int nUnused, int fWithCanvasPaper, CImage16* pMask, int fShort,
                              gCProgress* pProgress)
{
    return PrivateSaveLayerData(stream, 0, fShort, 0, 0);
}

int CLayerBase::SaveLayerParamsForCollab(gCStream& stream, int fWithExtra)
{
    return PrivateSaveLayerData(stream, 0, 0, fWithExtra, 0);
}

int CLayerBase::PersistLayerPropertyUndoData(gCStream& stream)
{
    return PrivateSaveLayerData(stream, 1, 0, 0, 0);
}

int CLayerBase::PrivateSaveLayerData(gCStream& stream, int fPadded, int fShort, int fWithExtra, int nUnused)
{
    // Cuts the layer's own name, not just the written copy. SaveRecordFields relies on this, as a
    // longer name would make its padding size negative.
    if (m_sName.Length() > kMaxNameLength)
        m_sName = m_sName.GetLeft(kMaxNameLength);
    long long nPayload = 0;
    int rc = PU::BeginRecord(stream, Tag(RecordID()), nPayload);
    if (!rc)
        rc = SaveRecordFields(stream, fPadded, fShort);
    if (!rc && fWithExtra)
        rc = SaveExtraLayerData(stream, nullptr);
    // After a failed write the record is left without its EndRecord, so the stream's content is
    // not usable as a record.
    return rc ? rc : PU::EndRecord(stream, nPayload);
}

int CLayerBase::SaveRecordFields(gCStream& stream, int fPadded, int fShort)
{
    int rc = PU::WritePersistencyData(&stream, Tag(kTagName), m_sName);
    if (!rc && fPadded) {
        // Two zero bytes for each character the name falls short of 250: a name of 10 gives 480
        // bytes, a full one 0. The extra element keeps the vector from being empty and is not
        // written.
        const std::vector<uint8_t> zeros(size_t(2 * (kMaxNameLength - m_sName.Length())) + 1, 0);
        rc = PU::WritePersistencyBlock(&stream, Tag(kTagPadding), zeros.data(), int(zeros.size() - 1));
    }
    const std::pair<uint32_t, int32_t> common[] = {
        {kTagBlendMode, m_nBlendMode}, {kTagBumpBlendMode, m_nBumpBlendMode}, {kTagVisible, m_fVisible}};
    // Once rc is set, the later writes are skipped and the first error is the one returned.
    for (const auto& [tag, value] : common)
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(tag), int(value));
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(kTagOpacity), m_rOpacity);
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(kTagLayerType), int(m_nLayerType));
    // The short form ends here, without lock flags, UID or ownership.
    if (rc || fShort)
        return rc;
    const uint32_t flags[] = {kTagPreserveTransparency, kTagReservedFlag, kTagPreservePixels, kTagPreservePosition,
                              kTagLockAll};
    for (const uint32_t tag : flags)
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(tag), int(this->*FlagMember(tag)));
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(kTagUID), static_cast<unsigned int>(m_nUID));
    return rc ? rc : PU::WritePersistencyData(&stream, Tag(kTagOwned), int(m_fOwned));
}

int CLayerBase::SaveLayerExtraData(gCStream& stream)
{
    // Unlike PrivateSaveLayerData with fWithExtra, this writes the extra data alone, without the
    // name and the other fields.
    if (m_nLayerType != kText && m_nLayerType != kSticker)
        return kErrNone;
    long long nPayload = 0;
    int rc = PU::BeginRecord(stream, Tag(kTagExtraRecord), nPayload);
    if (!rc)
        rc = SaveExtraLayerData(stream, nullptr);
    return rc ? rc : PU::EndRecord(stream, nPayload);
}

int CLayerBase::LoadLayerData(gCStream& stream, int64_t nLength, gCProgress* pProgress)
{
    const int64_t nTotal = stream.Length();
    // These are reset even when the run turns out to be empty, so a missing block means the
    // default and not the value from before the load.
    m_nBlendMode = 0;
    m_fPaperParamsLoaded = 0;
    m_ptContentOffset = gCRPoint{};
    m_fHasPerspectiveDistortion = 0;
    int64_t nPos = stream.GetFilePos();
    if (nLength < 1 || nPos >= nTotal)
        return kErrNone;
    // The run is cut at the end of the stream: 500 bytes asked for at position 100 of a 400-byte
    // stream end at 400.
    const int rc = LoadRun(stream, std::min(nTotal, nPos + nLength), pProgress);
    m_nBlockLimit = 0;
    return rc;
}

int CLayerBase::LoadRun(gCStream& stream, int64_t nRunEnd, gCProgress* pProgress)
{
    // Every block must lie inside the run and inside each container it was
    // found in; containers are read as runs of siblings.
    const int64_t nTotal = stream.Length();
    int64_t nPos = stream.GetFilePos();
    // A stack of end positions: the run's own at the bottom, which is never popped, and the
    // innermost open container's on top.
    std::vector<int64_t> aEnds{nRunEnd};
    while (nPos < nRunEnd) {
        // Several containers can end at the same position, so all that are finished are closed
        // before the next head is checked.
        while (nPos >= aEnds.back() && aEnds.size() > 1)
            aEnds.pop_back();
        if (nPos + kHeadBytes > aEnds.back())
            return kErrInvalidFile;
        unsigned int id = 0;
        long long b = 0;
        int rc = stream.ReadUint32(id);
        rc = rc ? rc : stream.ReadInt64(b);
        if (rc)
            return rc;
        // Compared by subtraction because adding a huge b to the position could overflow. With a
        // head at 100 and the innermost end at 150, b may be at most 38.
        if (b < 0 || b > aEnds.back() - nPos - kHeadBytes)
            return kErrInvalidFile;
        int64_t nBlock = b;
        if (IsContainer(id)) {
            aEnds.push_back(nPos + kHeadBytes + b);
            // Only the head of a container is stepped over, so the next round reads its first
            // child.
            nBlock = 0;
        } else {
            m_nBlockLimit = aEnds.back();
            // nBlock is passed by reference: a reader that also consumed following blocks raises
            // it, and the walk goes on after them.
            rc = ParseLoadLayerDataBlock(stream, id, nBlock, pProgress);
            if (rc)
                return rc;
        }
        nPos += kHeadBytes + nBlock;
        // Seeks to the computed position however much the parser read, which is also how blocks
        // with unknown tags are skipped.
        rc = stream.SetFilePos(nPos);
        if (rc)
            return rc;
        if (pProgress)
            pProgress->SetPos(float(nPos) / float(nTotal));
    }
    return kErrNone;
}

int CLayerBase::ReadBlockStream(gCStream& stream, int64_t nLength, gCMemFile& out)
{
    // Checked before the buffer is made, so a false length cannot ask for more memory than the
    // stream has bytes left.
    if (nLength < 0 || nLength > stream.Length() - stream.GetFilePos())
        return kErrInvalidFile;
    std::vector<uint8_t> bytes(size_t(nLength) + 1);
    int rc = nLength ? stream.ReadBlock(bytes.data(), nLength) : kErrNone;
    rc = rc ? rc : out.WriteBlock(bytes.data(), nLength);
    return rc ? rc : out.Rewind();
}

int CLayerBase::ParseLoadLayerDataBlock(gCStream& stream, uint32_t id, int64_t& nLength, gCProgress* pProgress)
{
    int v = 0;
    int rc = kErrNone;
    if (int32_t CLayerBase::*pFlag = FlagMember(id)) {
        rc = ReadInt(stream, nLength, v);
        // Any nonzero value is stored as 1. When the read fails the member keeps its old value, as
        // with the fields below.
        if (!rc)
            this->*pFlag = v != 0;
        return rc;
    }
    switch (id) {
    case kTagName: {
        gCMemFile text;
        // The name is read from a copy of its block, so a string without a proper end cannot run
        // on into the blocks behind it. An empty block gives an empty name.
        rc = ReadBlockStream(stream, nLength, text);
        gCString name;
        if (!rc && nLength > 0)
            rc = text.ReadString(name);
        if (!rc) {
            gCString lineEnds;
            lineEnds = u"\t\n\r";
            // Trailing tabs and line ends are cut, but spaces stay.
            name.TrimRight(lineEnds);
            m_sName = name;
        }
        return rc;
    }
    case kTagBlendMode:
        rc = ReadInt(stream, nLength, v);
        // Values outside the known modes are pulled to the nearest end instead of failing the
        // load: 40 becomes 27 and -3 becomes 0.
        if (!rc)
            m_nBlendMode = std::clamp(v, 0, kMaxBlendMode);
        return rc;
    case kTagBumpBlendMode:
        rc = ReadInt(stream, nLength, v);
        if (!rc)
            m_nBumpBlendMode = std::clamp(v, 0, kMaxBumpBlendMode);
        return rc;
    case kTagLayerType:
        rc = ReadInt(stream, nLength, v);
        // Only the three group marker types are accepted; other values are ignored without an
        // error, so this field cannot turn an entry into a paint, text or sticker layer.
        if (!rc && v >= kGroupOpen && v <= kGroupEnd)
            m_nLayerType = v;
        return rc;
    case kTagOpacity: {
        float r = 0;
        rc = NeedBytes(nLength, 4);
        rc = rc ? rc : stream.ReadReal(r);
        // Written so that NaN, which fails the comparison, ends up as 0 like negative values do;
        // 1.5 becomes 1.
        if (!rc)
            m_rOpacity = r > 0 ? std::min(r, 1.0f) : 0.0f;
        return rc;
    }
    case kTagUID: {
        unsigned int uid = 0;
        rc = NeedBytes(nLength, 4);
        rc = rc ? rc : stream.ReadUint32(uid);
        if (!rc) {
            // A UID that cannot be kept is replaced by a fresh one, and NoteLoadedUID then ignores
            // the rejected value. With the counter at 9, a loaded 41 moves it to 42, and the next
            // odd draw gives 45.
            m_nUID = IsLoadableUID(uid) ? uid : DrawUID();
            NoteLoadedUID(uid);
        }
        return rc;
    }
    case kTagOwned:
        rc = ReadInt(stream, nLength, v);
        // In collaboration data the flag is seen from the sender's side, so it is turned round: a
        // layer the sender owns (1) is not owned here (0).
        if (!rc)
            m_fOwned = m_fLoadingCollab ? v == 0 : v != 0;
        return rc;
    default:
        return kErrNone;
    }
}

int32_t CLayerBase::LayerTypeOfRecordTag(uint32_t tag)
{
    switch (tag) {
    case kTagPaintLayerBlock:
    case kTagLayerRecord:
    case kTagExtraRecord:
        return kPaint;
    case kTagGroupRecord:
        // The tag does not tell the kinds of marker apart; the kTagLayerType field inside the
        // record settles that when it is parsed.
        return kGroupClosed;
    case kTagTextLayerBlock:
        return kText;
    case kTagStickerLayerBlock:
        return kSticker;
    default:
        return kUnset;
    }
}

int CLayerBase::SaveLayerGlobalData(gCStream& stream)
{
    // Six values of four bytes with no tags or lengths, so LoadLayerGlobalData has to read them in
    // exactly this order.
    int rc = stream.WriteUint32(m_pxCheckerA);
    rc = rc ? rc : stream.WriteUint32(m_pxCheckerB);
    const int32_t values[] = {m_nCheckerSize, m_eRenderThumbnailAgainst, m_szDefaultThumbnailSize.x,
                              m_szDefaultThumbnailSize.y};
    for (const int32_t value : values)
        rc = rc ? rc : stream.WriteInt32(value);
    return rc;
}

int CLayerBase::LoadLayerGlobalData(gCStream& stream)
{
    unsigned int a = 0, b = 0;
    int values[4] = {};
    int rc = stream.ReadUint32(a);
    rc = rc ? rc : stream.ReadUint32(b);
    for (int& value : values)
        rc = rc ? rc : stream.ReadInt32(value);
    // The statics are replaced only after all six values were read, so a short stream leaves the
    // current settings whole.
    if (rc)
        return rc;
    m_pxCheckerA = a;
    m_pxCheckerB = b;
    m_nCheckerSize = values[0];
    m_eRenderThumbnailAgainst = values[1];
    m_szDefaultThumbnailSize = gCPoint{values[2], values[3]};
    m_fBackChanged = 1;
    return kErrNone;
}
