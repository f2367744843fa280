#pragma once
#include <cstdint>

class CCategoryCatalogue;
struct CPV3MenuInfo;
class gCFRef;

// The saved size presets the size entry lists, applies and adds to. They
// live in a resource collection, above the size entry: the canvas preset
// manager is the library and installs itself while it exists.
class CSizePresetLibrary {
public:
    // One preset: its size in its units (0 pixels, 1 inches, 2 millimetres,
    // 3 centimetres), the resolution and the page the size entry shows
    // (1 the pixel page, 0 the unit page).
    struct SPreset {
        float rWidth = -1;
        float rHeight = -1;
        float rResolution = -1;
        int32_t nUnits = -1;
        int32_t nSizingType = 1;
    };
    // The file location of the presets, for the add-to-category dialog.
    static constexpr uint32_t kLocation = 0xFF00410Au;

    static CSizePresetLibrary* Current() { return s_pCurrent; }
    static void Install(CSizePresetLibrary* library) { s_pCurrent = library; }

    // The presets as submenus of the menu, one a category, read afresh:
    // 0 or the failure. They stay known until EndPresetMenus.
    virtual int AddPresetMenus(CPV3MenuInfo& info) = 0;
    virtual void EndPresetMenus() = 0;
    // The preset of a submenu's item: 0, or 24 when it names none or its
    // file does not read as a whole preset.
    virtual int PresetForChoice(uint32_t menuID, uint32_t itemID, SPreset& preset) = 0;
    // The categories a new preset may go into.
    virtual CCategoryCatalogue* PresetCategories() = 0;
    // The preset written to the file, which the library then lists: 0, or
    // the failure, which the user has been shown.
    virtual int SavePreset(const SPreset& preset, const gCFRef& file) = 0;

protected:
    ~CSizePresetLibrary() = default;

private:
    static inline CSizePresetLibrary* s_pCurrent = nullptr;
};
