#pragma once
#include <cstdint>
#include <vector>

#include "collections/CPV3ResourcePane.h"

class CPV3ToolPreset;

// The preset browser: the presets of the current tool as tiles (icon and
// name), one a row, grouped by category; a click on a tile applies its
// preset. It follows the current tool, lights the tile of the preset last
// applied and unlights it as soon as any setting of the tool changes.
class CPV5PresetPane : public CPV3ResourcePane {
public:
    static constexpr int32_t kPanelID = 155800;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003E84);
    enum EWidget : uint32_t { kTile = 155801, kTileLabel = 155803, kTileImage = 155804, kCreateButton = 155806 };
    static constexpr uint32_t kKind = 0x746C7072u; // 'tlpr'
    static constexpr uint32_t kStrCreate = 3001000234u, kStrNotApplied = 3000000223u,
                              kStrGroupNotShown = 3000000238u, kItemImport = 3000000282u,
                              kItemImportBrush = 3001000294u, kCmdManagePresets = 3001000272u;
    static constexpr int32_t kLocalMenu = 100034;
    static constexpr uint32_t kStickerSpray = 3001000066u;
    // UI data the pane follows: the current tool, a loaded painting, a
    // tool's settings, a new preset, a rescanned collection.
    static constexpr int kDataToolSelected = int(0xFF000039), kDataDocumentLoaded = int(0xFF00120E),
                         kDataSettingsChanged = int(0xFF001128), kDataPresetCreated = int(0xFF001129),
                         kDataCollectionRescanned = int(0xFF001180);
    // The tile's colours.
    static constexpr uint32_t kLitColour = 0xFFC8DCFFu, kLightTile = 0xFFFFFFFFu, kDarkTile = 0xFF202020u;
    static constexpr float kLeastLabelSize = 10.0f;

    CPV5PresetPane();

    // The tile of the preset lights (none: no tile), the others unlight.
    int HighlightPreset(const CPV3ToolPreset* preset, int redraw);
    // The collection of the tool now current, its groups listed anew.
    int UpdateContentsForToolChange(int redraw);
    int HighlightedIndex() const { return m_nHighlighted; }

    CPV3ResourceCollection* Collection() override { return m_pCollection; }
    uint32_t AssetType() override { return kKind; }
    int SetupCustomControls() override;
    int TriggerGroupAdd() override;
    int UpdateLocalPageButtonStates() override;
    CWidget* GetWidgetForObject(int group, int index, CWidget* pageContent, int collapsed) override;
    int HandleLocalButton(CPV3Control* control) override;
    int HandleLocalRButton(CPV3Control* control) override;
    int AddLocalItemsToTitlebarMenu(CTextList& list) override;
    int SetStateForTitlebarMenuItems(CPV3MenuInfo& info) override;
    int HandleLocalTitlebarMenuItem(int itemID) override;
    void LocalUpdateTileForLightingModeChange(CWidget* tile, int mode) override;
    int64_t CustomIDForSentAsset(int) override;
    int DoLocalPageCleanup() override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

private:
    void TakeCurrentCollection();
    int ApplyPreset(CWidget* tile);
    void LightTile(CWidget* tile, int lit);
    int FillTileImage(CWidget* tile, const CPV3ToolPreset& preset);

    CPV3ResourceCollection* m_pCollection = nullptr; // not owned
    // The page's tiles, in item order (not owned: the page holds them).
    std::vector<CWidget*> m_aTiles;
    int32_t m_nHighlighted = -1;
};
