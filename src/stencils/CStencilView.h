#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

class CCanvas;

// The canvas view as the stencils see it, read at the time it is made:
// canvas pixels to window pixels (the main backdrop's) and back. A stencil
// turns and zooms with the view; the view's mirrors show in the stencil's
// image and in the edge-map mapping of strokes, not in the stencil's place.
class CStencilView {
public:
    // A view of zoom 1 and no rotation at the window's origin, for a canvas
    // of that size (what a canvas without a widget gives).
    CStencilView(int32_t width, int32_t height);
    // The canvas's view; the canvas widget's place in the backdrop moves it.
    explicit CStencilView(const CCanvas& canvas);

    // The view values the mappings use; origin is the canvas widget's
    // top-left corner in the window.
    void Set(float scale, float turns, const gCRect& viewRect, gCPoint origin);
    void SetMirrors(int32_t mirrorH, int32_t mirrorV) { m_fMirrorH = mirrorH, m_fMirrorV = mirrorV; }

    gCRPoint CanvasToWindow(gCRPoint p) const;
    gCRPoint WindowToCanvas(gCRPoint p) const;
    // The mapping of stroke points into the mask edge map: mirrored, then
    // into the window, then moved by half a pixel; and its inverse.
    gCRPoint CanvasToEdgeMap(gCRPoint p) const;
    gCRPoint EdgeMapToCanvas(gCRPoint p) const;

    float Scale() const { return m_rScale; }
    float Turns() const { return m_rTurns; }
    int32_t MirrorH() const { return m_fMirrorH; }
    int32_t MirrorV() const { return m_fMirrorV; }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    // The canvas widget's rectangle in window pixels.
    const gCRect& WidgetRect() const { return m_rcWidget; }
    void SetWidgetRect(const gCRect& rc) { m_rcWidget = rc; }

private:
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    float m_rScale = 1;
    float m_rTurns = 0;
    gCRect m_rcView;
    gCRect m_rcWidget;
    int32_t m_fMirrorH = 0;
    int32_t m_fMirrorV = 0;
    float m_rCx = 0;
    float m_rCy = 0;
};
