#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/gCString.h"
#include "collections/CPV3ResourceCollection.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3UIBaseObject.h"

class CImage;
class CPV3PersistencyManager;
class CPV3ToolPreset;
class CTextList;
class ZER3AVAzoride;
class gCFRef;
class gCFile;
class gCStream;

// The request for a new tool preset: the name (file name without suffix;
// CreatePreset appends the suffix in place), the category that receives it,
// its icon (not owned; null for none), whether the stored size and colour
// apply when it is activated, and the tool type (-1: the current tool).
struct CPV4CreatePresetData {
    gCString m_sName;
    gCString m_sCategory;
    CImage* m_pPreview = nullptr;
    int32_t m_fApplySize = 1;
    int32_t m_fApplyColour = 0;
    int32_t m_nToolID = -1;
};

// A tool and one of its preset categories (UI data 0xFF00112B).
struct SToolPresetCategory {
    int32_t m_nTool = -1;
    gCString m_sCategory;
    int32_t m_nCategoryUID = -1;
};

// The tool presets: one resource collection per tool that can have them
// (the tool's folder under the application's and the user's tool preset
// folders), new presets written from a tool's settings, presets applied
// when picked, preset files imported into a category, the preset popup
// menu, and per tool the last category and preset kept in the preferences.
// Tools are named by their command ids throughout.
class CPV3PresetManager : public CPV3UIBaseObject, public CPopupMenuTarget {
public:
    static constexpr uint32_t kUserLocation = 0xFF00410F;
    static constexpr uint32_t kStrFolder = 234, kStrSuffix = 283;
    static constexpr int32_t kPersistencyID = int32_t(0xFF003F9B);
    static constexpr int32_t kPopupList = 100019, kPopupMenuID = 100025;
    // UI data: the current tool changed (value: its type); a tool's current
    // category, got or set; a popup choice; a preset was made (the category
    // as the data, the tool command as the value).
    static constexpr int kDataToolSelected = int(0xFF000039);
    static constexpr int kDataPresetCategory = int(0xFF00112B);
    static constexpr int kDataPopupChoice = int(0xFF00113D);
    static constexpr int kDataPresetCreated = int(0xFF001129);
    // The commands the manager carries out and those of its menu.
    static constexpr uint32_t kCmdCreatePreset = 3001000234u, kCmdTogglePanel = 3001000135u,
                              kCmdAddToToolbox = 3001000322u, kCmdResetTool = 3001000053u,
                              kCmdManagePresets = 3001000272u, kCmdAddCategory = 3001000235u,
                              kSeparator = 3001000509u;
    static constexpr int32_t kAddPresetPanel = 128200;
    static constexpr uint32_t kStrNoPresets = 3000000277u, kStrNoCollection = 3000000234u,
                              kStrNoSuffix = 3000000219u, kStrNameTaken = 3000000224u, kStrNotOpened = 3000000235u,
                              kStrNotWritten = 3000000220u, kStrNotChosen = 3000000223u, kStrImportExists = 3000000236u,
                              kStrNotPreset = 3000000221u, kStrOtherTool = 3000000225u, kStrNotApplied = 3000000237u,
                              kStrPrefsUnreadable = 3000000227u;

    CPV3PresetManager();
    ~CPV3PresetManager() override;

    // The manager made with the user interface's manager, or null.
    static CPV3PresetManager* Current() { return s_pCurrent; }
    static CPV3PresetManager* Of(ZER3AVAzoride* manager);
    // Makes the user interface's manager make this one in its set-up.
    static void InstallLayer();

    int SetupManager(CPV3PersistencyManager* pPrefs);
    // The tool's collection (-1: the tool last named), made on first use
    // with fCreate; null for a tool that cannot have presets.
    CPV3ResourceCollection* GetCollectionForTool(int64_t tool, int fCreate);
    // The collection of the backbone's current tool.
    CPV3ResourceCollection* CurrentCollection(int fCreate);
    static uint32_t CurrentToolCommand();
    static int IsObjectValid(gCFile* pFile, gCFRef* pRef);
    static int SelectCollectionItem(CPV3ResourceCollection* pCollection, int32_t nCategoryUID, int nIndex);
    // A new preset standing for the file, or null (the caller owns it).
    static std::unique_ptr<CPV3ToolPreset> GetPresetForFileReference(gCFRef* pRef);
    int PresetCount();

    // Writes a new preset file (through a temporary file, so a failure
    // leaves any old one whole): 0, or the failure, reported to the user.
    int CreatePreset(CPV4CreatePresetData* pRequest, int fOverwrite, gCFRef* pWritten);
    // A preset file the user chooses, copied into the category of the
    // current tool's collection when it is one of that tool's presets.
    int ImportPresetToCategory(int32_t nCategoryUID);
    int ImportPresetFile(int32_t nCategoryUID, gCFRef& chosen);
    int ShowUserPresetsFolder();
    int AddCategory(const gCString& name);

    // The preset menu of the collection's tool (null: the current tool).
    int DoPresetPopupMenu(const gCPoint* pPoint, CPV3ResourceCollection* pCollection);
    // Its entries: the fixed ones less the excluded ids, then one submenu
    // per category; the entries to show disabled are added to pDisabled.
    int ConstructPresetPopupMenu(int64_t tool, CPV3MenuInfo& info, std::vector<int32_t>* pDisabled,
                                 const std::vector<int32_t>* pExcluded);
    int HandlePopupSelection(int64_t menuID, int64_t itemID);
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;

    // The block of the preferences: a record per collection with a last
    // category or item, "id|category|item".
    int WritePersistencyData(gCStream* pStream);
    int ReadPersistencyData(CPV3PersistencyManager* pPrefs);
    int ReadPersistencyBlock(gCStream& block);

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CPV3UIBaseObject::ProcessData;

    int64_t CurrentTool() const { return m_nCurrentTool; }
    CTextList* PopupList() const { return m_pPopupList.get(); }

private:
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);
    int RunCommand(uint32_t command);
    int ShowAddPresetDialog();
    int WriteNewPreset(CPV4CreatePresetData& request, gCFRef& target);
    void RestoreRecord(const gCString& record);

    static inline CPV3PresetManager* s_pCurrent = nullptr;
    int64_t m_nCurrentTool = -1;
    int64_t m_nPopupTool = -1;
    std::vector<std::unique_ptr<CPV3ResourceCollection>> m_aCollections;
    std::unique_ptr<CTextList> m_pPopupList;
};
