#pragma once
#include "collections/CImageTilePane.h"
#include "ui/CHolderFades.h"
#include <functional>
#include <memory>
#include <vector>

class CFrisketWidget;
class CPV3PushButton;

// The stencil pane: the painting's own stencils and the stencil library.
// Each of the painting's stencils is a tile with its picture and two
// buttons, one that shows or hides it and one that opens its menu. The
// library is a tile per image of the stencil folders: pressing a tile and
// letting go makes a stencil of its image at a random place over the view;
// pressing and moving 5 pixels makes it under the pointer and drags it out
// onto the painting until the button is released, the pane standing aside
// meanwhile. The rulers' category begins with an entry of no file that
// makes a guiding ruler, by a press or a drag alike; the other images
// of that category make stencils that guide strokes too.
class CPV3FrisketPane : public CImageTilePane {
public:
    static constexpr int32_t kPanelID = 124000;
    static constexpr uint32_t kAddButton = 124026u;
    static constexpr SImageTileLayout kLayout{kPanelID, 0x73746E63u /* 'stnc' */, 124310, 124311, 124312, kAddButton,
                                              3001000228u, 100021, int(0xFF001142), 1};
    // How far a press goes before it drags a stencil out.
    static constexpr int32_t kDragStart = 5;
    // The group of the painting's own stencils and its title.
    static constexpr int32_t kGroupStencils = 10;
    static constexpr uint32_t kStrStencilsGroup = 3000000347u, kStrShownTip = 3000000365u,
                              kStrRulerName = 3000000541u;
    // The category of guiding stencils, the file name of its ruler entry
    // and the picture that entry shows.
    static constexpr uint32_t kStrRulersCategory = 232u, kStrRulerEntry = 278u, kRulerPicture = 124030u;
    // A painting's stencil's tile, its picture and its buttons.
    enum EStencilTile : uint32_t {
        kStencilTile = 124011,
        kStencilPicture = 124016,
        kButtonHolder = 124020,
        kShownButton = 124021,
        kOptionsButton = 124022,
    };
    // A button marked at this slot of its user data stays in sight: the
    // shown button of a hidden stencil.
    static constexpr int32_t kKeepShownSlot = 5;
    // The pictures of the shown button (a shown and a hidden stencil) and the menu button.
    static constexpr int32_t kImageShown = 113120, kImageHidden = 113121, kImageOptions = 155117;
    // The menu a tile's button opens, the same for every kind.

    CPV3FrisketPane();
    ~CPV3FrisketPane() override;
    CPV3ResourceCollection* Collection() override;
    int HandleLocalButtonDown(CPV3Control* control) override;
    int HandleLocalButton(CPV3Control* control) override;
    int HandleLocalRButton(CPV3Control* control) override;

    // --- The painting's own stencils ---
    int SetupFixedGroups() override;
    int LocalPrepareForShow(int64_t value) override;
    int LocalGroupSelected(int group) override;
    int GetGroupContentCount(int group) override;
    CWidget* GetWidgetForObject(int group, int index, CWidget* pageContent, int collapsed) override;
    int DoPostConstructionTileUpdates(int group, int index, CPV5BorderlessButton* button) override;
    int DoLocalPageCleanup() override;
    void LocalUpdateTileForLightingModeChange(CWidget* tile, int mode) override;
    int GroupSupportsEditMenu(int group) override { return group != kGroupStencils; }
    int AddSpecialGroupContents(int group) override;
    int ItemCanBeEdited(int index) override;
    // Whether the item is the rulers' category's entry that makes a ruler.
    static bool IsRulerEntry(const gCFRef& item);
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    // Shows or hides the painting's index-th stencil, as its menu's Hide
    // does (undone and recorded): 0, or 6 for no such stencil.
    int ToggleFrisketActive(int index);
    // Opens the menu of the painting's index-th stencil at the pointer; the
    // stencil carries out the choice.
    int ShowStencilMenu(int index);
    // The heartbeat of a tile's buttons: they fade in while the pointer is
    // over the tile and out when it leaves.
    static int ActiveFrisketControlHolderHeart(void* pane, CWidget* holder);

protected:
    int AddToCategory(int group) override;
    int DressTile(CWidget& tile, const gCFRef& item) override;

private:
    // The other panels hidden while a stencil is dragged out (1), or back.
    void SetSolo(int on);
    // Follows a press on the tile of the item, which makes stencils in the
    // mode: 0 or the code.
    int PressOnItem(CWidget& tile, const gCFRef& item, int32_t mode);
    // Whether the group is the category of guiding stencils.
    bool IsRulersCategory(int group);
    // A stencil of the item's image in the mode, or the ruler entry's
    // ruler, placed at the point (window pixels; (-1, -1) at random,
    // (-2, -2) under the pointer), or null.
    static CFrisketWidget* MakeStencil(const gCFRef& item, gCPoint where, int32_t mode);
    // The painting's stencil the tile (or one of its buttons) stands for, or null.
    static CFrisketWidget* StencilOfTile(CWidget* widget);
    // The painting's stencils listed again when they are on the page.
    void RefreshStencils();
    // The tile's shown button pictures whether its stencil shows.
    void ShowVisibility(CWidget& tile, const CFrisketWidget& stencil);
    // The same for the stencil's tile, when the page shows it.
    void ShowVisibilityOf(const CFrisketWidget* stencil);
    // The stencil's tile, when the page shows it, pictures it as it is now.
    void ShowPictureOf(const CFrisketWidget* stencil);
    // Each tile on the page of the stencil.
    void ForTilesOf(const CFrisketWidget* stencil, const std::function<void(CWidget& tile)>& act);
    CPV3PushButton* AddTileButton(CWidget& tile, uint32_t id, int32_t image, int index);

    std::vector<std::unique_ptr<CPV3PushButton>> m_aStencilButtons;
    CHolderFades m_Fades{kKeepShownSlot, CHolderFades::kOverEntry};
    // 0 while the stencils' changes are not followed (all of a painting's
    // stencils being hidden at once).
    int32_t m_fRefreshTiles = 1;
};
