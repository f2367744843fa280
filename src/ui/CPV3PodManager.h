#pragma once
#include "base/CPixel.h"
#include "base/gCGeometry.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3UIBaseObject.h"
#include "widgets/CWidget.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV2Control;
class CPV3Pod;
class CPV5MenuBar;
class CPV5Pane;
class CRoRectWidget;
class CUIPanel;
class gCMemFile;
class gCStream;
class ZER3AVAzoride;

// The pods mode of the interface: small buttons (the pods) in the two
// bottom corners of the window open the panels, the tool picker and the
// colour picker dock into those corners in place of their pods, and pods
// step aside while their panels are open. The manager builds the pods from
// the resources into the pod container (child 109000 of the backdrop), lays
// them out, keeps the pods the user switched off hidden (kept in the
// preferences), and turns presses on pods into clicks, menus and tool size
// drags. It is the owner of every pod and of the pickers it docks.
class CPV3PodManager : public CPV3UIBaseObject, public CPopupMenuTarget {
public:
    static constexpr uint32_t kContainerID = 109000;
    // The pods.
    enum EPod : int32_t {
        kStencilPod = 109020,
        kStickerPod = 109021,
        kSettingsPod = 109022,
        kPresetPod = 109023,
        kToolPod = 109025,
        kLayerPod = 109030,
        kTracePod = 109032,
        kRefsPod = 109035,
        kSwatchPod = 109036,
        kColourPod = 109037,
        kGlassPod = 109045,
    };
    // Edge codes and their bits in PositionPods.
    enum EEdge : int { kEdgeTop = 1, kEdgeLeft = 2, kEdgeRight = 4, kEdgesAll = 7 };
    // The preferences block of the hidden pods: per pod a record of tag 0,
    // a 64-bit length 4 and the pod id, little-endian.
    static constexpr uint32_t kPrefHiddenPods = 0xFF003F97u;
    // Room around and between pods, in interface units.
    static constexpr int kMargin = 10;
    // How long a press must be held before it opens a pod's menu (ms), how
    // far the tool pod's press moves before it drags the size (points), and
    // the size one point of that drag adds.
    static constexpr int64_t kHoldMs = 250;
    static constexpr int kDragDeadBand = 5;
    static constexpr float kSizePerPoint = 0.01f;
    // The tool pod's menu, and the text of a picker that cannot be made.
    static constexpr int32_t kToolPodMenu = 100005;
    static constexpr uint32_t kStrPickerNotMade = 3000000216u, kStrHiddenPodsDamaged = 3000000227u;
    // Data: the tool size (set; value: the address of a float), the size
    // changed, a tool activated, a tool selected, the current tool.
    static constexpr int kDataToolSize = int(0xFF00002A), kDataToolSizeChanged = int(0xFF00105C),
                         kDataToolActivated = int(0xFF001128), kDataToolSelected = int(0xFF000039),
                         kDataCurrentTool = int(0xFF001113), kDataToolSetting = int(0xFF001078),
                         kDataStrokeDone = int(0xFF000013), kDataAutoClean = int(0xFF000012),
                         kDataCleanState = int(0xFF00107B), kDataCleanable = int(0xFF00107D),
                         kDataColourSet = int(0xFF001190), kDataBackdropResized = int(0xFF001061),
                         kDataTraceSet = int(0xFF00002D), kDataTraceMode = int(0xFF00002F),
                         kDataTraceRemoved = int(0xFF000031), kDataTraceImage = int(0xFF000030),
                         kDataGuideLabelOffset = int(0xFF0011F3);
    // The tool setting of the size, as the tools take it.
    static constexpr uint32_t kPropToolSize = 3000000100u;
    struct SToolSetting {
        uint32_t nKey = kPropToolSize;
        float rValue = 0;
    };

    explicit CPV3PodManager(ZER3AVAzoride& manager);
    ~CPV3PodManager() override;
    // The maker of the manager's pod slot, and installing it.
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);
    static void InstallLayer();
    // The manager's pod manager, made on first use; null without a manager.
    static CPV3PodManager* Of(ZER3AVAzoride* manager);

    // --- Set-up and visibility ---
    // Finds the container under root, reads the hidden pods and adds the
    // pods whose panels the program has: 0, 24 without the container or
    // when a pod cannot be made.
    int SetupManager(CWidget* root);
    // Shows (set up first when needed) or hides the container: 0 or 24.
    int SetVisibility(int show, int redraw);
    int Visible() const;
    // One pod from the resources on the edge (2 or 4; 1 the top): 0, 6
    // without a container, 24 when it cannot be made.
    int AddPod(int32_t podID, int edge, int64_t icon);
    // Whether the program has the pod's panel (pods without a panel always).
    static bool PodBuilt(int32_t podID);

    // --- Layout ---
    int PositionPods(int edges);
    int UpdatePodsForGlobalStateChange() { return m_pContainer ? PositionPods(kEdgesAll) : int(0); }
    CPV3Pod* GetPod(int32_t podID) const;
    int GetEdgeForPod(const CPV3Pod* pod) const;
    // The extent a pod takes in the layout (its widget's, or a docked
    // picker's less the margins while it stands in its pod's place).
    gCPoint GetSizeForPodID(int32_t podID) const;
    int PositionCornerPod(int edges, int redraw);
    CWidget* Container() const { return m_pContainer; }
    // The in-window bar over the canvas, null when it could not be made.
    CPV5MenuBar* MenuBar() const { return m_pMenuBar.get(); }
    // How far down the container the bar reaches, in interface points, as
    // its resource places it (0 without the resource).
    static int32_t MenuBarRoom();
    // The guide buttons under the bar (a resource of three buttons): each
    // press runs the guides' drag, which the guides layer hands in.
    static constexpr uint32_t kGuideButtonsID = 155460, kFirstGuideButton = 155461, kLastGuideButton = 155463;
    static void SetGuideGesture(CWidget::MouseGestureProc gesture) { m_pfnGuideGesture = gesture; }
    // The frame's parts that the pods and the workbench both put in a
    // parent: the menu bar (full: the tray interface's) and the guide
    // buttons. Each answers its root, or null when it cannot be made.
    static CRoRectWidget* AddMenuBar(CWidget* parent, int full, std::unique_ptr<CPV5MenuBar>& bar);
    static CRoRectWidget* AddGuideButtons(CWidget* parent);

    // --- Pods the user hides, and pods that step aside for their panels ---
    int IsPodHidden(int32_t podID) const;
    int IsPanelVisible(int32_t panelID) const;
    int SetPodVisibilityOverride(int32_t podID, int hide, int redraw);
    int TogglePodVisibilityOverride(int32_t podID, int redraw);
    const std::vector<int32_t>& HiddenPods() const { return m_aHiddenPods; }
    // Shows the panel, or hides it when it is visible; a new one is made in
    // the container: 0, 24 when it cannot be made.
    int TogglePodPaneVisible(int32_t panelID, int flag);
    int HandlePanelStateChange(CPV5Pane* pane, int hidden);
    int HandlePanelDocking(CPV5Pane* pane);
    int HandlePanelUndocking(CPV5Pane* pane);
    int ToggleToolPicker(int show);
    int ToggleColourPicker(int show);
    // The pod of a panel, and the panel of a pod (-1 for none).
    static int32_t GetPodIDFromPanelID(int32_t panelID);
    static int32_t GetPanelIDFromPodID(int32_t podID);

    // --- The preferences block ---
    // Writes the block when any pod is hidden: 0 or the stream's failure.
    int WritePersistencyData(gCMemFile* stream) const { return WriteHiddenPods(stream, m_aHiddenPods); }
    static int WriteHiddenPods(gCMemFile* stream, const std::vector<int32_t>& ids);
    // Reads the block's records into the hidden list (Read below).
    int ReadPersistedHiddenPodIDs(gCStream* stream);
    // The records of a block: the ids of the tag-0 records, appended to ids.
    // A length below 0 or beyond the bytes left ends the reading with
    // kErrInvalidFile and leaves ids as it was; 0 otherwise.
    static int ReadHiddenPodRecords(gCStream& stream, std::vector<int32_t>& ids);

    // --- Hiding pods while a stroke passes over them ---
    int PrepPodsForDragCheck();
    int CheckPodsOnDrag(gCPoint point);
    int UnhideDragHiddenPods();
    int ClearPodDragCheckArray();

    // --- Pod input ---
    int HandleButtonDown(CPV2Control* pod, int64_t);
    int HandleButtonClick(CPV2Control* pod, int64_t);
    int TriggerPodSpecialBehaviour(CPV2Control* pod);
    // The tool size through the tool setting, then the tool pod's label
    // (when there are pods) and with notifyChanged the size-changed notice:
    // 0 or the first failure.
    static int ApplyToolSize(float size, int notifyChanged);

    // The pointer's x over the widget, in interface points.
    static int PointerX(CWidget* widget);

    // --- Look ---
    int UpdateStyle(CPixel colour, int redraw);
    int UpdatePodsForLightingModeChange(int mode, int redraw, int force);

    int ProcessData(int id, const void* data, int64_t value, int set) override;
    using CPV3UIBaseObject::ProcessData;
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;

private:
    struct SHideData {
        CWidget* pWidget;
        gCRect rect;
    };
    std::vector<CPV3Pod*>* ListForEdge(int edge);
    void LayoutBottomList(const std::vector<CPV3Pod*>& list, int right, int& firstWidth);
    void LayOutEdgeOf(int32_t podID);
    void ShowPodWidget(CPV3Pod* pod, int show);
    CPV5Pane* Picker(int32_t panelID, int create) const;
    CPV5Pane* DockedPicker(int32_t panelID) const;
    void DockPicker(CPV5Pane* picker, int right);
    void ShiftPods(const int32_t* pods, int count, int dx, int dy);
    void GlassCheck(int redraw);
    int HoldPod(CPV2Control* pod);
    int DragToolPod(CPV2Control* pod);
    int ShowPodMenu(CPV2Control* pod, int32_t menuID);
    void RestyleAll();
    int RunPodCommand(uint32_t command, gCCmdTarget* target);
    void SetupMenuBar();
    void SetupGuideButtons();

    CWidget* m_pContainer = nullptr; // the backdrop's
    static inline CWidget::MouseGestureProc m_pfnGuideGesture = nullptr;
    int32_t m_nLightingMode = 0;
    std::vector<CPV3Pod*> m_aLeftPods;  // owned; null: the separator
    std::vector<CPV3Pod*> m_aRightPods; // owned; null: the separator
    std::vector<CPV3Pod*> m_aTopPods;   // owned
    std::vector<int32_t> m_aHiddenPods;
    std::vector<SHideData> m_aDragCheck;
    std::vector<CWidget*> m_aDragHidden; // not owned
    std::unique_ptr<CPV5MenuBar> m_pMenuBar;
};
