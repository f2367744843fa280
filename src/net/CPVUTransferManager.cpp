#include "net/CPVUTransferManager.h"
#include "base/gCFileIO.h"
#include <cerrno>

namespace {

std::string Trimmed(const gCString& text)
{
    const std::string s = text.Utf8();
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

void CPVUTransferManager::InstallLayer()
{
    CTransferManagerBase::InstallMaker(
        []() -> std::unique_ptr<CTransferManagerBase> { return std::make_unique<CPVUTransferManager>(); });
}

int CPVUTransferManager::VersionCheckAddress(const gCString& request, std::string& url, std::string& server)
{
    const std::string text = request.Utf8();
    const size_t bar = text.find('|');
    if (bar == std::string::npos)
        return kErrBadParam;
    gCString left, right;
    left.CopyStringUtf8(text.substr(0, bar));
    right.CopyStringUtf8(text.substr(bar + 1));
    server = Trimmed(left);
    url = server + Trimmed(right);
    return kErrNone;
}

int CPVUTransferManager::ErrorCodeFor(int result)
{
    switch (result) {
    case 0:
        return kErrNone;
    case EINVAL:
        return kErrBadParam;
    case EBUSY:
        return kErrBusy;
    case ECANCELED:
        return kErrCancelled;
    case ECONNREFUSED:
    case EHOSTUNREACH:
    case ETIMEDOUT:
        return kErrNetworkNonFatal;
    default:
        return kErrNetworkFatal;
    }
}

int CPVUTransferManager::StartVersionCheck(const gCString& request)
{
    if (m_nState == kBusy)
        return kErrBusy;
    std::string url, server;
    if (int rc = VersionCheckAddress(request, url, server))
        return rc;
    if (int rc = ErrorCodeFor(m_cRequest.Start(url)))
        return rc;
    m_sServer = server;
    m_nState = kBusy;
    return kErrNone;
}

int CPVUTransferManager::Heartbeat()
{
    if (m_nState != kBusy || m_cRequest.Running())
        return kErrNone;
    m_nLastResult = ErrorCodeFor(m_cRequest.Result());
    m_sReply = m_nLastResult == kErrNone ? m_cRequest.Body() : std::string();
    m_nState = kIdle;
    return kErrNone;
}

int CPVUTransferManager::AbortTransfers()
{
    m_cRequest.Cancel();
    return kErrNone;
}

int CPVUTransferManager::CancelDownload()
{
    return kErrNone;
}

int CPVUTransferManager::DoInstallerDownload()
{
    if (m_sServer.empty())
        return kErrNone;
    gCString page;
    page.CopyStringUtf8(m_sServer);
    return gCFileIO::URLExecute(page);
}
