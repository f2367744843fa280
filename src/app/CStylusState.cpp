/*
 * Turns a pen's remembered state into a run of tagged records and back. Writing appends the
 * records one after another and stops at the first error; reading walks the run to its end and
 * passes each payload to a switch on its tag. The two sides must agree on tags and payload
 * layouts, but not on the order of the records. A value whose record is absent keeps what the
 * object already held.
 */
#include "app/CStylusState.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gCPersistencyUtils.h"
#include "raster/CImage.h"

namespace {

constexpr long long kToolDataBuffer = 2048;
using P = gCPersistencyUtils;

} // namespace

CStylusState::CStylusState() = default;
CStylusState::~CStylusState() = default;

// BeginRecord sets start and EndRecord takes it, so the two must stay paired around the payload.
// The payload is copied from its offset 0, wherever its own position stands; an empty one still
// gives a record.
int CStylusState::WriteStreamRecord(gCStream& stream, int32_t tag, gCMemFile& payload)
{
    long long start = 0;
    int rc = P::BeginRecord(stream, tag, start);
    if (!rc && payload.Length() > 0)
        rc = stream.WriteStream(&payload, 0, (unsigned long long)payload.Length());
    return rc ? rc : P::EndRecord(stream, start);
}

void CStylusState::ResetToolData()
{
    m_cToolData.SetLength(0);
    m_cToolData.SetFilePos(0);
}

// Each step runs only while rc is 0, so the caller gets the first failure, with the earlier
// records already in the stream.
int CStylusState::PersistStylusState(gCStream* pStream)
{
    if (!pStream)
        return kErrBadParam;
    const CColourHi::CColourPoint& colour = m_cColour.m_cPrimary;
    int rc = P::WritePersistencyData(pStream, kTagIdentity, (unsigned long long)m_nStylusID);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagRemember, m_fRememberSettings ? 1 : 0);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagToolType, (unsigned int)m_nToolType);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagLocked, m_fLocked ? 1 : 0);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagStylusName, m_sStylusName);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagPresetName, m_sPresetName);
    // Empty tool data writes no record, so a state that reads this stream keeps the tool data it
    // had.
    if (!rc && m_cToolData.Length() > 0)
        rc = WriteStreamRecord(*pStream, kTagToolData, m_cToolData);
    if (!rc && m_pImage) {
        // An image that does not encode is only left out.
        gCMemFile png;
        gCString format;
        format = u"PNG";
        if (gCImageCodec::Write(png, m_pImage.get(), format) == kErrNone)
            rc = WriteStreamRecord(*pStream, kTagImage, png);
    }
    // One record holds three reals in the order h, l, s; ReadRecord must take them back in that
    // same order.
    if (!rc) {
        long long payload = 0;
        rc = P::BeginRecord(*pStream, kTagHLS, payload);
        for (float v : {colour.h, colour.l, colour.s})
            if (!rc)
                rc = pStream->WriteReal(v);
        if (!rc)
            rc = P::EndRecord(*pStream, payload);
    }
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagMetallic, m_cColour.m_rMetallic);
    return rc;
}

// Records read before an error stay applied, so a failed load can leave the state partly changed.
// A tail too short for a tag or a length ends with kErrHandled.
int CStylusState::InitialiseFromStream(gCStream* pStream)
{
    if (!pStream)
        return kErrBadParam;
    gCStream& stream = *pStream;
    while (stream.GetFilePos() < stream.Length()) {
        if (stream.Length() - stream.GetFilePos() < 4)
            return kErrHandled;
        unsigned int tag = 0;
        if (int rc = stream.ReadUint32(tag))
            return rc;
        if (stream.Length() - stream.GetFilePos() < 8)
            return kErrHandled;
        long long length = 0;
        if (int rc = stream.ReadInt64(length))
            return rc;
        // The payload begins after the 12 header bytes: in a 100-byte stream whose first record
        // starts at 0, a length of 88 passes and 89 is refused.
        const long long start = stream.GetFilePos();
        // A length that runs backwards or past the end would loop or overrun.
        if (length < 0 || length > stream.Length() - start)
            return kErrFileReadWrite;
        if (int rc = ReadRecord(stream, int32_t(tag), length))
            return rc;
        if (int rc = stream.SetFilePos(start + length))
            return rc;
    }
    return kErrNone;
}

int CStylusState::ReadRecord(gCStream& stream, int32_t tag, long long length)
{
    int32_t flag = 0;
    int rc = kErrNone;
    switch (tag) {
    case kTagIdentity: {
        unsigned long long id = 0;
        rc = stream.ReadUint64(id);
        m_nStylusID = id;
        return rc;
    }
    case kTagRemember:
    case kTagLocked:
        // Only a stored 1 sets the flag; any other number, such as 2, reads as 0.
        rc = stream.ReadInt32(flag);
        (tag == kTagRemember ? m_fRememberSettings : m_fLocked) = flag == 1 ? 1 : 0;
        return rc;
    case kTagToolType: {
        unsigned int type = 0;
        rc = stream.ReadUint32(type);
        m_nToolType = int32_t(type);
        return rc;
    }
    case kTagToolData:
        // Emptied first, so that no bytes of longer, older data remain behind the new ones.
        ResetToolData();
        return length ? m_cToolData.WriteStream(&stream, stream.GetFilePos(), length) : kErrNone;
    case kTagHLS: {
        float h = 0, l = 0, s = 0;
        rc = stream.ReadReal(h);
        if (!rc)
            rc = stream.ReadReal(l);
        if (!rc)
            rc = stream.ReadReal(s);
        // The colour changes only when all three reals were read; otherwise the old one stays.
        if (!rc)
            m_cColour.m_cPrimary.SetHLS(h, l, s);
        return rc;
    }
    case kTagStylusName:
    case kTagPresetName: {
        gCString& name = tag == kTagStylusName ? m_sStylusName : m_sPresetName;
        rc = stream.ReadString(name);
        TrimBlanks(name);
        return rc;
    }
    case kTagImage:
        return ReadImage(stream, length);
    case kTagMetallic:
        rc = stream.ReadReal(m_cColour.m_rMetallic);
        m_cColour.m_rMetallic = ClampUnit(m_cColour.m_rMetallic);
        return rc;
    // Consumes nothing: the caller's seek to the record's end passes over the payload.
    default:
        return kErrNone;
    }
}

int CStylusState::ReadImage(gCStream& stream, long long length)
{
    // The old image goes first and the new one is kept only once decoded, so a failure leaves no
    // image and its code ends the whole load.
    m_pImage.reset();
    gCMemFile bytes;
    if (bytes.WriteStream(&stream, stream.GetFilePos(), length) != kErrNone)
        return kErrCreateObject;
    bytes.SetFilePos(0);
    auto image = std::make_unique<CImage>();
    if (gCImageCodec::Read(bytes, *image) != kErrNone)
        return kErrCreateObject;
    m_pImage = std::move(image);
    return kErrNone;
}

uint32_t CStylusState::GetStylusTypeNameID() const
{
    // The mask drops every other bit of the identity: 0x812 becomes 0x802 and gives the first
    // name, while 0 falls to the default.
    switch (m_nStylusID & 0xF06) {
    case 0x902: return kKindNames[1];
    case 0x804: return kKindNames[2];
    case 0x802: return kKindNames[0];
    default: return kKindNames[3];
    }
}

gCString CStylusState::GetStylusTypeName() const
{
    return AppString(GetStylusTypeNameID());
}
