#pragma once
#include "app/CBackboneParts.h"
#include "base/gCString.h"
#include <cstdint>

// The account of live painting as the backbone bus carries it (data
// kDataLogin). A get fills in the user name, the auto-connect switch and
// whether the keyring holds the account's password; the password itself
// never travels back. A set takes the name and the switch, and the new
// password when one is given, which goes straight to the keyring and is
// wiped from the record before the set goes on to anyone else.
struct CCollabLoginCredentials {
    gCString m_sUserName;
    int32_t m_fAutoConnect = 0;
    int32_t m_fHasPassword = 0; // filled by a get; a set ignores it
    gCString m_sNewPassword;    // read by a set only; a get leaves it empty
};

// The stored account of live painting, until live painting itself keeps it:
// the user name and the auto-connect switch in memory, the password in the
// desktop keyring under the user name.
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

private:
    int TakeCredentials(CCollabLoginCredentials& record);
    void ClearPassword() const;

    gCString m_sUserName;
    int32_t m_fAutoConnect = 0;
};
