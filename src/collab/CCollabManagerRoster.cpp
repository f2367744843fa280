// The friends: the roster's friends as contacts, and the pending friends
// that asked or were asked for friendship.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabConnectionStatus.h"
#include "collab/CCollabContactList.h"
#include "collab/CCollabGLOOX.h"
#include "collab/CCollabManager.h"
#include "collab/CollabText.h"
#include <algorithm>
#include <ctime>

namespace {

// The subscription value that counts as friendship both ways. The session code holds its own
// constant of the same value, and the two must agree.
constexpr int kSubscriptionBoth = 8;

// The name a friend is shown by: the address's part before "@".
gCString NameOfAddress(const std::string& address)
{
    // "anna@host" gives "anna". Without an "@", find returns npos and substr keeps the whole
    // address.
    return CollabText(address.substr(0, address.find('@')));
}

// The id and the presence keep the defaults of CCollabContact. The subscription depends on the
// list: pending friends get 1 when we asked and 2 when they asked.
std::unique_ptr<CCollabContact> NewContact(const std::string& address, int subscription)
{
    auto contact = std::make_unique<CCollabContact>();
    contact->m_sAddress = address;
    contact->m_sName = NameOfAddress(address);
    contact->m_nSubscription = subscription;
    return contact;
}

} // namespace

// Trims a copy, so the caller's text stays as typed. The bare form is what ContactByAddress
// compares, which lets typed names match addresses from the roster.
std::string CCollabManager::FriendAddress(const gCString& name, const std::string& domain)
{
    gCString trimmed = name;
    TrimBlanks(trimmed);
    return CCollabGLOOX::BareAddress(CCollabGLOOX::AccountAddress(trimmed.Utf8(), domain));
}

// Compares addresses exactly. The pointer belongs to the list and is good only until that entry is
// erased; growth of the vector does not move the contact, since the list holds unique_ptrs.
CCollabContact* CCollabManager::ContactByAddress(const std::string& address, bool pending) const
{
    const auto& list = pending ? m_aPending : m_aContacts;
    // The own record (first of the list) is no friend.
    for (size_t i = pending ? 0 : 1; i < list.size(); ++i)
        if (list[i]->m_sAddress == address)
            return list[i].get();
    return nullptr;
}

// Only an empty address is reported as an error. The pending entry is made before the request is
// sent and stays when there is no connection, which is reported through XMPPLoginFailure instead.
int CCollabManager::AddFriend(const gCString& name, const std::string& message)
{
    const std::string address = FriendAddress(name, Server().sDomain);
    if (address.empty())
        return kErrBadParam;
    // Asking the same friend again adds no second entry, but the request below is still sent.
    if (!ContactByAddress(address, true)) {
        m_aPending.push_back(NewContact(address, 1));
        (void)SetUIData(kDataPendingChanged, nullptr, 0);
    }
    if (m_pClient->AddBuddy(address, message) == CCollabXMPPClient::kNotConnected)
        XMPPLoginFailure(CCollabConnectionStatus::kNoConnection);
    return kErrNone;
}

// The pointer comes back from outside and its entry may be gone by now, so it is compared with the
// pending entries before it is dereferenced. A key of 0 sends nothing. The entry stays pending
// until RemovePending is called for its address.
void CCollabManager::AnswerFriend(const CCollabContactQuery& answer)
{
    const bool pending = std::any_of(m_aPending.begin(), m_aPending.end(),
                                     [&](const auto& contact) { return contact.get() == answer.pContact; });
    if (answer.nKey != 0 && pending)
        m_pClient->AllowSubscriptionRequest(answer.pContact->m_sAddress, 1);
}

// Only asks the client to remove the friend; the contact itself leaves the list in
// RemoveBuddyFromList. The own record and unknown ids are passed over with kErrNone.
int CCollabManager::RemoveFriend(int32_t id, const std::string& message)
{
    const CCollabContact* contact = id != CCollabContact::kOwnUserID ? ContactBySessionID(id) : nullptr;
    if (contact && m_pClient->RemoveBuddy(contact->m_sAddress, message) == CCollabXMPPClient::kNotConnected)
        XMPPLoginFailure(CCollabConnectionStatus::kNoConnection);
    return kErrNone;
}

// First step of a mark and sweep over the friends: all are marked here, UpdateContact clears the
// mark of those reported again, and CullInactiveBuddies removes the rest. Culling before the
// reports are in would remove friends who still exist.
void CCollabManager::SetBuddyListInactive()
{
    for (size_t i = 1; i < m_aContacts.size(); ++i)
        m_aContacts[i]->m_fInactive = 1;
}

void CCollabManager::AddBuddyToList(const std::string& address, int subscription, int presence)
{
    (void)UpdateContact(address, subscription, presence);
}

void CCollabManager::UpdateBuddyStatus(const std::string& address, int subscription, int presence)
{
    (void)UpdateContact(address, subscription, presence);
}

// Adds the friend if the address is new, otherwise updates it in place. Either way the inactive
// mark is cleared, so the contact survives the next cull.
CCollabContact* CCollabManager::UpdateContact(const std::string& address, int subscription, int presence)
{
    CCollabContact* contact = ContactByAddress(address);
    const bool added = !contact;
    if (contact) {
        (void)AddLogText(CollabText("Updating status of: " + address));
    } else {
        m_aContacts.push_back(NewContact(address, subscription));
        contact = m_aContacts.back().get();
        (void)AddLogText(CollabText("Added contact: B: " + address));
    }
    if (subscription == kSubscriptionBoth)
        RemovePending(address);
    // Must be worked out before the subscription is overwritten below. A known friend whose
    // subscription stays the same needs no saving, so a mere change of presence does not write the
    // list.
    const bool stored = !added && contact->m_nSubscription == subscription;
    contact->m_nSubscription = subscription;
    contact->m_nPresence = presence;
    contact->m_fInactive = 0;
    if (!stored)
        (void)StoreContacts();
    // A friend who signs out ends the paint session with it.
    if (presence == CCollabContact::kPresenceSignedOut && m_nSessionID == contact->m_nID && m_nSessionID != 0)
        (void)CollabDisconnect();
    ContactChanged(contact, contact->m_nID);
    return contact;
}

// The contact may be null: RemoveBuddyFromList passes only the id once the contact is destroyed.
void CCollabManager::ContactChanged(CCollabContact* contact, int32_t id)
{
    CCollabContactQuery changed{id, contact};
    (void)SetUIData(int(kDataFriendChanged), &changed, sizeof changed);
}

void CCollabManager::RemovePending(const std::string& address)
{
    const auto gone = std::remove_if(m_aPending.begin(), m_aPending.end(),
                                     [&](const auto& pending) { return pending->m_sAddress == address; });
    // Without a match the interface is not told, so UpdateContact can call this for an address
    // that was not pending.
    if (gone == m_aPending.end())
        return;
    m_aPending.erase(gone, m_aPending.end());
    (void)SetUIData(kDataPendingChanged, nullptr, 0);
}

// The order matters: the paint session ends first, then the interface hears of the removal while
// the contact still exists, and only then is it erased and the shorter list stored.
void CCollabManager::RemoveBuddyFromList(const std::string& address)
{
    CCollabContact* contact = ContactByAddress(address);
    if (!contact)
        return;
    // Kept aside because the last notice needs the id after the contact is destroyed.
    const int32_t id = contact->m_nID;
    if (m_nSessionID == id)
        (void)CollabDisconnect();
    CCollabContactQuery going{id, contact};
    (void)SetUIData(int(kDataFriendRemoved), &going, sizeof going);
    std::erase_if(m_aContacts, [&](const auto& entry) { return entry.get() == contact; });
    (void)StoreContacts();
    // The interface lists the friends anew.
    ContactChanged(nullptr, id);
}

void CCollabManager::CullInactiveBuddies()
{
    // The addresses are copied first, since each removal erases an entry and would shift the
    // indexes of a loop over m_aContacts.
    std::vector<std::string> inactive;
    for (size_t i = 1; i < m_aContacts.size(); ++i)
        if (m_aContacts[i]->m_fInactive)
            inactive.push_back(m_aContacts[i]->m_sAddress);
    for (const std::string& address : inactive)
        RemoveBuddyFromList(address);
}

void CCollabManager::BuddyListUpdated(int value)
{
    const int32_t ready = value;
    (void)SetUIData(kDataReady, &ready, sizeof ready);
}

// A request from a stranger becomes a pending friend and is passed to the interface. A withdrawal
// drops a pending entry silently; for an existing friend the interface is told, but the contact
// stays in the list.
void CCollabManager::SubUnsubRequest(const std::string& address, const std::string& message, int subscribe)
{
    CCollabContact* contact = ContactByAddress(address);
    if (subscribe) {
        // A friend already may see our presence; a repeated request waits.
        if (contact) {
            // Someone already in the list is allowed at once, without asking the user.
            m_pClient->AllowSubscriptionRequest(address, 1);
            return;
        }
        if (ContactByAddress(address, true))
            return;
        m_aPending.push_back(NewContact(address, 2));
        contact = m_aPending.back().get();
        (void)AddLogText(CollabText("Person wants to add us as buddy: " + address));
        (void)SetUIData(kDataPendingChanged, nullptr, 0);
    } else {
        if (ContactByAddress(address, true)) {
            RemovePending(address);
            return;
        }
        if (!contact)
            return;
    }
    // The contact is not null here: a subscribe has just made a pending entry, and a withdrawal
    // without a contact has returned above.
    CCollabFriendRequest request{{contact->m_nID, contact}, CollabText(message)};
    (void)SetUIData(int(subscribe ? kDataFriendRequest : kDataFriendWithdrew), &request, sizeof request);
}

// Saves m_aContacts alone; pending friends are not written. A failure is logged here, which is why
// callers can drop the result.
int CCollabManager::StoreContacts()
{
    const int rc = CCollabContactList::SaveContacts(m_aContacts);
    if (rc != kErrNone)
        (void)AddLogText(CollabText("The contact list could not be stored: " + std::to_string(rc)));
    return rc;
}

void CCollabManager::PlainTextFromContact(int64_t time, const std::string& address, const std::string& text, int kind)
{
    CCollabContact* contact = ContactByAddress(address);
    if (!contact) {
        (void)AddLogText(CollabText("Chat from someone who is no friend dropped: " + address));
        return;
    }
    using Entry = CCollabContact::CChatEntry;
    // Any kind other than an error is kept as plain text, so an unexpected value does not reach
    // the history.
    const int32_t entryKind = kind == Entry::kError ? Entry::kError : Entry::kText;
    // The 0 marks text that was received, where SendChatText passes 1 for our own. If the history
    // cannot take the entry, the interface is not told that the chat grew.
    if (CCollabContactList::AddContactHistoryText(time, *contact, CollabText(text), 0, entryKind) != kErrNone)
        return;
    CCollabContactQuery grew{contact->m_nID, contact};
    (void)SetUIData(int(kDataChatAdded), &grew, sizeof grew);
}

// Nothing to send, no such friend or no connection all count as kErrNone. Text enters the history
// only after the client took it, so a failed sending leaves no entry.
int CCollabManager::SendChatText(int32_t friendID, const gCString& text)
{
    CCollabContact* contact = friendID > 0 ? ContactBySessionID(friendID) : nullptr;
    if (!contact || text.IsEmpty() || !m_fConnected)
        return kErrNone;
    (void)AddLogText(CollabText("Chat to " + contact->m_sAddress + ": ") + text);
    if (const int rc = m_pClient->SendPlainTextToContact(contact->m_sAddress, text.Utf8()))
        return rc;
    using Entry = CCollabContact::CChatEntry;
    (void)CCollabContactList::AddContactHistoryText(std::time(nullptr), *contact, text, 1, Entry::kText);
    CCollabContactQuery grew{contact->m_nID, contact};
    (void)SetUIData(int(kDataChatAdded), &grew, sizeof grew);
    return kErrNone;
}

int CCollabManager::HasContact(const std::string& address)
{
    return ContactByAddress(address) ? 1 : 0;
}

// Serves both directions of a link. If a link exists, the description is the friend's reply to our
// offer from InitializeICESystem; if none exists, the friend began, so a link is made here and our
// description is sent back.
void CCollabManager::ReceivedSDP(int type, const std::string& address, const std::string& description)
{
    CCollabContact* contact = ContactByAddress(address);
    if (!contact) {
        (void)AddLogText(CollabText("Bad contact for SDP Data?  " + address));
        return;
    }
    // Checked before a link is made, so a one-sided contact cannot open one.
    if (contact->m_nSubscription != kSubscriptionBoth) {
        (void)AddLogText(CollabText("A link offer from someone who is not a friend both ways was refused: " + address));
        return;
    }
    // Every type but the file link is handled as a paint link.
    const auto link = type == eICEFileConnection ? eICEFileConnection : eICEPaintConnection;
    // A paint link is answered only while no paint session is under way.
    if (link == eICEPaintConnection && m_nState != kIdle && m_nSessionID != contact->m_nID)
        return;
    CCollabLinkSlots& links = contact->m_cLinks;
    const bool answering = !links.Link(link);
    if (answering) {
        if (links.ICECreateInstance(link, *contact) != kErrNone || links.InitializeSession(link, 0) != kErrNone)
            return;
        if (link == eICEPaintConnection) {
            // Claims the session for this friend, so paint offers from others are turned away by
            // the check above. It is set only after the link was made and initialized, so a
            // failure there leaves the state as it was.
            m_nState = kAnswering;
            m_nSessionID = contact->m_nID;
        }
    }
    if (links.ReceivedSDP(link, CollabText(description)) != kErrNone)
        return;
    // The answering side sends its own description back.
    std::string own;
    if (answering && links.CreateCandidates(link, own) == kErrNone)
        (void)m_pClient->SendCandidateData(int(link), address, own);
    (void)links.StartNegotiation(link);
}
