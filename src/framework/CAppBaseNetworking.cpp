// The application object's factory list and its networking entry points.
#include "framework/CAppBase.h"
#include "base/ErrorCodes.h"
#include "framework/CAppSocket.h"

// The name is copied into the entry first, and a failed copy adds nothing. The list isn't
// searched, so registering one name twice leaves two entries.
int CAppBase::RegisterFactory(const char* typeName, gCResourceObject* (*create)()) {
    SFactoryEntry entry;
    if (entry.m_sTypeName.CopyString(typeName))
        return kErrOutOfMemory;
    entry.m_pCreate = create;
    return m_aObjectFactoryList.Add(entry);
}

// Starts the socket layer once; later calls stop at m_fNetworkingInitialised. That flag is set
// only on success, so the next call retries a failed start, whereas m_fNetworkingStarted is set
// even when the start fails.
int CAppBase::CheckAppNetworkingStarted() {
    m_fNetworkingStarted = 1;
    if (m_fNetworkingInitialised)
        return kErrNone;
    if (int r = CAppSocket::InitialiseNetworking())
        return r;
    m_fNetworkingInitialised = 1;
    return kErrNone;
}

// A returned socket already has its id and sits in m_aConnections, which owns it from then on.
CAppSocket* CAppBase::NewSocket() {
    CAppSocket* socket = CAppSocket::NewSocket();
    if (socket && GiveSocketUniqueID(socket) != 0) {
        delete socket;
        return nullptr;
    }
    return socket;
}

// With the counter at 5 the socket gets 5 and the next one 6; a failed add still uses up its
// number. On a non-zero result the socket is in no list and the caller must delete it.
int CAppBase::GiveSocketUniqueID(CAppSocket* socket) {
    socket->SetID(CAppSocket::m_snGenUniqueID++);
    return m_aConnections.Add(socket);
}

// Takes over the socket whatever the outcome. One refused by IncomingConnection still gives
// kErrNone: it is only marked, and RemoveClosing deletes it later.
int CAppBase::AddIncomingConnSocket(CAppSocket* socket) {
    if (int r = GiveSocketUniqueID(socket)) {
        delete socket;
        return r;
    }
    CNetInfo info = socket->NetInfo();
    if (IncomingConnection(&info) != 0)
        socket->SetClosing();
    return kErrNone;
}

// A socket that failed to open stays in the list, marked, until the next
// heartbeat deletes it.
int CAppBase::OpenConnection(int& id, int mode, uint32_t address, uint16_t port, const gCString* host) {
    if (int r = CheckAppNetworkingStarted())
        return r;
    CAppSocket* socket = NewSocket();
    if (!socket)
        return kErrOutOfMemory;
    const int r = host ? socket->InitialiseNewSession(*host) : socket->InitialiseNewSession(address, port, mode);
    if (r != 0) {
        // m_aConnections already holds this pointer, so deleting the socket here would leave a
        // dangling entry in the list. The caller's id stays unwritten.
        socket->SetClosing();
        return r;
    }
    id = int(socket->ID());
    return kErrNone;
}

int CAppBase::NetConnect(int& id, const gCString& host) {
    return OpenConnection(id, 0, 0, 0, &host);
}

int CAppBase::NetConnect(int& id, uint32_t address, uint16_t port) {
    return OpenConnection(id, 0, address, port, nullptr);
}

int CAppBase::NetMulticastConnect(int& id, int& secondID, uint32_t address, uint16_t port) {
    if (int r = OpenConnection(id, 2, address, port, nullptr))
        return r;
    secondID = int(FindConnection(uint32_t(id))->SecondID());
    return kErrNone;
}

CAppSocket* CAppBase::FindConnection(uint32_t id) const {
    for (int i = 0; i < m_aConnections.GetSize(); ++i)
        if (m_aConnections[i]->ID() == id)
            return m_aConnections[i];
    return nullptr;
}

int CAppBase::NetDisconnect(int id) {
    CheckAppNetworkingStarted();
    CAppSocket* socket = FindConnection(uint32_t(id));
    if (!socket)
        return kErrGeneric;
    socket->SetClosing();
    return kErrNone;
}

int CAppBase::NetListen(uint16_t port, int fAllInterfaces) {
    if (int r = CheckAppNetworkingStarted())
        return r;
    NetListenStop(port);
    // Created directly, because CAppBase::NewSocket would put the listener among the connections.
    CAppSocket* socket = CAppSocket::NewSocket();
    if (!socket)
        return kErrOutOfMemory;
    int r = socket->Listen(port, fAllInterfaces);
    if (r == 0)
        r = m_aListeners.Add(socket);
    if (r != 0)
        delete socket;
    return r;
}

int CAppBase::NetListenStop(uint16_t port) {
    CheckAppNetworkingStarted();
    for (int i = 0; i < m_aListeners.GetSize(); ++i) {
        CAppSocket* socket = m_aListeners[i];
        // Listening twice on port 80 leaves the old, marked listener ahead of the new one until
        // the heartbeat. Without the IsClosing test, a stop would find the old one and leave the
        // new one running.
        if (socket->Port() == port && !socket->IsClosing()) {
            socket->StopListening();
            socket->SetClosing();
            return kErrNone;
        }
    }
    return kErrGeneric;
}

int CAppBase::NetMessageSend(uint32_t id, uint32_t type, gCMemFile* payload) {
    if (int r = CheckAppNetworkingStarted())
        return r;
    CAppSocket* socket = FindConnection(id);
    return socket ? socket->SendMessage(type, payload) : kErrBadParam;
}

// The filter has three settings: -1 keeps every socket, 1 the incoming ones, 0 the outgoing ones.
// Results are appended to infos without clearing it, and those added before a failure remain.
// Sockets marked as closing are listed too.
int CAppBase::AppendConns(gCArray<CNetInfo>& infos, int incoming) const {
    for (int i = 0; i < m_aConnections.GetSize(); ++i) {
        const CAppSocket* socket = m_aConnections[i];
        if (incoming >= 0 && socket->IsIncoming() != incoming)
            continue;
        if (int r = infos.Add(socket->NetInfo()))
            return r;
    }
    return kErrNone;
}

int CAppBase::NetGetConns(gCArray<CNetInfo>& infos) const {
    return AppendConns(infos, -1);
}

int CAppBase::NetGetInwardConns(gCArray<CNetInfo>& infos) const {
    return AppendConns(infos, 1);
}

int CAppBase::NetGetOutwardConns(gCArray<CNetInfo>& infos) const {
    return AppendConns(infos, 0);
}

// Handlers called from a socket's heartbeat may open or mark sockets, so the
// counts are read again on every pass and nothing is deleted until the end.
void CAppBase::AppNetworkingHeartbeat() {
    for (int i = 0; i < m_aConnections.GetSize(); ++i)
        m_aConnections[i]->Heartbeat(*this);
    for (int i = 0; i < m_aListeners.GetSize(); ++i)
        m_aListeners[i]->Heartbeat(*this);
    RemoveClosing(m_aConnections);
    RemoveClosing(m_aListeners);
}

void CAppBase::RemoveClosing(gCArray<CAppSocket*>& sockets) {
    // Runs backwards because RemoveAt moves later entries down. With entries 1 and 2 of three
    // closing, a forward loop would remove 1, shift 2 into its place and step past it.
    for (int i = sockets.GetSize() - 1; i >= 0; --i) {
        if (sockets[i]->IsClosing()) {
            delete sockets[i];
            sockets.RemoveAt(i, 1);
        }
    }
}

void CAppBase::ShutDownNetworking() {
    for (int i = 0; i < m_aListeners.GetSize(); ++i)
        delete m_aListeners[i];
    m_aListeners.RemoveAll();
    for (int i = 0; i < m_aConnections.GetSize(); ++i)
        delete m_aConnections[i];
    m_aConnections.RemoveAll();
}
