// The stored account: the user name in a small file of records in the
// preferences folder (the password stays in the keyring), and the switches
// among the program's preferences.
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collab/CCollabManager.h"
#include "collab/CollabText.h"

namespace {

// The base name of the stored log-in file.
constexpr uint32_t kStrLoginFile = 315;

// The records of the stored log-in file; only the user name is taken.
class CLoginFileReader : public gCPersistencyUtils {
public:
    int ParseLoadBlock(gCStream& stream, int tag, long long) override
    {
        gCString text;
        if (tag != CCollabManager::kTagUserName || stream.ReadString(text) != kErrNone)
            return kErrNone;
        TrimBlanks(text);
        if (text.IsEmpty())
            return kErrHandled;
        m_sName = text;
        return kErrNone;
    }
    gCString m_sName;
};

} // namespace

int CCollabManager::LoginFileRef(gCFRef& file) const
{
    gCFolderRef folder;
    if (CPV3FileLocationManager::GetPictovaPrefsFolder(&folder) != kErrNone || !folder.IsValid())
        return kErrHandled;
    return folder.GetFileRef(AppString(kStrLoginFile) + CollabText(".prs"), file);
}

gCString CCollabManager::LoginFileName() const
{
    gCFRef file;
    return LoginFileRef(file) == kErrNone ? file.Reference() : gCString();
}

int CCollabManager::LoadUsername()
{
    gCFRef file;
    if (!UserName().IsEmpty() || LoginFileRef(file) != kErrNone || !file.Exists())
        return kErrNone;
    gCMemFile data;
    if (gCFileIO::LoadMemFile(data, &file) != kErrNone || data.Length() == 0)
        return kErrNone;
    CLoginFileReader reader;
    const int rc = reader.LoadPersistencyData(data, data.Length());
    if (!reader.m_sName.IsEmpty()) {
        SetUserName(reader.m_sName);
        OwnContact().m_sName = reader.m_sName;
    }
    return rc;
}

int CCollabManager::WriteLoginFile() const
{
    gCFRef file;
    if (!RememberLogIn() || UserName().IsEmpty() || LoginFileRef(file) != kErrNone)
        return kErrNone;
    gCMemFile records;
    if (const int rc = gCPersistencyUtils::WritePersistencyData(&records, kTagUserName, UserName()))
        return rc;
    return gCFileIO::SaveMemFile(&records, &file);
}

void CCollabManager::ReadPreferences(CPV3PersistencyManager& prefs)
{
    int32_t paintLink = 0, remember = RememberLogIn(), autoConnect = AutoConnect();
    if (prefs.GetPersistedData(kPrefPaintLink, &paintLink) == kErrNone)
        CHFMApp::SetPaintLinkEnabled(paintLink ? 1 : 0);
    (void)prefs.GetPersistedData(kPrefRemember, &remember);
    (void)prefs.GetPersistedData(kPrefAutoConnect, &autoConnect);
    SetSwitches(autoConnect, remember);
}

int CCollabManager::WritePreferences(gCStream& records)
{
    using U = gCPersistencyUtils;
    if (const int rc = U::WritePersistencyData(&records, int(kPrefRemember), int(RememberLogIn())))
        return rc;
    if (const int rc = U::WritePersistencyData(&records, int(kPrefAutoConnect), int(AutoConnect())))
        return rc;
    if (const int rc = U::WritePersistencyData(&records, int(kPrefPaintLink), int(CHFMApp::PaintLinkEnabled())))
        return rc;
    if (m_fStarted)
        (void)StoreContacts();
    return WriteLoginFile();
}
