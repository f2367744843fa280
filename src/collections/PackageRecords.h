#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"

// The tagged blocks of resource packages, receipts and package templates
// (32-bit tag, signed 64-bit length, payload). What these files hold comes
// from outside, so every length is checked before it is followed: a block is
// read only when its tag and more than the 8 bytes of its length lie before
// the end, a negative length ends the walk as damaged, and the walk always
// moves forward.

// Whether the payload of nLength bytes at nAt lies before nEnd.
inline bool PayloadFits(int64_t nAt, int64_t nLength, int64_t nEnd)
{
    return nAt >= 0 && nLength >= 0 && nAt <= nEnd && nLength <= nEnd - nAt;
}

// Walks the blocks from the stream's position up to nEnd, at most nMax of
// them (-1: no limit). visit (tag, payload position, length) finds the
// stream at the payload and answers kErrNone to go on, kErrCompleted to stop
// (the walk then answers 0) or a code that ends the walk with it; a payload
// that runs past nEnd is handed over too (PayloadFits tells), and the walk
// ends after it. 0 at the end; kErrInvalidFile for a negative length; the
// stream's code when a header or a move fails.
template <class Visit>
int WalkPackageBlocks(gCStream& stream, int64_t nEnd, int nMax, Visit&& visit)
{
    int64_t nAt = stream.GetFilePos();
    if (nAt < 0)
        return kErrInvalidFile;
    for (int nCount = 0; nMax < 0 || nCount < nMax; ++nCount) {
        // The tag, and more than the length after it.
        if (nAt > nEnd || nEnd - nAt < 4 + 9)
            return kErrNone;
        unsigned int nTag = 0;
        long long nLength = 0;
        if (const int rc = stream.ReadUint32(nTag))
            return rc;
        if (const int rc = stream.ReadInt64(nLength))
            return rc;
        if (nLength < 0)
            return kErrInvalidFile;
        const int64_t nPayload = nAt + 12;
        const int rc = visit(uint32_t(nTag), nPayload, int64_t(nLength));
        if (rc == kErrCompleted)
            return kErrNone;
        if (rc)
            return rc;
        if (!PayloadFits(nPayload, nLength, nEnd))
            return kErrNone;
        nAt = nPayload + nLength;
        if (const int moved = stream.SetFilePos(nAt))
            return moved;
    }
    return kErrNone;
}

// An int32 payload: read when the block holds its 4 bytes (kErrHandled
// when it does not, nothing read), else the read's code.
inline int ReadBlockInt32(gCStream& stream, int64_t nLength, int32_t& value)
{
    if (nLength < 4)
        return kErrHandled;
    int v = 0;
    const int rc = stream.ReadInt32(v);
    if (!rc)
        value = int32_t(v);
    return rc;
}
