#pragma once
#include <cstdint>
#include <memory>

#include "collections/CPV3PickerPane.h"

class CProxyCanvas;

// The canvas presets: each preset file a tile showing a crayon stroke on
// that preset's canvas, painted on one small preview canvas, and the file's
// name. A picker: whoever asked hears of the chosen file; opened with nobody
// asking (from the menu), the chosen preset is applied to the canvas. The
// import button copies a preset file into the category on the page; the
// menu button beside it offers the paper grains (a grain picked there goes
// where a preset would: to whoever asked, else onto the canvas) and
// forgetting the default canvas.
class CPV3CanvasPane : public CPV3PickerPane {
public:
    static constexpr int32_t kPanelID = 124400;
    enum EWidget : uint32_t {
        kTile = 124410, kTileLabel = 124411, kTileImage = 124412, kImportButton = 124404, kMenuButton = 124406,
    };
    // The menu button's menu and its items.
    static constexpr int32_t kMenu = 124420;
    static constexpr uint32_t kItemGrains = 3000000390u, kItemClearDefault = 3000000393u;
    static constexpr uint32_t kCmdShowGrains = 3001000415u, kStrGrainNotLoaded = 3000000239u;
    static constexpr uint32_t kKind = 0x63617072u; // 'capr'
    static constexpr int32_t kPreviewWidth = 120, kPreviewHeight = 82;
    static constexpr uint32_t kStrokeColour = 0xFF6060FFu;
    static constexpr uint32_t kCmdAddCategory = 3001000097u, kCmdAddPreset = 3001000099u,
                              kCmdAddPresetForCategory = 3001000416u;
    static constexpr int32_t kTitlebarMenu = 100027;
    static constexpr float kLeastLabelSize = 10.0f;
    // Repaint the page: a new painting, changed canvas settings; a preset
    // was added to a category (value: its UID).
    static constexpr int kDataNewPainting = int(0xFF000002), kDataCanvasChanged = int(0xFF001006),
                         kDataPresetAdded = int(0xFF00112A);

    CPV3CanvasPane();
    ~CPV3CanvasPane() override;

    // Where the crayon stroke starts on a preview of that width.
    static float StrokeStartX(int width);
    // For an owner that keeps the pane of its own: hidden, it stays set up.
    void KeepWhenHidden() { m_fDestroyOnHide = 0; }

    CPV3ResourceCollection* Collection() override;
    uint32_t AssetType() override { return kKind; }
    int SetupFixedGroups() override;
    int SetupCustomControls() override;
    uint32_t CategoryCommand() override { return kCmdAddCategory; }
    int LocalGroupSelected(int group) override;
    CWidget* GetWidgetForObject(int group, int index, CWidget* pageContent, int collapsed) override;
    int AddLocalItemsToTitlebarMenu(CTextList& list) override;
    int HandleLocalTitlebarMenuItem(int itemID) override;
    void LocalUpdateTileForLightingModeChange(CWidget* tile, int mode) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

protected:
    int HandleOtherButton(CWidget* widget) override;
    int ApplyPick(const gCFRef& picked) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    // Paints the preset's canvas with the crayon into the tile's preview.
    void PaintPreview(CWidget* tile, const gCFRef& item);
    int ShowMenu(CWidget* button);
    // The grain picked in the grain pane (the sender), for whoever asked
    // for a preset, else for the canvas.
    int PassGrainOn(const void* sender, gCFRef* grain);

    std::unique_ptr<CProxyCanvas> m_pPreviewCanvas;
};
