#pragma once
#include "app/CBackboneParts.h"
#include "base/gCString.h"
#include <cstdint>
#include <string>

// The account of live painting as the backbone bus carries it (data
// kDataLogin). A get fills in the user name, the server, the two switches
// and whether the account has a password; the password itself never
// travels back. A set takes the name, the server and the switches, and the
// new password when one is given, which goes straight to the keyring (only while the log-in is
// remembered, else it is kept in memory for this run) and is wiped from the
// record before the set goes on to anyone else.
struct CCollabLoginCredentials {
    gCString m_sUserName;
    // The server that serves the account: empty for the domain's own; a
    // port of -1 for the domain's advertised one.
    gCString m_sServer;
    int32_t m_nPort = -1;
    int32_t m_fAutoConnect = 0;
    int32_t m_fRememberLogIn = 1;
    int32_t m_fHasPassword = 0; // filled by a get; a set ignores it
    gCString m_sNewPassword;    // read by a set only; a get leaves it empty
};

// The stored account of live painting: the user name, its server and the
// switches in memory, the password in the desktop keyring under the user name (or, while
// the log-in is not remembered or there is no keyring, in memory only).
// Live painting's manager builds on it.
class CCollabLogin : public CBackboneModule {
public:
    static constexpr int kDataLogin = int(0xFF001266);
    // Forgets the account and takes its password out of the keyring.
    static constexpr int kDataClearAccount = int(0xFF001267);
    // The keyring's service name for the passwords of live painting.
    static constexpr const char* kKeyringService = "Pictova live painting";

    // kDataLogin: 0; a password the keyring would not take gives
    // kErrPreference (the name and switch are kept). kDataClearAccount: 0.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CBackboneModule::ProcessData;

    const gCString& UserName() const { return m_sUserName; }
    const gCString& ServerHost() const { return m_sServer; }
    int32_t ServerPort() const { return m_nPort; }
    int32_t AutoConnect() const { return m_fAutoConnect; }
    int32_t RememberLogIn() const { return m_fRememberLogIn; }
    // The password to log in with: kErrNone with it, kErrHandled when the
    // account has none.
    int Password(std::string& password) const;
    bool HasPassword() const;

protected:
    // Forgets the account: the name, the password here and in the keyring.
    virtual void ClearAccount();
    void SetUserName(const gCString& name) { m_sUserName = name; }
    void SetServer(const gCString& host, int32_t port)
    {
        m_sServer = host;
        m_nPort = port;
    }
    void SetSwitches(int32_t fAutoConnect, int32_t fRememberLogIn);

private:
    int TakeCredentials(CCollabLoginCredentials& record);
    void ClearPassword();

    gCString m_sUserName;
    gCString m_sServer;
    int32_t m_nPort = -1;
    int32_t m_fAutoConnect = 0;
    int32_t m_fRememberLogIn = 1;
    std::string m_sSessionPassword; // a password not remembered, for this run
};
