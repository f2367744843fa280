#pragma once
#include <cstdint>
#include <vector>

#include "base/CMemBlock.h"
#include "base/gCGeometry.h"
#include "base/CPixel.h"

class CCanvasViewHost;
class CImage;
class CImNav;
class CRegion;
class CThreadPool;
struct SCanvasView;

// The road by which the canvas image reaches the window. It turns changed
// canvas areas into invalid widget rectangles (sliced when the view is
// rotated), paints every dirty rectangle of the canvas widget with the
// scaled, flipped and rotated canvas image, its drop shadow and the
// backdrop (large rectangles in bands on the thread pool), and moves the
// canvas on screen by copying what is already shown.
//
// Coordinates: widget coordinates (pixels of the canvas widget); the canvas
// rectangle (where the canvas lies on the widget before rotation); view
// coordinates (widget coordinates from the canvas rectangle's top-left
// corner, before rotation and flips); canvas image coordinates.
class CCanvasDirtyRectUpdater {
public:
    CCanvasDirtyRectUpdater() = default;
    CCanvasDirtyRectUpdater(const CCanvasDirtyRectUpdater&) = delete;
    CCanvasDirtyRectUpdater& operator=(const CCanvasDirtyRectUpdater&) = delete;

    void SetCanvas(CCanvasViewHost* pCanvas) { m_pCanvas = pCanvas; }

    // --- Invalidation ---
    // A rectangle in view coordinates; with fRedraw the canvas widget's
    // backdrop redraws at once, whether or not anything was invalidated.
    void InvalidateVCanvasArea(const gCRect& rc, int fRedraw);
    // The canvas rectangle, without shadow.
    void InvalidateVCanvasClient(int fRedraw);
    // The canvas with its shadow.
    void InvalidateVCanvasTotal(int fRedraw);
    // Invalidates the outer slices of a widget rectangle.
    void SliceInvalidationArea(const gCRect& rc, int fRedraw);
    // The widget rectangle that shows a rectangle in view coordinates; the
    // empty rectangle when nothing of it is visible.
    gCRect GetCanvasAreaBoundsInBackdrop(const gCRect& rc) const;
    // The rectangle as horizontal slices that follow the rotated view: up to
    // ten, covering it (fOuter 1, for invalidation) or lying inside it (fOuter
    // 0, for copying). The rectangle itself without rotation. 0 or the
    // region's code.
    int GetSlices(const gCRect& rc, CRegion& region, int fOuter) const;

    // --- Shadow ---
    void CalcCanvasEffectArea();
    // Rebuilds the two shadow profiles when marked stale or when their sizes
    // no longer match the shadow rectangle's.
    void RebuildShadowLUT();
    void MarkShadowStale() { m_fShadowTablesStale = 1; }

    // --- Painting ---
    // The canvas widget's paint callback: the dirty rectangle (widget
    // coordinates) of the target, in bands on the thread pool when it is at
    // least 80 x 80. 24 without a canvas; 8 while a display-scale render is
    // active and the target is not the canvas image's size; else 0 or a
    // job array's code.
    int CanvasRenderProc(const gCRect& rc, CImage* pTarget);
    // One band: cleared with the front flag, then the unrotated or rotated
    // render. 0, or 5 when the target cannot be cleared.
    int CanvasRenderProcChunk(const gCRect& rc, CImage* pTarget, int fFront, int fBack);
    // The renders (5 when a navigator cannot be locked, else 0).
    int CanvasRenderNoRotation(const gCRect& rc, CImage* pTarget, int fFront, int fBack);
    int CanvasRenderWithRotation(const gCRect& rc, CImage* pTarget, int fFront, int fBack);
    // Only the backdrop, over what the rectangle held.
    int CanvasRenderFast(const gCRect& rc, CImage* pTarget);

    // The bands of a dirty rectangle: one band below 80 x 80, with one
    // processor or multi-threading off; otherwise bands of
    // max(height / (J - 1) + 1, 20) rows, at most J = min(2n + 1, 16).
    static std::vector<gCRect> PaintBands(const gCRect& rc, int32_t nProcessors, bool fMultiThread);

    // --- Moving the view ---
    // Moves the canvas rectangle's top-left corner to the point (held within
    // the widget's parent), copying what is shown and invalidating the ring
    // of shadow and edge at the old and the new place.
    void DirectBlitCanvasTo(gCPoint pt);

    // --- Fields ---
    CPixel m_pxShadowColour{0x60000000};
    float m_rShadowSize = 4.0f;
    gCPoint m_ptShadowOffset{2, 2};
    gCRect m_rcShadow;
    gCRect m_rcEffectArea;
    CMemBlockT<uint32_t> m_mbShadowX;
    CMemBlockT<uint32_t> m_mbShadowY;
    int32_t m_fShadowTablesStale = 1;
    // The pool the bands run on; the application's when null.
    CThreadPool* m_pPool = nullptr;

private:
    // The shadow margin: truncate(2.4 x shadow size).
    int32_t ShadowMargin() const;
    // The shadow rectangle for the canvas rectangle.
    void CalcShadowRect(const gCRect& rcCanvas);
    // Slices and invalidates a widget rectangle, without redrawing.
    void InvalidateSlices(const gCRect& rc);
    // The part of a rectangle outside the canvas: shadow and backdrop.
    void RenderSurround(const SCanvasView& view, const gCRect& rcPiece, CImNav& nav, int fFront, int fBack) const;
    // The canvas part of the unrotated render, in view coordinates; with
    // fFront the part was just cleared.
    int RenderCanvasPart(const SCanvasView& view, const gCRect& rcPart, CImNav& nav, int fFront) const;

    CCanvasViewHost* m_pCanvas = nullptr;
};
