// The gradient manager: the current gradient, the global and local sets as
// records of preferences and paintings, the gradient library and imports.
#include "gradients/CGradientManager.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/ChildRecords.h"
#include "framework/ErrorReport.h"

namespace {

// The detail shown when a gradient file cannot be read: the file is damaged.
constexpr uint32_t kStrNotGradients = 3000000242u;

int CopySet(gCArray<CGradientManager::CPVGradient>& set, const gCArray<CGradientManager::CPVGradient>& source,
            int fAppend)
{
    return fAppend ? set.Append(source) : set.Copy(source);
}

} // namespace

CGradientManager::CGradientManager() = default;

CGradientManager::~CGradientManager() = default;

// A failure to get the user folder is ignored, while a failure of the app folder or of the setup
// is returned. In either of those cases m_pCollection ends up null, so code that uses Collection()
// must test it.
int CGradientManager::Initialise()
{
    m_pCollection = std::make_unique<CPV3ResourceCollection>();
    gCFolderRef app;
    gCFolderRef user;
    int rc = CPV3FileLocationManager::GetAppFolderForID(kFileLocation, &app, 0);
    if (!rc) {
        (void)CPV3FileLocationManager::GetUserFolderForID(kFileLocation, &user, 1);
        m_pCollection->SetValidityProc(&IsObjectValid);
        rc = m_pCollection->SetupCollection(0, this, &app, &user, 0, int32_t(kPersistenceID));
    }
    // A collection that was only partly set up is dropped, and ProcessData then skips it when
    // preferences are written.
    if (rc)
        m_pCollection.reset();
    return rc;
}

// Only the header text is tested, so a file with the right header and a damaged gradient still
// passes here and fails when it is loaded.
int CGradientManager::IsObjectValid(gCFile* pFile, gCFRef*) { return CPVGradient::IsPVGrad(pFile); }

// Answers two ids and returns kErrNone for the others. For kIdCurrentGradient the data is the
// address of a gradient pointer: with set 0 the pointer is filled in, otherwise the gradient it
// points to is copied.
int CGradientManager::ProcessData(int id, const void* data, int64_t, int set)
{
    if (id == kIdWritePreferences) {
        if (!data)
            return kErrNone;
        gCStream& stream = *static_cast<gCStream*>(const_cast<void*>(data));
        // The current gradient is written only if the global set went well. The collection writes
        // its data in either case, and its result does not change the answer.
        int rc = SaveGradients(stream, kGlobal);
        if (!rc)
            rc = SaveCurrentGradient(stream);
        if (m_pCollection)
            (void)m_pCollection->WritePersistencyData(&stream);
        return rc;
    }
    if (id != kIdCurrentGradient || !data)
        return kErrNone;
    auto* const* ppGradient = static_cast<CPVGradient* const*>(data);
    // The asker gets the address of m_Current and not a copy, so it sees later changes too. The
    // cast is needed because a query writes its answer through the const data.
    if (!set) {
        *const_cast<CPVGradient**>(ppGradient) = &m_Current;
        return kErrNone;
    }
    return *ppGradient ? SetCurrentGradient(**ppGradient) : int(kErrNone);
}

// The copy comes before the message, so that receivers already find the new gradient. The data
// sent is the address of a local pointer, which is valid only during the call.
int CGradientManager::SetCurrentGradient(const CPVGradient& gradient)
{
    m_Current = gradient;
    const CPVGradient* pCurrent = &m_Current;
    return SetBackboneData(kIdGradientChanged, &pCurrent, sizeof pCurrent);
}

// An empty set writes no record at all. For a set with gradients, the payload is a count of 4
// bytes and then one child record for each gradient.
int CGradientManager::SaveGradients(gCStream& stream, int nWhich) const
{
    const gCArray<CPVGradient>& set = Set(nWhich);
    if (set.GetSize() == 0)
        return kErrNone;
    // What a reader refuses is never written.
    if (uint32_t(set.GetSize()) > kMaxSetCount)
        return kErrInvalidFile;
    long long nPayload = 0;
    int rc = gCPersistencyUtils::BeginRecord(stream, int(kTagSet), nPayload);
    if (!rc)
        rc = stream.WriteUint32(uint32_t(set.GetSize()));
    for (int i = 0; i < set.GetSize() && !rc; ++i) {
        // Saving to memory first gives the length that the child's header needs, and keeps a
        // gradient over kMaxGradientBytes out of the stream.
        gCMemFile block;
        rc = set[i].SaveGradient(block);
        if (!rc && block.Length() > kMaxGradientBytes)
            rc = kErrInvalidFile;
        if (!rc)
            rc = WriteChildRecord(stream, kTagSetGradient, block);
    }
    // By BlockSize's count an empty gradient takes 28 bytes, or 40 with its child header, so at
    // most 24999 fit in kMaxSetBytes. The byte limit is therefore met long before kMaxSetCount.
    if (!rc && stream.GetFilePos() - nPayload > kMaxSetBytes)
        rc = kErrInvalidFile;
    // The record is ended even after a failure, and the earlier error is the one returned.
    const int rcEnd = gCPersistencyUtils::EndRecord(stream, nPayload);
    return rc ? rc : rcEnd;
}

int CGradientManager::SaveCurrentGradient(gCStream& stream) const
{
    gCMemFile block;
    const int rc = m_Current.SaveGradient(block);
    return rc ? rc : WriteChildRecord(stream, kTagCurrent, block);
}

// Expects the position at the start of the payload, after the record's own header. A failure
// inside the loop leaves the set at its new size, read only up to the gradient that failed.
int CGradientManager::LoadGradients(gCStream& stream, int64_t nLength, int nWhich)
{
    const int64_t nStart = stream.GetFilePos();
    if (nLength < 1)
        return kErrInvalidFile;
    unsigned int nCount = 0;
    if (const int rc = stream.ReadUint32(nCount))
        return rc;
    // These limits are tested before SetSize, so a damaged count cannot ask for a huge array.
    if (nLength > kMaxSetBytes || nCount > kMaxSetCount || nLength > stream.Length() - nStart)
        return kErrInvalidFile;
    gCArray<CPVGradient>& set = Set(nWhich);
    const int rcSize = set.SetSize(int(nCount));
    if (rcSize && nWhich == kGlobal)
        return rcSize;
    const int64_t nEnd = nStart + nLength;
    for (int i = 0; i < set.GetSize(); ++i) {
        // An element kept by SetSize may still hold an older gradient, which must not survive a
        // failed read of the child header.
        set[i].Reset();
        unsigned int nTag = 0;
        long long nGradient = 0;
        if (const int rc = stream.ReadUint32(nTag))
            return rc;
        if (const int rc = stream.ReadInt64(nGradient))
            return rc;
        if (nTag != kTagSetGradient || nGradient < 1 || nGradient > kMaxGradientBytes ||
            nGradient > nEnd - stream.GetFilePos())
            return kErrInvalidFile;
        if (const int rc = set[i].LoadGradient(stream, nGradient))
            return rc;
    }
    // Bytes left over after the last gradient are skipped, so the caller can go on with the next
    // record.
    return stream.SetFilePos(nEnd);
}

// Sends no kIdGradientChanged, unlike SetCurrentGradient.
int CGradientManager::LoadCurrentGradient(gCStream& stream, int64_t nLength)
{
    return m_Current.LoadGradient(stream, nLength);
}

int CGradientManager::SetLocalGradient(const gCArray<CPVGradient>& aGradients, int fAppend)
{
    return CopySet(m_aLocal, aGradients, fAppend);
}

int CGradientManager::SetGlobalGradient(const gCArray<CPVGradient>& aGradients, int fAppend)
{
    return CopySet(m_aGlobal, aGradients, fAppend);
}

void CGradientManager::Reset()
{
    m_Current.Reset();
    m_aLocal.RemoveAll();
    m_aGlobal.RemoveAll();
}

int CGradientManager::ImportGradient(gCFRef* pRef, gCArray<CPVGradient>* pArray)
{
    gCArray<CPVGradient> temporary;
    gCArray<CPVGradient>& gradients = pArray ? *pArray : temporary;
    gCFRef chosen;
    if (!pRef) {
        CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
        if (!locations)
            return kErrBadParam;
        const int rc = locations->GetFileReferenceForID(kFileLocation, 1, &chosen, gCString(), 0);
        // kErrHandled from the file choice ends the import as a success, with nothing read and no
        // error shown.
        if (rc)
            return rc == kErrHandled ? int(kErrNone) : rc;
        pRef = &chosen;
    }
    gCFile file;
    if (const int rc = file.Open(pRef, kOpenReadOnly))
        return rc;
    int rc = ReadGradient(file, gradients);
    // Only gradients that a set can hold again are taken in.
    for (int i = 0; i < gradients.GetSize() && !rc; ++i)
        if (gradients[i].BlockSize() > kMaxGradientBytes)
            rc = kErrInvalidFile;
    if (!rc && uint32_t(gradients.GetSize()) > kMaxSetCount)
        rc = kErrInvalidFile;
    if (rc) {
        ReportError(rc, AppString(kStrNotGradients));
        return rc;
    }
    // A file without gradients leaves the global set and the current gradient as they were.
    if (!pArray && temporary.GetSize() > 0) {
        if ((rc = SetGlobalGradient(temporary, 0)))
            return rc;
        // The pointer is taken from the global set after the copy, and is sent in the pointer to
        // pointer form that ProcessData expects for this id.
        const CPVGradient* pFirst = &m_aGlobal[0];
        return SetBackboneData(kIdCurrentGradient, &pFirst, sizeof pFirst);
    }
    return kErrNone;
}
