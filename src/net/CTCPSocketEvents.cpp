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
    // The name takes effect only when AdvanceConnection finds the TCP connection up, so it must be
    // set before that. An empty name leaves the connection without TLS.
    m_sTLSHost = hostName;
}

int CTCPSocket::ConnectToSocket(uint32_t address, uint16_t port)
{
    if (int r = Connect(address, port)) {
        std::perror("Connect");
        // This also raises the close event, so a connection that could not start still reaches
        // CloseCallBackProc in the next Process, besides the code returned here.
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
    // The port waits in m_nPeerPort until ConnResolveDone picks it up, since the resolver's
    // callback carries only the address. Port 0 falls back to the port the socket was set up with.
    m_nPeerPort = port ? port : m_nPort;
    if (IsNumericAddress(host))
        return ForwardResolveDone(host, ConvertIPAddress(host), 0, this);
    return ms_Resolver.Submit(host, &CTCPSocket::ForwardResolveDone, 0, this);
}

// A static function matches the plain callback the resolver takes; the socket travels as the
// untyped pointer, and the call on it is virtual, so a subclass can replace ConnResolveDone.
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
    // At this point the connection has only been started; ConnectCallBackProc tells when it is up.
    return ConnectResolve(0);
}

int CTCPSocket::ListenOnLoopback(uint16_t port)
{
    if (int r = BindSocket(port, 0))
        return r;
    if (int r = ListenToSocket())
        return r;
    m_fListening = 1;
    // Process accepts connections only in this state, so it is set last, once both the bind and
    // the listen have worked.
    ChangeState(eSocketListening);
    return kErrNone;
}

void CTCPSocket::AcceptWaiting()
{
    for (;;) {
        int fd = -1;
        uint32_t peer = 0;
        if (platform::SocketAccept(m_nFD, fd, peer) != 0 || fd < 0)
            return;
        std::unique_ptr<CTCPSocket> accepted = NewInstance();
        if (!accepted) {
            // No object has taken the descriptor yet, so it must be closed here or it would leak.
            // The loop then goes on with the next waiting connection.
            platform::SocketClose(fd);
            continue;
        }
        accepted->m_nFD = fd;
        accepted->m_nPort = m_nPort;
        accepted->m_nPeerIP = peer;
        accepted->m_fActive = 1;
        // Set directly, without a connect event: an accepted connection is already up, so its own
        // Process goes straight to sending and receiving. All fields must be filled in before the
        // callback, which takes ownership.
        accepted->m_fConnected = 1;
        accepted->ChangeState(eSocketConnected);
        (void)AcceptCallBackProc(std::move(accepted));
    }
}

// Only marks the close; CloseCallBackProc runs later from Process. Callbacks can therefore close
// the socket without being re-entered by the close callback.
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

int CTCPSocket::ReadData(uint32_t& count, const char*& data)
{
    data = m_mbReceive.data();
    if (m_mbReceive.empty()) {
        count = 0;
        return kErrNetworkFatal;
    }
    // On entry count is the caller's limit, on return the number of bytes it may use. Reading does
    // not consume the chunk: a second call starts at its first byte again.
    count = uint32_t(std::min<size_t>(count, m_mbReceive.size()));
    m_nBytesReceived += count;
    return DataRecCount(count);
}

int CTCPSocket::ReadData(uint32_t& count, char* block)
{
    const char* data = nullptr;
    const int r = ReadData(count, data);
    // The copy depends on count and not on r, because DataRecCount may answer non-zero although
    // the data is there.
    if (count)
        std::memcpy(block, data, count);
    return r;
}

int CTCPSocket::SendData(uint32_t count, const char* data)
{
    if (!m_fConnected || !IsOpen())
        return kErrNetworkNonFatal;
    if (int r = QueueBytes(data, count, nullptr, 0))
        return r;
    // Counts bytes when they are queued, not when they leave; SendQueued passes them on during
    // Process.
    m_nBytesSent += count;
    return DataSendCount(count);
}

// Moves through up to three stages: the TCP connection, the start of TLS, the handshake. A stage
// that must wait returns 0 and is taken up by the next Process. The connect event is raised only
// after the last stage needed, so with TLS no callback sees the connection before the handshake is
// done.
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

int CTCPSocket::ReceiveInto(char* buffer, size_t size, size_t& got)
{
    got = 0;
    int closed = 0;
    if (m_pTLS) {
        // Whole records until the chunk is full or nothing more waits.
        while (got < size) {
            size_t piece = 0;
            const int rc = m_pTLS->Receive(buffer + got, size - got, piece);
            if (rc == CTLSChannel::kAgain)
                break;
            // When the end or a failure follows bytes already gathered, those bytes are delivered
            // first; the next call meets the end again with got at 0 and reports it.
            if (rc != CTLSChannel::kDone)
                return got ? kErrNone : kErrNetworkNonFatal;
            got += piece;
        }
        return kErrNone;
    }
    if (platform::SocketReceive(m_nFD, buffer, size, got, closed) != 0 || closed)
        return kErrNetworkNonFatal;
    return kErrNone;
}

void CTCPSocket::ReceiveAvailable()
{
    size_t taken = 0;
    // The callback may close the socket, so it is checked before each chunk. The budget is checked
    // before reading too and can be passed by part of a chunk: 262 full chunks make 16,768,000
    // bytes, still below 16,777,216, so a 263rd is read.
    while (IsOpen() && taken < kReceiveBudget) {
        // A chunk is read into a block of its own that then becomes the
        // received chunk: no copy on the way in, and the last chunk stays
        // until a new one has arrived.
        m_sIncoming.resize(kMaxChunk);
        size_t got = 0;
        if (ReceiveInto(m_sIncoming.data(), kMaxChunk, got) != kErrNone) {
            ReceiveChunk(nullptr, 0);
            return;
        }
        if (!got)
            return;
        m_sIncoming.resize(got);
        m_mbReceive.swap(m_sIncoming);
        taken += got;
        (void)ReadCallBackProc(0);
    }
}

int CTCPSocket::SendQueued()
{
    if (!m_pTLS)
        return FlushOutput();
    const uint64_t length = uint64_t(m_Out.Length());
    while (m_nOutSent < length) {
        // A queue of 40000 bytes goes out in pieces of 16384, 16384 and 7232.
        const size_t piece = size_t(std::min<uint64_t>(length - m_nOutSent, kTLSSendPiece));
        size_t sent = 0;
        const int rc = m_pTLS->Send(reinterpret_cast<const char*>(m_Out.Data()) + m_nOutSent, piece, sent);
        // The peer takes no more now, which is no error: m_nOutSent keeps the place in the queue
        // for the next Process. The queue is emptied only once all of it has gone.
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

// Works in a fixed order: connect or accept, connect event, bind event, sending, receiving, close
// event. The close event comes last so that a connection lost in any earlier step is reported in
// the same call, after the data that came before it. Each event flag is cleared only after its
// callback answered 0, so a refused event is offered again next time.
int CTCPSocket::Process()
{
    ms_Resolver.Deliver();
    if (m_eState == eSocketListening && IsOpen())
        AcceptWaiting();
    else if (IsOpen() && !m_fConnected && !m_fConnectEvent && AdvanceConnection() != kErrNone) {
        // A connection that could not be made is reported as such, never as made.
        m_nLastError = kErrNetworkNonFatal;
        CloseConnection();
    }
    if (m_fConnectEvent) {
        // Set before the callback so that SendData already works inside it.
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
