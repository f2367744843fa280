/*
 * Runs one transfer at a time for the version check and downloads. StartVersionCheck turns a
 * request into a host and path, InitHTTP creates the session, and Heartbeat drives it. The session
 * calls back on state changes and at its end, and the reply or failure then goes out on the data
 * bus. Those callbacks arrive while the session's own code is still running, so they only flag it
 * with m_fDelete or set it aside; Heartbeat deletes it once Process has returned.
 */
#include "net/CPVUTransferManager.h"
#include "app/AppStrings.h"
#include "base/gCFileIO.h"
#include "framework/gCCmdTarget.h"
#include "net/CPVUHTTPSession.h"
#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr const char* kSecureScheme = "https://";
constexpr const char* kPlainScheme = "http://";

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

void CPVUTransferManager::InstallLayer()
{
    CTransferManagerBase::InstallMaker(
        []() -> std::unique_ptr<CTransferManagerBase> { return std::make_unique<CPVUTransferManager>(); });
}

CPVUTransferManager::CPVUTransferManager() = default;

CPVUTransferManager::~CPVUTransferManager()
{
    // Makes HTTPDownloadFinished do nothing from here on; clearing the back pointers keeps
    // sessions, destroyed after this body, from calling a manager that is going away.
    m_fClosing = 1;
    if (m_pSession)
        m_pSession->m_pManager = nullptr;
    for (auto& old : m_aOldSessions)
        old->m_pManager = nullptr;
}

int CPVUTransferManager::Initialise()
{
    const gCString key = AppString(kStrUpdateListKey);
    // A missing text leaves m_sListKey as it was.
    if (!IsMissingText(key))
        m_sListKey = key.Utf8();
    return CTCPSocket::InitialiseNetworking();
}

int32_t CPVUTransferManager::State() const
{
    // The range test relies on the order of the enum values, so a new state's position decides
    // whether it counts as busy.
    return m_pSession && m_nState >= eTransferFileDefs && m_nState <= eTransferUpdater ? kBusy : kIdle;
}

int CPVUTransferManager::StartVersionCheck(const gCString& request)
{
    const std::string text = request.Utf8();
    // The request is host and path split at the first bar: "host/x|v 1" ends as host "host" and
    // path "v1". Without a bar the whole text is the host and the path is empty.
    const size_t bar = text.find('|');
    std::string host = text.substr(0, bar);
    std::string path = bar == std::string::npos ? std::string() : text.substr(bar + 1);
    path.erase(std::remove(path.begin(), path.end(), ' '), path.end());
    // Replaces only the host, and before the checks below, so an override must pass them too.
    if (const char* service = std::getenv("PICTOVA_SERVICE_HOST"); service && *service)
        host = service;
    if (StartsWith(host, kPlainScheme))
        return kErrBadParam;
    if (StartsWith(host, kSecureScheme))
        host.erase(0, std::char_traits<char>::length(kSecureScheme));
    host = host.substr(0, host.find('/'));
    if (host.empty())
        return kErrBadParam;
    // Stored only after the checks, so a refused request leaves the earlier server for
    // DoInstallerDownload.
    m_sServer = kSecureScheme + host + "/";
    // Set before the session starts, because HTTPSessionStateChange uses it to tell which kind of
    // transfer failed.
    m_nState = eTransferVersionCheck;
    gCString hostText, pathText;
    hostText.CopyStringUtf8(host);
    pathText.CopyStringUtf8(path);
    return InitHTTP(hostText, pathText, gCString());
}

int CPVUTransferManager::InitHTTP(const gCString& host, const gCString& path, const gCString& fileName)
{
    // The old session may be the one calling us, so it is set aside rather than destroyed; the
    // next Heartbeat deletes it.
    if (m_pSession)
        m_aOldSessions.push_back(std::move(m_pSession));
    m_pSession.reset(new (std::nothrow) CPVUHTTPSession);
    if (!m_pSession)
        return kErrOutOfMemory;
    // Must precede InitialiseNewSession, or state changes during the start would not reach this
    // manager.
    m_pSession->m_pManager = this;
    return m_pSession->InitialiseNewSession(1, host, path, gCString(), fileName, 0, 1);
}

void CPVUTransferManager::DeleteSession(std::unique_ptr<CPVUHTTPSession>& session)
{
    // Cut first, so nothing the session does while being destroyed can call back.
    session->m_pManager = nullptr;
    session.reset();
}

int CPVUTransferManager::Heartbeat()
{
    if (m_pSession) {
        (void)m_pSession->Process();
        // Tested again because a callback inside Process may have changed m_pSession.
        if (m_pSession && m_pSession->m_fDelete)
            DeleteSession(m_pSession);
    }
    for (auto& old : m_aOldSessions)
        DeleteSession(old);
    m_aOldSessions.clear();
    return kErrNone;
}

int CPVUTransferManager::AbortTransfers()
{
    if (m_pSession) {
        m_pSession->m_fDelete = 1;
        // Cleared before CloseSocket, so the deliberate close is not reported as a failed
        // transfer.
        m_pSession->m_pManager = nullptr;
        m_pSession->CloseSocket();
    }
    m_nState = eTransferDone;
    Heartbeat();
    Heartbeat();
    return kErrNone;
}

int CPVUTransferManager::CancelDownload()
{
    return CheckDone();
}

int CPVUTransferManager::CheckDone()
{
    // Only flagged, since this can run inside the session's own callback; the done state also
    // makes HTTPSessionStateChange ignore later failures.
    if (m_pSession)
        m_pSession->m_fDelete = 1;
    m_nState = eTransferDone;
    return kErrNone;
}

int CPVUTransferManager::HTTPSessionStateChange(CHTTPSession* session)
{
    const CTCPSocket::ESocketState state = session->State();
    if (state != CTCPSocket::eSocketFailed && state != CTCPSocket::eSocketError)
        return kErrNone;
    const int32_t failed = m_nState;
    if (failed == eTransferFailed || failed == eTransferDone)
        return kErrNone;
    // Sends the state the transfer was in when it failed, so it must come before m_nState is
    // overwritten. Once that is eTransferFailed, further errors return early and are not reported
    // twice.
    if (int r = gCCmdTarget::SetBackboneData(kDataTransferFailed, this, failed))
        return r;
    m_nState = eTransferFailed;
    // A check that cannot reach its server says so, rather than leaving the
    // news pane waiting until it is closed.
    if (failed == eTransferVersionCheck)
        (void)gCCmdTarget::SetUIData(kDataCheckFailed, this, int64_t(kStrServerUnreachable));
    return kErrNone;
}

int CPVUTransferManager::HTTPDownloadFinished(CHTTPSession*)
{
    return m_fClosing ? int(kErrNone) : DownloadFinished();
}

int CPVUTransferManager::DownloadFinished()
{
    if (m_nState == eTransferFileDefs || m_nState == eTransferDownload) {
        // The handler is chosen and run before CheckDone, which overwrites m_nState; its result is
        // kept for the caller.
        const int rc = m_nState == eTransferFileDefs ? FileDefsReceived(m_pSession->Body(), SessionHeader(kSignatureHeader))
                                                     : DownloadArrived();
        CheckDone();
        return rc;
    }
    if (m_nState != eTransferVersionCheck)
        return CheckDone();
    if (VersionAndNewsInfoReceived(m_pSession ? m_pSession->Body() : std::string()) != kErrNone)
        (void)gCCmdTarget::SetUIData(kDataCheckFailed, this, int64_t(kStrReplyUnreadable));
    return CheckDone();
}

int CPVUTransferManager::VersionAndNewsInfoReceived(const std::string& reply)
{
    CPV3NewsBundle bundle;
    if (int r = ParseVersionAndNews(reply, bundle))
        return r;
    // The bundle lives on this stack frame and travels as an address, so it is valid only until
    // the send returns.
    return gCCmdTarget::SetBackboneData(kDataNewsBundle, this, int64_t(intptr_t(&bundle)));
}

int CPVUTransferManager::DoInstallerDownload()
{
    // No server is known until a check has been accepted; that counts as success and opens
    // nothing.
    if (m_sServer.empty())
        return kErrNone;
    gCString page;
    page.CopyStringUtf8(m_sServer);
    return gCFileIO::URLExecute(page);
}
