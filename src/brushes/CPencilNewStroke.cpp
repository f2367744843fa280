// The pencil's stroke: segment values, sizes, the tilt-shading segments of
// the shaded pencil and the stamps of the precise pencil.
#include "brushes/BrushGeometry.h"
#include "brushes/BrushShared.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CPencilNew.h"
#include "brushes/CTransitRow.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include <algorithm>
#include <cmath>

namespace {

// StampPrecise returns this after a full stamp and also when the stamp misses the map; kErrNone
// from it means there was no cell map.
constexpr int kStampDone = 2;
constexpr float kShadeTilt = 0.1f;
constexpr float kUprightTilt = 0.95f;

} // namespace

void CPencilNew::CalcInputEffectsBeforeStrokeSegment()
{
    const float x = Clamp01((m_ptSegStart.pressure + m_ptSegEnd.pressure) / 2);
    m_rSegSoftness =
        Clamp01(brushshared::PressureEffect(m_rSoftness, x, InputEffect(kInputPressure, unsigned(kPropSoftness))));
    m_rSegTilt = m_rTilt;
    const float a = InputEffect(kInputTilt, unsigned(kPropTilt));
    if (a > kNotDriven) {
        // The effect is full while the mean tilt is at most 0.5 and gone at 1. Tilts of 0.8 and
        // 0.8 give t = 0.6 and y = 0.4, so m_rTilt 0.5 with a = 1 becomes 0.5 + 0.5 * 0.4 = 0.7.
        // The sign of a is dropped.
        const float t = m_ptSegStart.tilt + m_ptSegEnd.tilt - 1;
        const float y = t > 0 ? 1 - std::min(t, 1.0f) : 1.0f;
        m_rSegTilt = m_rTilt + (1 - m_rTilt) * std::fabs(a) * y;
    }
}

float CPencilNew::ToolPixelSize(const CTabletPoint& pt)
{
    const float s = brushshared::PressureEffect(m_rSize, pt.pressure, InputEffect(kInputPressure, unsigned(kPropSize)));
    const float low = SizeLowLimit(), high = SizeHighLimit();
    if (!m_fPrecise)
        return 3 * (low + (high - low) * std::max(s, 0.1f) + 0.3f * pt.pressure);
    // Stored before the clamp to 3, because StampPrecise reads it to fade lines thinner than the
    // smallest disc. The path above leaves it alone.
    m_rPixelSize = low + (high - low) * s;
    return std::max(3.0f, m_rPixelSize);
}

float CPencilNew::ToolAdvance(float pixelSize)
{
    return m_fPrecise ? 1.0f : std::max(1.0f, pixelSize / 12 + 0.333f);
}

void CPencilNew::LoadToolHead()
{
    CToolBase::LoadToolHead();
    m_Colour = CurrentColour();
    m_nMetal = uint32_t(mixmath::Round(255 * CurrentMetallicity()));
}

// Reads m_rSegTilt, so CalcInputEffectsBeforeStrokeSegment must have run for this segment. The
// upright test looks at the end point alone.
bool CPencilNew::StartsShading() const { return m_rSegTilt > kShadeTilt && m_ptSegEnd.tilt < kUprightTilt; }

// Runs one base-class segment with reversal and corner cleared, then puts the two perpendiculars
// back, after an error too, so that changes the base call makes to them do not reach the next
// segment.
template <class F> int CPencilNew::ShadingSegment(F segment)
{
    m_fReversed = 0;
    m_ptSegEnd.corner = 0;
    const gCRPoint endPerp = m_ptEndPerp, startPerp = m_ptStartPerp;
    const int err = segment();
    m_ptEndPerp = endPerp;
    m_ptStartPerp = startPerp;
    return err;
}

// An upright pen never starts tilt shading; once started it lasts the stroke.
int CPencilNew::StrokeStart(CLayerNavs* pNavs, gCRect& rect)
{
    m_ptLastPos = Pos(m_ptSegEnd);
    m_aKept.RemoveAll();
    m_fRepaint = 0;
    m_fShading = 0;
    // The precise pencil lays nothing here; its stamps come through the four-argument StrokeMain.
    // They still need the resets above, as they measure from m_ptLastPos and add to m_aKept.
    if (m_fPrecise) {
        rect = gCRect{};
        return kErrNone;
    }
    if (!StartsShading())
        return CToolBase::StrokeStart(pNavs, rect);
    m_fShading = 1;
    return ShadingSegment([&] { return CToolBase::StrokeStart(pNavs, rect); });
}

int CPencilNew::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    if (m_fPrecise || !(m_fShading || StartsShading()))
        return CToolBase::StrokeMain(pNavs, rect);
    // A stroke that began upright can still switch to shading at a later segment; from then on the
    // flag short-circuits the tilt test.
    m_fShading = 1;
    return ShadingSegment([&] { return CToolBase::StrokeMain(pNavs, rect); });
}

int CPencilNew::StrokeEnd(CLayerNavs* pNavs, gCRect& rect)
{
    if (m_fPrecise)
        return StrokeMain(pNavs, rect);
    if (!(m_fShading || StartsShading()))
        return CToolBase::StrokeEnd(pNavs, rect);
    m_fShading = 1;
    return ShadingSegment([&] { return CToolBase::StrokeEnd(pNavs, rect); });
}

int CPencilNew::StrokeMain(CLayerNavs* pNavs, gCRect& rect, int fAreaOnly, int fProtect)
{
    if (!m_fPrecise)
        return CToolBase::StrokeMain(pNavs, rect, fAreaOnly, fProtect);
    m_fInvalidateOnly = fAreaOnly;
    const int err = StampPrecise(pNavs, rect, fAreaOnly, fProtect);
    m_fInvalidateOnly = 0;
    return err;
}

int CPencilNew::RenderSegment(CLayerNavs* pNavs, gCRect& rect)
{
    if (!m_fPrecise)
        return CToolBase::RenderSegment(pNavs, rect);
    // The base renders with the flag off, and the caller's value is put back afterwards, whatever
    // the result.
    const int32_t fInvalidateOnly = m_fInvalidateOnly;
    m_fInvalidateOnly = 0;
    const int err = CToolBase::RenderSegment(pNavs, rect);
    m_fInvalidateOnly = fInvalidateOnly;
    return err;
}

int CPencilNew::ToolUpStrokeCompleted(CCanvas* pCanvas, CLayerNavs* pNavs)
{
    return CToolBase::ToolUpStrokeCompleted(pCanvas, pNavs, m_fPrecise);
}

// One round stamp at the current point into the transit coverage, keeping
// the largest value per cell: repeated points never darken a cell twice.
int CPencilNew::StampPrecise(CLayerNavs* pNavs, gCRect& rect, int fAreaOnly, int fProtect)
{
    rect = gCRect{};
    CPaintCellMap* pMap = CellMapOf(pNavs);
    if (!pMap)
        return kErrNone;
    const gCRPoint c = Pos(m_ptSegEnd);
    // An area-only pass leaves the path state alone: no point is kept, m_fReversed does not flip
    // and m_ptLastPos stays, so the same point can be stamped for real afterwards.
    if (!fAreaOnly) {
        m_rSegmentLength = Length(Sub(c, m_ptLastPos));
        if (!m_fRepaint && m_aKept.Add(m_ptSegEnd.ToTablet()) != kErrNone)
            return kErrOutOfMemory;
        if (m_ptSegEnd.corner)
            m_fReversed = !m_fReversed;
    }
    m_nSegmentKind = kSegMain;
    const float pa = (m_ptSegStart.pressure + m_ptSegEnd.pressure) / 2;
    CStrokePoint probe = m_ptSegEnd;
    probe.pressure = Clamp01(pa);
    // This call also refreshes m_rPixelSize, which the fade below reads. A size of 1.5 is drawn as
    // a disc 3 wide with F halved, so thin lines get fainter instead of narrower.
    const float R = ToolPixelSize(probe.ToTablet()) / 2;
    float F = pa * 65536;
    if (m_rPixelSize < 3)
        F *= m_rPixelSize / 3;
    // One spare cell on each side, with right and bottom exclusive: c.x = 10 and R = 2 give
    // columns 7 to 13 before clipping.
    rect.left = std::max(0, RoundToInt(c.x - R - 1));
    rect.top = std::max(0, RoundToInt(c.y - R - 1));
    rect.right = std::min(pMap->Width(), RoundToInt(c.x + R + 1) + 1);
    rect.bottom = std::min(pMap->Height(), RoundToInt(c.y + R + 1) + 1);
    if (rect.right <= rect.left || rect.bottom <= rect.top || !(R > 0)) {
        // Off the map m_ptLastPos stays too, so the next stamp that lands measures its length from
        // the last position stored.
        rect = gCRect{};
        return kStampDone;
    }
    if (fProtect && m_pCanvas) {
        if (const int err = m_pCanvas->ProtectArea(pNavs, rect); err != kErrNone)
            return err;
    }
    gCArray<uint16_t> row;
    if (row.SetSize(rect.right - rect.left) != kErrNone)
        return kErrOutOfMemory;
    CTransitRow writer(pNavs, m_ToolMutex);
    int err = writer.Begin();
    const int64_t soft = mixmath::Round(65535 * m_rSegSoftness);
    int32_t low = INT32_MAX, high = -1;
    for (int32_t y = rect.top; y < rect.bottom && err == kErrNone; ++y) {
        const float dy = float(y) - c.y;
        for (int32_t x = rect.left; x < rect.right; ++x) {
            const float dx = float(x) - c.x;
            const float d2 = dx * dx + dy * dy;
            int64_t Q = 0;
            if (d2 < R * R) {
                // The table is indexed by squared distance, which saves a square root: with R = 4
                // a cell 2 away has d2 = 4 and reads entry 2500.
                const int32_t i = std::clamp(mixmath::Round(d2 * 9999 / (R * R)), 0, kGaussLutSize - 1);
                const int64_t P = std::min<int64_t>(65535, mixmath::Round(m_rGaussLut[i] * F));
                // Softness moves the value from the squared curve towards P itself: P = 32768
                // gives 16384 at softness 0 and 32768 at softness 1. The products need the 64-bit
                // types.
                Q = (P * P) >> 16;
                Q += ((P - Q) * soft + 32767) >> 16;
            }
            row[x - rect.left] = uint16_t(std::clamp<int64_t>(Q, 0, 65535));
        }
        int32_t first = 0, last = -1;
        err = writer.Write(row.GetData(), rect.left, rect.right, y, fAreaOnly != 0, first, last);
        if (last < first || !m_pCanvas)
            continue;
        low = std::min(low, y);
        high = y;
        m_pCanvas->SetStartEndColumn(y, first, last);
        m_pCanvas->AddMinMaxX(first, last);
    }
    // Done before the error check, so rows stamped before a failure are still reported.
    if (high >= low && m_pCanvas)
        m_pCanvas->SetStartEndRow(low, high);
    if (err != kErrNone)
        return err;
    if (!fAreaOnly) {
        m_rStrokeLength += m_rSegmentLength;
        m_ptLastPos = c;
    }
    return kStampDone;
}
