#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/CPixel.h"
#include "gradients/CPV3SwatchManager.h"
#include "menus/CPV3PreferenceEntry.h"
#include "ui/CPV3MenuManager.h"

class CPV5BorderlessButton;
class gCFolderRef;

// The interface's look and behaviour, the first section of the preferences:
// switches for the interface sounds, the panels' animation, the menu
// buttons of the in-window menu bar and the high-resolution display (the
// last two take effect at the next start), the tooltip delay, the workspace
// colour around the canvas and the interface tint, and a list of tints to
// choose from: the built-in ones and the user's own, kept as a swatch file.
class CPV3PrefStyleEntry : public CPV3PreferenceEntry, public CPopupMenuTarget {
public:
    static constexpr int32_t kEntryID = 124950;
    enum EControl : int32_t {
        kSounds = 124951, kAnimation = 124952, kMenuButtons = 124953, kHighResolution = 124954,
        kWorkspaceWell = 124956, kTintWell = 124957, kTooltipDelay = 124959, kTintMenuButton = 124960,
        kWorkspaceDefault = 124961, kSwatchView = 124965, kSwatchContent = 124966, kSeparator = 124968,
        kSwatch = 119030, kSwatchChip = 119031, kSwatchLabel = 119032,
    };
    static constexpr int32_t kTintMenu = 124970, kSwatchMenu = 124971;
    static constexpr int32_t kItemDefaultTint = int32_t(3000000442u), kItemAddTint = int32_t(3000000443u),
                             kItemPaintingColour = int32_t(3000000444u), kItemClearTints = int32_t(3000000445u);
    static constexpr uint32_t kStrDelayLabel = 3000000275u, kStrTintsCaption = 130050u,
                              kStrDefaultCaption = 3000000065u, kStrTintFile = 209u, kStrTintFolder = 229u,
                              kStrNamePrompt = 3000000446u, kStrNewName = 3000000534u;
    static constexpr uint32_t kDefaultTint = 0xFFD3FF4C, kDefaultWorkspace = 0xFF535353;
    static constexpr int kMinDelay = 250, kDelaySpan = 3750;
    static constexpr int kDataWorkspaceColour = int(0xFF00113B), kDataCurrentPixel = int(0xFF001196),
                         kDataPromptText = int(0xFF001065);
    static constexpr uint32_t kCmdStringPrompt = 3001000419u;

    CPV3PrefStyleEntry();
    ~CPV3PrefStyleEntry() override;
    // Makes the preferences pane show this entry.
    static void InstallLayer();

    int LocalSetup(int light) override;
    int PrepareForShow() override;
    int ApplyChanges() override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int HandleLocalButton(CPV2Control* control, int64_t value) override;
    int HandleLocalRButton(CPV2Control* control, int64_t value) override;
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;

    // Reloads the built-in tints (once) and the custom ones.
    int UpdateSwatchList(int redraw);
    // With a name: the tint well's colour becomes a custom swatch; without,
    // the user is asked for the name.
    int AddCustomTint(const gCString* name);
    int ClearCustomSwatches(int redraw);
    int RemoveCustomSwatch(int32_t uid, int redraw);
    int PositionSwatchListContents(int redraw);
    // The tooltip delay of a slider position (0 to 1) and back.
    static int DelayForPosition(float position);
    static float PositionForDelay(int delay);

    CPixel TintWell() const { return m_TintWell; }
    CPixel WorkspaceWell() const { return m_WorkspaceWell; }
    void SetTintWell(CPixel colour);
    void SetWorkspaceWell(CPixel colour);
    int CustomCount() const { return int(m_aCustomSwatches.size()); }
    int BuiltInCount() const { return int(m_aTintSwatches.size()); }
    // The custom swatches as they would be saved.
    CPV3SwatchManager::SwatchSet CustomSwatches() const;
    // The folder of the tint files: the application's, or the user's own.
    static int TintFolder(int custom, gCFolderRef& folder);

private:
    struct SSwatch {
        std::unique_ptr<CPV5BorderlessButton> m_pButton;
        CWidget* m_pWidget = nullptr; // the content owns it
        CPV3SwatchInfo m_Info;
    };
    static std::unique_ptr<CPV3PreferenceEntry> Make();
    int AddSwatchWidget(const CPV3SwatchInfo& swatch, int builtIn);
    SSwatch* SwatchByUID(int32_t uid, int* builtIn);
    CPV2Control* Control(int32_t id) const { return GetControl(id); }
    float ControlValue(int32_t id) const;
    void SetControlValue(int32_t id, float value);
    int BuildToggles(CWidget* content);
    int BuildWells(CWidget* content);
    int BuildSwatchView(CWidget* content);
    void RemoveSwatch(std::vector<SSwatch>& list, size_t index);

    CWidget* m_pSwatchView = nullptr;
    CWidget* m_pSwatchContent = nullptr;
    std::vector<SSwatch> m_aTintSwatches;
    std::vector<SSwatch> m_aCustomSwatches;
    CPixel m_TintWell{kDefaultTint};
    CPixel m_WorkspaceWell{kDefaultWorkspace};
    int32_t m_nMenuSwatch = -1;
};
