/*
 * Adds reporting to a plain HTTP session: status text and percentage go to the interface, state
 * changes and the end of the download to the manager. Each override leans on the base class or the
 * stored headers and then passes the news on. The manager pointer may be null, which silences
 * those callbacks while the transfer itself carries on.
 */
#include "net/CPVUHTTPSession.h"
#include "net/NetText.h"
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "net/CPVUTransferManager.h"
#include <algorithm>
#include <cctype>
#include <cstdio>

using nettext::Upper;

namespace {

constexpr int64_t kBlack = int64_t(0xFF000000u);

} // namespace

CPVUHTTPSession::CPVUHTTPSession()
{
    // An HTTP/1.0 server by default marks the end of the body by closing the connection, so the
    // two settings belong together.
    m_fReadUntilClose = 1;
    m_sHTTPVersion = "1.0";
    SetFileName(gCString());
}

void CPVUHTTPSession::ChangeState(ESocketState state)
{
    // The base goes first because the manager's callback reads the new state through State().
    CHTTPSession::ChangeState(state);
    if (!m_pManager)
        return;
    if (int r = m_pManager->HTTPSessionStateChange(this))
        std::fprintf(stderr, "HTTP session failed state change callback - CHTTPSession::ChangeState (%d)\n", r);
}

int CPVUHTTPSession::GetHeaderData(const std::string& name, std::string& value) const
{
    if (m_aHeaderNames.size() != m_aHeaderValues.size())
        return kErrOutOfRange;
    const std::string wanted = Upper(name);
    // The first match wins; without one, value keeps its old content, so callers may ignore the
    // result for optional headers.
    for (size_t i = 0; i < m_aHeaderNames.size(); ++i)
        if (Upper(m_aHeaderNames[i]) == wanted) {
            value = m_aHeaderValues[i];
            return kErrNone;
        }
    return kErrGeneric;
}

int CPVUHTTPSession::HeaderCallback(const CHeaderList& names, const CHeaderList& values)
{
    gCString ready;
    ready = u"Download ready";
    if (int r = gCCmdTarget::SetUIData(kDataStatusText, &ready, kBlack))
        return r;
    m_aHeaderNames = names;
    m_aHeaderValues = values;
    GetHeaderData("PVU-type", m_sType);
    GetHeaderData("PVU-file", m_sFile);
    GetHeaderData("PVU-command", m_sCommand);
    if (m_pManager)
        m_pManager->SetDownloadName(m_sFile);
    return kErrNone;
}

int CPVUHTTPSession::StreamDataReceived()
{
    if (int r = CHTTPSession::StreamDataReceived())
        return r;
    // Without a length there is no percentage, and the division below would be by zero.
    if (m_nContentLength == 0)
        return kErrNone;
    // Multiplying first keeps the integer result: 512 of 2048 bytes gives 25, where dividing first
    // would give 0.
    const auto percent = int32_t(m_nBytesTransferred * 100 / m_nContentLength);
    if (percent <= 99 && percent - m_nLastPercent >= 5)
        m_nLastPercent = percent;
    else if (percent == m_nLastPercent)
        return kErrNone;
    return gCCmdTarget::SetUIData(kDataProgress, this, percent);
}

int CPVUHTTPSession::DownloadComplete()
{
    // Read before the base call and the assignment below, so a repeated call does not notify the
    // manager again.
    const int32_t wasComplete = m_fDownloadComplete;
    (void)CHTTPSession::DownloadComplete();
    if (m_fClient && !wasComplete && m_pManager)
        if (int r = m_pManager->HTTPDownloadFinished(this))
            std::fprintf(stderr, "Download finished callback failed. (%d)\n", r);
    m_fDownloadComplete = 1;
    return kErrNone;
}
