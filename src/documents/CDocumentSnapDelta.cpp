// A document's snapping of a group of points moved as one: the shift that
// puts the nearest of them (or the group's centre) on a drawing aid.
#include "documents/CDocument.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kNoBound = 1e23f;

// The best answers found so far over the group's points.
struct SDeltaSearch {
    gCRPoint ptPoint;                 // the shift onto a perspective point
    double rPointLength2 = 1e23;
    bool fPoint = false;
    float rX = float(SPerspectiveSnapState::kNoDistance);
    float rY = float(SPerspectiveSnapState::kNoDistance);
    bool fX = false;
    bool fY = false;

    void ForgetAxes()
    {
        rX = rY = float(SPerspectiveSnapState::kNoDistance);
        fX = fY = false;
    }
    // The perspective's snap of a point (count 1 a line, 2 a point).
    void TakePerspective(const gCRPoint& shift, int32_t count)
    {
        const double length2 = double(shift.x) * shift.x + double(shift.y) * shift.y;
        if (count == 1 && !fPoint && length2 < double(rX) * rX + double(rY) * rY) {
            rX = shift.x, rY = shift.y;
            fX = fY = true;
        } else if (count == 2) {
            if (length2 < rPointLength2) {
                ptPoint = shift;
                rPointLength2 = length2;
                fPoint = true;
            }
            ForgetAxes();
        }
    }
    // An aid's snap of one axis: taken when strictly nearer than the best.
    static void TakeAxis(int32_t snapped, float shift, float& best, bool& flag)
    {
        if (snapped && std::fabs(shift) < std::fabs(best)) {
            best = shift;
            flag = true;
        }
    }
    void TakeAxes(const SAxisSnap& snap, const gCRPoint& at)
    {
        TakeAxis(snap.fX, snap.pt.x - at.x, rX, fX);
        TakeAxis(snap.fY, snap.pt.y - at.y, rY, fY);
    }
};

// The centre of the points' bounding box; (0, 0) for no points.
gCRPoint BoxCentre(const gCArray<gCRPoint>& points)
{
    gCRPoint low{kNoBound, kNoBound}, high{-kNoBound, -kNoBound};
    for (int i = 0; i < points.GetSize(); ++i) {
        low = {std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
        high = {std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
    }
    return {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f};
}

} // namespace

gCRPoint CDocument::GridSnapDelta(const gCArray<gCRPoint>& points, int& kind)
{
    kind = 0;
    if (!SnapActive())
        return {0, 0};
    SDeltaSearch search;
    const gCRPoint centre = BoxCentre(points);
    const int n = points.GetSize();
    for (int i = 0; i <= n; ++i) {
        const gCRPoint& at = i < n ? points[i] : centre;
        // Each point is snapped afresh, not from where the last one left off.
        ResetCurrentSnapPoint();
        int32_t count = 0;
        const gCRPoint onPerspective = PerspectiveSnap(at, count);
        ResetCurrentSnapPoint();
        search.TakePerspective({onPerspective.x - at.x, onPerspective.y - at.y}, count);
        SAxisSnap grid, guides;
        AxisSnaps(at, grid, guides);
        search.TakeAxes(grid, at);
        search.TakeAxes(guides, at);
    }
    if (!search.fPoint && !search.fX && !search.fY)
        return {0, 0};
    const double pointLength = std::sqrt(search.rPointLength2);
    if (search.fPoint && pointLength <= std::fabs(search.rX) && pointLength <= std::fabs(search.rY)) {
        kind = 2;
        return search.ptPoint;
    }
    kind = 1;
    return {search.fX ? search.rX : 0.0f, search.fY ? search.rY : 0.0f};
}
