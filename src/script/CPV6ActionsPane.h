#pragma once
#include "collections/CPV3ResourcePane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3PushButton;

// The browser of the actions collection: the categories of actions, and a
// tile per action of the chosen one with its name and a play button; its
// top bar records a new action. Playing and recording are possible only
// while the active painting's script neither records, plays nor waits (a
// paused recording allows both). The rest (groups, pages, renaming,
// deleting, moving and duplicating actions) is the resource pane's.
class CPV6ActionsPane : public CPV3ResourcePane {
public:
    static constexpr int32_t kPanelID = 160400;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003EB2);
    enum EWidget : uint32_t { kTile = 160401, kTileName = 160403, kPlayButton = 160404, kRecordButton = 160410 };
    static constexpr uint32_t kKind = 0x6163746Eu; // 'actn'
    static constexpr uint32_t kStrPlay = 3000000620u, kStrRecord = 160410u;
    static constexpr uint32_t kCmdRecordNewAction = 3001000375u, kCmdAddActionCategory = 3001000374u,
                              kCmdManageActions = 3001000279u;
    static constexpr float kLeastNameSize = 10.0f;
    static constexpr int kDataActiveDocument = int(0xFF001215);

    CPV6ActionsPane();
    ~CPV6ActionsPane() override;

    // Whether actions may be played and recorded in the script state.
    static int ActiveInState(int32_t state);

    CPV3ResourceCollection* Collection() override;
    uint32_t AssetType() override { return kKind; }
    int SetupCustomControls() override;
    uint32_t CategoryCommand() override { return kCmdAddActionCategory; }
    int DoLocalPageCleanup() override;
    int UpdateLocalPageButtonStates() override;
    CWidget* GetWidgetForObject(int group, int index, CWidget* pageContent, int collapsed) override;
    int HandleLocalButton(CPV3Control* control) override;
    int HandleLocalRButton(CPV3Control* control) override;
    int SetStateForTitlebarMenuItems(CPV3MenuInfo& info) override;
    int UpdateDerivedResourcePanelStyle(CPixel tint) override;
    void LocalUpdateTileForLightingModeChange(CWidget* tile, int mode) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

    const std::vector<std::unique_ptr<CPV3PushButton>>& PlayButtons() const { return m_aPlayButtons; }

private:
    int PlayAction(int index);

    // The play buttons of the page's tiles, made with them.
    std::vector<std::unique_ptr<CPV3PushButton>> m_aPlayButtons;
};
