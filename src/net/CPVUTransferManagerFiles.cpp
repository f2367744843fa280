// Data files from the service: lists signed with the service's key, each
// file checked against the SHA-256 its list gives, stored only inside the
// user's data folder. Nothing fetched is ever run.
#include "net/CPVUTransferManager.h"
#include "net/NetText.h"
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "net/CPVUHTTPSession.h"
#include "platform/PlatformFileOps.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

using nettext::Lower;


// The value stays empty when there is no session, and the result of GetHeaderData is not looked
// at.
std::string CPVUTransferManager::SessionHeader(const char* name) const
{
    std::string value;
    if (m_pSession)
        m_pSession->GetHeaderData(name, value);
    return value;
}

int CPVUTransferManager::StartFileListCheck(const gCString& host, const gCString& path)
{
    m_nState = eTransferFileDefs;
    return InitHTTP(host, path, gCString());
}

int CPVUTransferManager::StartFileDownload(const gCString& host, const gCString& path, size_t entry)
{
    // A bad index is refused before any member changes, so a refused call leaves the state and the
    // remembered entry as they were.
    if (entry >= m_cNewFiles.m_aFiles.size())
        return kErrBadParam;
    // DownloadArrived later stores the body under this index, so it must name the file that path
    // fetches.
    m_nDownloadEntry = entry;
    m_nState = eTransferDownload;
    return InitHTTP(host, path, gCString());
}

int CPVUTransferManager::GetCurrentFileDefs()
{
    const std::string folder = platform::GetUserFolder(platform::UserFolder::Data);
    std::ifstream in(folder + "/" + kInstalledList, std::ios::binary);
    if (!in)
        return kErrFileNotFound;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return m_cCurrentFiles.Read(bytes.str());
}

// The first entry with the id decides, and later entries with the same id are not looked at. With
// id 7 installed at version 3, an entry of id 7 at version 4 gives 0. An id that is not installed
// also gives 0, so a new file counts as needing an update.
int32_t CPVUTransferManager::FileMatches(const CFileData& entry) const
{
    for (const CFileData& installed : m_cCurrentFiles.m_aFiles)
        if (installed.m_nID == entry.m_nID)
            return installed.m_nVersion == entry.m_nVersion;
    return 0;
}

int CPVUTransferManager::FileDefsReceived(const std::string& list, const std::string& signature)
{
    // The signature covers the raw bytes, so it is checked before Read touches m_cNewFiles. A
    // kErrBadParam from the check is turned into kErrOutOfRange, so that callers see it as a
    // failed signature.
    if (int rc = CUpdateFileList::VerifySignature(list, signature, m_sListKey))
        return rc == kErrBadParam ? int(kErrOutOfRange) : rc;
    if (int rc = m_cNewFiles.Read(list))
        return rc;
    // The bytes are kept exactly as received, because AllFilesUpdated writes them out as the
    // installed list.
    m_sListBytes = list;
    for (CFileData& entry : m_cNewFiles.m_aFiles) {
        // This compares with m_cCurrentFiles, so GetCurrentFileDefs has to run first; against an
        // empty installed list every entry is marked for update.
        entry.m_fNeedsUpdate = !FileMatches(entry);
        entry.m_fDone = 0;
    }
    // Element 0 is the label and the notes follow from element 1. The vector ends with this
    // method, so a receiver must copy what it wants to keep.
    std::vector<gCString> texts(1);
    texts[0].CopyStringUtf8(m_cNewFiles.m_sVersionLabel);
    for (const std::string& note : m_cNewFiles.m_aNotes) {
        texts.emplace_back();
        texts.back().CopyStringUtf8(note);
    }
    if (int rc = gCCmdTarget::SetBackboneData(kDataFileDefs, this, int64_t(intptr_t(&texts))))
        return rc;
    m_nState = eTransferDone;
    return kErrNone;
}

int CPVUTransferManager::DownloadArrived()
{
    const CPVUHTTPSession* session = m_pSession.get();
    if (!session)
        return kErrNone;
    // A body of 900 bytes under an announced length of 1000 is short; one longer than announced is
    // not caught here but by the hash check in StoreDownloadedFile.
    const bool shortBody = session->BytesTransferred() < session->ContentLength();
    // A text reply to a file request is the service's refusal.
    if (shortBody || session->ContentType().find("text") != std::string::npos) {
        (void)gCCmdTarget::SetBackboneData(kDataDownloadShort, this, 0);
        return kErrFileReadWrite;
    }
    if (int rc = StoreDownloadedFile(m_nDownloadEntry, session->Body()))
        return rc;
    return gCCmdTarget::SetBackboneData(kDataFileArrived, this, 0);
}

int CPVUTransferManager::StoreDownloadedFile(size_t index, const std::string& bytes)
{
    // The index is checked again because a list received since StartFileDownload may be shorter.
    if (index >= m_cNewFiles.m_aFiles.size())
        return kErrBadParam;
    CFileData& entry = m_cNewFiles.m_aFiles[index];
    const std::string relative = entry.SafeRelativePath();
    if (relative.empty())
        return kErrBadParam;
    // The hash is compared before anything is written, so a body that differs never reaches the
    // disk. The 64 characters are the hex digits of 32 bytes.
    if (entry.m_sSHA256.size() != 64 || Lower(entry.m_sSHA256) != CUpdateFileList::SHA256Hex(bytes))
        return kErrOutOfRange;
    if (int rc = WriteDataFile(relative, bytes))
        return rc;
    // Set only after the write succeeded, since AllFilesUpdated relies on it.
    entry.m_fDone = 1;
    return kErrNone;
}

int CPVUTransferManager::WriteDataFile(const std::string& relative, const std::string& bytes)
{
    const std::string folder = platform::GetUserFolder(platform::UserFolder::Data);
    if (folder.empty())
        return kErrFileNotFound;
    const std::filesystem::path target = std::filesystem::path(folder) / relative;
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error)
        return kErrFileReadWrite;
    // The temporary file lies beside its target, "a.dat.part" next to "a.dat", so the rename stays
    // within one folder and the target's old content remains until then.
    const std::filesystem::path temporary = target.string() + ".part";
    {
        // The inner block closes the stream before the rename. A file that could not be opened
        // fails at the write test as well.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), std::streamsize(bytes.size())))
            return kErrFileReadWrite;
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return kErrFileReadWrite;
    }
    return kErrNone;
}

int CPVUTransferManager::AllFilesUpdated()
{
    // Entries that already matched the installed list need no download and do not hold this up.
    for (const CFileData& entry : m_cNewFiles.m_aFiles)
        if (entry.m_fNeedsUpdate && !entry.m_fDone)
            return kErrBusy;
    // No installer swaps the lists here: the list whose files are all in
    // place is the installed one from now on.
    if (int rc = WriteDataFile(kInstalledList, m_sListBytes))
        return rc;
    // The copy in memory follows the one on disk, so a failed write leaves the old list current.
    m_cCurrentFiles = m_cNewFiles;
    return kErrNone;
}
