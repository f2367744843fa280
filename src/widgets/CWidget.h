#pragma once
#include <cstdint>
#include <memory>
#include <new>

#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "framework/CGestureData.h"
#include "framework/gCResourceObject.h"
#include "raster/CRegion.h"

class CBackdrop;
class CImage;
class CImage8;
class CWidgetEffectBase;
class gCFile;
class gCMemFile;
class gCResourceIndex;

// A node of a window's widget tree: a rectangle in its parent, owned
// children (index 0 in front), visibility, activity and focus, an opacity,
// an event mask with one callback per event, user data, twelve effect slots
// and the layout settings (the positioner) from which the rectangle is made.
// A plain widget has no pixels of its own: it is a container ('wdgt').
//
// Main thread only. Every operation that takes a trailing redraw flag ends
// with PassRedraw when the flag is set; otherwise its change only joins the
// backdrop's dirty region.
class CWidget : public gCResourceObject {
public:
    // The gesture states, as CWidget::kGestureBegan and so on.
    using EGestureState = ::EGestureState;
    using enum ::EGestureState;

    // The bits of the event mask; a widget and all its ancestors need an
    // event's bit for the event to reach it.
    enum EEventBits : uint32_t {
        kEventKey = 0x1,
        kEventTimer = 0x2,
        kEventHeartbeat = 0x4,
        kEventMouseMove = 0x8,
        kEventLeftButton = 0x10,
        kEventMiddleButton = 0x20,
        kEventRightButton = 0x40,
        kEventMessage = 0x80,
        kEventMouseWheel = 0x100,
        kEventGesture = 0x200,
        kEventMouseGesture = 0x178, // move, the three buttons and the wheel
    };

    // The callback slots, in their order.
    enum EEventSlot {
        kSlotKeyDown, kSlotKeyUp, kSlotTimer, kSlotHeartbeat, kSlotMouseMove, kSlotLeftDown, kSlotLeftUp,
        kSlotMiddleDown, kSlotMiddleUp, kSlotRightDown, kSlotRightUp, kSlotMessage, kSlotRender,
        kSlotMouseWheel, kSlotGesture, kSlotMouseGesture, kSlotCount
    };

    // Callbacks receive the user data given with them, then the widget, then
    // the event's own arguments; points are in the widget's local pixels.
    // 0 lets the event go on (unless a taker was named); anything else ends it.
    using EventProcPtr = void (*)();
    using KeyProc = int (*)(void* user, CWidget* widget, CWidget*& taker, uint32_t keyOrTimer);
    using HeartbeatProc = int (*)(void* user, CWidget* widget);
    using PointProc = int (*)(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    using MessageProc = int (*)(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value);
    using RenderProc = int (*)(void* user, CWidget* widget, const gCRect& area, CImage* target, uint32_t opacity);
    using WheelProc = int (*)(void* user, CWidget* widget, CWidget*& taker, gCPoint& point, gCPoint delta);
    using GestureProc = int (*)(void* user, CWidget* widget, CWidget*& taker, const gCPoint& point,
                                const CGestureData& data, EGestureState state);
    using MouseGestureProc = int (*)(void* user, CWidget* widget, CWidget*& taker, gCPoint& point,
                                     EGestureState state);

    // The layout settings, in user-interface units (see RecalcSizePosition).
    struct SPositioner {
        float m_rX = 0;
        float m_rY = 0;
        int32_t m_fXFraction = 0;     // x is a fraction of the parent's width
        int32_t m_fYFraction = 0;
        int32_t m_fXFromRight = 0;    // x counts from the parent's right edge
        int32_t m_fYFromBottom = 0;
        float m_rWidth = 0;
        float m_rHeight = 0;
        int32_t m_fWidthFraction = 0; // width is a fraction of the parent's width
        int32_t m_fHeightFraction = 0;
        int32_t m_fWidthLess = 0;     // width is the parent's width less the value
        int32_t m_fHeightLess = 0;
        int32_t m_fXPlacesRight = 0;  // x places the widget's right edge
        int32_t m_fYPlacesBottom = 0;
        int32_t m_fCentreH = 0;
        int32_t m_fCentreV = 0;
    };

    // A record's children as read, handed from the chunk reader to
    // ConstructHierarchy; derived classes carry their own chunks in derived holders.
    class CWidgetDataHolder : public gCBaseObject {
    public:
        virtual ~CWidgetDataHolder() = default;
        gCArray<int32_t> m_aTypes;
        gCArray<gCString> m_aNames;
    };

    CWidget();
    ~CWidget() override;
    CWidget(const CWidget&) = delete;
    CWidget& operator=(const CWidget&) = delete;

    virtual uint32_t TypeID() const;

    // --- Children (index 0 is frontmost) ---
    // 6 for null. The child takes this widget's scale, goes in front, is laid
    // out (a layout failure is returned with the child already in the list)
    // and, when visible, invalidated.
    virtual int AddChild(CWidget* child, int redraw);
    // As AddChild at the index clamped into 0..count (count appends).
    virtual int InsertChildAt(CWidget* child, int index, int redraw);
    // Deletes the child (an index outside the list only honours the flag). 0.
    virtual int RemoveChild(int index, int redraw);
    virtual int RemoveChild(CWidget* child, int redraw);
    virtual int RemoveChildByName(const gCString& name, int redraw);
    virtual int RemoveChildByID(uint32_t id, int redraw);
    // Every child, last index first; the first failure ends it.
    virtual int RemoveChildren(int redraw);
    // As RemoveChild without deleting; the child keeps its parent pointer.
    virtual int RemoveChildNoDelete(int index, int redraw);
    virtual int RemoveChildNoDelete(CWidget* child, int redraw);
    // Deletes every child, without invalidating.
    virtual void DestroyChildren();
    int ChildCount() const { return m_aChildren.GetSize(); }
    // Clamped into the list, which must not be empty.
    CWidget* Child(int index) const { return m_aChildren[index]; }
    int GetChildIndex(const CWidget* child) const;
    // The widgets of this subtree, this one included.
    int WidgetTotal() const;
    CWidget* Parent() const { return m_pParent; }
    virtual void SetParent(CWidget* parent) { m_pParent = parent; }
    // 6 for null; otherwise detached from the old parent and added to the new.
    virtual int ReparentWidget(CWidget* newParent, int redraw);
    virtual int DetachFromParentNoDelete(int redraw);

    // --- Search ---
    // This widget or the first in its subtree, children front to back, depth first.
    virtual CWidget* FindByName(const gCString& name);
    virtual CWidget* FindByID(uint32_t id);
    int FindByPointer(const CWidget* widget) const;
    // Ancestors only, not this widget.
    virtual int IsInHierarchy(const gCString& name) const;
    virtual int IsInHierarchy(uint32_t id) const;
    virtual int IsInHierarchy(const CWidget* widget) const;
    virtual CWidget* FindInHierarchy(const gCString& name) const;
    virtual CWidget* FindInHierarchy(uint32_t id) const;
    // The root when it is a backdrop, else null.
    virtual CBackdrop* Backdrop();

    // --- Z-order ---
    void SetHighestPriority(int index, int redraw);
    void SetLowestPriority(int index, int redraw);
    void MoveAbove(CWidget* child, CWidget* reference, int redraw);
    void MoveBelow(CWidget* child, CWidget* reference, int redraw);
    void SetMeHighestPriority(int redraw);
    void SetMeLowestPriority(int redraw);
    void MoveMeAbove(CWidget* reference, int redraw);
    void MoveMeBelow(CWidget* reference, int redraw);

    // --- Focus ---
    // When visible and active, marks the path from the backdrop to this widget.
    virtual void SetFocus(int redraw);
    virtual void SetTabFocus(int redraw) { SetFocus(redraw); }
    virtual void PropagateSetFocus(CWidget* child, CWidget* focused, int redraw);
    CWidget* ChildWithFocus() const { return m_pChildWithFocus; }
    virtual int IsFocusInHierarchy();
    virtual int AutoTabToTarget() { return 0; }
    virtual int TabToTarget(CWidget*) { return 0; }

    // --- User data and objects (index 0 to 7) ---
    int SetUserData(int index, uint64_t value);
    uint64_t GetUserData(int index) const;
    // Does not delete what the slot held.
    int SetUserObject(int index, gCResourceObject* object);
    gCResourceObject* GetUserObject(int index) const;
    // 6 outside 0..7, 2 for an empty slot, else the object is deleted: 0.
    int DestroyUserObjectAt(int index);
    void DestroyUserObjects();

    // --- Settings ---
    int Visible() const { return m_fVisible; }
    int Active() const { return m_fActive; }
    uint32_t Opacity() const { return m_nOpacity; }
    uint32_t OpaqueThreshold() const { return m_nOpaqueThreshold; }
    int OpaqueBlit() const { return m_fOpaqueBlit; }
    int DirectBlit() const { return m_fDirectBlit; }
    int CanGetFocus() const { return m_fCanGetFocus; }
    int StayInParent() const { return m_fStayInParent; }
    int PropagateOpacity() const { return m_fPropagateOpacity; }
    void SetActive(int active) { m_fActive = active; }
    void SetStayInParent(int stay) { m_fStayInParent = stay; }
    void SetOpaqueThreshold(uint32_t threshold) { m_nOpaqueThreshold = threshold; }
    void SetOpaqueBlit(int opaque) { m_fOpaqueBlit = opaque; }
    void SetDirectBlit(int direct) { m_fDirectBlit = direct; }
    void SetCanGetFocus(int can) { m_fCanGetFocus = can; }
    void SetPropagateOpacity(int propagate, int redraw);
    // Invalidate the widget where its coverage changes; opacity is held 0..255.
    virtual int SetVisibility(int visible, int redraw);
    virtual int SetOpacity(uint32_t opacity, int redraw);

    // --- Geometry and layout (RecalcSizePosition; pixels unless named UI) ---
    int Width() const { return m_rRect.right - m_rRect.left; }
    int Height() const { return m_rRect.bottom - m_rRect.top; }
    // Divided by the interface scale truncated to a whole number.
    int UIWidth() const { return Width() / IntegerScale(); }
    int UIHeight() const { return Height() / IntegerScale(); }
    // The rectangle in the parent's local pixels.
    const gCRect& Rect() const { return m_rRect; }
    // The rectangle grown by the effects' areas, in the parent's local pixels.
    const gCRect& TotalArea() const { return m_rTotalArea; }
    SPositioner& Positioner() { return m_Positioner; }
    const SPositioner& Positioner() const { return m_Positioner; }
    virtual int SetSize(int width, int height, int redraw);
    virtual int SetSize(gCPoint size, int redraw) { return SetSize(size.x, size.y, redraw); }
    virtual int SetWidth(int width, int redraw);
    virtual int SetHeight(int height, int redraw);
    virtual int SetPosition(int x, int y, int redraw);
    virtual int SetPosition(const gCPoint& point, int redraw) { return SetPosition(point.x, point.y, redraw); }
    virtual int SetXPos(int x, int redraw);
    virtual int SetYPos(int y, int redraw);
    virtual int MoveRelative(int dx, int dy, int redraw);
    virtual int MoveRelative(const gCPoint& delta, int redraw) { return MoveRelative(delta.x, delta.y, redraw); }
    // Computes the rectangle from the positioner against the parent.
    virtual int RecalcSizePosition(int redraw);
    virtual int SizeChanged() { return 0; }
    virtual int SizeChangedComplete() { return 0; }
    // Each side of the rectangle divided by the scale and rounded; the
    // widget keeps the result.
    const gCRect* UIClientArea();

    // --- Interface scale ---
    float UIScale() const { return m_rUIScale; }
    // Stores the scale here, rescales the effects on a change, then goes on
    // into every child.
    void SetUIScale(float scale, int recalc = 1);
    virtual int AdjustForScaleChange(float oldScale, int recalc);
    // Scales the layout values kept in the saved positioner.
    int AdjustWidgetScale(float scale, int recalc, int redraw);
    virtual int AdjustDerivedWidgetScale(float scale, int recalc) { return 0; }

    // --- Coordinates ---
    virtual void LocalToParent(gCPoint& point);
    virtual void LocalToParent(gCRect& rect);
    virtual void ParentToLocal(gCPoint& point);
    virtual void ParentToLocal(gCRect& rect);
    virtual void LocalToBackdrop(gCPoint& point);
    virtual void LocalToBackdrop(gCRect& rect);
    virtual void BackdropToLocal(gCPoint& point);
    virtual void BackdropToLocal(gCRect& rect);
    virtual void LocalToDesktop(gCPoint& point);
    virtual void LocalToDesktop(gCRect& rect);
    virtual void DesktopToLocal(gCPoint& point);
    virtual void DesktopToLocal(gCRect& rect);
    virtual void UILocalToParent(gCPoint& point);
    virtual void UILocalToParent(gCRect& rect);
    virtual void UIParentToLocal(gCPoint& point);
    virtual void UIParentToLocal(gCRect& rect);
    virtual void UILocalToDesktop(gCPoint& point);
    virtual void UILocalToDesktop(gCRect& rect);
    virtual void DesktopToUILocal(gCPoint& point);
    virtual void DesktopToUILocal(gCRect& rect);
    virtual void UILocalToOtherWidgetLocal(gCPoint& point, CWidget* other);
    virtual void UILocalToOtherWidgetLocal(gCRect& rect, CWidget* other);

    // --- Events: callbacks ---
    void SetKeyDown(KeyProc proc, void* user) { SetCallback(kSlotKeyDown, EventProcPtr(proc), user); }
    void SetKeyUp(KeyProc proc, void* user) { SetCallback(kSlotKeyUp, EventProcPtr(proc), user); }
    void SetTimer(KeyProc proc, void* user) { SetCallback(kSlotTimer, EventProcPtr(proc), user); }
    void SetHeartbeat(HeartbeatProc proc, void* user) { SetCallback(kSlotHeartbeat, EventProcPtr(proc), user); }
    void SetMouseMove(PointProc proc, void* user) { SetCallback(kSlotMouseMove, EventProcPtr(proc), user); }
    void SetButtonDownL(PointProc proc, void* user) { SetCallback(kSlotLeftDown, EventProcPtr(proc), user); }
    void SetButtonUpL(PointProc proc, void* user) { SetCallback(kSlotLeftUp, EventProcPtr(proc), user); }
    void SetButtonDownM(PointProc proc, void* user) { SetCallback(kSlotMiddleDown, EventProcPtr(proc), user); }
    void SetButtonUpM(PointProc proc, void* user) { SetCallback(kSlotMiddleUp, EventProcPtr(proc), user); }
    void SetButtonDownR(PointProc proc, void* user) { SetCallback(kSlotRightDown, EventProcPtr(proc), user); }
    void SetButtonUpR(PointProc proc, void* user) { SetCallback(kSlotRightUp, EventProcPtr(proc), user); }
    void SetMessage(MessageProc proc, void* user) { SetCallback(kSlotMessage, EventProcPtr(proc), user); }
    void SetMouseWheel(WheelProc proc, void* user) { SetCallback(kSlotMouseWheel, EventProcPtr(proc), user); }
    void SetGesture(GestureProc proc, void* user) { SetCallback(kSlotGesture, EventProcPtr(proc), user); }
    void SetMouseGesture(MouseGestureProc proc, void* user) { SetCallback(kSlotMouseGesture, EventProcPtr(proc), user); }
    // Only stores: rendering is not routed by the mask.
    void SetRenderProc(RenderProc proc, void* user);
    // The same setter on this widget (unless skipSelf) and the whole subtree,
    // stopping at widgets whose mask lacks the event's bit.
    void SetHierarchyKeyDown(KeyProc p, void* u, int skipSelf) { SetHierarchy(kSlotKeyDown, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyKeyUp(KeyProc p, void* u, int skipSelf) { SetHierarchy(kSlotKeyUp, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyTimer(KeyProc p, void* u, int skipSelf) { SetHierarchy(kSlotTimer, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyHeartbeat(HeartbeatProc p, void* u, int skipSelf) { SetHierarchy(kSlotHeartbeat, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyMouseMove(PointProc p, void* u, int skipSelf) { SetHierarchy(kSlotMouseMove, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyButtonDownL(PointProc p, void* u, int skipSelf) { SetHierarchy(kSlotLeftDown, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyButtonUpL(PointProc p, void* u, int skipSelf) { SetHierarchy(kSlotLeftUp, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyButtonDownM(PointProc p, void* u, int skipSelf) { SetHierarchy(kSlotMiddleDown, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyButtonUpM(PointProc p, void* u, int skipSelf) { SetHierarchy(kSlotMiddleUp, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyButtonDownR(PointProc p, void* u, int skipSelf) { SetHierarchy(kSlotRightDown, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyButtonUpR(PointProc p, void* u, int skipSelf) { SetHierarchy(kSlotRightUp, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyMessage(MessageProc p, void* u, int skipSelf) { SetHierarchy(kSlotMessage, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyMouseWheel(WheelProc p, void* u, int skipSelf) { SetHierarchy(kSlotMouseWheel, EventProcPtr(p), u, skipSelf); }
    void SetHierarchyGesture(GestureProc p, void* u, int skipSelf) { SetHierarchy(kSlotGesture, EventProcPtr(p), u, skipSelf); }
    // The procedure and the user data of a slot; null outside 0..15.
    EventProcPtr EventProc(int slot) const;
    void* EventProcHandler(int slot) const;
    void EnableEvent(uint32_t bits, int propagate);
    void DisableEvent(uint32_t bits) { m_nEventMask &= ~bits; }
    uint32_t EventsHandled() const { return m_nEventMask; }

    // --- Events: handlers for derived classes (the base does nothing: 0) ---
    virtual int KeyDown(CWidget*& taker, uint32_t key) { return 0; }
    virtual int KeyUp(CWidget*& taker, uint32_t key) { return 0; }
    // Text an input method composed; a widget that types text takes it
    // (setting taker) as it takes typed characters.
    virtual int CommitText(CWidget*& taker, const gCString& text) { return 0; }
    virtual int Timer(CWidget*& taker, uint32_t id) { return 0; }
    virtual int Heartbeat() { return 0; }
    virtual int MouseMove(CWidget*& taker, gCPoint& point) { return 0; }
    virtual int ButtonDownL(CWidget*& taker, gCPoint& point) { return 0; }
    virtual int ButtonUpL(CWidget*& taker, gCPoint& point) { return 0; }
    virtual int ButtonDownM(CWidget*& taker, gCPoint& point) { return 0; }
    virtual int ButtonUpM(CWidget*& taker, gCPoint& point) { return 0; }
    virtual int ButtonDownR(CWidget*& taker, gCPoint& point) { return 0; }
    virtual int ButtonUpR(CWidget*& taker, gCPoint& point) { return 0; }
    virtual int MouseWheel(CWidget*& taker, gCPoint& point, gCPoint delta) { return 0; }
    virtual int Gesture(CWidget*& taker, const gCPoint& point, const CGestureData& data, EGestureState state) {
        return 0;
    }

    // --- Events: routing through the node (points in the parent's pixels) ---
    virtual int PassKeyDown(CWidget*& taker, uint32_t key);
    virtual int PassKeyUp(CWidget*& taker, uint32_t key);
    virtual int PassTimer(CWidget*& taker, uint32_t id);
    virtual int PassHeartbeat();
    virtual int PassMouseMove(CWidget*& taker, gCPoint& point);
    virtual int PassButtonDownL(CWidget*& taker, gCPoint& point);
    virtual int PassButtonUpL(CWidget*& taker, gCPoint& point);
    virtual int PassButtonDownM(CWidget*& taker, gCPoint& point);
    virtual int PassButtonUpM(CWidget*& taker, gCPoint& point);
    virtual int PassButtonDownR(CWidget*& taker, gCPoint& point);
    virtual int PassButtonUpR(CWidget*& taker, gCPoint& point);
    virtual int PassMouseWheel(CWidget*& taker, gCPoint delta, gCPoint& point);
    virtual int PassGesture(CWidget*& taker, const gCPoint& point, const CGestureData& data, EGestureState state);
    // The parent answers before its children.
    virtual int PassMessage(uint32_t id, void* data, uint64_t value);
    // Names as taker the deepest, frontmost visible and active widget with an
    // opaque pixel under the point.
    virtual int PassRolloverTest(CWidget*& taker, gCPoint& point);
    // The point in this widget's local pixels; no mask test.
    virtual CWidget* WidgetAtPoint(const gCPoint& point);
    // 1 when the opaque threshold is set, whatever the point.
    virtual int OpaquePixel(gCPoint& point) { return m_nOpaqueThreshold != 0; }
    virtual int OpaquePixelArea(gCPoint& point) { return OpaquePixel(point); }
    virtual int GetAlpha(CImage8* mask) { return 0; }
    // The point in UI units, scaled and rounded.
    int UIOpaquePixel(const gCPoint& point);
    // The widget that holds a mouse gesture, or null.
    static CWidget* m_wgMouseGestureCaptureWidget;

    // --- Invalidation (rectangles in local pixels unless named otherwise) ---
    virtual void PassRedraw();
    virtual void PassInvalidatedAreaToParent(const gCRect& rect, int redraw);
    // rect in the parent's pixels: an area where the coverage changed.
    virtual void PassChangeCoverageToParent(const gCRect& rect, int redraw);
    virtual void InvalidateArea(const gCRect& rect, int redraw);
    virtual void InvalidateCircularArea(const gCRPoint& centre, float radius, float lineWidth, int redraw);
    virtual void InvalidateTotal(int redraw);
    virtual void InvalidateClient(int redraw);
    virtual void InvalidateContainerChildren(int redraw);
    virtual void InvalidateContainerChildren(const gCRect& rect, int redraw);
    int AddOpaqueArea(const gCRect& rect);
    int RemoveOpaqueArea(const gCRect& rect);
    void ResetOpaqueRegion();
    // Moves by handing the backdrop blit requests (rectangles in the parent's pixels).
    virtual int DirectBlit(const gCRect& oldRect, const gCRect& newRect);
    virtual int DirectBlit(const CRegion& region, const gCPoint& offset);
    virtual int DirectBlitNoCheck(const CRegion& region, const gCPoint& offset);
    // Adds the areas in front of this widget, in its parent's pixels moved by offset.
    virtual int GetWidgetAreasAbove(CRegion& region, const gCPoint& offset);

    // --- Compositing (rectangles in the parent's pixels unless named otherwise) ---
    // rect in root's parent pixels: the subtree of root composited into image.
    virtual int CompositeArea(const gCRect& rect, CWidget* root, CImage* image);
    virtual int PassRenderAreaOpaque(const gCRect& rect, CImage* image, uint32_t opacity, gCRect& cover);
    virtual int PassRenderAreaTransparent(const gCRect& rect, CImage* image, uint32_t opacity);
    // rect in local pixels: children from lastIndex to 0, then the over effects.
    virtual int CompositeUp(const gCRect& rect, CImage* image, uint32_t opacity, int lastIndex);
    virtual int PassPreRenderNotification(const gCRect& rect, CImage* image, uint32_t opacity);
    virtual int PreRenderNotification(const gCRect& rect, CImage* image, uint32_t opacity) { return 0; }
    // The render callback, else RenderArea (rect in local pixels).
    virtual int DoRenderArea(const gCRect& rect, CImage* image, uint32_t opacity);
    virtual int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) { return 0; }

    // --- Effects (slots 0 to 3 under, between and over the own pixels) ---
    // The effect is owned from a successful add; on failure the slot stays
    // empty and the effect stays the caller's. 6 for null or a slot outside 0..3.
    virtual int AddEffectU(CWidgetEffectBase* effect, int index, int redraw);
    virtual int AddEffectB(CWidgetEffectBase* effect, int index, int redraw);
    virtual int AddEffectO(CWidgetEffectBase* effect, int index, int redraw);
    virtual int EffectChanged(CWidgetEffectBase* effect, int redraw);
    virtual int UpdateAllEffects();
    virtual int EffectParentMoved(CWidget* moved, const gCRect& rect);
    virtual void RebuildTotalAreaRect();
    virtual void DestroyEffects();
    void DestroyEffectU(int index) { DestroyEffect(m_apEffectsU, index); }
    void DestroyEffectB(int index) { DestroyEffect(m_apEffectsB, index); }
    void DestroyEffectO(int index) { DestroyEffect(m_apEffectsO, index); }
    CWidgetEffectBase* EffectUnder(int index) const { return EffectAt(m_apEffectsU, index); }
    CWidgetEffectBase* EffectBetween(int index) const { return EffectAt(m_apEffectsB, index); }
    CWidgetEffectBase* EffectOver(int index) const { return EffectAt(m_apEffectsO, index); }
    virtual int RenderEffectsU(const gCRect& rect, CImage* image, uint32_t opacity);
    virtual int RenderEffectsB(const gCRect& rect, CImage* image, uint32_t opacity);
    virtual int RenderEffectsO(const gCRect& rect, CImage* image, uint32_t opacity);
    virtual CWidgetEffectBase* FindFirstParentEffect(uint32_t typeID);

    // --- Resource records ---
    // A new widget read from its record, or null.
    static CWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);
    virtual int GetFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    virtual int GetFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);
    // Reads the record's chunks at the file's position, then builds the children.
    virtual int SetFromResData(gCFile* file);
    virtual int ConstructHierarchy(CWidgetDataHolder* holder, gCFile* file);
    // One chunk of the base widget's codes.
    int ParseResData(int code, gCMemFile* stream, CWidgetDataHolder* holder);

    // A token that lives exactly as long as the widget: code that calls out
    // (callbacks may delete widgets) tests it before touching the widget again.
    std::weak_ptr<int> LifeToken() const { return m_pLife; }

protected:
    // A new widget of the class read from its record; null on failure.
    template <class TWidget, class TKey>
    static TWidget* NewFromRes(const TKey& key, gCFile* file, gCResourceIndex* index, float scale)
    {
        auto* widget = new (std::nothrow) TWidget;
        if (widget && widget->GetFromRes(key, file, index, scale) != 0) {
            delete widget;
            return nullptr;
        }
        return widget;
    }
    // Finds the record of the class's type code by key and reads it.
    int ReadFromRes(SResKey key, gCFile* file, gCResourceIndex* index, float scale);
    // The interface scale truncated to a whole number, at least 1.
    int IntegerScale() const;
    // (incoming × (opacity + 1)) >> 8 with the opacity held to 0..255.
    static uint32_t ScaleOpacity(uint32_t incoming, uint32_t opacity);
    // The rectangle; set only by the layout.
    gCRect m_rRect;
    gCRect m_rTotalArea;
    float m_rUIScale = 1.0f;

private:
    struct SCallback {
        EventProcPtr m_pProc = nullptr;
        void* m_pUser = nullptr;
    };
    // Which of the two passes a back-to-front walk makes.
    enum ETreeWalk { kWalkRender, kWalkPreRender };

    void SetCallback(EEventSlot slot, EventProcPtr proc, void* user);
    void SetHierarchy(EEventSlot slot, EventProcPtr proc, void* user, int skipSelf);
    static uint32_t SlotBit(EEventSlot slot);
    template <class Proc>
    Proc Callback(EEventSlot slot) const { return reinterpret_cast<Proc>(m_aCallbacks[slot].m_pProc); }
    int TakesPart(uint32_t bit) const;
    int Inside(const gCPoint& point) const;
    int IsTopModal() const;
    // The widget's callback of a slot, or its handler.
    int CallKey(EEventSlot slot, CWidget*& taker, uint32_t key);
    int CallPoint(EEventSlot slot, CWidget*& taker, gCPoint& point);
    int CallGesture(CWidget*& taker, const gCPoint& point, const CGestureData& data, EGestureState state);
    int RouteKey(EEventSlot slot, CWidget*& taker, uint32_t key);
    // Mouse move and left release: the top modal widget takes them anywhere.
    int RoutePointerModal(EEventSlot slot, CWidget*& taker, gCPoint& point);
    // Middle and right buttons and the wheel.
    int RoutePointer(EEventSlot slot, CWidget*& taker, gCPoint& point, gCPoint delta);
    int PassPointer(EEventSlot slot, CWidget*& taker, gCPoint& point, gCPoint delta);
    void AdoptTaker(CWidget*& taker, const std::weak_ptr<int>& childLife);
    bool OfferToChildren(EEventSlot slot, CWidget*& taker, const gCPoint& local, gCPoint delta,
                         const std::weak_ptr<int>& life, int& rc);
    int WalkArea(ETreeWalk walk, const gCRect& rect, CImage* image, uint32_t opacity);
    int RenderEffectsOneArray(CWidgetEffectBase* const* effects, const gCRect& rect, CImage* image, uint32_t opacity);
    int NotifyPreRenderEffects(CWidgetEffectBase* const* effects, const gCRect& rect, CImage* image, uint32_t opacity);
    int AddEffect(CWidgetEffectBase** slots, uint32_t priority, CWidgetEffectBase* effect, int index, int redraw);
    static void DestroyEffect(CWidgetEffectBase** slots, int index);
    static CWidgetEffectBase* EffectAt(CWidgetEffectBase* const* slots, int index);
    int InsertChild(CWidget* child, int index, int redraw);
    void InvalidateByType(int redraw);
    void AfterMove(CWidget* child, int redraw);
    void MoveChild(int from, int to, int redraw);
    int RemoveAtIndex(int index, int redraw, bool destroy);
    void ForgetChild(CWidget* child);
    int OpaqueAreasPass(const gCRect& clip, CImage* image, uint32_t opacity);
    int LayoutRect(gCRect& ui);
    int ApplySize(int redraw);
    int ChangeCoverage(const CRegion& region);
    int ParseUserData(gCMemFile* stream);
    int ParseHierarchy(gCMemFile* stream, CWidgetDataHolder* holder);

    uint64_t m_anUserData[8] = {};
    gCResourceObject* m_apUserObjects[8] = {};
    SCallback m_aCallbacks[kSlotCount];
    uint32_t m_nEventMask = kEventMessage;
    gCArray<CWidget*> m_aChildren;
    CWidget* m_pParent = nullptr;
    int32_t m_fStayInParent = 0;
    int32_t m_fCanGetFocus = 1;
    int32_t m_fVisible = 0;
    int32_t m_fActive = 1;
    CWidget* m_pChildWithFocus = nullptr;
    int32_t m_fSoftModal = 0; // written and read only by the backdrop's modal stack
    uint32_t m_nOpacity = 255;
    uint32_t m_nOpaqueThreshold = 0;
    int32_t m_fPropagateOpacity = 1;
    int32_t m_fOpaqueBlit = 0;
    int32_t m_fDirectBlit = 0;
    CWidgetEffectBase* m_apEffectsU[4] = {};
    CWidgetEffectBase* m_apEffectsB[4] = {};
    CWidgetEffectBase* m_apEffectsO[4] = {};
    SPositioner m_Positioner;
    std::unique_ptr<SPositioner> m_pSavedPositioner;
    float m_rLayoutScale = 1.0f;
    CRegion m_rgnOpaque;
    CRegion m_rgnTransparent;
    int32_t m_fOpaquePass = 0;
    gCRect m_rUIClientArea;
    std::shared_ptr<int> m_pLife = std::make_shared<int>(0);

    // The widget that a beginning gesture chose; later states go to it.
    static CWidget* s_pGestureTarget;

    friend class CBackdrop;
};

// Redraws a widget once when it goes out of scope, while armed: several
// changes made with redraw 0 are shown together.
class CRedrawer {
public:
    CRedrawer(CWidget* widget, int armed) : m_pWidget(widget), m_fArmed(armed) {}
    ~CRedrawer()
    {
        if (m_fArmed && m_pWidget)
            m_pWidget->PassRedraw();
    }
    CRedrawer(const CRedrawer&) = delete;
    CRedrawer& operator=(const CRedrawer&) = delete;

    CWidget* m_pWidget;
    int32_t m_fArmed;
};
