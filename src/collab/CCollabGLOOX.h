#pragma once
#include "collab/CCollabXMPPClient.h"
#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/loghandler.h>
#include <gloox/rosterlistener.h>
#include <memory>

// The XMPP client of live painting on gloox. It logs in only over TLS with
// a certificate valid for the account's domain, and only with a SCRAM
// mechanism; the library runs no thread of its own: its callbacks arrive
// inside Connect, Disconnect and the heartbeat's poll. Every report goes to
// the owner, the collaboration manager.
class CCollabGLOOX : public CCollabXMPPClient,
                     public gloox::ConnectionListener,
                     public gloox::LogHandler,
                     public gloox::RosterListener {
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

    CCollabXMPPOwner& m_Owner;
    std::unique_ptr<gloox::Client> m_pClient;
    bool m_fLogging = true;
};
