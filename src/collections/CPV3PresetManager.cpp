/*
 * Keeps one collection of presets for each tool command and carries out the commands that work on
 * them. Requests arrive through ProcessData, which hands manager commands to RunCommand and notes
 * the tool last selected. Collections are made on demand by GetCollectionForTool, kept in
 * m_aCollections and owned there, so callers get plain pointers. The interface manager builds the
 * object through Make, once InstallLayer has registered it, and s_pCurrent then points to it
 * without owning it.
 */
#include "collections/CPV3PresetManager.h"

#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3ToolPreset.h"
#include "framework/ErrorReport.h"
#include "text/CTextList.h"
#include "tools/CToolBase.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"

namespace {

// The stored tool of the command, made when asked; null for no tool.
CBackboneTool* ToolForCommand(int64_t command, int fCreate)
{
    SToolRequest request;
    request.nType = cidPV3Commands::GetToolIDFromToolCommand(uint32_t(command));
    request.fCreate = fCreate;
    // A command without a tool sends no request, and the answer is then what the request started
    // with.
    if (request.nType != -1)
        gCCmdTarget::GetBackboneData(CPV3ToolPreset::kDataGetTool, &request, sizeof request);
    return request.pTool;
}

bool CanHavePresets(int64_t command)
{
    // Negative values are refused before the cast, which would turn -1 into 4294967295.
    if (command < 0 || cidPV3Commands::GetToolIDFromToolCommand(uint32_t(command)) == -1)
        return false;
    // The tool is looked up but not made. One that does not exist yet, or is no CToolBase, counts
    // as able to have presets.
    auto* tool = dynamic_cast<CToolBase*>(ToolForCommand(command, 0));
    return !tool || tool->CanCreatePresets();
}

} // namespace

CPV3PresetManager::CPV3PresetManager() = default;

CPV3PresetManager::~CPV3PresetManager()
{
    // Cleared only if it still points here, so the end of one manager does not drop another that
    // has since become current.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

CPV3PresetManager* CPV3PresetManager::Of(ZER3AVAzoride* manager)
{
    return manager ? dynamic_cast<CPV3PresetManager*>(manager->SubManager(ZER3AVAzoride::kToolPresetManager)) : nullptr;
}

void CPV3PresetManager::InstallLayer()
{
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kToolPresetManager, &Make);
}

std::unique_ptr<gCCmdTarget> CPV3PresetManager::Make(ZER3AVAzoride& manager)
{
    auto made = std::make_unique<CPV3PresetManager>();
    if (made->SetupManager(manager.Preferences()) != kErrNone)
        return nullptr;
    // Set only after setup has succeeded, so it does not point to a manager that is about to be
    // thrown away.
    s_pCurrent = made.get();
    return made;
}

// Preferences that cannot be read do not fail the setup, as Make would then return no manager at
// all.
int CPV3PresetManager::SetupManager(CPV3PersistencyManager* pPrefs)
{
    (void)ReadPersistencyData(pPrefs);
    return kErrNone;
}

uint32_t CPV3PresetManager::CurrentToolCommand()
{
    int32_t type = -1;
    gCCmdTarget::GetBackboneData(CPV3ToolPreset::kDataToolType, &type, sizeof type);
    return cidPV3Commands::GetToolCommandFromToolID(type);
}

CPV3ResourceCollection* CPV3PresetManager::CurrentCollection(int fCreate)
{
    const uint32_t command = CurrentToolCommand();
    return command == cidPV3Commands::kNoCommand ? nullptr : GetCollectionForTool(command, fCreate);
}

// A tool of -1 stands for the one last selected. A collection already made is returned whatever
// fCreate says; a new one is made only when it is set. Null means the tool can have no presets,
// there is no collection yet, or its folders or setup failed.
CPV3ResourceCollection* CPV3PresetManager::GetCollectionForTool(int64_t tool, int fCreate)
{
    if (tool == -1)
        tool = m_nCurrentTool;
    if (!CanHavePresets(tool))
        return nullptr;
    // Collections are keyed by the command's low 32 bits as a signed number: 3000000000 becomes
    // -1294967296. SetupCollection below gets the same cast, and the two must agree or the
    // collection would be made again on each call.
    for (auto& collection : m_aCollections)
        if (collection->CollectionID() == int32_t(uint32_t(tool)))
            return collection.get();
    const gCString folderName = cidPV3Commands::GetCommandStringForCommandID(uint32_t(tool));
    const gCString appFolder = AppString(kStrFolder, 0);
    gCFolderRef appRoot;
    gCFolderRef userRoot;
    if (!fCreate || folderName.IsEmpty() || IsMissingText(appFolder) ||
        appRoot.SetRelativeReference(appFolder, 0) != kErrNone ||
        CPV3FileLocationManager::GetUserFolderForID(kUserLocation, &userRoot, 1) != kErrNone)
        return nullptr;
    gCFolderRef app;
    gCFolderRef user;
    // Each tool has its own subfolder, named after its command, under both the application's and
    // the user's preset folder.
    appRoot.GetChildFolder(folderName, app);
    userRoot.GetChildFolder(folderName, user);
    if (!app.Exists())
        (void)app.Create(); // the installed library may be read-only
    auto collection = std::make_unique<CPV3ResourceCollection>();
    // Set before the setup, so the check is already in place for any file the setup looks at.
    collection->SetValidityProc(&IsObjectValid);
    if (collection->SetupCollection(int32_t(uint32_t(tool)), this, &app, &user, 0, -1) != kErrNone)
        return nullptr;
    collection->SetSelectItemProc(&SelectCollectionItem);
    // Stored only once it is fully set up. The pointer returned stays good when the list grows,
    // because that moves the owners and not the collections.
    m_aCollections.push_back(std::move(collection));
    return m_aCollections.back().get();
}

int CPV3PresetManager::IsObjectValid(gCFile* pFile, gCFRef*)
{
    return CPV3ToolPreset::IsPresetFile(pFile);
}

// Fails only when the category or index leads to no file. A preset that cannot be applied is
// reported to the user here and the call still returns kErrNone.
int CPV3PresetManager::SelectCollectionItem(CPV3ResourceCollection* pCollection, int32_t nCategoryUID, int nIndex)
{
    CPV3ResourceCategory* category = pCollection ? pCollection->CategoryByUID(nCategoryUID) : nullptr;
    gCFRef* file = category ? category->ObjectFileByIndex(nIndex) : nullptr;
    if (!file)
        return kErrBadParam;
    CPV3ToolPreset preset;
    (void)preset.PreparePreset(file);
    if (const int rc = preset.ActivatePreset())
        ReportError(rc, AppString(kStrNotApplied));
    return kErrNone;
}

// Null means that there is no such file. A preset whose preparation failed is still returned, so
// callers cannot take a result as proof of a readable preset.
std::unique_ptr<CPV3ToolPreset> CPV3PresetManager::GetPresetForFileReference(gCFRef* pRef)
{
    if (!pRef || !pRef->Exists())
        return nullptr;
    auto preset = std::make_unique<CPV3ToolPreset>();
    (void)preset->PreparePreset(pRef);
    return preset;
}

int CPV3PresetManager::PresetCount()
{
    // Counting makes the current tool's collection if it does not exist yet.
    CPV3ResourceCollection* collection = CurrentCollection(1);
    return collection ? collection->ObjectCount() : 0;
}

int CPV3PresetManager::ShowUserPresetsFolder()
{
    CPV3ResourceCollection* collection = CurrentCollection(1);
    if (!collection)
        return kErrCreateObject;
    gCFolderRef* folder = collection->UserFolder();
    // The user's folder may not have been made yet, and the launcher needs one to open.
    if (!folder->Exists())
        (void)folder->Create();
    // The folder opens through the desktop's launcher with an argument
    // vector, never through a shell.
    if (gCFileIO::OSExecute(*folder, gCString()) != kErrNone)
        ReportError(kErrCreateObject, AppString(kStrNoCollection));
    return kErrNone;
}

int CPV3PresetManager::AddCategory(const gCString& name)
{
    CPV3ResourceCollection* collection = CurrentCollection(1);
    if (!collection)
        return kErrCreateObject;
    // A name already in use makes no second category; the existing one is brought into view by its
    // UID instead.
    if (CPV3ResourceCategory* existing = collection->CategoryByName(name)) {
        SetUIData(CPV3ResourceCollection::kDataShowCategory, collection, existing->UID());
        return kErrNone;
    }
    return collection->AddCategory(name, 1);
}

int CPV3PresetManager::ShowAddPresetDialog()
{
    CBackboneTool* tool = nullptr;
    GetBackboneData(CPV3ToolPreset::kDataCurrentTool, &tool, sizeof tool);
    auto* painting = dynamic_cast<CToolBase*>(tool);
    // Ends quietly when there is no current tool or it cannot have presets. A tool that is no
    // CToolBase has no say of its own, so CanHavePresets decides for it.
    if (!tool || (painting && !painting->CanCreatePresets()) || !CanHavePresets(CurrentToolCommand()))
        return kErrNone;
    ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current();
    return ui ? ui->ShowCommandPanel(kAddPresetPanel, 0, this, 0) : int(kErrNone);
}

// kErrHandled marks a command that is not one of this manager's; ProcessData passes it back in the
// record's nResult.
int CPV3PresetManager::RunCommand(uint32_t command)
{
    switch (command) {
    case kCmdCreatePreset:
        return ShowAddPresetDialog();
    case kCmdManagePresets:
        return ShowUserPresetsFolder();
    case uint32_t(kPopupList):
        return DoPresetPopupMenu(nullptr, nullptr);
    default:
        return kErrHandled;
    }
}

// The id decides what data points to. Results are written into the caller's record, hence the
// casts that remove const. Only writing the preferences can return an error here; the other cases
// return kErrNone.
int CPV3PresetManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kDataToolSelected:
        // The size is checked before the type is read from data. The tool is kept as a command,
        // the form GetCollectionForTool expects.
        if (set && data && size >= int64_t(sizeof(int32_t)))
            m_nCurrentTool = cidPV3Commands::GetToolCommandFromToolID(*static_cast<const int32_t*>(data));
        return kErrNone;
    case ZER3AVAzoride::kDataWritePreferences:
        return WritePersistencyData(static_cast<gCStream*>(const_cast<void*>(data)));
    case ZER3AVAzoride::kDataRunManagerCommand:
        if (auto* record = static_cast<ZER3AVAzoride::SManagerCommand*>(const_cast<void*>(data)))
            record->nResult = RunCommand(record->nCommand);
        return kErrNone;
    case ZER3AVAzoride::kDataAddCategory:
        if (auto* request = static_cast<ZER3AVAzoride::SCategoryRequest*>(const_cast<void*>(data));
            request && request->nCommand == kCmdAddCategory && request->pName)
            request->nResult = AddCategory(*request->pName);
        return kErrNone;
    case kDataPresetCategory: {
        auto* record = static_cast<SToolPresetCategory*>(const_cast<void*>(data));
        // The tool goes through uint32_t so that a command above the signed 32-bit range arrives
        // as a positive number; a negative one would be refused by CanHavePresets. With fCreate at
        // 0, asking for a category makes no collection.
        CPV3ResourceCollection* collection = record ? GetCollectionForTool(uint32_t(record->m_nTool), 0) : nullptr;
        if (!collection)
            return kErrNone;
        // Reading returns the last category's name, while setting takes a UID. A UID that is not
        // in the collection changes nothing.
        if (!set)
            record->m_sCategory = collection->LastCategory();
        else if (CPV3ResourceCategory* category = collection->CategoryByUID(record->m_nCategoryUID))
            collection->SetLastCategoryByName(category->CategoryName());
        return kErrNone;
    }
    default:
        return kErrNone;
    }
}
