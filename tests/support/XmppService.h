#pragma once
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include <cstdint>
#include <string>

// An XMPP server for tests (Debian's prosody), bound to 127.0.0.1 on a free
// port, serving the domain "localhost" with a certificate from a certificate
// authority made for the test. Its configuration, accounts and data live in
// a scratch folder; it never touches the system's prosody. Stopped when the
// object ends.
class XmppService {
public:
    XmppService() = default;
    ~XmppService() { Stop(); }
    XmppService(const XmppService&) = delete;
    XmppService& operator=(const XmppService&) = delete;

    // Starts the server with a certificate for `certificateName` (a name
    // other than the domain makes a server whose certificate must be
    // refused): false, with the reason in Error(), when it could not.
    bool Start(const std::string& certificateName = kDomain);
    void Stop() { m_cServer.Stop(); }
    // Registers an account of the domain.
    bool AddAccount(const std::string& user, const std::string& password);
    // Makes two accounts of the domain friends both ways, as if each had
    // accepted the other's request; before either logs in.
    bool AddFriends(const std::string& user, const std::string& other);

    static constexpr const char* kDomain = "localhost";
    uint16_t Port() const { return m_nPort; }
    // localhost:port
    std::string HostAndPort() const { return std::string(kDomain) + ":" + std::to_string(m_nPort); }
    std::string CAFile() const { return m_cFolder / "ca.pem"; }
    const std::string& Error() const { return m_sError; }

private:
    bool StartOnce();
    std::string Config() const { return m_cFolder / "prosody.cfg.lua"; }

    ScratchFolder m_cFolder;
    ChildProcess m_cServer;
    uint16_t m_nPort = 0;
    std::string m_sError;
};
