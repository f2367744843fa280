// A document's snapping of single points: which drawing aids take part and
// which of their answers wins.
#include "documents/CDocument.h"
#include <cmath>

namespace {

// One axis of the grid's and the guides' snaps: the grid's value only when
// it is strictly nearer to the point's than the guide's, so a tie goes to
// the guide.
float PickAxis(float at, float grid, int32_t fGrid, float guide, int32_t fGuide)
{
    // At 10, a grid value of 12 beats a guide at 7, but a guide at 8 is equally near and wins.
    // With one source that one is taken, and with none the coordinate stays.
    if (fGrid && fGuide)
        return std::fabs(grid - at) < std::fabs(guide - at) ? grid : guide;
    return fGrid ? grid : fGuide ? guide : at;
}

bool ShownWithOpacity(const CDrawingAidSet& set)
{
    return set.Visible() && set.Opacity() > 0;
}

} // namespace

// A hidden set does not snap even with its snap switched on. Opacity plays no part here, unlike in
// HasAnyVisibleGuides.
bool CDocument::SnapSourceActive(CDrawingAidSet::EKind kind) const
{
    const CDrawingAidSet& set = *m_aLive[kind];
    return set.Visible() && set.Snap();
}

int CDocument::SnapActive() const
{
    return SnapSourceActive(CDrawingAidSet::kGrid) || SnapSourceActive(CDrawingAidSet::kGuides) ||
           SnapSourceActive(CDrawingAidSet::kPerspective);
}

int CDocument::HasAnyVisibleGuides() const
{
    const CDrawingAidSet& guides = *m_aLive[CDrawingAidSet::kGuides];
    // The guides count as visible only with a line in at least one direction; the grid and the
    // perspective need no such test.
    const bool anyLine = guides.LineCount(0) > 0 || guides.LineCount(1) > 0;
    return (ShownWithOpacity(guides) && anyLine) || ShownWithOpacity(*m_aLive[CDrawingAidSet::kGrid]) ||
           ShownWithOpacity(*m_aLive[CDrawingAidSet::kPerspective]);
}

void CDocument::AxisSnaps(const gCRPoint& point, SAxisSnap& grid, SAxisSnap& guides)
{
    // A source that is switched off yields the point itself in place of a snap.
    grid = SnapSourceActive(CDrawingAidSet::kGrid) ? m_pSnapAids->GridSnap(point) : SAxisSnap{point};
    guides = SnapSourceActive(CDrawingAidSet::kGuides) ? m_pSnapAids->GuideSnap(point) : SAxisSnap{point};
}

gCRPoint CDocument::PerspectiveSnap(const gCRPoint& point, int32_t& count)
{
    // A count left at 0 tells GridSnap to go on to the grid and the guides.
    count = 0;
    if (!SnapSourceActive(CDrawingAidSet::kPerspective))
        return point;
    return m_pSnapAids->PerspectiveSnap(point, *m_aLive[CDrawingAidSet::kGuides], count);
}

gCRPoint CDocument::GridSnap(const gCRPoint& point, int& count)
{
    count = 0;
    if (!SnapActive())
        return point;
    int32_t perspective = 0;
    const gCRPoint onPerspective = PerspectiveSnap(point, perspective);
    // A perspective snap decides the whole point, so the grid and the guides are not asked.
    if (perspective > 0) {
        count = perspective;
        return onPerspective;
    }
    SAxisSnap grid, guides;
    AxisSnaps(point, grid, guides);
    const bool fX = grid.fX || guides.fX, fY = grid.fY || guides.fY;
    if (!fX && !fY)
        return point;
    // Here count is the number of axes that snapped. If the grid catches only x and a guide only
    // y, it is 2 and the point takes one coordinate from each.
    count = int(fX) + int(fY);
    return {PickAxis(point.x, grid.pt.x, grid.fX, guides.pt.x, guides.fX),
            PickAxis(point.y, grid.pt.y, grid.fY, guides.pt.y, guides.fY)};
}

void CDocument::GridSnap(gCRPoint& point)
{
    int count = 0;
    // Changes the point in place, for callers that do not need the count.
    if (SnapActive())
        point = GridSnap(point, count);
}

void CDocument::ResetCurrentSnapPoint()
{
    m_pSnapAids->SnapState().Clear();
}
