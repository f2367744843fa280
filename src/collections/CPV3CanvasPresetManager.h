#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/gCFRef.h"
#include "base/gCString.h"
#include "collections/CPV3ResourceCollection.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CSizePresetLibrary.h"
#include "ui/CPV3UIBaseObject.h"

class CCanvasInfo;
class CColouredPaperInfo;
class CPV3CanvasPreset;
class CPV3PersistencyManager;
class CPV3ResourceCategory;
class CWidget;
class ZER3AVAzoride;
class gCFile;
class gCStream;

// The canvas presets, a resource collection over the application's and the
// user's canvas preset folders (one category per subfolder, the two sides'
// folders of one name being one), the popup menu that offers them by
// category, applying one to the canvas, and the default canvas of new
// paintings kept in the preferences.
class CPV3CanvasPresetManager : public CPV3UIBaseObject, public CPopupMenuTarget, public CSizePresetLibrary {
public:
    // The file locations of canvas presets and paper grains.
    static constexpr uint32_t kPresetLocation = 0xFF004103;
    static constexpr uint32_t kGrainLocation = 0xFF004104;
    static constexpr uint32_t kSizePresetLocation = 0xFF00410A;
    // The preferences record of the default canvas: a whole preset file.
    static constexpr uint32_t kPrefDefaultCanvas = 0xFF003F88;
    // To the popup's target: one of the list's own items (menu id as the
    // sender, item id as the value), or a chosen preset (this manager as
    // the sender, the gCFRef* as the value).
    static constexpr int kDataPopupChoice = int(0xFF00113D);
    static constexpr int kDataPresetChosen = int(0xFF00113F);
    // The canvas settings of the canvas (value: the layer, -1 the canvas).
    static constexpr int kDataCanvasInfo = int(0xFF001006);
    // The collection's block of the preferences.
    static constexpr int32_t kPersistencyID = int32_t(0xFF003703);
    static constexpr int32_t kGrainPersistencyID = int32_t(0xFF003704);
    // Sent after a preset or a grain was added (value: the category UID).
    static constexpr int kDataPresetAdded = int(0xFF00112A);
    static constexpr int kDataGrainAdded = int(0xFF001162);
    // The canvas's coloured paper record, and its pattern image alone.
    static constexpr int kDataPaper = int(0xFF0011A5);
    static constexpr int kDataPattern = int(0xFF0011A6);
    // The commands this manager carries out.
    static constexpr uint32_t kCmdAddPreset = 3001000099u, kCmdAddPresetForCategory = 3001000416u,
                              kCmdGrainFromStream = 3001000502u;
    static constexpr uint32_t kStrNotSaved = 3000000235u, kStrWrongKind = 3000000239u,
                              kStrFileType = 3000000529u, kStrDefaultName = 3000000536u, kStrExtension = 213u;
    static constexpr int32_t kPresetFileType = 30;
    // The popup lists this manager knows and their own items.
    static constexpr int32_t kNewPaintingList = 2018;
    static constexpr int32_t kItemCanvasSettings = 150850;
    static constexpr uint32_t kItemClearDefault = 3000000393u;
    static constexpr uint32_t kStrNotApplied = 3000000237u;

    CPV3CanvasPresetManager();
    ~CPV3CanvasPresetManager() override;

    // The manager made with the user interface's manager, or null.
    static CPV3CanvasPresetManager* Current() { return s_pCurrent; }
    // Makes the user interface's manager make this one in its set-up.
    static void InstallLayer();

    // Sets up the collection (its favourites and last choice read back) and
    // reads the default canvas back: 0, or the collection's code.
    int SetupManager(CPV3PersistencyManager* pPrefs);
    // 1 when the file's first line is the header text in any case.
    static int IsObjectValid(gCFile* pFile, gCFRef* pRef);
    static int IsGrainValid(gCFile* pFile, gCFRef* pRef);
    static int IsSizePresetValid(gCFile* pFile, gCFRef* pRef);
    CPV3ResourceCollection& Collection() { return m_Collection; }
    // Null when their set-up failed.
    CPV3ResourceCollection* GrainCollection() const { return m_pGrainCollection.get(); }
    CPV3ResourceCollection* SizePresetCollection() const { return m_pSizePresetCollection.get(); }
    // The paper grain image file of that name (without suffix) in the
    // grain folders: 0, or kErrHandled when there is none.
    int FindGrainFile(const gCString& name, gCFRef& ref) const;

    // Applies the preset file to the layer's canvas settings (-1 the
    // canvas): 0, or 6 when it cannot be read or applied (reported).
    int ActivatePreset(gCFRef* pRef, int layer);

    // Saves the canvas settings (the canvas's own where a record is null)
    // as a preset in the category: -1 the last category picked, else the
    // first. Without a target the user names the file. 24 without such a
    // category or its user folder; else 0, failures shown to the user.
    int AddPreset(int categoryUID, CCanvasInfo* pInfo, CColouredPaperInfo* pPaper, gCFRef* pTarget);
    // The category that a preset saved without one goes into, or null.
    CPV3ResourceCategory* CategoryForNewPreset(int categoryUID);
    // Copy a file the user chooses into the category: 24 without it.
    int ImportPreset(int categoryUID);
    int AddNewGrain(int categoryUID);
    // The image becomes the canvas grain: 6 for null; 16 when it is no
    // readable image; 0 (also when the canvas settings cannot be had).
    int LoadCanvasGrain(gCFRef* pRef);
    // The stream's image, or one the user chooses (null), becomes the grain.
    int LoadCanvasGrain(gCStream* pStream);
    int ClearCanvasGrain();
    // The image becomes the coloured paper's pattern: 6 for null; 16 when
    // it is no image; the reader's error; else 0.
    int LoadCanvasPattern(gCFRef* pRef);
    int ClearCanvasPattern();
    int RunCommand(uint32_t command, int64_t argument);

    // The popup of the list with one submenu per category; the target
    // hears the choice. 24 for a list this manager does not know.
    int DoCanvasPresetPopupMenu(int listID, gCCmdTarget* target, CWidget* anchor);
    int HandlePopupSelection(long long menuID, long long itemID);
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;

    // A copy of the preset becomes the default canvas; null drops it. 0.
    int SetDefaultCanvas(CPV3CanvasPreset* pPreset);
    // The preset new paintings start from: the default canvas, or null.
    CPV3CanvasPreset* CurrentPreset() const { return m_pDefaultCanvas.get(); }
    int PersistCanvasPresetInfo(gCStream* pStream);

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CPV3UIBaseObject::ProcessData;

    // --- The size presets, for the size entries ---
    int AddPresetMenus(CPV3MenuInfo& info) override;
    void EndPresetMenus() override;
    int PresetForChoice(uint32_t menuID, uint32_t itemID, SPreset& preset) override;
    CCategoryCatalogue* PresetCategories() override;
    int SavePreset(const SPreset& preset, const gCFRef& file) override;

private:
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);
    void ReadDefaultCanvas(CPV3PersistencyManager* pPrefs);
    int SetupSideCollections();
    int SetGrainFromStream(gCStream& stream);

    static inline CPV3CanvasPresetManager* s_pCurrent = nullptr;
    CPV3ResourceCollection m_Collection;
    std::unique_ptr<CPV3ResourceCollection> m_pGrainCollection;
    std::unique_ptr<CPV3ResourceCollection> m_pSizePresetCollection;
    gCCmdTarget* m_pPopupTarget = nullptr; // not owned
    int32_t m_nPopupMenuID = -1;
    std::unique_ptr<CPV3CanvasPreset> m_pDefaultCanvas;
};

// Calls visit (folder name, file) for each file of the location's
// application and user folders: the folder's own files under its name,
// each subfolder's under the subfolder's name.
void ForEachCategoryFile(uint32_t locationID, const std::function<void(const gCString&, const gCFRef&)>& visit);
