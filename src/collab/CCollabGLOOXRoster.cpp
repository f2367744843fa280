// The friends: the account's roster on the server, kept by gloox; every
// change goes on to the owner under the friend's bare address.
#include "collab/CCollabGLOOX.h"
#include <gloox/rostermanager.h>

// The manager belongs to the client and dies with it, so callers fetch it for each operation and
// check for null.
gloox::RosterManager* CCollabGLOOX::Roster() const
{
    return m_pClient ? m_pClient->rosterManager() : nullptr;
}

// Only one resource counts, even when the friend is logged in several times: with "desk" away and
// "phone" available the result is 2, the value for away, because "desk" sorts first.
int CCollabGLOOX::StatusOfResources(const gloox::RosterItem::ResourceMap& resources)
{
    // The map is ordered by resource name.
    if (resources.empty() || !resources.begin()->second)
        return gloox::Presence::Unavailable;
    return int(resources.begin()->second->presence());
}

int CCollabGLOOX::AddBuddy(const std::string& address, const std::string& message)
{
    gloox::RosterManager* roster = Roster();
    const gloox::JID jid(address);
    if (!roster || !jid)
        return kNotConnected;
    // The new friend may see our presence as soon as it answers.
    roster->ackSubscriptionRequest(jid, true);
    // Asks for the friend's presence in turn and puts the friend on the roster, with no name and
    // no groups; the message goes along with the request.
    roster->subscribe(jid, std::string(), gloox::StringList(), message);
    roster->synchronize();
    return 0;
}

int CCollabGLOOX::RemoveBuddy(const std::string& address, const std::string& message)
{
    gloox::RosterManager* roster = Roster();
    const gloox::JID jid(address);
    if (!roster || !jid)
        return kNotConnected;
    // Cancel stops the friend from seeing our presence and unsubscribe stops us from seeing
    // theirs. Both carry the message and go out before the roster entry is removed.
    roster->cancel(jid, message);
    roster->unsubscribe(jid, message);
    roster->remove(jid);
    roster->synchronize();
    return 0;
}

// The answer to a request that handleSubscriptionRequest passed to the owner; nonzero grants it, 0
// declines. Without a client it does nothing.
void CCollabGLOOX::AllowSubscriptionRequest(const std::string& address, int allow)
{
    if (gloox::RosterManager* roster = Roster())
        roster->ackSubscriptionRequest(gloox::JID(address), allow != 0);
}

// The two outputs are written only when the result is 1; otherwise they keep the caller's values.
int CCollabGLOOX::GetBuddyStatus(const std::string& address, int& subscription, int& status) const
{
    gloox::RosterManager* roster = Roster();
    const gloox::RosterItem* item = roster ? roster->getRosterItem(gloox::JID(address)) : nullptr;
    if (!item)
        return 0;
    subscription = int(item->subscription());
    status = StatusOfResources(item->resources());
    return 1;
}

// The callbacks deliver just an address, so the subscription and status are read back from the
// roster. An address that is not on it is logged and goes no further.
void CCollabGLOOX::RefreshBuddy(const char* logged, const gloox::JID& jid, bool added)
{
    Log(logged + jid.bare());
    int subscription = 0, status = 0;
    if (!GetBuddyStatus(jid.bare(), subscription, status))
        return;
    if (added)
        m_Owner.AddBuddyToList(jid.bare(), subscription, status);
    else
        m_Owner.UpdateBuddyStatus(jid.bare(), subscription, status);
}

void CCollabGLOOX::handleRoster(const gloox::Roster& roster)
{
    // The order matters: the owner's list is marked inactive first, the roster's friends are added
    // again in the loop, and the cull waits until all of them have been passed on.
    m_Owner.SetBuddyListInactive();
    std::string text = "roster arriving\nitems:\n";
    // The roster map is ordered by address.
    for (const auto& [address, item] : roster) {
        if (!item)
            continue;
        text += "jid: " + item->jidJID().full() + ", name: " + item->name() +
                ", subscription: " + std::to_string(int(item->subscription())) + "\n";
        m_Owner.AddBuddyToList(item->jidJID().bare(), int(item->subscription()), StatusOfResources(item->resources()));
        FetchVCard(item->jidJID().bare());
    }
    Log(text);
    m_Owner.CullInactiveBuddies();
    m_Owner.BuddyListUpdated(1);
}

void CCollabGLOOX::handleItemAdded(const gloox::JID& jid)
{
    RefreshBuddy("added ", jid, true);
}

void CCollabGLOOX::handleItemSubscribed(const gloox::JID& jid)
{
    RefreshBuddy("subscribed ", jid, false);
}

void CCollabGLOOX::handleItemUpdated(const gloox::JID& jid)
{
    RefreshBuddy("updated ", jid, false);
}

// Losing a subscription does not take the friend off the roster, so the record is refreshed like
// any other change; the log therefore gets a "subscribed" line too.
void CCollabGLOOX::handleItemUnsubscribed(const gloox::JID& jid)
{
    Log("unsubscribed " + jid.bare());
    handleItemSubscribed(jid);
}

// Needs only the address and does not consult the roster, where the entry may already be gone.
void CCollabGLOOX::handleItemRemoved(const gloox::JID& jid)
{
    Log("removed " + jid.bare());
    m_Owner.RemoveBuddyFromList(jid.bare());
}

void CCollabGLOOX::handleRosterPresence(const gloox::RosterItem& item, const std::string&,
                                        gloox::Presence::PresenceType presence, const std::string&)
{
    Log("presence received: " + item.jidJID().full() + " -- " + std::to_string(int(presence)));
    // Passes on the presence that just arrived, whichever resource sent it, while RefreshBuddy and
    // handleRoster take that of the first resource by name.
    m_Owner.UpdateBuddyStatus(item.jidJID().bare(), int(item.subscription()), int(presence));
}

// Presence from the account's own resources is logged but not passed to the owner.
void CCollabGLOOX::handleSelfPresence(const gloox::RosterItem& item, const std::string&,
                                      gloox::Presence::PresenceType presence, const std::string&)
{
    Log("self presence received: " + item.jidJID().full() + " -- " + std::to_string(int(presence)));
}

bool CCollabGLOOX::handleSubscriptionRequest(const gloox::JID& jid, const std::string& msg)
{
    Log("subscription: " + jid.bare());
    m_Owner.SubUnsubRequest(jid.bare(), msg, 1);
    // The listener was registered as asynchronous, so gloox ignores this result and waits for
    // AllowSubscriptionRequest.
    return true;
}

bool CCollabGLOOX::handleUnsubscriptionRequest(const gloox::JID& jid, const std::string& msg)
{
    Log("unsubscription: " + jid.bare());
    m_Owner.SubUnsubRequest(jid.bare(), msg, 0);
    return true;
}

void CCollabGLOOX::handleNonrosterPresence(const gloox::Presence& presence)
{
    Log("received presence from entity not in the roster: " + presence.from().full());
}

void CCollabGLOOX::handleRosterError(const gloox::IQ&)
{
    Log("a roster-related error occured\n");
}
