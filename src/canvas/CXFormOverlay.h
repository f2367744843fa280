#pragma once
#include "base/CPixel.h"
#include "base/CTimer.h"
#include "canvas/CXFormOverlayManager.h"
#include "canvas/XFormOverlayGeometry.h"
#include "platform/PlatformPopupMenu.h"
#include <vector>

class CBackdrop;
class CCanvas;
class CImage;
class CWidget;

// The on-canvas transform overlay: a dashed outline with corner and side
// handles over the object being transformed, drawn by the canvas over its
// view. Dragging inside moves the object, a handle scales it
// about the pin, near the outline turns it (Shift: in 15-degree steps, or a
// move along one axis); arrow keys nudge it, H and V mirror it, Tab and
// Return apply, Escape and Control+Z cancel. Every change reaches the
// attached object through its callback; the object previews, applies or
// restores itself. Without a canvas on a widget (headless programs) it only
// keeps the record and reports the changes made through Change.
class CXFormOverlay : public CXFormOverlayManager {
public:
    // Backbone data: the current tool type (get), select a tool (the type as
    // the value), the overlay attached or detached.
    static constexpr int kDataCurrentToolType = int(0xff00003b);
    static constexpr int kDataSelectTool = int(0xff000039);
    static constexpr int kDataOverlayAttached = int(0xff001157);
    // UI data: the overlay's record changed (its address as the value), the
    // edit ended by the overlay's own keys (1 applied, 0 cancelled), and
    // the overlay attached.
    static constexpr int kDataOverlayChanged = int(0xff00115c);
    static constexpr int kDataOverlayEnded = int(0xff00115b);
    static constexpr int kDataOverlayShown = int(0xff001154);
    // UI data: the interface colour (get: a 32-bit colour, kept opaque).
    static constexpr int kDataInterfaceColour = int(0xff001138);
    static constexpr int32_t kMoveTool = 4910;
    // The menu of the transform's choices, and its items (string ids).
    static constexpr uint32_t kPopupMenu = 121002;
    enum EPopupItem : uint32_t {
        kItemApply = 3000000543u, kItemCancel, kItemMirrorX, kItemMirrorY, kItemResetAll, kItemResetPosition,
        kItemResetScale, kItemResetRotation
    };
    // The pictures of the corner and the side handles.
    static constexpr int32_t kCornerPicture = 121000, kSidePicture = 121001;
    // The outline stays dim this long after the last change.
    static constexpr uint32_t kDimMs = 301;

    CXFormOverlay() = default;
    ~CXFormOverlay() override = default;
    CXFormOverlay(const CXFormOverlay&) = delete;
    CXFormOverlay& operator=(const CXFormOverlay&) = delete;

    int AttachToObject(const CXFormParams& params, XFormCallback callback, void* object, int64_t value) override;
    void DetachFrom(void* object, int redraw) override;
    void SetVisibility(int visible, int redraw) override;
    void InvalidateCurrentOverlayPosition(int redraw) override;
    bool IsAttached() const override { return m_pObject != nullptr; }
    bool IsAttachedTo(const void* object) const override { return object && m_pObject == object; }
    int Change(const CXFormParams& params, int state) override;
    const CXFormParams& Params() const override { return m_sParams; }
    const CXFormParams& StartParams() const { return m_sStartParams; }
    bool IsShown() const { return IsAttached() && m_nVisible != 0; }

    // The canvas whose view the outline follows, and its widget, which the
    // overlay draws on and handles (null: none).
    void SetCanvas(CCanvas* canvas) { m_pCanvas = canvas; }
    CWidget* Host() const;
    // Applies the current record: the offset rounded to whole pixels when
    // pixel snapping is on, the object told (state 3), the outline redrawn.
    int UpdateHostWithChangedParams(int redraw);
    // Ends the edit: the object applies (commit) or restores the record it
    // was attached with, and the overlay detaches.
    void Commit();
    void Cancel();
    // The edit ended from outside (another document, the owner's own end):
    // the object applies or restores itself with the current record and
    // the overlay detaches. Ignored while the object's callback runs, so
    // that an object announcing its own end does not end it twice.
    void EndEdit(bool apply);
    int32_t m_fPixelSnap = 1;
    // The outline takes the interface colour's hue and saturation, light;
    // a grey interface gives light grey. The outline is redrawn with it.
    void SetInterfaceColour(CPixel colour);
    CPixel LineColour() const { return m_pxLine; }

    // --- Input, in the canvas widget's coordinates ---
    int32_t GetHitComponent(gCPoint view) const;
    int32_t GetCursorValue(gCPoint view) const;
    int32_t CursorOver(const CWidget* widget) const override;
    // A key: 0 and taken (taker set), or 0 and left to others.
    int KeyDown(uint32_t key, CWidget*& taker);
    // The press, each pointer position and the release of a drag (state 0,
    // 1, 2); a press away from the overlay is not taken.
    int Drag(gCPoint view, int state, CWidget*& taker);
    // A press and its drag until the button is up; with the space bar held
    // the press is left to the canvas, which drags the view.
    int Press(gCPoint view, CWidget*& taker);
    // A left press on the canvas's window that the widget holding the
    // window's input (the transform pane, while it is up) hands on, at a
    // desktop point: taken like a press on the view, and its drag run,
    // when it lands on the overlay over its canvas's widget.
    int PassedPress(const CBackdrop* window, gCPoint desktop, CWidget*& taker);
    // A right press over the outline opens the menu of the transform's
    // choices at the point and carries out the one chosen; the press is
    // taken wherever it lands while the overlay is up.
    int RightPress(gCPoint view, CWidget*& taker);
    // The same for a right press handed on as PassedPress hands a left one.
    int PassedRightPress(const CBackdrop* window, gCPoint desktop, CWidget*& taker);
    // The menu's entries for the record attached: apply and cancel, the
    // mirrors (ticked while on), the resets of what the object may change
    // (greyed out while it is as attached) and reset all.
    std::vector<platform::PopupMenuItem> PopupItems() const;
    // A choice of the menu: kErrHandled for the overlay's menu, else 0.
    int HandlePopupSelection(int64_t menuID, int64_t itemID);
    // A touchpad gesture (began, changed, ended; magnification and turns
    // since it began, its pan in view pixels): taken while the overlay is up.
    int Gesture(const CGestureData& data, EGestureState state, CWidget*& taker);
    // The same for a gesture handed on from the window at a desktop point:
    // one that begins over the canvas's widget.
    int PassedGesture(const CBackdrop* window, gCPoint desktop, const CGestureData& data, EGestureState state,
                      CWidget*& taker);
    // The wheel over the overlay moves it (without Control, when Control
    // zooms the view) or scales it.
    int Wheel(gCPoint view, gCPoint delta, CWidget*& taker);
    // Brightens the outline once changes have stopped.
    int Heartbeat();
    // Draws the outline and the handles over the area of the host.
    int Render(const gCRect& area, CImage* target);

    int ViewPress(const CCanvas& canvas, gCPoint point, CWidget*& taker) override;
    int ViewWheel(const CCanvas& canvas, gCPoint point, gCPoint delta, CWidget*& taker) override;
    int ViewRightPress(const CCanvas& canvas, gCPoint point, CWidget*& taker) override;
    int ViewGesture(const CCanvas& canvas, const CGestureData& data, EGestureState state, CWidget*& taker) override;
    int ViewKey(const CCanvas& canvas, uint32_t key, CWidget*& taker) override;
    int ViewHeartbeat(const CCanvas& canvas) override;
    int RenderOverView(const CCanvas& canvas, const gCRect& area, CImage* target) override;

private:
    bool Active() const { return Host() && m_pObject && m_pfnCallback && m_nVisible; }
    bool OnView(const CCanvas& canvas) const { return &canvas == m_pCanvas && Active(); }
    int DoXFormProc(int code, CXFormParams* params = nullptr);
    xformgeometry::SOutline Outline() const;
    gCRPoint ViewOf(gCRPoint canvasPoint) const;
    gCRPoint CanvasOf(gCPoint view) const;
    void ComputeViewPoints();
    void InvalidateOutline(const gCRPoint points[4]);
    void InvalidateOldOverlayPosition();
    void RestoreTool();
    bool FreeCorners() const;
    void Nudge(gCRPoint by);
    // The host's point of a press handed on from the window at a desktop
    // point, when it lands on the host itself or on the widget the overlay
    // holds: false otherwise.
    bool HostPointOf(const CBackdrop* window, gCPoint desktop, gCPoint& at) const;
    // A handle at the centre: its picture, or without one a plain square.
    void DrawHandle(gCRPoint centre, const gCRect& area, CImage* target, CImage* picture) const;
    void DrawPicture(CImage* picture, gCPoint at, const gCRect& area, CImage* target) const;
    // The handle pictures (shared resource images at the host's scale), or null.
    CImage* HandlePicture(int32_t id) const;

    CCanvas* m_pCanvas = nullptr;
    int32_t m_nVisible = 0;
    gCRPoint m_aViewPoints[4];
    gCRPoint m_aOldViewPoints[4];
    bool m_fOldValid = false;
    CPixel m_pxLine{0xFFCCCCCCu};
    void* m_pObject = nullptr;
    int64_t m_nContext = 0;
    XFormCallback m_pfnCallback = nullptr;
    CXFormParams m_sStartParams;
    CXFormParams m_sParams;
    bool m_fInCallback = false;
    bool m_fChanging = false;
    CTimer m_timLastChange;
    int32_t m_nSavedTool = 0;
    // The drag under way.
    xformgeometry::SDrag m_Drag;
    gCPoint m_ptOld{0, 0};
    // The pinch under way.
    xformgeometry::SPinch m_Pinch;
    bool m_fPinching = false;
};
