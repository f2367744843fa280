#pragma once
#include "base/gCGeometry.h"
#include "documents/CSnapAids.h"
#include "guides/CPerspectiveView.h"
#include <cstdint>
#include <vector>

class CDrawingAidSet;

// Points snapped to a perspective set's lines, in view coordinates with
// the snap distance in view pixels: wall base lines, extents and edges,
// construction lines, the wall grid, the horizon and the guides. The first
// line a stroke snaps to is remembered (in the snap state, in canvas
// pixels) and held until the document resets it.
class CPerspectiveSnap {
public:
    // A candidate line: kind 5 towards a vanishing point, 6 across a wall,
    // 8 the horizon, 9 a guide or the sketch direction.
    struct SLineSnap {
        int32_t nVP = -1, nWall = -1, nKind = 0;
        CLine line{{-1, -1}, {-1, -1}};
        float rDist = 1e11f;
    };

    // The set's mappings must be current for the view (CalculateProjectionMatix).
    CPerspectiveSnap(const CPerspectiveSet& set, const CPerspectiveView& view, float snapPixels)
        : m_rSet(set), m_rView(view), m_rLimit(snapPixels * snapPixels)
    {
    }

    // The canvas point snapped: count 0 unchanged, 1 on a line, 2 on a
    // crossing. guides is the shown, snapping guide set, or null. dragged
    // is the object an edit drags (its own lines take no part).
    gCRPoint SnapToGrid(gCRPoint canvasPt, const CDrawingAidSet* guides, SPerspectiveSnapState& state,
                        int32_t& count, const CPerspectiveSet::CHitObject& dragged = {}) const;
    // The sketch direction through the canvas point: the axis or the
    // vanishing point nearest in angle to the stroke's direction.
    void SetSketchSnapDirection(gCRPoint direction, gCRPoint canvasPt, SPerspectiveSnapState& state) const;

private:
    void WallCandidates(gCRPoint P, int32_t i, int32_t j, const CPerspectiveSet::CHitObject& dragged,
                        std::vector<SLineSnap>& out) const;
    void GuideCandidate(gCRPoint P, const CDrawingAidSet& guides, std::vector<SLineSnap>& out) const;

    const CPerspectiveSet& m_rSet;
    const CPerspectiveView& m_rView;
    float m_rLimit;
};
