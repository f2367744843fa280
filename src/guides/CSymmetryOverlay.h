#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

class CImNav;
class CPaintSymmetryManager;
struct SCanvasView;

// The paint symmetry's axes as dashed lines from the centre over the view.
class CSymmetryOverlay {
public:
    // The length of every axis ray, in view pixels: past any window.
    static constexpr double kRayLength = 100000;
    static constexpr int32_t kDash = 6;

    // A canvas point in widget coordinates: mirrored, zoomed, turned about
    // the canvas rectangle's centre and placed at its corner.
    static gCRPoint CanvasToView(const SCanvasView& view, gCPoint canvasSize, gCRPoint point);

    // The axes of the manager over a band (its rectangle in widget coordinates).
    static void Render(const CPaintSymmetryManager& symmetry, const SCanvasView& view, gCPoint canvasSize,
                       const gCRect& rc, CImNav& nav);
    // One segment from a to b, clipped to the band: dashes of the colour
    // and black `dash` pixels long, or the colour alone for dash 0.
    static void DashedLine(gCRPoint a, gCRPoint b, uint32_t colour, int32_t alpha, const gCRect& rc, CImNav& nav,
                           int32_t dash = kDash);
};
