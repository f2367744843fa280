/*
 * Ties the account, the contacts and the one paint session together and drives them from a
 * heartbeat. Other threads only append to two queues, each under its own mutex; the heartbeat
 * empties them within time budgets and hands each message to ICEMessageReceived. Requests from the
 * interface and the documents enter through ProcessData, which picks a method by id, and news goes
 * back through SetUIData. The session id, the state and the project together describe the session,
 * and CollabDisconnect clears all three. StartAfterWindow has to run with the paint link enabled
 * before the heartbeat does anything.
 */
#include "collab/CCollabManager.h"
#include "collab/CCollabChatFiles.h"
#include "collab/CCollabContactList.h"
#include "app/CHFMApp.h"
#include "base/CTimer.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "collab/CCollabConnectionStatus.h"
#include "collab/CCollabGLOOX.h"
#include "collab/CCollabICE.h"
#include "collab/CCollabCommandID.h"
#include "raster/CImage.h"
#include "collab/CCollabLayerMessages.h"
#include "collab/CollabText.h"
#include "canvas/SLayerParamsChanged.h"
#include "documents/SUndoStepDone.h"
#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

// Message handling per tick is bounded by time: a hundredth of a
// millisecond per waiting message, within these bounds.
constexpr uint32_t kMinBudgetMs = 100, kMaxBudgetMs = 2000, kLogBudgetMs = 99;

// Without an application object the answer is 0, so the heartbeat still runs.
int AppClosing()
{
    return CAppBase::m_pApp ? CAppBase::m_pApp->IsAppClosing() : 0;
}

} // namespace

uint32_t CCollabManager::MessageBudget(size_t waiting)
{
    // 10,000 waiting messages or fewer give 100 ms, 25,000 give 250 ms, and 200,000 or more give
    // 2000 ms.
    return uint32_t(std::clamp<size_t>(waiting / 100, kMinBudgetMs, kMaxBudgetMs));
}

// The default client receives a reference to this manager while it is still being built: members
// declared after m_pClient, such as m_pLayers, do not exist yet at that point.
CCollabManager::CCollabManager(std::unique_ptr<CCollabXMPPClient> client)
    : m_pDocuments(CCollabDocuments::MakeDefault()),
      m_pClient(client ? std::move(client) : std::make_unique<CCollabGLOOX>(*this))
{
    // The own record is the first of the list.
    m_aContacts.push_back(std::make_unique<CCollabContact>());
    // The contact is looked up at each send, so the layers follow whichever session is current;
    // without one, SendTo gets a null contact.
    m_pLayers = std::make_unique<CCollabLayerMessages>(m_cProject, [this](uint32_t type, std::vector<uint8_t> payload) {
        return SendTo(m_nSessionID ? ContactBySessionID(m_nSessionID) : nullptr, type, payload);
    });
    // The commands refer to the layers, so they are made after them. Being declared later as well,
    // they are also destroyed first.
    m_pCommands = std::make_unique<CCollabCommandID>(*m_pLayers);
}

CCollabManager::~CCollabManager()
{
    // From here on QueueNetMessage drops what the links' threads still deliver, and the client's
    // reports no longer reach the interface.
    m_fShuttingDown = true;
    // The links' threads hand messages to this manager: they end first.
    for (auto* contacts : {&m_aContacts, &m_aPending})
        for (const auto& contact : *contacts)
            contact->m_cLinks.ShutdownICE();
    CCollabICE::Instance().Shutdown();
    m_pClient.reset();
    ReleaseCommandChannel();
}

int CCollabManager::StartAfterWindow()
{
    // With the preference off m_fStarted stays false, which keeps the heartbeat idle as well.
    if (!CHFMApp::PaintLinkEnabled())
        return kErrNone;
    // Set before the log is opened, so the heartbeat runs even when that fails and start-up ends
    // early.
    m_fStarted = true;
    if (const int rc = OpenSessionLog())
        return rc;
    OwnContact().m_nPresence = CCollabContact::kPresenceSignedOut;
    (void)LoadAccount();
    // The friends of the last run stand signed out until the roster comes.
    if (const int rc = CCollabContactList::LoadContacts(m_aContacts))
        (void)AddLogText(CollabText("The stored contact list could not be read: " + std::to_string(rc)));
    // A log-in that cannot begin is reported through XMPPLoginFailure and still returns 0, so the
    // interface is told below that the data is ready.
    if (AutoConnect() && HasPassword() && !UserName().IsEmpty())
        if (const int rc = XMPPConnect())
            return rc;
    const int32_t ready = 1;
    (void)SetUIData(kDataReady, &ready, sizeof ready);
    return kErrNone;
}

void CCollabManager::SetShuttingDown()
{
    m_fShuttingDown = true;
}

// The steps run in a fixed order, and a failing one ends the tick: the steps after it wait for the
// next heartbeat.
int CCollabManager::Heartbeat()
{
    if (AppClosing() || !m_fStarted)
        return kErrNone;
    if (m_pClient->Connected())
        (void)m_pClient->Heartbeat();
    if (const int rc = RetryPaintRequest())
        return rc;
    if (const int rc = ProjectHeartbeat())
        return rc;
    // A link's failure is ignored here so that one contact cannot hold up the others.
    for (const auto& contact : m_aContacts)
        (void)contact->m_cLinks.Heartbeat(contact->m_nID);
    if (const int rc = HandleQueuedMessages())
        return rc;
    HandleQueuedLogLines();
    if (const int rc = LayerHeartbeat())
        return rc;
    return kErrNone;
}

int CCollabManager::HandleQueuedMessages()
{
    CTimer stopwatch;
    std::unique_lock lock(m_mtxIncoming);
    // Taken once from the length at the start: messages that arrive during the tick may still be
    // handled, but do not extend it.
    const uint32_t budget = MessageBudget(m_aIncoming.size());
    while (!m_aIncoming.empty() && stopwatch.ElapsedMilliSeconds() < budget) {
        // The message leaves the queue before it is handled, so one whose handler fails is freed
        // and not tried again.
        std::unique_ptr<CCollabIncoming> message = std::move(m_aIncoming.front());
        m_aIncoming.pop_front();
        // The handler runs unlocked: it may queue messages itself, which would lock this
        // non-recursive mutex a second time, and other threads can go on delivering. Returning
        // while unlocked is fine, as the unique_lock knows it holds nothing.
        lock.unlock();
        // A failing handler ends the tick; the messages after it wait.
        if (const int rc = ICEMessageReceived(*message))
            return rc;
        lock.lock();
    }
    return kErrNone;
}

void CCollabManager::HandleQueuedLogLines()
{
    CTimer stopwatch;
    // Unlike the message queue, this lock is held while lines are written, so AddLogText must not
    // take m_mtxLogQueue.
    std::lock_guard lock(m_mtxLogQueue);
    while (!m_aLogQueue.empty() && stopwatch.ElapsedMilliSeconds() <= kLogBudgetMs) {
        (void)AddLogText(m_aLogQueue.front());
        m_aLogQueue.pop_front();
    }
}

void CCollabManager::QueueNetMessage(std::unique_ptr<CCollabIncoming> message)
{
    if (m_fShuttingDown || !message)
        return;
    std::lock_guard lock(m_mtxIncoming);
    // Room is made before the new message is added, so the queue can hold kQueueCap + 1: with
    // 10,001 waiting, one goes and the new one makes 10,001 again.
    while (m_aIncoming.size() > kQueueCap)
        m_aIncoming.pop_front();
    m_aIncoming.push_back(std::move(message));
}

size_t CCollabManager::WaitingMessages()
{
    std::lock_guard lock(m_mtxIncoming);
    return m_aIncoming.size();
}

int CCollabManager::Collaborating() const
{
    // The project must exist and the state be hosting or joined: during negotiation and requests a
    // session id may be set although nothing is shared yet.
    if (m_nSessionID == 0 || !m_cProject.m_fCreated || (m_nState != kHosting && m_nState != kJoined))
        return 0;
    const CCollabContact* contact = ContactBySessionID(m_nSessionID);
    return contact && contact->m_cLinks.ConnectionEstablished(eICEPaintConnection) ? 1 : 0;
}

int CCollabManager::NetSend(std::unique_ptr<gCMemFile>& message)
{
    // Id 0 means no session and is not looked up; the result is then kErrHandled.
    CCollabContact* contact = m_nSessionID ? ContactBySessionID(m_nSessionID) : nullptr;
    const int rc = contact ? contact->m_cLinks.NetSend(eICEPaintConnection, message) : int(kErrHandled);
    // A message the link did not take is freed here, not left to the caller.
    if (rc != kErrNone)
        message.reset();
    return rc;
}

int CCollabManager::CollabDisconnect()
{
    // The contact is found through m_nSessionID, so its link is closed before the id is cleared
    // below.
    if (CCollabContact* contact = m_nSessionID ? ContactBySessionID(m_nSessionID) : nullptr)
        (void)contact->m_cLinks.ICEDisconnect(eICEPaintConnection);
    // The layers work on m_cProject by reference, so they stop before it is reset.
    StopSharedLayers();
    m_nState = kIdle;
    m_nSessionID = 0;
    m_cProject.Reset();
    return kErrNone;
}

// Searches the listed contacts only, not the pending ones. The list keeps ownership, so the
// pointer lasts no longer than the contact's record.
CCollabContact* CCollabManager::ContactBySessionID(int32_t id) const
{
    for (const auto& contact : m_aContacts)
        if (contact->m_nID == id)
            return contact.get();
    return nullptr;
}

// --- The XMPP connection ------------------------------------------------------------------

int CCollabManager::XMPPConnect()
{
    (void)AddLogText(CollabText("Connecting XMPP session."));
    // The stored account is read only when no name is set, so a name already entered is kept.
    if (UserName().IsEmpty())
        if (const int rc = LoadAccount())
            return rc;
    std::string password;
    // Missing details are reported to the interface as a status; the return value stays 0.
    if (UserName().IsEmpty() || Password(password) != kErrNone) {
        XMPPLoginFailure(CCollabConnectionStatus::kDetailsBlank);
        return kErrNone;
    }
    // Shows the signed-out state before Connect, so that a success reported from within Connect is
    // not overwritten.
    XMPPConnected(0);
    const int started = m_pClient->Connect(UserName().Utf8(), password, Server());
    // The local copy of the password is overwritten once Connect has returned, whether it
    // succeeded or not.
    std::fill(password.begin(), password.end(), '\0');
    if (started != 0)
        XMPPLoginFailure(CCollabConnectionStatus::kNoConnection);
    return kErrNone;
}

int CCollabManager::XMPPDisconnect()
{
    // The client reports the end it was asked for as a lost connection; the
    // user who logged out is not told that the account cannot be used.
    m_fLoggingOut = true;
    // The flag covers this call alone, so only a loss reported before Disconnect returns is held
    // back.
    m_pClient->Disconnect();
    m_fLoggingOut = false;
    return CollabDisconnect();
}

void CCollabManager::XMPPConnected(int flag)
{
    // The interface is being taken down with the application.
    if (m_fShuttingDown)
        return;
    // Any nonzero flag is stored as 1, and the own contact's presence changes along with it.
    m_fConnected = flag ? 1 : 0;
    OwnContact().m_nPresence = flag ? 0 : CCollabContact::kPresenceSignedOut;
    const int32_t value = m_fConnected;
    (void)SetUIData(kDataConnected, &value, sizeof value);
}

void CCollabManager::XMPPLoginFailure(int status)
{
    // While logging out only kNoConnection is held back; other statuses still reach the interface.
    if (m_fShuttingDown || (m_fLoggingOut && status == CCollabConnectionStatus::kNoConnection))
        return;
    (void)SetUIData(kDataLoginStatus, nullptr, status);
}

void CCollabManager::XMPPLog(const std::string& text)
{
    // Finds the last character that is not blank: "ok\r\n" gives 1 and keeps two characters, while
    // text of blanks alone gives npos and logs an empty line.
    const size_t end = text.find_last_not_of(" \t\r\n");
    (void)AddLogText(CollabText(text.substr(0, end == std::string::npos ? 0 : end + 1)));
}

SXMPPServer CCollabManager::Server() const
{
    // The environment supplies the base, and what the account sets replaces it field by field: the
    // domain, the host, then the port.
    SXMPPServer server = ServerOfEnvironment();
    const std::string name = UserName().Utf8();
    // The name "a@b" gives the domain "b"; "a@" has nothing after the sign and keeps the
    // environment's domain.
    if (const size_t at = name.rfind('@'); at != std::string::npos && at + 1 < name.size())
        server.sDomain = name.substr(at + 1);
    if (!ServerHost().IsEmpty())
        server.sHost = ServerHost().Utf8();
    if (ServerPort() != -1)
        server.nPort = ServerPort();
    return server;
}

SXMPPServer CCollabManager::ServerOfEnvironment()
{
    // An unset variable reads as an empty string, so both cases are treated alike below.
    auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    SXMPPServer server;
    server.sDomain = variable("PICTOVA_XMPP_DOMAIN");
    if (server.sDomain.empty())
        server.sDomain = kDefaultDomain;
    const std::string host = variable("PICTOVA_XMPP_SERVER");
    const size_t colon = host.rfind(':');
    // Without a colon the position is npos, and substr then takes the whole text as the host.
    server.sHost = host.substr(0, colon);
    if (colon != std::string::npos) {
        int port = 0;
        const char* digits = host.data() + colon + 1;
        // The port counts only when the digits run to the end of the text and lie in 1 to 65535:
        // "host:5222" sets 5222, while "host:52x" stops at the x and leaves the port unset.
        const auto [end, error] = std::from_chars(digits, host.data() + host.size(), port);
        if (error == std::errc() && end == host.data() + host.size() && port > 0 && port < 65536)
            server.nPort = port;
    }
    server.sAuthorityFile = variable("PICTOVA_TLS_CA_FILE");
    return server;
}

// --- The buses ----------------------------------------------------------------------------

int CCollabManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    // Some ids carry a record or value behind data, others use size itself as the value, such as a
    // friend's id, a layer's UID or a layer's index. Each case has to read the one its sender
    // fills.
    const CHFMBackbone::SArg arg{data, size};
    switch (id) {
    case kDataConnected:
        if (!set)
            return arg.Write(m_fConnected), kErrNone;
        if (int32_t connect = 0; arg.Read(connect))
            return connect ? XMPPConnect() : XMPPDisconnect();
        return kErrNone;
    case kDataQueueLog:
        if (const gCString* text = arg.Record<gCString>())
            return QueueLogText(*text);
        return kErrNone;
    case kDataGetLogLines:
        if (!set)
            arg.Write(&m_aLogLines);
        return kErrNone;
    case kDataPaintSession:
        if (!set)
            arg.Write(SPaintSessionState{m_nSessionID, m_nState});
        return kErrNone;
    case int(kDataAddFriend):
        if (const gCString* name = arg.Record<gCString>(); name && set)
            return AddFriend(*name, std::string());
        return kErrNone;
    case int(kDataInviteFriend):
        return set ? InviteFriend(int32_t(size)) : int(kErrNone);
    case kDataActiveLayerPainted:
        return ActiveLayerPainted();
    case kDataSendLayerWhole:
        return SendLayerWhole(uint32_t(size));
    case kDataUndoStepDone:
        if (const auto* done = arg.Record<SUndoStepDone>())
            return UndoStepDone(*done);
        return kErrNone;
    case kDataLayerParamsChanged:
        if (const auto* changed = arg.Record<SLayerParamsChanged>())
            return LayerParamsChanged(*changed);
        return kErrNone;
    case kDataGiveLayer:
        return set ? GiveLayer(int32_t(size)) : int(kErrNone);
    case kDataLayerEffectsChanged:
        if (int32_t index = 0; arg.Read(index))
            return LayerEffectsChanged(index);
        return kErrNone;
    case kDataEndSession:
        // Ends the session with start 0 and notify 1, so the friend is told; without a session it
        // does nothing.
        return m_nSessionID ? CreatePaintSession(ContactBySessionID(m_nSessionID), 0, 1) : int(kErrNone);
    case kDataDocumentClosed:
        return SharedPaintingClosed();
    case int(kDataAnswerFriend):
        if (const auto* answer = arg.Record<CCollabContactQuery>(); answer && set)
            AnswerFriend(*answer);
        return kErrNone;
    case int(kDataAnswerFileOffer):
        if (const auto* answer = arg.Record<CCollabFileOffer>(); answer && set)
            return AnswerFileOffer(*answer);
        return kErrNone;
    case int(kDataRemoveFriend):
        return set ? RemoveFriend(int32_t(size), std::string()) : int(kErrNone);
    case kDataPublishProfile:
        return UpdateMyVCard();
    case kDataSendChat:
        if (const auto* line = arg.Record<SChatLine>(); line && set)
            return SendChatText(line->nFriendID, line->sText);
        return kErrNone;
    case kDataSendAsset:
    case kDataUseAsset:
    case kDataDeleteAsset:
    case kDataAssetRequest:
    case kDataAssetProgress:
        return AssetData(id, arg, set);
    case int(kDataContactByID):
    case int(kDataContactAt):
    case int(kDataContactCount):
        return set ? int(kErrNone) : ContactData(id, arg);
    default:
        break;
    }
    // Ids not handled above belong to the log-in base class.
    const int rc = CCollabLogin::ProcessData(id, data, size, set);
    // Runs after the base class has taken the new account, so OwnName already gives the new name.
    if (id == kDataLogin && set)
        OwnContact().m_sName = CollabText(OwnName());
    return rc;
}

int CCollabManager::ContactData(int id, const CHFMBackbone::SArg& arg)
{
    if (id == int(kDataContactCount))
        return arg.Write(int32_t(m_aContacts.size())), kErrNone;
    CCollabContactQuery* query = arg.Record<CCollabContactQuery>();
    if (!query)
        return kErrNone;
    // The key is a session id for kDataContactByID and otherwise a position in the list, where 0
    // is the own record. No match leaves a null contact in the query.
    if (id == int(kDataContactByID))
        query->pContact = ContactBySessionID(query->nKey);
    else
        query->pContact = query->nKey >= 0 && size_t(query->nKey) < m_aContacts.size()
                              ? m_aContacts[size_t(query->nKey)].get()
                              : nullptr;
    // The resource panes file and find a friend's resources there.
    if (query->pContact)
        (void)CCollabChatFiles::ReceivedFolder(*query->pContact, query->pContact->m_cReceivedFiles);
    return kErrNone;
}

void CCollabManager::ClearAccount()
{
    // The base class clears the account first, then the own record follows, and last the stored
    // file is deleted; a failed deletion is not reported.
    CCollabLogin::ClearAccount();
    OwnContact().m_sName = gCString();
    OwnContact().ResetDetails();
    // Cleared details do not come back at the next start.
    gCFRef file;
    if (LoginFileRef(file) == kErrNone)
        (void)gCFileIO::FileDelete(file);
}
