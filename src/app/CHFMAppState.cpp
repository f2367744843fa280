// The interface's layout saved in and restored from numbered state files.
#include "app/AppDataIDs.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "framework/CAppBase.h"
#include <algorithm>

namespace {

// The highest number a state file name can carry; StateFileName clamps to it.
constexpr int32_t kLastState = 99;
constexpr uint32_t kStateExtensionString = 206;
constexpr uint32_t kAppNameString = 150167;
constexpr int kIdSelectTool = int(0xFF000039);
constexpr int kIdStateRestored = int(0xFF00105C);

// The state file's reference in the folder: 0, or the folder's code.
int StateFileIn(int (*folderOf)(gCFolderRef*), int32_t state, gCFRef& file)
{
    gCFolderRef folder;
    if (int rc = folderOf(&folder))
        return rc;
    return folder.GetFileRef(CHFMApp::StateFileName(state), file);
}

int PreferencesFolder(gCFolderRef* pFolder)
{
    return CPV3FileLocationManager::GetPictovaPrefsFolder(pFolder);
}

// The folder of the version's own preferences: "Corvane Studio", then the
// application's name and the major version.
int VersionPreferencesFolder(gCFolderRef* pFolder)
{
    if (int rc = gCFileIO::GetOSUserPrefsFolder(pFolder))
        return rc;
    gCString name = AppEntry(kAppNameString);
    if (IsMissingText(name))
        name = u"Pictova";
    gCString version;
    if (CAppBase::m_pApp)
        version = CAppBase::m_pApp->AppVersionString();
    gCArray<gCString> parts;
    version.SplitString(parts, unsigned(u'.'));
    // Version "3.0.1" gives "3". The size check avoids reading the first part of an empty split,
    // and the major number is then empty.
    const gCString major = parts.GetSize() ? parts[0] : gCString();
    gCString corvane;
    corvane = u"Corvane Studio";
    // The second folder goes inside the first, so the order matters. The first failure stops the
    // chain, and either one is reported as kErrCreateObject.
    if (pFolder->AddFolderToPath(corvane) || pFolder->AddFolderToPath(name + (u" " + major)))
        return kErrCreateObject;
    return kErrNone;
}

} // namespace

gCString CHFMApp::StateFileName(int32_t state)
{
    // Out-of-range numbers are pulled in, not refused: -5 names file 000, 7 names 007 and 250
    // names 099.
    const int32_t n = std::clamp(state, int32_t(0), kLastState);
    gCString name;
    name.Format(u"Pictova%03d", int(n));
    gCString extension = AppEntry(kStateExtensionString);
    return IsMissingText(extension) ? name : name + extension;
}

int CHFMApp::WriteInterfaceState(gCFRef& file)
{
    // The settings are gathered in memory and then written in one call. Without a registered
    // backbone the records stay empty and the file is still saved.
    gCMemFile records;
    if (CHFMBackbone* backbone = CHFMBackbone::Registered())
        backbone->PersistStylusSettings(&records);
    gCFolderRef folder;
    // The folder must exist before the save, so it is created first.
    if (file.GetParentDirectory(folder) || folder.Create())
        return kErrCreateObject;
    return gCFileIO::SaveMemFile(&records, &file);
}

int CHFMApp::ReadInterfaceState(const gCString& name, int32_t& tool)
{
    gCFolderRef folder;
    gCFRef file;
    if (int rc = PreferencesFolder(&folder); rc || (rc = folder.GetFileRef(name, file)))
        return rc;
    // A state that was never saved answers kErrHandled and leaves tool untouched; RestoreState
    // passes that code on.
    if (!file.Exists())
        return kErrHandled;
    gCMemFile records;
    if (int rc = gCFileIO::LoadMemFile(records, &file))
        return rc;
    gCMemFile pens;
    const int rc = CPV3PersistencyManager::FindRecord(records, kPrefStylusSettings, &pens);
    // kErrHandled here means that the file has no stylus record, which is no failure: the settings
    // stay as they are and the tool is still reported.
    if (rc != kErrNone && rc != kErrHandled)
        return rc;
    CHFMBackbone* backbone = CHFMBackbone::Registered();
    if (rc == kErrNone && backbone) {
        // Back to the start of the record, since reading begins at the file position.
        pens.SetFilePos(0);
        backbone->ReadPersistedStylusSettings(&pens, 1);
    }
    // The tool is asked for after the settings are read in, so it is the one current at that
    // point. It is 0 without a backbone or a current tool.
    tool = backbone && backbone->CurrentTool() ? backbone->CurrentTool()->Type() : 0;
    return kErrNone;
}

int CHFMApp::SaveState(int32_t state)
{
    gCFRef file;
    if (int rc = StateFileIn(PreferencesFolder, state, file))
        return rc;
    return WriteInterfaceState(file);
}

int CHFMApp::RestoreState(int32_t state)
{
    int32_t tool = 0;
    if (int rc = ReadInterfaceState(StateFileName(state), tool))
        return rc;
    // With no tool to select, the restore ends here as a success, and the notice below is not
    // sent.
    if (tool <= 0)
        return kErrNone;
    if (int rc = SetBackboneData(kIdSelectTool, &tool, sizeof tool))
        return rc;
    int32_t none = 0;
    return SetBackboneData(kIdStateRestored, &none, sizeof none);
}

void CHFMApp::WipeState(int32_t state)
{
    // A negative state wipes numbers 0 to 98; any other wipes just that one, as both bounds are
    // then equal. Files that are not there are passed over.
    for (int32_t n = state < 0 ? 0 : state; n <= (state < 0 ? kLastState - 1 : state); ++n) {
        gCFRef file;
        if (StateFileIn(VersionPreferencesFolder, n, file) == kErrNone && file.Exists())
            gCFileIO::FileDelete(file);
    }
}

int CHFMApp::HasSavedState(int32_t state)
{
    gCFRef file;
    // The range is checked before the name is built, because StateFileName would clamp -1 to 0 and
    // answer for another state's file. A folder that cannot be found also counts as no saved
    // state.
    if (state < 0 || state >= kLastState || StateFileIn(VersionPreferencesFolder, state, file))
        return 0;
    return file.Exists() ? 1 : 0;
}
