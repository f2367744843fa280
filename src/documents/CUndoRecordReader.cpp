/*
 * Finds undo records by their doubled headers, starting from a record's end or from its start.
 * Either way one header is read first and its kind and length are checked against the room, then
 * the other header is read where that length puts it, and the two are compared.
 */
#include "documents/CUndoRecordReader.h"

#include "base/ErrorCodes.h"
#include "base/gCFile.h"

int CUndoRecordReader::ReadHeader(gCFile& file, int64_t nAt, CUndoBlockHeader& header)
{
    if (int rc = file.SetFilePos(nAt))
        return rc;
    return file.ReadBlock(&header, CUndoBlockHeader::kBytes);
}

int CUndoRecordReader::Agree(CUndoBlockHeader& lead, const CUndoBlockHeader& trail)
{
    if (lead.m_nKind != trail.m_nKind || lead.m_nSize != trail.m_nSize || lead.m_nLayer != trail.m_nLayer ||
        lead.m_nCommand != trail.m_nCommand || (!lead.IsSelection() && lead.m_nValue != trail.m_nValue))
        return kErrDamagedObject;
    lead.m_nValue = trail.m_nValue;
    return kErrNone;
}

int CUndoRecordReader::ReadBefore(gCFile& file, int64_t nEnd, CUndoBlockHeader& header, int64_t& nStart)
{
    // Even an empty record takes 40 bytes; the test also keeps the seek below from going negative.
    if (nEnd < 2 * CUndoBlockHeader::kBytes)
        return kErrDamagedObject;
    CUndoBlockHeader trail;
    if (int rc = ReadHeader(file, nEnd - CUndoBlockHeader::kBytes, trail))
        return rc;
    // With nEnd 100, a custom record of size 60 takes 100 bytes and starts at 0; size 61 would
    // start at -1.
    if (!trail.IsPlausible() || trail.RecordBytes() > nEnd)
        return kErrDamagedObject;
    nStart = nEnd - trail.RecordBytes();
    if (int rc = ReadHeader(file, nStart, header))
        return rc;
    return Agree(header, trail);
}

int CUndoRecordReader::ReadAt(gCFile& file, int64_t nStart, int64_t nLimit, CUndoBlockHeader& header)
{
    if (nStart < 0 || nLimit - nStart < 2 * CUndoBlockHeader::kBytes)
        return kErrDamagedObject;
    if (int rc = ReadHeader(file, nStart, header))
        return rc;
    if (!header.IsPlausible() || header.RecordBytes() > nLimit - nStart)
        return kErrDamagedObject;
    CUndoBlockHeader trail;
    if (int rc = ReadHeader(file, nStart + header.RecordBytes() - CUndoBlockHeader::kBytes, trail))
        return rc;
    return Agree(header, trail);
}

int CUndoRecordReader::ReadBlockHead(gCStream& stream, uint32_t nTag, int64_t& nLength)
{
    unsigned int nRead = 0;
    long long nBytes = 0;
    int rc = stream.ReadUint32(nRead);
    rc = rc ? rc : stream.ReadInt64(nBytes);
    // The remainder counts from after the 12 head bytes; every failure becomes one code and leaves
    // nLength alone.
    if (rc || nRead != nTag || nBytes < 0 || nBytes > stream.Length() - stream.GetFilePos())
        return kErrFileReadWrite;
    nLength = nBytes;
    return kErrNone;
}
