/*
 * Bounds reads by the block's end, kept as an absolute stream position, so the count left follows
 * the stream itself.
 */
#include "tools/CLocalDataReader.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include <algorithm>

CLocalDataReader::CLocalDataReader(gCStream& stream, int64_t length)
    : m_Stream(stream), m_nEnd(stream.GetFilePos() + std::max<int64_t>(length, 0))
{
}

int64_t CLocalDataReader::ItemsLeft() const
{
    // A ragged tail is dropped: 10 bytes left make 2 items.
    return std::max<int64_t>(m_nEnd - m_Stream.GetFilePos(), 0) / int64_t(sizeof(int32_t));
}

int CLocalDataReader::ReadItems(int32_t* const* items, int count)
{
    if (ItemsLeft() < count)
        return kErrFileReadWrite;
    for (int i = 0; i < count; ++i)
        if (const int rc = m_Stream.ReadInt32(*items[i]))
            return rc;
    return kErrNone;
}
