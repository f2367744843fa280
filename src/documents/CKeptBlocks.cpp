/*
 * Copies each block's payload from the stream into a memory file of its own, appended to one list,
 * from which a later write rebuilds the tag and length header and puts the payload behind it.
 */
#include "documents/CKeptBlocks.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include <new>

int CKeptBlocks::Keep(gCStream& stream, uint32_t tag, int64_t length, EPlace place)
{
    const long long at = stream.GetFilePos();
    // Compared with the bytes left, not as at + length, which a huge length could overflow: at 60
    // of 100 bytes, 40 passes and 41 fails.
    if (length < 0 || length > stream.Length() - at)
        return kErrInvalidFile;
    std::unique_ptr<gCMemFile> payload(new (std::nothrow) gCMemFile());
    if (!payload)
        return kErrOutOfMemory;
    if (const int rc = payload->WriteStream(&stream, static_cast<unsigned long long>(at),
                                            static_cast<unsigned long long>(length)))
        return rc;
    if (payload->Length() != length)
        return kErrInvalidFile;
    m_aBlocks.push_back(SBlock{tag, place, std::move(payload)});
    return kErrNone;
}

int CKeptBlocks::Write(gCStream& stream, EPlace place) const
{
    for (const SBlock& block : m_aBlocks) {
        if (block.ePlace != place)
            continue;
        const long long length = block.pPayload->Length();
        int rc = stream.WriteUint32(block.nTag);
        rc = rc ? rc : stream.WriteInt64(length);
        // The first non-zero code skips the writes after it; an empty payload ends with its
        // header.
        rc = rc ? rc : (length ? stream.WriteBlock(block.pPayload->Data(), length) : kErrNone);
        if (rc)
            return rc;
    }
    return kErrNone;
}
