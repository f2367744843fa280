/*
 * Keeps one gloox client for the account and turns its callbacks into calls on the owner. Connect
 * builds and configures a fresh client, then only starts the log-in; the rest happens as Heartbeat
 * polls, which is where gloox reports the connection, the certificate check and incoming stanzas.
 * Message sessions are not freed inside a callback: they are moved to a retired list, which
 * Heartbeat empties after the poll and ResetClient empties before deleting the client. Connection
 * errors pass through StatusOfError and TextOfError to become a status for the owner and a line in
 * the log.
 */
#include "collab/CCollabGLOOX.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabConnectionStatus.h"
#include <gloox/delayeddelivery.h>
#include <gloox/disco.h>
#include <gloox/jid.h>
#include <gloox/rostermanager.h>
#include <gloox/tlsdefault.h>

namespace {

// Texts of the application's string table: its name and its version.
constexpr uint32_t kStrAppName = 150167, kStrVersion = 100;
// The library's log: warnings and errors of its classes, never the XML of
// the stream (which holds the SASL exchange and the chats).
constexpr int kLogAreas = gloox::LogAreaAllClasses;
constexpr int kScram = gloox::SaslMechScramSha1 | gloox::SaslMechScramSha1Plus;

} // namespace

CCollabGLOOX::CCollabGLOOX(CCollabXMPPOwner& owner) : m_Owner(owner) {}

// The reset can still reach the owner through onDisconnect, so the owner must outlive this object.
CCollabGLOOX::~CCollabGLOOX()
{
    // The teardown's own callbacks write nothing to the log.
    m_fLogging = false;
    ResetClient();
}

std::string CCollabGLOOX::AccountAddress(const std::string& user, const std::string& domain)
{
    return user.find('@') != std::string::npos ? user : user + "@" + domain;
}

std::string CCollabGLOOX::BareAddress(const std::string& address)
{
    const gloox::JID jid(address);
    // A text that does not parse, or an address with a domain but no user name, gives an empty
    // string.
    return jid.username().empty() ? std::string() : jid.bare();
}

int CCollabGLOOX::Connect(const std::string& user, const std::string& password, const SXMPPServer& server)
{
    // The old client goes first, with its sessions and profile manager, since those hold pointers
    // to it.
    ResetClient();
    const gloox::JID jid(AccountAddress(user, server.sDomain));
    if (!jid)
        return 1;
    m_pClient = std::make_unique<gloox::Client>(jid, password, server.nPort);
    gloox::Client& client = *m_pClient;
    if (!server.sHost.empty())
        client.setServer(server.sHost);
    client.setTls(gloox::TLSRequired);
    client.setSASLMechanisms(kScram);
    // The library's TLS trusts the system's authorities; the one it made
    // with the client knows no other, so a new one takes the authority file.
    auto tls = std::make_unique<gloox::TLSDefault>(&client, jid.server());
    // On this early return the client exists but was never connected; the next Connect or
    // ResetClient deletes it.
    if (!tls->init())
        return 1;
    if (!server.sAuthorityFile.empty())
        tls->setCACerts({server.sAuthorityFile});
    // The client owns the TLS object from here on, hence the release. It must be in place before
    // connect, or the handshake would run without the authority file.
    client.setEncryptionImpl(tls.release());
    client.registerConnectionListener(this);
    // Friendship requests wait for the user's answer.
    client.rosterManager()->registerRosterListener(this, false);
    // Type 0 asks for sessions of all message types, so error replies reach handleMessage as well
    // as chats.
    client.registerMessageSessionHandler(this, 0);
    // Without this extension gloox would not parse delay stamps, and msg.when() in handleMessage
    // would give null for messages stored while offline.
    client.registerStanzaExtension(new gloox::DelayedDelivery());
    client.logInstance().registerLogHandler(gloox::LogLevelWarning, kLogAreas, this);
    client.disco()->setVersion(AppString(kStrAppName).Utf8(), AppString(kStrVersion).Utf8(), std::string());
    client.disco()->setIdentity("client", "user");
    client.disco()->addFeature(gloox::XMLNS_CHAT_STATES);
    m_pVCards = std::make_unique<gloox::VCardManager>(&client);
    if (gloox::ConnectionBase* connection = NewConnection(client))
        client.setConnectionImpl(connection);
    // The false makes the call return at once, so 0 means that the attempt started, not that the
    // log-in succeeded. Success arrives later in onConnect, failure in onDisconnect or from the
    // poll.
    return client.connect(false) ? 0 : 1;
}

int CCollabGLOOX::Connected() const
{
    return m_pClient && m_pClient->state() == gloox::StateConnected ? 1 : 0;
}

void CCollabGLOOX::Disconnect()
{
    if (m_pClient)
        m_pClient->disconnect();
}

int CCollabGLOOX::Heartbeat()
{
    if (!m_pClient)
        return kErrNone;
    // The time-out is in microseconds.
    const gloox::ConnectionError error = m_pClient->recv(1000);
    // Only now has gloox finished with the sessions that callbacks retired during the poll;
    // freeing them earlier would leave it using deleted objects.
    DisposeRetired();
    if (error != gloox::ConnNoError)
        ReportConnectionError(error);
    return kErrNone;
}

void CCollabGLOOX::ResetClient()
{
    if (!m_pClient)
        return;
    // Disconnecting may call onDisconnect, which needs the client and the session map intact. The
    // sessions are then disposed of through the client, pending profile requests are cancelled so
    // that none calls back here, and the manager is deleted before the client it refers to.
    m_pClient->disconnect();
    DeleteMessageSessionData();
    if (m_pVCards)
        m_pVCards->cancelVCardOperations(this);
    m_pVCards.reset();
    m_pClient.reset();
}

void CCollabGLOOX::onConnect()
{
    m_Owner.XMPPConnected(1);
    Log("Connected");
    // Our own profile comes back from the server at each log-in.
    if (m_pClient)
        FetchVCard(m_pClient->jid().bare());
}

void CCollabGLOOX::onDisconnect(gloox::ConnectionError error)
{
    Log("disconnected: " + std::to_string(int(error)));
    // The sessions go back to the client after the poll that reported this.
    RetireSessions();
    m_Owner.XMPPConnected(0);
    ReportConnectionError(error);
}

bool CCollabGLOOX::onTLSConnect(const gloox::CertInfo& info)
{
    // Only a certificate that a trusted authority issued for the server's
    // name and that is valid now.
    if (info.status == gloox::CertOk)
        return true;
    Log("The server's certificate is not trusted for this server.");
    // Refusing makes gloox close the connection with ConnTlsFailed, which StatusOfError turns into
    // kServerProblem. The status is a set of flags, so a single problem is enough to refuse.
    return false;
}

void CCollabGLOOX::handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string& message)
{
    Log("log: level: " + std::to_string(int(level)) + " area: " + std::to_string(int(area)) + message);
}

void CCollabGLOOX::Log(const std::string& text)
{
    if (m_fLogging)
        m_Owner.XMPPLog(text);
}

int CCollabGLOOX::StatusOfError(int error)
{
    using S = CCollabConnectionStatus;
    switch (error) {
    case gloox::ConnNoError:
        return S::kSuccess;
    case gloox::ConnConnectionRefused:
    case gloox::ConnUserDisconnected:
    case gloox::ConnNotConnected:
        return S::kNoConnection;
    case gloox::ConnAuthenticationFailed:
        return S::kLoginFailed;
    default:
        // The remaining codes from 1 to 18 count as server trouble, for example 7 (an I/O error).
        // A code outside the range, such as 19, gives -1, and ReportConnectionError then stays
        // silent.
        return error > 0 && error <= gloox::ConnNotConnected ? int(S::kServerProblem) : -1;
    }
}

std::string CCollabGLOOX::TextOfError(int error)
{
    // Indexed by the value of gloox::ConnectionError, so the order must follow that enum: entry 0
    // is no error, 16 the failed authentication, 18 no connection.
    static constexpr const char* kTexts[] = {
        "",
        "A stream error occured. The stream has been closed.",
        "The incoming stream's version is not supported",
        "The stream has been closed (by the server).",
        "The HTTP/SOCKS5 proxy requires authentication.",
        "HTTP/SOCKS5 proxy authentication failed.",
        "The HTTP/SOCKS5 proxy requires an unsupported auth mechanism.",
        "An I/O error occured.",
        "An XML parse error occurred.",
        "The connection was refused by the server (on the socket level).",
        "Resolving the server's hostname failed.",
        "Out of memory. Uhoh.",
        " The auth mechanisms the server offers are not supported or the server offered no auth mechanisms at all.",
        "The server's certificate could not be verified or the TLS handshake did not complete successfully.",
        "The server didn't offer TLS while it was set to be required, or TLS was not compiled in",
        "Negotiating/initializing compression failed.",
        "Authentication failed. Username/password wrong or account does not exist. Reason:  ",
        "The user (or higher-level protocol) requested a disconnect.",
        "There is no active connection.",
    };
    return error >= 0 && error < int(std::size(kTexts)) ? kTexts[error] : std::string();
}

void CCollabGLOOX::ReportConnectionError(gloox::ConnectionError error)
{
    const int status = StatusOfError(int(error));
    if (status < 0)
        return;
    std::string text = TextOfError(int(error));
    // The text for this error ends in "Reason:", and the client's authentication error number
    // completes it.
    if (error == gloox::ConnAuthenticationFailed && m_pClient)
        text += std::to_string(int(m_pClient->authError()));
    if (!text.empty())
        Log(text);
    m_Owner.XMPPLoginFailure(status);
}
