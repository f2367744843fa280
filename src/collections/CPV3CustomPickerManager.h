#pragma once
#include <cstdint>
#include <memory>

#include "collections/CPV3ResourceCollection.h"
#include "ui/CPV3UIBaseObject.h"

class ZER3AVAzoride;
class gCFile;
class gCFRef;

// The library of custom colour pickers: image files kept by category under
// the application's and the user's picker folders. A chosen image becomes
// the colour picker's picture; new images are copied into a category.
class CPV3CustomPickerManager : public CPV3UIBaseObject {
public:
    static constexpr uint32_t kLocation = 0xFF004107u;
    static constexpr int32_t kPersistencyID = int32_t(0xFF003705);
    // A picker category's contents changed (value: its UID, -1 for any).
    static constexpr int kDataCategoryChanged = int(0xFF001160);
    static constexpr uint32_t kCmdActivatePicker = 3001000441u;
    static constexpr uint32_t kStrNotActivated = 3000000237u, kStrNotAdded = 3000000235u,
                              kStrNotAnImage = 3000000239u;

    CPV3CustomPickerManager();
    ~CPV3CustomPickerManager() override;

    // The manager the user interface's manager made, or null.
    static CPV3CustomPickerManager* Current() { return s_pCurrent; }
    // Makes the user interface's manager make this one in its set-up.
    static void InstallLayer();

    // Builds the collection over the picker folders: 0, or the failing code
    // (then there is no collection).
    int SetupManager();
    // 1 when the file is an image the program can read.
    static int IsObjectValid(gCFile* pFile, gCFRef* pRef);
    // Makes the image the custom colour picker; a file that is gone makes
    // the collection list its folders again, quietly. 0.
    int ActivatePicker(gCFRef* pFile);
    // Lets the user choose an image and copies it into the category, never
    // over a file of the same name: 24 without a collection or category,
    // else 0 (failures are reported).
    int AddCustomPicker(int32_t categoryUID);
    // Copies the chosen file into the category (the second half of
    // AddCustomPicker): 0, or 16 reported with its detail.
    int AddPickerFile(int32_t categoryUID, gCFRef& file);
    CPV3ResourceCollection* Collection() const { return m_pCollection.get(); }

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CPV3UIBaseObject::ProcessData;

private:
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);

    static inline CPV3CustomPickerManager* s_pCurrent = nullptr;
    std::unique_ptr<CPV3ResourceCollection> m_pCollection;
};
