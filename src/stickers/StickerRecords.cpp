/*
 * Reads and writes tagged sticker records. WalkStickerBlocks steps through child records and hands
 * each payload to a parser; ReadStickerPayload copies one payload into memory. Both check a stored
 * length before using it.
 */
#include "stickers/StickerRecords.h"

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include "base/gCString.h"

#include <vector>

int ReadStickerPayload(gCStream& stream, int64_t length, gCMemFile& bytes)
{
    if (length <= 0)
        return kErrOutOfMemory;
    if (length > stream.Length() - stream.GetFilePos())
        return kErrFileReadWrite;
    std::vector<unsigned char> buffer;
    try {
        buffer.resize(size_t(length));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    if (const int rc = stream.ReadBlock(buffer.data(), length))
        return rc;
    // Emptied first so that a shorter payload leaves no old tail, and rewound so that reading
    // starts at its first byte.
    int rc = bytes.SetLength(0);
    rc = rc ? rc : bytes.WriteBlock(buffer.data(), length);
    return rc ? rc : bytes.Rewind();
}

int WriteStickerPng(gCStream& stream, uint32_t tag, CImageBase* pImage)
{
    gCString png;
    png.CopyString("PNG");
    return gCPersistencyUtils::WritePersistencyData(&stream, int(tag), pImage, png);
}

int WalkStickerBlocks(gCStream& stream, int64_t end, const StickerBlockParser& parse)
{
    // A header takes 12 bytes: 4 of tag and 8 of length.
    while (end - stream.GetFilePos() >= 12) {
        unsigned int tag = 0;
        long long length = 0;
        if (const int rc = stream.ReadUint32(tag))
            return rc;
        if (const int rc = stream.ReadInt64(length))
            return rc;
        const int64_t payload = stream.GetFilePos();
        // Subtracting avoids the overflow that payload + length could hit. With end 100 and
        // payload at 40, a length of 61 is refused.
        if (length < 0 || length > end - payload) {
            const int rc = stream.SetFilePos(end);
            return rc ? rc : int(kErrFileReadWrite);
        }
        (void)parse(stream, tag, length);
        if (const int rc = stream.SetFilePos(payload + length))
            return rc;
    }
    return stream.SetFilePos(end);
}
