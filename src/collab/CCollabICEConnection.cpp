/*
 * Runs one peer-to-peer link to a contact over libnice and carries the datagrams of its transfer
 * object. Create comes first, then InitializeSession, which waits for the candidates that
 * CreateCandidates writes out; the peer's text must be read before StartNegotiation. The link is
 * up when StateChanged sees READY, and until then outgoing data is dropped. Agent callbacks come
 * on the ICE worker, while Heartbeat belongs to the thread that owns the link. Shutdown undoes it
 * all, after which Create can start afresh.
 */
#include "collab/CCollabICEConnection.h"
#include "app/CCollabContact.h"
#include "base/CTimer.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "collab/CCollabFlow.h"
#include "collab/CCollabICE.h"
#include "collab/CCollabICETCP.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabMessage.h"
#include <agent.h>
#include <cerrno>
#include <glib/gstdio.h>
#include <thread>

using CCollabMessage::Type;

namespace {

// Indexed by libnice's candidate type, so the order must follow its enum: host 0, server reflexive
// 1, peer reflexive 2, relayed 3.
constexpr const char* kTypeNames[] = {"host", "srflx", "prflx", "relay"};

NiceCandidateType TypeOfName(const std::string& name)
{
    return name == "srflx" ? NICE_CANDIDATE_TYPE_SERVER_REFLEXIVE
           : name == "relay" ? NICE_CANDIDATE_TYPE_RELAYED
                             : NICE_CANDIDATE_TYPE_HOST;
}

CCollabCandidateText::SCandidate TextOf(const NiceCandidate& candidate)
{
    char address[NICE_ADDRESS_STRING_LEN] = {};
    nice_address_to_string(&candidate.addr, address);
    return {candidate.foundation, candidate.component_id, candidate.priority, address,
            uint16_t(nice_address_get_port(&candidate.addr)), kTypeNames[candidate.type & 3]};
}

} // namespace

CCollabICEConnection::CCollabICEConnection(EICEConnectionType kind, CCollabICE& ice, Sink sink)
    : m_eKind(kind), m_rICE(ice), m_fnSink(std::move(sink)), m_pTransfer(std::make_unique<CCollabICETCP>(kind, *this))
{
}

CCollabICEConnection::~CCollabICEConnection()
{
    Shutdown();
}

int CCollabICEConnection::Create(CCollabContact& contact)
{
    return CreateFor(contact.m_nID);
}

// Builds the agent in one job on the worker. The agent's callbacks run on that thread too, so none
// can come in before the job is done and m_pAgent is set.
int CCollabICEConnection::CreateFor(int32_t contactID)
{
    // A link that is still up is ended first. This also clears the peer's description, so
    // ReceivedText has to come after this call.
    Shutdown();
    if (!m_rICE.Initialized())
        return kErrBadParam;
    const SICESettings& settings = m_rICE.Settings();
    m_nContact = contactID;
    if (m_eKind == eICEFileConnection)
        (void)g_mkdir_with_parents(settings.sReceiveFolder.c_str(), 0700);
    m_pTransfer->Init(contactID, settings.sReceiveFolder);
    int rc = kErrNone;
    m_rICE.RunOnWorker([&] {
        NiceAgent* agent = nice_agent_new(m_rICE.Context(), NICE_COMPATIBILITY_RFC5245);
        // ICE over TCP is off, as CreateCandidates and StartNegotiation deal in UDP candidates
        // only.
        g_object_set(agent, "ice-tcp", FALSE, "upnp", FALSE, "force-relay", gboolean(settings.fRelayOnly), nullptr);
        std::string host;
        uint16_t port = 0;
        SICESettings::SplitServer(settings.sStunServer, host, port);
        const std::string stun = SICESettings::Resolve(host);
        // A name that does not resolve is left out and gathering goes on without that server; the
        // same holds for the relay below.
        if (!stun.empty())
            g_object_set(agent, "stun-server", stun.c_str(), "stun-server-port", guint(port), nullptr);
        // Text that is no address is skipped. If none is added, the agent takes the machine's own
        // addresses.
        for (const std::string& local : settings.aLocalAddresses) {
            NiceAddress address;
            if (nice_address_set_from_string(&address, local.c_str()))
                nice_agent_add_local_address(agent, &address);
        }
        // The relay settings need the stream's number, so the stream comes first. The handlers are
        // attached before gathering starts, so that no event is missed.
        m_nStream = nice_agent_add_stream(agent, 1);
        SICESettings::SplitServer(settings.sTurnServer, host, port);
        const std::string turn = SICESettings::Resolve(host);
        if (!turn.empty())
            nice_agent_set_relay_info(agent, m_nStream, 1, turn.c_str(), port, settings.sTurnUser.c_str(),
                                      settings.sTurnPassword.c_str(), NICE_RELAY_TYPE_TURN_UDP);
        g_signal_connect(agent, "candidate-gathering-done",
                         G_CALLBACK(+[](NiceAgent*, guint, gpointer self) {
                             static_cast<CCollabICEConnection*>(self)->GatheringDone();
                         }),
                         this);
        g_signal_connect(agent, "component-state-changed",
                         G_CALLBACK(+[](NiceAgent*, guint, guint, guint state, gpointer self) {
                             static_cast<CCollabICEConnection*>(self)->StateChanged(state);
                         }),
                         this);
        nice_agent_attach_recv(
            agent, m_nStream, 1, m_rICE.Context(),
            [](NiceAgent*, guint, guint, guint length, gchar* data, gpointer self) {
                static_cast<CCollabICEConnection*>(self)->Received(reinterpret_cast<const uint8_t*>(data), length);
            },
            this);
        m_pAgent = agent;
        if (!nice_agent_gather_candidates(agent, m_nStream))
            rc = kErrNetworkNonFatal;
    });
    if (rc)
        Shutdown();
    return rc;
}

// Role 0 is the controlled side and any other value the controlling one, which on a paint link
// also queues ICE+ once the link is up.
int CCollabICEConnection::InitializeSession(int role)
{
    if (!m_pAgent)
        return kErrNetworkNonFatal;
    const uint64_t start = CTimer::MilliSeconds();
    // Not for the worker thread: the gathering callback runs there and could not come while this
    // sleeps. After kErrBusy gathering goes on, so the call can be repeated.
    while (!m_fGathered) {
        if (CTimer::MilliSeconds() - start > kGatherWaitMs)
            return kErrBusy;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    m_fControlling = role != 0;
    g_object_set(m_pAgent, "controlling-mode", gboolean(m_fControlling), nullptr);
    return kErrNone;
}

// Needs InitializeSession first, or the list may hold only the candidates found so far.
int CCollabICEConnection::CreateCandidates(std::string& description)
{
    if (!m_pAgent)
        return kErrGeneric;
    CCollabCandidateText::SDescription own;
    gchar *fragment = nullptr, *password = nullptr;
    if (!nice_agent_get_local_credentials(m_pAgent, m_nStream, &fragment, &password))
        return kErrGeneric;
    own.sFragment = fragment;
    own.sPassword = password;
    g_free(fragment);
    g_free(password);
    if (NiceCandidate* fallback = nice_agent_get_default_local_candidate(m_pAgent, m_nStream, 1)) {
        const CCollabCandidateText::SCandidate text = TextOf(*fallback);
        own.sDefaultAddress = text.sAddress;
        own.nDefaultPort = text.nPort;
        nice_candidate_free(fallback);
    }
    GSList* candidates = nice_agent_get_local_candidates(m_pAgent, m_nStream, 1);
    for (GSList* item = candidates; item; item = item->next) {
        const auto* candidate = static_cast<const NiceCandidate*>(item->data);
        if (candidate->transport == NICE_CANDIDATE_TRANSPORT_UDP &&
            own.aCandidates.size() < CCollabCandidateText::kMaxCandidates)
            own.aCandidates.push_back(TextOf(*candidate));
    }
    // The agent hands out copies, so the list and its candidates are freed here.
    g_slist_free_full(candidates, reinterpret_cast<GDestroyNotify>(nice_candidate_free));
    description = CCollabCandidateText::Write(own);
    return kErrNone;
}

int CCollabICEConnection::ReceivedSDP(const gCString& description)
{
    return ReceivedText(description.Utf8());
}

// Only keeps the description; the agent learns of it in StartNegotiation.
int CCollabICEConnection::ReceivedText(const std::string& description)
{
    std::string error;
    const int rc = CCollabCandidateText::Read(description, m_sRemote, error);
    if (rc)
        QueueLocalLog(error);
    return rc;
}

int CCollabICEConnection::StartNegotiation()
{
    if (!m_pAgent)
        return kErrBadParam;
    if (m_sRemote.aCandidates.empty())
        return kErrBadParam;
    // The credentials go in first, as the checks that the candidates start are made with them.
    if (!nice_agent_set_remote_credentials(m_pAgent, m_nStream, m_sRemote.sFragment.c_str(),
                                           m_sRemote.sPassword.c_str()))
        return kErrNetworkNonFatal;
    GSList* list = nullptr;
    for (const auto& text : m_sRemote.aCandidates) {
        NiceCandidate* candidate = nice_candidate_new(TypeOfName(text.sType));
        candidate->stream_id = m_nStream;
        candidate->component_id = text.nComponent;
        candidate->transport = NICE_CANDIDATE_TRANSPORT_UDP;
        candidate->priority = text.nPriority;
        g_strlcpy(candidate->foundation, text.sFoundation.c_str(), NICE_CANDIDATE_MAX_FOUNDATION);
        // A candidate whose address cannot be parsed is dropped alone and the others go on.
        if (!nice_address_set_from_string(&candidate->addr, text.sAddress.c_str())) {
            nice_candidate_free(candidate);
            continue;
        }
        nice_address_set_port(&candidate->addr, text.nPort);
        list = g_slist_append(list, candidate);
    }
    // The agent makes its own copies, so the list is freed whatever the result. If every candidate
    // was dropped, nothing is added and the call fails.
    const int added = nice_agent_set_remote_candidates(m_pAgent, m_nStream, 1, list);
    g_slist_free_full(list, reinterpret_cast<GDestroyNotify>(nice_candidate_free));
    return added > 0 ? kErrNone : kErrNetworkNonFatal;
}

// Runs on the worker. READY counts once per link, as the state can come again. A FAILED after it
// is ignored here; on a paint link, Watch notices the silence instead.
void CCollabICEConnection::StateChanged(unsigned state)
{
    if (state == NICE_COMPONENT_STATE_READY && !m_fEstablished) {
        // The flag is set before the transfer is told, because NetSendChunk drops data without it.
        // The clock starts now, so that Watch does not count the time before the link was up.
        m_fEstablished = true;
        m_nLastReceived = CTimer::MilliSeconds();
        m_pTransfer->ICENegotiationComplete();
        UpdateRelayed();
        // The side that offered the paint link now asks to paint.
        if (m_eKind == eICEPaintConnection && m_fControlling)
            QueueLocal(Type("ICE+"));
    } else if (state == NICE_COMPONENT_STATE_FAILED && !m_fEstablished) {
        QueueLocalLog("ICE negotiation failed");
        QueueLocal(Type("xpnt"));
    }
}

// Looks at this side's end of the chosen pair only: a relay on the peer's side alone gives 0.
// Without a pair nothing is changed or queued.
void CCollabICEConnection::UpdateRelayed()
{
    NiceCandidate *local = nullptr, *remote = nullptr;
    if (!nice_agent_get_selected_pair(m_pAgent, m_nStream, 1, &local, &remote) || !local)
        return;
    m_fRelayed = local->type == NICE_CANDIDATE_TYPE_RELAYED ? 1 : 0;
    QueueLocal(Type("rely"));
}

// Called on the worker from StateChanged and on the heartbeat's thread from Watch, so the sink has
// to take calls from both.
void CCollabICEConnection::QueueLocal(uint32_t type)
{
    auto message = std::make_unique<CCollabIncoming>();
    message->nType = type;
    message->nContact = m_nContact;
    Deliver(std::move(message));
}

void CCollabICEConnection::QueueLocalLog(const std::string& line)
{
    m_rICE.Log(line);
}

void CCollabICEConnection::Deliver(std::unique_ptr<CCollabIncoming> message)
{
    if (m_fnSink)
        m_fnSink(std::move(message));
}

void CCollabICEConnection::Received(const uint8_t* data, size_t length)
{
    // A datagram this short is no sign of life either: the silence clock and the ping count stay
    // as they are.
    if (length < 4)
        return;
    m_nLastReceived = CTimer::MilliSeconds();
    m_nMissedPings = 0;
    (void)m_pTransfer->RXData(data, length);
}

// With pace set, a chunk waits out the time the last paced one took up: after 750 bytes at a delay
// of 2000 that is 750 * 2000 / 1500 = 1000 microseconds, counted from that chunk's start.
int CCollabICEConnection::NetSendChunk(const uint8_t* data, size_t length, bool pace)
{
    if (!m_fEstablished)
        return kErrNone;
    if (length < 3 || length > 1500)
        return kErrBadParam;
    // Held through the wait as well, so a chunk from another thread, paced or not, stays behind
    // the one that is waiting.
    std::lock_guard send(m_mtxSend);
    if (pace) {
        // The previous datagram's share of the time 1500 bytes take.
        const uint64_t wait = uint64_t(uint32_t(m_nLastSendSize * CCollabFlow::CFlowDelay::Get())) / 1500;
        while (CTimer::MicroSeconds() - m_nLastSendStart < wait)
            std::this_thread::sleep_for(std::chrono::microseconds(wait - (CTimer::MicroSeconds() - m_nLastSendStart)));
        // Only paced chunks are remembered; an unpaced one does not delay the next.
        m_nLastSendSize = length;
        m_nLastSendStart = CTimer::MicroSeconds();
    }
    const int sent = nice_agent_send(m_pAgent, m_nStream, 1, guint(length), reinterpret_cast<const gchar*>(data));
    if (sent >= 0)
        return kErrNone;
    return errno == EWOULDBLOCK || errno == EAGAIN ? kErrHandled : kErrNetworkNonFatal;
}

int CCollabICEConnection::NetSend(std::unique_ptr<gCMemFile>& message)
{
    // The message is freed and kErrNone returned, so the caller is not told that it was dropped.
    if (!m_fEstablished) {
        message.reset();
        return kErrNone;
    }
    return m_pTransfer->NetSend(message);
}

int CCollabICEConnection::SendFile(const std::string& path, uint32_t type, uint32_t& id)
{
    return m_pTransfer->SendFile(path, type, id);
}

int CCollabICEConnection::SendAnnouncedFile(const std::string& path, uint32_t type,
                                            const std::vector<uint8_t>& announcement, uint32_t& id)
{
    return m_pTransfer->SendAnnouncedFile(path, type, announcement, id);
}

int CCollabICEConnection::StopTransfer(uint32_t transferID, int received)
{
    return m_pTransfer->StopTransfer(transferID, received);
}

float CCollabICEConnection::FileProgressByID(uint32_t transferID, int received) const
{
    return m_pTransfer->FileProgressByID(transferID, received);
}

int CCollabICEConnection::Heartbeat()
{
    if (m_fGaveUp) {
        // The send thread gave up; its "xpnt" is queued. The link ends here,
        // on the thread that owns it.
        Shutdown();
        m_fGaveUp = false;
        return kErrCancelled;
    }
    if (m_eKind == eICEPaintConnection && ++m_nBeats % kWatchBeats == 0)
        Watch();
    // Watch may just have shut the link down, so the agent is looked at again here.
    return m_pAgent ? m_pTransfer->Heartbeat() : kErrNone;
}

// Counts periods of kSilenceMs in which nothing came in. At kStallPings the link is marked stalled
// and at kDeadPings it ends; if that were 3, it would end after about three silent periods. A
// datagram sets the count back to 0, and the next Watch returns the status to kDataFlowing.
void CCollabICEConnection::Watch()
{
    const uint64_t silence = CTimer::MilliSeconds() - m_nLastReceived;
    if (silence >= kSilenceMs) {
        if (m_nStatus != kLinkDown && m_fEstablished) {
            // With data still queued no ping is added, yet the period counts as missed all the
            // same.
            if (m_pTransfer->OutQueueLength() == 0) {
                std::unique_ptr<gCMemFile> ping = CCollabMessage::New(Type("ping"));
                (void)m_pTransfer->NetSend(ping);
            }
            // Nothing came in, but the clock restarts so that the next miss needs another full
            // period.
            m_nLastReceived = CTimer::MilliSeconds();
            ++m_nMissedPings;
        }
    } else if (m_nMissedPings == 0 && m_nStatus != kDataFlowing && m_fEstablished) {
        m_nStatus = kDataFlowing;
    }
    if (m_nMissedPings >= kDeadPings && m_nStatus != kLinkDown) {
        QueueLocal(Type("xpnt"));
        Shutdown();
    } else if (m_nMissedPings >= kStallPings && m_nStatus != kStalled && m_nStatus != kLinkDown) {
        m_nStatus = kStalled;
    }
}

void CCollabICEConnection::Shutdown()
{
    // The send thread goes first: it is the only other user of the agent.
    m_pTransfer->Stop();
    if (m_pAgent)
        m_rICE.RunOnWorker([this] {
            // On the worker no other callback can be halfway through. Once the receiver and the
            // handlers are off, none can reach this object again, even if something else still
            // holds the agent.
            nice_agent_attach_recv(m_pAgent, m_nStream, 1, m_rICE.Context(), nullptr, nullptr);
            g_signal_handlers_disconnect_matched(m_pAgent, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
            g_object_unref(m_pAgent);
            m_pAgent = nullptr;
        });
    // Cleared after the worker's job, when no callback is left to set them again.
    m_fGathered = m_fEstablished = false;
    m_fRelayed = 0;
    m_nStatus = kLinkDown;
    m_nMissedPings = 0;
    m_sRemote = {};
}
