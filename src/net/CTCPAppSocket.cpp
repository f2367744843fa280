/*
 * Carries typed messages over TCP, advanced one step by each Heartbeat. A listener accepts peers
 * and passes their sockets to the application; a connection first finishes connecting, then sends
 * its queue, then reads. SendMessage only queues, so its bytes leave at a later heartbeat.
 * Receiving alternates between header and payload: m_fInPayload tells which is being read and
 * m_nGot how much of it is in, so a message may arrive over many heartbeats. Once m_fClosing is
 * set, nothing more is read.
 */
#include "net/CTCPAppSocket.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "framework/CAppBase.h"
#include "platform/PlatformSockets.h"
#include <algorithm>
#include <charconv>
#include <new>
#include <string>

namespace {

// Bounds on the work of one heartbeat, so that a busy peer cannot stall the tick.
constexpr int kMaxAcceptsPerBeat = 16;
// At 1 MiB a beat, a payload of the full 16 MiB takes at least 16 heartbeats.
constexpr size_t kMaxBytesPerBeat = 1u << 20;

// Shifting fixes the byte order whatever the machine's own: 0xFB91746A goes out as 6A 74 91 FB.
void PutUint32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = (unsigned char)(v >> (8 * i));
}

uint32_t GetUint32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Splits "host:port" or "host"; a missing or zero port is the default.
// 6 for an empty host or a port that is no number up to 65535.
int SplitHostPort(const std::string& text, std::string& host, uint16_t& port) {
    // Without a colon, rfind gives npos and substr takes the whole text as the host.
    const size_t colon = text.rfind(':');
    host = text.substr(0, colon);
    if (host.empty())
        return kErrBadParam;
    unsigned value = 0;
    if (colon != std::string::npos) {
        const char* first = text.data() + colon + 1;
        const char* last = text.data() + text.size();
        auto [end, ec] = std::from_chars(first, last, value);
        // The test against last refuses trailing characters, as in "host:80x"; "host:" is refused
        // too, while "host:0" passes and gets the default port below.
        if (ec != std::errc() || end != last || first == last || value > 65535)
            return kErrBadParam;
    }
    port = value ? uint16_t(value) : CTCPAppSocket::kDefaultPort;
    return kErrNone;
}

} // namespace

CTCPAppSocket::CTCPAppSocket(int fd, uint32_t peer) : CTCPSocket(fd), CAppSocket(peer) {}

void CTCPAppSocket::InstallLayer() {
    CAppSocket::SLayer layer;
    layer.m_pInitialiseNetworking = &CTCPSocket::InitialiseNetworking;
    layer.m_pNewSocket = []() -> CAppSocket* { return new (std::nothrow) CTCPAppSocket; };
    CAppSocket::InstallLayer(layer);
}

// The steps depend on each other: ListenToSocket needs the descriptor that BindSocket creates, and
// BindSocket replaces the port set by Initialise with the one really bound.
int CTCPAppSocket::Listen(uint16_t port, int fAllInterfaces) {
    int r = Initialise(port, 1);
    if (r == 0)
        r = BindSocket(port, fAllInterfaces);
    if (r == 0)
        r = ListenToSocket();
    return r;
}

void CTCPAppSocket::StopListening() {
    CloseSocket();
    // CloseSocket leaves the port as it was, so it is cleared here.
    SetPort(0);
}

int CTCPAppSocket::InitialiseNewSession(const gCString& host) {
    std::string name;
    uint16_t port = 0;
    if (int r = SplitHostPort(host.Utf8(), name, port))
        return r;
    uint32_t address = 0;
    // This lookup runs on the calling thread and not through CResolver, so the call returns only
    // once the name is answered.
    if (int r = NetResult(platform::ResolveIPv4(name, address)))
        return r;
    return InitialiseNewSession(address, port, 0);
}

int CTCPAppSocket::InitialiseNewSession(uint32_t address, uint16_t port, int mode) {
    if (mode != 0)
        return kErrNotImplemented;
    m_nPeer = address;
    return Connect(address, port);
}

int CTCPAppSocket::SendMessage(uint32_t type, gCMemFile* payload) {
    // A connection still being set up is let through; its messages wait in the queue until
    // ConnectionHeartbeat sees it connected.
    if (m_fClosing || m_fListening || !IsOpen())
        return kErrNetworkNonFatal;
    const uint64_t size = payload ? uint64_t(payload->Length()) : 0;
    if (size > kMaxMessageBytes)
        return kErrOutOfRange;
    unsigned char header[kHeaderBytes];
    // The type lands at offset 4 and the length at offset 12, where HeaderComplete reads them. A
    // payload of 100 bytes makes 120 bytes on the wire.
    const uint32_t fields[] = {kMarkerType, type, kMarkerLength, uint32_t(size), kMarkerPayload};
    for (int i = 0; i < 5; ++i)
        PutUint32(header + 4 * i, fields[i]);
    // Header and payload go in one call so that a failure queues neither.
    return QueueBytes(header, kHeaderBytes, size ? payload->Data() : nullptr, size);
}

int CTCPAppSocket::Heartbeat(CAppBase& app) {
    if (m_fClosing) {
        // A connection closed by its owner still sends what was queued, if the peer takes it now.
        if (!m_fListening && !m_fConnecting && IsOpen())
            FlushOutput();
        return kErrNone;
    }
    return m_fListening ? ListenerHeartbeat(app) : ConnectionHeartbeat(app);
}

int CTCPAppSocket::ListenerHeartbeat(CAppBase& app) {
    for (int i = 0; i < kMaxAcceptsPerBeat; ++i) {
        int fd = -1;
        uint32_t peer = 0;
        if (int r = NetResult(platform::SocketAccept(m_nFD, fd, peer)))
            return r;
        // Success with no descriptor means that no peer is waiting.
        if (fd < 0)
            return kErrNone;
        auto* socket = new (std::nothrow) CTCPAppSocket(fd, peer);
        if (!socket) {
            // No socket object owns the descriptor yet, so it must be closed by hand.
            platform::SocketClose(fd);
            return kErrOutOfMemory;
        }
        app.AddIncomingConnSocket(socket);
    }
    return kErrNone;
}

int CTCPAppSocket::ConnectionHeartbeat(CAppBase& app) {
    int connected = 0;
    if (int r = PollConnected(connected))
        return Fail(r);
    if (!connected)
        return kErrNone;
    if (int r = FlushOutput())
        return Fail(r);
    return ReceiveMessages(app);
}

int CTCPAppSocket::ReceiveMessages(CAppBase& app) {
    size_t budget = kMaxBytesPerBeat;
    // m_fClosing is tested on every round because the application may close this socket while it
    // handles a message.
    while (!m_fClosing && budget > 0) {
        size_t size = 0;
        unsigned char* target = ReceiveTarget(size);
        size_t got = 0;
        int closed = 0;
        const int nSystemError = platform::SocketReceive(m_nFD, target, std::min(size, budget), got, closed);
        if (int r = NetResult(nSystemError))
            return Fail(r);
        if (closed) {
            m_fClosing = 1;
            return kErrNone;
        }
        // Nothing received and not closed means that no more data is here now; the partial message
        // stays in the members for the next heartbeat.
        if (got == 0)
            return kErrNone;
        budget -= got;
        m_nGot += uint32_t(got);
        if (!m_fInPayload && m_nGot == kHeaderBytes) {
            if (int r = HeaderComplete())
                return Fail(r);
        }
        // Not an else branch: after a header that announces length 0, m_nGot and m_nCount are both
        // 0, and the empty message is delivered at once without another read.
        if (m_fInPayload && m_nGot == m_Payload.m_nCount)
            DeliverMessage(app);
    }
    return kErrNone;
}

// Only the missing part is asked for, so a read never runs into the next message. With 12 header
// bytes in, the target is m_aHeader + 12 and the size 8.
unsigned char* CTCPAppSocket::ReceiveTarget(size_t& size) {
    if (!m_fInPayload) {
        size = kHeaderBytes - m_nGot;
        return m_aHeader + m_nGot;
    }
    size = size_t(m_Payload.m_nCount - m_nGot);
    return m_Payload.m_pData + m_nGot;
}

// The announced length is checked before anything is allocated for it.
int CTCPAppSocket::HeaderComplete() {
    m_nType = GetUint32(m_aHeader + 4);
    const uint32_t length = GetUint32(m_aHeader + 12);
    if (length > kMaxMessageBytes)
        return kErrOutOfRange;
    if (length > 0 && !m_Payload.Resize(length, 0))
        return kErrOutOfMemory;
    m_nGot = 0;
    m_fInPayload = 1;
    return kErrNone;
}

void CTCPAppSocket::DeliverMessage(CAppBase& app) {
    CNetInfo info = NetInfo();
    if (m_Payload.m_nCount > 0) {
        gCMemFile message(&m_Payload);
        app.NetMessageReceived(&info, m_nType, &message);
    } else {
        gCMemFile message;
        app.NetMessageReceived(&info, m_nType, &message);
    }
    // Emptying the block matters to the next message: HeaderComplete does not resize it for length
    // 0 and counts on finding it empty.
    m_Payload.Resize(0, 0);
    m_nGot = 0;
    m_fInPayload = 0;
}

// Only marks the socket; the descriptor is not closed here, and the error travels back through
// Heartbeat.
int CTCPAppSocket::Fail(int error) {
    m_fClosing = 1;
    return error;
}
