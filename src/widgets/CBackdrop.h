#pragma once
#include <cstdint>
#include <memory>

#include "base/gCArray.h"
#include "base/gCString.h"
#include "base/CPixel.h"
#include "framework/CBackdropBase.h"
#include "raster/CRegion.h"
#include "widgets/CWidget.h"

class CGradient;
class CImage;
class CWindowBase;
class gCMemFile;

// The root widget of a window's tree ('bkdp'). It owns the window's back
// buffer (as large as the window's client area in pixels), the dirty region
// of back-buffer rectangles that changed since the last redraw, and the
// cursor widgets; every event of the window enters the tree here, scaled
// from user-interface units to pixels. The window object that shows it
// stores itself in the backdrop and owns it. The framework reaches it as
// its window root (CBackdropBase).
class CBackdrop : public CWidget, public CBackdropBase {
public:
    // A direct-blit request: the rectangle (backdrop pixels) and where its
    // pixels move to.
    struct CBlitDef {
        gCRect m_rcSource;
        gCPoint m_ptOffset;
    };
    // A stored cursor: its widget and the point of it that sits under the
    // pointer (UI units).
    struct StructCursorInfo {
        CWidget* m_pWidget = nullptr;
        gCPoint m_ptHotSpot;
    };

    // The chunks of a backdrop record gathered before the children are built.
    class CBWidgetDataHolder : public CWidgetDataHolder {
    public:
        gCArray<gCString> m_aCursorNames;
        gCArray<gCPoint> m_aCursorHotSpots; // UI units
        gCString m_strDefaultCursor;
        gCString m_strImage;
        int32_t m_fFullScreen = 0;
        gCString m_strGradient;
    };

    // The background colour of a new backdrop.
    static constexpr uint32_t kBackground = 0xFF303050;
    // The layout width and height of a full-screen backdrop (UI units).
    static constexpr float kFullScreenSize = 10000.0f;

    CBackdrop();
    ~CBackdrop() override;

    uint32_t TypeID() const override;
    static CBackdrop* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CBackdrop* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    // --- Size and visibility ---
    // The size in UI units: the back buffer becomes (width x scale) by
    // (height x scale) pixels, rounded, and the dirty region is emptied.
    // 5 when the buffer cannot be made (the old one stays).
    int SetSize(int width, int height, int redraw) override;
    int SetSize(gCPoint size, int redraw) override { return SetSize(size.x, size.y, redraw); }
    int SetVisibility(int visible, int redraw) override;
    int SetWindowHasBorder(int hasBorder, int redraw);
    int WindowHasBorder() const { return m_fWindowHasBorder; }

    // --- Redraw ---
    void PassInvalidatedAreaToParent(const gCRect& rect, int redraw) override;
    // Composites every dirty rectangle into the back buffer, the cursor last,
    // and shows them; then the dirty region is empty.
    void PassRedraw() override;
    // Composites the dirty region without showing it or emptying it.
    int RedrawNoShow();
    using CWidget::CompositeArea;
    int CompositeArea(const gCRect& rect);
    void ResetInvalidationRegion() { m_rgnDirty.Reset(); }
    const CRegion& DirtyRegion() const { return m_rgnDirty; }
    int AddDirectBlitDef(const gCRect& rect, const gCPoint& offset);
    // Nesting counts: n calls with 1 need n calls with 0.
    void SetRedrawPrevented(int prevent);
    int RedrawPrevented() const { return m_nRedrawPrevented > 0; }
    void SetInvalidationPrevented(int prevent);
    int InvalidationPrevented() const { return m_nInvalidationPrevented > 0; }
    int RenderCycle() const { return m_nRenderCycle; }
    // The background: the background colour (opaque unless the window is
    // transparent) or the tiled background image, with the gradient blended
    // over it. The opacity is not used.
    int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) override;
    CPixel BackgroundColour() const { return m_pxBackgroundColour; }
    void SetBackgroundColour(CPixel colour) { m_pxBackgroundColour = colour; }
    // The backdrop owns what it is given unless it carries the pooled mark.
    void SetBackgroundImage(CImage* image);
    CImage* BackgroundImage() const { return m_pBackgroundImage; }
    void SetGradient(CGradient* gradient);
    CGradient* Gradient() const { return m_pGradient; }
    int32_t GradientOpacity() const { return m_nGradientOpacity; }
    void SetGradientOpacity(int32_t opacity) { m_nGradientOpacity = opacity; }
    float GradientAngle() const { return m_rGradientAngle; }
    void SetGradientAngle(float angle) { m_rGradientAngle = angle; }
    int RadialGradient() const { return m_fRadialGradient; }
    void SetRadialGradient(int radial) { m_fRadialGradient = radial; }
    gCRPoint GradientCentre() const { return gCRPoint{m_rGradientCentreX, m_rGradientCentreY}; }
    void SetGradientCentre(float x, float y) { m_rGradientCentreX = x, m_rGradientCentreY = y; }

    // --- The backdrop record ---
    int SetFromResData(gCFile* file) override;
    int ParseResData(int code, gCMemFile* stream, CBWidgetDataHolder* holder);
    int TransparentWindow() const { return m_fTransparentWindow; }
    void SetTransparentWindow(int transparent) { m_fTransparentWindow = transparent; }

    // --- Pixels ---
    // The back-buffer pixel, 0 outside the backdrop.
    CPixel GetColourAtPoint(const gCPoint& point) const;
    int OpaquePixel(gCPoint& point) override;
    int GetAlpha(CImage8* mask) override;
    CImage* BackBufferImage() const { return m_pBackBuffer.get(); }
    // The back buffer's pixels for the window to show (null before the first SetSize).
    const uint32_t* BackBuffer() const override;
    int BufferWidth() const override;
    int BufferHeight() const override;

    // --- Set-up ---
    int SetupInterface() override { return 0; }
    void CreationComplete() override { m_fCreationComplete = 1; }
    int IsCreationComplete() const { return m_fCreationComplete; }
    virtual void OrientationChangeComplete() {}
    void BackdropClosing() override {}
    int UIHeartbeat() { return PassHeartbeat(); }
    void SetDisableRightClickHelper(int disable) { m_fDisableRightClickHelper = disable; }
    int DisableRightClickHelper() const { return m_fDisableRightClickHelper; }
    void SetWindow(CWindowBase* window) override { m_pWindow = window; }
    CWindowBase* Window() const override { return m_pWindow; }
    // The window title of a backdrop that names none.
    const gCString& Name() const override { return ResourceName(); }
    void SetName(const gCString& name) { SetResourceName(name); }

    // --- Event entry (points in UI units, written back scaled) ---
    int PassKeyDown(CWidget*& taker, uint32_t key) override;
    int PassCommitText(CWidget*& taker, const gCString& text) override;
    int PassKeyUp(CWidget*& taker, uint32_t key) override;
    int PassTimer(CWidget*& taker, uint32_t id) override;
    // The heartbeat, then whatever is still dirty is redrawn.
    int PassHeartbeat() override;
    int PassMessage(uint32_t id, void* data, uint64_t value) override;
    int PassMouseMove(CWidget*& taker, gCPoint& point) override;
    int PassButtonDownL(CWidget*& taker, gCPoint& point) override;
    int PassButtonUpL(CWidget*& taker, gCPoint& point) override;
    int PassButtonDownM(CWidget*& taker, gCPoint& point) override;
    int PassButtonUpM(CWidget*& taker, gCPoint& point) override;
    int PassButtonDownR(CWidget*& taker, gCPoint& point) override;
    int PassButtonUpR(CWidget*& taker, gCPoint& point) override;
    int PassMouseWheel(CWidget*& taker, gCPoint delta, gCPoint& point) override;
    int PassGesture(CWidget*& taker, const gCPoint& point, const CGestureData& data, EGestureState state) override;
    // A touchpad gesture that the top modal widget did not take reaches it
    // as this message, as presses do: the data is the backdrop, the value
    // the address of the gesture (its point in the modal widget's parent pixels).
    static constexpr uint32_t kMsgGestureOutside = 0xF0000008u;
    struct SGestureOutside {
        gCPoint point;
        CGestureData data;
        EGestureState state;
    };

    // --- Modality (one stack for all backdrops; the top is the last element) ---
    // A null widget is ignored. 0, or 5 when the stack cannot grow.
    int DoModal(CWidget* widget);
    int DoSoftModal(CWidget* widget);
    int EndModal();
    // Takes every occurrence of the widget off the stack.
    static void RemoveModal(const CWidget* widget);
    // Takes the widget's topmost occurrence off the stack, wherever it stands.
    static void EndModalOf(const CWidget* widget);
    // The top of the stack, or null.
    static CWidget* TopModal();

    // --- Focus ---
    void PropagateSetFocus(CWidget* child, CWidget* focused, int redraw) override;
    CWidget* FocusWidget() const { return m_pFocusWidget; }

    // --- Rollover ---
    // The widget under the pointer, found on every idle tick while enabled.
    void PassRolloverTest() override;
    using CWidget::PassRolloverTest;
    void SetWidgetRolloverEnabled(int enabled);
    // The deepest visible and active widget with an opaque pixel under the
    // pointer, in the top modal widget when it lies in this backdrop, else
    // in the whole tree; null when there is none.
    CWidget* WidgetUnderCursor();
    int WidgetRolloverEnabled() const { return m_fWidgetRolloverEnabled; }
    CWidget* WidgetRollover() const { return m_pWidgetRollover; }
    CWidget* PaletteWidgetRollover() const { return m_pPaletteWidgetRollover; }
    CWidget* WidgetRolloverIfActive() const;
    CWidget* PaletteWidgetRolloverIfActive() const;
    // The names the window object uses for the two rollover pointers.
    CWidget* Rollover() const override { return m_pWidgetRollover; }
    CWidget* PaletteRollover() const { return m_pPaletteWidgetRollover; }
    void SetRollover(CWidget* widget) { m_pWidgetRollover = widget; }
    void SetPaletteRollover(CWidget* widget) override { m_pPaletteWidgetRollover = widget; }
    void ClearRollover() override { m_pWidgetRollover = m_pPaletteWidgetRollover = nullptr; }
    // Widgets over which the window drops a too-early left press.
    gCArray<CWidget*>& GuardedWidgets() override { return m_aClickGuardWidgets; }

    // --- Cursors ---
    // Stores a cursor widget, which the backdrop then owns. 0 or 5.
    int AddCursorToArray(CWidget* cursor, const gCPoint& hotSpot);
    // Makes the widget (or none) the current cursor, drawn over everything.
    void SetCursor(CWidget* cursor, const gCPoint& hotSpot);
    // A stored cursor by index, resource id or name: 0, or 6 when none matches.
    int SetCursorByIndex(int index);
    int SetCursorByID(uint32_t id);
    int SetCursorByName(const gCString& name);
    void UpdateCursorPos() override;
    void HideCursor() override;
    void ShowCursor() override;
    int IsCursorVisible() const override;
    int CurrentCursorVisible() const override;
    CWidget* CurrentCursor() const { return m_pCursor; }
    int CursorCount() const { return m_aCursors.GetSize(); }
    CWidget* StoredCursorWidget(int index) const;

    // --- Coordinates: backdrop pixels and the desktop ---
    // Nothing while no made window shows the backdrop.
    void DesktopToLocal(gCPoint& point) override;
    void LocalToDesktop(gCPoint& point) override;
    using CWidget::DesktopToLocal;
    using CWidget::LocalToDesktop;

    // --- The framework's view of the root ---
    int BackdropWidth() const override { return Width(); }
    int BackdropHeight() const override { return Height(); }
    gCRPoint PositionerSize() const override;
    gCCmdTarget* CommandTarget() override { return this; }
    float UIScale() const override { return CWidget::UIScale(); }
    void InvalidateClient(int redraw) override { CWidget::InvalidateClient(redraw); }

    // Clears every pointer of every backdrop that names the widget (focus,
    // rollover, click guard, current cursor) and takes it off the modal
    // stack; the widget's destructor calls it.
    static void ForgetWidget(const CWidget* widget);

protected:
    // For backdrops that redraw in their own way: one more redraw done.
    void CountRenderCycle() { ++m_nRenderCycle; }

private:
    // The window's content rectangle on the desktop (UI units): false when
    // there is no made window to ask.
    bool ContentOrigin(gCPoint& origin);
    // The pointer on the desktop: asked of the desktop once per heartbeat,
    // whose every rollover test would otherwise wait on the display.
    gCPoint BeatCursorLoc();
    // The point times the interface scale, halves away from zero.
    void ScalePoint(gCPoint& point) const;
    // The point (backdrop pixels) in the pixels of the modal widget's parent.
    gCPoint ToModal(CWidget* modal, gCPoint point);
    int EndMouseGesture(CWidget*& taker, gCPoint point);
    int ToTreeOrModal(CWidget::EEventSlot slot, CWidget*& taker, gCPoint& point, gCPoint delta);
    // The press of the top modal widget that it did not take, as a message.
    int PressToModal(CWidget* modal, CWidget*& taker, gCPoint& point, CWidget::EEventSlot slot, uint32_t message);
    void Show(const gCArray<gCRect>& rects);
    static void Premultiply(CImage* image, const gCRect& rect);
    int RedrawRects(const gCArray<gCRect>& rects, bool full);
    // The background of one row of a locked area: base colour or image tile,
    // then the gradient; scratch holds a row of gradient colours.
    struct SGradientGeometry;
    void BackgroundRow(uint32_t* row, int32_t x0, int32_t y, int32_t n, const SGradientGeometry& geometry,
                       uint32_t* scratch);
    // The gradient, the background image and the cursors that a record named.
    int LoadRecordResources(CBWidgetDataHolder& holder, gCFile* file);
    int ParseCursor(gCMemFile* stream, CBWidgetDataHolder* holder);
    void ReleaseBackground();

    std::unique_ptr<CImage> m_pBackBuffer;
    CRegion m_rgnDirty;
    CWidget* m_pFocusWidget = nullptr;
    int32_t m_fCreationComplete = 0;
    int32_t m_nRedrawPrevented = 0;
    int32_t m_nInvalidationPrevented = 0;
    CWindowBase* m_pWindow = nullptr;
    int32_t m_fWindowHasBorder = 1;
    int32_t m_fDisableRightClickHelper = 1;
    CWidget* m_pCursor = nullptr;
    gCPoint m_ptCursorHotSpot;
    gCArray<StructCursorInfo> m_aCursors;
    CPixel m_pxBackgroundColour{kBackground};
    int32_t m_fWidgetRolloverEnabled = 0;
    CWidget* m_pWidgetRollover = nullptr;
    CWidget* m_pPaletteWidgetRollover = nullptr;
    gCArray<CWidget*> m_aClickGuardWidgets;
    int32_t m_nRenderCycle = 0;
    int32_t m_fTransparentWindow = 0;
    gCArray<CBlitDef> m_aBlitDefs;
    CImage* m_pBackgroundImage = nullptr;
    CGradient* m_pGradient = nullptr;
    int32_t m_nGradientOpacity = 200;
    float m_rGradientAngle = 0;
    int32_t m_fRadialGradient = 0;
    float m_rGradientCentreX = 0.5f;
    float m_rGradientCentreY = 0.5f;

    // What one heartbeat pass asked of the desktop: the window's content
    // origin and the pointer stand still while it runs.
    struct SBeatCache {
        bool m_fActive = false;
        bool m_fHaveOrigin = false, m_fHaveCursor = false;
        gCPoint m_Origin{0, 0}, m_Cursor{0, 0};
    } m_Beat;

    // Every backdrop alive, so that a dying widget is forgotten by all.
    static gCArray<CBackdrop*> s_aLiveBackdrops;
};
