#pragma once
#include "base/gCMemFile.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>
#include <functional>

class gCFRef;
class gCStream;

// The kind of value a preferences record holds, chosen by its id.
enum class EPrefKind { None, Int32, Flag, Uint64, Float, Point, String, Block };

// The one reader of the preferences file: a headerless run of records
// {int32 id, int64 length, payload}. During start-up the whole file is kept
// in memory; after that each request reads the file again.
class CPV3PersistencyManager : public gCCmdTarget {
public:
    CPV3PersistencyManager() = default;
    ~CPV3PersistencyManager() override;
    CPV3PersistencyManager(const CPV3PersistencyManager&) = delete;
    CPV3PersistencyManager& operator=(const CPV3PersistencyManager&) = delete;

    // Finds the file, copying the shipped default when it is missing; 0.
    int SetupManager();
    // The preferences file: 0 with the reference set, kErrHandled when it is
    // missing and cannot be made (or, with fAny, only named), kErrBadParam
    // for a null reference. The reference is left alone when there is no
    // preferences folder.
    static int GetPersistencyFile(gCFRef* pRef, int fAny, int fCopyDefault);
    // The record's value into the result of its kind (int32 for int32 and
    // flag records, uint64, float, gCPoint, gCString, gCMemFile for blocks):
    // 0, kErrHandled when absent, kErrFileReadWrite for a damaged file, else
    // the code of ParsePersistencyBlock.
    int GetPersistedData(uint32_t id, void* pResult);
    // One payload of nLength bytes at the stream's position.
    int ParsePersistencyBlock(gCStream* pStream, uint32_t id, int64_t nLength, void* pResult);
    // Start-up finished: the in-memory copy is dropped.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    // Deletes the file; from then on nothing is read or written.
    void ClearPreferences();
    // Replaces the file with the records: written beside it and renamed over
    // it only once complete. kErrHandled while disabled or without a file.
    int SavePreferences(gCMemFile& records);

    int IsEnabled() const { return m_fEnabled; }
    // The stored preferences are neither read nor written from now on; the file stays.
    void StopUsing() { m_fEnabled = 0; }
    int UsesCache() const { return m_fUseCache; }
    const gCFRef* PrefsFile() const { return m_pPrefsFile; }

    static EPrefKind KindOfRecord(uint32_t id);
    // Scans a whole run of records from its start for the first with the id
    // and reads its payload. A length that is negative or runs past the data
    // ends the scan with kErrFileReadWrite.
    static int FindRecord(gCStream& data, uint32_t id, void* pResult);
    // Calls visit (id, payload position, length) for each record from the
    // start until it answers true: 0, or kErrFileReadWrite when a length is
    // negative or runs past the data (the walk stops there).
    static int WalkRecords(gCStream& data, const std::function<bool(uint32_t, int64_t, int64_t)>& visit);
    // A payload of the id's kind, bounded to its length.
    static int ReadPayload(gCStream& stream, uint32_t id, int64_t nLength, void* pResult);

private:
    // The whole file in stream, read from the cache or the file.
    int LoadData(gCMemFile*& pData, gCMemFile& scratch);

    gCFRef* m_pPrefsFile = nullptr; // owned
    gCMemFile* m_pCache = nullptr;  // owned
    int32_t m_fUseCache = 1;
    int32_t m_fEnabled = 1;
};
