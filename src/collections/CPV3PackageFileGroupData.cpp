// One file of a package group: its record (0 the source's full path, 1 the
// file's bytes) and its installation. Bytes travel in pieces of a megabyte,
// so neither writing nor installing a package holds a whole file in memory.
#include "collections/CPV3PackageFile.h"
#include "collections/CPV3PackageFileGroup.h"

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCPersistencyUtils.h"
#include "collections/ChildRecords.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/PackageNames.h"
#include "collections/PackageRecords.h"
#include "platform/PlatformFileOps.h"
#include <algorithm>
#include <cerrno>
#include <new>

namespace {

// Copies nCount bytes from the stream's position in pieces, handing each
// piece to put: 0, the read's code or put's.
template <class Put>
int CopyPieces(gCStream& from, int64_t nCount, Put&& put)
{
    // One buffer serves the whole copy and is never larger than needed. For 2500000 bytes the
    // pieces are 1048576, 1048576 and 402848; for 0 bytes the loop does not run and the result is
    // 0.
    std::vector<unsigned char> piece;
    try {
        piece.resize(size_t(std::min<int64_t>(nCount, CPV3PackageFileGroupData::kCopyChunk)));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    // Reading starts wherever the stream stands, so callers place it first. The first failing read
    // or put ends the copy, with the earlier pieces already handed over.
    while (nCount > 0) {
        const int64_t n = std::min<int64_t>(nCount, int64_t(piece.size()));
        if (const int rc = from.ReadBlock(piece.data(), n))
            return rc;
        if (const int rc = put(piece.data(), n))
            return rc;
        nCount -= n;
    }
    return kErrNone;
}

} // namespace

int CPV3PackageFileGroupData::SetFile(const gCString& path)
{
    // Position and length go along with the loaded bytes, because they described the former
    // source. When a record is read, the path block must therefore precede the data block, or it
    // would wipe the position just noted.
    m_Source = gCFRef(path);
    m_pData.reset();
    m_nDataAt = -1;
    m_nDataLength = 0;
    return kErrNone;
}

int CPV3PackageFileGroupData::WritePersistencyData(gCStream* pStream) const
{
    if (!pStream)
        return kErrBadParam;
    gCFile source;
    gCFRef ref = m_Source;
    // Opened before anything is written, so a source that is gone leaves the stream untouched.
    // Open takes a pointer to a changeable reference, hence the copy in this const method.
    if (const int rc = source.Open(&ref, kOpenReadOnly))
        return rc;
    int rc = WriteChildText(*pStream, kTagPath, m_Source.FileReference());
    long long nData = 0;
    if (!rc)
        rc = gCPersistencyUtils::BeginRecord(*pStream, int(kTagData), nData);
    // The bytes go straight from file to stream, and the record is ended only when all of them
    // were written.
    if (!rc)
        rc = CopyPieces(source, source.Length(),
                        [&](const unsigned char* p, int64_t n) { return pStream->WriteBlock(p, n); });
    if (!rc)
        rc = gCPersistencyUtils::EndRecord(*pStream, nData);
    (void)source.Close(); // only read
    return rc;
}

int CPV3PackageFileGroupData::SetupFromPersistencyBlock(gCStream* pStream, int64_t nLength, int fLoad)
{
    if (!pStream)
        return kErrBadParam;
    const int64_t nEnd = pStream->GetFilePos() + nLength;
    const int rc = WalkPackageBlocks(*pStream, nEnd, -1, [&](uint32_t nTag, int64_t nAt, int64_t nChild) {
        if (nTag == kTagPath) {
            gCString path;
            if (ReadChildText(*pStream, nChild, path) != kErrNone)
                return int(kErrCreateObject);
            // An empty path is no error and leaves the source as it was.
            if (!path.IsEmpty())
                SetFile(path);
        } else if (nTag == kTagData && PayloadFits(nAt, nChild, nEnd)) {
            m_pData.reset();
            m_nDataAt = nAt;
            m_nDataLength = nChild;
            if (fLoad) {
                // Bytes that cannot be had leave the entry without them.
                auto bytes = std::unique_ptr<std::vector<unsigned char>>(new (std::nothrow) std::vector<unsigned char>);
                try {
                    if (bytes)
                        bytes->resize(size_t(nChild));
                } catch (const std::bad_alloc&) {
                    bytes.reset();
                }
                // An empty file counts as loaded without a read. A failed read leaves m_pData
                // null, but position and length remain, so the bytes can still be fetched from the
                // package later.
                if (bytes && (nChild == 0 || pStream->ReadBlock(bytes->data(), nChild) == kErrNone))
                    m_pData = std::move(bytes);
            }
        }
        return int(kErrNone);
    });
    return rc == kErrInvalidFile ? int(kErrCreateObject) : rc;
}

int CPV3PackageFileGroupData::CopyBytes(gCStream& package, platform::TempFile& file) const
{
    // Loaded bytes take precedence and the package is not touched.
    if (m_pData)
        return platform::AppendTemp(file, m_pData->data(), m_pData->size()) ? int(kErrFileReadWrite) : int(kErrNone);
    // The position is set anew each time, because the entries share one stream and SameBytes may
    // have moved it.
    if (m_nDataAt < 0 || package.SetFilePos(m_nDataAt) != kErrNone)
        return kErrFileReadWrite;
    return CopyPieces(package, m_nDataLength, [&](const unsigned char* p, int64_t n) {
        return platform::AppendTemp(file, p, size_t(n)) ? int(kErrFileReadWrite) : int(kErrNone);
    });
}

// Any failure counts as different. The cost of a wrong no is just a second copy under a free name,
// while a wrong yes would leave the file uninstalled.
bool CPV3PackageFileGroupData::SameBytes(gCStream& package, const gCString& path) const
{
    gCFile file;
    if (file.Open(path, kOpenReadOnly) != kErrNone)
        return false;
    const int64_t length = m_pData ? int64_t(m_pData->size()) : m_nDataLength;
    // The lengths are compared first, so most differing files are settled without reading their
    // contents.
    bool same = file.Length() == length;
    if (same && m_pData) {
        std::vector<unsigned char> bytes(m_pData->size());
        same = length == 0 || (file.ReadBlock(bytes.data(), length) == kErrNone && bytes == *m_pData);
    } else if (same) {
        std::vector<unsigned char> mine;
        // Both files are read in step, piece by piece. kErrGeneric serves only to stop CopyPieces
        // at the first piece that differs.
        same = m_nDataAt >= 0 && package.SetFilePos(m_nDataAt) == kErrNone &&
               CopyPieces(package, length, [&](const unsigned char* p, int64_t n) {
                   mine.resize(size_t(n));
                   return file.ReadBlock(mine.data(), n) == kErrNone && std::equal(mine.begin(), mine.end(), p)
                              ? int(kErrNone)
                              : int(kErrGeneric);
               }) == kErrNone;
    }
    (void)file.Close(); // only read
    return same;
}

int CPV3PackageFileGroupData::InstallFile(gCStream* pPackage, gCFRef* pTarget)
{
    // Stays empty when the file ends up under its own name; a value always means that another name
    // was used.
    m_sInstalledName = gCString();
    const gCFolderRef* destination = m_pGroup ? &m_pGroup->Destination() : nullptr;
    const gCString name = package_names::Component(FullName());
    gCFRef target;
    // A missing group gives no destination and returns here, which is why m_pGroup can be used
    // unchecked below.
    if (!pPackage || !destination || !destination->IsValid() ||
        package_names::FileInFolder(*destination, name, target) != kErrNone)
        return kErrBadParam;
    // Installed before (under its own name or the one it got then) and
    // unchanged: nothing is written again.
    const CPV3PackageFile* package = m_pGroup->Package();
    // Looked up by the name in the package, not the cleaned component, since the receipt lists
    // files by that name.
    gCFRef earlier(package ? package->EarlierInstallOf(FullName(), *destination) : gCString());
    // The earlier place comes first: a file that once had to take a free name is found there
    // again, instead of gaining another copy at each installation.
    for (gCFRef* candidate : {&earlier, &target})
        if (candidate->IsValid() && candidate->Exists() && SameBytes(*pPackage, candidate->FileReference())) {
            if (pTarget)
                *pTarget = *candidate;
            if (!(candidate->FullName() == name))
                m_sInstalledName = candidate->FullName();
            return kErrNone;
        }
    // Nothing of the user's is replaced: a taken name becomes a free one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int unique = CPV3ResourceCategory::GenerateUniqueReference(&target);
        if (unique != kErrNone && unique != kErrHandled)
            return unique;
        platform::TempFile temp;
        // Taken after the unique name is settled, so the temporary file is made beside the final
        // one.
        const std::string path = target.FileReference().Utf8();
        if (platform::CreateTempBeside(path, temp) != 0)
            return kErrFileReadWrite;
        // The bytes go to the temporary file first, so a copy that breaks off leaves no partial
        // file under the target's name.
        if (const int rc = CopyBytes(*pPackage, temp)) {
            platform::DiscardTemp(temp);
            return rc;
        }
        // The installation syncs all its files at once, before its receipt.
        const int committed = platform::CommitTemp(temp, path, false, false);
        if (committed == EEXIST)
            continue;
        if (committed != 0)
            return kErrFileReadWrite;
        // target may carry a generated name by now, so it is compared with the plain name wanted
        // at the start.
        if (!(target.FullName() == name))
            m_sInstalledName = target.FullName();
        if (pTarget)
            *pTarget = target;
        return kErrNone;
    }
    return kErrFileExists;
}
