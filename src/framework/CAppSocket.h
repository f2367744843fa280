#pragma once
#include <atomic>
#include <cstdint>

#include "framework/CNetInfo.h"

class CAppBase;
class gCMemFile;
class gCString;

// One socket of the application object as its networking entry points use
// it: a listener, or a connection that carries messages. The application
// object owns its sockets. The networking library makes them (CTCPAppSocket)
// and installs its socket layer before the application's networking starts;
// without a layer the entry points answer 10.
class CAppSocket {
public:
    // The socket layer: its one-time set-up, and a new socket that no list
    // holds yet (null when memory runs out).
    struct SLayer {
        int (*m_pInitialiseNetworking)() = nullptr;
        CAppSocket* (*m_pNewSocket)() = nullptr;
    };

    CAppSocket() = default;
    CAppSocket(const CAppSocket&) = delete;
    CAppSocket& operator=(const CAppSocket&) = delete;
    virtual ~CAppSocket() = default;

    // Connects to "host:port", or to address:port (mode 0; 2 is multicast).
    virtual int InitialiseNewSession(const gCString& host) = 0;
    virtual int InitialiseNewSession(uint32_t address, uint16_t port, int mode) = 0;
    // Initialise (port, 1), BindSocket (port, fAllInterfaces) and
    // ListenToSocket, stopping at the first failure and returning its code.
    virtual int Listen(uint16_t port, int fAllInterfaces) = 0;
    // CloseSocket, and the port cleared.
    virtual void StopListening() = 0;
    virtual uint16_t Port() const = 0;
    // Queues one message with the payload's whole data (none for null).
    virtual int SendMessage(uint32_t type, gCMemFile* payload) = 0;
    // Runs the socket once without blocking; it hands accepted connections
    // and complete messages to the application.
    virtual int Heartbeat(CAppBase& app) = 0;

    uint32_t ID() const { return m_nID; }
    void SetID(uint32_t id) { m_nID = id; }
    uint32_t SecondID() const { return m_nSecondID; }
    uint32_t Peer() const { return m_nPeer; }
    int IsIncoming() const { return m_fIncoming; }
    int IsClosing() const { return m_fClosing; }
    void SetClosing() { m_fClosing = 1; }
    CNetInfo NetInfo() const { return CNetInfo{m_nID, m_nPeer}; }

    // The counter that gives connections their ids, 1 at start.
    // The next connection id; atomic, so ids stay unique whichever thread takes one.
    static std::atomic<uint32_t> m_snGenUniqueID;

    static void InstallLayer(const SLayer& layer) { m_sLayer = layer; }
    // The layer's set-up: 0, or 10 without a layer.
    static int InitialiseNetworking();
    // A new socket of the layer; null without a layer or memory.
    static CAppSocket* NewSocket();

protected:
    // A connection that a listener accepted from peer.
    explicit CAppSocket(uint32_t peer) : m_nPeer(peer), m_fIncoming(1) {}

    uint32_t m_nID = 0;
    uint32_t m_nSecondID = 0;
    uint32_t m_nPeer = 0;
    int32_t m_fIncoming = 0;
    int32_t m_fClosing = 0;

private:
    static SLayer m_sLayer;
};
