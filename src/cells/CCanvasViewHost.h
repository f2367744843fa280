#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "base/CPixel.h"

class CImage;
class CImNav;
class CRegion;

// What the canvas's view rendering reads of its canvas, as the canvas keeps
// it: the canvas image, the view's scale, rotation and flips, the canvas
// rectangle on the widget, and the backdrop around it.
struct SCanvasView {
    CImage* m_pCanvasImage = nullptr;
    double m_rScale = 1;            // view scale z
    float m_rRotation = 0;          // view rotation, in turns
    gCRect m_rcCanvas;              // the canvas rectangle, widget coordinates, before rotation
    int32_t m_fFlipH = 0;
    int32_t m_fFlipV = 0;
    int32_t m_fNavigating = 0;      // the user drags, zooms or turns the view
    // The dynamic renderer holds a display-scale image: the canvas image is
    // then the window's size and is shown pixel for pixel.
    int32_t m_fDisplayScale = 0;
    CPixel m_pxBackdrop;            // the backdrop colour
    CImage* m_pTexture = nullptr;   // the backdrop texture, or null
    gCPoint m_ptWidgetSize;         // the canvas widget's width and height
    int32_t m_nCanvasType = 0;      // 0 an ordinary canvas; others draw no whole-view overlays
};

// The canvas as its dirty-rectangle updater sees it: the view to draw, the
// widget to invalidate, and the overlays that belong to it. The canvas
// implements it; the overlays may do nothing.
class CCanvasViewHost {
public:
    virtual ~CCanvasViewHost() = default;
    virtual const SCanvasView& View() const = 0;
    // The canvas rectangle, for the view drag that moves it.
    virtual void SetCanvasRect(const gCRect& rc) = 0;
    // The canvas widget's parent's width and height, which hold the dragged canvas.
    virtual gCPoint ParentSize() const = 0;

    // This canvas's role in painting the widget: the front flag (clear,
    // shadow, overlays) and the back flag (the backdrop under what remains
    // transparent); both 1 unless several documents share the widget.
    virtual void RenderRoles(int& fFront, int& fBack) const
    {
        fFront = 1;
        fBack = 1;
    }

    // --- The canvas widget ---
    virtual void InvalidateArea(const gCRect& rc) = 0;
    // Redraws what is invalid now: fWindow the application window's
    // backdrop, else the canvas widget's.
    virtual void PassRedraw(int fWindow) = 0;
    // Copies the visible part of the region by delta and invalidates what
    // cannot be copied; the transform overlay's widget, when there is one,
    // is hidden around the copy without invalidating.
    virtual void DirectBlit(const CRegion& region, gCPoint delta) = 0;
    // Invalidates what is drawn around the whole canvas: the canvas
    // highlight's circle while it shows, and the visible symmetry guides.
    virtual void InvalidateCanvasSurroundings() {}

    // --- Overlays drawn per band, on the band's thread (none by default) ---
    // Tracing image and grid of the unrotated render, the part in view
    // coordinates (the grid in widget coordinates while display-scale).
    virtual void RenderTracingNoRotation(const gCRect& rcPart, CImNav& nav) {}
    virtual void RenderGrid(const gCRect& rc, CImNav& nav) {}
    virtual void RenderTracingWithRotation(const gCRect& rc, CImNav& nav) {}
    // Guides, the rectangle in widget coordinates.
    virtual void RenderGuides(const gCRect& rc, CImNav& nav) {}
    // The whole-view overlays (text selection, marquee, polygon proxy,
    // cursor), on the main thread after the bands.
    virtual void RenderViewOverlays(const gCRect& rc, CImage* pTarget) {}
};
