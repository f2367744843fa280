// The guides: snapping to them and drawing them over the view.
#include "guides/CGuideManager.h"
#include "guides/CSymmetryOverlay.h"
#include "base/gRound.h"
#include "documents/CDrawingAidSet.h"
#include "guides/GridRow.h"
#include "raster/CImNav.h"
#include <algorithm>
#include <cmath>

// Copies the settings and both lists, so later changes to the set do not reach this object.
CGuideManager::CGuideManager(const CDrawingAidSet& set)
    : m_fVisible(set.Visible()), m_fSnap(set.Snap()), m_rOpacity(set.Opacity()), m_nColour(set.Colour()),
      m_aLines{set.Lines(0), set.Lines(1)}
{
}

// Needs the list in ascending order for its binary search. Position may be written even when the
// result is false, so callers must go by the result.
bool CGuideManager::Nearest(const std::vector<int32_t>& list, float value, float tolerance, int32_t& position)
{
    if (list.empty() || !std::isfinite(value))
        return false;
    // The clamp keeps the rounding within 32 bits, and the 64-bit key keeps the subtractions below
    // from overflowing.
    const int64_t key = RoundHalfAway(std::clamp(value, -2e9f, 2e9f));
    // Finds the first guide strictly above the key, so a guide exactly at the key counts as the
    // lower neighbour.
    const auto above = std::upper_bound(list.begin(), list.end(), key);
    // Distance is measured from the rounded value: with a tolerance of 3, a guide 2 away matches
    // and one 3 away does not. A tolerance of 0 matches nothing.
    const auto within = [&](int32_t at) { return double(tolerance) > double(std::llabs(at - key)); };
    if (above == list.begin()) {
        position = list.front();
        return within(position);
    }
    const int32_t lower = *(above - 1);
    if (above == list.end()) {
        position = lower;
        return within(position);
    }
    const int32_t upper = *above;
    if (within(lower)) {
        // If the upper guide wins here it is no farther than the lower, so it needs no check of
        // its own. For {10, 20} and tolerance 6, key 13 gives 10, while key 15 is a tie and gives
        // 20.
        position = key - lower < upper - key ? lower : upper;
        return true;
    }
    // The lower guide is too far, but the upper may still be near enough.
    position = upper;
    return within(upper);
}

// Each axis is decided alone, so a point can snap in x and keep its own y. Hidden guides do not
// snap.
SAxisSnap CGuideManager::Snap(const gCRPoint& point, float tolerance) const
{
    SAxisSnap out{point};
    if (!m_fSnap || !m_fVisible)
        return out;
    int32_t at = 0;
    if (Nearest(m_aLines[0], point.x, tolerance, at))
        out.pt.x = float(at), out.fX = 1;
    if (Nearest(m_aLines[1], point.y, tolerance, at))
        out.pt.y = float(at), out.fY = 1;
    return out;
}

uint32_t CGuideManager::LineColour() const
{
    // Opacity becomes 0 to 256 and scales the colour's top byte; dropping the low 8 bits first
    // keeps the product within 32 bits. Alpha 255 at opacity 0.5 gives 127, and opacity 1 leaves
    // the alpha as it is.
    const auto alpha = uint32_t(std::clamp(RoundHalfAway(256.0 * m_rOpacity), 0, 256) * (m_nColour >> 8) >> 24);
    return (std::min(alpha, 255u) << 24) | (m_nColour & 0xFFFFFF);
}

void CGuideManager::RenderOverlay(gCPoint origin, double zoom, const gCRect& rc, CImNav& nav, gCPoint start) const
{
    const uint32_t colour = LineColour();
    const auto alpha = int32_t(colour >> 24);
    if (!m_fVisible || alpha == 0)
        return;
    const int32_t width = rc.right - rc.left, height = rc.bottom - rc.top;
    // Start is turned into band coordinates and clamped, so a band wholly past the frame begins at
    // 0 and one wholly under it gets an empty run.
    const int32_t firstColumn = std::clamp(start.x - rc.left, 0, width);
    const int32_t firstRow = std::clamp(start.y - rc.top, 0, height);
    for (int32_t y : m_aLines[1]) {
        // With origin 10 and zoom 2, the guide at 30 falls on widget row 70, which is row 6 of a
        // band whose top is 64.
        const int32_t row = RoundHalfAway(origin.y + y * zoom) - rc.top;
        if (row >= 0 && row < height)
            GridRow::Blend(reinterpret_cast<uint32_t*>(nav.RowAddress(row)) + firstColumn, colour, alpha,
                           width - firstColumn);
    }
    for (int32_t x : m_aLines[0]) {
        const int32_t col = RoundHalfAway(origin.x + x * zoom) - rc.left;
        if (col < 0 || col >= width)
            continue;
        // Goes pixel by pixel because a column is not contiguous in memory, unlike the row blended
        // above.
        for (int32_t row = firstRow; row < height; ++row) {
            auto* pixel = reinterpret_cast<uint32_t*>(nav.RowAddress(row)) + col;
            *pixel = GridRow::BlendPixel(*pixel, colour, alpha);
        }
    }
}

void CGuideManager::RenderTurned(const SCanvasView& view, gCPoint canvasSize, const gCRect& rc, CImNav& nav) const
{
    const uint32_t colour = LineColour();
    const auto alpha = int32_t(colour >> 24);
    if (!m_fVisible || alpha == 0)
        return;
    // Far enough past the canvas to cross any window at any zoom.
    const float far = float(CSymmetryOverlay::kRayLength);
    // Only the two ends are mapped through the view; the straight line between them is then drawn
    // in widget coordinates and limited to the band.
    const auto line = [&](gCRPoint a, gCRPoint b) {
        CSymmetryOverlay::DashedLine(CSymmetryOverlay::CanvasToView(view, canvasSize, a),
                                     CSymmetryOverlay::CanvasToView(view, canvasSize, b), colour, alpha, rc, nav, 0);
    };
    for (int32_t x : m_aLines[0])
        line({float(x), -far}, {float(x), float(canvasSize.y) + far});
    for (int32_t y : m_aLines[1])
        line({-far, float(y)}, {float(canvasSize.x) + far, float(y)});
}
