/*
 * Reads and writes tagged records: a 4 byte tag, an 8 byte length, then the payload. EachRecord
 * walks a stream with NextRecord, which checks each head against the stream's length, and hands
 * the record to a step that can call the Read functions on its payload. Strings and images are
 * first copied into a memory stream and decoded from there.
 */
#include "toolbox/ToolboxRecords.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include "stencils/CTracingImageDef.h"
#include <memory>
#include <new>

namespace toolboxrecords {

namespace {

// Names and images of a toolbox stay far below these.
constexpr int64_t kMostStringBytes = 64 * 1024;
constexpr int64_t kMostImageBytes = int64_t(64) << 20;

} // namespace

int NextRecord(gCStream& stream, SRecord& record)
{
    const int64_t at = stream.GetFilePos(), end = stream.Length();
    if (at >= end)
        return kErrHandled;
    if (end - at < 12)
        return kErrInvalidFile;
    unsigned int tag = 0;
    long long length = 0;
    if (const int rc = stream.ReadUint32(tag))
        return rc;
    if (const int rc = stream.ReadInt64(length))
        return rc;
    record.nTag = tag;
    record.nLength = length;
    record.nPayload = at + 12;
    // Compared with the bytes left instead of adding length to a position, which a huge stored
    // length could overflow. In a stream of 100 bytes a record at 20 has its payload at 32, so its
    // length may be 68 at most.
    return length < 0 || length > end - record.nPayload ? int(kErrInvalidFile) : int(kErrNone);
}

int EachRecord(gCStream& stream, const std::function<int(const SRecord& record)>& step)
{
    for (;;) {
        SRecord record;
        const int next = NextRecord(stream, record);
        if (next == kErrHandled)
            return kErrNone;
        if (next)
            return next;
        if (const int rc = step(record))
            return rc;
        // Set from the record and not from where step stopped, so a step may read a part of the
        // payload or none. Even an empty record moves on by its 12 byte head, so the walk ends.
        if (const int rc = stream.SetFilePos(record.End()))
            return rc;
    }
}

int CopyPayload(gCStream& stream, int64_t length, gCMemFile& payload)
{
    return CTracingImageDef::ReadPayload(stream, length, length, payload);
}

int ReadString(gCStream& stream, int64_t length, gCString& text)
{
    gCMemFile payload;
    text = gCString();
    if (const int rc = CTracingImageDef::ReadPayload(stream, length, kMostStringBytes, payload))
        return rc;
    // Text that does not decode gives an empty string and still returns 0; only a failed copy is
    // an error.
    if (length > 0 && payload.ReadString(text) != kErrNone)
        text = gCString();
    TrimBlanks(text);
    return kErrNone;
}

int ReadInt32(gCStream& stream, int64_t length, int32_t& value)
{
    // A longer payload is accepted, and its first four bytes are the value.
    if (length < 4)
        return kErrInvalidFile;
    int v = 0;
    if (const int rc = stream.ReadInt32(v))
        return rc;
    value = v;
    return kErrNone;
}

int ReadImage(gCStream& stream, int64_t length, CImage*& image)
{
    gCMemFile payload;
    if (CTracingImageDef::ReadPayload(stream, length, kMostImageBytes, payload) != kErrNone)
        return kErrCreateObject;
    auto decoded = std::unique_ptr<CImage>(new (std::nothrow) CImage);
    if (!decoded || gCImageIO::ReadImage(payload, *decoded, nullptr) != kErrNone || decoded->Width() <= 0 ||
        decoded->Height() <= 0)
        return kErrCreateObject;
    // Set on success only; the caller then owns the image.
    image = decoded.release();
    return kErrNone;
}

int WriteRecord(gCStream& stream, uint32_t tag, gCMemFile& payload)
{
    // The block writer takes the length as an int, so a longer payload would be cut by the cast.
    if (payload.Length() > INT32_MAX)
        return kErrBadParam;
    return gCPersistencyUtils::WritePersistencyBlock(&stream, int(tag), payload.Data(), int(payload.Length()));
}

int WritePNG(gCStream& stream, uint32_t tag, CImage* image)
{
    if (!image)
        return kErrNone;
    // Encoded aside first: an image that does not encode leaves no record.
    gCMemFile encoded;
    if (gCPersistencyUtils::WritePersistencyData(&encoded, int(tag), image, TextOf(u"PNG")) != kErrNone)
        return kErrNone;
    return stream.WriteBlock(encoded.Data(), encoded.Length());
}

} // namespace toolboxrecords
