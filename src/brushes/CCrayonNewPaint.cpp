// The crayon's head and its marks: the tilt profile, loading, the light
// pick-up of canvas colour and laying colour into one cell on worker bands.
#include "brushes/CCrayonNew.h"
#include "brushes/BrushMaths.h"
#include "canvas/CCanvas.h"
#include "cells/CPaintCell.h"
#include "raster/CNoise.h"
#include <algorithm>
#include <cmath>

using namespace mixmath;
using namespace brushmaths;

namespace {

// Turns the pen's pressure, tilt and direction into marks on the canvas.
// CalcInputEffectsBeforeStrokeSegment must run first for a segment, because the head profile, tilt
// factor and direction angles it stores are read by the pick-up and by the painting. A painted
// cell's amount starts as the tilt profile, is shaped at stroke ends and corners, then textured;
// CrayonMark or CrayonMarkRow turns it into alpha and scrape, and LayMark writes the cell. The
// single-cell and run forms share these steps, so a change to one path has to hold for the other.
constexpr float kPi = 3.14159265358979f;

// The cells of a run the crayon works out at a time.
constexpr int32_t kRunChunk = 128;

// pi minus the angle of the stroke direction, x given first.
float DirectionAngle(const gCRPoint& dir) { return kPi - std::atan2(dir.x, dir.y); }

// The colour's alpha scaled by f of 256, from the top byte of the word.
CPixel ScaledAlpha(CPixel c, uint32_t f) { return WithAlpha(c, ((c.m_nValue >> 8) * f) >> 24); }

// A stateless 32-bit mix of three words.
uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c)
{
    // Unsigned arithmetic wraps by definition, so the result is the same on each thread and
    // platform. The added constants keep a zero b or c from dropping out of the mix.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}

} // namespace

void CCrayonNew::CalcInputEffectsBeforeStrokeSegment()
{
    const float p = MeanPressure(*this);
    // The driven value may leave 0..1; RowValues clamps it before use.
    m_rSegSharpness = PressureEffect(m_rSharpness, InputEffect(kInputPressure, kPropSharpness), p);
    const float s = PressureEffect(m_rSize, InputEffect(kInputPressure, kPropSize), p);
    m_rTiltFactor = 0;
    const float c = InputEffect(kInputTilt, kPropTilt);
    if (c > kNotDriven) {
        // A tilt of 1 is upright. Two ends at 1 give t = 1 and no lean, two at 0.75 give t = 0.5
        // and half of c, and a mean of 0.5 or less gives the whole of c. The sign of c survives
        // and later picks the side of the lean.
        const float t = m_ptSegStart.tilt + m_ptSegEnd.tilt - 1;
        m_rTiltFactor = t > 0 ? c * (1 - std::min(1.0f, t)) : c;
    }
    // The profile table depends on the size alone, so it is rebuilt only when the driven size
    // changes.
    if (s != m_rProfileSize)
        BuildProfile(s);
    float a1 = DirectionAngle(m_ptEndDir);
    float a2 = DirectionAngle(m_ptStartDir);
    // Both angles lie in 0..2 pi, so a small turn across the wrap looks like a large one. With a1
    // = 6.1 and a2 = 0.2, a2 becomes 6.48 and Sigma sweeps 0.38 radians instead of 5.9 the other
    // way round.
    if (a1 - a2 > kPi)
        a2 += 2 * kPi;
    if (a2 - a1 > kPi)
        a1 += 2 * kPi;
    m_rDirAngle = a1;
    m_rPrevDirAngle = a2;
    // On a document each stroke gets its own stretch of the noise; on other canvases the row stays
    // 0.
    m_nTextureRow = m_pCanvas && m_pCanvas->Type() == CCanvas::kDocument ? StrokeNum() : 0;
}

void CCrayonNew::BuildProfile(float size)
{
    // q runs from about -0.81 at size 0 to -0.96 at size 1, and larger sizes count as 1. That
    // keeps the divisor below positive for m from 0 to 0.9025.
    const float q = 1 / (0.12f * std::min(1.0f, size) + 0.84f) - 2;
    for (int k = 0; k < kHeadCells; ++k) {
        // The table is a dome centred on k = 60. There m is 0.9025 and, at size 1, the second
        // column is about 0.054; at k = 0 they are 0 and 1.
        const float x = 0.95f * float(k - 60) / 60;
        const float m = 0.9025f - x * x;
        m_aHeadProfile[k][0] = m;
        m_aHeadProfile[k][1] = 1 - 0.95f * m / (1 + (1 - m) * q);
    }
    // Stored without the cap at 1, because the caller compares it with the uncapped size.
    m_rProfileSize = size;
}

SCrayonRow CCrayonNew::RowValues() const
{
    SCrayonRow row;
    row.tilt = std::abs(m_rTiltFactor);
    // A negative factor leans the crayon towards the far edge. The peak stays off 0 and 1, since
    // CrayonProfile divides by both peak and 1 - peak.
    row.peak = m_rTiltFactor < 0 ? 0.95f : 0.05f;
    row.p0 = m_ptSegStart.pressure;
    row.p1 = m_ptSegEnd.pressure;
    row.prevLo = uint32_t(m_aPrevPaperRange[0]);
    row.prevHi = uint32_t(m_aPrevPaperRange[1]);
    row.lo = uint32_t(m_aPaperRange[0]);
    row.hi = uint32_t(m_aPaperRange[1]);
    const float sharp = std::clamp(m_rSegSharpness, 0.0f, 1.0f);
    row.rough = 0.2f * (1 - sharp);
    row.cap = 230 + 25 * sharp;
    return row;
}

float CCrayonNew::Sigma(float u) const
{
    // An upright pen has no leaning side, so the profile is read unmirrored whatever the
    // direction.
    if (Upright())
        return 1;
    // The stroke angle runs from the previous segment's at u = 0 to this one's at u = 1, so the
    // lean turns gradually instead of jumping at the join. The sign of the sine picks the side and
    // its size scales the lean.
    return std::sin(2 * kPi * m_ptSegEnd.direction - (m_rPrevDirAngle + (m_rDirAngle - m_rPrevDirAngle) * u));
}

float CCrayonNew::GetHeadProfile(float u, float v) const { return CrayonProfile(RowValues(), Sigma(u), v); }

float CCrayonNew::ToolPixelSize(const CTabletPoint& pt)
{
    // Clamped so that the square root below never sees a negative number.
    const float p = std::clamp(pt.pressure, 0.0f, 1.0f);
    const float s = PressureEffect(m_rSize, InputEffect(kInputPressure, kPropSize), p);
    // Apart from its effect through s, pressure widens the crayon by a quarter of the variable
    // part: with s = 1 the size is 60.5 at no pressure and 75 at full pressure, the high limit.
    return 2.5f + 72.5f * s * (40 + 10 * (1 - std::sqrt(1 - p * p))) / 50;
}

void CCrayonNew::LoadToolHead()
{
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    const CPixel c = CurrentColour();
    const uint32_t metal = uint32_t(Round(CurrentMetallicity() * 255));
    // Runs from 230 for no metal to 254 for full metal.
    const uint32_t shine = ((metal * 25) >> 8) + 230;
    for (CHeadCell& h : m_aEndHead) {
        // The old head colour is laid over the fresh one at 181/256 of its alpha, 255 becoming
        // 180, so part of an earlier pick-up survives the reload.
        h.colour = profile.Blend(c, ScaledAlpha(h.colour, 181));
        h.materialB = Step(h.materialB, metal, 180) & 0xFF;
        h.materialA = Step(h.materialA, shine, 180) & 0xFF;
        h.toolValue = 0;
        h.height = 0;
    }
}

CCrayonNew::SPickUp CCrayonNew::PickUpValues()
{
    SPickUp pick;
    pick.P = std::clamp(m_ptSegEnd.pressure, 0.0f, 1.0f);
    // The fifth power keeps a light touch from renewing much of the head: half pressure gives
    // 0.031.
    pick.P5 = pick.P * pick.P * pick.P * pick.P * pick.P;
    // A share of 256. At full pressure the first segment takes 201 and later ones 129; the added 1
    // keeps some pick-up at zero pressure.
    pick.nSurfaceShare = uint32_t(Round(pick.P * (StrokeSegmentIndex() <= 0 ? 200 : 128))) + 1;
    pick.colour = CurrentColour();
    pick.nMetal = uint32_t(Round(CurrentMetallicity() * 255));
    return pick;
}

void CCrayonNew::PickUpCell(const SPickUp& pick, const CPaintCell& surface, CHeadCell& h, int k) const
{
    // The floor of 3 renews the crayon's own colour a little even where the profile is 0. At half
    // pressure and k = 60, 0.03125 * 255 * 0.9025 rounds to 7, a share of 8 in 256.
    const uint32_t d = uint32_t(std::clamp(Round(pick.P5 * 255 * m_aHeadProfile[k][0]), 3, 255));
    const CPixel s = ScaledAlpha(surface.Colour(), pick.nSurfaceShare);
    const CPixel c = ScaledAlpha(pick.colour, d + 1);
    // The canvas colour goes in first and the crayon's own over it, so a hard press covers much of
    // what was just picked up.
    h.colour = m_pProfile->Blend(m_pProfile->Blend(h.colour, s), c);
    h.materialB = Step(h.materialB, pick.nMetal, d + 1) & 0xFF;
    h.materialA = Step(h.materialA, 230, d + 1) & 0xFF;
}

void CCrayonNew::MixCellFromSurface(const CPaintCell* pSurface, CHeadCell* pHead, int k)
{
    // k indexes the head profile, so the range test must come before PickUpCell.
    if (m_fChalkMode || !pSurface || !pHead || k < 0 || k >= kHeadCells)
        return;
    PickUpCell(PickUpValues(), *pSurface, *pHead, k);
}

void CCrayonNew::MixHeadFromSurface(const CPaintCell* pSurface, const uint8_t* pOn)
{
    if (m_fChalkMode)
        return;
    // Each head cell mixes with its own sample alone, so the order the head
    // crosses the canvas in does not matter.
    const SPickUp pick = PickUpValues();
    for (int k = 0; k < kHeadCells; ++k)
        if (pOn[k])
            PickUpCell(pick, pSurface[k], m_aEndHead[k], k);
}

float CCrayonNew::RaggedAmount(float u, float v, float prof) const
{
    // Amounts relies on this: in a main segment the profile passes through unchanged.
    if (m_nSegmentKind == kSegMain)
        return prof;
    float E = Bell(v - 0.5f), G = 1, lo = 0, hi = 0.3f;
    switch (m_nSegmentKind) {
    case kSegStart: {
        // y is capped at 1 up to u = 0.23 and falls to 0 at u = 0.9. The end cap runs the other
        // way, 0 up to 0.23 and reaching 1 at 0.9.
        const float y = 1.35f - 1.5f * u;
        G = Bell(y > 0 ? std::min(1.0f, y) : 0.0f);
        break;
    }
    case kSegEndCap: G = Bell(std::max(0.0f, 1.5f * u - 0.35f)); break;
    case kSegCornerFirst: G = Bell(u); break;
    case kSegCornerSecond: G = Bell(1 - u); break;
    default:
        // Other segment kinds fall off along u as well as across v, against a higher threshold
        // band.
        E = Bell(u - 0.5f);
        G = Bell(v - 0.5f);
        lo = 0.3f;
        hi = 0.63f;
        break;
    }
    return Threshold(G * E, lo, hi, prof);
}

float CCrayonNew::Textured(float u, float v, float width, float a) const
{
    const float amount = std::clamp(m_rNoiseAmount, 0.0f, 1.0f);
    if (!(amount > 0))
        return a;
    const float size = std::clamp(m_rNoiseSize, 0.0f, 1.0f);
    // The noise frequency falls from 34 at size 0 through 11.5 at 0.5 to 4 at size 1, so a larger
    // size gives a coarser texture.
    const float f = 30 * (1 - size) * (1 - size) + 4;
    // Adding the stroke length carries the noise on from segment to segment instead of restarting
    // it at u = 0.
    const float X = (u * m_rSegmentLength + m_rStrokeLength) * f;
    const float Y = 2 * (v - 0.5f) * width * f + 1000.0f * float(m_nTextureRow);
    const float n = 0.8f * CNoise::PerlinTurbulenceR(X, Y, f);
    // The fraction lifts middling noise: 0.5 becomes 0.75. The blend weight starts at 0.3 for the
    // faintest texture and ends at 0.8; with n = 0.5 and amount 0.5 the weight is 0.55 and a drops
    // to 0.8625 of itself.
    return a + ((n / (1 - 0.6666666f * (1 - n))) * a - a) * (0.5f * amount + 0.3f);
}

uint32_t CCrayonNew::Sparkle(float u, float v) const
{
    // The cell's place on the canvas, from its place in the segment's quad.
    const auto at = [&](float a0, float a1, float b0, float b1) {
        return (a0 + (b0 - a0) * u) + ((a1 + (b1 - a1) * u) - (a0 + (b0 - a0) * u)) * v;
    };
    // Interpolates along both edges of the quad by u, then between them by v.
    const float x = at(m_aStartEdge[0].x, m_aStartEdge[1].x, m_aEndEdge[0].x, m_aEndEdge[1].x);
    const float y = at(m_aStartEdge[0].y, m_aStartEdge[1].y, m_aEndEdge[0].y, m_aEndEdge[1].y);
    // Built from the stroke and the place, with no running generator, so the order in which bands
    // paint cannot change the sparkle.
    const uint32_t seed = uint32_t(StrokeNum()) * 0x9E3779B9u + m_aRandom[1];
    return Hash3(seed, uint32_t(WrapRound(x)), uint32_t(WrapRound(y))) & 0xFFFF;
}

float CCrayonNew::AmountAt(const SCrayonRow& row, float u, float v, float width) const
{
    return Textured(u, v, width, RaggedAmount(u, v, CrayonProfile(row, Sigma(u), v)));
}

void CCrayonNew::PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage)
{
    // Along the segment u, across the head v.
    CPaintCell hc;
    // Only the head lookup is mirrored for a reversed head; the profile below takes v as it is.
    GetToolHeadCell(hc, vu.x, HeadAcross(vu.y), width);
    const SCrayonRow row = RowValues();
    const float a = AmountAt(row, vu.x, vu.y, width);
    LayMark(cell, hc, CrayonMark(row, vu.x, a, hc.Alpha(), coverage, paper), vu.x, vu.y, nullptr);
}

void CCrayonNew::Amounts(const SCrayonRow& row, const CSegmentRaster::SCellRun& run, int32_t first, int32_t n,
                         float* pAmount) const
{
    // Without texture in a main segment AmountAt reduces to the profile, which is what lets the
    // vector path below stand in for it. Callers keep n within kRunChunk, the size of aSigma.
    if (m_nSegmentKind != kSegMain || m_rNoiseAmount > 0) {
        for (int32_t i = 0; i < n; ++i)
            pAmount[i] = AmountAt(row, run.pAlong[first + i], run.pAcross[first + i], run.pWidth[first + i]);
        return;
    }
    float aSigma[kRunChunk];
    const bool fUpright = Upright();
    for (int32_t i = 0; i < n; ++i)
        aSigma[i] = fUpright ? 1.0f : Sigma(run.pAlong[first + i]);
    CrayonProfileRow(row, aSigma, run.pAcross + first, n, pAmount);
}

void CCrayonNew::PutToSurfaceRun(const CSegmentRaster::SCellRun& run)
{
    const SCrayonRow row = RowValues();
    float aAcross[kRunChunk], aAmount[kRunChunk], aScrape[kRunChunk];
    int32_t aAlpha[kRunChunk];
    CPaintCell aHead[kRunChunk];
    CPixel aMixed[kRunChunk], aPaint[kRunChunk];
    // A run of 300 cells goes in stretches of 128, 128 and 44, which bounds the stack arrays.
    for (int32_t first = 0; first < run.n; first += kRunChunk) {
        const int32_t n = std::min(kRunChunk, run.n - first);
        for (int32_t i = 0; i < n; ++i)
            aAcross[i] = HeadAcross(run.pAcross[first + i]);
        ReadHeadRow(run.pAlong + first, aAcross, run.pWidth + first, n, aHead, nullptr);
        Amounts(row, run, first, n, aAmount);
        const SCrayonCells cells{run.pAlong + first, aAmount, aHead, run.pCoverage + first, run.pPaper + first};
        CrayonMarkRow(row, cells, n, aAlpha, aScrape);
        CPaintCell* pCells = run.pCells + first;
        if (!m_fChalkMode) {
            for (int32_t i = 0; i < n; ++i) {
                // aMixed goes into BlendRow as the canvas colours and comes out as the blends, so
                // it must be filled before any cell of the stretch is written.
                aMixed[i] = pCells[i].Colour();
                aPaint[i] = WithAlpha(aHead[i].Colour(), uint32_t(aAlpha[i]));
            }
            m_pProfile->BlendRow(aMixed, aPaint, n);
        }
        for (int32_t i = 0; i < n; ++i)
            LayMark(pCells[i], aHead[i], SCrayonMark{aAlpha[i], aScrape[i]}, run.pAlong[first + i],
                    run.pAcross[first + i], m_fChalkMode ? nullptr : aMixed + i);
    }
}

void CCrayonNew::LayMark(CPaintCell& cell, const CPaintCell& hc, SCrayonMark mark, float u, float v,
                         const CPixel* pMixed) const
{
    // With no alpha the colour and gloss stay untouched, but the scrape below still applies.
    if (mark.alpha != 0) {
        const CPixel paint = WithAlpha(hc.Colour(), uint32_t(mark.alpha));
        if (m_fChalkMode) {
            const uint32_t rho = Sparkle(u, v);
            // The sparkle scales alpha and metal by rho / 65536: alpha 200 with rho 32768 lays
            // 100.
            cell.GammaAlphaBlend(paint, int((uint32_t(mark.alpha) * rho) >> 16), int((hc.m_nMetallic * rho) >> 16),
                                 m_gtGammaTable);
        } else if (pMixed)
            m_pProfile->SetBlended(cell, *pMixed, paint, hc.Gloss(), hc.m_nMetallic);
        else
            m_pProfile->Blend(cell, paint, hc.Gloss(), hc.m_nMetallic);
        // Clears the low bit after the blend, which may have rewritten the gloss.
        cell.m_nGlossWet &= 0xFE;
    }
    // CrayonMark keeps scrape within 0..1, so the subtraction cannot pass below zero: height 1000
    // with scrape 0.8 leaves 200.
    cell.m_nHeight = uint16_t(cell.m_nHeight - uint32_t(Round(mark.scrape * float(cell.m_nHeight))));
}
