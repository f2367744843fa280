// The event-driven side of the socket: connecting by address or name, TLS,
// received chunks, queued sends and the connect, bind and close events.
#include "net/CTCPSocket.h"
#include "base/ErrorCodes.h"
#include "net/CTLSChannel.h"
#include "platform/PlatformSockets.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// How much one Process takes in before it lets the heartbeat go on.
constexpr size_t kReceiveBudget = size_t(16) << 20;
// The most handed to one TLS record send; a send that must wait is repeated
// with the same length.
constexpr size_t kTLSSendPiece = 16384;

} // namespace

void CTCPSocket::UseTLS(const std::string& hostName)
{
    m_sTLSHost = hostName;
}

int CTCPSocket::ConnectToSocket(uint32_t address, uint16_t port)
{
    if (int r = Connect(address, port)) {
        std::perror("Connect");
        CloseConnection();
        return r == kErrNetworkFatal ? r : int(kErrNetworkNonFatal);
    }
    m_nPort = port;
    m_nPeerIP = address;
    m_nPeerPort = port;
    ChangeState(eSocketConnecting);
    return kErrNone;
}

int CTCPSocket::ConnectToSocket(const gCString& host, uint16_t port)
{
    m_nPeerPort = port ? port : m_nPort;
    if (IsNumericAddress(host))
        return ForwardResolveDone(host, ConvertIPAddress(host), 0, this);
    return ms_Resolver.Submit(host, &CTCPSocket::ForwardResolveDone, 0, this);
}

int CTCPSocket::ForwardResolveDone(const gCString& name, uint32_t address, uint32_t userValue, void* socket)
{
    return static_cast<CTCPSocket*>(socket)->ConnResolveDone(name, address, userValue);
}

int CTCPSocket::ConnResolveDone(const gCString&, uint32_t address, uint32_t)
{
    if (address == 0) {
        ChangeState(eSocketFailed);
        return ConnectResolveFailed(0);
    }
    if (int r = ConnectToSocket(address, m_nPeerPort))
        return r;
    return ConnectResolve(0);
}

int CTCPSocket::CloseConnection()
{
    m_fActive = 0;
    m_fConnected = 0;
    CloseSocket();
    m_fCloseEvent = 1;
    return kErrNone;
}

void CTCPSocket::ReceiveChunk(const char* data, size_t size)
{
    if (size == 0) {
        CloseConnection();
        return;
    }
    m_mbReceive.assign(data, size);
    (void)ReadCallBackProc(0);
}

int CTCPSocket::ReadData(uint32_t& count, char* block)
{
    if (m_mbReceive.empty()) {
        count = 0;
        return kErrNetworkFatal;
    }
    const uint32_t k = uint32_t(std::min<size_t>(count, m_mbReceive.size()));
    std::memcpy(block, m_mbReceive.data(), k);
    count = k;
    m_nBytesReceived += k;
    return DataRecCount(k);
}

int CTCPSocket::SendData(uint32_t count, const char* data)
{
    if (!m_fConnected || !IsOpen())
        return kErrNetworkNonFatal;
    if (int r = QueueBytes(data, count, nullptr, 0))
        return r;
    m_nBytesSent += count;
    return DataSendCount(count);
}

int CTCPSocket::AdvanceConnection()
{
    if (m_fConnecting) {
        int connected = 0;
        if (PollConnected(connected) != kErrNone)
            return kErrNetworkNonFatal;
        if (!connected)
            return kErrNone;
        if (!m_sTLSHost.empty()) {
            m_pTLS = std::make_unique<CTLSChannel>();
            if (m_pTLS->Start(m_nFD, m_sTLSHost) != CTLSChannel::kDone)
                return kErrNetworkNonFatal;
            m_fHandshaking = 1;
        } else {
            m_fConnectEvent = 1;
        }
    }
    if (m_fHandshaking) {
        const int rc = m_pTLS->Handshake();
        if (rc == CTLSChannel::kFailed)
            return kErrNetworkNonFatal;
        if (rc == CTLSChannel::kDone) {
            m_fHandshaking = 0;
            m_fConnectEvent = 1;
        }
    }
    return kErrNone;
}

void CTCPSocket::ReceiveAvailable()
{
    char buffer[kMaxChunk];
    size_t taken = 0;
    while (IsOpen() && taken < kReceiveBudget) {
        size_t got = 0;
        int closed = 0;
        if (m_pTLS) {
            const int rc = m_pTLS->Receive(buffer, sizeof buffer, got);
            if (rc == CTLSChannel::kAgain)
                return;
            closed = rc != CTLSChannel::kDone;
        } else if (platform::SocketReceive(m_nFD, buffer, sizeof buffer, got, closed) != 0) {
            closed = 1;
        } else if (!got && !closed) {
            return;
        }
        if (closed) {
            ReceiveChunk(buffer, 0);
            return;
        }
        taken += got;
        ReceiveChunk(buffer, got);
    }
}

int CTCPSocket::SendQueued()
{
    if (!m_pTLS)
        return FlushOutput();
    const uint64_t length = uint64_t(m_Out.Length());
    while (m_nOutSent < length) {
        const size_t piece = size_t(std::min<uint64_t>(length - m_nOutSent, kTLSSendPiece));
        size_t sent = 0;
        const int rc = m_pTLS->Send(reinterpret_cast<const char*>(m_Out.Data()) + m_nOutSent, piece, sent);
        if (rc == CTLSChannel::kAgain)
            return kErrNone;
        if (rc != CTLSChannel::kDone)
            return kErrNetworkNonFatal;
        m_nOutSent += sent;
    }
    m_nOutSent = 0;
    m_Out.SetLength(0);
    return kErrNone;
}

int CTCPSocket::Process()
{
    ms_Resolver.Deliver();
    if (IsOpen() && !m_fConnected && !m_fConnectEvent && AdvanceConnection() != kErrNone) {
        // A connection that could not be made is reported as such, never as made.
        m_nLastError = kErrNetworkNonFatal;
        CloseConnection();
    }
    if (m_fConnectEvent) {
        m_fConnected = 1;
        m_fActive = 1;
        if (int r = ConnectCallBackProc(m_nLastError, 1))
            return r;
        m_fConnectEvent = 0;
        m_fBindEvent = 1;
    }
    if (m_fBindEvent) {
        if (int r = BindCallBackProc(m_nLastError))
            return r;
        m_fBindEvent = 0;
    }
    if (m_fConnected && IsOpen()) {
        if (SendQueued() != kErrNone) {
            m_nLastError = kErrNetworkNonFatal;
            CloseConnection();
        } else {
            ReceiveAvailable();
        }
    }
    if (m_fCloseEvent) {
        if (int r = CloseCallBackProc(m_nLastError))
            return r;
        m_fCloseEvent = 0;
    }
    return kErrNone;
}
