#pragma once
#include "base/gCGeometry.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV2Control;
class CPV3ScrollBar;
class CPV5MenuBar;
class CRoRectWidget;
class CTextList;
class CWidget;
class ZER3AVAzoride;

// The docking frame round the painting in the tray interface: the
// in-window menu bar along the top, the guide buttons under it, and two
// dock trays, tray 1 along the left edge and tray 2 along the right, that
// take the panes the user drops on them and stack them in a column. It
// shows with the tray interface and hides with the pods one, rebuilding the
// trays from the stored panel states, and tells the guides where their
// labels may begin.
class CPV4Workbench : public CPV3UIBaseObject {
public:
    enum EWidget : uint32_t {
        kTrayID = 155400,
        kContainerID = 155401,
        kScrollBarID = 155402,
        kMarker1 = 155405,
        kMarker2 = 155406,
    };
    // A tray's width; the room above and below its column of panes.
    static constexpr int32_t kTrayWidth = 210, kTrayTop = 52, kTrayMargin = 10;
    // A tray whose panes are taller than it widens by its scroll bar.
    static constexpr int32_t kScrollingTrayWidth = 235, kScrollBarWidth = 25;
    static constexpr uint32_t kDarkTray = 0xF0303030u, kLightTray = 0xF0FFFFFFu;
    // The guide labels begin this far in from the corner left free by the frame.
    static constexpr int32_t kLabelInset = 5;
    // "Retract All Panels" slides the frame out of the window and back, a
    // unit every few milliseconds; the bar goes this far past its height.
    static constexpr uint32_t kCmdRetract = 3001000118u;
    static constexpr float kRetractMsPerStep = 3.0f;
    static constexpr int32_t kRetractGap = 5;
    enum EData : int {
        kDataTrayHeight = int(0xFF00001C),
        kDataTrayPaneGone = int(0xFF00001D),
        kDataTrayPlace = int(0xFF00001E),
        kDataStrokeBegins = int(0xFF000010),
        kDataWindowSize = int(0xFF001061),
        kDataNewPainting = int(0xFF000002),
        kDataFileLoaded = int(0xFF00120E),
        kDataDocumentChanged = int(0xFF001215),
        kDataLightingMode = int(0xFF00113C),
        kDataPaneDocked = int(0xFF001148),
        kDataGuideLabelOffset = int(0xFF0011F3),
        kDataPromptText = int(0xFF001065),
    };
    // The workbench's button at the bar's right end opens its menu: the
    // program's menus and the frame's edges.
    static constexpr int32_t kWorkbenchButton = 150421, kWorkbenchMenu = 150359;
    static constexpr uint32_t kStrWorkbenchTip = 150421u;
    // A zoom typed into the bar's prompt, in per cent.
    static constexpr int32_t kMinZoomPercent = 5, kMaxZoomPercent = 800;
    // Panels that never dock in a tray: the pods' containers and pickers,
    // the floating sticker sheet and the like.
    static constexpr int32_t kNeverDocked[] = {-1, 109100, 109200, 122300, 129850, 155200, 156000, 156100};

    explicit CPV4Workbench(ZER3AVAzoride& manager);
    ~CPV4Workbench() override;
    // The UI manager makes its workbench through this maker.
    static void InstallLayer();

    // --- Showing ---
    // Shows or hides the frame; showing docks the panes the panel states
    // keep docked, in their order. 0, or 24 when the frame cannot be made.
    int SetVisibility(int visible, int redraw);
    // Hides the frame for a while (a pane that stands alone on the screen)
    // or shows it again; the panes stay docked. 0, or 24 when it cannot be made.
    int SetTemporaryVisibility(int visible, int redraw);
    int Visible() const;
    // Where the guide buttons go: right of tray 1 and under the bar.
    gCPoint PositionForGuideContainer() const;
    void PositionGuideButtons(int redraw);
    // Slides the bar up and the trays out past the window's edges, or back;
    // the panes stay docked. With animate the frame moves a unit at a time
    // while the program keeps running.
    int SetRetracted(int retract, int animate);
    int ToggleRetracted() { return SetRetracted(!m_fRetracted, 1); }
    int Retracted() const { return m_fRetracted; }
    // Sends the guides the corner their labels keep clear of (backbone 0xFF0011F3).
    void UpdateGuideTextOffets(int redraw);
    gCPoint GuideTextOffset() const;

    // --- Trays ---
    // The tray's root, made on demand with create; null otherwise or when it cannot be made.
    CWidget* GetDockTrayRoot(int tray, int create);
    std::vector<CPV5Pane*>* GetArrayForDockTray(int tray);
    // Docks the pane into the tray before the first pane whose middle lies
    // below the point (main backdrop, interface units). 0, 6 for a tray
    // other than 1 or 2 or a pane that refuses, 24 without the tray.
    int AddPanelToDockTray(CPV5Pane* pane, int tray, gCPoint point, int redraw);
    int RemovePanelFromDockTray(int32_t panelID, int redraw);
    // Hides the tray's panes, empties it and takes its root away (-1: both).
    void RemoveDockTrayRoot(int tray, int redraw);
    // Restores the order: (panel id, position) pairs; panes not named follow in their order.
    int RearrangeDockedPanels(int tray, const std::vector<gCPoint>& order, int redraw);
    // Stacks the panes one under the other from y 1 with 1 between (all of
    // them for panel id -1, else those after that pane). 0, or 6 for a bad tray.
    int DoDockTrayLayout(int tray, int redraw, int32_t panelID);
    // Shows the tray's scroll bar, widening the tray, while its column of
    // panes is taller than the tray; hides it and scrolls back to the top
    // once the column fits.
    int AdjustDockTrayForScroller(int tray);
    CPV3ScrollBar* TrayScrollBar(int tray) const;
    int TrayForPanel(int32_t panelID) const;
    int IndexOfPanelInTray(int tray, int32_t panelID) const;
    CPV5Pane* GetDockTrayPanel(int tray, int index) const;
    int DockTrayPanelCount(int tray) const;
    // A pane's title-bar drag: markers at its start, the dock at its drop.
    int HandlePanelDragStateChange(const CPV5Pane::SDragState& drag);
    int SetDockLocationIndicatorState(int show, int redraw);

    // --- The menu and the prompts ---
    // The workbench button's press opens the menu: kErrHandled, 0 for another control.
    int HandleButtonDown(CPV2Control* control);
    // A size or zoom typed into one of the bar's prompts becomes the setting;
    // text that is no whole number changes nothing.
    int HandlePromptAnswer(CPV5Pane* prompt, const gCString& text);
    // The menu's list from the program's menus, and the entries it greys.
    static int FillWorkbenchMenu(CTextList& list, const CTextList& menus);
    static std::vector<int32_t> DisabledMenuItems();
    static float TypedZoom(int32_t percent);

    // --- The arithmetic, shared with the tests ---
    // The index before the first pane whose middle (top + height / 2) lies below y; the end when none does.
    static int InsertionIndex(const std::vector<gCPoint>& topsAndHeights, int32_t y);
    // The panel ids in the order the (panel id, position) pairs ask for.
    static std::vector<int32_t> Rearranged(const std::vector<int32_t>& panels, const std::vector<gCPoint>& order);

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CPV3UIBaseObject::ProcessData;

private:
    int SetupRoot();
    // Showing makes the frame's widgets when they are not there yet, rc the
    // making's answer; false when there is no frame to show or hide.
    bool FrameFor(int visible, int& rc);
    // Puts a widget of the frame over the canvas.
    static void RaiseOverCanvas(CWidget* widget);
    CWidget* MainBackdrop() const;
    CWidget* Container(int tray) const;
    void ShowDockedFromStates();
    void PlaceTray(int tray);
    // The tray's scroll bar on its root, hidden until the panes overflow.
    void AddScrollBar(int tray, CWidget& root, CWidget& container);
    void RecolourTrays();
    int TrayAt(gCPoint point) const;

    // A pane let go over a tray, docked once its drag's event is over.
    struct SDrop {
        int32_t nPanel = -1;
        int nTray = -1;
        gCPoint ptAt;
    };
    void DockDropped();

    // One part of the frame and where a slide takes it, in interface units.
    struct SSlide {
        CWidget* pWidget = nullptr;
        float rFromX = 0, rFromY = 0, rToX = 0, rToY = 0;
    };
    std::vector<SSlide> Slides(int retract) const;
    static void Place(const SSlide& slide, float x, float y);

    ZER3AVAzoride& m_rManager;
    SDrop m_Drop;
    std::unique_ptr<CPV5MenuBar> m_pMenuBar;
    CRoRectWidget* m_pMenuBarRoot = nullptr;   // children of the main backdrop
    CRoRectWidget* m_pGuideContainer = nullptr;
    CRoRectWidget* m_apTrayRoots[2] = {};
    CRoRectWidget* m_apMarkers[2] = {};
    std::unique_ptr<CPV3ScrollBar> m_apScrollBars[2];
    std::vector<CPV5Pane*> m_aTrayPanes[2];     // not owned
    int32_t m_fRetracted = 0;
    float m_rBarHomeY = 0;
    int32_t m_fSliding = 0; // the slide pumps the program, which may ask again
};
