/*
 * Saves a recording in progress as a tagged group in a stream and reads it back. Write nests the
 * record file's bytes and the recorder's values as children of one group; Read walks the children
 * by their declared lengths and hands each to ReadChild, which fills the fields or copies the
 * recording into the caller's file. The fields are filled child by child and not reset first, so
 * Read needs a fresh object, and one whose Read failed may hold part of a group.
 */
#include "script/CScriptRecordingGroup.h"
#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include "script/DescriptorWrite.h"
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using PU = gCPersistencyUtils;
// Four bytes of tag and eight of length stand before each child's payload.
constexpr int64_t kHeaderBytes = 12;

// The record file's bytes into the stream, a piece at a time.
int CopyFileInto(gCStream& stream, const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kErrFileOpen;
    std::vector<char> piece(static_cast<size_t>(CScriptRecordingGroup::kCopyPiece));
    int rc = kErrNone;
    for (;;) {
        // A short read is fine, as only the bytes got are written on. A return of 0 is the file's
        // end and leaves rc at kErrNone.
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            rc = kErrFileReadWrite;
        if (got <= 0 || (rc = stream.WriteBlock(piece.data(), got)) != kErrNone)
            break;
    }
    ::close(fd);
    return rc;
}

} // namespace

int CScriptRecordingGroup::Write(gCStream& stream, const std::string& recordPath) const
{
    long long group = 0, recording = 0;
    // From here each step runs only while rc is 0, so the first failing code is returned. What
    // went into the stream before the failure is not taken back here.
    int rc = PU::BeginRecord(stream, int(kTag), group);
    rc = rc ? rc : PU::BeginRecord(stream, int(kRecording), recording);
    rc = rc ? rc : CopyFileInto(stream, recordPath);
    rc = rc ? rc : PU::EndRecord(stream, recording);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kPaused), int(fPaused));
    // Left out when 0, because ReadChild refuses a position that is not positive.
    if (!rc && nAuthorPos > 0)
        rc = PU::WritePersistencyData(&stream, int(kAuthorPos), (long long)nAuthorPos);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kFeatureFlags), (unsigned int)nFeatureFlags);
    // Three ids make a payload of 16 bytes: the count and three values, in the set's ascending
    // order. An empty set writes no child.
    if (!rc && !toolIDs.empty()) {
        long long ids = 0;
        rc = PU::BeginRecord(stream, int(kToolIDs), ids);
        rc = rc ? rc : stream.WriteUint32((unsigned int)toolIDs.size());
        for (auto at = toolIDs.begin(); !rc && at != toolIDs.end(); ++at)
            rc = stream.WriteUint32(*at);
        rc = rc ? rc : PU::EndRecord(stream, ids);
    }
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kStrokeOpen), int(fStrokeOpen));
    return rc ? rc : PU::EndRecord(stream, group);
}

int CScriptRecordingGroup::Read(gCStream& stream, int64_t length, int recordFd)
{
    const int64_t start = stream.GetFilePos();
    // Subtracting start, rather than adding it to length, keeps a huge length from overflowing.
    if (length < 0 || start < 0 || length > stream.Length() - start)
        return kErrFileReadWrite;
    int rc = kErrNone;
    int64_t consumed = 0;
    // Each pass checks the child's frame before reading its payload. With 40 bytes of the group
    // left, the header takes 12 and the child may carry at most 28.
    while (!rc && consumed < length) {
        unsigned int tag = 0;
        long long childLength = 0;
        // A child must frame inside the group and carry something.
        if (length - consumed < kHeaderBytes || stream.ReadUint32(tag) || stream.ReadInt64(childLength) ||
            childLength <= 0 || childLength > length - consumed - kHeaderBytes) {
            rc = kErrFileReadWrite;
            break;
        }
        rc = ReadChild(stream, tag, childLength, recordFd);
        // The position follows the declared length, not what ReadChild consumed, so unknown tags
        // and bytes beyond a known value are skipped.
        consumed += kHeaderBytes + childLength;
        if (!rc)
            rc = stream.SetFilePos(start + consumed);
    }
    // The author block goes between two characters of the recording.
    if (!rc && (nRecordingBytes <= 0 || (nAuthorPos != 0 && (nAuthorPos > nRecordingBytes || nAuthorPos % 2 != 0))))
        rc = kErrFileReadWrite;
    // Tried after a failure too, so that the caller can go on behind the group; an earlier error
    // code still wins over this one.
    const int moved = stream.SetFilePos(start + length);
    return rc ? rc : moved;
}

int CScriptRecordingGroup::ReadChild(gCStream& stream, uint32_t tag, int64_t length, int recordFd)
{
    int value = 0;
    switch (tag) {
    case kRecording: return CopyRecording(stream, length, recordFd);
    case kPaused:
    case kStrokeOpen:
        // Only a payload too short for the value is refused; a longer one is accepted and Read
        // steps over the rest.
        if (length < 4)
            return kErrFileReadWrite;
        if (const int rc = stream.ReadInt32(value))
            return rc;
        (tag == kPaused ? fPaused : fStrokeOpen) = value != 0;
        return kErrNone;
    case kAuthorPos: {
        long long pos = 0;
        if (length < 8)
            return kErrFileReadWrite;
        if (const int rc = stream.ReadInt64(pos))
            return rc;
        // Only the sign can be checked here. The recording may come in a later child, so Read
        // compares the position with its size after the loop.
        if (pos <= 0)
            return kErrFileReadWrite;
        nAuthorPos = pos;
        return kErrNone;
    }
    case kFeatureFlags: {
        unsigned int flags = 0;
        if (length < 4)
            return kErrFileReadWrite;
        if (const int rc = stream.ReadUint32(flags))
            return rc;
        nFeatureFlags = flags;
        return kErrNone;
    }
    case kToolIDs: {
        unsigned int count = 0;
        if (length < 4)
            return kErrFileReadWrite;
        if (const int rc = stream.ReadUint32(count))
            return rc;
        // A count the block cannot hold gives no ids.
        if (int64_t(count) > (length - 4) / 4)
            return kErrNone;
        // With a payload of 16 bytes at most three ids get this far. Repeated ids fold into one in
        // the set.
        for (unsigned int i = 0; i < count; ++i) {
            unsigned int id = 0;
            if (const int rc = stream.ReadUint32(id))
                return rc;
            toolIDs.insert(id);
        }
        return kErrNone;
    }
    // An unknown tag is not an error; Read moves past its payload.
    default: return kErrNone;
    }
}

int CScriptRecordingGroup::CopyRecording(gCStream& stream, int64_t length, int recordFd)
{
    // A second recording child replaces the first.
    if (::ftruncate(recordFd, 0) != 0 || ::lseek(recordFd, 0, SEEK_SET) != 0)
        return kErrFileReadWrite;
    // Stays 0 until the whole copy is through, so Read never takes a partial recording for a
    // complete one.
    nRecordingBytes = 0;
    std::vector<char> piece(static_cast<size_t>(kCopyPiece));
    for (int64_t left = length; left > 0;) {
        // A recording of 25000 bytes goes in pieces of 10000, 10000 and 5000.
        const int64_t count = left < kCopyPiece ? left : kCopyPiece;
        if (const int rc = stream.ReadBlock(piece.data(), count))
            return rc;
        if (const int rc = scriptio::WriteAll(recordFd, piece.data(), size_t(count)))
            return rc;
        left -= count;
    }
    nRecordingBytes = length;
    return kErrNone;
}
