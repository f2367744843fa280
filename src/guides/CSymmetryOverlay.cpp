// The paint symmetry's axes drawn over the view.
#include "guides/CSymmetryOverlay.h"
#include "cells/CCanvasViewHost.h"
#include "documents/CPaintSymmetryManager.h"
#include "guides/GridRow.h"
#include "raster/CImNav.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double kTurn = 6.2831855;

// Clips the segment p + t d, t in [t0, t1], to the rectangle (Liang-Barsky).
bool Clip(double px, double py, double dx, double dy, const gCRect& rc, double& t0, double& t1)
{
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {px - rc.left, rc.right - 1 - px, py - rc.top, rc.bottom - 1 - py};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    return t0 <= t1;
}

} // namespace

gCRPoint CSymmetryOverlay::CanvasToView(const SCanvasView& view, gCPoint canvasSize, gCRPoint point)
{
    double x = view.m_fFlipH ? canvasSize.x - point.x : point.x;
    double y = view.m_fFlipV ? canvasSize.y - point.y : point.y;
    x *= view.m_rScale;
    y *= view.m_rScale;
    const gCRect& r = view.m_rcCanvas;
    const double cx = double((r.left + r.right) / 2 - r.left), cy = double((r.top + r.bottom) / 2 - r.top);
    const double c = std::cos(kTurn * view.m_rRotation), s = std::sin(kTurn * view.m_rRotation);
    const double dx = x - cx, dy = y - cy;
    return {float(c * dx - s * dy + cx + r.left), float(s * dx + c * dy + cy + r.top)};
}

void CSymmetryOverlay::DashedLine(gCRPoint a, gCRPoint b, uint32_t colour, int32_t alpha, const gCRect& rc,
                                  CImNav& nav, int32_t dash)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0))
        return;
    const double ux = dx / length, uy = dy / length;
    double t0 = 0, t1 = length;
    if (!Clip(a.x, a.y, ux, uy, rc, t0, t1))
        return;
    // From the whole step before the clipped start to the one after its end:
    // a line that only just reaches the band's edge still marks it there.
    for (double t = std::floor(t0), end = std::ceil(t1); t <= end; t += 1) {
        const auto x = int32_t(std::floor(a.x + ux * t)), y = int32_t(std::floor(a.y + uy * t));
        if (x < rc.left || x >= rc.right || y < rc.top || y >= rc.bottom)
            continue;
        // Dashes of the axis colour and black, seen on light and dark paint.
        const bool dark = dash > 0 && (int64_t(t) / dash) % 2 == 1;
        auto* pixel = reinterpret_cast<uint32_t*>(nav.RowAddress(y - rc.top)) + (x - rc.left);
        *pixel = GridRow::BlendPixel(*pixel, dark ? 0xFF000000u : colour, alpha);
    }
}

void CSymmetryOverlay::Render(const CPaintSymmetryManager& symmetry, const SCanvasView& view, gCPoint canvasSize,
                              const gCRect& rc, CImNav& nav)
{
    if (!symmetry.On())
        return;
    const CPaintSymmetryManager::SRig rig = symmetry.Rig();
    const gCRPoint c = CanvasToView(view, canvasSize, rig.ptCentre);
    const double turn = double(rig.rAngle) - view.m_rRotation;
    const auto alpha = std::clamp(int32_t(std::floor(symmetry.Opacity() * 255.0 + 0.5)), 0, 255);
    const int32_t n = std::max(rig.nCount, 1);
    const auto ray = [&](double a, double from, double to) {
        const double sx = std::sin(a), cy = std::cos(a);
        DashedLine({float(c.x + from * sx), float(c.y + from * cy)}, {float(c.x + to * sx), float(c.y + to * cy)},
                   symmetry.Colour(), alpha, rc, nav);
    };
    for (int32_t k = 0; k < n; ++k)
        ray(std::fmod((double(k) / n + turn) * kTurn, kTurn), 0, kRayLength);
    // Two segments: a short crossing mark shows where the centre is.
    if (n == 2)
        ray(std::fmod((turn + 0.25) * kTurn, kTurn), -31, 31);
}
