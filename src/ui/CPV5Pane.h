#pragma once
#include "app/CUIPanel.h"
#include "base/CTimeTrack.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "ui/CPV3UIBaseObject.h"
#include "widgets/CRoRectWidget.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPaletteWindow;
class CPV3Control;
class CPV3PushButton;
class CPV3ScrollBar;
class CTxWidget;
class CWidget;

// The base of every pane, panel and dialog: a root widget with a frame (a
// title bar with the title and a close button, an optional OK/Cancel area)
// around the content, in a floating palette window of its own or inside a
// parent widget. The base builds the frame, routes the controls' presses and
// clicks and the root's keys to the hooks, and shows and hides the pane; a
// modal pane takes every key and click of the program while it is up.
//
// Hooks answer 0 (not handled: the base goes on), 2 (handled, stop), 3
// (handled, stop and report success) or an error code.
class CPV5Pane : public CPV3UIBaseObject, public CUIPanel {
public:
    // Result codes of a modal pane.
    static constexpr int32_t kResultOK = 1000, kResultCancel = 1001;
    // The frame's widgets and controls (a frame button's control id is its widget's id).
    enum EFrameID : int32_t {
        kTitlebarID = 155010,
        kTitleLabelID = 155015,
        kCloseButtonID = 155016,
        kOKCancelAreaID = 155025,
        kOKButtonID = 155026,
        kCancelButtonID = 155027,
        kAltOKButtonID = 155028,
        kAltCancelButtonID = 155029,
        kTrayExpanderID = 155018,
    };
    // Captions of the OK/Cancel pairs.
    static constexpr uint32_t kStrOK = 3000000016u, kStrCancel = 3000000015u, kStrAltOK = 130071u,
                              kStrAltCancel = 130070u;
    // An owner target being destroyed (data: the target).
    static constexpr int kDataTargetDestroyed = int(0xFF0010FE);
    // Frame sizes in interface units.
    static constexpr int kTitlebarHeight = 30, kOKCancelHeight = 44, kButtonWidth = 96, kButtonHeight = 28,
                         kButtonGap = 10, kDefaultContentWidth = 320, kDefaultContentHeight = 100;
    // How long a pane takes to fade in and out, in milliseconds.
    static constexpr int kShowFadeMs = 250, kHideFadeMs = 200;
    // Which area AddButtonToRootControlArea fills.
    enum EControlArea : int { kAreaTitlebar = 0, kAreaOKCancel = 1 };

    CPV5Pane();
    ~CPV5Pane() override;

    // Builds the root, the frame and the content (LocalSetup gets the value),
    // inside the parent widget or in a palette window of its own: 0, 24 when
    // a widget cannot be made, 3000000216 for the content, or a hook's code.
    int SetupRoot(gCCmdTarget* target, CWidget* parent, int64_t value);

    // --- CUIPanel ---
    int32_t PanelID() const override { return m_nPanelID; }
    int Visible() const override;
    int Showing() const override { return m_fShowing; }
    // 0, 2 without a root, or the veto or error of a hook.
    int Show(int animate, int redraw, int64_t value, gCCmdTarget* target) override;
    int Hide(int animate, int redraw, int64_t value) override;

    // The panel animation setting: off, panes come and go at once. When on,
    // a pane that is not modal fades in and out (see Show and Hide).
    static void SetAnimatePanes(int animate) { s_fAnimatePanes = animate; }
    static int AnimatePanes() { return s_fAnimatePanes; }
    // The fade's end: a shown pane is up, a hidden one is gone (and, when
    // destroyed on hide, destroyed). Called by the root's heartbeat.
    int TargetOpacityReached();
    // After a hide, at once or at the end of its fade (the root, taken off
    // screen, has left the modal stack): HideAnimationComplete is told.
    int BasePanelHideAnimationComplete();

    // Closes the pane with the result unless LocalCloseModalPane keeps it up.
    int CloseModalPane(int result);
    // Leaves the manager's live list (it deletes the pane later) and tells the owner.
    virtual int DestroyPane();

    // --- Controls and layout ---
    // The first control with the id, or null.
    CPV3Control* GetControl(int32_t id) const;
    // A push button bound to the widget (remove flag: a failed bind takes the
    // widget out of its parent); the pane owns it. Null on failure.
    CPV3PushButton* AddPushButton(CWidget* widget, int32_t id, int64_t setupValue, int remove);
    // A new button widget with the id in the area (kAreaOKCancel needs the
    // OK/Cancel area), bound to a push button with the caption string id;
    // index -1 appends. Null on failure.
    CPV3PushButton* AddButtonToRootControlArea(int area, int32_t id, int64_t setupValue, int relayout, int,
                                               int index);
    // A vertical scroll bar on the widget for the content inside the clip;
    // the pane owns it. Null on failure.
    CPV3ScrollBar* AddScroller(CWidget* widget, int32_t id, CWidget* clip, CWidget* content);
    // A pane without a window of its own folds to its title bar and back
    // (the expander in the title bar shows which): 0, or 2 for a floating pane.
    int AddTrayExpander();
    int ToggleDockTrayExpandedState(CPV3Control* expander);
    int TrayCollapsed() const { return m_fTrayCollapsed; }
    // The content's size in interface units (-1 keeps a side); the frame follows.
    int SetContentSize(int width, int height, int redraw, int anchor);
    void SetTitle(const gCString& title, int);
    // Lays the title bar, the content and the OK/Cancel area out around the content.
    int LayoutPanelContents(int invalidate, int sizePalette);

    // --- The root's handlers ---
    static int RootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key);
    // Return and Escape handed on by a field whose notify target is the pane.
    int FieldKey(uint32_t key);
    static int RootHeart(void* user, CWidget* widget);
    // Where a popup menu opens under the widget: popup menus are placed on
    // the main window's backdrop, so a pane in a palette window of its own
    // moves the point by where that window lies on the main one.
    static gCPoint MenuPointBelow(CWidget* widget);

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CPV3UIBaseObject::ProcessData;
    CWidget* ControlRoot() override { return m_pContent; }

    CWidget* Root() const { return m_pRoot; }
    CWidget* Content() const { return m_pContent; }
    CWidget* OKCancelArea() const { return m_pOKCancelArea; }
    CPaletteWindow* PaletteWindow() const { return m_pPaletteWindow; }
    int IsDocked() const { return m_pPaletteWindow ? 0 : 1; }
    int IsModal() const { return m_fModal; }
    gCCmdTarget* Target() const { return m_pTarget; }
    const gCArray<CWidget*>& StyledWidgets() const { return m_aStyledWidgets; }

protected:
    // --- Hooks ---
    virtual int LocalSetup(int64_t value) { return 0; }
    virtual int SetupComplete() { return 0; }
    virtual int CanShow() { return 1; }
    virtual int PrepareForShow(int animate, int redraw, int64_t value) { return 0; }
    virtual int PrepareForHide(int animate, int redraw, int64_t value) { return 0; }
    virtual int DoPostShowOperations() { return 0; }
    virtual int DoPostHideOperations(int64_t value) { return 0; }
    virtual int HideAnimationComplete() { return 0; }
    virtual int LocalCloseModalPane(int result) { return 0; }
    virtual int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) { return 0; }
    virtual int ProcessLocalData(int id, const void* data, int64_t size, int set) { return 0; }
    virtual int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) { return 0; }
    virtual int LocalButtonClicked(CPV3Control* control, gCPoint* point) { return 0; }
    virtual int ContentSizeChanged(gCPoint size) { return 0; }
    virtual int LocalToggleDockTrayExpandedState(int collapsed) { return 0; }

    // The frame's own clicks: close, OK, Cancel and the tray expander.
    int ButtonClicked(CPV3Control* control, gCPoint* point);
    int ButtonMouseLDown(CPV3Control* control, gCPoint* point);

    // --- Configuration (set by the derived constructor) ---
    int32_t m_nPanelID = -1;
    int32_t m_nTitleStringID = -1;
    int32_t m_fFramed = 1;
    int32_t m_fHasTitlebar = 1;
    int32_t m_fCloseButton = 1;
    int32_t m_fOKCancel = 0;
    int32_t m_nOKCancelButtons = 3;
    int32_t m_fAltOKCancel = 0;
    int32_t m_fAnimate = 1;
    int32_t m_fDestroyOnHide = 1;
    int32_t m_fModal = 0;

    // --- State ---
    gCCmdTarget* m_pTarget = nullptr;
    CRoRectWidget* m_pRoot = nullptr;   // owned (through the palette window when floating)
    CWidget* m_pContent = nullptr;      // child of the root
    CWidget* m_pTitlebar = nullptr;     // child of the root
    CWidget* m_pOKCancelArea = nullptr; // child of the root
    CTxWidget* m_pTitleLabel = nullptr; // child of the title bar
    CPaletteWindow* m_pPaletteWindow = nullptr; // owned
    gCArray<CWidget*> m_aTitlebarItems;
    gCArray<CWidget*> m_aOKCancelItems;
    gCArray<CWidget*> m_aStyledWidgets;
    std::vector<std::unique_ptr<CPV3Control>> m_aControls;
    int32_t m_fShowing = 0;
    int32_t m_fTrayCollapsed = 0;
    float m_rUIScale = 1.0f;

private:
    int BuildRoot(CWidget* parent);
    int SetupTitlebar();
    int SetupOKCancelArea();
    int SetupContent(int64_t value);
    int PlaceInParentOrWindow(CWidget* parent);
    void CentreOnAppWindow();
    // Puts the root on screen or takes it off, with the modality that goes with it.
    void ShowRootNow(int redraw);
    void HideRootNow(int redraw);
    void DeleteContents();
    void LayoutArea(int area);
    // Fades the root from one opacity to another; the tag says what its
    // arrival means (0 shown, 1 hidden).
    void StartFade(float from, float to, int ms, int tag);
    int AdvanceFade();
    bool Animates(int animate) const;
    // The end of a hide, at once or after the fade.
    int FinishHide();

    // The root goes with its window or parent when they are destroyed first
    // (the program's windows at quit): the pane then forgets it.
    bool RootGone() const { return m_pRoot && m_RootLife.expired(); }
    void ForgetGoneRoot();

    std::weak_ptr<int> m_RootLife;
    int32_t m_fDestroyed = 0;
    CTimeTrack m_Fade{1.0f, 1.0f, 0.0f, 0.0f, CTimeTrack::kOnce, 0};
    int32_t m_nOpacityTag = -1; // -1: no fade under way
    static inline int32_t s_fAnimatePanes = 0;
};
