#pragma once
#include "app/CCollabLink.h"
#include "collab/CCollabCandidateText.h"
#include "collab/CCollabLinkPort.h"
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class CCollabICE;
class CCollabICETCP;
struct _NiceAgent;

// One peer link of a contact over ICE (libnice): one stream of one UDP
// component whose candidates go to the peer as text over XMPP. Datagrams
// are paced by the process-wide flow delay and carried by the link's
// reliable transfer; a paint link watches the peer and pings it when it
// falls silent. Callbacks run on the ICE worker thread.
class CCollabICEConnection : public CCollabLink, public CCollabLinkPort {
public:
    using Sink = std::function<void(std::unique_ptr<struct CCollabIncoming>)>;
    // Messages and local events go to the sink (the session manager's queue).
    CCollabICEConnection(EICEConnectionType kind, CCollabICE& ice, Sink sink);
    ~CCollabICEConnection() override;

    // Link statuses.
    static constexpr int kLinkDown = 0, kDataFlowing = 1, kStalled = 2;
    // The watch looks every kWatchBeats heartbeats; silence of kSilenceMs
    // is a missed ping; kStallPings make the link stalled and kDeadPings end it.
    static constexpr uint32_t kWatchBeats = 64, kSilenceMs = 5000, kStallPings = 4, kDeadPings = 12;
    static constexpr uint32_t kGatherWaitMs = 9999;

    int Create(CCollabContact& contact) override;
    // Creation for a contact of that session id (what Create does).
    int CreateFor(int32_t contactID);
    int InitializeSession(int role) override;
    int CreateCandidates(std::string& description) override;
    int ReceivedSDP(const gCString& description) override;
    int ReceivedText(const std::string& description);
    int StartNegotiation() override;
    int NetSend(std::unique_ptr<gCMemFile>& message) override;
    int ConnectionEstablished() const override { return m_fEstablished; }
    void Shutdown() override;
    int Heartbeat() override;
    int IsRelayed() const override { return m_fRelayed; }
    int DataLinkStatus() const override { return m_nStatus; }
    float FileProgressByID(uint32_t transferID, int received) const override;
    int StopTransfer(uint32_t transferID, int received) override;

    int NetSendChunk(const uint8_t* data, size_t length, bool pace) override;
    void Deliver(std::unique_ptr<CCollabIncoming> message) override;
    void GaveUp() override { m_fGaveUp = true; }

    // Queues a file on the link, announced with the message type.
    int SendFile(const std::string& path, uint32_t type, uint32_t& id) override;
    int SendAnnouncedFile(const std::string& path, uint32_t type, const std::vector<uint8_t>& announcement,
                          uint32_t& id) override;
    CCollabICETCP& Transfer() { return *m_pTransfer; }

    // The library's callbacks (worker thread).
    void Received(const uint8_t* data, size_t length);
    void GatheringDone() { m_fGathered = true; }
    void StateChanged(unsigned state);

private:
    void QueueLocal(uint32_t type);
    void UpdateRelayed();
    void Watch();
    void QueueLocalLog(const std::string& line);

    const EICEConnectionType m_eKind;
    CCollabICE& m_rICE;
    Sink m_fnSink;
    std::unique_ptr<CCollabICETCP> m_pTransfer;
    int32_t m_nContact = -1;
    _NiceAgent* m_pAgent = nullptr;
    unsigned m_nStream = 0;
    bool m_fControlling = false;
    CCollabCandidateText::SDescription m_sRemote;

    std::atomic<bool> m_fGathered{false}, m_fEstablished{false}, m_fGaveUp{false};
    std::atomic<int> m_fRelayed{0}, m_nStatus{kLinkDown};
    std::atomic<uint64_t> m_nLastReceived{0}; // ms
    std::atomic<uint32_t> m_nMissedPings{0};
    uint32_t m_nBeats = 0;

    std::mutex m_mtxSend;
    uint64_t m_nLastSendStart = 0; // µs
    size_t m_nLastSendSize = 0;
};
