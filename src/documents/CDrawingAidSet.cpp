// One set of drawing aids and its group in the painting file.
#include "documents/CDrawingAidSet.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCStream.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// The next identifier of each kind is one above the largest made or read.
uint32_t g_aIDSeed[CDrawingAidSet::kKindCount] = {};

// The entries follow the order of EKind, not of the tag values: guides come second although their
// tag is the largest. KindOfTag turns an index here straight into a kind.
constexpr uint32_t kBlockTags[CDrawingAidSet::kKindCount] = {
    CDrawingAidSet::kGridBlock, CDrawingAidSet::kGuideBlock, CDrawingAidSet::kPerspectiveBlock};

// A child that must hold at least n bytes: 16 when it is shorter.
int NeedBytes(long long nLength, long long n)
{
    // Only a minimum is enforced, so a longer child passes. ParseField asks this before each
    // fixed-size read, and the code ends the load.
    return nLength < n ? int(kErrFileReadWrite) : int(kErrNone);
}

// A string record: UTF-16 text closed by a line end.
int ReadNameRecord(gCStream& stream, long long nLength, gCString& name)
{
    // The record is first copied into a memory file, so reading the string cannot run on into the
    // records after it. An empty record skips both steps and gives an empty name.
    gCMemFile text;
    if (nLength > 0) {
        std::vector<uint8_t> bytes(static_cast<size_t>(nLength));
        if (const int rc = stream.ReadBlock(bytes.data(), nLength))
            return rc;
        if (const int rc = text.WriteBlock(bytes.data(), nLength))
            return rc;
        text.Rewind();
    }
    gCString read;
    if (nLength > 0)
        if (const int rc = text.ReadString(read))
            return rc;
    gCString lineEnds;
    lineEnds = u"\t\n\r";
    // The closing line end goes, and so do tabs and further line ends before it; spaces inside the
    // name stay.
    read.TrimRight(lineEnds);
    name = read;
    return kErrNone;
}

} // namespace

// Each kind counts on its own. The seeds start at 0 and are raised before use, so with nothing
// loaded the first set of a kind gets 1.
CDrawingAidSet::CDrawingAidSet(EKind kind) : m_eKind(kind), m_nID(++g_aIDSeed[kind])
{
    // A new grid is hidden and does not snap; new guides show and snap.
    if (kind == kGrid) {
        // What a branch does not set keeps the defaults of SContent, which are shown and not
        // snapping.
        m_Content.fVisible = 0;
        m_Content.rOpacity = 0.75f;
        m_Content.nColour = 0xFF8080FF;
    } else if (kind == kGuides) {
        m_Content.fSnap = 1;
        m_Content.rOpacity = 0.75f;
        m_Content.nColour = 0xFF50A0FF;
    } else {
        // A new perspective is hidden until it is turned on.
        m_Content.fVisible = 0;
        m_Content.rOpacity = 0.8f;
        m_Content.nColour = 0xFFFF8020;
    }
}

void CDrawingAidSet::SetOpacity(float opacity)
{
    // The finite test comes first because clamp would let a NaN through. Thus 1.7 gives 1 and -0.2
    // gives 0, while NaN and either infinity give 1.
    m_Content.rOpacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
}

bool CDrawingAidSet::KindOfTag(uint32_t tag, EKind& kind)
{
    // On no match the caller's kind is left untouched, so it has a meaning only when true is
    // returned.
    for (int each = 0; each < kKindCount; ++each)
        if (kBlockTags[each] == tag) {
            kind = EKind(each);
            return true;
        }
    return false;
}

uint32_t CDrawingAidSet::BlockTag(EKind kind)
{
    // The kind is used as an index without a check, so it must be one of the three real kinds, not
    // kKindCount.
    return kBlockTags[kind];
}

const CDrawingAidSet::STags& CDrawingAidSet::TagsOf(EKind kind)
{
    // Rows follow EKind and columns the members of STags. The grid's row skips 0xFF004682, which
    // is kGridSize: that record is the grid's own and is kept by ParseField among the other
    // records.
    static constexpr STags kTags[kKindCount] = {
        {0xFF00468B, 0xFF00468C, 0xFF004681, 0xFF004683, 0xFF004684, 0xFF004685},
        {0xFF004901, 0xFF004902, 0xFF004903, 0xFF004904, 0xFF004905, 0xFF004906},
        {0xFF004801, 0xFF004802, 0xFF004804, 0xFF004805, 0xFF004806, 0xFF004807},
    };
    return kTags[kind];
}

int CDrawingAidSet::Copy(const CDrawingAidSet& other)
{
    if (other.m_eKind != m_eKind)
        return kErrBadParam;
    // The identifier and canvas stay because they live outside m_Content. The loaded identifier is
    // copied too, but only Load reads it, after clearing its flag.
    if (&other != this)
        m_Content = other.m_Content;
    return kErrNone;
}

int CDrawingAidSet::Save(gCStream& stream) const
{
    // Each write runs only while rc is still 0, so the first failure is the one returned. The
    // group is closed by EndRecord only when everything inside was written.
    const STags& tags = TagsOf(m_eKind);
    long long payload = 0;
    int rc = BeginRecord(stream, int(BlockTag(m_eKind)), payload);
    if (!rc)
        rc = WritePersistencyData(&stream, int(tags.nID), (unsigned int)m_nID);
    if (!rc && !m_Content.sName.IsEmpty())
        rc = WritePersistencyData(&stream, int(tags.nName), m_Content.sName);
    if (!rc)
        rc = WritePersistencyData(&stream, int(tags.nVisible), int(m_Content.fVisible));
    if (!rc)
        rc = WritePersistencyData(&stream, int(tags.nOpacity), m_Content.rOpacity);
    if (!rc)
        rc = WritePersistencyData(&stream, int(tags.nColour), (unsigned int)m_Content.nColour);
    if (!rc)
        rc = WritePersistencyData(&stream, int(tags.nSnap), int(m_Content.fSnap));
    for (const SRecord& record : m_Content.aRecords) {
        if (rc)
            break;
        // The block's length is passed as an int, so a payload above INT_MAX is refused instead of
        // being written with a wrong length.
        rc = record.aPayload.size() > size_t(INT_MAX)
                 ? int(kErrBadParam)
                 : WritePersistencyBlock(&stream, int(record.nTag), record.aPayload.data(),
                                         int(record.aPayload.size()));
    }
    return rc ? rc : EndRecord(stream, payload);
}

void CDrawingAidSet::TakeNewID()
{
    // Load keeps the seed at or above every identifier it reads, so the next value differs from
    // those already loaded.
    m_nID = ++g_aIDSeed[m_eKind];
}

int CDrawingAidSet::Load(gCStream& stream)
{
    // This is a copy and not a move because fields absent from the group keep their present
    // values. Only the records, the loaded flag and the name are emptied, as leftovers of those
    // would mix with what is read.
    SContent before = m_Content;
    m_Content.aRecords.clear();
    m_Content.fHasLoadedID = false;
    // An unnamed set is saved without a name record: none read means none.
    m_Content.sName = gCString();
    // ReadGroup hands the children to ParseField, which writes straight into m_Content. The saved
    // copy undoes a partial read, and m_nID is not touched until the read has succeeded.
    if (const int rc = ReadGroup(&stream, int(BlockTag(m_eKind)))) {
        m_Content = std::move(before);
        return rc;
    }
    if (m_Content.fHasLoadedID) {
        m_nID = m_Content.nLoadedID;
        // With the seed at 3, loading identifier 7 raises it to 7 and the next new set gets 8;
        // loading 2 leaves it at 3.
        g_aIDSeed[m_eKind] = std::max(g_aIDSeed[m_eKind], m_nID);
    }
    return kErrNone;
}

int CDrawingAidSet::ParseField(gCStream& stream, int nTag, long long nLength)
{
    // The tags differ between kinds, so a common setting is recognised only by its own kind's tag.
    // Under another kind the same tag would be kept as a plain record.
    const STags& tags = TagsOf(m_eKind);
    const uint32_t tag = uint32_t(nTag);
    int rc = kErrNone;
    if (tag == tags.nID) {
        unsigned int id = 0;
        if (!(rc = NeedBytes(nLength, 4)) && !(rc = stream.ReadUint32(id)))
            m_Content.nLoadedID = id, m_Content.fHasLoadedID = true;
    } else if (tag == tags.nName) {
        rc = ReadNameRecord(stream, nLength, m_Content.sName);
    } else if (tag == tags.nVisible) {
        if (!(rc = NeedBytes(nLength, 4)))
            rc = stream.ReadFlagClamp(m_Content.fVisible);
    } else if (tag == tags.nOpacity) {
        if (!(rc = NeedBytes(nLength, 4)))
            rc = stream.ReadRealClampTo1(m_Content.rOpacity);
    } else if (tag == tags.nColour) {
        unsigned int colour = 0;
        // The top byte is forced on as in SetColour, so a stored 0x00FF8020 is loaded as
        // 0xFFFF8020.
        if (!(rc = NeedBytes(nLength, 4)) && !(rc = stream.ReadUint32(colour)))
            m_Content.nColour = colour | 0xFF000000u;
    } else if (tag == tags.nSnap) {
        if (!(rc = NeedBytes(nLength, 4)))
            rc = stream.ReadFlagClamp(m_Content.fSnap);
    } else {
        // Everything else, guide lines and grid settings included, is kept as raw bytes with its
        // tag, so Save can write back even records this class does not interpret.
        SRecord record;
        record.nTag = tag;
        record.aPayload.resize(size_t(nLength));
        if (nLength > 0)
            rc = stream.ReadBlock(record.aPayload.data(), nLength);
        if (!rc)
            m_Content.aRecords.push_back(std::move(record));
    }
    return rc;
}

void CDrawingAidSet::AddLine(int32_t direction, int32_t position)
{
    SRecord record;
    record.nTag = direction == 1 ? kHorizontalGuide : kVerticalGuide;
    // The payload is the int32 as it lies in memory, the form Lines reads back. Any direction but
    // 1 counts as down, and a position added twice makes two lines.
    record.aPayload.resize(sizeof position);
    std::memcpy(record.aPayload.data(), &position, sizeof position);
    m_Content.aRecords.push_back(std::move(record));
}

int32_t CDrawingAidSet::LineCount(int32_t direction) const
{
    const uint32_t tag = direction == 1 ? kHorizontalGuide : kVerticalGuide;
    return int32_t(std::count_if(m_Content.aRecords.begin(), m_Content.aRecords.end(),
                                 [tag](const SRecord& record) { return record.nTag == tag; }));
}

std::vector<int32_t> CDrawingAidSet::Lines(int32_t direction) const
{
    const uint32_t tag = direction == 1 ? kHorizontalGuide : kVerticalGuide;
    std::vector<int32_t> positions;
    // Records too short to hold a position are passed over, though LineCount, which goes by the
    // tag alone, includes them.
    for (const SRecord& record : m_Content.aRecords)
        if (record.nTag == tag && record.aPayload.size() >= sizeof(int32_t)) {
            int32_t at = 0;
            std::memcpy(&at, record.aPayload.data(), sizeof at);
            positions.push_back(at);
        }
    std::sort(positions.begin(), positions.end());
    return positions;
}

void CDrawingAidSet::SetLines(int32_t direction, const std::vector<int32_t>& positions)
{
    const uint32_t tag = direction == 1 ? kHorizontalGuide : kVerticalGuide;
    // Lines of the other direction and all other records keep their order; the new lines go to the
    // end. An empty list just removes the direction's lines.
    std::erase_if(m_Content.aRecords, [tag](const SRecord& record) { return record.nTag == tag; });
    for (int32_t at : positions)
        AddLine(direction, at);
}

bool CDrawingAidSet::GetRecord(uint32_t tag, void* out, size_t n) const
{
    for (const SRecord& record : m_Content.aRecords)
        if (record.nTag == tag) {
            // The first record of the tag decides: when it is too short the search ends, and out
            // is left unwritten. A longer payload gives its first n bytes.
            if (record.aPayload.size() < n)
                return false;
            std::memcpy(out, record.aPayload.data(), n);
            return true;
        }
    return false;
}

void CDrawingAidSet::SetRecord(uint32_t tag, const void* data, size_t n)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (SRecord& record : m_Content.aRecords)
        if (record.nTag == tag) {
            // The payload takes the new length n, but the record keeps its place, so the order in
            // the file does not change.
            record.aPayload.assign(bytes, bytes + n);
            return;
        }
    m_Content.aRecords.push_back(SRecord{tag, std::vector<uint8_t>(bytes, bytes + n)});
}
