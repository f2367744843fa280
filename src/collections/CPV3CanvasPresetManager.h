#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/gCFRef.h"
#include "base/gCString.h"
#include "collections/CPV3ResourceCollection.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3UIBaseObject.h"

class CPV3CanvasPreset;
class CPV3PersistencyManager;
class CWidget;
class ZER3AVAzoride;
class gCFile;
class gCStream;

// The canvas presets, a resource collection over the application's and the
// user's canvas preset folders (one category per subfolder, the two sides'
// folders of one name being one), the popup menu that offers them by
// category, applying one to the canvas, and the default canvas of new
// paintings kept in the preferences.
class CPV3CanvasPresetManager : public CPV3UIBaseObject, public CPopupMenuTarget {
public:
    // The file locations of canvas presets and paper grains.
    static constexpr uint32_t kPresetLocation = 0xFF004103;
    static constexpr uint32_t kGrainLocation = 0xFF004104;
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
    // The popup lists this manager knows and their own items.
    static constexpr int32_t kNewPaintingList = 2018;
    static constexpr int32_t kItemCanvasSettings = 150850;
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
    CPV3ResourceCollection& Collection() { return m_Collection; }
    // The paper grain image file of that name (without suffix) in the
    // grain folders: 0, or kErrHandled when there is none.
    int FindGrainFile(const gCString& name, gCFRef& ref) const;

    // Applies the preset file to the layer's canvas settings (-1 the
    // canvas): 0, or 6 when it cannot be read or applied (reported).
    int ActivatePreset(gCFRef* pRef, int layer);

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

private:
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);
    void ReadDefaultCanvas(CPV3PersistencyManager* pPrefs);

    static inline CPV3CanvasPresetManager* s_pCurrent = nullptr;
    CPV3ResourceCollection m_Collection;
    gCCmdTarget* m_pPopupTarget = nullptr; // not owned
    int32_t m_nPopupMenuID = -1;
    std::unique_ptr<CPV3CanvasPreset> m_pDefaultCanvas;
};

// Calls visit (folder name, file) for each file of the location's
// application and user folders: the folder's own files under its name,
// each subfolder's under the subfolder's name.
void ForEachCategoryFile(uint32_t locationID, const std::function<void(const gCString&, const gCFRef&)>& visit);
