#pragma once
#include "base/gCString.h"
#include "framework/CTransferManagerBase.h"
#include "platform/PlatformHttps.h"
#include <cstdint>
#include <string>

// The update transfer manager: sends the version check's query to the
// server over HTTPS (never plain HTTP) on a thread of its own, and keeps the
// reply. Installers are never downloaded or run: packages update the
// program, so the download opens the server's page in the browser.
class CPVUTransferManager : public CTransferManagerBase {
public:
    // Makes the backbone's transfer manager of this class from now on.
    static void InstallLayer();

    int Heartbeat() override;
    int32_t State() const override { return m_nState; }
    // 0 once the request is on its way (its outcome is LastResult), 6 for a
    // text without "|" or a server that is not "https://", 7 while busy.
    int StartVersionCheck(const gCString& request) override;
    // Opens the page of the last server asked; without one nothing happens.
    int DoInstallerDownload() override;
    int AbortTransfers() override;
    int CancelDownload() override;

    // The outcome of the last check that ended: 0 with its reply, 27 when no
    // server answered, 28 when no secure connection could be made or the
    // reply was not a whole answer, 4 when it was stopped.
    int LastResult() const { return m_nLastResult; }
    const std::string& LastReply() const { return m_sReply; }

    // The address asked for: the server and the query of "server|query",
    // each trimmed, joined. 0, or 6 without "|".
    static int VersionCheckAddress(const gCString& request, std::string& url, std::string& server);
    // The error code of a request's result.
    static int ErrorCodeFor(int result);

private:
    platform::HttpsRequest m_cRequest;
    int32_t m_nState = kIdle;
    int m_nLastResult = kErrNone;
    std::string m_sReply;
    std::string m_sServer;
};
