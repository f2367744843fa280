/*
 * Keeps a contact's chat history and drives its two peer links. Chat entries own their assets, are
 * searched from the newest back, and are turned into bar-separated log lines that ParseLogEntry
 * reads in the same field order as CreateLogEntry writes them. The link table starts empty:
 * ICECreateInstance fills a slot through the installed maker, and the other calls forward to that
 * link or give a fixed answer when the slot is empty. Heartbeat has to be called repeatedly to
 * keep both links going.
 */
#include "app/CCollabContact.h"
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "base/gCStream.h"
#include "raster/CImage.h"
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "raster/CRandom.h"

namespace {

// One record in sixteen shows the other default picture.
constexpr uint32_t kAltAvatarChoices = 16;

} // namespace

// The seed is read before it is raised, so the first record gets 0, which is kOwnUserID. The
// user's own record must therefore be made before any friend's.
CCollabContact::CCollabContact() : m_nID(s_nSessionSeed++)
{
    CRandom random;
    random.Randomize();
    // Scales the 16-bit value to 0..15: 4095 * 16 >> 16 is 0, while 4096 * 16 >> 16 is 1. Only
    // 4096 of the 65536 values give kind 1.
    m_nKind = (random.GetUint16() * kAltAvatarChoices) >> 16 == 0 ? 1 : 0;
}

// The destructor and moves are defined here, where CImage and CCollabAsset are complete types. A
// move carries the id along and takes no new one from the seed.
CCollabContact::~CCollabContact() = default;
CCollabContact::CCollabContact(CCollabContact&&) noexcept = default;
CCollabContact& CCollabContact::operator=(CCollabContact&&) noexcept = default;

void CCollabContact::SetIcon(std::unique_ptr<CImage> icon)
{
    m_pAvatar = std::move(icon);
}

void CCollabContact::ResetDetails()
{
    m_sDetails = gCString();
    m_pAvatar.reset();
}

CCollabAsset* CCollabContact::FindChatFileID(uint32_t transferID) const
{
    // The asset pointer is tested because DeleteAsset leaves asset entries without one. An asset
    // read from the log has transfer id 0 until one is set, so a search for 0 can find it. The
    // entry keeps ownership of the result.
    for (auto entry = m_aHistory.rbegin(); entry != m_aHistory.rend(); ++entry)
        if (entry->m_nType == CChatEntry::kAsset && entry->m_pAsset && entry->m_pAsset->m_nTransferID == transferID)
            return entry->m_pAsset.get();
    return nullptr;
}

CCollabAsset* CCollabContact::FindChatAssetID(uint32_t assetID) const
{
    for (auto entry = m_aHistory.rbegin(); entry != m_aHistory.rend(); ++entry)
        if (entry->m_nType == CChatEntry::kAsset && entry->m_pAsset && uint32_t(entry->m_pAsset->m_nAssetID) == assetID)
            return entry->m_pAsset.get();
    return nullptr;
}

int CCollabContact::DeleteAsset(const CCollabAsset* asset)
{
    if (!asset)
        return kErrNone;
    for (auto entry = m_aHistory.rbegin(); entry != m_aHistory.rend(); ++entry)
        if (entry->m_nType == CChatEntry::kAsset && entry->m_pAsset.get() == asset) {
            // The caller's pointer dangles from here on. The search can stop, as only one entry
            // can own an asset.
            entry->SetChatAsset(nullptr);
            break;
        }
    return kErrNone;
}

// --- Chat entries ------------------------------------------------------------------------

CCollabContact::CChatEntry::CChatEntry(int64_t time, const gCString& text, int32_t outgoing, int32_t type)
    : m_sText(text), m_nTime(time), m_fOutgoing(outgoing ? 1 : 0), m_nType(type), m_nID(++s_nSessionIDSeed)
{
}

// Moving keeps the entry's number, so entries can shift within the history without being
// renumbered.
CCollabContact::CChatEntry::CChatEntry(CChatEntry&&) noexcept = default;
CCollabContact::CChatEntry& CCollabContact::CChatEntry::operator=(CChatEntry&&) noexcept = default;
CCollabContact::CChatEntry::~CChatEntry() = default;

void CCollabContact::CChatEntry::SetChatAsset(std::unique_ptr<CCollabAsset> asset)
{
    // The entry's type is left alone. An asset given to an entry that is not of type kAsset is
    // neither found by the searches nor written to the log.
    m_pAsset = std::move(asset);
}

gCString CCollabContact::CChatEntry::CreateLogEntry() const
{
    // After the time, an outgoing text "Hi" gives "|1|0|0|Hi", and a received colour asset with a
    // 64 by 32 preview and the text "X" gives "|0|1|0|colr|64, 32|X".
    const gCString bar = TextOf(u"|");
    gCString line = gCString::GetHexShort((unsigned long long)(m_nTime));
    line = line + bar + TextOf(m_fOutgoing ? u"1" : u"0") + bar;
    line += m_nType;
    line = line + bar + TextOf(m_fReserved ? u"1" : u"0") + bar;
    if (m_nType == kAsset && m_pAsset) {
        line = line + CCollabAsset::KindText(m_pAsset->m_nType) + bar;
        line += m_pAsset->m_nPreviewWidth;
        line = line + TextOf(u", ");
        line += m_pAsset->m_nPreviewHeight;
        line = line + bar;
    } else if (m_nType == kAsset) {
        // An asset entry whose asset is gone keeps empty asset fields, so
        // that the line reads back as the same entry.
        line = line + bar + bar;
    }
    // The text comes last with no bar after it, so bars inside the text survive reading back.
    return line + m_sText;
}

int CCollabContact::CChatEntry::WriteLogEntry(gCStream& stream) const
{
    return stream.WriteString(CreateLogEntry(), 0);
}

namespace {

// The field from `at` to the next "|", moving `at` past the bar; false
// when there is no bar.
bool NextField(const gCString& line, int64_t& at, gCString& field)
{
    // Two bars in a row give an empty field, which still counts as found. Without a bar, both `at`
    // and `field` keep their values.
    const int64_t bar = line.FindOneOfFrom(at, TextOf(u"|"));
    if (bar < 0)
        return false;
    field = line.GetMid(at, bar - at);
    at = bar + 1;
    return true;
}

uint32_t KindOfText(const gCString& text)
{
    // Reverses KindText: "colr" becomes 0x636F6C72. Text of any other length gives 0.
    if (text.Length() != 4)
        return 0;
    const uint16_t* units = text.Units();
    return (uint32_t(units[0]) << 24) | (uint32_t(units[1]) << 16) | (uint32_t(units[2]) << 8) | uint32_t(units[3]);
}

} // namespace

int CCollabContact::CChatEntry::ParseLogEntry(const gCString& line)
{
    int64_t at = 0;
    gCString field;
    // Tests for an empty line before looking at its first unit. A line without a time is refused
    // before any field changes.
    if (line.IsEmpty() || line.Units()[0] == u'|' || !NextField(line, at, field))
        return kErrBadParam;
    m_nTime = field.Int64();
    if (!NextField(line, at, field))
        return kErrBadParam;
    m_fOutgoing = field.Int32() == 1 ? 1 : 0;
    if (!NextField(line, at, field))
        return kErrBadParam;
    // The type is not checked against the known ones; whatever is not kAsset is read as a line
    // without asset fields.
    m_nType = field.Int32();
    if (!NextField(line, at, field))
        return kErrBadParam;
    m_fReserved = field.Int32() == 1 ? 1 : 0;
    if (m_nType != kAsset) {
        m_sText = line.GetMid(at, line.Length() - at);
        return kErrNone;
    }
    gCString kind, size;
    // Both asset fields must be there before the text or the asset is touched, so a line cut short
    // here leaves those two as they were.
    if (!NextField(line, at, kind) || !NextField(line, at, size))
        return kErrBadParam;
    m_sText = line.GetMid(at, line.Length() - at);
    // Two empty fields are what CreateLogEntry writes for an asset entry whose asset is gone.
    if (kind.IsEmpty() && size.IsEmpty()) {
        SetChatAsset(nullptr);
        return kErrNone;
    }
    // The new record takes a fresh asset id, because the log line holds none; ids from an earlier
    // run do not carry over.
    auto asset = std::make_unique<CCollabAsset>();
    asset->m_nType = KindOfText(kind);
    const gCPoint preview = size.Point();
    asset->m_nPreviewWidth = preview.x;
    asset->m_nPreviewHeight = preview.y;
    // The direction is not stored twice: an asset counts as received exactly when its entry is not
    // outgoing.
    asset->m_fReceived = m_fOutgoing ? 0 : 1;
    SetChatAsset(std::move(asset));
    return kErrNone;
}

// --- Links ---------------------------------------------------------------------------------

int CCollabLinkSlots::ICECreateInstance(EICEConnectionType type, CCollabContact& contact)
{
    if (!ValidType(type))
        return kErrBadParam;
    // A reference to the slot itself, so the maker's link is stored in the table at once.
    std::unique_ptr<CCollabLink>& link = m_apLinks[type];
    if (!link) {
        const CCollabLink::Maker maker = CCollabLink::GetMaker();
        // When the maker returns null the slot stays empty, and a later call tries again.
        if (!maker || !(link = maker(type)))
            return kErrCreateObject;
    } else if (link->ConnectionEstablished()) {
        return kErrNone;
    }
    // Reached by a new link and by an existing one that is not established. If Create fails the
    // link stays in its slot, so the next call sets up the same object again.
    return link->Create(contact);
}

int CCollabLinkSlots::InitializeSession(EICEConnectionType type, int role)
{
    // Link gives null for a type out of range as well as for an empty slot, so one test covers
    // both.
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
    // The message is passed on by reference, so without a link the caller still owns it.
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
    // Pointers obtained from Link dangle after this. A second call finds empty slots and does
    // nothing.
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
    // Set first, so that a missing file link reads as no known transfer.
    state = -1;
    progress = 0;
    const CCollabLink* link = Link(eICEFileConnection);
    if (!link)
        return kErrNone;
    progress = link->FileProgressByID(transferID, received);
    // Progress 0.5 gives state 1, and only exactly 1.0 gives 2. A negative value leaves the state
    // at -1 and is itself passed out as the progress.
    if (progress >= 0)
        state = progress == 1.0f ? 2 : 1;
    return kErrNone;
}

int CCollabLinkSlots::SendFile(const std::string& path, uint32_t type, uint32_t& id)
{
    CCollabLink* link = Link(eICEFileConnection);
    // Files go over the file link whatever `type` is, as it describes the file and not the
    // connection. Without a link `id` is left unset.
    return link ? link->SendFile(path, type, id) : int(kErrBadParam);
}

int CCollabLinkSlots::SendAnnouncedFile(const std::string& path, uint32_t type,
                                        const std::vector<uint8_t>& announcement, uint32_t& id)
{
    CCollabLink* link = Link(eICEFileConnection);
    return link ? link->SendAnnouncedFile(path, type, announcement, id) : int(kErrBadParam);
}

int CCollabLinkSlots::StopTransfer(uint32_t transferID, int received)
{
    CCollabLink* link = Link(eICEFileConnection);
    return link ? link->StopTransfer(transferID, received) : int(kErrBadParam);
}

int CCollabLinkSlots::Heartbeat(int32_t sessionID)
{
    constexpr int kTransferGaveUp = 4;
    for (std::unique_ptr<CCollabLink>& link : m_apLinks) {
        if (!link)
            continue;
        const int rc = link->Heartbeat();
        // A transfer that gave up does not stop the loop, so the other link still gets its
        // heartbeat. Any other code returns at once, and a failing paint link then keeps the file
        // link from its turn in this round.
        if (rc == kTransferGaveUp)
            (void)gCCmdTarget::SetUIData(kDataLinkGaveUp, &sessionID, sizeof sessionID);
        else if (rc)
            return rc;
    }
    return kErrNone;
}
