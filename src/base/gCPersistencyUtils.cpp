#include "base/gCPersistencyUtils.h"

#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gCStream.h"
#include "base/gCString.h"

namespace {

constexpr long long kHeaderBytes = 12;

// Tag, a known length, then the payload.
template <class Fn>
int WriteRecord(gCStream* pStream, int nTag, long long nLength, Fn fnPayload)
{
    if (!pStream)
        return kErrBadParam;
    int rc = pStream->WriteInt32(nTag);
    if (!rc)
        rc = pStream->WriteInt64(nLength);
    return rc ? rc : fnPayload(*pStream);
}

// Tag, a placeholder length, the payload, then the length patched in from the
// positions, so that it always matches the bytes written.
template <class Fn>
int WriteMeasuredRecord(gCStream* pStream, int nTag, Fn fnPayload)
{
    if (!pStream)
        return kErrBadParam;
    long long nPayload = 0;
    int rc = gCPersistencyUtils::BeginRecord(*pStream, nTag, nPayload);
    if (!rc)
        rc = fnPayload(*pStream);
    return rc ? rc : gCPersistencyUtils::EndRecord(*pStream, nPayload);
}

} // namespace

// --- Reading ---

int gCPersistencyUtils::LoadPersistencyData(gCStream& stream, long long nSize)
{
    int rc = 0;
    if (nSize == kReadHeader) {
        // An exhausted stream, without a whole header left, is not an error.
        if (stream.Length() - stream.GetFilePos() < kHeaderBytes)
            return kErrNone;
        unsigned int nTag = 0;
        rc = stream.ReadUint32(nTag);
        if (!rc)
            rc = stream.ReadInt64(nSize);
        if (rc)
            return rc;
    }
    const long long nStart = stream.GetFilePos();
    const long long nAvailable = stream.Length() - nStart;
    if (nSize < 0 || (nSize > 0 && nSize < kHeaderBytes) || nSize > nAvailable)
        return kErrFileReadWrite;

    // A malformed child ends the group: skip to its end and report it.
    auto refuse = [&]() {
        const int rcPos = stream.SetFilePos(nStart + nSize);
        return rcPos ? rcPos : static_cast<int>(kErrFileReadWrite);
    };
    long long nConsumed = 0;
    while (nConsumed < nSize) {
        const long long nRoom = nSize - nConsumed - kHeaderBytes; // payload room left in the group
        if (nRoom < 0)
            return refuse();
        unsigned int nTag = 0;
        long long nLength = 0;
        rc = stream.ReadUint32(nTag);
        if (!rc)
            rc = stream.ReadInt64(nLength);
        if (rc)
            return rc;
        if (nLength < 0 || nLength > nRoom)
            return refuse();
        ParseLoadBlock(stream, static_cast<int>(nTag), nLength); // its errors are its own business
        nConsumed += kHeaderBytes + nLength;
        rc = stream.SetFilePos(nStart + nConsumed);
        if (rc)
            return rc;
    }
    return stream.SetFilePos(nStart + nSize);
}

int gCPersistencyUtils::ParseLoadBlock(gCStream&, int, long long)
{
    return 0;
}

// --- Writing ---

int gCPersistencyUtils::BeginRecord(gCStream& stream, int nTag, long long& nPayload)
{
    int rc = stream.WriteInt32(nTag);
    if (!rc)
        rc = stream.WriteInt64(0);
    return rc ? rc : stream.GetFilePos(nPayload);
}

int gCPersistencyUtils::EndRecord(gCStream& stream, long long nPayload)
{
    long long nEnd = 0;
    int rc = stream.GetFilePos(nEnd);
    if (!rc)
        rc = stream.SetFilePos(nPayload - 8);
    if (!rc)
        rc = stream.WriteInt64(nEnd - nPayload);
    return rc ? rc : stream.SetFilePos(nEnd);
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, float v)
{
    return WriteRecord(p, nTag, 4, [v](gCStream& s) { return s.WriteReal(v); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, double v)
{
    return WriteRecord(p, nTag, 8, [v](gCStream& s) { return s.WriteReal64(v); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, char v)
{
    return WriteRecord(p, nTag, 1, [v](gCStream& s) { return s.WriteInt8(v); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, int v)
{
    return WriteRecord(p, nTag, 4, [v](gCStream& s) { return s.WriteInt32(v); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, long long v)
{
    return WriteRecord(p, nTag, 8, [v](gCStream& s) { return s.WriteInt64(v); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, unsigned char v)
{
    return WriteRecord(p, nTag, 1, [v](gCStream& s) { return s.WriteUint8(v); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, unsigned int v)
{
    return WriteRecord(p, nTag, 4, [v](gCStream& s) { return s.WriteUint32(v); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, unsigned long long v)
{
    return WriteRecord(p, nTag, 8, [v](gCStream& s) { return s.WriteUint64(v); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, const gCString& str)
{
    return WriteMeasuredRecord(p, nTag, [&str](gCStream& s) { return s.WriteString(str, 1); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, const gCPoint& pt)
{
    return WriteRecord(p, nTag, 8, [&pt](gCStream& s) { return s.WritePoint(pt); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, const gCRPoint& pt)
{
    return WriteRecord(p, nTag, 8, [&pt](gCStream& s) { return s.WriteRPoint(pt); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, const C3RPoint& pt)
{
    return WriteRecord(p, nTag, 12, [&pt](gCStream& s) { return s.Write3RPoint(pt); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, const gCRect& rc)
{
    return WriteRecord(p, nTag, 16, [&rc](gCStream& s) { return s.WriteRect(rc); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, const gCRRect& rc)
{
    return WriteRecord(p, nTag, 16, [&rc](gCStream& s) { return s.WriteRRect(rc); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, const CLine& line)
{
    return WriteRecord(p, nTag, 16, [&line](gCStream& s) { return s.WriteLine(line); });
}

int gCPersistencyUtils::WritePersistencyData(gCStream* p, int nTag, CImageBase* pImage, const gCString& formatName)
{
    return WriteMeasuredRecord(p, nTag, [&](gCStream& s) {
        return gCImageCodec::Write(s, pImage, formatName);
    });
}

int gCPersistencyUtils::WritePersistencyBlock(gCStream* p, int nTag, const void* pData, int nCount)
{
    if (!pData || nCount < 0)
        return kErrBadParam;
    return WriteRecord(p, nTag, nCount, [pData, nCount](gCStream& s) { return s.WriteBlock(pData, nCount); });
}
