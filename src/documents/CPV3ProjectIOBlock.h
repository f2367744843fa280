#pragma once
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCStream.h"
#include <cstdint>
#include <cstring>
#include <vector>

// Reading the payload of one top-level block: never past the block's
// length nor past the data.
namespace ptgblock {

// A value at the start of the payload: 17 when the block is too short for it.
template <class T> int ReadValue(gCStream& stream, int64_t length, T& value)
{
    if (length < int64_t(sizeof(T)))
        return kErrInvalidFile;
    return stream.ReadBlock(&value, sizeof(T));
}

// The whole payload into memory, at most limit bytes: 17 when the block is
// larger or runs past the data, else the read's code.
inline int ReadPayload(gCStream& stream, int64_t length, int64_t limit, gCMemFile& out)
{
    if (length < 0 || length > limit || length > stream.Length() - stream.GetFilePos())
        return kErrInvalidFile;
    std::vector<uint8_t> bytes(size_t(length) + 1);
    int rc = length ? stream.ReadBlock(bytes.data(), length) : kErrNone;
    rc = rc ? rc : out.WriteBlock(bytes.data(), length);
    return rc ? rc : out.Rewind();
}

} // namespace ptgblock
