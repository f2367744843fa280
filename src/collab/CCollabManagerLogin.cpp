// The stored account: the user name and its server in a small file of
// records in the preferences folder (the password stays in the keyring),
// and the switches among the program's preferences.
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collab/CCollabLoginFile.h"
#include "collab/CCollabManager.h"
#include "collab/CollabText.h"

namespace {

// The base name of the stored log-in file.
constexpr uint32_t kStrLoginFile = 315;

} // namespace

// Builds the path without requiring the file to exist. The callers here take a failure to mean
// that there is no stored account, and don't pass it on.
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

// Fills in the account only while no user name is set, so a name already entered isn't
// overwritten. A missing or unreadable file counts as no stored account and gives kErrNone; one
// that is too long or malformed gives an error.
int CCollabManager::LoadAccount()
{
    gCFRef file;
    gCFile stored;
    if (!UserName().IsEmpty() || LoginFileRef(file) != kErrNone || !file.Exists() ||
        stored.Open(&file, kOpenReadOnly) != kErrNone)
        return kErrNone;
    // Only what fits a log-in is read into memory.
    if (stored.Length() > CCollabLoginFile::kMaxFileBytes)
        return kErrInvalidFile;
    gCMemFile data;
    if (gCFileIO::LoadMemFile(data, &stored) != kErrNone || data.Length() == 0)
        return kErrNone;
    // Read into a local first, so a file that fails halfway leaves the current account untouched.
    SCollabAccount account;
    if (const int rc = CCollabLoginFile::Read(data, data.Length(), account))
        return rc;
    SetUserName(account.sUserName);
    SetServer(CollabText(account.sServer), account.nPort);
    // Must follow SetUserName(), since OwnName() is derived from the user name.
    OwnContact().m_sName = CollabText(OwnName());
    return kErrNone;
}

// The part before '@': "ann@host" gives "ann". A name without '@' is returned whole, because
// find() then gives npos and substr() takes everything.
std::string CCollabManager::OwnName() const
{
    const std::string name = UserName().Utf8();
    return name.substr(0, name.find('@'));
}

int CCollabManager::WriteLoginFile() const
{
    gCFRef file;
    // With remembering switched off or no user name, nothing is written, and a file from earlier
    // is left as it is.
    if (!RememberLogIn() || UserName().IsEmpty() || LoginFileRef(file) != kErrNone)
        return kErrNone;
    gCMemFile records;
    if (const int rc = CCollabLoginFile::Write(records, SCollabAccount{UserName(), ServerHost().Utf8(), ServerPort()}))
        return rc;
    return gCFileIO::SaveMemFile(&records, &file);
}

// Each variable starts with its default or current value and the read results are ignored, so a
// preference that was not stored leaves its switch as it was.
void CCollabManager::ReadPreferences(CPV3PersistencyManager& prefs)
{
    // Live painting is on until the user turns it off.
    int32_t paintLink = 1, remember = RememberLogIn(), autoConnect = AutoConnect();
    (void)prefs.GetPersistedData(kPrefPaintLink, &paintLink);
    CHFMApp::SetPaintLinkEnabled(paintLink ? 1 : 0);
    (void)prefs.GetPersistedData(kPrefRemember, &remember);
    (void)prefs.GetPersistedData(kPrefAutoConnect, &autoConnect);
    SetSwitches(autoConnect, remember);
}

// Stops at the first record that can't be written, and then neither contacts nor account are
// saved. A failure to store the contacts is ignored, so it doesn't keep the log-in file from being
// written. Before the manager has started, the contacts are skipped.
int CCollabManager::WritePreferences(gCStream& records)
{
    using U = gCPersistencyUtils;
    if (const int rc = U::WritePersistencyData(&records, int(kPrefRemember), int(RememberLogIn())))
        return rc;
    if (const int rc = U::WritePersistencyData(&records, int(kPrefAutoConnect), int(AutoConnect())))
        return rc;
    if (const int rc = U::WritePersistencyData(&records, int(kPrefPaintLink), int(CHFMApp::PaintLinkChosen())))
        return rc;
    if (m_fStarted)
        (void)StoreContacts();
    return WriteLoginFile();
}
