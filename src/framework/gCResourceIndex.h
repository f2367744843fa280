#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gCBaseObject.h"
#include "base/gCString.h"
#include "base/gFourCC.h"

class gCFile;
class gCStream;

// The index of one open resource file (".trf"): for every object record, in
// file order, its id, the offset of its first byte and its name.
//
// A resource file is a run of records with no file header, little-endian:
// type (four-character code as uint32), length (int32, the bytes after this
// field), then either one int32 version ('vers' records, length 4) or an
// int32 id, the name as UTF-16 units closed by CR LF, and the object's data.
// Lengths are checked against the file: a record that claims less than its
// own id and name or more than the file holds is damage (kErrResourceRead), so a damaged
// file can neither stall a walk nor send it past the end.
class gCResourceIndex : public gCBaseObject {
public:
    static constexpr uint32_t kVersionType = gFourCC("vers");

    struct SResEntry {
        int32_t m_nID = 0;
        int32_t m_nLocation = 0; // offset of the record's type field
        gCString m_strName;
    };

    // One record header as read and checked by ReadRecordHeader.
    struct SRecord {
        uint32_t m_nType = 0;
        int64_t m_nStart = 0; // offset of the type field
        int64_t m_nEnd = 0;   // offset of the next record
    };

    gCResourceIndex() = default;
    virtual ~gCResourceIndex() { ClearContents(); }
    gCResourceIndex(const gCResourceIndex&) = delete;
    gCResourceIndex& operator=(const gCResourceIndex&) = delete;

    // Builds the index of an open file from one read of the whole file; the
    // entries read before a failure stay. kErrBadParam without an open file, kErrResourceRead for a
    // damaged record, or the code of a failed read.
    int SetupIndex(gCFile* pFile);
    // The location of the first entry with the id (whatever its type), or -1.
    int GetLocation(int nID) const;
    // The location of the first entry whose name equals, unit by unit, or -1.
    int GetLocation(const gCString& name) const;
    void ClearContents() { m_aEntries.RemoveAll(); }

    int GetCount() const { return m_aEntries.GetSize(); }
    // Clamped into the entries; the index must not be empty.
    const SResEntry& GetEntry(int nIndex) const { return m_aEntries[nIndex]; }
    // The format version of the file's object data: 1 unless a 'vers' record says otherwise.
    int32_t Version() const { return m_nVersion; }

    // --- The record frame, shared with the walk of gCResourceObject::FindBlock ---
    // True when fewer bytes remain than make a record header and more: up to
    // 8 bytes at the end of a file are not a record.
    static bool AtRecordsEnd(int64_t nPos, int64_t nFileLength) { return nFileLength - nPos <= 8; }
    // Reads the type and length at the stream's position and checks the
    // length against the file: kErrNone, kErrResourceRead for an impossible length, or the read's code.
    static int ReadRecordHeader(gCStream& stream, int64_t nFileLength, SRecord& record);
    // Reads a name closed by CR LF that must end by nEnd (the record's end);
    // the stream then stands after the CR LF. kErrResourceRead when the record holds no line end.
    static int ReadRecordName(gCStream& stream, int64_t nEnd, gCString& name);

private:
    int ReadRecords(gCStream& stream, int64_t nLength);
    int ReadEntry(gCStream& stream, const SRecord& record);

    gCArray<SResEntry> m_aEntries;
    int32_t m_nVersion = 1;
};

// Lets the entry array report a name that could not be copied.
int gAssignElement(gCResourceIndex::SResEntry& dst, const gCResourceIndex::SResEntry& src);
