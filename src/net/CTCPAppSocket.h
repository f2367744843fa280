#pragma once
#include "base/CMemBlock.h"
#include "base/gCString.h"
#include "framework/CNetInfo.h"
#include "net/CTCPSocket.h"
#include <atomic>
#include <cstdint>

class CAppBase;
class gCMemFile;

// A socket of the application: a listener, or a connection that carries
// messages. On the wire a message is its type (uint32), the length of its
// payload (uint32), both little-endian, then the payload; a peer that
// announces more than kMaxMessageBytes is cut off before anything is
// allocated for it.
class CTCPAppSocket : public CTCPSocket {
public:
    static constexpr uint32_t kHeaderBytes = 8;
    static constexpr uint32_t kMaxMessageBytes = 16u << 20;

    CTCPAppSocket() = default;
    // A connection that a listener accepted from peer.
    CTCPAppSocket(int fd, uint32_t peer);

    // Connects to "host:port" (a name or dotted IPv4 address): kErrNone, kErrBadParam for a
    // text without a valid port, kErrNetworkNonFatal when the host is unknown or unreachable.
    int InitialiseNewSession(const gCString& host);
    // Mode 0 connects to address:port; mode 2 (multicast) is not supported: kErrNotImplemented.
    int InitialiseNewSession(uint32_t address, uint16_t port, int mode);
    // Queues one message with payload's whole data (none for null): kErrNone, kErrOutOfMemory,
    // kErrOutOfRange when the payload is larger than kMaxMessageBytes, kErrNetworkNonFatal when the
    // connection is closing.
    int SendMessage(uint32_t type, gCMemFile* payload);
    // Runs the socket once without blocking: a listener hands new connections
    // to app.AddIncomingConnSocket; a connection sends what is queued and
    // hands every complete message to app.NetMessageReceived. Returns kErrNone, or
    // the error that made the socket close itself (kErrOutOfRange for an oversized
    // message, kErrOutOfMemory, kErrNetworkNonFatal); a peer's orderly close marks it closing with 0.
    int Heartbeat(CAppBase& app);

    uint32_t ID() const { return m_nID; }
    void SetID(uint32_t id) { m_nID = id; }
    uint32_t SecondID() const { return m_nSecondID; }
    uint32_t Peer() const { return m_nPeer; }
    int IsIncoming() const { return m_fIncoming; }
    int IsClosing() const { return m_fClosing; }
    void SetClosing() { m_fClosing = 1; }
    CNetInfo NetInfo() const { return CNetInfo{m_nID, m_nPeer}; }

    // The next connection id; atomic, so ids stay unique whichever thread takes one.
    static std::atomic<uint32_t> m_snGenUniqueID;

private:
    int ListenerHeartbeat(CAppBase& app);
    int ConnectionHeartbeat(CAppBase& app);
    // Reads what has arrived; delivers each message once it is complete.
    int ReceiveMessages(CAppBase& app);
    // The part of the current header or payload still missing.
    unsigned char* ReceiveTarget(size_t& size);
    // Called once the header or the payload of a message is complete.
    int HeaderComplete();
    void DeliverMessage(CAppBase& app);
    int Fail(int error);

    uint32_t m_nID = 0;
    uint32_t m_nSecondID = 0;
    uint32_t m_nPeer = 0;
    int32_t m_fIncoming = 0;
    int32_t m_fClosing = 0;
    // The message being received: header bytes, then its payload.
    unsigned char m_aHeader[kHeaderBytes] = {};
    uint32_t m_nGot = 0;
    int32_t m_fInPayload = 0;
    uint32_t m_nType = 0;
    CMemBlock m_Payload;
};
