#include "app/CCollabContact.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "raster/CRandom.h"

namespace {

// One record in sixteen shows the other default picture.
constexpr uint32_t kAltAvatarChoices = 16;

} // namespace

CCollabContact::CCollabContact() : m_nID(s_nSessionSeed++)
{
    CRandom random;
    random.Randomize();
    m_nKind = (random.GetUint16() * kAltAvatarChoices) >> 16 == 0 ? 1 : 0;
}

CCollabContact::CChatEntry::CChatEntry(int64_t time, const gCString& text, int32_t sentByLocalUser, int32_t kind)
    : m_sText(text), m_nTime(time), m_fSentByLocalUser(sentByLocalUser ? 1 : 0), m_nKind(kind),
      m_nID(++s_nSessionIDSeed)
{
}

gCString CCollabContact::CChatEntry::CreateLogEntry() const
{
    const gCString bar = TextOf(u"|");
    gCString line = gCString::GetHexShort((unsigned long long)(m_nTime));
    line = line + bar + TextOf(m_fSentByLocalUser ? u"1" : u"0") + bar;
    line += m_nKind;
    return line + bar + TextOf(m_nFlag ? u"1" : u"0") + bar + m_sText;
}

void CCollabContact::ResetDetails()
{
    m_sDetails = gCString();
}

// --- Links ---------------------------------------------------------------------------------

int CCollabLinkSlots::ICECreateInstance(EICEConnectionType type, CCollabContact& contact)
{
    if (!ValidType(type))
        return kErrBadParam;
    std::unique_ptr<CCollabLink>& link = m_apLinks[type];
    if (!link) {
        const CCollabLink::Maker maker = CCollabLink::GetMaker();
        if (!maker || !(link = maker(type)))
            return kErrCreateObject;
    } else if (link->ConnectionEstablished()) {
        return kErrNone;
    }
    return link->Create(contact);
}

int CCollabLinkSlots::InitializeSession(EICEConnectionType type, int role)
{
    CCollabLink* link = Link(type);
    if (!link)
        return kErrBadParam;
    (void)link->InitializeSession(role);
    return kErrNone;
}

int CCollabLinkSlots::CreateCandidates(EICEConnectionType type, std::string& description)
{
    CCollabLink* link = Link(type);
    return link ? link->CreateCandidates(description) : int(kErrBadParam);
}

int CCollabLinkSlots::ReceivedSDP(EICEConnectionType type, const gCString& description)
{
    CCollabLink* link = Link(type);
    return link ? link->ReceivedSDP(description) : int(kErrBadParam);
}

int CCollabLinkSlots::StartNegotiation(EICEConnectionType type)
{
    CCollabLink* link = Link(type);
    return link ? link->StartNegotiation() : int(kErrBadParam);
}

int CCollabLinkSlots::NetSend(EICEConnectionType type, std::unique_ptr<gCMemFile>& message)
{
    CCollabLink* link = Link(type);
    return link ? link->NetSend(message) : int(kErrBadParam);
}

int CCollabLinkSlots::ConnectionEstablished(EICEConnectionType type) const
{
    const CCollabLink* link = Link(type);
    return link ? link->ConnectionEstablished() : 0;
}

int CCollabLinkSlots::ICEDisconnect(EICEConnectionType type)
{
    if (CCollabLink* link = Link(type))
        link->Shutdown();
    return kErrNone;
}

int CCollabLinkSlots::ICEDisconnectAll()
{
    (void)ICEDisconnect(eICEPaintConnection);
    return ICEDisconnect(eICEFileConnection);
}

void CCollabLinkSlots::ShutdownICE()
{
    for (std::unique_ptr<CCollabLink>& link : m_apLinks)
        link.reset();
}

int CCollabLinkSlots::ICEConnectionIsRelayed(EICEConnectionType type) const
{
    const CCollabLink* link = Link(type);
    return link ? link->IsRelayed() : 0;
}

int CCollabLinkSlots::PaintConnectionDataLinkStatus() const
{
    const CCollabLink* link = Link(eICEPaintConnection);
    return link ? link->DataLinkStatus() : 0;
}

int CCollabLinkSlots::AssetProgress(uint32_t transferID, int received, int32_t& state, float& progress) const
{
    state = -1;
    progress = 0;
    const CCollabLink* link = Link(eICEFileConnection);
    if (!link)
        return kErrNone;
    progress = link->FileProgressByID(transferID, received);
    if (progress >= 0)
        state = progress == 1.0f ? 2 : 1;
    return kErrNone;
}

int CCollabLinkSlots::Heartbeat(int32_t sessionID)
{
    constexpr int kTransferGaveUp = 4;
    for (std::unique_ptr<CCollabLink>& link : m_apLinks) {
        if (!link)
            continue;
        const int rc = link->Heartbeat();
        if (rc == kTransferGaveUp)
            (void)gCCmdTarget::SetUIData(kDataLinkGaveUp, &sessionID, sizeof sessionID);
        else if (rc)
            return rc;
    }
    return kErrNone;
}
