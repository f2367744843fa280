// The canvas grid: snapping to its lines and drawing them over the view.
#include "guides/CCanvasGridManager.h"
#include "guides/CSymmetryOverlay.h"
#include "base/ErrorCodes.h"
#include "cells/CCanvasViewHost.h"
#include "documents/CDrawingAidSet.h"
#include "guides/GridRow.h"
#include "raster/CImNav.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Half away from zero.
double Nearest(double v)
{
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

double PosMod(double a, double m)
{
    const double r = std::fmod(a, m);
    return r < 0 ? r + m : r;
}

// Keeps the spacing on a grid of 1/65536 so that every position and
// remainder later on stays exact.
double Quantised(double s)
{
    return Nearest(s * 65536.0) / 65536.0;
}

float SnapAxis(float p, int32_t origin, double spacing, float tolerance, int32_t& snapped)
{
    const double i = Nearest((double(p) - origin) / spacing);
    const double line = origin + Nearest(i * spacing);
    if (std::fabs(line - p) <= tolerance) {
        snapped = 1;
        return float(line);
    }
    return p;
}

} // namespace

CCanvasGridManager::CCanvasGridManager(const CDrawingAidSet& set, gCPoint canvasSize, gCPoint divisions)
    : m_fVisible(set.Visible()), m_fSnap(set.Snap()), m_rOpacity(set.Opacity()), m_nColour(set.Colour())
{
    const int32_t sizeType = set.RecordOr<int32_t>(CDrawingAidSet::kGridSizeType, 0);
    const int32_t size = std::clamp(set.RecordOr<int32_t>(CDrawingAidSet::kGridSize, CDrawingAidSet::kDefaultGridSize), 4, 1000);
    if (sizeType == 1 && divisions.x > 0 && divisions.y > 0)
        m_rptSpacing = {float(double(canvasSize.x) / divisions.x), float(double(canvasSize.y) / divisions.y)};
    else
        m_rptSpacing = {float(size), float(size)};
    if (set.RecordOr<int32_t>(CDrawingAidSet::kGridCentred, 0))
        m_ptOrigin = {canvasSize.x / 2, canvasSize.y / 2};
}

SAxisSnap CCanvasGridManager::GridSnap(const gCRPoint& point, float tolerance) const
{
    SAxisSnap out{point};
    if (!Snaps() || !(m_rptSpacing.x > 0) || !(m_rptSpacing.y > 0))
        return out;
    out.pt.x = SnapAxis(point.x, m_ptOrigin.x, m_rptSpacing.x, tolerance, out.fX);
    out.pt.y = SnapAxis(point.y, m_ptOrigin.y, m_rptSpacing.y, tolerance, out.fY);
    return out;
}

std::vector<int32_t> CCanvasGridManager::LineOffsets(double first, int32_t count, double step)
{
    // A position p carries a line when its remainder by the step lies within
    // a pixel of 0 on p's side: p = ceil(k step) for k >= 0 and floor(k step)
    // below. Positions are whole and the step a multiple of 1/65536, so each
    // k step is exact; every candidate is checked by the remainder as well.
    std::vector<int32_t> offsets;
    if (count <= 0 || !(step > 0))
        return offsets;
    offsets.reserve(size_t(count / step) + 2);
    const double last = first + count - 1;
    for (double k = std::floor(first / step) - 1; k * step <= last + 1; ++k) {
        const double p = k >= 0 ? std::ceil(k * step) : std::floor(k * step);
        if (p >= first && p <= last && std::trunc(std::fmod(p, step)) == 0 &&
            (offsets.empty() || offsets.back() != int32_t(p - first)))
            offsets.push_back(int32_t(p - first));
    }
    return offsets;
}

double CCanvasGridManager::DrawingStep(double spacing)
{
    if (spacing >= 5)
        return spacing;
    double step = 5 * spacing;
    while (step < 5)
        step *= 2;
    return step;
}

int32_t CCanvasGridManager::Coverage(double position, double spacing) const
{
    const int32_t factor = std::trunc(std::fmod(position, 10 * spacing)) == 0  ? 200
                           : std::trunc(std::fmod(position, 5 * spacing)) == 0 ? 120
                                                                               : 60;
    return std::clamp(int32_t(Nearest(double(m_rOpacity) * factor)), 0, 255);
}

int CCanvasGridManager::RenderGridOverlay(const SCanvasView& view, const gCRect& rcView, CImNav& nav) const
{
    if (!m_fVisible || m_rOpacity <= 0)
        return kErrNone;
    const double z = view.m_rScale;
    const double sx = Quantised(m_rptSpacing.x * z), sy = Quantised(m_rptSpacing.y * z);
    if (sx <= 0.001 || sy <= 0.001)
        return kErrInvalidObject;
    const double stepX = DrawingStep(sx), stepY = DrawingStep(sy);
    const double ox = Nearest(m_ptOrigin.x * z), oy = Nearest(m_ptOrigin.y * z);
    const int32_t width = rcView.right - rcView.left, height = rcView.bottom - rcView.top;
    // The vertical lines' columns and coverages are the same on every row;
    // their few coverages each get a table.
    struct SColumn {
        int32_t nCol;
        const GridRow::SBlendTable* pTable;
    };
    std::vector<SColumn> columns;
    columns.reserve(size_t(width / stepX) + 2);
    std::vector<std::pair<int32_t, std::unique_ptr<GridRow::SBlendTable>>> tables;
    const auto tableFor = [&](int32_t alpha) {
        for (const auto& [made, table] : tables)
            if (made == alpha)
                return table.get();
        tables.emplace_back(alpha, std::make_unique<GridRow::SBlendTable>());
        GridRow::MakeTable(m_nColour, alpha, *tables.back().second);
        return tables.back().second.get();
    };
    for (double c = std::fmod(stepX - PosMod(rcView.left - ox, stepX), stepX); c < width; c += stepX)
        if (const int32_t alpha = Coverage(c + rcView.left - ox, sx); alpha > 0)
            columns.push_back({int32_t(c), tableFor(alpha)});
    const std::vector<int32_t> lineRows = LineOffsets(rcView.top - oy, height, stepY);
    auto nextLine = lineRows.begin();
    // Far apart, every line's pixel is a cache line of its own, which the
    // processor does not foresee from one row to the next: they are asked
    // for a few rows ahead.
    const bool sparse = stepX >= kSparseStep;
    for (int32_t row = 0; row < height; ++row) {
        auto* pixels = reinterpret_cast<uint32_t*>(nav.RowAddress(row));
        if (nextLine != lineRows.end() && *nextLine == row) {
            GridRow::Blend(pixels, m_nColour, Coverage(rcView.top + row - oy, sy), width);
            ++nextLine;
        }
        if (sparse && row + kRowsAhead < height) {
            const auto* ahead = reinterpret_cast<const uint32_t*>(nav.RowAddress(row + kRowsAhead));
            for (const SColumn& column : columns)
                __builtin_prefetch(ahead + column.nCol, 1);
        }
        for (const SColumn& column : columns)
            pixels[column.nCol] = GridRow::BlendByTable(pixels[column.nCol], *column.pTable);
    }
    return kErrNone;
}

int CCanvasGridManager::RenderTurned(const SCanvasView& view, gCPoint canvasSize, const gCRect& rc, CImNav& nav) const
{
    if (!m_fVisible || m_rOpacity <= 0)
        return kErrNone;
    const double z = view.m_rScale;
    const double spacing[2] = {Quantised(m_rptSpacing.x * z), Quantised(m_rptSpacing.y * z)};
    if (spacing[0] <= 0.001 || spacing[1] <= 0.001)
        return kErrInvalidObject;
    const double origin[2] = {double(m_ptOrigin.x), double(m_ptOrigin.y)};
    const double side[2] = {double(canvasSize.x), double(canvasSize.y)};
    for (int axis = 0; axis < 2; ++axis) {
        // Lines in canvas pixels, from the first at or right of the canvas's edge.
        const double step = DrawingStep(spacing[axis]) / z;
        for (double at = origin[axis] - std::floor(origin[axis] / step) * step; at <= side[axis]; at += step) {
            const int32_t alpha = Coverage(std::fabs(at - origin[axis]) * z, spacing[axis]);
            const gCRPoint a = axis == 0 ? gCRPoint{float(at), 0} : gCRPoint{0, float(at)};
            const gCRPoint b = axis == 0 ? gCRPoint{float(at), float(side[1])} : gCRPoint{float(side[0]), float(at)};
            CSymmetryOverlay::DashedLine(CSymmetryOverlay::CanvasToView(view, canvasSize, a),
                                         CSymmetryOverlay::CanvasToView(view, canvasSize, b), m_nColour, alpha, rc,
                                         nav, 0);
        }
    }
    return kErrNone;
}
