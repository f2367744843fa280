/*
 * Turns a file-location id into folders, default names and file-type lists by looking up one row
 * of a constant table, and remembers per id the last folder and save type. Setup fills the custom
 * types first and then reads the remembered entries from the preferences. A dialog call resolves a
 * start folder, builds the type list, runs the system chooser and, on success, stores the choice
 * in the two owned lists. When the preferences are written, those lists go out as one record of
 * tagged children, which the next setup reads back.
 */
#include "app/CPV3FileLocationManager.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gFourCC.h"
#include "framework/CAppMac.h"
#include "framework/ErrorReport.h"
#include <algorithm>
#include <iterator>
#include <new>

namespace {

// Where a dialog for the id starts.
enum class EStart { Documents, Pictures, OwnUserFolder, StencilUserFolder };
// The user's library folder for the id.
enum class EUser { None, Documents, Pictures, Root, Named, Collab };
// The application's folder for the id.
enum class EApp { None, AsUser, Named };
// The types a dialog offers.
enum class ETypes { None, Slot, Images, Export, Gradients };

// One row per id. The enum columns decide which other columns count: userString is read for
// EUser::Named, appString for EApp::Named, and slotID and fOthers for the Slot and Gradients
// types. A 0 in an unused column is only a filler.
struct SLocationRow {
    uint32_t id;
    EStart start;
    EUser user;
    uint32_t userString;
    EApp app;
    uint32_t appString;
    ETypes types;
    int slotID;
    int fOthers;
    uint32_t nameString; // 0: no default name
    uint32_t extString;  // 0: no extension
};

constexpr uint32_t kPaintingName = 3000000534u;

// clang-format off
constexpr SLocationRow kLocations[] = {
    {0xFF004101, EStart::Documents, EUser::Documents, 0, EApp::AsUser, 0, ETypes::Slot, 27, 1, kPaintingName, 210},
    {0xFF004102, EStart::Pictures, EUser::Pictures, 0, EApp::AsUser, 0, ETypes::Images, 0, 1, 0, 0},
    {0xFF004103, EStart::Documents, EUser::Named, 221, EApp::Named, 221, ETypes::Slot, 30, 1, 3000000536u, 213},
    {0xFF004104, EStart::Documents, EUser::Named, 223, EApp::Named, 223, ETypes::Images, 0, 1, 3000000540u, 215},
    {0xFF004105, EStart::Documents, EUser::Named, 233, EApp::Named, 233, ETypes::Slot, 29, 1, 3000000499u, 212},
    {0xFF004106, EStart::OwnUserFolder, EUser::Named, 227, EApp::Named, 227, ETypes::Slot, 28, 1, 3000000537u, 211},
    {0xFF004107, EStart::Documents, EUser::Named, 220, EApp::Named, 220, ETypes::Images, 0, 1, 3000000535u, 216},
    {0xFF004108, EStart::Documents, EUser::Named, 231, EApp::Named, 231, ETypes::Images, 0, 1, 3000000538u, 217},
    {0xFF004109, EStart::StencilUserFolder, EUser::None, 0, EApp::None, 0, ETypes::Images, 0, 1, 3000000538u, 217},
    {0xFF00410A, EStart::Documents, EUser::Named, 226, EApp::Named, 226, ETypes::Slot, 31, 1, 3000000539u, 214},
    {0xFF00410B, EStart::OwnUserFolder, EUser::Named, 226, EApp::Named, 226, ETypes::Slot, 31, 1, 3000000539u, 214},
    {0xFF00410C, EStart::Pictures, EUser::Pictures, 0, EApp::AsUser, 0, ETypes::Export, 0, 1, kPaintingName, 0},
    {0xFF00410D, EStart::OwnUserFolder, EUser::Named, 228, EApp::Named, 228, ETypes::Slot, 32, 1, 3000000542u, 218},
    {0xFF00410E, EStart::Documents, EUser::Documents, 0, EApp::AsUser, 0, ETypes::Images, 0, 1, 0, 0},
    {0xFF00410F, EStart::Documents, EUser::Named, 234, EApp::None, 0, ETypes::Slot, 33, 1, 0, 0},
    {0xFF004110, EStart::OwnUserFolder, EUser::Named, 286, EApp::Named, 286, ETypes::None, 0, 1, 0, 0},
    {0xFF004111, EStart::Documents, EUser::Root, 0, EApp::None, 0, ETypes::None, 0, 1, 0, 0},
    {0xFF004112, EStart::Pictures, EUser::None, 0, EApp::None, 0, ETypes::Images, 0, 1, 0, 0},
    {0xFF004113, EStart::Documents, EUser::None, 0, EApp::None, 0, ETypes::Slot, 34, 1, 0, 0},
    {0xFF004114, EStart::Documents, EUser::Named, 288, EApp::None, 0, ETypes::None, 0, 1, 0, 0},
    {0xFF004115, EStart::Documents, EUser::None, 0, EApp::None, 0, ETypes::Slot, 35, 0, kPaintingName, 0},
    {0xFF004116, EStart::Documents, EUser::None, 0, EApp::None, 0, ETypes::Slot, 36, 0, 0, 0},
    {0xFF004117, EStart::Documents, EUser::None, 0, EApp::None, 0, ETypes::Images, 0, 1, 0, 0},
    {0xFF004118, EStart::Documents, EUser::None, 0, EApp::None, 0, ETypes::Slot, 37, 0, 0, 0},
    {0xFF004119, EStart::OwnUserFolder, EUser::Documents, 0, EApp::Named, 293, ETypes::Slot, 38, 0, kPaintingName, 0},
    {0xFF00411A, EStart::Documents, EUser::Named, 150156, EApp::Named, 150156, ETypes::Gradients, 40, 1, kPaintingName, 0},
    {0xFF00411B, EStart::Documents, EUser::Named, 150161, EApp::AsUser, 0, ETypes::Slot, 41, 1, kPaintingName, 0},
    {0xFF00411C, EStart::Pictures, EUser::Named, 150165, EApp::Named, 150165, ETypes::Images, 0, 1, kPaintingName, 0},
    {0xFF00411D, EStart::Documents, EUser::Named, 150169, EApp::AsUser, 0, ETypes::Slot, 42, 1, kPaintingName, 0},
    {0xFF00411E, EStart::Documents, EUser::Named, 150174, EApp::Named, 150174, ETypes::Images, 0, 1, kPaintingName, 150173},
    {0xFF00411F, EStart::Documents, EUser::Root, 0, EApp::Named, 150175, ETypes::None, 0, 1, 0, 0},
    {0xFF004120, EStart::Documents, EUser::Collab, 0, EApp::None, 0, ETypes::None, 0, 1, 0, 0},
    {0xFF004121, EStart::Documents, EUser::Named, 150195, EApp::Named, 150195, ETypes::Slot, 38, 0, kPaintingName, 0},
};

// The system's own file types: id, name string, extension string, type code.
struct SCustomRow { int id; uint32_t nameString; uint32_t extString; uint32_t macType; };
// The ids here are what slotID in the location table refers to. Id 39 stands in no row;
// SetupTypeListForID adds it by number for the Gradients rows, next to their own slot 40.
constexpr SCustomRow kCustomTypes[] = {
    {27, 3000000526u, 210, gFourCC("HFPJ")}, {28, 3000000527u, 211, gFourCC("HFSW")}, {30, 3000000529u, 213, gFourCC("HFCP")},
    {33, 3000000533u, 283, gFourCC("HFSC")}, {29, 3000000528u, 212, gFourCC("HFSK")}, {31, 3000000530u, 214, gFourCC("HFSP")},
    {32, 3000000531u, 218, gFourCC("HFSC")}, {34, 3000000561u, 287, gFourCC("8BBR")}, {35, 3000000562u, 289, gFourCC("PV3P")},
    {36, 3000000563u, 290, gFourCC("TEXT")}, {37, 3000000564u, 291, gFourCC("PVPT")}, {38, 3000000608u, 292, gFourCC("PV3S")},
    {39, 3000000710u, 150154, gFourCC("PVGR")}, {40, 3000000711u, 150155, gFourCC("PVGR")}, {41, 3000000730u, 150160, gFourCC("PVTB")},
    {42, 3000000797u, 150168, gFourCC("PVST")},
};
// clang-format on

// The user root's folder string, the collaboration folder's string.
constexpr uint32_t kUserRootString = 150175;
constexpr uint32_t kCollabFolderString = 150193;
// Used for 0xFF004102 alone, whose row has no user string because its folder is the system's
// pictures folder.
constexpr uint32_t kPicturesFolderString = 150194;
constexpr uint32_t kBrowseErrorString = 3000000234u;
constexpr uint32_t kReadErrorString = 3000000227u;

// A linear search that returns a pointer into the constant table, so the result stays valid for
// the whole run. An id without a row gives null, and callers must test for that before they use a
// column.
const SLocationRow* RowFor(uint32_t id) {
    auto it = std::find_if(std::begin(kLocations), std::end(kLocations),
                           [id](const SLocationRow& row) { return row.id == id; });
    return it == std::end(kLocations) ? nullptr : &*it;
}

// Success does not mean that the folder exists: with fCreate 0 a missing folder still gives
// kErrNone, and the caller has to ask Exists itself. Create runs only for a folder that is
// missing.
int MakeWhenAsked(gCFolderRef* pFolder, int fCreate) {
    if (fCreate && !pFolder->Exists() && pFolder->Create())
        return kErrCreateObject;
    return kErrNone;
}

// The folder of the platform's kind, and the program's own folder below it.
int ProgramFolder(int (*platformFolder)(gCFolderRef*), gCFolderRef* pFolder) {
    if (!pFolder)
        return kErrBadParam;
    // The platform's own code is dropped here, so callers see just kErrBadParam, kErrCreateObject
    // or success.
    if (platformFolder(pFolder))
        return kErrCreateObject;
    return MakeWhenAsked(pFolder, 1);
}

// The objects keep the id as a signed 32-bit number, so 0xFF004101 is held as -16760575. The cast
// back to unsigned makes both sides of the comparison the same type. With duplicate ids the lowest
// index wins, and -1 means not found.
template <class T>
int IndexByID(const gCArray<T*>& list, uint32_t id) {
    for (int i = 0; i < list.GetSize(); ++i)
        if (uint32_t(list[i]->ID()) == id)
            return i;
    return -1;
}

// For lists that own their raw pointers. RemoveAll follows the deletes so that no dangling pointer
// stays in the list.
template <class T>
void DeleteAll(gCArray<T*>& list) {
    for (int i = 0; i < list.GetSize(); ++i)
        delete list[i];
    list.RemoveAll();
}

// Appends the object, or deletes it when the list cannot grow.
template <class T>
int Append(gCArray<T*>& list, T* object) {
    // Taking null as out of memory lets callers pass the result of a nothrow new straight in,
    // without a test of their own.
    if (!object)
        return kErrOutOfMemory;
    // Ownership passes to this function at the call. After a failure the object is already gone,
    // so the caller must not touch or delete it again.
    if (int rc = list.Add(object)) {
        delete object;
        return rc;
    }
    return kErrNone;
}

// Reads one stored object and appends it; one that cannot be read is dropped.
template <class T>
void ReadChild(gCArray<T*>& list, T* object, gCStream& payload) {
    // A null object from a failed allocation falls to the else branch, where deleting null does
    // nothing. Append's code is ignored on purpose of the same rule: an entry that cannot be kept
    // is dropped and the reading goes on.
    if (object && object->ReadPersistencyData(payload) == kErrNone)
        Append(list, object);
    else
        delete object;
}

// The application's count of its own modal work, raised while a system dialog runs.
class CModalDialog {
public:
    // Adds one to the count rather than setting a flag, so nested dialogs each add their own
    // share. When the application is not a CAppMac the object does nothing.
    CModalDialog() {
        if (auto* app = dynamic_cast<CAppMac*>(CAppBase::m_pApp))
            app->SetMenuTrackingCount(app->MenuTrackingCount() + 1);
    }
    // Takes back the one added by the constructor. Being a destructor, it runs on every way out of
    // the scope, which keeps the count balanced when a dialog is cancelled or fails.
    ~CModalDialog() {
        if (auto* app = dynamic_cast<CAppMac*>(CAppBase::m_pApp))
            app->SetMenuTrackingCount(app->MenuTrackingCount() - 1);
    }
};

} // namespace

CPV3FileLocationManager* CPV3FileLocationManager::Current()
{
    // The cast gives null both when there is no application and when it is of another class, so
    // one test covers the two cases.
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    return app ? app->FileLocations() : nullptr;
}

// Both lists hold plain pointers, so their objects must be deleted here; the custom types are held
// by value and go with their array.
CPV3FileLocationManager::~CPV3FileLocationManager() {
    DeleteAll(m_aLocations);
    DeleteAll(m_aExportTypes);
}

// The custom types are filled before the preferences are read, so the type lists work even when
// the read fails. Whatever code the read gives, the caller sees kErrCreateObject.
int CPV3FileLocationManager::SetupManager(CPV3PersistencyManager* pPrefs) {
    SetupCustomTypes();
    return ReadPersistencyData(pPrefs) ? kErrCreateObject : kErrNone;
}

void CPV3FileLocationManager::SetupCustomTypes() {
    // Emptying the list first keeps a second setup from entering each type twice.
    m_aCustomTypes.RemoveAll();
    for (const SCustomRow& row : kCustomTypes) {
        gCFTypeList::sCustomFileType type;
        type.m_nID = row.id;
        type.m_strName = AppEntry(row.nameString);
        type.m_strPCType = AppEntry(row.extString);
        type.m_nMacType = row.macType;
        m_aCustomTypes.Add(type);
    }
}

// --- Folders -------------------------------------------------------------------

gCString CPV3FileLocationManager::AppNameForFileLocations() {
    return AppEntry(150167);
}

int CPV3FileLocationManager::GetPictovaAppDataFolder(gCFolderRef* pFolder) {
    return ProgramFolder(gCFileIO::GetOSUserApplicationSupportFolder, pFolder);
}

int CPV3FileLocationManager::GetPictovaPrefsFolder(gCFolderRef* pFolder) {
    return ProgramFolder(gCFileIO::GetOSUserPrefsFolder, pFolder);
}

gCString CPV3FileLocationManager::FolderNameForAssetType(uint32_t id) {
    // Tested before the table lookup, since this id's row is of the Pictures kind and would
    // otherwise get the empty name meant for rows without a named folder.
    if (id == 0xFF004102)
        return AppEntry(kPicturesFolderString);
    const SLocationRow* row = RowFor(id);
    if (!row || row->user != EUser::Named)
        return gCString();
    return AppString(row->userString, 1);
}

// Builds the path in pFolder step by step, so after a failure pFolder may hold a partly built path
// and must not be used. Rows without a user folder are refused as a bad parameter, just like
// unknown ids.
int CPV3FileLocationManager::GetUserFolderForID(uint32_t id, gCFolderRef* pFolder, int fCreate) {
    const SLocationRow* row = RowFor(id);
    if (!pFolder || !row || row->user == EUser::None)
        return kErrBadParam;
    switch (row->user) {
    case EUser::Documents:
        if (gCFileIO::GetOSUserDocumentsFolder(pFolder))
            return kErrCreateObject;
        break;
    case EUser::Pictures:
        if (gCFileIO::GetOSUserImagesFolder(pFolder))
            return kErrCreateObject;
        break;
    case EUser::Collab:
        // This call makes the program's data folder when it is missing, even with fCreate 0;
        // fCreate governs only the final folder.
        if (int rc = GetPictovaAppDataFolder(pFolder))
            return rc;
        if (pFolder->AddFolderToPath(AppEntry(kCollabFolderString)))
            return kErrCreateObject;
        break;
    default:
        // Root and Named share this path. For 0xFF004103 it is the data folder, then string
        // 150175, then string 221; for 0xFF004111, a Root row, it ends after string 150175.
        if (int rc = GetPictovaAppDataFolder(pFolder))
            return rc;
        if (pFolder->AddFolderToPath(AppString(kUserRootString, 1)) ||
            (row->user == EUser::Named && pFolder->AddFolderToPath(AppString(row->userString, 1))))
            return kErrCreateObject;
        break;
    }
    return MakeWhenAsked(pFolder, fCreate);
}

int CPV3FileLocationManager::GetAppFolderForID(uint32_t id, gCFolderRef* pFolder, int fCreate) {
    const SLocationRow* row = RowFor(id);
    if (!pFolder || !row || row->app == EApp::None)
        return kErrBadParam;
    // These rows have no separate application folder, so the answer is the user's one. For
    // 0xFF00411B that is the folder named by string 150161.
    if (row->app == EApp::AsUser)
        return GetUserFolderForID(id, pFolder, fCreate);
    // Named rows are set as a relative reference made from the string, not as a path below the
    // user's data folder.
    if (pFolder->SetRelativeReference(AppString(row->appString, 0), 0))
        return kErrCreateObject;
    return MakeWhenAsked(pFolder, fCreate);
}

int CPV3FileLocationManager::GetDefaultFolderForID(uint32_t id, gCFolderRef* pFolder) const {
    if (!pFolder)
        return kErrBadParam;
    const SLocationRow* row = RowFor(id);
    // An id without a row starts in the documents folder instead of failing.
    switch (row ? row->start : EStart::Documents) {
    case EStart::Pictures:
        return gCFileIO::GetOSUserImagesFolder(pFolder);
    case EStart::OwnUserFolder:
        // Passing 1 makes the library folder when it is missing, so a first dialog for such an id
        // has a place to start.
        return GetUserFolderForID(id, pFolder, 1);
    case EStart::StencilUserFolder:
        // 0xFF004109 has no user folder of its own and borrows the one of 0xFF004108. Asking with
        // its own id would give kErrBadParam.
        return GetUserFolderForID(0xFF004108, pFolder, 1);
    case EStart::Documents:
        break;
    }
    return gCFileIO::GetOSUserDocumentsFolder(pFolder);
}

int CPV3FileLocationManager::BrowseUserFolderForID(uint32_t id) {
    gCFolderRef folder;
    // The tests run from left to right and stop at the first failure, so the folder is opened only
    // once it has been resolved, made and found to exist. Failures go to the user through
    // ReportError and not through the return value.
    if (GetUserFolderForID(id, &folder, 1) || !folder.Exists() || gCFileIO::OSExecute(folder, gCString()))
        ReportError(kErrCreateObject, AppString(kBrowseErrorString));
    return kErrNone;
}

// --- Names and types ----------------------------------------------------------

gCString CPV3FileLocationManager::GetDefaultNameForID(uint32_t id) const {
    const SLocationRow* row = RowFor(id);
    if (!row || !row->nameString)
        return gCString();
    gCString name = AppEntry(row->nameString);
    if (IsMissingText(name))
        return gCString();
    // The extension string is joined on as it is, with no dot added here. For 0xFF004101 the
    // result is string 3000000534 followed by string 210; a row with 0, such as 0xFF00410C, gives
    // the bare name.
    if (row->extString) {
        const gCString extension = AppEntry(row->extString);
        if (IsMissingText(extension))
            return gCString();
        name = name + extension;
    }
    return name;
}

// Looks the slot up in the types filled by SetupCustomTypes, so that must have run. An unknown id
// adds nothing and leaves the default as it was. Each added type becomes the default, so the slot
// added last wins.
void CPV3FileLocationManager::AddCustomSlot(gCFTypeList& list, int nCustomID) const {
    for (int i = 0; i < m_aCustomTypes.GetSize(); ++i) {
        const gCFTypeList::sCustomFileType& type = m_aCustomTypes[i];
        if (type.m_nID == nCustomID) {
            list.AddCustomType(type.m_nID, type.m_strName, type.m_strPCType, type.m_nMacType);
            list.SetDefaultEntry(nCustomID);
        }
    }
}

// Fills the list for one dialog. The caller passes a fresh list, because types are added to it and
// none are removed.
int CPV3FileLocationManager::SetupTypeListForID(uint32_t id, gCFTypeList* pList, int fOpen) const {
    if (!pList)
        return kErrBadParam;
    gCFTypeList& list = *pList;
    list.m_fAllowOtherTypes = 0;
    const SLocationRow* row = RowFor(id);
    const ETypes types = row ? row->types : ETypes::None;
    if (types == ETypes::Slot || types == ETypes::Gradients) {
        // Slot 39 goes in before the row's own slot 40, so both are offered and 40 ends up as the
        // default.
        if (types == ETypes::Gradients)
            AddCustomSlot(list, 39);
        AddCustomSlot(list, row->slotID);
        // Other files can be let in only when opening. For 0xFF004115, with fOthers 0, the open
        // dialog is held to slot 35, while 0xFF004101 also lets other types through.
        list.m_fAllowOtherTypes = fOpen ? row->fOthers : 0;
        return kErrNone;
    }
    // Rows without types, and ids without a row, offer no type of their own, so an open dialog has
    // to accept any file.
    if (types == ETypes::None) {
        list.m_fAllowOtherTypes = fOpen ? 1 : 0;
        return kErrNone;
    }
    if (fOpen) {
        list.AddListType(gCFTypeList::kOSImageReadAndWriteBase, eFTPSD, eFTReadOnlyImageGroup, eFTAllImages3);
        list.SetDefaultEntry(int(eFTAllImages3));
        list.m_fAllowOtherTypes = 1;
        return kErrNone;
    }
    if (types == ETypes::Export) {
        gCString jpg;
        jpg = u"JPG";
        list.AddStandardImageWriteType(jpg);
        // The list is looked at to learn whether the first spelling was accepted; if it added
        // nothing, the second one is tried. Should both add nothing, the list stays empty and no
        // default is set.
        if (list.m_aTypes.GetSize() == 0) {
            jpg = u"jpeg";
            list.AddStandardImageWriteType(jpg);
        }
        if (list.m_aTypes.GetSize() > 0)
            list.SetDefaultEntry(int(list.m_aTypes[0]));
        return kErrNone;
    }
    // Image saves are the case that goes on to the remembered type. A failure to set the default
    // is returned and keeps the dialog from opening.
    list.AddListType(gCFTypeList::kOSImageReadAndWriteBase, eFTPSD);
    return SetTypeListDefaultType(id, pList);
}

int CPV3FileLocationManager::SetTypeListDefaultType(uint32_t id, gCFTypeList* pList) const {
    if (!pList)
        return kErrCreateObject;
    if (const CPV3FileExportType* remembered = ExportTypeForID(id)) {
        // A remembered type counts only if the present list still offers it. The index runs over
        // the standard and the custom types together: with 5 standard and 1 custom type, 0 to 5
        // are accepted. Otherwise the row's own default is used.
        const int nAt = pList->GetIndexFromEntry(remembered->FileType());
        if (nAt >= 0 && nAt < pList->m_aTypes.GetSize() + pList->m_aCustomTypes.GetSize()) {
            pList->SetDefaultEntry(remembered->FileType());
            return kErrNone;
        }
    }
    const SLocationRow* row = RowFor(id);
    // In these cases the default already in the list is kept, and that counts as success.
    if (!row || id > 0xFF00411E || row->types == ETypes::None)
        return kErrNone;
    gCString format;
    switch (row->types) {
    case ETypes::Slot:
    case ETypes::Gradients:
        pList->SetDefaultEntry(row->slotID);
        return kErrNone;
    case ETypes::Export:
        format = u"JPG";
        break;
    default:
        format = u"PNG";
        break;
    }
    // The format is matched by name here, while the slots above are set by their number.
    return pList->SetDefaultEntry(format);
}

// --- Remembering ------------------------------------------------------------------

int CPV3FileLocationManager::LocationIndexByID(uint32_t id) const {
    return IndexByID(m_aLocations, id);
}

// The object stays owned by the manager, so the caller must not delete it. Null means that no type
// has been remembered for the id.
const CPV3FileExportType* CPV3FileLocationManager::ExportTypeForID(uint32_t id) const {
    const int i = IndexByID(m_aExportTypes, id);
    return i < 0 ? nullptr : m_aExportTypes[i];
}

// Keeps only the folder that holds the file, not the file's name. An id already known has its
// folder replaced, so repeated choices do not add entries.
int CPV3FileLocationManager::StoreFileLocation(uint32_t id, const gCFRef* pFile) {
    if (!pFile)
        return kErrBadParam;
    gCFolderRef folder;
    if (int rc = pFile->GetParentDirectory(folder))
        return rc;
    const int i = LocationIndexByID(id);
    if (i >= 0)
        return m_aLocations[i]->SetFolderRef(&folder);
    // The object starts without a folder and gets it through SetFolderRef, because a constructor
    // cannot return an error code. If the allocation failed, the null goes on to Append, which
    // turns it into kErrOutOfMemory.
    auto* location = new (std::nothrow) CPV3FileLocation(nullptr, int32_t(id));
    if (location) {
        if (int rc = location->SetFolderRef(&folder)) {
            delete location;
            return rc;
        }
    }
    return Append(m_aLocations, location);
}

// Nothing is returned: if a new entry cannot be added, the type is simply not remembered and the
// next dialog uses the row's default.
void CPV3FileLocationManager::SetFileTypeForID(uint32_t id, int32_t type) {
    const int i = IndexByID(m_aExportTypes, id);
    if (i >= 0)
        m_aExportTypes[i]->SetFileType(type);
    else
        Append(m_aExportTypes, new (std::nothrow) CPV3FileExportType(int32_t(id), type));
}

// --- Choosing a file ----------------------------------------------------------------

int CPV3FileLocationManager::ChooseSaveReference(uint32_t id, gCFRef* pRef) const {
    if (!pRef)
        return kErrBadParam;
    gCFTypeList list;
    if (const int rc = SetupTypeListForID(id, &list, 0))
        return rc;
    // Made after the type list is ready, so an early return does not touch the count, and alive
    // until the dialog has returned. Unlike GetFileReferenceForID, this path stores neither the
    // folder nor the type.
    CModalDialog modal;
    return gCFileIO::InitSaveFRef(pRef, &list);
}

int CPV3FileLocationManager::GetFileLocation(uint32_t id, const gCString& name, gCFRef* pRef, int fFresh) {
    if (!pRef)
        return kErrCreateObject;
    // A fresh request is treated as if nothing had been remembered, which sends it straight to the
    // default folder.
    const int i = fFresh ? -1 : LocationIndexByID(id);
    // The remembered folder may have been deleted or its volume removed since it was stored, so it
    // is used only while it exists. Once it is used, a failure to form the file reference is
    // returned without trying the default folder.
    if (i >= 0 && m_aLocations[i]->FolderRef() && m_aLocations[i]->FolderRef()->Exists())
        return m_aLocations[i]->FolderRef()->GetFileRef(name, *pRef) ? kErrCreateObject : kErrNone;
    gCFolderRef folder;
    if (GetDefaultFolderForID(id, &folder) || !folder.Exists())
        return kErrCreateObject;
    return folder.GetFileRef(name, *pRef) ? kErrCreateObject : kErrNone;
}

int CPV3FileLocationManager::GetFileReferenceForID(uint32_t id, int fOpen, gCFRef* pRef, gCString name,
                                                   int fFresh) {
    if (!pRef)
        return kErrBadParam;
    // Only a save proposes a name. The parameter is taken by value, so replacing it here does not
    // change the caller's string.
    if (!fOpen && name.IsEmpty())
        name = GetDefaultNameForID(id);
    int rc = GetFileLocation(id, name, pRef, fFresh);
    if (rc != kErrNone && rc != kErrCreateObject)
        return rc;
    // No usable location is not yet a failure. The default folder is tried once more, and an open
    // dialog may also fall back to the desktop folder; a save does not.
    if (rc == kErrCreateObject) {
        gCFolderRef folder;
        const bool found = GetDefaultFolderForID(id, &folder) == kErrNone ||
                           (fOpen && gCFileIO::GetOSDesktopFolder(&folder) == kErrNone);
        if (found && folder.Exists()) {
            if (folder.GetFileRef(name, *pRef))
                return kErrCreateObject;
        } else {
            // Without the user's usual folders (no desktop folder settings)
            // a chooser still opens where the desktop starts it; a save
            // chooser still suggests the name.
            *pRef = fOpen ? gCFRef() : gCFRef(name);
        }
    }
    gCFTypeList list;
    if ((rc = SetupTypeListForID(id, &list, fOpen)))
        return rc;
    CModalDialog modal;
    rc = fOpen ? gCFileIO::InitLoadFRef(*pRef, &list) : gCFileIO::InitSaveFRef(pRef, &list);
    // Only a confirmed choice is remembered, and a fresh request leaves the memory as it was. The
    // type is taken from the list after the dialog has returned. The result of StoreFileLocation
    // is ignored, so a folder that cannot be remembered does not turn the user's choice into an
    // error.
    if (rc == kErrNone && !fFresh) {
        if (!fOpen)
            SetFileTypeForID(id, list.m_nDefaultEntry);
        StoreFileLocation(id, pRef);
    }
    return rc;
}

// --- The stored record ----------------------------------------------------------------

int CPV3FileLocationManager::ProcessData(int id, const void* data, int64_t, int) {
    // For this one message the untyped data is a gCStream. The interface passes it as const, but
    // writing moves the stream, hence the const_cast. Other messages, and null data, are passed
    // over.
    if (uint32_t(id) == kWritePreferences && data)
        WritePersistencyData(static_cast<gCStream*>(const_cast<void*>(data)));
    return kErrNone;
}

namespace {

// One child record of the stored record, with the object's own children.
template <class T>
int WriteChild(gCStream& stream, int nTag, const T& object) {
    // BeginRecord sets nPayload and EndRecord needs it once the payload is written, so the three
    // calls must stay in this order.
    long long nPayload = 0;
    if (int rc = gCPersistencyUtils::BeginRecord(stream, nTag, nPayload))
        return rc;
    if (int rc = object.WritePersistencyData(stream))
        return rc;
    return gCPersistencyUtils::EndRecord(stream, nPayload);
}

} // namespace

int CPV3FileLocationManager::WritePersistencyData(gCStream* pStream) const {
    if (!pStream)
        return kErrBadParam;
    // The children are gathered in memory first, because the record's header holds their total
    // length and comes before them.
    gCMemFile children;
    int rc = kErrNone;
    for (int i = 0; i < m_aLocations.GetSize() && !rc; ++i) {
        const gCFolderRef* folder = m_aLocations[i]->FolderRef();
        // A folder that is gone is left out, so its id starts from the default folder again in the
        // next run.
        if (folder && folder->IsValid() && folder->Exists())
            rc = WriteChild(children, 0, *m_aLocations[i]);
    }
    for (int i = 0; i < m_aExportTypes.GetSize() && !rc; ++i)
        if (m_aExportTypes[i]->FileType() != -1)
            rc = WriteChild(children, 1, *m_aExportTypes[i]);
    // Without children no header is written either; the reader takes a missing record as nothing
    // remembered.
    if (children.Length() == 0)
        return kErrNone;
    if (rc) // a child that could not be added is left out with those after it
        children.SetLength(uint64_t(children.GetFilePos()));
    // The header is a 4-byte id and an 8-byte length, the layout WalkRecords expects. Children of
    // 100 bytes make a record of 112 bytes.
    if (pStream->WriteInt32(int(kRecordID)) || pStream->WriteInt64(children.Length()) ||
        pStream->WriteStream(&children, 0, uint64_t(children.Length())))
        return kErrCreateObject;
    return kErrNone;
}

int CPV3FileLocationManager::ReadPersistencyData(CPV3PersistencyManager* pPrefs) {
    if (!pPrefs)
        return kErrNone;
    gCMemFile record;
    // A missing record is normal, for example on a first run, so it counts as success and leaves
    // the lists empty.
    if (pPrefs->GetPersistedData(kRecordID, &record) != kErrNone)
        return kErrNone;
    const int rc = ReadStoredRecord(record);
    if (rc == kErrNone)
        return kErrNone;
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->ShowErrorMessage(rc, AppString(kReadErrorString));
    // The message has been shown by now, and this code stands in for the original one.
    return kErrHandled;
}

int CPV3FileLocationManager::ReadStoredRecord(gCStream& stream) {
    // Set only when copying a child fails. The walk's own result is not looked at, which is how
    // damaged data ends the reading without an error.
    int rc = kErrNone;
    // A child whose length runs past the data ends the reading; what was read stays.
    CPV3PersistencyManager::WalkRecords(stream, [&](uint32_t nTag, int64_t nPayload, int64_t nLength) {
        // Each child gets a stream of its own, since ReadPersistencyData expects one that holds
        // exactly its record.
        gCMemFile payload;
        if ((rc = payload.WriteStream(&stream, uint64_t(nPayload), uint64_t(nLength))))
            return true;
        // Writing left the position at the end, so without this the child would find nothing to
        // read.
        payload.Rewind();
        // Children with other tags are skipped without an error. Entries are appended without a
        // check for duplicates; a lookup then finds the first one.
        if (nTag == 0)
            ReadChild(m_aLocations, new (std::nothrow) CPV3FileLocation, payload);
        else if (nTag == 1)
            ReadChild(m_aExportTypes, new (std::nothrow) CPV3FileExportType, payload);
        return false;
    });
    return rc;
}
