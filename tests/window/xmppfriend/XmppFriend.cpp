// A friend's XMPP client for the window tests, on the XMPP library alone:
// logs in over TLS (trusting only the authority file given), says "ready"
// once its roster has arrived, writes "request from <address>: <text>" for
// every friendship request it gets (and accepts it), and one line for each
// change of a friend on its roster ("subscribed <address>", "unsubscribed
// <address>", "unsubscription from <address>", "removed <address>"), and
// "message <subject>" followed by the body's lines for each message. On an
// "Avatar Update" it fetches the sender's profile and writes "vcard
// <address> photo <type> <bytes>" (the photo's size in bytes). With
// an address to ask, it asks that address for friendship once it is ready.
// It runs until it is stopped or the connection ends.
//
//   window-xmpp-friend domain host port authority-file user password [address-to-ask]
#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>
#include <gloox/rostermanager.h>
#include <gloox/tlsdefault.h>
#include <gloox/vcard.h>
#include <gloox/vcardhandler.h>
#include <gloox/vcardmanager.h>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <memory>
#include <string>

namespace {

class Friend : public gloox::ConnectionListener,
               public gloox::RosterListener,
               public gloox::MessageHandler,
               public gloox::VCardHandler {
public:
    Friend(gloox::Client& client, std::string ask) : m_Client(client), m_sAsk(std::move(ask)), m_VCards(&client) {}
    void onConnect() override {}
    void onDisconnect(gloox::ConnectionError error) override { Say("disconnected " + std::to_string(int(error))); }
    bool onTLSConnect(const gloox::CertInfo& info) override { return info.status == gloox::CertOk; }
    void handleRoster(const gloox::Roster&) override
    {
        Say("ready");
        if (!m_sAsk.empty())
            m_Client.rosterManager()->subscribe(gloox::JID(m_sAsk), "", gloox::StringList(), "let's paint");
    }
    bool handleSubscriptionRequest(const gloox::JID& jid, const std::string& msg) override
    {
        Say("request from " + jid.bare() + ": " + msg);
        m_Client.rosterManager()->ackSubscriptionRequest(jid, true);
        return false;
    }
    void handleItemAdded(const gloox::JID&) override {}
    void handleItemSubscribed(const gloox::JID& jid) override { Say("subscribed " + jid.bare()); }
    void handleItemRemoved(const gloox::JID& jid) override { Say("removed " + jid.bare()); }
    void handleItemUpdated(const gloox::JID&) override {}
    void handleItemUnsubscribed(const gloox::JID& jid) override { Say("unsubscribed " + jid.bare()); }
    void handleRosterPresence(const gloox::RosterItem&, const std::string&, gloox::Presence::PresenceType,
                              const std::string&) override {}
    void handleSelfPresence(const gloox::RosterItem&, const std::string&, gloox::Presence::PresenceType,
                            const std::string&) override {}
    bool handleUnsubscriptionRequest(const gloox::JID& jid, const std::string&) override
    {
        Say("unsubscription from " + jid.bare());
        return false;
    }
    void handleNonrosterPresence(const gloox::Presence&) override {}
    void handleRosterError(const gloox::IQ&) override {}
    void handleMessage(const gloox::Message& message, gloox::MessageSession*) override
    {
        Say("message " + message.subject() + "\n" + message.body());
        if (message.subject() == "Avatar Update")
            m_VCards.fetchVCard(gloox::JID(message.from().bare()), this);
    }
    void handleVCard(const gloox::JID& jid, const gloox::VCard* vcard) override
    {
        if (vcard)
            Say("vcard " + jid.bare() + " photo " + vcard->photo().type + " " +
                std::to_string(vcard->photo().binval.size()) + " desc " + vcard->desc());
    }
    void handleVCardResult(gloox::VCardHandler::VCardContext, const gloox::JID&, gloox::StanzaError) override {}

private:
    gloox::Client& m_Client;
    std::string m_sAsk;
    gloox::VCardManager m_VCards;
    static void Say(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: window-xmpp-friend domain host port authority-file user password [address-to-ask]\n");
        return 2;
    }
    const std::string domain = argv[1], host = argv[2], authority = argv[4], user = argv[5], password = argv[6];
    const gloox::JID jid(user + "@" + domain);
    gloox::Client client(jid, password, std::atoi(argv[3]));
    client.setServer(host);
    client.setTls(gloox::TLSRequired);
    client.setSASLMechanisms(gloox::SaslMechScramSha1 | gloox::SaslMechScramSha1Plus);
    auto tls = std::make_unique<gloox::TLSDefault>(&client, domain);
    if (!tls->init())
        return 1;
    tls->setCACerts({authority});
    client.setEncryptionImpl(tls.release());
    Friend listener(client, argc == 8 ? argv[7] : "");
    client.registerConnectionListener(&listener);
    client.rosterManager()->registerRosterListener(&listener, false);
    client.registerMessageHandler(&listener);
    return client.connect(true) ? 0 : 1;
}
