/*
 * Builds a lookup table from the records of a resource file and answers searches by id or name.
 * SetupIndex loads the whole file into memory, and ReadRecords then walks it record by record.
 * Each header is checked before its content is used; a version record sets the version, and any
 * other becomes an entry. The walk relies on the stream's position, so each reading step must
 * leave it where the next one begins.
 */
#include "framework/gCResourceIndex.h"

#include <algorithm>
#include <string>

#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"

namespace {

constexpr uint16_t kCR = 0x000D;
constexpr uint16_t kLF = 0x000A;
// Names are read in pieces of this many bytes.
constexpr int64_t kNamePiece = 256;

// A name ends at a 0 unit, as a text line does.
int AssignText(gCString& name, const std::u16string& text)
{
    // The assignment gives no error code here, so a copy shorter than the source is taken as a
    // failed allocation.
    name = text.c_str();
    const size_t nKept = std::char_traits<char16_t>::length(text.c_str());
    return size_t(name.Length()) == nKept ? kErrNone : kErrOutOfMemory;
}

} // namespace

int gAssignElement(gCResourceIndex::SResEntry& dst, const gCResourceIndex::SResEntry& src)
{
    dst.m_nID = src.m_nID;
    dst.m_nLocation = src.m_nLocation;
    return gAssignElement(dst.m_strName, src.m_strName);
}

int gCResourceIndex::ReadRecordHeader(gCStream& stream, int64_t nFileLength, SRecord& record)
{
    const int64_t nStart = stream.GetFilePos();
    uint32_t nType = 0;
    int32_t nLength = 0;
    int rc = stream.ReadUint32(nType);
    if (!rc)
        rc = stream.ReadInt32(nLength);
    // A plain read failure is reported as a damaged resource; other codes pass through unchanged.
    if (rc)
        return rc == kErrFileReadWrite ? kErrResourceRead : rc;
    // A version record holds one int32; any other record at least an id and a line end.
    const int64_t nMinimum = nType == kVersionType ? 4 : 8;
    // The length excludes the 8 header bytes: a record at 100 with length 20 ends at 128. The sum
    // is made in 64 bits so that a huge length cannot wrap around and pass the check.
    const int64_t nEnd = nStart + 8 + int64_t(nLength);
    if (nLength < nMinimum || nEnd > nFileLength)
        return kErrResourceRead;
    record.m_nType = nType;
    record.m_nStart = nStart;
    record.m_nEnd = nEnd;
    return kErrNone;
}

int gCResourceIndex::ReadRecordName(gCStream& stream, int64_t nEnd, gCString& name)
{
    std::u16string text;
    uint16_t piece[kNamePiece / 2];
    int64_t nPos = stream.GetFilePos();
    while (nEnd - nPos >= 2) {
        // Clearing the lowest bit keeps the read to whole UTF-16 units; a single leftover byte
        // ends the loop.
        const int64_t nBytes = std::min(kNamePiece, (nEnd - nPos) & ~int64_t(1));
        if (int rc = stream.ReadBlock(piece, nBytes))
            return rc == kErrFileReadWrite ? kErrResourceRead : rc;
        for (int64_t i = 0; i < nBytes / 2; ++i) {
            // The CR is looked up in the collected text, not in the piece, so a line end split
            // between two pieces is still found. A lone CR or LF stays in the name.
            if (piece[i] == kLF && !text.empty() && text.back() == kCR) {
                text.pop_back();
                // The piece may have run past the name into the object's data. With the name "AB"
                // starting at 12, the LF is unit 3 and the stream goes back to 20.
                if (int rc = stream.SetFilePos(nPos + 2 * (i + 1)))
                    return rc;
                return AssignText(name, text);
            }
            text.push_back(char16_t(piece[i]));
        }
        nPos += nBytes;
    }
    return kErrResourceRead;
}

// Entries are appended to those already held, so call ClearContents first when the index is to be
// reused for another file.
int gCResourceIndex::SetupIndex(gCFile* pFile)
{
    if (!pFile || !pFile->IsOpen())
        return kErrBadParam;
    gCMemFile mem;
    int rc = pFile->Rewind();
    if (!rc)
        rc = gCFileIO::LoadMemFile(mem, pFile);
    if (rc)
        return rc;
    // Locations are 32-bit: a longer file cannot be indexed.
    if (mem.Length() > INT32_MAX)
        return kErrResourceRead;
    return ReadRecords(mem, mem.Length());
}

int gCResourceIndex::ReadRecords(gCStream& stream, int64_t nLength)
{
    while (!AtRecordsEnd(stream.GetFilePos(), nLength)) {
        SRecord record;
        if (int rc = ReadRecordHeader(stream, nLength, record))
            return rc;
        // The version follows the length directly; the record's length is not used.
        const int rc = record.m_nType == kVersionType ? stream.ReadInt32(m_nVersion) : ReadEntry(stream, record);
        if (rc)
            return rc;
    }
    return kErrNone;
}

int gCResourceIndex::ReadEntry(gCStream& stream, const SRecord& record)
{
    SResEntry entry;
    entry.m_nLocation = int32_t(record.m_nStart);
    int rc = stream.ReadInt32(entry.m_nID);
    if (!rc)
        rc = ReadRecordName(stream, record.m_nEnd, entry.m_strName);
    // Jumps over the object's data, which the index does not keep, to the start of the next
    // record.
    if (!rc)
        rc = stream.SetFilePos(record.m_nEnd);
    return rc ? rc : m_aEntries.Add(entry);
}

// A linear search in file order: if id 5 occurs at 100 and at 300, the result is 100.
int gCResourceIndex::GetLocation(int nID) const
{
    for (int i = 0; i < m_aEntries.GetSize(); ++i)
        if (m_aEntries[i].m_nID == nID)
            return m_aEntries[i].m_nLocation;
    return -1;
}

int gCResourceIndex::GetLocation(const gCString& name) const
{
    for (int i = 0; i < m_aEntries.GetSize(); ++i)
        if (m_aEntries[i].m_strName == name)
            return m_aEntries[i].m_nLocation;
    return -1;
}
