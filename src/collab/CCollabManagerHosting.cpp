// The paint session once a request is accepted: the accepting side answers
// "clab" (or "resm" when it still holds the painting), the asking side hosts
// and sends its painting ("prj0"), the joining side opens it and confirms
// ("prj1"). Every one of these messages counts only from the friend of the
// session while the session is at that step.
#include "app/CCollabContact.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabMessage.h"
#include "collab/CollabText.h"
#include "platform/PlatformBackend.h"
#include <algorithm>

using CCollabMessage::Type;

namespace {

constexpr uint32_t kJoin = Type("clab"), kResume = Type("resm"), kProject = Type("prj0"),
                   kProjectConfirmed = Type("prj1");
constexpr uint32_t kOtherVersionText = 3000000949u;
constexpr const char* kNoMatch = "The paint session doesn't match the ID.";
// Project id, chunk id and at least the painting's first bytes.
constexpr size_t kLeastProject = 12;

} // namespace

// Checks sender, session and step together. The test for a nonzero m_nSessionID matters because a
// contact whose m_nID is 0 would otherwise match when there is no session. A refusal is logged and
// reported as false, and the callers here turn that into kErrNone, so a stray or late message is
// dropped without counting as an error.
bool CCollabManager::FromSessionFriend(const CCollabContact* sender, uint32_t type,
                                       std::initializer_list<int32_t> states)
{
    const bool atStep = std::find(states.begin(), states.end(), m_nState) != states.end();
    if (sender && m_nSessionID != 0 && sender->m_nID == m_nSessionID && atStep)
        return true;
    (void)AddLogText(CollabText(CCollabMessage::TypeText(type) + ":  not from the paint session's friend; ignored."));
    return false;
}

// Reads the project id from the front of the payload and leaves the reader just behind it. The
// callers rely on that position for their next read, the document id or the chunk id, so this has
// to run once and before other reads. A payload too short for the id counts as a mismatch.
bool CCollabManager::ConfirmSessionID(CCollabMessage::CReader& reader, uint32_t type)
{
    uint32_t project = 0;
    if (reader.U32(project) && project == m_cProject.m_nProjectID)
        return true;
    (void)AddLogText(CollabText(CCollabMessage::TypeText(type) + ":  Paint or project session does not match."));
    return false;
}

void CCollabManager::ReportOtherVersion(const CCollabContact& sender)
{
    // A friend could send such requests over and over: the user hears of it
    // at most once a minute, and never through a box that stops the work.
    const int64_t now = platform::PlatformBackend::Get().Clock().MonotonicMicros();
    // A negative m_nNoticeMicros means that no notice has been given yet, so the first one passes
    // whatever the clock says. The time is renewed only when a notice goes out. Suppressed
    // requests therefore don't prolong the silence.
    if (m_nNoticeMicros >= 0 && now - m_nNoticeMicros < kNoticeMicros)
        return;
    m_nNoticeMicros = now;
    const CCollabPeerNotice notice{sender.m_nID, kErrBadParam, kOtherVersionText};
    (void)SetUIData(kDataPeerNotice, &notice, sizeof notice);
}

int CCollabManager::SharedPaintingClosed()
{
    // kRequestReceived is left out on purpose: the side that accepted with "clab" has no shared
    // painting until "prj0" arrives, so a missing canvas there doesn't mean that one was closed.
    const bool offered = m_nState == kRequestSent || m_nState == kHosting || m_nState == kJoined;
    if (m_nSessionID == 0 || !offered || SharedCanvas())
        return kErrNone;
    (void)AddLogText(CollabText("The shared painting was closed: the paint session ends."));
    return CreatePaintSession(ContactBySessionID(m_nSessionID), 0, 1);
}

int CCollabManager::AcceptRequest(CCollabContact& contact)
{
    // A result of 1 means that the painting is still available here. It decides both the answer
    // sent and the state: "resm" leads straight to kJoined, while "clab" leaves the state alone
    // until CreateProject() sets it. Since the send comes first, a failed send changes neither the
    // project nor the state.
    const bool resume = m_pDocuments->ResumeDocument(m_aRequestDocument) == 1;
    if (const int rc = SendTo(&contact, resume ? kResume : kJoin, Request().AnswerPayload()))
        return rc;
    (void)AddLogText(CollabText("Paint session established."));
    m_cProject.Init(false);
    if (!resume)
        return kErrNone; // the state stays until the host's painting arrives
    m_nState = kJoined;
    Announce();
    return kErrNone;
}

int CCollabManager::ReceivedAnswer(CCollabContact* sender, const CCollabIncoming& message)
{
    // Once the state has moved on to kHosting, a repeated answer fails this check and can't start
    // the painting a second time.
    if (message.aPayload.size() < 4 || !FromSessionFriend(sender, message.nType, {kRequestSent}))
        return kErrNone;
    CCollabMessage::CReader reader(message.aPayload);
    CCollabDocuments::ID document{};
    // The payload holds the project id followed by the document id. Unlike a wrong id in "prj0",
    // which is just ignored, a wrong or truncated one here ends the session.
    if (!ConfirmSessionID(reader, message.nType) || !reader.Bytes(document)) {
        (void)AddLogText(CollabText(kNoMatch));
        return CreatePaintSession(sender, 0, 1);
    }
    CCollabDocuments::ID active{};
    if (const int rc = m_pDocuments->ActiveID(active))
        return rc;
    // StartCollaborativePainting() writes out whichever painting is active. If the user has
    // switched to another one since asking, the session must end here, or the wrong painting would
    // be sent.
    if (active != document) {
        (void)AddLogText(CollabText(kNoMatch));
        return CreatePaintSession(sender, 0, 1);
    }
    // Set before the painting goes out, because the friend's "prj1" is accepted only in kHosting.
    m_nState = kHosting;
    Announce();
    (void)AddLogText(CollabText("Paint session established."));
    return StartCollaborativePainting(message.nType == kResume ? 1 : 0);
}

// The order matters. The friend's layer is added before WriteActive() so that the painting sent
// already contains it, and the painting is buffered before SendProjectInfo() reads it. On a resume
// the layer step is skipped, but the painting is still written and sent.
int CCollabManager::StartCollaborativePainting(int resume)
{
    m_cProject.Init(true);
    if (!resume)
        if (const int rc = AddFriendsLayer())
            return rc;
    std::vector<uint8_t> painting;
    if (const int rc = m_pDocuments->WriteActive(painting))
        return rc;
    m_cProject.Buffer(std::move(painting));
    if (const int rc = SendProjectInfo())
        return rc;
    return StartSharedLayers(resume);
}

// Serves both the first send and the repeats from ProjectHeartbeat(). The payload is the preamble
// followed by the pending painting, which ReceivedProject() reads in the same order. The time is
// noted before SendTo(), so an attempt that fails is noted too.
int CCollabManager::SendProjectInfo()
{
    std::vector<uint8_t> payload;
    m_cProject.WritePreamble(payload);
    payload.insert(payload.end(), m_cProject.Pending().begin(), m_cProject.Pending().end());
    m_cProject.Sent(platform::PlatformBackend::Get().Clock().MonotonicMicros());
    return SendTo(ContactBySessionID(m_nSessionID), kProject, payload);
}

int CCollabManager::ProjectHeartbeat()
{
    // Zero means nothing to do now, a positive value sends the painting again, and a negative one
    // gives up waiting and ends the session.
    const int due = m_cProject.Due(platform::PlatformBackend::Get().Clock().MonotonicMicros());
    if (due == 0)
        return kErrNone;
    if (due > 0)
        return SendProjectInfo();
    (void)AddLogText(CollabText("Paint session disconnected."));
    return CreatePaintSession(ContactBySessionID(m_nSessionID), 0, 1);
}

int CCollabManager::ReceivedProject(CCollabContact* sender, const CCollabIncoming& message)
{
    // kJoined is accepted besides kRequestReceived for two cases: a side that answered "resm" is
    // in that state already, and a repeated "prj0" can arrive after the painting was opened.
    if (message.aPayload.size() < kLeastProject || !FromSessionFriend(sender, kProject, {kRequestReceived, kJoined}))
        return kErrNone;
    CCollabMessage::CReader reader(message.aPayload);
    if (!ConfirmSessionID(reader, kProject))
        return kErrNone;
    if (const int rc = CreateProject(reader)) {
        // The host would wait for the confirmation in vain: it is told.
        (void)AddLogText(CollabText("The shared painting could not be opened."));
        (void)CreatePaintSession(sender, 0, 1);
        // A cancelled opening has ended the session like other failures, but it isn't passed on to
        // the caller as an error.
        return rc == kErrCancelled ? int(kErrNone) : rc;
    }
    // Written after CreateProject(), which has recorded the chunk by then. The host reads the
    // project id and then the chunk id from it.
    std::vector<uint8_t> preamble;
    m_cProject.WritePreamble(preamble);
    if (const int rc = SendTo(sender, kProjectConfirmed, preamble))
        return rc;
    (void)AddLogText(CollabText("Project successfully created."));
    return JoinSharedLayers();
}

int CCollabManager::CreateProject(CCollabMessage::CReader& reader)
{
    uint32_t chunk = 0;
    if (!reader.U32(chunk))
        return kErrFileReadWrite;
    // The painting of this chunk is here already: only confirmed again.
    if (m_cProject.HasPainting() && m_cProject.m_nChunkID == chunk)
        return kErrNone;
    // When the painting can be resumed, the bytes in the message are not used and the copy here is
    // kept. Otherwise the rest of the payload is opened as the shared painting.
    if (m_pDocuments->ResumeDocument(m_aRequestDocument) != 1) {
        // The state changes before the painting is opened. If OpenShared() fails, the caller ends
        // the session, so kJoined isn't left behind without a painting.
        m_nState = kJoined;
        Announce();
        if (const int rc = m_pDocuments->OpenShared(reader.Rest(), reader.Left(), m_aRequestDocument))
            return rc;
    }
    // Reached only when the painting is there. After a failed opening the chunk is not recorded as
    // received.
    m_cProject.Received(chunk);
    m_cProject.m_fCreated = 1;
    m_nState = kJoined;
    // What is handed over is the pointer itself, hence its address and the size of a pointer. It
    // points into m_cProject, not at a local value.
    const int32_t* created = &m_cProject.m_fCreated;
    (void)SetUIData(kDataProjectReceived, &created, sizeof created);
    return kErrNone;
}

int CCollabManager::ReceivedProjectConfirmed(CCollabContact* sender, const CCollabIncoming& message)
{
    if (!FromSessionFriend(sender, kProjectConfirmed, {kHosting}))
        return kErrNone;
    CCollabMessage::CReader reader(message.aPayload);
    if (!ConfirmSessionID(reader, kProjectConfirmed))
        return kErrNone;
    // A confirmation makes sense only while there is a painting to confirm. Without one the
    // session ends.
    if (!m_cProject.HasPainting()) {
        (void)AddLogText(CollabText(std::string("prj1:  ") + kNoMatch));
        return CreatePaintSession(sender, 0, 0);
    }
    uint32_t chunk = 0;
    if (!reader.U32(chunk))
        return kErrFileReadWrite;
    m_cProject.Confirmed(chunk);
    m_cProject.m_fCreated = 1;
    const int32_t* created = &m_cProject.m_fCreated;
    (void)SetUIData(kDataProjectReceived, &created, sizeof created);
    return AddLogText(CollabText("Project successfully created."));
}
