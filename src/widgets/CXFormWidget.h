#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "raster/CGaussianPyramid.h"
#include "raster/CRegion.h"
#include "widgets/CImWidget.h"

class CPaletteWindow;

// Shows a whole widget subtree, its content container, turned and scaled
// about a point: the content is composited at its own size into the
// container's image, which is resampled into this widget's image, and the
// widget's rectangle just holds the transformed content. Input travels the
// other way, through the inverse transform, so the content keeps working.
// The widget can also drive the palette window that holds it, so that the
// window always fits the transformed content.
//
// Notation: Wc, Hc the container's size, s the scale, θ = 2π × rotation,
// C the point where the container's centre is drawn (parent pixels; the
// widget's own pixels while it manages its palette window), o the offset
// from C to the transformation pin P = C + o.
class CXFormWidget : public CImWidget {
public:
    // The content's parent: it stands in for its owner in the tree, so that
    // conversions, searches, focus and invalidation travel through the transform.
    class CXFWContainer : public CImWidget {
    public:
        CXFWContainer() = default;
        CBackdrop* Backdrop() override;
        void LocalToParent(gCPoint& point) override;
        void LocalToParent(gCRect& rect) override;
        void ParentToLocal(gCPoint& point) override;
        void DesktopToLocal(gCPoint& point) override;
        void BackdropToLocal(gCPoint& point) override;
        void LocalToBackdrop(gCPoint& point) override;
        void LocalToDesktop(gCPoint& point) override;
        using CWidget::BackdropToLocal;
        using CWidget::DesktopToLocal;
        using CWidget::LocalToBackdrop;
        using CWidget::LocalToDesktop;
        using CWidget::ParentToLocal;
        void PassInvalidatedAreaToParent(const gCRect& rect, int redraw) override;
        void PassChangeCoverageToParent(const gCRect& rect, int redraw) override;
        void InvalidateArea(const gCRect& rect, int redraw) override;
        void PassRedraw() override;
        int OpaquePixel(gCPoint&) override { return 0; }
        int IsInHierarchy(const gCString& name) const override;
        int IsInHierarchy(uint32_t id) const override;
        int IsInHierarchy(const CWidget* widget) const override;
        CWidget* FindInHierarchy(const gCString& name) const override;
        CWidget* FindInHierarchy(uint32_t id) const override;
        void PropagateSetFocus(CWidget* child, CWidget* focused, int redraw) override;
        // The image is the target of the content's compositing: it starts
        // clear and shows nothing of its own.
        int MakeContents() override;
        int RenderArea(const gCRect&, CImage*, uint32_t) override { return 0; }

        CXFormWidget* m_pOwner = nullptr;

    private:
        void AddDirty(const gCRect& rect, const gCRect& clip, int redraw);
    };

    // What SetRelativePosition places the content in.
    enum ERelativeScreen { kScreenOfPoint = 0, kMainScreen = 1, kMainBackdrop = 4 };
    // UI data offering a new scale or rotation (the address of a float,
    // which a receiver may change); a non-zero answer vetoes the change.
    enum EXFormData : int { kDataScale = int(0xF0000200), kDataRotation = int(0xF0000201) };

    CXFormWidget();
    ~CXFormWidget() override;

    uint32_t TypeID() const override;
    // The output image is written only by the resampling.
    int MakeContents() override { return 0; }

    // --- The transform ---
    int SetContainerSize(int width, int height, int redraw);
    int ResizeContainer(int width, int height, int redraw);
    int SetRotation(float rotation, int keepPin, int rebuild, int redraw);
    int SetScale(float scale, int keepPin, int rebuild, int redraw);
    int SetOrigin(const gCRPoint& centre, int rebuild, int redraw);
    int SetOriginRelative(const gCRPoint& delta, int rebuild, int redraw);
    float Rotation() const { return m_rRotation; }
    float Scale() const { return m_rScale; }
    gCRPoint Origin() const { return m_ptCentre; }
    gCRPoint TransformationPin() const;
    void SetTransformationPin(const gCRPoint& fraction);
    gCRPoint ContainerToLocal(const gCRPoint& p) const;
    gCRPoint LocalToContainer(const gCRPoint& p) const;
    // The mapped corners: top-left, top-right, bottom-right, bottom-left.
    void ContainerToLocal(gCRPoint* corners, const gCRRect& rect) const;
    void LocalToContainer(gCRPoint* corners, const gCRRect& rect) const;
    gCRRect ContainerToLocal(const gCRRect& rect) const;
    gCRRect LocalToContainer(const gCRRect& rect) const;

    // --- Drawing ---
    int RebuildContents(int redraw);
    int RedrawContainerChildren();
    int RebuildContainerSlices(const gCRect& rect, int redrawParent);
    static void GetSliceMinMax(const gCRPoint* outline, float& minX, float& maxX, int firstRow, int lastRow);
    void InvalidateSlices(const gCRPoint* outline);
    void InvalidateAreas(const gCRPoint* oldOutline, const gCRPoint* newOutline, int redraw);
    int DoPostConstruction(int redraw);
    void PassRedraw() override;
    int AdjustForScaleChange(float oldScale, int recalc) override;
    CXFWContainer& Container() { return m_wgContainer; }
    // Container areas waiting to be composited (container pixels).
    const CRegion& ContainerDirty() const { return m_rgnContainerDirty; }
    CImage* ContainerImage() { return m_wgContainer.Image(); }

    // --- The content: the tree operations run on the container ---
    int AddChild(CWidget* child, int redraw) override;
    int RemoveChild(int index, int redraw) override;
    int RemoveChild(CWidget* child, int redraw) override;
    int RemoveChildByName(const gCString& name, int redraw) override;
    int RemoveChildByID(uint32_t id, int redraw) override;
    int RemoveChildren(int redraw) override;
    int RemoveChildNoDelete(int index, int redraw) override;
    int RemoveChildNoDelete(CWidget* child, int redraw) override;
    CWidget* FindByName(const gCString& name) override;
    CWidget* FindByID(uint32_t id) override;
    void SetFocus(int redraw) override;
    void SetTabFocus(int redraw) override;
    CWidget* WidgetAtPoint(const gCPoint& point) override;

    // --- Input (points in the parent's pixels) ---
    int PassKeyDown(CWidget*& taker, uint32_t key) override;
    int PassKeyUp(CWidget*& taker, uint32_t key) override;
    int PassTimer(CWidget*& taker, uint32_t id) override;
    int PassHeartbeat() override;
    int PassMouseMove(CWidget*& taker, gCPoint& point) override;
    int PassButtonDownL(CWidget*& taker, gCPoint& point) override;
    int PassButtonUpL(CWidget*& taker, gCPoint& point) override;
    int PassButtonDownM(CWidget*& taker, gCPoint& point) override;
    int PassButtonUpM(CWidget*& taker, gCPoint& point) override;
    int PassButtonDownR(CWidget*& taker, gCPoint& point) override;
    int PassButtonUpR(CWidget*& taker, gCPoint& point) override;
    int PassMouseWheel(CWidget*& taker, gCPoint delta, gCPoint& point) override;
    int PassRolloverTest(CWidget*& taker, gCPoint& point) override;
    int PassGesture(CWidget*& taker, const gCPoint& point, const CGestureData& data, EGestureState state) override;
    int PassMessage(uint32_t id, void* data, uint64_t value) override;
    // A trackpad gesture on the widget itself pans, turns and zooms it.
    int Gesture(CWidget*& taker, const gCPoint& point, const CGestureData& data, EGestureState state) override;
    void SetGestures(int pan, int scale, int rotate) { m_fGesturePan = pan, m_fGestureScale = scale, m_fGestureRotate = rotate; }

    // --- The palette window ---
    int SetManagePaletteWindow(int manage, int redraw);
    int ManagesPaletteWindow() const { return m_fManagePaletteWindow; }
    int SetVisibility(int visible, int redraw) override;
    const gCRect& PendingWindowBounds() const { return m_rcPendingWindowBounds; }

private:
    // The content's routine, then, when it took nothing, the widget's own.
    template <class FContent, class FSelf>
    int Route(CWidget*& taker, FContent content, FSelf self);
    gCPoint ToContainer(const gCPoint& parentPoint) const;
    gCRPoint LocalCentre() const;
    int SendFloat(int id, float& value);
    // RebuildContents with the redraw flag, or only the redraw.
    int RebuildOrRedraw(int rebuild, int redraw);
    void Outline(gCRPoint* corners, gCRPoint centre) const;
    void MoveWindowBy(gCRPoint delta);
    void ApplyPendingBounds();
    void MoveWindowToPending();
    int BuildPyramid();
    CPaletteWindow* Palette() const;
    int Managing() const;
    int RebuildInWindow(int redraw);
    int ResampleAll();
    void InvalidateChange(const gCRPoint* newOutline, int changed);

    CXFWContainer m_wgContainer;
    float m_rRotation = 0.0f;
    float m_rScale = 1.0f;
    CRegion m_rgnContainerDirty;
    gCRPoint m_ptPinOffset{0, 0};
    gCRPoint m_ptResizeAnchor{0.5f, 0.0f};
    gCRPoint m_ptCentre{0, 0};
    int32_t m_fNeedsRebuild = 1;
    int32_t m_fManagePaletteWindow = 0;
    gCRect m_rcPendingWindowBounds{0, 0, 0, 0};
    CGaussianPyramid m_gpPyramid;
    gCPoint m_ptPyramidSize; // the container image's size when the pyramid was built
    gCRPoint m_aptOutline[4] = {};
    int32_t m_fGesturePan = 1;
    int32_t m_fGestureScale = 1;
    int32_t m_fGestureRotate = 1;
};
