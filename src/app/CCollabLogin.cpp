#include "app/CCollabLogin.h"
#include "platform/PlatformBackend.h"

namespace {

platform::PlatformKeyring& Keyring()
{
    return platform::PlatformBackend::Get().Keyring();
}

} // namespace

int CCollabLogin::ProcessData(int id, const void* data, int64_t size, int set)
{
    if (id == kDataClearAccount && set) {
        ClearPassword();
        m_sUserName = gCString();
        m_fAutoConnect = 0;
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
    record->m_fAutoConnect = m_fAutoConnect;
    record->m_fHasPassword =
        !m_sUserName.IsEmpty() && Keyring().Has(kKeyringService, m_sUserName.Utf8()) == platform::PlatformKeyring::EResult::kDone;
    record->m_sNewPassword.Destroy();
    return kErrNone;
}

int CCollabLogin::TakeCredentials(CCollabLoginCredentials& record)
{
    // A password belongs to its account: another name leaves the old one behind.
    if (!m_sUserName.IsEmpty() && m_sUserName.Utf8() != record.m_sUserName.Utf8())
        ClearPassword();
    m_sUserName = record.m_sUserName;
    m_fAutoConnect = record.m_fAutoConnect ? 1 : 0;
    int rc = kErrNone;
    if (!record.m_sNewPassword.IsEmpty()) {
        const bool stored = !m_sUserName.IsEmpty() &&
                            Keyring().Store(kKeyringService, m_sUserName.Utf8(), record.m_sNewPassword.Utf8()) ==
                                platform::PlatformKeyring::EResult::kDone;
        rc = stored ? int(kErrNone) : int(kErrPreference);
    }
    record.m_sNewPassword.Destroy();
    return rc;
}

void CCollabLogin::ClearPassword() const
{
    if (!m_sUserName.IsEmpty())
        (void)Keyring().Clear(kKeyringService, m_sUserName.Utf8());
}
