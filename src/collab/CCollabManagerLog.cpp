// The session log "session.log": made anew at every start, one stamped
// UTF-16 line per event, the 40 newest lines also kept for the panes.
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "collab/CCollabManager.h"
#include "collab/CollabText.h"
#include "platform/PlatformBackend.h"

namespace {

constexpr uint32_t kCollabFolder = 0xFF004120;

std::tm LocalNow()
{
    const auto now = std::time_t(platform::PlatformBackend::Get().Clock().WallSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

std::string CCollabManager::LogStamp(const std::tm& local)
{
    char stamp[64] = {};
    const size_t length = std::strftime(stamp, sizeof stamp, "(%B %-d, %Y - %I:%M.%S %p)  \t", &local);
    return std::string(stamp, length);
}

int CCollabManager::OpenSessionLog()
{
    m_pLogFile.reset();
    gCFolderRef folder;
    if (const int rc = CPV3FileLocationManager::GetUserFolderForID(kCollabFolder, &folder, 1))
        return rc;
    gCFRef file;
    if (folder.GetFileRef(CollabText(kLogName), file) != kErrNone)
        return kErrNone;
    (void)gCFileIO::FileDelete(file);
    auto log = std::make_unique<gCFile>();
    // Without the file the lines still reach the panes.
    if (log->Open(&file, kOpenReadWrite) != kErrNone || log->WriteUnicodeEndianID() != kErrNone || log->Flush() != kErrNone)
        return kErrNone;
    m_pLogFile = std::move(log);
    return kErrNone;
}

gCString CCollabManager::LogFileName() const
{
    return m_pLogFile ? m_pLogFile->FileName() : gCString();
}

int CCollabManager::AddLogText(const gCString& text)
{
    if (m_fShuttingDown)
        return kErrNone;
    {
        std::lock_guard lock(m_mtxLog);
        // Each line reaches the disk at once: the log is read while the program runs.
        if (m_pLogFile && m_pLogFile->WriteString(CollabText(LogStamp(LocalNow())) + text, 1) == kErrNone)
            (void)m_pLogFile->Flush();
        if (m_aLogLines.size() >= kKeptLines)
            m_aLogLines.pop_back();
        m_aLogLines.push_front(text);
    }
    const std::deque<gCString>* lines = &m_aLogLines;
    (void)SetUIData(kDataLogLines, &lines, sizeof lines);
    return kErrNone;
}

int CCollabManager::QueueLogText(const gCString& text)
{
    if (m_fShuttingDown)
        return kErrNone;
    std::lock_guard lock(m_mtxLogQueue);
    m_aLogQueue.push_back(text);
    return kErrNone;
}
