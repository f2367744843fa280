#pragma once
#include "base/gCGeometry.h"
#include "documents/CSnapAids.h"
#include <cstdint>
#include <vector>

class CDrawingAidSet;
class CImNav;
struct SCanvasView;

// The guides' geometry: straight lines at whole canvas pixels, down the
// canvas (list 0, at x positions) and across it (list 1, at y), read from
// the document's live guide set.
class CGuideManager {
public:
    explicit CGuideManager(const CDrawingAidSet& set);

    // The guide of the sorted list nearest the value within the tolerance
    // (its integer distance strictly below it); a tie goes to the upper
    // guide. False when none is near enough.
    static bool Nearest(const std::vector<int32_t>& list, float value, float tolerance, int32_t& position);
    // Per axis the nearest guide within the tolerance (canvas pixels).
    SAxisSnap Snap(const gCRPoint& point, float tolerance) const;

    // The lines, one pixel wide, over a band of an unturned view: toView
    // maps a canvas position to the widget per axis (origin and zoom), the
    // rectangle is the band's in widget coordinates. The lines begin at
    // start (widget pixels), where the frame round the view leaves it clear.
    void RenderOverlay(gCPoint origin, double zoom, const gCRect& rc, CImNav& nav, gCPoint start = {0, 0}) const;
    // The same lines over a turned or mirrored view, each mapped from the
    // canvas and drawn on past its edges.
    void RenderTurned(const SCanvasView& view, gCPoint canvasSize, const gCRect& rc, CImNav& nav) const;
    // The lines' colour with the coverage they are drawn with in its alpha.
    uint32_t LineColour() const;

    const std::vector<int32_t>& Lines(int32_t list) const { return m_aLines[list != 0]; }

private:
    int32_t m_fVisible = 0;
    int32_t m_fSnap = 0;
    float m_rOpacity = 0;
    uint32_t m_nColour = 0;
    std::vector<int32_t> m_aLines[2];
};
