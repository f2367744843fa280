#pragma once
#include "base/gCMemFile.h"
#include <cstdint>

// A non-blocking IPv4 TCP socket of the framework: a listener or one
// connection, run by polling from the heartbeat. It owns its descriptor and
// a queue of bytes waiting to be sent.
class CTCPSocket {
public:
    CTCPSocket() = default;
    // Adopts a connection that a listener accepted.
    explicit CTCPSocket(int fd);
    CTCPSocket(const CTCPSocket&) = delete;
    CTCPSocket& operator=(const CTCPSocket&) = delete;
    virtual ~CTCPSocket();

    // One-time set-up of the platform's socket layer: 0.
    static int InitialiseNetworking();

    // Sets the port and whether the socket is to listen (1) or connect (0).
    int Initialise(uint16_t port, int listening);
    // Binds to the port: on the loopback address only, unless fAllInterfaces
    // is set. 0, 27 or 28.
    int BindSocket(uint16_t port, int fAllInterfaces);
    int ListenToSocket();
    // Starts a connection to address:port; it completes in a later heartbeat.
    int Connect(uint32_t address, uint16_t port);
    void CloseSocket();

    uint16_t Port() const { return m_nPort; }
    void SetPort(uint16_t port) { m_nPort = port; }
    int IsListening() const { return m_fListening; }
    int IsOpen() const { return m_nFD >= 0; }

protected:
    // The framework's code for what a platform socket call returned: 0, or
    // 27 for any failure of the system's.
    static int NetResult(int nSystemError);
    // A new descriptor in m_nFD: 0, or 28 when the system gives none.
    int CreateDescriptor();

    // connected = 1 once an outgoing connection is up: 0, or 27 when it failed.
    int PollConnected(int& connected);
    // Appends two runs of bytes to the send queue, both or neither: 0 or 5.
    int QueueBytes(const void* first, uint64_t firstSize, const void* second, uint64_t secondSize);
    // Sends as much of the queue as the peer takes now: 0 or 27.
    int FlushOutput();

    int m_nFD = -1;
    uint16_t m_nPort = 0;
    int32_t m_fListening = 0;
    int32_t m_fConnecting = 0;

private:
    gCMemFile m_Out;
    uint64_t m_nOutSent = 0;
};
