// New preset files and imported ones. A new preset is made whole in memory
// and replaces its file only once complete, so a failed writing never
// destroys a preset that was there.
#include "collections/CPV3PresetManager.h"

#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "collections/CPV3ToolPreset.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "ui/CPV4AddToCategoryDialog.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"

namespace {

// Reports the failure and hands the same code back, so that a caller can refuse and return in one
// statement. A code that comes from here has already been shown to the user.
int Refuse(int code, uint32_t text)
{
    ReportError(code, AppString(text));
    return code;
}

// The text has two parts, 0 before the name and 1 after it.
gCString AroundName(uint32_t text, const gCString& name)
{
    return AppString(text, 0) + name + AppString(text, 1);
}

} // namespace

// Finds the tool's collection, the category and its user folder in turn, then checks the name and
// hands over to WriteNewPreset. The request is changed on the way: after the name step m_sName
// carries the suffix, so passing the same request in again would append it a second time.
int CPV3PresetManager::CreatePreset(CPV4CreatePresetData* pRequest, int fOverwrite, gCFRef* pWritten)
{
    if (!pRequest)
        return kErrBadParam;
    // Only this local copy is resolved to the current tool. The request keeps its -1, which tells
    // WriteNewPreset not to fetch a tool by type.
    int32_t type = pRequest->m_nToolID;
    if (type == -1)
        GetBackboneData(CPV3ToolPreset::kDataToolType, &type, sizeof type);
    const uint32_t command = cidPV3Commands::GetToolCommandFromToolID(type);
    CPV3ResourceCollection* collection =
        command == cidPV3Commands::kNoCommand ? nullptr : GetCollectionForTool(command, 1);
    if (!collection)
        return Refuse(kErrBadParam, kStrNoCollection);
    CPV3ResourceCategory* category = collection->CategoryByName(pRequest->m_sCategory);
    // The result of adding is ignored because the second lookup decides: if the category still
    // cannot be found, folder stays null and the request is refused below.
    if (!category) {
        (void)collection->AddCategory(pRequest->m_sCategory, 0);
        category = collection->CategoryByName(pRequest->m_sCategory);
    }
    // CategorySynonym(1) gives the category's folder in the user's library and makes it when
    // needed, so new presets are not written among the installed ones.
    gCFolderRef* folder = category ? category->CategorySynonym(1) : nullptr;
    if (!folder)
        return Refuse(kErrBadParam, kStrNoCollection);
    const gCString suffix = AppString(kStrSuffix);
    if (IsMissingText(suffix))
        return Refuse(kErrBadParam, kStrNoSuffix);
    // A name is one plain file name: no separator, no leading full stop, so
    // that it never leaves the category's folder nor hides.
    const gCString name = pRequest->m_sName;
    pRequest->m_sName = name + suffix;
    gCFRef target;
    // The order matters. The bare name is checked before a path is built from it, and FileInFolder
    // must fill target before target can be asked whether it exists. An existing file is refused
    // only without fOverwrite.
    if (!CPV4AddToCategoryDialog::NameIsSafe(name) ||
        CPV4AddToCategoryDialog::FileInFolder(*folder, pRequest->m_sName, target) != kErrNone ||
        (!fOverwrite && target.Exists())) {
        ReportError(kErrBadParam, AroundName(kStrNameTaken, pRequest->m_sName));
        return kErrBadParam;
    }
    // Set before the writing, so it names the intended file even when WriteNewPreset then fails.
    if (pWritten)
        *pWritten = target;
    if (const int rc = WriteNewPreset(*pRequest, target))
        return rc;
    (void)category->InitialiseCategoryContents(0);
    // Sent after the category has been listed again, so that a receiver of the category finds the
    // new preset in it.
    SetUIData(kDataPresetCreated, category, int64_t(command));
    return kErrNone;
}

// Both failures are reported here with their own text, one for building the preset in memory and
// one for saving it, so CreatePreset passes the code on without a second report.
int CPV3PresetManager::WriteNewPreset(CPV4CreatePresetData& request, gCFRef& target)
{
    SToolRequest tool;
    tool.nType = request.m_nToolID;
    if (tool.nType != -1)
        GetBackboneData(CPV3ToolPreset::kDataGetTool, &tool, sizeof tool);
    CPV3ToolPreset preset;
    (void)preset.SetIcon(request.m_pPreview);
    preset.m_fIncludeColour = request.m_fApplyColour;
    preset.m_fIncludeSize = request.m_fApplySize;
    gCMemFile file;
    if (const int rc = preset.WritePreset(&file, tool.pTool))
        return Refuse(rc, kStrNotWritten);
    if (const int rc = gCFileIO::SaveMemFile(&file, &target))
        return Refuse(rc, kStrNotOpened);
    return kErrNone;
}

// Returns kErrNone when the user cancels, when the category is unknown, and also after a failed
// choice, which has been reported by then. Other results come from ImportPresetFile.
int CPV3PresetManager::ImportPresetToCategory(int32_t nCategoryUID)
{
    CPV3ResourceCollection* collection = CurrentCollection(1);
    if (!collection)
        return kErrCreateObject;
    if (!collection->CategoryByUID(nCategoryUID))
        return kErrNone;
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    gCFRef chosen;
    const int rc = locations ? locations->GetFileReferenceForID(kUserLocation, 1, &chosen, gCString(), 0)
                             : int(kErrCreateObject);
    if (rc == kErrHandled || rc == kErrCancelled)
        return kErrNone;
    if (rc) {
        Refuse(rc, kStrNotChosen);
        return kErrNone;
    }
    return ImportPresetFile(nCategoryUID, chosen);
}

// Makes all its checks before the copy, so a refused file leaves the category's folder as it was.
int CPV3PresetManager::ImportPresetFile(int32_t nCategoryUID, gCFRef& chosen)
{
    CPV3ResourceCollection* collection = CurrentCollection(1);
    CPV3ResourceCategory* category = collection ? collection->CategoryByUID(nCategoryUID) : nullptr;
    if (!category)
        return kErrCreateObject;
    if (!chosen.Exists())
        return Refuse(kErrFileNotFound, kStrNotChosen);
    gCFolderRef* folder = category->CategorySynonym(1);
    if (!folder)
        return Refuse(kErrCreateObject, kStrNoCollection);
    gCFRef target;
    // A name counts as taken when the file is already in the user folder or when the category
    // lists an object of that name. The second test ignores case and also covers objects the list
    // holds from elsewhere.
    if (CPV4AddToCategoryDialog::FileInFolder(*folder, chosen.FullName(), target) != kErrNone || target.Exists() ||
        category->ObjectFileByName(target.FileName()))
        return Refuse(kErrFileReadWrite, kStrImportExists);
    CPV3ToolPreset preset;
    if (const int rc = preset.ReadPreset(&chosen, 1))
        return Refuse(rc, kStrNotPreset);
    // ToolCommand is meaningful only after ReadPreset has filled the preset. The message names the
    // tool the preset belongs to, not the current one.
    if (preset.ToolCommand() != CurrentToolCommand()) {
        const gCStringTable* names = m_pUIManager ? m_pUIManager->CommandStringTable() : nullptr;
        ReportError(kErrBadParam, AppString(kStrOtherTool) +
                                      cidPV3Commands::GetLocalisedStringForCommandID(names, preset.ToolCommand()) +
                                      TextOf(u"."));
        return kErrBadParam;
    }
    if (const int rc = gCFileIO::FileCopy(chosen, *folder, 1))
        return Refuse(rc, kStrNotOpened);
    // Lists the category again so that the copy appears, this time with the announcement that
    // CreatePreset leaves out.
    return category->InitialiseCategoryContents(1);
}
