#pragma once
#include "app/CUIPanel.h"
#include "base/CPixel.h"
#include "base/CTimeStep.h"
#include "base/CTimeTrack.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/CPaneTransition.h"
#include <cstdint>
#include <memory>
#include <vector>

class CBackdrop;
class CHideCursor;
class CPaletteWindow;
class CPV3Control;
class CPV3PanelState;
class CPV3PanelStateManager;
class CPV3PushButton;
class CPV3ScrollBar;
class CPV4Slider;
class CPV4SliderCreator;
class CPV4TabControl;
class CPV5BorderlessButton;
class CPV5PanePositioner;
class CMouseGestureData;
class CShowSystemCursor;
class CTransitionWidget;
class CTxWidget;
class CWidget;

// One keyed item of a pane's custom data: what a menu or dialog was opened for.
struct CPV4DialogCustomData {
    int32_t m_nKey = 0;
    int64_t m_nValue = 0;
    gCString m_sText;
};

// The base of every pane, panel and dialog. A pane owns one root widget
// (resource 155000, or one the pane builds itself) with the standard frame
// (a title bar with its buttons, an optional OK/Cancel area, an optional
// resize grip) around the content (the widget resource of the panel id),
// and the controls bound to widgets of that tree. It lives in a floating
// palette window of its own, or inside a parent widget. The base builds it,
// routes the controls' notifications and the interface's data to the hooks,
// keeps the frame in step with the interface colour and lighting style, and
// shows and hides it: at once, through a fading transition (inside a
// parent) or by fading its palette window. A modal pane takes every key and
// press of the program while it is up and closes with a result: 1000 for OK
// or Return, 1001 for Cancel, Escape or its close button.
//
// A derived pane sets the configuration fields in its constructor and
// fills the hooks it needs. Hooks answer 0 (not handled: the base goes on),
// 2 (handled, stop), 3 (handled, stop and report success) or an error code.
class CPV5Pane : public CPV3UIBaseObject, public CUIPanel, public CPopupMenuTarget {
public:
    // Result codes of a modal pane.
    static constexpr int32_t kResultOK = 1000, kResultCancel = 1001;
    // The frame's widget resources; a frame button's control id is its widget's id.
    enum EFrameID : int32_t {
        kRootID = 155000,
        kMarkRowStart = 155004,
        kMarkRowEnd = 155005,
        kMarkTop = 155006,
        kMarkStop = 155007,
        kTitlebarID = 155010,
        kDragAreaID = 155011,
        kSeparatorID = 155012,
        kTitleHolderID = 155013,
        kTitleLabelID = 155015,
        kCloseButtonID = 155016,
        kMenuButtonID = 155017,
        kTrayExpanderID = 155018,
        kUndockButtonID = 155022,
        kOKCancelAreaID = 155025,
        kOKButtonID = 155026,
        kCancelButtonID = 155027,
        kAltOKButtonID = 155028,
        kAltCancelButtonID = 155029,
        kResizerID = 155030,
    };
    // Captions of the OK/Cancel pairs, and the message of a pane that cannot be made.
    static constexpr uint32_t kStrOK = 3000000016u, kStrCancel = 3000000015u, kStrAltOK = 130071u,
                              kStrAltCancel = 130070u, kStrPaneFailed = 3000000216u;
    // The close button's tooltip ("Close").
    static constexpr uint32_t kStrCloseTip = kStrAltCancel;
    // Data the pane sends and hears.
    enum EData : int {
        kDataTargetDestroyed = int(0xFF0010FE), // an owner target goes (data: it; value: the panel id)
        kDataPanelShown = int(0xFF00115D),      // backbone: a pane was shown (0) or hidden (1)
        kDataStyleColour = int(0xFF001138),     // the interface colour (value: a CPixel's address)
        kDataLightingMode = int(0xFF00113C),    // the lighting style (value)
        kDataMenuChoice = int(0xFF00113D),      // a popup menu's choice (data: menu id; value: item)
        kDataCanvasDrag = int(0xFF000010),      // the canvas starts a stroke or a drag
        kDataGuideDrag = int(0xFF0011F2),       // a guide or perspective drag (value: its record)
        kDataPopupDismissed = int(0xFF00001F),  // to a popup's target: {panel id, x, y}
        kDataTrayHeight = int(0xFF00001C),      // to the dock target: the pane's height
        kDataTrayPaneGone = int(0xFF00001D),    // to the dock target: the panel id
        kDataTrayPlace = int(0xFF00001E),       // asks the dock target: its tray index and slot (data: the pane; value: the address of two int32)
        kDataPaneDocked = int(0xFF001148),      // to the tray: may the pane dock? (0 yes; value: the panel id)
        kDataPaneUndocked = int(0xFF001149),    // to the dock target: the pane left (value: the panel id)
        kDataDragState = int(0xFF00001B),       // a title-bar drag inside the window (an SDragState)
    };
    // Where a title-bar drag is: its state (0 started, 1 moving, 2 ended),
    // the pointer's desktop position and whether the pane may dock.
    struct SDragState {
        int64_t nReserved = 0;
        int32_t nState = 0;
        int32_t nX = 0;
        int32_t nY = 0;
        CPV5Pane* pPane = nullptr;
        int32_t nCanDock = 0;
    };
    // The command that puts the interface into panel solo mode (1) and out (0).
    static constexpr uint32_t kCmdSetPanelSoloMode = 3001000431u;
    // Presses outside the top modal widget (left, middle, right), and the
    // desktop asking to close a floating pane's window.
    static constexpr uint32_t kMsgPressOutsideLeft = 0xF0000005u, kMsgPressOutsideRight = 0xF0000007u,
                              kMsgWindowClose = kMsgWindowCloseAsked;
    // Frame sizes in interface units.
    static constexpr int kTitlebarHeight = 30, kAreaGap = 10, kDefaultContentWidth = 200;
    // Show and hide transitions inside a parent, and the margin around the root.
    static constexpr int kShowMs = 250, kHideMs = 200;
    // The opacity fade of a floating pane: 0.01 every 2.5 ms, a full fade in 250 ms.
    static constexpr float kFadeMsPerStep = 2.5f, kFadeStep = 0.01f;
    // Which area AddButtonToRootControlArea fills.
    enum EControlArea : int { kAreaTitlebar = 0, kAreaOKCancel = 1 };
    // What the opacity fade does when it arrives.
    enum EOpacityTag : int32_t { kTagNone = -1, kTagShown = 0, kTagHidden = 1 };

    CPV5Pane();
    ~CPV5Pane() override;

    // Builds the root, the frame and the content (LocalSetup gets the value),
    // inside the parent or in a palette window of its own: 0, 24 when a
    // widget cannot be made, 3000000216 for the content, or a hook's code.
    int SetupRoot(gCCmdTarget* target, CWidget* parent, int64_t value);

    // --- As the manager sees a pane ---
    int32_t PanelID() const override { return m_nPanelID; }
    // The palette window's visibility (floating) or the root's; 0 without a root.
    int Visible() const override;
    int Showing() const override { return m_fShowing; }
    // 0 (also while a show is under way), 2 without a root, or a hook's veto.
    int Show(int animate, int redraw, int64_t value, gCCmdTarget* target) override;
    // 0, 2 without a root, or a hook's veto; the value is a modal pane's result.
    int Hide(int animate, int redraw, int64_t value) override;

    // Closes the pane with the result unless LocalCloseModalPane keeps it up.
    int CloseModalPane(int result);
    // The opacity fade of a floating pane towards the target (0..1); the tag
    // says what its arrival means. Immediate: the window takes it at once.
    int SetTargetOpacity(float target, int32_t tag, int immediate, int);
    // The opacity the pane was last given.
    float TargetOpacity() const { return m_rTargetOpacity; }
    int TargetOpacityReached();
    // The end of every hide: modality, popup display, the hook, the dock
    // target and a dismissed popup's target are dealt with.
    int BasePanelHideAnimationComplete();
    int PrepareForClearCanvasEnd() { return LocalPrepareForClearCanvasEnd(); }
    int SetupPlatter();
    int AdjustRootForScale() { return 0; }
    // The three answer 0 and do nothing.
    int SetupToggle() { return 0; }
    int SetupPopupMenu() { return 0; }
    int ShowOnlineHelpTopic() { return 0; }

    // --- Look ---
    int UpdatePanelStyle(CPixel colour, int redraw);
    int UpdatePanelForUILightingModeChange(int mode, int redraw);
    // Docked or inside a parent opaque, floating with alpha 254; dark or light.
    CPixel RootColourForDockState(int docked) const;
    int ResetAnimations();
    void SetUIScale(float scale);
    int SetTrevikShadowForRoot(int on, int redraw);

    // --- Controls and layout ---
    CPV3Control* GetControl(int32_t id) const;
    // A push button on the widget (id -1: the widget's), its caption the
    // set-up value's string; remove: a failed one takes its widget out.
    CPV3PushButton* AddPushButton(CWidget* widget, int32_t id, int64_t setupValue, int remove, int32_t commandID);
    CPV5BorderlessButton* AddBorderlessButton(CWidget* widget, int32_t id, int64_t setupValue, int remove,
                                              int32_t labelID);
    CPV3ScrollBar* AddScroller(CWidget* widget, int32_t id, CWidget* clip, CWidget* content, int remove);
    // A slider of the creator (its drag steps then report as changes).
    CPV4Slider* AddSlider(CWidget* widget, int32_t id, CPV4SliderCreator* creator, int remove);
    // Tabs of the text list (and the 8-bit image list, -1 none), the tab
    // `selected` chosen; the control takes the widget's id.
    CPV4TabControl* AddTabControl(CWidget* widget, int32_t, int32_t textListID, int32_t imageListID, int32_t selected,
                                  int remove);
    // Takes over a control set up by the pane: it is listed and owned.
    template <class TControl>
    TControl* Adopt(std::unique_ptr<TControl> control);
    // A new button of the resource in the area (0 title bar, 1 OK/Cancel),
    // at the index of its list (-1: the end): null when it cannot be made.
    CPV3Control* AddButtonToRootControlArea(int area, int32_t resourceID, int64_t setupValue, int relayout, int,
                                            int index);
    int LayoutRootControlArea(int area, int);
    // The frame around the content, top to bottom; the palette window sized.
    int LayoutPanelContents(int invalidate, int sizePalette);
    // Stacks the content's children by the markers 155004 to 155007.
    int DoControlAutoLayout();
    // The content's size in interface units (-1 keeps a side); the anchor
    // bits move the pane so that an edge stays (2 bottom, 32 centre, 8
    // right, 16 centre; 1 and 4 keep it still).
    int SetContentSize(int width, int height, int redraw, int anchor);
    int ChangeContentSize(gCPoint size);
    int SetPanelFrameSize(int width, int height, int redraw, int);
    int SetContentPosition(int x, int y, int redraw, int alignment, int area);
    // The first item with the key, or null; all items of the key go (-1: all).
    CPV4DialogCustomData* GetCustomData(int32_t key);
    int AddCustomData(int32_t key, int64_t value);
    int DeleteCustomData(int32_t key);

    // --- Placement, docking and the tray ---
    int IsDocked() const { return m_pPaletteWindow ? 0 : 1; }
    int PanelCanDock();
    // The pane's default place: the hook's, else centred on the main
    // window, or (m_fDefaultAtCursor) on the pointer. 0, 6 without a positioner.
    int GetDefaultPositionForPane(CPV5PanePositioner* positioner);
    // Centres the pane (null: nothing) or puts it at the point. 0.
    int SetPosition(const CPV5PanePositioner* positioner, int redraw);
    // Centred in its parent (a pane inside one), else on the placement area. 0.
    int CenterOnArea(int area, int redraw);
    // The point (interface units) moved by the alignment flags and, for a
    // floating pane, by the area's origin (the pointer less 20 for area 4,
    // also inside a parent); the panel state learns the place. 0.
    int SetPanelPosition(int x, int y, int redraw, int align, int area);
    // A floating pane partly off its screen comes back onto it. 0.
    int ClampToWindow(int redraw);
    // Floating to docked in the tray (asked first: a refusal changes
    // nothing) and back to floating; both 0.
    virtual int DockPane(gCCmdTarget* tray, CWidget* trayWidget, int redraw);
    virtual int UndockPane(int, int clearDocked);
    // The root's corners and colour for docked (1) or floating (0). 0.
    int UpdateRootForDockStateChange(int docked);
    // Shows or hides one item of the title bar (close, undock, expander).
    void ShowTitlebarPart(int32_t id, int shown);
    gCCmdTarget* DockTarget() const { return m_pDockTarget; }
    int32_t PersistencyID() const { return m_nPersistencyID; }
    void BringToFront();
    int AddTrayExpander();
    int ToggleDockTrayExpandedState(CPV3Control* expander);
    int TrayCollapsed() const { return m_fTrayCollapsed; }

    // --- The workbench popup ---
    // A floating pane that is not up shows as the popup, its top edge
    // centred under the anchor (desktop): soft-modal, gone at a press
    // outside it, which the popup target hears of. Show's answer, or 0.
    int DoPopupModalDisplay(gCPoint anchor, int animate, int64_t value, gCCmdTarget* popupTarget);
    // The root's look as the popup (1: square top corners, the tear-off
    // button in place of the close button) or as a floating pane (0). 0.
    int UpdateRootForPopupModalDisplay(int on);
    // The pane is no longer the popup; it keeps its place on the screen.
    int EndPopupModalDisplay();
    // The popup becomes an ordinary floating pane hanging from the pointer
    // by its title bar (the tear-off button). 0.
    int TearOffPopupModalPanel();

    // --- The root's and a transition's handlers (user data: the pane) ---
    static int RootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key);
    static int RootHeart(void* user, CWidget* widget);
    static int RootMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value);
    static int RootLButtonDown(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PanelAnimationHeart(void* user, CWidget* widget);
    // Where a popup menu opens under the widget, in the main window's backdrop pixels.
    static gCPoint MenuPointBelow(CWidget* widget);
    // The same for a point of the widget (its pixels).
    static gCPoint MenuPointAt(CWidget* widget, gCPoint local);
    // The title bar's menu from its text list, opened at the button's
    // top-right corner with the items given greyed.
    int PopTitlebarMenu(CPV3Control* button, uint32_t menuID, const std::vector<int32_t>& disabled = {},
                        const std::vector<int32_t>& ticked = {});
    // The number of modal panes up that keep the system cursor shown.
    static int SystemCursorCount() { return s_nSystemCursorCount; }

    // --- Slots ---
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CPV3UIBaseObject::ProcessData;
    CWidget* ControlRoot() override { return m_pContent; }
    // Stops the root, tells the owner and leaves the manager's live list.
    virtual int DestroyPane();
    virtual int TemporaryShow(int animate, int redraw, int64_t value, gCCmdTarget* target)
    {
        return Show(animate, redraw, value, target);
    }
    virtual int TemporaryHide(int animate, int redraw, int64_t value) { return Hide(animate, redraw, value); }
    virtual int SetTransientVisibility(int visible, int redraw);
    virtual void SetTitle(const gCString& title, int);
    // Arms the pane's area with the manager for the stroke that starts. 0.
    virtual int StoreBackdropClientRects(CBackdrop* backdrop);
    // Writes where and how the pane is into its panel state (a pane with a
    // persistency id, not shown as a popup). 0.
    virtual int UpdatePanelStateData();
    // The dock tray's index and slot of the pane into the state (null: the pane's). 0.
    virtual int UpdatePanelDockStateData(CPV3PanelState* state);
    // A choice of a popup menu the pane opened reaches it as kDataMenuChoice.
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;

    CWidget* Root() const { return m_pRoot; }
    CWidget* Content() const { return m_pContent; }
    CWidget* Titlebar() const { return m_pTitlebar; }
    CWidget* OKCancelArea() const { return m_pOKCancelArea; }
    CWidget* Resizer() const { return m_pResizer; }
    CTxWidget* TitleLabel() const;
    CPaletteWindow* PaletteWindow() const { return m_pPaletteWindow; }
    int IsModal() const { return m_fModal; }
    int IsSoftModal() const { return m_fSoftModal; }
    int PopupDisplay() const { return m_fPopupDisplay; }
    int Animate() const { return m_fAnimate; }
    int DestroyOnHide() const { return m_fDestroyOnHide; }
    int OpacityTag() const { return m_nOpacityTag; }
    int LightingModeApplied() const { return m_nLightingMode; }
    float UIScaleOfPane() const { return m_rUIScale; }
    int MinContentHeight() const { return m_nMinContentHeight; }
    gCCmdTarget* Target() const { return m_pTarget; }
    CTransitionWidget* Transition() const { return m_Transition.Widget(); }
    const gCArray<CWidget*>& TitlebarItems() const { return m_aTitlebarItems; }
    const gCArray<CWidget*>& OKCancelItems() const { return m_aOKCancelItems; }
    const gCArray<CWidget*>& StyledWidgets() const { return m_aStyledWidgets; }

    // A press on the resize grip: the content follows the pointer's height
    // while the left button stays down, never below the smallest height.
    int HandlePanelResizeDrag(CPV3Control* control, gCPoint* point);

protected:
    // A text label of the given resource id in the content, 10 from its left
    // edge at `top`, sized to its text and styled with the pane; null when
    // it cannot be made.
    CTxWidget* AddContentLabel(int32_t id, float top);

    // --- Hooks (slot order) ---
    virtual int LocalSetup(int64_t value) { return 0; }
    virtual int LocalDoWorkbenchModalDisplay() { return 0; }
    virtual int LocalEndWorkbenchModalDisplay() { return 0; }
    virtual int LocalUpdateRootForPopupModalDisplay(int) { return 0; }
    virtual int ProcessLocalData(int id, const void* data, int64_t size, int set) { return 0; }
    virtual int LocalDockPane(gCCmdTarget*, CWidget*) { return 0; }
    virtual int LocalUndockPane() { return 0; }
    virtual int LocalUpdateRootForDockStateChange(int) { return 0; }
    virtual CWidget* ConstructLocalRoot(float scale) { return nullptr; }
    virtual int SetupComplete() { return 0; }
    virtual int LocalResetAnimations() { return 0; }
    virtual int LocalUpdatePanelStyle(CPixel colour) { return 0; }
    virtual int LocalUpdatePanelForUILightingModeChange(int mode) { return 0; }
    virtual int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) { return 0; }
    virtual int LocalRootMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value) { return 0; }
    virtual int DeleteLocalContents() { return 0; }
    virtual int CanShow() { return 1; }
    virtual int PrepareForShow(int animate, int redraw, int64_t value) { return 0; }
    virtual int PrepareForHide(int animate, int redraw, int64_t value) { return 0; }
    virtual int DoPostHideOperations(int64_t value) { return 0; }
    virtual int HideAnimationComplete() { return 0; }
    virtual int DoPostShowOperations() { return 0; }
    virtual int ShowAnimationComplete() { return 0; }
    virtual int LocalPrepareForClearCanvasEnd() { return 0; }
    virtual int LocalCloseModalPane(int result) { return 0; }
    virtual int LocalTargetOpacityReached() { return 0; }
    virtual int PanelChangedPosition(gCPoint) { return 0; }
    virtual int LocalChangeContentSize(gCPoint size) { return 0; }
    virtual int ContentSizeChanged(gCPoint size) { return 0; }
    virtual int LocalGetDefaultPositionForPane(CPV5PanePositioner*) { return 0; }
    virtual int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) { return 0; }
    virtual int LocalButtonClicked(CPV3Control* control, gCPoint* point) { return 0; }
    virtual int LocalButtonDoubleClicked(CPV3Control* control, gCPoint* point) { return 0; }
    virtual int LocalButtonMouseRDown(CPV3Control* control, gCPoint* point) { return 0; }
    virtual int LocalButtonRightClicked(CPV3Control* control, gCPoint* point) { return 0; }
    virtual int LocalButtonGesture(CPV3Control* control, CMouseGestureData* gesture) { return 0; }
    virtual int LocalSliderAdjusted(CPV3Control* control, float value, int final) { return 0; }
    virtual int LocalToggleChanged(CPV3Control* control, int state) { return 0; }
    virtual int LocalPopupMenuItemSelected(int menuID, int itemID) { return 0; }
    virtual int LocalHandleTitlebarDrag(CPV3Control* control, gCPoint* point) { return 0; }
    virtual int LocalHandlePanelResizeDrag(CPV3Control* control, gCPoint* point) { return 0; }
    virtual int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) { return 0; }
    virtual int UpdateLocalPanelState(CPV3PanelState*) { return 0; }
    virtual int LocalToggleDockTrayExpandedState(int collapsed) { return 0; }
    // 0 yes, 2 decide by the flags, other values no.
    virtual int LocalPanelCanDock() { return 2; }

    // --- The control notifications (from ProcessData) ---
    int ButtonMouseLDown(CPV3Control* control, gCPoint* point);
    int ButtonClicked(CPV3Control* control, gCPoint* point);
    int ButtonDoubleClicked(CPV3Control* control, gCPoint* point);
    int ButtonMouseRDown(CPV3Control* control, gCPoint* point);
    int ButtonRightClicked(CPV3Control* control, gCPoint* point);
    int ButtonGesture(CPV3Control* control, CMouseGestureData* gesture);
    int HandleTitlebarDrag(CPV3Control* control, gCPoint* point);
    int MenuChoice(int menuID, int itemID);

    // --- Configuration (set by the derived constructor) ---
    int32_t m_nPanelID = -1;
    int32_t m_nTitleStringID = -1;
    int32_t m_nPersistencyID = -1;
    gCCmdTarget* m_pTarget = nullptr; // not owned
    int32_t m_nLightingMode = 0;
    CWidget* m_pRoot = nullptr;        // owned (through the palette window when floating)
    CWidget* m_pContent = nullptr;     // children of the root
    CWidget* m_pTitlebar = nullptr;
    CWidget* m_pOKCancelArea = nullptr;
    CWidget* m_pResizer = nullptr;
    CPaletteWindow* m_pPaletteWindow = nullptr; // owned
    gCArray<CWidget*> m_aTitlebarItems;  // right to left
    gCArray<CWidget*> m_aOKCancelItems;
    gCArray<CWidget*> m_aPaneWidgets;
    int32_t m_fLocalRoot = 0;
    int32_t m_fFramed = 1;
    int32_t m_fResizable = 0;
    int32_t m_fHasTitlebar = 1;
    int32_t m_fTitlebarMenu = 0;
    int32_t m_fCloseButton = 1;
    int32_t m_fTitlebarDrag = 1;
    int32_t m_fOKCancel = 0;
    int32_t m_fShadow = 1;
    int32_t m_fAnimate = 1;
    int32_t m_nMinContentHeight = 100;
    int32_t m_nOKCancelButtons = 3;
    int32_t m_fAltOKCancel = 0;
    int32_t m_nOKCancelAlign = 8;
    int32_t m_fAutoLayout = 0;
    int32_t m_nPanelStateValue = 0;
    int32_t m_fDefaultPosition = 0;
    int32_t m_fDefaultAtCursor = 0;
    int32_t m_fDestroyOnHide = 1;
    int32_t m_fModal = 0;
    int32_t m_fSoftModal = 0;
    int32_t m_fPopupDisplay = 0;
    int32_t m_fPanelSolo = 0;
    std::unique_ptr<CShowSystemCursor> m_pShowSystemCursor;
    std::unique_ptr<CHideCursor> m_pHideCursor;
    int32_t m_fShowing = 0;
    int32_t m_nOpacityTag = kTagNone;
    int32_t m_fCanDock = 1;
    int32_t m_fFixedInWindow = 1;
    gCCmdTarget* m_pDockTarget = nullptr; // not owned
    int32_t m_fTrayCollapsed = 0;
    std::vector<std::unique_ptr<CPV3Control>> m_aControls;
    gCArray<CWidget*> m_aStyledWidgets;
    std::vector<CPV4DialogCustomData> m_aCustomData;
    gCPoint m_ptDismiss{-1, -1};
    gCCmdTarget* m_pPopupTarget = nullptr; // not owned
    gCString m_sPaneText;
    float m_rUIScale = 1.0f;

private:
    // --- Building ---
    // The control set up on the widget and listed; null when that fails,
    // the widget given as removed then leaving its parent.
    template <class TControl>
    TControl* Bind(std::unique_ptr<TControl> control, CWidget* widget, int64_t setupValue, int32_t id,
                   CWidget* removed);
    // A part of the frame from its resource: 0 (the part null when the
    // resource is missing), or 24 when it cannot be added to the root.
    int AddOptionalPart(int32_t id, CWidget*& part);
    int BuildRoot(CWidget* parent);
    int SetupTitlebar();
    int SetupOKCancelArea();
    int SetupResizer();
    int SetupContent(int64_t value);
    int AttachToParent(CWidget* parent);
    int ConstructPaletteForPane();
    float ScaleForNewPane(CWidget* parent) const;
    void DeleteContents();
    CWidget* AddTitlebarButton(int32_t resourceID, int index);
    CWidget* AddOKCancelButton(int32_t resourceID, int64_t setupValue, int index);
    void LayoutTitlebar();
    void LayoutOKCancelArea();
    CPV3PanelStateManager* PanelStates() const;

    // --- Showing and hiding ---
    void ApplyInterfaceLook();
    void PlaceForShow();
    void DragInParent(CWidget& parent);
    // A floating pane's drag that the workbench follows to dock it: false when none does.
    bool DragToDock();
    int AnnouncePanel(int hidden);
    void RunPanelSolo(int on);
    // Pushes the widget for a modal pane or a popup (hard or soft).
    void PushModality(CWidget* widget);
    void NoteSystemCursor();
    void ReleaseSystemCursor();
    int ShowAtOnce(int redraw);
    int ShowThroughTransition(int redraw);
    int ShowThroughFade(int redraw);
    int HideVisible(bool animated, int redraw, int64_t value);
    int HideAtOnce(int redraw, int64_t value);
    int HideThroughTransition(int64_t value);
    int HideThroughFade(int redraw, int64_t value);
    int AdvanceTransition();
    int AdvanceFade();
    // Ends modalities until the root is off the stack.
    void EndRootModality();
    void HidePaletteAndRoot(int redraw);
    int HandleRootMessage(uint32_t id);
    bool RootGone() const;
    void ForgetGoneRoot();

    std::weak_ptr<int> m_RootLife;
    int32_t m_fDestroyed = 0;
    std::unique_ptr<CTimeStep> m_pFade;
    float m_rTargetOpacity = 1.0f;
    CPaneTransition m_Transition;
    static inline int32_t s_nSystemCursorCount = 0;
};

template <class TControl>
TControl* CPV5Pane::Adopt(std::unique_ptr<TControl> control)
{
    if (!control)
        return nullptr;
    TControl* adopted = control.get();
    try {
        m_aControls.push_back(std::move(control));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return adopted;
}
