#pragma once
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "net/CResolver.h"
#include <cstdint>
#include <memory>
#include <string>

class CTLSChannel;

// A non-blocking IPv4 TCP socket of the framework: a listener or one
// connection, run by polling from the heartbeat. It owns its descriptor and
// a queue of bytes waiting to be sent. An outgoing connection may also be
// driven by events: Process, called regularly by the owner, finishes the
// connection (and its TLS handshake), hands every chunk that arrived to
// ReadCallBackProc, and delivers the connect, bind and close events to the
// virtual callbacks that subclasses override.
class CTCPSocket {
public:
    enum ESocketState : int32_t {
        eSocketIdle = 0,
        eSocketConnecting = 1,
        eSocketFailed = 2,
        eSocketConnected = 3,
        eSocketComplete = 4,
        eSocketError = 5,
        eSocketListening = 6,
    };
    // The most one received chunk holds.
    static constexpr size_t kMaxChunk = 64000;

    CTCPSocket();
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

    // --- The event-driven connection ---
    // Starts connecting to address:port (TLS when secure is set, checked
    // against host name): 0, or 27 with the socket closed when it cannot start.
    int ConnectToSocket(uint32_t address, uint16_t port);
    // Resolves the host off the main thread, then connects (ConnResolveDone).
    // A dotted address connects before this returns.
    int ConnectToSocket(const gCString& host, uint16_t port);
    // Speaks TLS on the next connection, checking the server's certificate
    // against the system's trust (and the CA file of the environment
    // variable PICTOVA_TLS_CA_FILE) and against the host name.
    void UseTLS(const std::string& hostName);
    // Delivers pending events and received data; the first callback that
    // answers non-zero ends it and keeps its event pending.
    virtual int Process();
    virtual void ChangeState(ESocketState state) { m_eState = state; }
    ESocketState State() const { return m_eState; }
    // What the system does for each chunk that arrives: an empty chunk is the
    // peer's end of data and closes the socket; any other becomes the
    // received chunk and ReadCallBackProc(0) runs at once.
    void ReceiveChunk(const char* data, size_t size);
    // Copies up to count bytes of the last chunk into block: 0, or 28 when
    // none arrived. The chunk stays until the next one.
    int ReadData(uint32_t& count, char* block);
    // The same without the copy: up to count bytes of the last chunk, valid
    // until the next chunk arrives.
    int ReadData(uint32_t& count, const char*& data);
    // Queues count bytes for the peer (sent by Process): 0, or 27 when the
    // socket is not connected.
    int SendData(uint32_t count, const char* data);
    // Listens on 127.0.0.1:port (0: a free port, then in Port()); every
    // connection that Process accepts becomes a socket of NewInstance's
    // class, handed to AcceptCallBackProc: 0, or 27.
    int ListenOnLoopback(uint16_t port);
    // Releases the connection and raises the close event.
    int CloseConnection();
    int32_t Connected() const { return m_fConnected; }
    uint32_t LastError() const { return m_nLastError; }
    uint32_t PeerIP() const { return m_nPeerIP; }
    uint16_t PeerPort() const { return m_nPeerPort; }
    gCString GetPeerIPAddressString() const;

    // A new socket of the class for an accepted connection; none drops it.
    virtual std::unique_ptr<CTCPSocket> NewInstance() { return std::make_unique<CTCPSocket>(); }
    // Takes an accepted connection, already connected; the base closes it.
    virtual int AcceptCallBackProc(std::unique_ptr<CTCPSocket> socket) { return 0; }
    virtual int ConnectCallBackProc(uint32_t code, int32_t connected) { return 0; }
    virtual int BindCallBackProc(uint32_t code) { return 0; }
    virtual int ReadCallBackProc(uint32_t code) { return 0; }
    virtual int CloseCallBackProc(uint32_t code) { return 0; }
    virtual int DataRecCount(int64_t bytes) { return 0; }
    virtual int DataSendCount(int64_t bytes) { return 0; }
    virtual int ConnectResolve(uint32_t code) { return 0; }
    virtual int ConnectResolveFailed(uint32_t code) { return 0; }
    // A host name resolved: connects to a non-zero address, else fails.
    virtual int ConnResolveDone(const gCString& name, uint32_t address, uint32_t userValue);

    // --- IPv4 addresses in host byte order, the first number in the top byte ---
    // Four dotted fields, each the integer of its text, with no range checks
    // (1.2.3.256 is 1.2.4.0).
    static uint32_t ConvertIPAddress(const gCString& text);
    static gCString ConvertIPAddress(uint32_t address);
    // host:port; without a colon the port is 0; the port keeps its low 16 bits.
    static void SplitIPPort(const gCString& text, gCString& host, uint16_t& port);
    static void SplitIPPort(const gCString& text, uint32_t& address, uint16_t& port);
    static uint32_t GetSegmentFromIPAddress(uint32_t address, int32_t n);
    static int32_t IsIPLocal(uint32_t address, uint32_t local);
    static int32_t IsIPLegal(uint32_t address, uint32_t local);
    // Whether the text is four dotted integer fields.
    static bool IsNumericAddress(const gCString& text);
    static CResolver& Resolver() { return ms_Resolver; }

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

    int32_t m_fConnected = 0;
    int32_t m_fActive = 0;
    uint32_t m_nPeerIP = 0;
    uint16_t m_nPeerPort = 0;
    ESocketState m_eState = eSocketIdle;
    int32_t m_fConnectEvent = 0;
    int32_t m_fBindEvent = 0;
    int32_t m_fCloseEvent = 0;
    uint32_t m_nLastError = 0;
    uint32_t m_nBytesSent = 0;
    uint32_t m_nBytesReceived = 0;
    std::string m_mbReceive;
    std::string m_sIncoming;

private:
    static int ForwardResolveDone(const gCString& name, uint32_t address, uint32_t userValue, void* socket);
    // Finishes a connection in progress and its handshake: 0, or 27 when it failed.
    int AdvanceConnection();
    // Hands every waiting connection to AcceptCallBackProc.
    void AcceptWaiting();
    // Hands what arrived to ReadCallBackProc, chunk by chunk, and the end of
    // data to ReceiveChunk.
    void ReceiveAvailable();
    // What waits now, up to size: 0 (got may be 0), or 27 at the end of data.
    int ReceiveInto(char* buffer, size_t size, size_t& got);
    int SendQueued();
    void ReleaseConnection();

    static CResolver ms_Resolver;
    gCMemFile m_Out;
    uint64_t m_nOutSent = 0;
    std::string m_sTLSHost;
    std::unique_ptr<CTLSChannel> m_pTLS;
    int32_t m_fHandshaking = 0;
};
