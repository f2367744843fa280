#pragma once
#include <memory>
#include <string>

namespace platform {

// Passwords kept in the desktop's keyring, one for each account of a
// service. Whoever only needs to know whether an account has a password
// asks Has, which the keyring answers without reading it; Lookup hands the
// password back to the one client that logs in with it.
class PlatformKeyring {
public:
    enum class EResult { kDone, kNotFound, kFailed };
    virtual ~PlatformKeyring() = default;
    // Stores the password of the account, replacing the one it had.
    virtual EResult Store(const std::string& service, const std::string& account, const std::string& password) = 0;
    // kDone when the account has a password, kNotFound when it has none.
    virtual EResult Has(const std::string& service, const std::string& account) = 0;
    // The account's password into `password`; kNotFound when it has none.
    virtual EResult Lookup(const std::string& service, const std::string& account, std::string& password) = 0;
    // Takes the account's password out of the keyring; kNotFound when it had none.
    virtual EResult Clear(const std::string& service, const std::string& account) = 0;
};

// The keyring of the desktop session through its secret service (the
// freedesktop Secret Service over D-Bus); kFailed for every call when the
// session has none.
std::unique_ptr<PlatformKeyring> MakeSecretServiceKeyring();

} // namespace platform
