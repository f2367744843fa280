// The airbrush's stroke: the spray size, flow and tilt per point, the soft
// spray laid into the transit coverage in bands, and the spatter droplets.
#include "brushes/BrushGeometry.h"
#include "brushes/CAirBrushNew.h"
#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "base/gMaths.h"
#include "brushes/AirBrushMaths.h"
#include "brushes/BrushShared.h"
#include "brushes/CTransitRow.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "framework/CTabletServices.h"
#include "tools/CToolBands.h"
#include "tools/StrokeMaths.h"
#include <algorithm>
#include <cmath>

namespace {

// Turns each stroke point into one spray laid over the stroke's coverage.
// CalcInputEffectsBeforeStrokeSegment sets the hardness and spatter that the tables, Density and
// the droplets read. StrokeMain works out radius, heading, flow and tilt once in a SThreadData,
// which RunBands copies into every band job. The jobs share the canvas, so StrokeMainChunk reports
// changes under m_ToolMutex; the droplets come afterwards from the calling thread. StrokeMain last
// moves m_ptLastSpray and the stroke length on, which the next point's segment length and taper
// build on.
constexpr int32_t kSprayed = 2;
constexpr float kMinSpatter = 1.0f / 255;
// Its square is 39999, which is kRim: a cell one radius from the pen lands on the last entry of
// the falloff table.
constexpr float kScale = 199.9975f;
constexpr int32_t kRim = CAirBrushNew::kGaussEntries - 1;
// The clone brush shows its transit in the source's colours: its segments
// and changed row ranges reach this many cells further.
constexpr int32_t kCloneMargin = 4;

// (sin, cos) of the turn fraction u through the shared table.
void TableSinCos(float u, float& s, float& c)
{
    const float f = u * 7999;
    // Stopping two short of the table size keeps entry i + 1 valid. A turn of 0.5 gives f =
    // 3999.5, halfway between entries 3999 and 4000.
    const int32_t i = std::clamp(int32_t(f), 0, kSinCosLutSize - 2);
    const float t = f - float(i);
    s = g_SinCosLut[i][0] + (g_SinCosLut[i + 1][0] - g_SinCosLut[i][0]) * t;
    c = g_SinCosLut[i][1] + (g_SinCosLut[i + 1][1] - g_SinCosLut[i][1]) * t;
}

// The droplet image bilinearly at a 16.16 fixed-point position, 0 outside.
uint32_t SampleDroplet(const CAirBrushNew::Droplet& image, int32_t fx, int32_t fy)
{
    constexpr int32_t n = CAirBrushNew::kDropletSide;
    const int32_t x = fx >> 16, y = fy >> 16;
    if (x < 0 || y < 0 || x >= n || y >= n)
        return 0;
    const int64_t tx = fx & 0xFFFF, ty = fy & 0xFFFF;
    const auto at = [&](int32_t cx, int32_t cy) { return int64_t(cx < n && cy < n ? image[size_t(cy * n + cx)] : 0); };
    const int64_t top = at(x, y) * (65536 - tx) + at(x + 1, y) * tx;
    const int64_t bottom = at(x, y + 1) * (65536 - tx) + at(x + 1, y + 1) * tx;
    // The two weights of each axis add up to 65536, so the sum carries a factor of 2^32 that the
    // shift removes. The products need 64 bits.
    return uint32_t((top * (65536 - ty) + bottom * ty) >> 32);
}

// The range first..last (empty when last < first) joined with lo..hi.
void WidenRange(int32_t& first, int32_t& last, int32_t lo, int32_t hi)
{
    // Emptiness has to be noted before first is overwritten, since last is chosen by the same
    // test.
    const bool fEmpty = last < first;
    first = fEmpty ? lo : std::min(first, lo);
    last = fEmpty ? hi : std::max(last, hi);
}

// Tells the canvas the columns that changed on a row.
void MarkRow(CCanvas* pCanvas, int32_t y, int32_t first, int32_t last)
{
    if (!pCanvas || last < first)
        return;
    pCanvas->SetStartEndColumn(y, first, last);
    pCanvas->AddMinMaxX(first, last);
}

} // namespace

float CAirBrushNew::ToolPixelSize(const CTabletPoint& pt)
{
    float f = 1;
    if (m_rTaper > 0.001f) {
        // q is the share of the fade already travelled: taper 0.5 at size 0.5 fades out over 0.515
        // x 0.5 x 4000 = 1030 units of stroke length. Past that the size is 0 and StrokeMain lays
        // nothing.
        const float q = m_rStrokeLength / ((m_rTaper + 0.015f) * m_rSize * 4000);
        // Size 0 with no length yet gives 0 / 0; the comparison is false for NaN, so the factor
        // stays 1.
        f = q > 0 ? 1 - std::min(q, 1.0f) : 1.0f;
        if (f == 0)
            return 0;
    }
    f = brushshared::PressureEffect(f, pt.pressure, InputEffect(kInputPressure, kPropSize));
    m_rSpraySize = SizeLowLimit() + (SizeHighLimit() - SizeLowLimit()) * f * m_rSize;
    // The spray is never laid narrower than 3, but m_rSpraySize keeps the true size so that Flow
    // can thin the paint instead.
    return std::max(3.0f, m_rSpraySize);
}

float CAirBrushNew::ToolAdvance(float pixelSize)
{
    // Spacing grows with size, and hardness without spatter pulls it back towards 1: for pixel
    // size 64, r is 5, half hardness gives 3 and full hardness 1.
    const float r = 1 + pixelSize * 0.0625f;
    return r + (1 - r) * (1 - m_rSegSpatter) * m_rSegHardness;
}

// Settings driven by a script are not clamped: they are here, at use.
void CAirBrushNew::CalcInputEffectsBeforeStrokeSegment()
{
    const float p = m_ptSegEnd.pressure;
    m_rSegHardness = Clamp01(
        brushshared::PressureEffect(m_rHardness, p, InputEffect(kInputPressure, unsigned(kPropHardness))));
    m_rSegSpatter =
        Clamp01(brushshared::PressureEffect(m_rSpatter, p, InputEffect(kInputPressure, unsigned(kPropSpatter))));
    if (m_rSegSpatter < kMinSpatter)
        m_rSegSpatter = 0;
}

int CAirBrushNew::StrokeStart(CLayerNavs*, gCRect& rect)
{
    rect = gCRect{};
    // No paint is laid at the start; both points are set here so that the first StrokeMain
    // measures its length from the pen-down position.
    m_ptLastSpray = m_ptSpray = Pos(m_ptSegEnd);
    return kErrNone;
}

int CAirBrushNew::StrokeEnd(CLayerNavs* pNavs, gCRect& rect) { return StrokeMain(pNavs, rect); }

float CAirBrushNew::Flow(float pa) const
{
    const float a = InputEffect(kInputPressure, kPropWeight);
    float o = 1;
    if (a != 0) {
        o = a <= kNotDriven ? 1.0f : a > 0 ? pa * a : 1 + pa * a;
    } else {
        const float L = CTabletServices::m_rLocalWeight;
        const float G = std::clamp(CTabletServices::m_rGlobalWeight, 0.001f, 1.0f);
        const float w = airmaths::Bias(L, G);
        // The two pieces meet at w = 0.5, where both give 0.65; the result runs from 0.05 at w = 0
        // to 1 at w = 1.
        o = w < 0.5f ? 1.2f * w + 0.05f : std::min(1.0f, 0.65f + 0.35f * (2 * w - 1));
    }
    // Squaring makes light strokes much thinner: 0.65 gives about 27885. The cap is reached just
    // below o = 1.
    float F = std::min(65535.0f, o * o * 66000);
    // Makes up for the minimum width of 3 in ToolPixelSize: a true size of 1.5 gets half the flow.
    // ToolPixelSize must therefore have run for this point first.
    if (m_rSpraySize < 3)
        F *= std::max(0.0f, m_rSpraySize) / 3;
    return F;
}

// 1 is a round spray; smaller stretches it behind the pen. Never below
// kMinTilt, so the footprint stays bounded.
float CAirBrushNew::TiltFactor(float tilt) const
{
    const float a = InputEffect(kInputTilt, unsigned(kPropTiltLimit));
    float t = tilt;
    if (a > kNotDriven) {
        const float x = tilt * a;
        t = a > 0 ? x : 1 + x;
        // Keeps a negative effect from flattening the spray entirely: amount -1 at tilt 1 gives
        // 0.3, at tilt 0 it gives 1.
        if (a < 0)
            t = 0.7f * t + 0.3f;
    }
    // The limit setting caps the factor from above, so a higher setting forces more stretch: 0.8
    // allows 0.5 at most.
    return std::clamp(std::min(t, 1 - m_rTiltLimit / 1.6f), kMinTilt, 1.0f);
}

gCRect CAirBrushNew::Footprint(float R, float sn, float cs, float T) const
{
    // Reach ahead of and behind the pen. At T = 1 both equal R and the box is a square; at T = 0.5
    // the front shrinks to about 0.63 R while the back grows to about 1.41 R. The back matches the
    // distance at which u * u * T reaches the rim in StrokeMainChunk.
    const float E = (0.9f * T * T / (1 - 0.7654321f * (1 - T * T)) + 0.1f) * R;
    const float back = -R / std::sqrt(T);
    const auto at = [&](float X, float Y) {
        return gCRPoint{m_ptSpray.x + cs * X + sn * Y, m_ptSpray.y + cs * Y - sn * X};
    };
    const gCRPoint corners[4] = {at(-R, back), at(R, back), at(R, E), at(-R, E)};
    return RoundedRect(BoundsOf(corners));
}

int CAirBrushNew::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    rect = gCRect{};
    // The bands read the shared tables without a lock, so they have to be complete before RunBands
    // starts.
    BuildLUT();
    m_ptSpray = Pos(m_ptSegEnd);
    m_rSegmentLength = Length(Sub(m_ptSpray, m_ptLastSpray));
    m_nSegmentKind = kSegMain;
    const float pa = std::max(0.0f, (m_ptSegStart.pressure + m_ptSegEnd.pressure) / 2);
    const float ta = (m_ptSegStart.tilt + m_ptSegEnd.tilt) / 2;
    CTabletPoint probe = m_ptSegEnd.ToTablet();
    probe.pressure = Clamp01(pa);
    SThreadData proto;
    proto.pNavs = pNavs;
    proto.rRadius = ToolPixelSize(probe) / 2;
    // Each corner flips the heading by half a turn for as long as the direction comes from the
    // path below.
    if (m_ptSegEnd.corner)
        m_fReversed = !m_fReversed;
    float h = m_ptSegEnd.direction;
    // With the factor this close to 1 the pen's own direction is replaced by the stroke's, as a
    // fraction of a turn.
    if (ta > 0.95f)
        h = std::atan2(m_ptEndDir.y, m_ptEndDir.x) / kTwoPi + (m_fReversed ? 0.5f : 0.0f);
    proto.rSin = std::sin((1.5f - h) * kTwoPi);
    proto.rCos = std::cos((1.5f - h) * kTwoPi);
    proto.rFlow = Flow(pa);
    proto.rTilt = TiltFactor(ta);
    const CPaintCellMap* pMap = CellMapOf(pNavs);
    gCRect box = Footprint(proto.rRadius, proto.rSin, proto.rCos, proto.rTilt);
    if (Type() == kTypeClone)
        box = gCRect{box.left - kCloneMargin, box.top - kCloneMargin, box.right + kCloneMargin,
                     box.bottom + kCloneMargin};
    // Clipped after the clone margin is added, so the range stays on the map. Without a map the
    // box is empty and nothing is painted.
    box.left = std::max(0, box.left);
    box.top = std::max(0, box.top);
    box.right = std::min(pMap ? pMap->Width() : 0, box.right);
    box.bottom = std::min(pMap ? pMap->Height() : 0, box.bottom);
    if (proto.rRadius > 0 && box.right > box.left && box.bottom > box.top) {
        proto.rect = rect = box;
        if (m_pCanvas) {
            // The area is protected before the first cell changes. An error here or from the bands
            // returns before the stroke length and last point advance.
            if (const int err = m_pCanvas->ProtectArea(pNavs, rect); err != kErrNone)
                return err;
        }
        if (const int err = RunBands(proto); err != kErrNone)
            return err;
        if (m_rSegSpatter > 0)
            StrokeSpatterChunk(proto);
    }
    // Advances even when the box was empty. It comes after ToolPixelSize, so the taper of a point
    // uses the length up to the point before it.
    m_rStrokeLength += m_rSegmentLength;
    m_ptLastSpray = m_ptSpray;
    return kSprayed;
}

int CAirBrushNew::RunBands(const SThreadData& proto)
{
    const gCRect& rect = proto.rect;
    const auto bands = SplitWorkRows(0, rect.bottom - rect.top, rect.right - rect.left, 4, 12);
    // Each job keeps its row buffer from dab to dab.
    const auto prepare = [&](SThreadData& job, const CRenderBands::SBand& band) {
        // Moved out first because the assignment from proto would replace the buffer with proto's
        // empty one.
        gCArray<uint32_t> row = std::move(job.aRow);
        job = proto;
        job.aRow = std::move(row);
        if (job.aRow.SetSize(rect.right - rect.left) != kErrNone)
            return kErrOutOfMemory;
        job.nFirstRow = band.m_nFirst;
        job.nEndRow = band.m_nLast + 1;
        return kErrNone;
    };
    return RunBandJobs(m_aThreadData, bands, prepare, [this](SThreadData& job) { return StrokeMainChunk(job); });
}

// The soft spray's density at along-tilt u and squared distance index i.
float CAirBrushNew::Density(float u, int32_t i, float T) const
{
    const float w = u / 399.995f;
    // At T = 1 this is 0.5 everywhere, a round spray. At T = 0.5 it is 0.125 + 0.75 w, which rises
    // behind the pen and reaches 0 ahead of it at w = -1/6, a third of the radius, where the spray
    // ends.
    const float b = (0.5f - w) * T * T + w;
    if (!(b > 0))
        return 0;
    // Taking off the table's lowest value brings the density to 0 at the rim instead of leaving a
    // faint edge.
    const float g = AirGauss()[size_t(i)] - AirGaussZeroPoint();
    float d = airmaths::Bias(g, std::min(1.0f, b));
    const float P = m_rSegHardness;
    if (P >= 1)
        return d >= 0.5f ? 1.0f : 0.0f;
    if (P > 0) {
        // The factor 0.495 keeps the Gain shape above 0 as hardness nears 1; full hardness has
        // taken the threshold above.
        const float h = 0.495f * P;
        d = airmaths::Gain(airmaths::Bias(d, 0.5f + h), 0.5f - h);
    }
    return d;
}

int CAirBrushNew::StrokeMainChunk(SThreadData& job)
{
    if (m_rSegSpatter >= 1 || job.nEndRow <= job.nFirstRow)
        return kErrNone;
    const gCRect& rc = job.rect;
    const float k = kScale / job.rRadius;
    const float cx = m_ptSpray.x - float(rc.left), cy = m_ptSpray.y - float(rc.top);
    uint32_t* row = job.aRow.GetData();
    CTransitRow writer(job.pNavs, m_ToolMutex);
    int err = writer.Begin();
    const bool fClone = Type() == kTypeClone;
    // For a hard or small clone brush the whole falloff counts as changed, including cells whose
    // coverage did not grow.
    const bool fWholeFalloff = fClone && (m_rHardness > 0.9f || (m_rHardness > 0.5f && m_rSize < 0.2f));
    int32_t low = INT32_MAX, high = -1;
    for (int32_t r = job.nFirstRow; r < job.nEndRow; ++r) {
        const float dy = (cy - float(r)) * k;
        int32_t fallFirst = INT32_MAX, fallLast = -1;
        for (int32_t c = 0; c < rc.right - rc.left; ++c) {
            const float dx = (cx - float(c)) * k;
            const float u = dx * job.rSin + dy * job.rCos, v = dx * job.rCos - dy * job.rSin;
            const float idx = u * u * job.rTilt + v * v;
            // The test comes before rounding, so i is at most kRim + 1 and that value means
            // outside; Density is called only for valid table entries.
            const int32_t i = idx < float(kRim) + 0.5f ? RoundToInt(idx) : kRim + 1;
            row[c] = i > kRim ? 0u : uint32_t(std::lround(Density(u, i, job.rTilt) * job.rFlow));
            if (fWholeFalloff && i <= kRim)
                fallFirst = std::min(fallFirst, c), fallLast = c;
        }
        int32_t first = 0, last = -1;
        // A failed row sets err, but the rows after it are still laid and reported.
        if (const int rcw = writer.Add(row, rc.left, rc.right, rc.top + r, first, last); rcw != kErrNone)
            err = rcw;
        if (fallLast >= 0)
            WidenRange(first, last, rc.left + fallFirst, rc.left + fallLast);
        if (fClone && last >= first)
            first = std::max(rc.left, first - kCloneMargin), last = std::min(rc.right - 1, last + kCloneMargin);
        if (last < first)
            continue;
        low = std::min(low, rc.top + r);
        high = rc.top + r;
        CMutexLock lock(m_ToolMutex);
        MarkRow(m_pCanvas, rc.top + r, first, last);
    }
    if (high >= low && m_pCanvas) {
        CMutexLock lock(m_ToolMutex);
        m_pCanvas->SetStartEndRow(low, high);
    }
    return err;
}

int CAirBrushNew::StrokeSpatterChunk(const SThreadData& job)
{
    const float R = job.rRadius;
    // Droplets have radius 1 up to R = 30 and grow with the spray beyond that, so the number of
    // tries is R squared up to 900 and stays there.
    const float pr = std::max(1.0f, R / 30);
    const int64_t N = std::llround(double(R) * double(R) / (double(pr) * double(pr)));
    const float k = 199 / R, Rin = R - pr, T = job.rTilt;
    for (int64_t i = 0; i < N; ++i) {
        const int32_t image = std::min(kDroplets - 1, RoundToInt(7 * Draw(m_aRandom)));
        // The square root spreads the tries evenly over the disc's area: a draw of 0.25 lands at
        // half of Rin. The order of draws matters, since every later droplet depends on it.
        const float rr = std::sqrt(Draw(m_aRandom)) * Rin;
        float s = 0, c = 0;
        TableSinCos(Draw(m_aRandom), s, c);
        const float dx = rr * s, dy = rr * c;
        const float u = (job.rCos * dy + job.rSin * dx) * k, v = (dx * job.rCos - dy * job.rSin) * k;
        // dx and dy point from the pen to the droplet, the reverse of StrokeMainChunk, so u has
        // the opposite sign here to stretch the same way.
        const float bb = (0.5f + u / 398) * T * T - u / 398;
        const float q = (u * u * T + v * v) / 39601;
        // A bias towards 0 of a near-0 shape would divide by 0.
        const float shape = std::max(1e-6f, 1 - std::max(bb, 0.0f));
        const float q2 = std::sqrt(39601 * std::max(0.0f, airmaths::Bias(q, shape)));
        const int32_t at = std::min(kSpatterEntries - 1, RoundToInt(q2));
        // The table value is the chance of keeping a droplet at that distance, so droplets thin
        // out towards the rim.
        if (Draw(m_aRandom) <= SpatterLut()[size_t(at)])
            AddDroplet(job, image, m_ptSpray.x + dx, m_ptSpray.y + dy, pr);
    }
    return kErrNone;
}

void CAirBrushNew::AddDroplet(const SThreadData& job, int32_t image, float X, float Y, float pr)
{
    const CPaintCellMap* pMap = CellMapOf(job.pNavs);
    const int32_t n = RoundToInt(pr + 1) - RoundToInt(-1 - pr), half = n >> 1;
    gCRect box;
    box.left = std::max(0, RoundToInt(X) - half);
    box.top = std::max(0, RoundToInt(Y) - half);
    box.right = std::min(pMap->Width(), RoundToInt(X) - half + n);
    box.bottom = std::min(pMap->Height(), RoundToInt(Y) - half + n);
    const gCRect& seg = job.rect;
    // A droplet reaching past the segment's rectangle is dropped whole, which keeps painting
    // inside the protected area. Its angle has not been drawn yet, so a dropped droplet uses one
    // draw fewer.
    if (box.right <= box.left || box.bottom <= box.top || box.left < seg.left || box.top < seg.top ||
        box.right > seg.right || box.bottom > seg.bottom)
        return;
    float sp = 0, cp = 0;
    TableSinCos(Draw(m_aRandom), sp, cp);
    // Half the image side in 16.16 form, 8.5: positions from -1 to 1 map to 0 to 17 before
    // rotation.
    const float C = float(kDropletSide - 1) / 2 * 65536;
    const Droplet& drop = Particles()[size_t(image)];
    const bool fHard = m_rSegHardness >= 1;
    std::vector<uint32_t> row(size_t(box.right - box.left));
    CTransitRow writer(job.pNavs, m_ToolMutex);
    if (writer.Begin() != kErrNone)
        return;
    int32_t low = INT32_MAX, high = -1;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        const float ry = (float(y) - Y) / pr;
        for (int32_t x = box.left; x < box.right; ++x) {
            const float rx = (float(x) - X) / pr;
            uint32_t value = 0;
            if (rx * rx + ry * ry < 1)
                value = SampleDroplet(drop, RoundToInt(cp * C * rx + C - sp * C * ry),
                                      RoundToInt(sp * C * rx + C + cp * C * ry));
            // Sampled values stay below 65536, so bit 15 alone separates the upper half; full
            // hardness makes each cell all or nothing.
            if (fHard)
                value = (value & 0x8000u) ? 65536u : 0u;
            row[size_t(x - box.left)] = std::min(65536u, uint32_t(std::lround(float(value) * job.rFlow / 65535)));
        }
        int32_t first = 0, last = -1;
        writer.Add(row.data(), box.left, box.right, y, first, last);
        if (last < first)
            continue;
        low = std::min(low, y);
        high = y;
        MarkRow(m_pCanvas, y, first, last);
    }
    if (high >= low && m_pCanvas)
        m_pCanvas->SetStartEndRow(low, high);
}
