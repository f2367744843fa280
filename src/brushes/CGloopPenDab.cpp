// The gloop pen's stroke: one gel dab at every generated point, laid into
// the transit coverage in bands of rows on the worker threads.
#include "brushes/BrushGeometry.h"
#include "brushes/BrushMaths.h"
#include "brushes/CGloopPen.h"
#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "brushes/CTransitRow.h"
#include "brushes/GelRow.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "tools/CPaperGrain.h"
#include "tools/CToolBands.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Lays one gel dab for each stroke point: StrokeMain works out size, tilt, direction and amount,
// clips the dab's box to the cell map and hands it to RunBands, which splits the rows into jobs
// for StrokeMainChunk. StrokeStart must come first, as it sets the point from which the first
// segment is measured. The jobs read the dab centre, paper range and blend threshold from the pen
// itself, so these must be set before the bands run and stay unchanged until they finish.
constexpr int32_t kDabbed = 2;
constexpr float kFullAmount = 20000;

} // namespace

int CGloopPen::StrokeStart(CLayerNavs*, gCRect& rect)
{
    // Nothing is painted yet. Both points start at the same place so that the first segment length
    // is measured from here and not from the previous stroke.
    rect = gCRect{};
    m_ptLastDab = m_ptDab = Pos(m_ptSegEnd);
    return kErrNone;
}

// The last point of the stroke gets its dab too.
int CGloopPen::StrokeEnd(CLayerNavs* pNavs, gCRect& rect) { return StrokeMain(pNavs, rect); }

gCRect CGloopPen::DabBox(float r, float sn, float cs, float T) const
{
    // An upright pen (T = 1) gives front = r and back = -r, a square box around a round dab.
    // Tilting shortens the front and stretches the back: with r = 10 and T = 0.25 they are about 3
    // and -20. T must be above zero because of the division by its root.
    const float front = (0.1f + 0.9f * T * T / (1 - 0.7654321f * (1 - T * T))) * r;
    const float back = -r / std::sqrt(T);
    const auto at = [&](float X, float Y) {
        return gCRPoint{m_ptDab.x + X * cs + Y * sn, m_ptDab.y - X * sn + Y * cs};
    };
    const gCRPoint corners[4] = {at(-r, back), at(r, back), at(r, front), at(-r, front)};
    return RoundedRect(BoundsOf(corners));
}

int CGloopPen::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    rect = gCRect{};
    m_ptDab = Pos(m_ptSegEnd);
    m_rSegmentLength = Length(Sub(m_ptDab, m_ptLastDab));
    m_nSegmentKind = kSegMain;
    // Each corner flips the heading by half a turn, which matters only when the direction comes
    // from the path below.
    if (m_ptSegEnd.corner)
        m_fReversed = !m_fReversed;
    CTabletPoint probe = m_ptSegEnd.ToTablet();
    probe.pressure = brushmaths::MeanPressure(*this);
    SThreadData proto;
    proto.pNavs = pNavs;
    proto.rRadius = ToolPixelSize(probe) / 2;
    float T = (m_ptSegStart.tilt + m_ptSegEnd.tilt) / 2;
    // A mean tilt of exactly 0 is taken as upright, not as a pen lying flat.
    if (T == 0)
        T = 1;
    // A pen lying nearly flat would stretch the dab without bound.
    proto.rTilt = T = std::clamp(T, kMinTilt, 1.0f);
    float omega = m_ptSegEnd.rotation;
    // A nearly upright pen has its rotation replaced by the direction of travel, in turns like the
    // pen's own rotation.
    if (T > 0.95f)
        omega = std::atan2(m_ptEndDir.y, m_ptEndDir.x) / kTwoPi + (m_fReversed ? 0.5f : 0.0f);
    // The angle is in turns: a rotation of 0.25 leaves 1.25 turns, so the sine is 1 and the cosine
    // 0.
    proto.rSin = std::sin((1.5f - omega) * kTwoPi);
    proto.rCos = std::cos((1.5f - omega) * kTwoPi);
    proto.rAmount = m_rFlow * kFullAmount;
    // ToolPixelSize never returns less than 3, so thinner dabs are made fainter instead: a size of
    // 1 gets a third of the amount, for example 5000 instead of 15000. It must have run already,
    // since it sets m_rLastPixelSize.
    if (m_rLastPixelSize < 3)
        proto.rAmount *= std::max(0.0f, m_rLastPixelSize) / 3;
    const CPaintCellMap* pMap = CellMapOf(pNavs);
    gCRect box = DabBox(proto.rRadius, proto.rSin, proto.rCos, T);
    // Without a cell map the right and bottom limits are 0, so the box comes out empty and the
    // bands, which dereference the map, are not started.
    box = gCRect{std::max(0, box.left), std::max(0, box.top), std::min(pMap ? pMap->Width() : 0, box.right),
                 std::min(pMap ? pMap->Height() : 0, box.bottom)};
    if (!IsEmptyArea(box)) {
        proto.rect = rect = box;
        // Measured unscaled, in the units of the grain times the strength
        // that the dab compares with its middle.
        MeasurePaper(pNavs, box, 2 * proto.rRadius, 0);
        if (m_pCanvas) {
            // Has to precede the bands, which change the cells in this area.
            if (const int err = m_pCanvas->ProtectArea(pNavs, rect); err != kErrNone)
                return err;
        }
        if (const int err = RunBands(proto); err != kErrNone)
            return err;
    }
    // Also reached when the box is empty, so the stroke length keeps counting while the pen is off
    // the canvas.
    m_rStrokeLength += m_rSegmentLength;
    m_ptLastDab = m_ptDab;
    return kDabbed;
}

int CGloopPen::RunBands(const SThreadData& proto)
{
    const gCRect& rect = proto.rect;
    const auto bands = SplitLightWorkRows(0, rect.bottom - rect.top, rect.right - rect.left, 4, 12);
    const auto prepare = [&proto](SThreadData& job, const CRenderBands::SBand& band) {
        job = proto;
        job.nFirstRow = band.m_nFirst;
        // A band's last row is inclusive but the job's end is exclusive: a band of rows 0 to 11
        // ends at 12. Both count from the top of the rectangle.
        job.nEndRow = band.m_nLast + 1;
        return kErrNone;
    };
    return RunBandJobs(m_aThreadData, bands, prepare, [this](SThreadData& job) { return StrokeMainChunk(job); });
}

int CGloopPen::StrokeMainChunk(const SThreadData& job)
{
    const gCRect& rc = job.rect;
    const int32_t width = rc.right - rc.left;
    if (job.nEndRow <= job.nFirstRow || width <= 0)
        return kErrNone;
    const CPaintCellMap* pMap = CellMapOf(job.pNavs);
    const CPaperGrain grain = CPaperGrain::Of(*job.pNavs, *pMap);
    const int32_t depth = job.pNavs->m_nPaperDepth;
    // The row buffers are local to the call, so bands running at the same time do not share them.
    std::vector<uint32_t> amounts(static_cast<size_t>(width));
    std::vector<uint32_t> grainRow(depth != 0 ? static_cast<size_t>(width) : 0);
    gelrow::SGelRow row;
    row.pLut = m_rGaussLut;
    row.rCentreX = m_ptDab.x;
    row.nLeft = rc.left;
    // Scales distances so that the dab radius becomes 100 units: at radius 25 the factor is 4.
    // Radii below 1 count as 1.
    row.rK = 100 / std::max(1.0f, job.rRadius);
    row.rSin = job.rSin;
    row.rCos = job.rCos;
    row.rTilt = job.rTilt;
    row.rAmount = job.rAmount;
    row.pGrain = depth != 0 ? grainRow.data() : nullptr;
    row.nDepth = depth;
    row.nMid = m_aPaperRange[0] + (m_aPaperRange[1] - m_aPaperRange[0]) / 2;
    const float threshold = std::clamp(m_aStrokeBlendParams[kBlendThreshold], 0.0f, 1.0f);
    const uint32_t mark = uint32_t(RoundToInt(threshold * 65535));
    CTransitRow writer(job.pNavs, m_ToolMutex);
    int err = writer.Begin();
    // These start as an empty range, which stays empty if Begin fails or no row is painted.
    int32_t low = INT32_MAX, high = -1;
    for (int32_t r = job.nFirstRow; r < job.nEndRow && err == kErrNone; ++r) {
        const int32_t y = rc.top + r;
        row.rEy = (m_ptDab.y - float(y)) * row.rK;
        if (depth != 0)
            grain.Row(grain.PositionX(rc.left), grain.PositionY(y), width, grainRow.data());
        gelrow::GelAmounts(row, width, amounts.data());
        int32_t first = 0, last = -1;
        err = writer.Add(amounts.data(), rc.left, rc.right, y, first, last, mark);
        if (last < first)
            continue;
        ReportPaintedRow(y, first, last, low, high);
    }
    // Reported even after an error, so rows painted before it are still counted.
    ReportPaintedRows(low, high);
    return err;
}
