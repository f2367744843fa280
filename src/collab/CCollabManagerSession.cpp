// The paint session's handshake and the dispatch of the peers' messages.
// Only a friend of both ways can ask to paint; while a session (or the
// asking for one) runs with one friend, others are refused, and only that
// friend can end it.
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gUUID.h"
#include "collab/CCollabCommandID.h"
#include "collab/CCollabLayerMessages.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabMessage.h"
#include "collab/CollabText.h"
#include "platform/PlatformBackend.h"
#include <algorithm>

using CCollabMessage::Type;

namespace {

constexpr uint32_t kPaintRequest = Type("pant"), kJoin = Type("clab"), kResume = Type("resm"), kEnd = Type("xpnt"),
                   kPing = Type("ping"), kPong = Type("pong"), kText = Type("text"), kLinkReady = Type("ICE+"),
                   kRelayed = Type("rely"), kProject = Type("prj0"), kProjectConfirmed = Type("prj1");
// Messages of a layer's integrity, which a change of the layer structure makes stale.
constexpr uint32_t kIntegrity[] = {Type("cydt"), Type("rqpm"), Type("lypm"), Type("rqrc"), Type("rcck")};
constexpr int kSubscriptionBoth = 8;
constexpr int kDataRelayed = int(0xFF001265);

// Monotonic, so a change of the system clock neither hastens nor delays the repeats in
// RetryPaintRequest.
int64_t Now()
{
    return platform::PlatformBackend::Get().Clock().MonotonicMicros();
}

// A project id: 31 random bits from the system's source, never 0.
uint32_t NewProjectID()
{
    uint32_t id = 0;
    FillRandomBytes(reinterpret_cast<unsigned char*>(&id), sizeof id);
    id &= 0x7FFFFFFF;
    return id ? id : 1;
}

} // namespace

// Turns raw bytes into a queued message. During shutdown they are dropped and reported as
// kErrNone; bytes too short to hold a type give an error and nothing is queued.
int CCollabManager::QueueNetMessage(int32_t contactID, const uint8_t* bytes, size_t length)
{
    if (m_fShuttingDown)
        return kErrNone;
    auto message = std::make_unique<CCollabIncoming>();
    message->nContact = contactID;
    // Counted before the split, so a message that fails to split uses up a number too.
    message->nTransfer = ++m_nQueuedTransfer;
    if (const int rc = CCollabMessage::Split(bytes, length, *message))
        return rc;
    QueueNetMessage(std::move(message));
    return kErrNone;
}

// Removes only integrity messages still waiting in the queue; other types keep their place and
// order. The lock is needed because the queue is changed in place. With keepQueued set nothing is
// touched.
int CCollabManager::FlushPendingLayerIntegrity(int keepQueued)
{
    if (keepQueued)
        return kErrNone;
    std::lock_guard lock(m_mtxIncoming);
    std::erase_if(m_aIncoming, [](const auto& message) {
        return std::find(std::begin(kIntegrity), std::end(kIntegrity), message->nType) != std::end(kIntegrity);
    });
    return kErrNone;
}

// Writes the type and then the payload; an empty payload sends the type alone, as for kEnd and
// kPong. A null contact gives kErrHandled, so callers may pass on the result of a lookup
// unchecked.
int CCollabManager::SendTo(CCollabContact* contact, uint32_t type, const std::vector<uint8_t>& payload)
{
    if (!contact)
        return kErrHandled;
    std::unique_ptr<gCMemFile> message = CCollabMessage::New(type);
    if (!message)
        return kErrOutOfMemory;
    if (!payload.empty())
        if (const int rc = message->WriteBlock(payload.data(), int64_t(payload.size())))
            return rc;
    return contact->m_cLinks.NetSend(eICEPaintConnection, message);
}

// Built from the stored project and document ids, so a repeat carries the same ids as the first
// request. The friend recognizes a repeat by that.
CCollabMessage::SPaintRequest CCollabManager::Request() const
{
    CCollabMessage::SPaintRequest request;
    request.nProjectID = m_cProject.m_nProjectID;
    request.aDocumentID = m_aRequestDocument;
    return request;
}

// Sends the current values, so call it only after both m_nSessionID and m_nState are set.
void CCollabManager::Announce()
{
    const SPaintSessionState state{m_nSessionID, m_nState};
    (void)SetUIData(kDataPaintSession, &state, sizeof state);
}

// The sender is null for the own record and for an id that is no longer known, so each handler
// given it has to allow for that.
int CCollabManager::ICEMessageReceived(CCollabIncoming& message)
{
    (void)AddLogText(CollabText("Net Message ID: " + CCollabMessage::TypeText(message.nType)));
    // The own record sends nothing.
    CCollabContact* sender = message.nContact > 0 ? ContactBySessionID(message.nContact) : nullptr;
    switch (message.nType) {
    case kLinkReady:
        // Takes the start path: after InitializeICESystem the state is kLinkNegotiation, and this
        // sends the paint request over the new link.
        return CreatePaintSession(sender, 1, 1);
    case kPaintRequest:
        return ReceivedPaintRequest(sender, message);
    case kEnd:
        return ReceivedEnd(sender);
    case kJoin:
    case kResume:
        return ReceivedAnswer(sender, message);
    case kProject:
        return ReceivedProject(sender, message);
    case kProjectConfirmed:
        return ReceivedProjectConfirmed(sender, message);
    case kPing:
        (void)SendTo(sender, kPong);
        return kErrNone;
    case kPong:
        return kErrNone;
    case kText: {
        gCString text;
        (void)text.CopyStringFromBuffer(reinterpret_cast<const char*>(message.aPayload.data()),
                                        int64_t(message.aPayload.size()));
        return AddLogText(text);
    }
    case kRelayed: {
        // Asks about the friend of the session, not the sender of the message. Without a session
        // the interface is told nothing.
        const CCollabContact* contact = m_nSessionID ? ContactBySessionID(m_nSessionID) : nullptr;
        const int32_t relayed = contact ? contact->m_cLinks.ICEConnectionIsRelayed(eICEPaintConnection) : 0;
        if (m_nSessionID)
            (void)SetUIData(kDataRelayed, &relayed, sizeof relayed);
        return kErrNone;
    }
    default:
        // Layer and command messages are recognized first, then assets. A type nobody claims is
        // logged and counts as success, so an unknown message does not disturb the session.
        if (CCollabLayerMessages::IsLayerMessage(message.nType) || CCollabCommandID::IsCommandMessage(message.nType))
            return ReceivedLayerMessage(sender, message);
        if (int result = kErrNone; ReceivedAsset(sender, message, result))
            return result;
        (void)AddLogText(CollabText(CCollabMessage::TypeText(message.nType) + ": Unknown message ignored from IP: " +
                                    (sender ? sender->m_sAddress : std::string("?"))));
        return kErrNone;
    }
}

// The checks run in a fixed order: clash, repeat, refusal, damage, version. Only a request that
// passes all of them moves the state to kRequestReceived, where it waits for CreatePaintSession to
// accept it.
int CCollabManager::ReceivedPaintRequest(CCollabContact* sender, const CCollabIncoming& message)
{
    if (!sender) {
        (void)AddLogText(CollabText("Unknown contact."));
        return kErrNone;
    }
    const bool withSender = m_nSessionID == sender->m_nID;
    // We have asked this friend and its own request arrives before an answer. The session is ended
    // and the friend told, so neither request is carried on.
    if (m_nState == kRequestSent && withSender) {
        (void)AddLogText(CollabText("Clash of the Paint requests. Decide who goes first."));
        return CreatePaintSession(sender, 0, 1);
    }
    CCollabMessage::SPaintRequest request;
    // Read before the refusal because a repeat is recognized by its project id. The result is
    // kept, so a damaged request from a busy friend or a stranger is still refused with kEnd.
    const bool read = request.Read(message.aPayload);
    // The friend sends its request again until it is answered: a repeat of
    // the request under way is no new one, and refusing it would end it.
    if (read && withSender && m_nState >= kRequestReceived && request.nProjectID == m_cProject.m_nProjectID) {
        (void)AddLogText(CollabText("The paint request came again."));
        return kErrNone;
    }
    // Busy with another friend, or asked by someone who is no friend both
    // ways: refused, and the running session stays as it is.
    if ((m_nSessionID != 0 && !withSender) || m_nState == kRequestSent || m_nState >= kRequestReceived ||
        sender->m_nSubscription != kSubscriptionBoth) {
        (void)AddLogText(CollabText("Paint request refused: " + sender->m_sAddress));
        (void)SendTo(sender, kEnd);
        return kErrNone;
    }
    if (!read) {
        (void)AddLogText(CollabText("A damaged paint request was dropped."));
        return kErrNone;
    }
    // Set before the version check because CreatePaintSession sends kEnd to the contact in
    // m_nSessionID; with 0 there, a friend with another version would not be told.
    m_nSessionID = sender->m_nID;
    if (request.nVersion != CCollabMessage::SPaintRequest::kVersion) {
        (void)AddLogText(CollabText("Different protocol versions. Remote = " + std::to_string(request.nVersion) +
                                    "    Local = " + std::to_string(CCollabMessage::SPaintRequest::kVersion)));
        ReportOtherVersion(*sender);
        return CreatePaintSession(sender, 0, 1);
    }
    // The asking side's id is taken over, so both sides name the project alike and a repeated
    // request can be matched against it.
    m_cProject.m_nProjectID = request.nProjectID;
    m_cProject.m_nRemoteVersion = request.nVersion;
    m_aRequestDocument = request.aDocumentID;
    (void)AddLogText(CollabText("► Press button 2 to accept paint session! ◄"));
    m_nState = kRequestReceived;
    Announce();
    return kErrNone;
}

int CCollabManager::ReceivedEnd(CCollabContact* sender)
{
    // Only the friend of the session ends it.
    if (!sender || m_nSessionID == 0 || sender->m_nID != m_nSessionID) {
        (void)AddLogText(CollabText("An end of a paint session from another contact was ignored."));
        return kErrNone;
    }
    // Notify is 0 because the friend ended the session itself and needs no kEnd in return.
    return CreatePaintSession(sender, 0, 0);
}

// With start set, it accepts a waiting request or sends one of our own; with start 0, it ends the
// session and returns to kIdle. Notify matters only when ending.
int CCollabManager::CreatePaintSession(CCollabContact* contact, int start, int notify)
{
    if (start) {
        if (!contact) {
            m_nState = kIdle;
            m_nSessionID = 0;
            m_cProject.Reset();
            return AddLogText(CollabText("Unknown contact."));
        }
        // Starting again while a request is out or painting is under way changes nothing, so a
        // repeated click does no harm.
        if (m_nState == kRequestSent || Collaborating())
            return kErrNone;
        m_nSessionID = contact->m_nID;
        return m_nState == kRequestReceived ? AcceptRequest(*contact) : SendPaintRequest(*contact);
    }
    // Has to come before m_nSessionID is cleared, as that id finds the receiver. If the contact is
    // gone, SendTo gets null and the ending goes on.
    if (notify)
        (void)SendTo(m_nSessionID ? ContactBySessionID(m_nSessionID) : nullptr, kEnd);
    StopSharedLayers();
    m_nState = kIdle;
    m_nSessionID = 0;
    m_cProject.Reset();
    m_nRetries = 0;
    // Names the contact passed in, since m_nSessionID is already 0. Announce would lose whose
    // session ended.
    const SPaintSessionState ended{contact ? contact->m_nID : 0, kIdle};
    (void)SetUIData(kDataPaintSession, &ended, sizeof ended);
    return kErrNone;
}

// The caller has already set m_nSessionID; both failures set it back to 0. Each new request gets a
// new project id, while repeats keep it.
int CCollabManager::SendPaintRequest(CCollabContact& contact)
{
    m_nRetries = 0;
    m_cProject.m_nProjectID = NewProjectID();
    // The offered painting's identifier, made the first time it is offered.
    if (const int rc = m_pDocuments->OfferedID(m_aRequestDocument)) {
        m_nSessionID = 0;
        return rc;
    }
    if (const int rc = SendTo(&contact, kPaintRequest, Request().Payload())) {
        m_nSessionID = 0;
        return rc;
    }
    // Time and state are set only after the request went out, so RetryPaintRequest does not repeat
    // one that was never sent.
    m_nRequestMicros = Now();
    m_nState = kRequestSent;
    (void)AddLogText(CollabText("Requesting Paint session."));
    Announce();
    return kErrNone;
}

// Meant to be called again and again; it does nothing until kRetryMicros have passed since the
// last request.
int CCollabManager::RetryPaintRequest()
{
    if (m_nState != kRequestSent || Now() - m_nRequestMicros < kRetryMicros)
        return kErrNone;
    CCollabContact* contact = ContactBySessionID(m_nSessionID);
    // The count rises before it is compared, so the first request is followed by kRetries repeats.
    // If kRetries were 3, the third repeat is sent and the fourth call that falls due ends the
    // session.
    if (!contact || ++m_nRetries > kRetries)
        return CreatePaintSession(contact, 0, 1);
    m_nRequestMicros = Now();
    return SendTo(contact, kPaintRequest, Request().Payload());
}

// From kIdle a link is made first, and the paint request follows when the link is ready. In any
// other state the link step is skipped and CreatePaintSession decides, which also accepts a
// waiting request.
int CCollabManager::InviteFriend(int32_t id)
{
    CCollabContact* contact = id != CCollabContact::kOwnUserID ? ContactBySessionID(id) : nullptr;
    if (!m_fConnected || !contact)
        return kErrNone;
    if (m_nState != kIdle)
        return CreatePaintSession(contact, 1, 1);
    if (const int rc = contact->m_cLinks.ICECreateInstance(eICEPaintConnection, *contact)) {
        (void)AddLogText(CollabText("No paint link can be made with: ") + contact->m_sName);
        return rc;
    }
    return InitializeICESystem(id);
}

int CCollabManager::InitializeICESystem(int32_t id)
{
    if (m_nState != kIdle)
        return AddLogText(CollabText("Cant start ICE/TURN negotiation. Already doing something else."));
    CCollabContact* contact = ContactBySessionID(id);
    if (!contact) {
        m_nSessionID = 0;
        return AddLogText(CollabText("Unknown contact."));
    }
    // State and id are set before the link is initialized, so ReceivedSDP turns away paint offers
    // from other friends while this one is negotiated.
    m_nState = kLinkNegotiation;
    m_nSessionID = id;
    (void)AddLogText(CollabText("Started ICE/TURN negotiation with: ") + contact->m_sName);
    Announce();
    // The 1 marks the side that starts the link; ReceivedSDP passes 0 when it answers. The
    // friend's description comes back through ReceivedSDP.
    if (const int rc = contact->m_cLinks.InitializeSession(eICEPaintConnection, 1))
        return rc;
    std::string description;
    if (const int rc = contact->m_cLinks.CreateCandidates(eICEPaintConnection, description))
        return rc;
    return m_pClient->SendCandidateData(int(eICEPaintConnection), contact->m_sAddress, description);
}
