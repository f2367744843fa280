// The ink pen's stroke: the nib's size and working angle per segment, and
// one nib dab per sample rendered into the transit coverage in bands.
#include "brushes/BrushGeometry.h"
#include "brushes/CInkPen.h"
#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "base/gMaths.h"
#include "brushes/BrushShared.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CTransitRow.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "tools/CToolBands.h"
#include <algorithm>
#include <cmath>

namespace {

// Settles the nib for each segment and paints it as a dab of 16-bit coverage at the segment's end.
// The working aspect and angle come first; StrokeMain turns them into a clipped box and the values
// the bands share, and RunBands cuts the box into rows that StrokeMainChunk fills through Coverage
// and a CTransitRow. The bands read the dab centre, the aspect and the nib flags straight from the
// pen, so these must be final before RunBands starts.
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;
constexpr int32_t kDabDone = 2;
constexpr float kFullOpacity = 65535.0f;

float Fraction(float a) { return a - std::floor(a); }
} // namespace

// A weight above 0.75 lifts light pressure toward full, until at weight 1 the pressure no longer
// matters. Below that, pressure 0.5 at size 0.1 gives 0.5 + 0.5 * 149.5 * 0.1, about 8 pixels. The
// size before the floor of 2 stays in m_rUnclampedSize, so StrokeMain must call this before it
// works out the opacity.
float CInkPen::ToolPixelSize(const CTabletPoint& pt)
{
    float p = pt.pressure;
    if (m_rWeight > 0.75f)
        p += (m_rWeight - 0.75f) * 4 * (1 - p);
    m_rUnclampedSize = 0.5f + p * (150.0f - 0.5f) * m_rSize;
    return std::max(2.0f, m_rUnclampedSize);
}

float CInkPen::ToolAdvance(float pixelSize)
{
    return m_fFlatNib ? 1.0f : pixelSize * 0.0625f * m_rWorkAspect + 0.2f;
}

float CInkPen::CalcLockedRotation()
{
    return m_nSymmetryCopy % 2 == 1 ? Fraction(1 - m_rAngle) : m_rAngle;
}

// The nib angle of a sample in turns: the setting turned back by the barrel
// and on by the tilt direction, a quarter turn on, in 0..1.
float CInkPen::InputAngle(const CStrokePoint& pt)
{
    float psi = CalcLockedRotation();
    const float a = InputEffect(kInputRotation, unsigned(kPropAngle));
    if (a > kNotDriven)
        psi -= a > 0 ? pt.rotation * a : pt.rotation * a + 1;
    const float b = InputEffect(kInputTiltDirection, unsigned(kPropAngle));
    if (b > kNotDriven)
        psi += b > 0 ? pt.direction * b : pt.direction * b + 1;
    return Fraction(psi + 0.25f);
}

// A nib that turns fast between segments is smoothed and rounded off.
void CInkPen::CalcInputEffectsBeforeStrokeSegment()
{
    ApplyWheelEffects(m_ptSegEnd.wheel, LastWheel());
    // The aspect restarts from the setting for each segment, or the rounding below would add up
    // along the stroke.
    m_rWorkAspect = m_rAspect;
    float psi = InputAngle(m_ptSegEnd);
    if (m_nSegmentIndex > 0) {
        const float prev = m_rPrevAngle;
        // Go the shorter way round: from 0.95 to 0.05 the target becomes 1.05, and a tenth of the
        // way there is 0.96.
        if (std::fabs(psi - prev) > 0.5f)
            psi += psi < prev ? 1.0f : -1.0f;
        const float o = psi / 10 + 9 * (prev / 10);
        const float rho = 2 * std::fabs(prev - o);
        // The smoothed step is at most 0.05 of a turn, so tau stays at or below 0.4; a step of
        // 0.01 gives 0.08 and takes aspect 0.2 to 0.264.
        const float tau = 4 * (rho > 1 ? 2 - rho : rho);
        m_rWorkAspect += (1 - m_rWorkAspect) * std::min(1.0f, tau);
        psi = Fraction(o);
    }
    m_rWorkAngle = psi;
    m_rPrevAngle = psi;
}

// Strokes that smoothing or taper will rework are drawn without protecting the canvas first.
int CInkPen::ProtectFlag() const { return m_rSmoothing < kReworkMin && m_rTaper < kReworkMin; }

int CInkPen::StrokeStart(CLayerNavs*, gCRect& rect)
{
    rect = gCRect{};
    m_ptDabCentre = m_ptPrevCentre = Pos(m_ptSegEnd);
    m_fKeepSamples = 1;
    m_aKept.RemoveAll();
    return kErrNone;
}

int CInkPen::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    return StrokeMain(pNavs, rect, 0, ProtectFlag());
}

// A click (fewer than 2 kept samples) draws one protected nib and is never
// drawn again at pen-up.
int CInkPen::StrokeEnd(CLayerNavs* pNavs, gCRect& rect)
{
    if (m_nSegmentIndex == 0)
        m_ptDabCentre = m_ptPrevCentre = Pos(m_ptSegEnd);
    if (m_aKept.GetSize() >= 2)
        return StrokeMain(pNavs, rect);
    const int err = StrokeMain(pNavs, rect, 0, 1);
    m_aKept.RemoveAll();
    return err;
}

// Returns kDabDone for a dab, also for one wholly off the map, and kErrNone when there is no cell
// map. A span-only call keeps no sample and moves neither centre nor length; since Coverage
// measures from m_ptDabCentre while the box surrounds m_ptSegEnd, the two must already agree.
int CInkPen::StrokeMain(CLayerNavs* pNavs, gCRect& rect, int fSpanOnly, int fProtect)
{
    rect = gCRect{};
    CPaintCellMap* pMap = CellMapOf(pNavs);
    if (!pMap)
        return kErrNone;
    if (!fSpanOnly) {
        m_ptDabCentre = Pos(m_ptSegEnd);
        m_rSegmentLength = Length(Sub(m_ptDabCentre, m_ptPrevCentre));
        if (m_fKeepSamples && m_aKept.Add(m_ptSegEnd.ToTablet()) != kErrNone)
            return kErrOutOfMemory;
        if (m_ptSegEnd.corner)
            m_fReversed = !m_fReversed;
    }
    CStrokePoint probe = m_ptSegEnd;
    probe.pressure = Clamp01((m_ptSegStart.pressure + m_ptSegEnd.pressure) / 2);
    SThreadData proto;
    proto.pNavs = pNavs;
    proto.rHalfLength = ToolPixelSize(probe.ToTablet()) / 2;
    // A work angle of 0.25, which is what InputAngle makes of an undriven 0, gives 2.5 pi here,
    // then a sine of 0 and a cosine of 1: the nib stands upright.
    proto.rTheta = (1.5f - m_rWorkAngle) * 2 * kPi;
    proto.rSin = std::sin(proto.rTheta - kHalfPi);
    proto.rCos = std::cos(proto.rTheta - kHalfPi);
    // A soft nib under 2 pixels is drawn 2 long and paler instead; an unclamped size of 1 gets
    // half opacity.
    proto.rOpacity = m_fSoftEdge && m_rUnclampedSize < 2 ? m_rUnclampedSize * 0.5f * kFullOpacity : kFullOpacity;
    proto.fSpanOnly = fSpanOnly;
    const float r = proto.rHalfLength;
    // StrokeMainChunk works out the same half-breadth; change both together, or the box may cut
    // the nib off.
    const float b = m_fFlatNib ? std::max(m_rWorkAspect * r, std::min(r, 2.0f)) : std::max(1.0f, m_rWorkAspect * r);
    // The nib's bounding box: half-length r along the nib, b across it.
    const float hx = std::fabs(r * proto.rSin) + std::fabs(b * proto.rCos);
    const float hy = std::fabs(r * proto.rCos) + std::fabs(b * proto.rSin);
    const gCRPoint c = Pos(m_ptSegEnd);
    rect.left = std::max(0, RoundToInt(c.x - hx - 1));
    rect.top = std::max(0, RoundToInt(c.y - hy - 1));
    rect.right = std::min(pMap->Width(), RoundToInt(c.x + hx + 1) + 1);
    rect.bottom = std::min(pMap->Height(), RoundToInt(c.y + hy + 1) + 1);
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        rect = gCRect{};
        return kDabDone;
    }
    if (fProtect && m_pCanvas) {
        if (const int err = m_pCanvas->ProtectArea(pNavs, rect); err != kErrNone)
            return err;
    }
    if (const int err = RunBands(pNavs, rect, proto); err != kErrNone)
        return err;
    if (!fSpanOnly) {
        m_rStrokeLength += m_rSegmentLength;
        m_ptPrevCentre = m_ptDabCentre;
    }
    return kDabDone;
}

int CInkPen::RunBands(CLayerNavs* pNavs, const gCRect& rect, const SThreadData& proto)
{
    // A small dab is one band on the calling thread: waking workers would
    // cost more than they save.
    const auto bands = SplitLightWorkRows(0, rect.bottom - rect.top, rect.right - rect.left, 4, 12);
    const auto prepare = [&](SThreadData& job, const CRenderBands::SBand& band) {
        if (job.aRow.SetSize(rect.right - rect.left) != kErrNone)
            return kErrOutOfMemory;
        job.pNavs = pNavs;
        job.rect = rect;
        job.nFirstRow = band.m_nFirst;
        job.nEndRow = band.m_nLast + 1;
        job.rHalfLength = proto.rHalfLength;
        job.rSin = proto.rSin;
        job.rCos = proto.rCos;
        job.rOpacity = proto.rOpacity;
        job.rTheta = proto.rTheta;
        job.fSpanOnly = proto.fSpanOnly;
        return kErrNone;
    };
    // A band that could not get its tiles fails the dab.
    return RunBandJobs(m_aInkJobs, bands, prepare, [this](SThreadData& job) { return StrokeMainChunk(job); });
}

// The coverage of one row of the dab into the job's row buffer.
void CInkPen::Coverage(SThreadData& job, int32_t y, float a, float b)
{
    uint16_t* row = job.aRow.GetData();
    const float O = job.rOpacity;
    const float dy = float(y) - m_ptDabCentre.y;
    // Pixels closer to the centre than b - 2 are full without the arctangent; for b up to 2 the -1
    // turns this shortcut off, as no squared distance is below it.
    const float inner = b > 2 ? (b - 2) * (b - 2) : -1.0f;
    for (int32_t x = job.rect.left; x < job.rect.right; ++x) {
        const float dx = float(x) - m_ptDabCentre.x;
        float cover = 0;
        if (m_fFlatNib) {
            // Each direction fades over the last pixel: with b 2, a pixel 1.5 off the axis gets
            // 0.5. The hard edge below makes nearly any remainder full.
            float across = Clamp01(b - std::fabs(dx * job.rCos - dy * job.rSin));
            float along = Clamp01(a - std::fabs(dx * job.rSin + dy * job.rCos));
            if (!m_fSoftEdge) {
                across = across < 0.000005f ? 0.0f : 1.0f;
                along = along < 0.000005f ? 0.0f : 1.0f;
            }
            cover = across * O * along;
        } else {
            const float d2 = dx * dx + dy * dy;
            if (d2 > a * a)
                cover = 0;
            else if (d2 < inner)
                cover = O;
            else {
                // With the work angle in 0..1 rTheta lies between pi and 3 pi, so phi is above -2
                // pi and one added turn brings it into 0 to 2 pi.
                float phi = std::atan2(-dx, dy) + job.rTheta - 2 * kPi;
                if (phi < 0)
                    phi += 2 * kPi;
                float s = 0, co = 0;
                LookUpSinCos(phi, s, co);
                const float ac = a * co, bs = b * s;
                const float den = ac * ac + bs * bs;
                // The squared radius of the ellipse in the pixel's direction: with a 10 and b 4 it
                // is 16 at phi 0 and 100 a quarter turn on.
                const float R2 = den > 0 ? (b * b * ac * ac + a * a * bs * bs) / den : a * a;
                float e = d2 > R2 ? -1.0f : std::sqrt(R2) - std::sqrt(d2);
                if (!m_fSoftEdge && e >= 0)
                    e = e < 0.5f ? 0.0f : 1.0f;
                cover = Clamp01(e) * O;
            }
        }
        row[x - job.rect.left] = uint16_t(std::clamp(mixmath::Round(cover), 0, 65535));
    }
}

int CInkPen::StrokeMainChunk(SThreadData& job)
{
    const float a = job.rHalfLength;
    const float b = m_fFlatNib ? std::max(m_rWorkAspect * a, std::min(a, 2.0f)) : std::max(1.0f, m_rWorkAspect * a);
    int32_t low = INT32_MAX, high = -1;
    CTransitRow writer(job.pNavs, m_ToolMutex);
    int err = writer.Begin();
    for (int32_t i = job.nFirstRow; i < job.nEndRow; ++i) {
        const int32_t y = job.rect.top + i;
        Coverage(job, y, a, b);
        int32_t first = 0, last = -1;
        // A failed row is remembered while the others still go on, so the rows that were painted
        // get reported; the caller sees the last error.
        if (const int rc = writer.Write(job.aRow.GetData(), job.rect.left, job.rect.right, y, job.fSpanOnly != 0,
                                        first, last);
            rc != kErrNone)
            err = rc;
        if (last < first)
            continue;
        ReportPaintedRow(y, first, last, low, high);
    }
    ReportPaintedRows(low, high);
    return err;
}
