#pragma once
#include "base/gCString.h"
#include "framework/CTransferManagerBase.h"
#include "net/CPV3NewsBundle.h"
#include "net/CUpdateFileList.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CHTTPSession;
class CPVUHTTPSession;

// The update transfer manager: the program's one client of the version and
// news service. Every transfer is one session over HTTPS (never plain
// HTTP), driven from the backbone's heartbeat. The check's outcome goes out
// on the backbone's data bus, which hands it on to the news pane. Installers
// are never downloaded or run: packages update the program, so the download
// opens the service's page in the browser.
class CPVUTransferManager : public CTransferManagerBase {
public:
    enum ETransferState : int32_t {
        eTransferNone = -1,
        eTransferFileDefs = 0,
        eTransferVersionCheck = 1,
        eTransferDownload = 2,
        eTransferUpdater = 3,
        eTransferFailed = 4,
        eTransferDone = 5,
    };
    // Backbone data: a transfer failed (value: the transfer state); the
    // check's reply was read (value: the CPV3NewsBundle's address).
    static constexpr int kDataTransferFailed = int(0xFF0F0001), kDataNewsBundle = int(0xFF001173);
    // UI data: the check failed (value: the string id of its error text).
    static constexpr int kDataCheckFailed = int(0xFF001174);
    static constexpr uint32_t kStrServerUnreachable = 0xB2D06104u, kStrReplyUnreadable = 0xB2D06105u;
    // The most a reply of the check may hold.
    static constexpr size_t kMaxReply = 0x100000;

    // Makes the backbone's transfer manager of this class from now on.
    static void InstallLayer();

    CPVUTransferManager();
    ~CPVUTransferManager() override;

    int Initialise() override;
    int Heartbeat() override;
    // Busy while a transfer of the check or a download runs.
    int32_t State() const override;
    int32_t TransferState() const { return m_nState; }
    // "host[:port]|path?query": the path loses its blanks; the host may
    // carry "https://" but never "http://" (6). The environment variable
    // PICTOVA_SERVICE_HOST, when set, names the host in its place.
    int StartVersionCheck(const gCString& request) override;
    // Makes the session of one transfer; a replaced session is deleted at
    // the next heartbeat.
    int InitHTTP(const gCString& host, const gCString& path, const gCString& fileName);
    // Opens the service's page of the last server asked.
    int DoInstallerDownload() override;
    int AbortTransfers() override;
    int CancelDownload() override;
    int CheckDone();

    // The session's reports.
    int HTTPSessionStateChange(CHTTPSession* session);
    int HTTPDownloadFinished(CHTTPSession* session);
    void SetDownloadName(const std::string& name) { m_sDownloadName = name; }

    // Reads the check's reply into the bundle: 0, or 16 when it is too long,
    // lacks its results, its UPTODATE value or its news.
    static int ParseVersionAndNews(const std::string& reply, CPV3NewsBundle& bundle);
    // Reads the reply and sends the bundle on the backbone's bus.
    int VersionAndNewsInfoReceived(const std::string& reply);

    CPVUHTTPSession* Session() const { return m_pSession.get(); }

    // --- Data files from signed lists ---
    // Backbone data: a list was read (value: the address of a
    // std::vector<gCString> of its label and notes); a file arrived; a
    // download was refused or broke off.
    static constexpr int kDataFileDefs = int(0xFF0F0000), kDataFileArrived = int(0xFF0F000F),
                         kDataDownloadShort = int(0xFF0F0010);
    static constexpr const char* kInstalledList = "pvufiledata.txt";
    static constexpr const char* kSignatureHeader = "PVU-Signature";
    static constexpr uint32_t kStrUpdateListKey = 102;
    // The public key (base64 of its 32 bytes) that lists must be signed with.
    void SetListKey(const std::string& key) { m_sListKey = key; }
    // Fetches a list, or the file of the new list's entry.
    int StartFileListCheck(const gCString& host, const gCString& path);
    int StartFileDownload(const gCString& host, const gCString& path, size_t entry);
    // Reads the installed list from the user's data folder.
    int GetCurrentFileDefs();
    // 1 when the first installed entry of the id has the entry's version.
    int32_t FileMatches(const CFileData& entry) const;
    // A received list with its signature: 0, 12 when the signature does not
    // check out (nothing of the list is taken), or the list's reading code.
    int FileDefsReceived(const std::string& list, const std::string& signature);
    // Stores a fetched file for the entry: 0, 6 for a path that would leave
    // the data folder, 12 when its SHA-256 differs, or the write's code.
    int StoreDownloadedFile(size_t entry, const std::string& bytes);
    // Once every file of the new list is in place, it becomes the installed list.
    int AllFilesUpdated();
    const CUpdateFileList& NewFiles() const { return m_cNewFiles; }
    const CUpdateFileList& CurrentFiles() const { return m_cCurrentFiles; }

private:
    int DownloadFinished();
    int DownloadArrived();
    // The reply header of the current session; empty without one.
    std::string SessionHeader(const char* name) const;
    // Writes the bytes to the path below the user's data folder, by a
    // temporary file renamed into place.
    static int WriteDataFile(const std::string& relative, const std::string& bytes);
    void DeleteSession(std::unique_ptr<CPVUHTTPSession>& session);

    int32_t m_nState = eTransferNone;
    int32_t m_fClosing = 0;
    std::unique_ptr<CPVUHTTPSession> m_pSession;
    std::vector<std::unique_ptr<CPVUHTTPSession>> m_aOldSessions;
    std::string m_sDownloadName;
    std::string m_sServer;
    std::string m_sListKey;
    std::string m_sListBytes;
    CUpdateFileList m_cCurrentFiles;
    CUpdateFileList m_cNewFiles;
    size_t m_nDownloadEntry = 0;
};
