#pragma once
#include "base/gCGeometry.h"
#include "documents/CSnapAids.h"
#include <cstdint>
#include <vector>

class CDrawingAidSet;
class CImNav;
struct SCanvasView;

// The canvas grid's geometry: a regular grid of lines over the painting,
// read from the document's live grid set. Cells are the grid size in canvas
// pixels, or the canvas divided into the divisions (size type 1); the origin
// is the top left, or the canvas centre when centred.
class CCanvasGridManager {
public:
    // What the grid of the set looks like on a canvas of the size.
    CCanvasGridManager(const CDrawingAidSet& set, gCPoint canvasSize, gCPoint divisions);

    // Spacing in canvas pixels (real: divided canvases need not have whole cells).
    gCRPoint Spacing() const { return m_rptSpacing; }
    gCPoint Origin() const { return m_ptOrigin; }
    int32_t Visible() const { return m_fVisible; }
    int32_t Snaps() const { return m_fVisible && m_fSnap; }

    // Per axis the nearest line within the tolerance (canvas pixels); lines lie
    // a whole number of pixels from the origin.
    SAxisSnap GridSnap(const gCRPoint& point, float tolerance) const;

    // Draws the lines over a band of an unturned view: the rectangle relative
    // to the canvas rectangle, the navigator over its pixels. 0, or 8 when
    // the lines would lie too close to draw.
    int RenderGridOverlay(const SCanvasView& view, const gCRect& rcView, CImNav& nav) const;
    // The same lines over a turned or mirrored view, each mapped from the
    // canvas of the size and drawn across it; rc is the band in widget
    // coordinates. 0, or 8 when the lines would lie too close to draw.
    int RenderTurned(const SCanvasView& view, gCPoint canvasSize, const gCRect& rc, CImNav& nav) const;

    // The coverage of a line whose distance from the origin (in screen
    // pixels) leaves these remainders: major lines every tenth, half-major
    // every fifth.
    int32_t Coverage(double position, double spacing) const;
    // Every step-th line is drawn so that lines lie at least 5 pixels apart.
    static double DrawingStep(double spacing);
    // Of the count whole positions from first on, the offsets of those that
    // carry a line of the step: whose remainder by it truncates to 0.
    static std::vector<int32_t> LineOffsets(double first, int32_t count, double step);

private:
    // Lines this many pixels apart or more are prefetched this many rows ahead.
    static constexpr double kSparseStep = 32;
    static constexpr int32_t kRowsAhead = 8;

    int32_t m_fVisible = 0;
    int32_t m_fSnap = 0;
    float m_rOpacity = 0;
    uint32_t m_nColour = 0;
    gCRPoint m_rptSpacing;
    gCPoint m_ptOrigin;
};
