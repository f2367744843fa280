#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CTextList;
namespace GuideSetMenu {
struct SKind;
}

// The pane of the painting's three drawing aids: the canvas grid, the
// guides and the perspective guides, one page each under a tab strip. The
// show and snap toggles, the opacity slider and the set menu in its root
// serve the page shown; the grid page adds the grid's own settings, the
// guides page the guide commands, the perspective page opens the
// perspective tool panel. Every value is read from the painting's aids and
// changed through the command table, so recordings see the change.
class CPV5GuidesPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 155100;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003EA9);
    enum EPage : int32_t { kGridPage = 155120, kGuidesPage = 155150, kPerspectivePage = 155170 };
    enum EWidget : uint32_t {
        kTabs = 155105, kShow = 155106, kSnap = 155107, kOpacity = 155108, kColour = 155109, kSetMenu = 155110,
        kSnapDistance = 155112, kCentre = 155121, kCellSize = 155122, kSizeType = 155123, kDivisionsAcross = 155125, kDivisionsDown = 155126,
        kSketchSnap = 155171, kEditPerspective = 155172,
        kFirstGuideButton = 155157, kLastGuideButton = 155161,
    };
    // The tab strip's texts and the tabs' strings.
    static constexpr int32_t kTabTexts = 155119;
    static constexpr uint32_t kStrGridTab = 3000000865u, kStrGuidesTab = 3000000866u, kStrPerspectiveTab = 3000000868u;
    // The set menu (see GuideSetMenu).
    static constexpr int32_t kSetMenuID = 155105;
    // The grid's kinds of size, listed by their texts' ids.
    static constexpr int32_t kSizeTypeTexts = 155124;
    static constexpr uint32_t kStrFirstSizeType = 3000000814u;
    // The size type of a list entry's id (3 for any other id), and back (-1).
    static uint32_t SizeTypeForStringID(int32_t id);
    static int32_t StringIDForSizeType(uint32_t type);
    // The chat asset kind of the page's aid.
    static uint32_t AssetKindOf(int32_t page);
    static constexpr uint32_t kCmdEditPerspective = 3001000355u, kCmdSnapDistance = 3001000492u,
                              kCmdCellSize = 3001000481u, kCmdCentre = 3001000482u, kCmdDivisions = 3001000483u,
                              kCmdSketchSnap = 3001000493u, kFirstGuideCommand = 3001000341u;
    static constexpr uint32_t kStrCellSize = 155127u;
    static constexpr float kMinCell = 4, kMaxCell = 200, kMinDistance = 1, kMaxDistance = 100;

    // What each page's shared controls read and run.
    struct SPageAid {
        int32_t nPage;
        int nVisible, nOpacity, nSnap, nColour, nCount, nSetAtIndex, nActivate;
        uint32_t nShowCmd, nSnapCmd, nOpacityCmd, nColourCmd, nShowName, nSnapName, nSaveCmd, nManageCmd, nMenuLabel;
    };
    static const SPageAid& AidOf(int32_t page);
    // The page's sets as its set menu lists them.
    static GuideSetMenu::SKind SetKindOf(int32_t page);

    CPV5GuidesPane();
    ~CPV5GuidesPane() override;

    int ShowPage(int32_t page, int redraw);
    int32_t CurrentPage() const { return m_nPage; }
    // Refreshes the control (-1: every one in the root or on the page shown).
    int UpdateControl(int32_t id, int redraw);
    // The grid's controls are usable only while the grid is shown.
    int UpdateControlStates(int redraw);
    // The set menu of the page: its commands, the default perspectives on
    // the perspective page, and the named saved sets as id + 100.
    int FillSetMenu(CTextList& list) const;
    // The snap distance slider's position for a distance, and back.
    static float DistancePosition(int32_t distance);

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    int BuildRoot(CWidget* content);
    int BuildPage(int32_t page, CWidget*& widget);
    CWidget* Page(int32_t page) const;
    int AddSizeTypePopup(CWidget* page, float y);
    // The grid page's height, and where its size sliders stand, follow its kind of size.
    float PageHeight(int32_t page) const;
    uint32_t PageColour() const;

    int32_t m_nPage = -1;
    float m_rRootHeight = 0;
};
