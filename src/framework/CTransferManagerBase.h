#pragma once
#include "base/ErrorCodes.h"
#include "base/gCString.h"
#include <cstdint>
#include <memory>

// The update transfer manager as the backbone drives it: the online version
// check and the download of a new version. The networking library provides
// it and installs its maker before the application starts; without one, Make
// gives this base, which starts nothing and answers 10.
class CTransferManagerBase {
public:
    // The state: 1 while a transfer runs.
    enum EState : int32_t { kIdle = 0, kBusy = 1 };

    virtual ~CTransferManagerBase() = default;

    virtual int Initialise() { return kErrNone; }
    // Notices the end of a running transfer; never waits for the network.
    virtual int Heartbeat() { return kErrNone; }
    virtual int32_t State() const { return kIdle; }
    // Sends the query of "server|query" to the server (both parts trimmed).
    virtual int StartVersionCheck(const gCString&) { return kErrNotImplemented; }
    // Points the user at the new version.
    virtual int DoInstallerDownload() { return kErrNotImplemented; }
    virtual int AbortTransfers() { return kErrNone; }
    virtual int CancelDownload() { return kErrNone; }

    using Maker = std::unique_ptr<CTransferManagerBase> (*)();
    static void InstallMaker(Maker maker) { m_pfnMaker = maker; }
    static std::unique_ptr<CTransferManagerBase> Make();

private:
    static inline Maker m_pfnMaker = nullptr;
};
