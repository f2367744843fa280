#pragma once
#include "base/CMemBlock.h"
#include "base/gCString.h"
#include "framework/CAppSocket.h"
#include "net/CTCPSocket.h"
#include <cstdint>

// A socket of the application: a listener, or a connection that carries
// messages. On the wire a message is a 20-byte header of five little-endian
// uint32 values (kMarkerType, its type, kMarkerLength, the length of its
// payload, kMarkerPayload), then the payload. The receiver reads a header
// only once all 20 bytes are in and does not check the markers; a peer that
// announces more than kMaxMessageBytes is cut off before anything is
// allocated for it.
class CTCPAppSocket : public CTCPSocket, public CAppSocket {
public:
    static constexpr uint32_t kHeaderBytes = 20;
    static constexpr uint32_t kMarkerType = 0xFB91746A;
    static constexpr uint32_t kMarkerLength = 0xFB92746A;
    static constexpr uint32_t kMarkerPayload = 0xFB93746A;
    static constexpr uint32_t kMaxMessageBytes = 16u << 20;
    // The port of an address text that names none (or port 0).
    static constexpr uint16_t kDefaultPort = 52990;

    CTCPAppSocket() = default;
    // A connection that a listener accepted from peer.
    CTCPAppSocket(int fd, uint32_t peer);

    // Makes the application's sockets of this class from now on.
    static void InstallLayer();

    // Connects to "host:port" (a name or dotted IPv4 address; without a
    // port, or with port 0, to kDefaultPort): 0, 6 for a text whose port is
    // no number up to 65535, 27 when the host is unknown or unreachable.
    int InitialiseNewSession(const gCString& host) override;
    // Mode 0 connects to address:port; mode 2 (multicast) is not supported: 10.
    int InitialiseNewSession(uint32_t address, uint16_t port, int mode) override;
    int Listen(uint16_t port, int fAllInterfaces) override;
    void StopListening() override;
    uint16_t Port() const override { return CTCPSocket::Port(); }
    // Queues one message with payload's whole data (none for null): 0, 5,
    // 12 when the payload is larger than kMaxMessageBytes, 27 when the
    // connection is closing.
    int SendMessage(uint32_t type, gCMemFile* payload) override;
    // Runs the socket once without blocking: a listener hands new connections
    // to app.AddIncomingConnSocket; a connection sends what is queued and
    // hands every complete message to app.NetMessageReceived. Returns 0, or
    // the error that made the socket close itself (12 for an oversized
    // message, 5, 27); a peer's orderly close marks it closing with 0.
    int Heartbeat(CAppBase& app) override;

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

    // The message being received: header bytes, then its payload.
    unsigned char m_aHeader[kHeaderBytes] = {};
    uint32_t m_nGot = 0;
    int32_t m_fInPayload = 0;
    uint32_t m_nType = 0;
    CMemBlock m_Payload;
};
