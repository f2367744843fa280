/*
 * Reads single preference records from a file of consecutive id, length and payload entries, and
 * finds, creates, replaces or deletes that file. Setup must locate the file before any record can
 * be fetched. A fetch then loads the file into memory, walks the headers to the wanted id and
 * decodes the payload by the kind that the id tables give it. During startup the loaded file is
 * cached and shared between fetches; the startup-finished message drops the cache, and later
 * fetches load the file anew.
 */
#include "app/CPV3PersistencyManager.h"
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFRelative.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCGeometry.h"
#include "framework/CAppBase.h"
#include <algorithm>
#include <new>

namespace {

// A 4-byte id followed by an 8-byte length; the payload begins right after them.
constexpr int64_t kHeaderSize = 12;
// The string the reader shows when the file cannot be read.
constexpr uint32_t kPrefsReadErrorString = 3000000227u;

// These tables fix how a payload is decoded and so which type the caller's result pointer must
// have. An id that is in no table, and not among the extra ids in KindOfRecord, cannot be read
// even if the file holds it.
constexpr uint32_t kInt32Records[] = {0xFF0030A1, 0xFF003E9F, 0xFF003EA5, 0xFF003F82, 0xFF003F85,
                                      0xFF003F95, 0xFF003F96, 0xFF003F99, 0xFF003F9D, 0xFF004000, 0xFF004202,
                                      // the key that turns stencils in a drag
                                      0xFF003F70};
constexpr uint32_t kFlagRecords[] = {0xFF003021, 0xFF003022, 0xFF003202, 0xFF003EA0, 0xFF003EA6, 0xFF003EA7,
                                     0xFF003EA8, 0xFF003F83, 0xFF003F84, 0xFF003F8A, 0xFF003F8B, 0xFF003F8E,
                                     0xFF003F93, 0xFF003F94, 0xFF003F9A, 0xFF003F9C, 0xFF003F9E, 0xFF004200,
                                     0xFF004503, 0xFF004C03, 0xFF004C04, 0xFF004DFF,
                                     // the interface sounds switch of the user interface
                                     0xFF003013};
constexpr uint32_t kFloatRecords[] = {0xFF003F8C, 0xFF003F8D, 0xFF003F98};
constexpr uint32_t kPointRecords[] = {0xFF003F86, 0xFF003F87};
constexpr uint32_t kStringRecords[] = {0xFF003281, 0xFF003901, 0xFF004201, 0xFF004C01, 0xFF004C02};
// Handed over as raw bytes for the owner to decode. 0xFF004100 is the file-location manager's
// record.
constexpr uint32_t kBlockRecords[] = {0xFF003F88, 0xFF003F89, 0xFF003F8F, 0xFF003F97,
                                      0xFF003F9B, 0xFF004100, 0xFF004501, 0xFF004380,
                                      0xFF004383, 0xFF004480};

template <size_t N>
bool Holds(const uint32_t (&ids)[N], uint32_t id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// "Pictova", the first character of the version, string 100, ".prs".
gCString PrefsFileName() {
    gCString name;
    name = u"Pictova";
    // Only the first character counts, so versions 6.0 and 6.1 would share one file. Without an
    // application the version part is left out.
    if (CAppBase::m_pApp)
        name = name + CAppBase::m_pApp->AppVersionStringBuild().GetLeft(1);
    const gCString suffix = AppString(100);
    if (!IsMissingText(suffix))
        name = name + suffix;
    gCString extension;
    extension = u".prs";
    return name + extension;
}

int ReadString(gCStream& payload, gCString& result) {
    gCString text;
    // An empty payload is a valid empty string, so it is answered before ReadString could fail on
    // it.
    if (payload.Length() == 0) {
        result = gCString();
        return kErrNone;
    }
    if (payload.ReadString(text))
        return kErrCreateObject;
    // Works on a local copy, so the caller's string is unchanged when the read fails.
    TrimBlanks(text);
    result = text;
    return kErrNone;
}

// pResult carries no type, so it must match the kind: int for Int32 and Flag, unsigned long long,
// float, gCPoint or gCString for the others. A wrong pointer cannot be noticed here.
int ReadValue(gCStream& payload, EPrefKind kind, void* pResult) {
    switch (kind) {
    case EPrefKind::Int32:
        return payload.ReadInt32(*static_cast<int*>(pResult)) ? kErrCreateObject : kErrNone;
    case EPrefKind::Flag:
        return payload.ReadFlag(*static_cast<int*>(pResult)) ? kErrCreateObject : kErrNone;
    case EPrefKind::Uint64:
        return payload.ReadUint64(*static_cast<unsigned long long*>(pResult)) ? kErrCreateObject : kErrNone;
    case EPrefKind::Float:
        return payload.ReadReal(*static_cast<float*>(pResult)) ? kErrCreateObject : kErrNone;
    case EPrefKind::Point:
        return payload.ReadPoint(*static_cast<gCPoint*>(pResult)) ? kErrCreateObject : kErrNone;
    case EPrefKind::String:
        return ReadString(payload, *static_cast<gCString*>(pResult));
    case EPrefKind::Block:
    // Blocks are copied out by ReadPayload before it would call this function.
    case EPrefKind::None:
        break;
    }
    return kErrHandled;
}

} // namespace

CPV3PersistencyManager::~CPV3PersistencyManager() {
    delete m_pPrefsFile;
    delete m_pCache;
}

// The explicit tables must be asked before the ranges at the end. 0xFF003E9F is an Int32 and
// 0xFF003EA0 a Flag, yet both lie between 0xFF003E82 and 0xFF003EB3 and would become blocks if the
// range came first.
EPrefKind CPV3PersistencyManager::KindOfRecord(uint32_t id) {
    if (Holds(kInt32Records, id))
        return EPrefKind::Int32;
    if (Holds(kFlagRecords, id))
        return EPrefKind::Flag;
    if (id == 0xFF003280)
        return EPrefKind::Uint64;
    if (Holds(kFloatRecords, id))
        return EPrefKind::Float;
    if (Holds(kPointRecords, id))
        return EPrefKind::Point;
    if (Holds(kStringRecords, id))
        return EPrefKind::String;
    if (Holds(kBlockRecords, id) || (id >= 0xFF003701 && id <= 0xFF00370A) ||
        (id >= 0xFF003E82 && id <= 0xFF003EB3 && id != 0xFF003E83))
        return EPrefKind::Block;
    return EPrefKind::None;
}

int CPV3PersistencyManager::GetPersistencyFile(gCFRef* pRef, int fAny, int fCopyDefault) {
    if (!pRef)
        return kErrBadParam;
    gCFolderRef folder;
    // Without a preferences folder the result is success with pRef left unset, which is why the
    // callers here also test IsValid.
    if (CPV3FileLocationManager::GetPictovaPrefsFolder(&folder))
        return kErrNone;
    gCFRef file;
    if (folder.GetFileRef(PrefsFileName(), file))
        return kErrHandled;
    // With fAny the caller wants the path whether or not the file exists, as a save does.
    if (fAny || file.Exists()) {
        *pRef = file;
        return kErrNone;
    }
    if (!fCopyDefault)
        return kErrHandled;
    gCString shippedName;
    shippedName = u"Resources:default.prs";
    gCFRelative shipped(shippedName, 0);
    if (!shipped.IsValid() || !gCFileIO::Verify(shipped))
        return kErrHandled;
    gCMemFile copy;
    // The shipped default is copied into the user's place and the copy is what pRef names, so the
    // original is not used as the working file. pRef is set only once the copy is known to exist.
    if (gCFileIO::LoadMemFile(copy, &shipped) || gCFileIO::SaveMemFile(&copy, &file) || !file.Exists())
        return kErrHandled;
    *pRef = file;
    return kErrNone;
}

int CPV3PersistencyManager::SetupManager() {
    gCFRef file;
    // Having no file is not an error: m_pPrefsFile is then not set here, and while it is null each
    // fetch answers kErrHandled.
    if (GetPersistencyFile(&file, 0, 1) == kErrNone && file.IsValid()) {
        delete m_pPrefsFile;
        m_pPrefsFile = new (std::nothrow) gCFRef(file);
    }
    return kErrNone;
}

// On success pData points either to the cache or to the caller's scratch, rewound to the start.
// The caller must not delete it and must keep scratch alive while using it.
int CPV3PersistencyManager::LoadData(gCMemFile*& pData, gCMemFile& scratch) {
    if (m_fUseCache) {
        if (!m_pCache) {
            m_pCache = new (std::nothrow) gCMemFile;
            if (m_pCache && gCFileIO::LoadMemFile(*m_pCache, m_pPrefsFile) == kErrNone) {
                pData = m_pCache;
                return pData->Rewind();
            }
            // A failed load switches the cache off for good and falls through to a plain load into
            // scratch, so a lack of memory for the cache object alone does not fail the fetch.
            delete m_pCache;
            m_pCache = nullptr;
            m_fUseCache = 0;
        } else {
            pData = m_pCache;
            return pData->Rewind();
        }
    }
    if (gCFileIO::LoadMemFile(scratch, m_pPrefsFile))
        return kErrHandled;
    pData = &scratch;
    return scratch.Rewind();
}

int CPV3PersistencyManager::GetPersistedData(uint32_t id, void* pResult) {
    if (!m_fEnabled || !m_pPrefsFile)
        return kErrHandled;
    gCMemFile scratch;
    gCMemFile* pData = nullptr;
    if (LoadData(pData, scratch))
        return kErrHandled;
    const int rc = FindRecord(*pData, id, pResult);
    // Only damage found by the walk is shown to the user. A record that is simply absent gives
    // kErrHandled and no message, so callers can keep their default.
    if (rc == kErrFileReadWrite && CAppBase::m_pApp)
        CAppBase::m_pApp->ShowErrorMessage(rc, AppString(kPrefsReadErrorString));
    return rc;
}

int CPV3PersistencyManager::WalkRecords(gCStream& data,
                                        const std::function<bool(uint32_t, int64_t, int64_t)>& visit) {
    const int64_t nEnd = data.Length();
    // Fewer than 12 bytes left cannot hold a header, so the walk ends there without an error.
    for (int64_t nPos = 0; nEnd - nPos >= kHeaderSize;) {
        int nID = 0;
        long long nLength = 0;
        if (data.SetFilePos(nPos) || data.ReadInt32(nID) || data.ReadInt64(nLength))
            return kErrFileReadWrite;
        // The loop condition ensures that nPayload is not past nEnd, so the subtraction below
        // cannot go negative. Comparing this way also avoids adding a huge stored length to a
        // position, which could overflow.
        const int64_t nPayload = nPos + kHeaderSize;
        // A length that leads backwards or out of the data would make the
        // walk loop or read what is not there: the data is damaged.
        if (nLength < 0 || nLength > nEnd - nPayload)
            return kErrFileReadWrite;
        // True from the visitor means that it is done, and the walk ends as a success.
        if (visit(uint32_t(nID), nPayload, nLength))
            return kErrNone;
        // Positions are computed, not taken from the stream, so a visitor may move it freely. A
        // record at 0 with length 20 has its payload at 12, and the next header is at 32.
        nPos = nPayload + nLength;
    }
    return kErrNone;
}

int CPV3PersistencyManager::FindRecord(gCStream& data, uint32_t id, void* pResult) {
    // Stays as it is when no record has the id. The first match ends the walk, so later
    // duplicates, and damage after the match, are not seen.
    int rc = kErrHandled;
    const int walk = WalkRecords(data, [&](uint32_t nID, int64_t nPayload, int64_t nLength) {
        if (nID != id)
            return false;
        data.SetFilePos(nPayload);
        rc = ReadPayload(data, id, nLength, pResult);
        return true;
    });
    return walk ? walk : rc;
}

// For a caller that has read the header itself: the stream must stand at the first byte of the
// payload.
int CPV3PersistencyManager::ParsePersistencyBlock(gCStream* pStream, uint32_t id, int64_t nLength,
                                                  void* pResult) {
    if (!m_fEnabled)
        return kErrHandled;
    if (!pStream)
        return kErrBadParam;
    return ReadPayload(*pStream, id, nLength, pResult);
}

int CPV3PersistencyManager::ReadPayload(gCStream& stream, uint32_t id, int64_t nLength, void* pResult) {
    const int64_t nAt = stream.GetFilePos();
    // Written as a subtraction so that a very large length cannot overflow. With 50 bytes in the
    // stream and the position at 12, lengths up to 38 are accepted.
    if (nLength < 0 || nAt < 0 || nLength > stream.Length() - nAt)
        return kErrBadParam;
    const EPrefKind kind = KindOfRecord(id);
    if (kind == EPrefKind::None)
        return kErrHandled;
    if (!pResult)
        return kErrBadParam;
    // The value is decoded from a copy of just this payload, so a reader cannot run on into the
    // next record.
    gCMemFile payload;
    if (int rc = payload.WriteStream(&stream, uint64_t(nAt), uint64_t(nLength)))
        return rc == kErrOutOfMemory ? kErrOutOfMemory : kErrCreateObject;
    // Puts the stream behind the payload before decoding, so the caller can go on with the next
    // record even when this value cannot be read.
    stream.SetFilePos(nAt + nLength);
    if (kind == EPrefKind::Block) {
        auto& target = *static_cast<gCMemFile*>(pResult);
        if (int rc = target.WriteStream(&payload, 0, uint64_t(nLength)))
            return rc == kErrOutOfMemory ? kErrOutOfMemory : kErrCreateObject;
        target.Rewind();
        return kErrNone;
    }
    payload.Rewind();
    return ReadValue(payload, kind, pResult);
}

// The cache serves the many fetches made during startup. Clearing the flag as well as the cache
// keeps the next fetch from building it again.
int CPV3PersistencyManager::ProcessData(int id, const void*, int64_t, int) {
    if (uint32_t(id) == kMsgStartupFinished) {
        m_fUseCache = 0;
        delete m_pCache;
        m_pCache = nullptr;
    }
    return kErrNone;
}

void CPV3PersistencyManager::ClearPreferences() {
    // Switched off first, so that a later SavePreferences does not write the deleted file back and
    // later fetches find nothing.
    m_fEnabled = 0;
    if (m_pPrefsFile)
        gCFileIO::FileDelete(*m_pPrefsFile);
    delete m_pPrefsFile;
    m_pPrefsFile = nullptr;
    delete m_pCache;
    m_pCache = nullptr;
}

int CPV3PersistencyManager::SavePreferences(gCMemFile& records) {
    if (!m_fEnabled)
        return kErrHandled;
    gCFRef file;
    // Asks with fAny 1 and no default copy, because the file is about to be written and need not
    // exist yet.
    if (GetPersistencyFile(&file, 1, 0) || !file.IsValid())
        return kErrHandled;
    gCFolderRef folder;
    if (file.GetParentDirectory(folder) || folder.Create())
        return kErrCreateObject;
    // The records become the content of the whole file, so they must include every record that is
    // to be kept.
    return gCFileIO::SaveMemFile(&records, &file);
}
