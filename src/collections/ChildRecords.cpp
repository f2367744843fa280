/*
 * Reads and writes the payloads of child records. Both the text and the memory stream writers end
 * in the one raw writer, so the 12-byte header that WalkChildRecords expects is produced in a
 * single place.
 */
#include "collections/ChildRecords.h"

#include <vector>

#include "base/gCString.h"

int ReadChildText(gCStream& stream, int64_t nLength, gCString& text)
{
    if (nLength < 0 || nLength > stream.Length() - stream.GetFilePos())
        return kErrInvalidFile;
    // The two extra zero bytes end the text for ReadString even if the child has no terminator: 6
    // bytes of text become 8 in the copy.
    std::vector<unsigned char> bytes(size_t(nLength) + 2, 0);
    int rc = stream.ReadBlock(bytes.data(), nLength);
    gCMemFile copy;
    if (!rc)
        rc = copy.WriteBlock(bytes.data(), nLength + 2);
    if (!rc)
        rc = copy.Rewind();
    if (!rc)
        rc = copy.ReadString(text);
    if (!rc) {
        gCString blanks;
        blanks = u"\t \n\r";
        text.Trim(blanks);
    }
    return rc;
}

int WriteChildRecord(gCStream& stream, uint32_t nTag, const void* pData, int64_t nLength)
{
    int rc = stream.WriteUint32(nTag);
    if (!rc)
        rc = stream.WriteInt64(nLength);
    if (!rc && nLength > 0)
        rc = stream.WriteBlock(pData, nLength);
    return rc;
}

int WriteChildText(gCStream& stream, uint32_t nTag, const gCString& text)
{
    const int64_t n = text.Length();
    if (n == 0)
        return WriteChildRecord(stream, nTag, nullptr, 0);
    std::vector<uint16_t> units(text.Units(), text.Units() + n);
    // Three units of text become six, so the record's length is 12 bytes.
    units.insert(units.end(), {13, 10, 0});
    return WriteChildRecord(stream, nTag, units.data(), int64_t(units.size()) * 2);
}

int WriteChildRecord(gCStream& stream, uint32_t nTag, gCMemFile& payload)
{
    return WriteChildRecord(stream, nTag, payload.Data(), payload.Length());
}
