#pragma once
#include "platform/PlatformKeyring.h"
#include <map>
#include <string>
#include <utility>

namespace platform {

// A keyring in memory, for tests and machines without a desktop session.
// Tests may look at what was stored, as no caller of the keyring can.
class HeadlessKeyring : public PlatformKeyring {
public:
    using Key = std::pair<std::string, std::string>; // service, account
    EResult Store(const std::string& service, const std::string& account, const std::string& password) override
    {
        m_aPasswords[{service, account}] = password;
        return EResult::kDone;
    }
    EResult Has(const std::string& service, const std::string& account) override
    {
        return m_aPasswords.count({service, account}) ? EResult::kDone : EResult::kNotFound;
    }
    EResult Lookup(const std::string& service, const std::string& account, std::string& password) override
    {
        const auto found = m_aPasswords.find({service, account});
        if (found == m_aPasswords.end())
            return EResult::kNotFound;
        password = found->second;
        return EResult::kDone;
    }
    EResult Clear(const std::string& service, const std::string& account) override
    {
        return m_aPasswords.erase({service, account}) ? EResult::kDone : EResult::kNotFound;
    }
    const std::map<Key, std::string>& Passwords() const { return m_aPasswords; }

private:
    std::map<Key, std::string> m_aPasswords;
};

} // namespace platform
