#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class gCMemFile;

// The modal panel in which the user edits the painting's perspective guides
// with the perspective tool: while it is open the tool is current and the
// guides are shown; the tool's editing mode is a grid of buttons, with the
// guides' opacity, minor divisions, snapping, the active wall's projection
// and the number of vanishing points beside it. OK keeps the edits, Cancel
// puts the guides back as they were when the panel opened.
class CPV5PerspectiveToolPanel : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 155200;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003EAA);
    static constexpr uint32_t kCmdEditPerspective = 3001000355u;
    enum EWidget : uint32_t {
        kModeGrid = 155210, kContainer = 155230, kOpacity = 155235, kDivisionsAcross = 155236,
        kDivisionsDown = 155237, kProjection = 155238, kColour = 155239, kClearWalls = 155240, kSnap = 155241,
        kPointTabs = 155242, kSetMenu = 155228,
    };
    // The set menu's list, and its button's caption.
    static constexpr int32_t kSetMenuID = 155242;
    static constexpr uint32_t kStrSetMenu = 3000000879u;
    // The text lists of the modes (with their images) and of the point tabs.
    static constexpr int32_t kModeTexts = 155216, kModeImages = 155215, kPointTexts = 155243;
    // The question before walls are dropped, and its message.
    static constexpr int32_t kDialogDropWalls = 3000000871;
    static constexpr uint32_t kStrDropWalls = 3000000872u, kStrClearWalls = 3000000891u;
    // The perspective tool and its mode's setting.
    static constexpr int32_t kPerspectiveTool = 4924, kPropMode = 3000000639;
    enum EData : int {
        kDataSelectTool = int(0xFF000039), kDataCurrentTool = int(0xFF00003B), kDataToolSetting = int(0xFF001078),
        kDataActiveWall = int(0xFF0011D9), kDataVisible = int(0xFF0011DA), kDataDivisions = int(0xFF0011DB),
        kDataOpacity = int(0xFF0011DC), kDataColour = int(0xFF0011DD), kDataProjection = int(0xFF0011DE),
        kDataSnap = int(0xFF0011DF), kDataDefault = int(0xFF0011E1), kDataPointCount = int(0xFF0011E2),
        kDataWallCount = int(0xFF0011E3), kDataSave = int(0xFF0011E4), kDataLoad = int(0xFF0011E5),
        kDataSetActivated = int(0xFF001200),
    };
    static constexpr uint32_t kCmdOpacity = 3001000491u, kCmdColour = 3001000489u, kCmdSnap = 3001000488u, kCmdSelectTool = 3001000407u;

    CPV5PerspectiveToolPanel();
    ~CPV5PerspectiveToolPanel() override;

    // Refreshes the control (-1: all) from the perspective set.
    int UpdateControl(int32_t id, int redraw);
    // The divisions a division slider's position asks for: the pair with
    // the slider's own value (0..20, halves away from zero) put in.
    static gCPoint DivisionsFor(gCPoint current, bool across, float position);
    // The default perspective kind for a tab (t + 2 without walls, t or,
    // with Shift, t + 2 after the question).
    static int32_t KindForTab(int32_t tab, bool keepWalls);
    int32_t PreviousTool() const { return m_nPreviousTool; }

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int DoPostHideOperations(int64_t value) override;
    int LocalCloseModalPane(int result) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

private:
    int BuildContent(CWidget* content);
    int ChangePointCount(int32_t tab);
    void UpdateProjectionState();

    // While the panel is up the active wall pulses: a frame at least every 20 ms.
    static int PulseHeart(void* user, CWidget* widget);
    int64_t m_nLastPulse = 0;
    int32_t m_nPreviousTool = -1;
    int32_t m_fGuidesWereVisible = 0;
    int32_t m_nPoints = 0;
    std::unique_ptr<gCMemFile> m_pSnapshot;
};
