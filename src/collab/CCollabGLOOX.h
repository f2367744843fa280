#pragma once
#include "collab/CCollabXMPPClient.h"
#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/loghandler.h>
#include <gloox/chatstatehandler.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagehandler.h>
#include <gloox/messagesessionhandler.h>
#include <gloox/rosterlistener.h>
#include <gloox/vcardhandler.h>
#include <gloox/vcardmanager.h>
#include <map>
#include <vector>
#include <memory>

// The XMPP client of live painting on gloox. It logs in only over TLS with
// a certificate valid for the account's domain, and only with a SCRAM
// mechanism; the library runs no thread of its own: its callbacks arrive
// inside Connect, Disconnect and the heartbeat's poll. Every report goes to
// the owner, the collaboration manager.
class CCollabGLOOX : public CCollabXMPPClient,
                     public gloox::ConnectionListener,
                     public gloox::LogHandler,
                     public gloox::RosterListener,
                     public gloox::MessageSessionHandler,
                     public gloox::MessageHandler,
                     public gloox::MessageEventHandler,
                     public gloox::ChatStateHandler,
                     public gloox::VCardHandler {
public:
    explicit CCollabGLOOX(CCollabXMPPOwner& owner);
    ~CCollabGLOOX() override;

    int Connect(const std::string& user, const std::string& password, const SXMPPServer& server) override;
    int Connected() const override;
    void Disconnect() override;
    // Waits at most a millisecond for data; always 0.
    int Heartbeat() override;
    // Deletes the client (disconnecting it first).
    void ResetClient();
    // Logs the error's text and reports its status (nothing above 18).
    void ReportConnectionError(gloox::ConnectionError error);
    // The status an error reports, or -1 for none.
    static int StatusOfError(int error);
    // The text an error logs (empty for none).
    static std::string TextOfError(int error);
    // The address of the account: the name as it is when it holds a
    // domain, else the name, "@" and the domain.
    static std::string AccountAddress(const std::string& user, const std::string& domain);
    // The bare, normalised form of an address (empty when it is none).
    static std::string BareAddress(const std::string& address);
    // A roster item's status: the presence of its first resource by name,
    // or unavailable (5) without one.
    static int StatusOfResources(const gloox::RosterItem::ResourceMap& resources);

    // What a message's subject makes of it.
    enum ESubject { kSubjectChat, kSubjectSDP, kSubjectAvatar, kSubjectStopSend, kSubjectStopReceive };
    static ESubject KindOfSubject(const std::string& subject);
    // The link type an "SDP List(n)" subject names: 0 or 1, else 0.
    static int LinkTypeOfSubject(const std::string& subject);
    // A delay stamp ("2016-03-01T10:20:30Z") as seconds since 1970 (UTC);
    // `now` when it cannot be read.
    static int64_t TimeOfStamp(const std::string& stamp, int64_t now);

    // Message sessions with friends (CCollabGLOOXMessages.cpp).
    int SendPlainTextToContact(const std::string& address, const std::string& text) override;
    int SendCandidateData(int type, const std::string& address, const std::string& description) override;
    int StopAssetTransfer(const std::string& address, uint32_t id, int flag) override;
    // Gives every session back to the client.
    void DeleteMessageSessionData();
    void handleMessageSession(gloox::MessageSession* session) override;
    void handleMessage(const gloox::Message& msg, gloox::MessageSession* session) override;
    void handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event) override;
    void handleChatState(const gloox::JID& from, gloox::ChatStateType state) override;

    // The roster (CCollabGLOOXRoster.cpp).
    int AddBuddy(const std::string& address, const std::string& message) override;
    int RemoveBuddy(const std::string& address, const std::string& message) override;
    void AllowSubscriptionRequest(const std::string& address, int allow) override;
    // Fills in the roster's subscription and status of the address: 1 when
    // the roster holds it, else 0.
    int GetBuddyStatus(const std::string& address, int& subscription, int& status) const;

    // gloox's callbacks.
    void onConnect() override;
    void onDisconnect(gloox::ConnectionError error) override;
    bool onTLSConnect(const gloox::CertInfo& info) override;
    void handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string& message) override;
    void handleItemAdded(const gloox::JID& jid) override;
    void handleItemSubscribed(const gloox::JID& jid) override;
    void handleItemRemoved(const gloox::JID& jid) override;
    void handleItemUpdated(const gloox::JID& jid) override;
    void handleItemUnsubscribed(const gloox::JID& jid) override;
    void handleRoster(const gloox::Roster& roster) override;
    void handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
                              gloox::Presence::PresenceType presence, const std::string& msg) override;
    void handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
                            gloox::Presence::PresenceType presence, const std::string& msg) override;
    bool handleSubscriptionRequest(const gloox::JID& jid, const std::string& msg) override;
    bool handleUnsubscriptionRequest(const gloox::JID& jid, const std::string& msg) override;
    void handleNonrosterPresence(const gloox::Presence& presence) override;
    void handleRosterError(const gloox::IQ& iq) override;

    // Profiles (CCollabGLOOXVCard.cpp): only JPEG and PNG photos of at
    // least kMinPhotoBytes, and of at most kMaxPhotoBytes, are passed on.
    static constexpr size_t kMinPhotoBytes = 5, kMaxPhotoBytes = 1 << 20;
    int UpdateMyVCard(const std::string& details, const std::string& jpeg) override;
    // Asks for the profile of the address (ours included); nothing without
    // a connection.
    void FetchVCard(const std::string& address);
    void handleVCard(const gloox::JID& jid, const gloox::VCard* vcard) override;
    void handleVCardResult(gloox::VCardHandler::VCardContext context, const gloox::JID& jid,
                           gloox::StanzaError error) override;

    gloox::Client* Client() const { return m_pClient.get(); }

protected:
    // The connection the client talks over; null for gloox's own TCP
    // connection (the fuzz target gives one of memory).
    virtual gloox::ConnectionBase* NewConnection(gloox::Client&) { return nullptr; }

private:
    void Log(const std::string& text);
    gloox::RosterManager* Roster() const;
    // A roster push: logged, then the friend's record refreshed from the
    // roster (added when `added`), when the roster holds it.
    void RefreshBuddy(const char* logged, const gloox::JID& jid, bool added);
    // The session with the friend, opened when there is none; null without
    // a connection or for an address that is no friend's.
    gloox::MessageSession* SessionWith(const std::string& address);
    void Adopt(gloox::MessageSession* session);
    int Send(const std::string& address, const std::string& body, const std::string& subject);
    // Moves every friend's session among the retired ones, and gives the
    // retired sessions back to the client.
    void RetireSessions();
    void DisposeRetired();
    // Sessions by the friend's bare address; the client owns them.
    std::map<std::string, gloox::MessageSession*> m_aSessions;
    std::vector<gloox::MessageSession*> m_aRetired;

    CCollabXMPPOwner& m_Owner;
    std::unique_ptr<gloox::Client> m_pClient;
    // Made with the client and deleted before it.
    std::unique_ptr<gloox::VCardManager> m_pVCards;
    bool m_fLogging = true;
};
