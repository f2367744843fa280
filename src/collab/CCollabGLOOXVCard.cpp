// Profiles: the account's own vCard stored on the server, and the vCards of
// the account and its friends fetched at log-in and when a friend says its
// picture changed.
#include "base/ErrorCodes.h"
#include "collab/CCollabGLOOX.h"
#include <gloox/jid.h>
#include <gloox/messagesession.h>
#include <gloox/rostermanager.h>
#include <gloox/vcard.h>

namespace {

constexpr const char* kAvatarUpdate = "Avatar Update";
constexpr int kLastOnlineStatus = 4;

bool TakenPhotoType(const std::string& type)
{
    return type == "image/jpeg" || type == "image/png";
}

} // namespace

// kErrNone means the store request was handed over, not that the server took it; the answer comes
// later, in handleVCardResult.
int CCollabGLOOX::UpdateMyVCard(const std::string& details, const std::string& jpeg)
{
    if (!m_pClient || !m_pVCards || !Connected())
        return kNotConnected;
    auto* card = new gloox::VCard();
    card->setDesc(details);
    // Without a picture the card has no photo, and since it replaces the stored one whole, the old
    // picture goes too.
    if (!jpeg.empty())
        card->setPhoto("image/jpeg", jpeg);
    // The manager takes the card over; it replaces the stored one whole.
    m_pVCards->storeVCard(card, this);
    // A missing roster is no error here, as the card is already handed over.
    gloox::RosterManager* roster = Roster();
    if (!roster || !roster->roster())
        return kErrNone;
    for (const auto& [address, item] : *roster->roster()) {
        if (!item)
            continue;
        const std::string bare = item->jidJID().bare();
        // Status 0 to 4 is told; -1 or 5, say, is skipped, as is an address the owner does not
        // have as a contact.
        const int status = StatusOfResources(item->resources());
        if (status < 0 || status > kLastOnlineStatus || !m_Owner.HasContact(bare))
            continue;
        (void)Send(bare, kAvatarUpdate, kAvatarUpdate);
    }
    return kErrNone;
}

void CCollabGLOOX::FetchVCard(const std::string& address)
{
    if (m_pVCards && !address.empty())
        m_pVCards->fetchVCard(gloox::JID(address), this);
}

void CCollabGLOOX::handleVCard(const gloox::JID& jid, const gloox::VCard* vcard)
{
    const std::string address = jid.bare();
    // An answer without a card still reaches the owner, with 0 and empty texts instead of 1.
    if (!vcard) {
        m_Owner.VCardArrived(address, 0, std::string(), std::string(), std::string());
        return;
    }
    const gloox::VCard::Photo& photo = vcard->photo();
    // Both size limits are inclusive. A picture that fails a test is dropped with its type, while
    // the description is still passed on.
    const bool taken = TakenPhotoType(photo.type) && photo.binval.size() >= kMinPhotoBytes &&
                       photo.binval.size() <= kMaxPhotoBytes;
    m_Owner.VCardArrived(address, 1, vcard->desc(), taken ? photo.type : std::string(),
                         taken ? photo.binval : std::string());
}

void CCollabGLOOX::handleVCardResult(gloox::VCardHandler::VCardContext context, const gloox::JID& jid,
                                     gloox::StanzaError error)
{
    // gloox reports success as StanzaErrorUndefined, so only failures are logged.
    if (error != gloox::StanzaErrorUndefined)
        Log("vCard " + std::string(context == gloox::VCardHandler::StoreVCard ? "store" : "fetch") + " failed for " +
            jid.bare() + ": " + std::to_string(int(error)));
}
