#pragma once
// A secret service of the test's own: a D-Bus session daemon (which starts
// no service by itself) and the keyring daemon on it, in a scratch folder.
// While it lives this process's session bus is that one, so that nothing
// reaches the user's real keyring; programs the test starts are given
// Address(). Both daemons end with the object.
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include <string>

class SecretServiceSession {
public:
    SecretServiceSession() = default;
    ~SecretServiceSession();
    SecretServiceSession(const SecretServiceSession&) = delete;
    SecretServiceSession& operator=(const SecretServiceSession&) = delete;

    // Starts both and waits until the keyring answers: false, with the
    // reason in Error(), when it does not.
    bool Start();
    const std::string& Address() const { return m_sAddress; }
    const std::string& Error() const { return m_sError; }

private:
    ScratchFolder m_Folder;
    std::string m_sAddress;
    std::string m_sError;
    std::string m_sOldAddress;
    bool m_fHadAddress = false;
    ChildProcess m_Bus;
    ChildProcess m_Keyring;
};
