#pragma once
#include "net/CHTTPSession.h"

class CPVUTransferManager;

// One transfer of the update transfer manager: a client session that reads
// its body until the server closes, reports progress on the interface's
// data bus, keeps the reply's headers for the service's own PVU-* headers
// and tells its manager of every state change and of the end. The
// PVU-command header is kept as text only: nothing the server sends is
// ever run.
class CPVUHTTPSession : public CHTTPSession {
public:
    // UI data: a status text (data: the gCString, value: colour) and the
    // percentage received (data: the session).
    static constexpr int kDataStatusText = int(0xFF0F0004), kDataProgress = int(0xFF0F0005);

    CPVUHTTPSession();

    void ChangeState(ESocketState state) override;
    int HeaderCallback(const CHeaderList& names, const CHeaderList& values) override;
    int StreamDataReceived() override;
    int DownloadComplete() override;
    // The value of a reply header (the name compared case-blind): 0, or 1
    // when there is none.
    int GetHeaderData(const std::string& name, std::string& value) const;

    int32_t m_fDelete = 0;
    CPVUTransferManager* m_pManager = nullptr;
    int32_t m_nLastPercent = 0;
    CHeaderList m_aHeaderNames;
    CHeaderList m_aHeaderValues;
    std::string m_sType;
    std::string m_sFile;
    std::string m_sCommand;
};
