#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCStream.h"

// Walks the child records (32-bit tag, signed 64-bit length, payload) of a
// payload of nLength bytes at the stream's position, handing each to
// visit (tag, length) with the stream at the child's payload; what visit
// answers is ignored and the walk always moves on by the stored length, so
// children read in part or not at all are passed over. Leaves the stream
// at the payload's end. 0; kErrInvalidFile for a negative nLength, or for a
// child whose length is negative or runs past the payload (the walk ends
// there); a header read's code.
template <class F>
int WalkChildRecords(gCStream& stream, int64_t nLength, F&& visit)
{
    const int64_t nStart = stream.GetFilePos();
    if (nLength < 0 || nStart < 0)
        return kErrInvalidFile;
    const int64_t nEnd = nStart + nLength;
    int rc = kErrNone;
    for (int64_t nAt = nStart; nAt < nEnd;) {
        unsigned int nTag = 0;
        long long nChild = 0;
        if (nEnd - nAt < 12) {
            rc = kErrInvalidFile;
            break;
        }
        if ((rc = stream.ReadUint32(nTag)) || (rc = stream.ReadInt64(nChild)))
            break;
        if (nChild < 0 || nChild > nEnd - nAt - 12) {
            rc = kErrInvalidFile;
            break;
        }
        visit(uint32_t(nTag), int64_t(nChild));
        nAt += 12 + nChild;
        stream.SetFilePos(nAt);
    }
    stream.SetFilePos(nEnd);
    return rc;
}

// Whether a record's payload of nLength bytes lies at the stream's
// position: 0; kErrInvalidFile for a negative length; kErrFileReadWrite when
// fewer bytes are left.
inline int CheckRecordLength(gCStream& stream, int64_t nLength)
{
    const int64_t nStart = stream.GetFilePos();
    if (nLength < 0)
        return kErrInvalidFile;
    return nStart < 0 || nLength > stream.Length() - nStart ? int(kErrFileReadWrite) : int(kErrNone);
}

// Reads a child's text (UTF-16 up to a 0 unit or a line end) from a copy of
// the child alone, trimmed of tab, space, LF and CR at both ends.
int ReadChildText(gCStream& stream, int64_t nLength, gCString& text);

// Writes a record: tag, length, then the payload bytes.
int WriteChildRecord(gCStream& stream, uint32_t nTag, const void* pData, int64_t nLength);
// Writes a record whose payload is the text's UTF-16 units, CR, LF and one
// 0 unit (2n + 6 bytes); an empty text gives a record of length 0.
int WriteChildText(gCStream& stream, uint32_t nTag, const gCString& text);
// Writes a record whose payload is what a memory stream holds.
int WriteChildRecord(gCStream& stream, uint32_t nTag, gCMemFile& payload);
