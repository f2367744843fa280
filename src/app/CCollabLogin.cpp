#include "app/CCollabLogin.h"
#include "platform/PlatformBackend.h"

namespace {

using EResult = platform::PlatformKeyring::EResult;

platform::PlatformKeyring& Keyring()
{
    return platform::PlatformBackend::Get().Keyring();
}

// Overwrites the text before it is let go.
void Wipe(std::string& text)
{
    for (char& c : text)
        *static_cast<volatile char*>(&c) = 0;
    text.clear();
}

} // namespace

int CCollabLogin::ProcessData(int id, const void* data, int64_t size, int set)
{
    if (id == kDataClearAccount && set) {
        ClearAccount();
        return kErrNone;
    }
    auto* record = data && size >= int64_t(sizeof(CCollabLoginCredentials))
                       ? static_cast<CCollabLoginCredentials*>(const_cast<void*>(data))
                       : nullptr;
    if (id != kDataLogin || !record)
        return kErrNone;
    if (set)
        return TakeCredentials(*record);
    record->m_sUserName = m_sUserName;
    record->m_sServer = m_sServer;
    record->m_nPort = m_nPort;
    record->m_fAutoConnect = m_fAutoConnect;
    record->m_fRememberLogIn = m_fRememberLogIn;
    record->m_fHasPassword = HasPassword() ? 1 : 0;
    record->m_sNewPassword.Destroy();
    return kErrNone;
}

void CCollabLogin::ClearAccount()
{
    ClearPassword();
    m_sUserName = gCString();
    SetServer(gCString(), -1);
    m_fAutoConnect = 0;
}

void CCollabLogin::SetSwitches(int32_t fAutoConnect, int32_t fRememberLogIn)
{
    m_fAutoConnect = fAutoConnect ? 1 : 0;
    m_fRememberLogIn = fRememberLogIn ? 1 : 0;
}

int CCollabLogin::TakeCredentials(CCollabLoginCredentials& record)
{
    // A password belongs to its account: another name leaves the old one behind.
    if (!m_sUserName.IsEmpty() && m_sUserName.Utf8() != record.m_sUserName.Utf8())
        ClearPassword();
    const bool forget = m_fRememberLogIn && !record.m_fRememberLogIn;
    m_sUserName = record.m_sUserName;
    SetServer(record.m_sServer, record.m_nPort);
    SetSwitches(record.m_fAutoConnect, record.m_fRememberLogIn);
    std::string password = record.m_sNewPassword.Utf8();
    record.m_sNewPassword.Destroy();
    if (forget && password.empty() && !m_sUserName.IsEmpty()) {
        // The remembered password stays for this run only.
        (void)Keyring().Lookup(kKeyringService, m_sUserName.Utf8(), m_sSessionPassword);
        (void)Keyring().Clear(kKeyringService, m_sUserName.Utf8());
    }
    if (password.empty() || m_sUserName.IsEmpty())
        return kErrNone;
    Wipe(m_sSessionPassword);
    int rc = kErrNone;
    if (!m_fRememberLogIn)
        m_sSessionPassword = password;
    else if (Keyring().Store(kKeyringService, m_sUserName.Utf8(), password) != EResult::kDone) {
        // Without a keyring nothing is remembered; the password still serves this run.
        m_sSessionPassword = password;
        rc = kErrPreference;
    }
    Wipe(password);
    return rc;
}

int CCollabLogin::Password(std::string& password) const
{
    if (!m_sSessionPassword.empty()) {
        password = m_sSessionPassword;
        return kErrNone;
    }
    if (m_sUserName.IsEmpty() || Keyring().Lookup(kKeyringService, m_sUserName.Utf8(), password) != EResult::kDone)
        return kErrHandled;
    return password.empty() ? int(kErrHandled) : int(kErrNone);
}

bool CCollabLogin::HasPassword() const
{
    if (!m_sSessionPassword.empty())
        return true;
    return !m_sUserName.IsEmpty() && Keyring().Has(kKeyringService, m_sUserName.Utf8()) == EResult::kDone;
}

void CCollabLogin::ClearPassword()
{
    Wipe(m_sSessionPassword);
    if (!m_sUserName.IsEmpty())
        (void)Keyring().Clear(kKeyringService, m_sUserName.Utf8());
}
