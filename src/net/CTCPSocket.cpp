/*
 * Holds one descriptor and the queue of bytes waiting to go out on it. Connect only starts a
 * connection; PollConnected is then asked until it stands, and FlushOutput sends what QueueBytes
 * gathered, over as many calls as it takes. System errors become the program's own codes on the
 * way out.
 */
#include "net/CTCPSocket.h"
#include "base/ErrorCodes.h"
#include "net/CTLSChannel.h"
#include "platform/PlatformSockets.h"

CResolver CTCPSocket::ms_Resolver;

CTCPSocket::CTCPSocket() = default;

CTCPSocket::CTCPSocket(int fd) : m_nFD(fd) {}

CTCPSocket::~CTCPSocket() {
    // A lookup that finishes later must not call back into a socket that is gone.
    ms_Resolver.CancelBySocket(this);
    CloseSocket();
}

// Sockets need no set-up on this platform; a peer that vanishes is reported
// by the send call itself rather than by a signal.
int CTCPSocket::InitialiseNetworking() {
    return kErrNone;
}

int CTCPSocket::NetResult(int nSystemError) {
    return nSystemError ? kErrNetworkNonFatal : kErrNone;
}

int CTCPSocket::CreateDescriptor() {
    return platform::SocketCreate(m_nFD) ? kErrNetworkFatal : kErrNone;
}

int CTCPSocket::Initialise(uint16_t port, int listening) {
    m_nPort = port;
    m_fListening = listening != 0;
    return kErrNone;
}

int CTCPSocket::BindSocket(uint16_t port, int fAllInterfaces) {
    // Closing first keeps a second bind from leaking the earlier descriptor.
    CloseSocket();
    if (int r = CreateDescriptor())
        return r;
    // Address 0 accepts on all interfaces; the loopback address can be reached from this machine
    // only.
    const uint32_t address = fAllInterfaces ? 0 : platform::kLoopbackAddress;
    if (int r = NetResult(platform::SocketBind(m_nFD, address, port)))
        return r;
    // With port 0 the system picks a free port, so the real one is read back into m_nPort.
    uint32_t bound = 0;
    return NetResult(platform::SocketLocalAddress(m_nFD, bound, m_nPort));
}

int CTCPSocket::ListenToSocket() {
    return IsOpen() ? NetResult(platform::SocketListen(m_nFD)) : kErrInvalidObject;
}

int CTCPSocket::Connect(uint32_t address, uint16_t port) {
    CloseSocket();
    if (int r = CreateDescriptor())
        return r;
    m_nPort = port;
    m_fConnecting = 1;
    return NetResult(platform::SocketConnect(m_nFD, address, port));
}

void CTCPSocket::CloseSocket() {
    m_pTLS.reset();
    m_fHandshaking = 0;
    platform::SocketClose(m_nFD);
    // Reset so that a later close cannot hit a descriptor number the system has given out again.
    m_nFD = -1;
    m_fConnecting = 0;
}

int CTCPSocket::PollConnected(int& connected) {
    connected = !m_fConnecting;
    if (connected)
        return kErrNone;
    int done = 0;
    if (int r = NetResult(platform::SocketConnectResult(m_nFD, done)))
        return r;
    m_fConnecting = !done;
    connected = done;
    return kErrNone;
}

int CTCPSocket::QueueBytes(const void* first, uint64_t firstSize, const void* second, uint64_t secondSize) {
    // If 120 bytes were queued and the second block fails after a 20-byte first one, the length
    // goes back from 140 to 120.
    const long long before = m_Out.Length();
    if (m_Out.WriteBlock(first, (long long)firstSize) == 0 &&
        (secondSize == 0 || m_Out.WriteBlock(second, (long long)secondSize) == 0))
        return kErrNone;
    // A half-queued message would corrupt the stream for the peer.
    m_Out.SetLength((unsigned long long)before);
    return kErrOutOfMemory;
}

int CTCPSocket::FlushOutput() {
    const uint64_t length = uint64_t(m_Out.Length());
    if (length == 0)
        return kErrNone;
    // With 300 bytes queued and 200 taken, m_nOutSent stays at 200 and the next call goes on from
    // there.
    while (m_nOutSent < length) {
        size_t sent = 0;
        const int nSystemError = platform::SocketSend(m_nFD, m_Out.Data() + m_nOutSent, length - m_nOutSent, sent);
        if (int r = NetResult(nSystemError))
            return r;
        if (sent == 0)
            return kErrNone;
        m_nOutSent += sent;
    }
    // Offset and queue are reset together; an offset left behind would skip the start of the next
    // message.
    m_nOutSent = 0;
    m_Out.SetLength(0);
    return kErrNone;
}
