// The crayon's head and its marks: the tilt profile, loading, the light
// pick-up of canvas colour and laying colour into one cell on worker bands.
#include "brushes/CCrayonNew.h"
#include "brushes/BrushMaths.h"
#include "canvas/CCanvas.h"
#include "cells/CPaintCell.h"
#include "raster/CNoise.h"
#include "tools/HeadRun.h"
#include <algorithm>
#include <cmath>

using namespace mixmath;
using namespace brushmaths;

namespace {

constexpr float kPi = 3.14159265358979f;

// pi minus the angle of the stroke direction, x given first.
float DirectionAngle(const gCRPoint& dir) { return kPi - std::atan2(dir.x, dir.y); }

// The colour's alpha scaled by f of 256, from the top byte of the word.
CPixel ScaledAlpha(CPixel c, uint32_t f) { return WithAlpha(c, ((c.m_nValue >> 8) * f) >> 24); }

// A stateless 32-bit mix of three words.
uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c)
{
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
    m_rSegSharpness = PressureEffect(m_rSharpness, InputEffect(kInputPressure, kPropSharpness), p);
    const float s = PressureEffect(m_rSize, InputEffect(kInputPressure, kPropSize), p);
    m_rTiltFactor = 0;
    const float c = InputEffect(kInputTilt, kPropTilt);
    if (c > kNotDriven) {
        const float t = m_ptSegStart.tilt + m_ptSegEnd.tilt - 1;
        m_rTiltFactor = t > 0 ? c * (1 - std::min(1.0f, t)) : c;
    }
    if (s != m_rProfileSize)
        BuildProfile(s);
    float a1 = DirectionAngle(m_ptEndDir);
    float a2 = DirectionAngle(m_ptStartDir);
    if (a1 - a2 > kPi)
        a2 += 2 * kPi;
    if (a2 - a1 > kPi)
        a1 += 2 * kPi;
    m_rDirAngle = a1;
    m_rPrevDirAngle = a2;
    m_nTextureRow = m_pCanvas && m_pCanvas->Type() == CCanvas::kDocument ? StrokeNum() : 0;
}

void CCrayonNew::BuildProfile(float size)
{
    const float q = 1 / (0.12f * std::min(1.0f, size) + 0.84f) - 2;
    for (int k = 0; k < kHeadCells; ++k) {
        const float x = 0.95f * float(k - 60) / 60;
        const float m = 0.9025f - x * x;
        m_aHeadProfile[k][0] = m;
        m_aHeadProfile[k][1] = 1 - 0.95f * m / (1 + (1 - m) * q);
    }
    m_rProfileSize = size;
}

float CCrayonNew::GetHeadProfile(float u, float v) const
{
    const float T = std::abs(m_rTiltFactor);
    float sigma = std::sin(2 * kPi * m_ptSegEnd.direction - (m_rPrevDirAngle + (m_rDirAngle - m_rPrevDirAngle) * u));
    if ((m_ptSegStart.tilt + m_ptSegEnd.tilt) / 2 > 0.999f)
        sigma = 1;
    const float vv = sigma <= 0 ? 1 - v : v;
    const float e = std::abs(sigma) * T;
    float g = 0;
    if (vv > 0 && vv < 1) {
        const float A = m_rTiltFactor < 0 ? 0.95f : 0.05f;
        g = vv <= A ? vv / A : 1 - (vv - A) / (1 - A);
    }
    const float d = 1.9f * (vv - 0.5f);
    float f = 0.9025f - d * d;
    if (e > 0.05f)
        f += (g - f) * (e - 0.05f) / 0.95f;
    return f;
}

float CCrayonNew::ToolPixelSize(const CTabletPoint& pt)
{
    const float p = std::clamp(pt.pressure, 0.0f, 1.0f);
    const float s = PressureEffect(m_rSize, InputEffect(kInputPressure, kPropSize), p);
    return 2.5f + 72.5f * s * (40 + 10 * (1 - std::sqrt(1 - p * p))) / 50;
}

void CCrayonNew::LoadToolHead()
{
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    const CPixel c = CurrentColour();
    const uint32_t metal = uint32_t(Round(CurrentMetallicity() * 255));
    const uint32_t shine = ((metal * 25) >> 8) + 230;
    for (CHeadCell& h : m_aEndHead) {
        h.colour = profile.Blend(c, ScaledAlpha(h.colour, 181));
        h.materialB = Step(h.materialB, metal, 180) & 0xFF;
        h.materialA = Step(h.materialA, shine, 180) & 0xFF;
        h.toolValue = 0;
        h.height = 0;
    }
}

void CCrayonNew::MixCellFromSurface(const CPaintCell* pSurface, CHeadCell* pHead, int k)
{
    if (m_fChalkMode || !pSurface || !pHead || k < 0 || k >= kHeadCells)
        return;
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    const float P = std::clamp(m_ptSegEnd.pressure, 0.0f, 1.0f);
    const float P5 = P * P * P * P * P;
    const uint32_t d = uint32_t(std::clamp(Round(P5 * 255 * m_aHeadProfile[k][0]), 3, 255));
    const uint32_t f = uint32_t(Round(P * (StrokeSegmentIndex() <= 0 ? 200 : 128))) + 1;
    const CPixel s = ScaledAlpha(pSurface->Colour(), f);
    const CPixel c = ScaledAlpha(CurrentColour(), d + 1);
    CHeadCell& h = *pHead;
    h.colour = profile.Blend(profile.Blend(h.colour, s), c);
    h.materialB = Step(h.materialB, uint32_t(Round(CurrentMetallicity() * 255)), d + 1) & 0xFF;
    h.materialA = Step(h.materialA, 230, d + 1) & 0xFF;
}

float CCrayonNew::RaggedAmount(float u, float v, float prof) const
{
    if (m_nSegmentKind == kSegMain)
        return prof;
    float E = Bell(v - 0.5f), G = 1, lo = 0, hi = 0.3f;
    switch (m_nSegmentKind) {
    case kSegStart: {
        const float y = 1.35f - 1.5f * u;
        G = Bell(y > 0 ? std::min(1.0f, y) : 0.0f);
        break;
    }
    case kSegEndCap: G = Bell(std::max(0.0f, 1.5f * u - 0.35f)); break;
    case kSegCornerFirst: G = Bell(u); break;
    case kSegCornerSecond: G = Bell(1 - u); break;
    default:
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
    const float f = 30 * (1 - size) * (1 - size) + 4;
    const float X = (u * m_rSegmentLength + m_rStrokeLength) * f;
    const float Y = 2 * (v - 0.5f) * width * f + 1000.0f * float(m_nTextureRow);
    const float n = 0.8f * CNoise::PerlinTurbulenceR(X, Y, f);
    return a + ((n / (1 - 0.6666666f * (1 - n))) * a - a) * (0.5f * amount + 0.3f);
}

uint32_t CCrayonNew::Sparkle(float u, float v) const
{
    // The cell's place on the canvas, from its place in the segment's quad.
    const auto at = [&](float a0, float a1, float b0, float b1) {
        return (a0 + (b0 - a0) * u) + ((a1 + (b1 - a1) * u) - (a0 + (b0 - a0) * u)) * v;
    };
    const float x = at(m_aStartEdge[0].x, m_aStartEdge[1].x, m_aEndEdge[0].x, m_aEndEdge[1].x);
    const float y = at(m_aStartEdge[0].y, m_aStartEdge[1].y, m_aEndEdge[0].y, m_aEndEdge[1].y);
    const uint32_t seed = uint32_t(StrokeNum()) * 0x9E3779B9u + m_aRandom[1];
    return Hash3(seed, uint32_t(WrapRound(x)), uint32_t(WrapRound(y))) & 0xFFFF;
}

void CCrayonNew::PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage)
{
    // Along the segment u, across the head v.
    CPaintCell hc;
    GetToolHeadCell(hc, vu.x, HeadAcross(vu.y), width);
    LayCrayon(cell, hc, paper, vu.x, vu.y, width, coverage);
}

void CCrayonNew::PutToSurfaceRun(const CSegmentRaster::SCellRun& run)
{
    headrun::PaintRun(
        *this, run, false, [this](float, float v) { return HeadAcross(v); },
        [&](int32_t k, const CPaintCell& hc, float) {
            LayCrayon(run.pCells[k], hc, run.pPaper[k], run.pAlong[k], run.pAcross[k], run.pWidth[k],
                      run.pCoverage[k]);
        });
}

void CCrayonNew::LayCrayon(CPaintCell& cell, const CPaintCell& hc, int paper, float u, float v, float width,
                           uint32_t coverage) const
{
    const float prof = GetHeadProfile(u, v);
    const float a = Textured(u, v, width, RaggedAmount(u, v, prof));
    const int32_t M = Round(float(hc.Alpha()) * float(coverage) * a) >> 8;
    const SGrainRange g = GrainRange(*this, uint32_t(Round(256 * u)), paper);
    const float p = PressureAt(*this, u);
    const float p2 = p * p;
    const float r = g.hi == g.lo ? -0.05f : p2 / 3 + 0.4f - float(g.grain - g.lo + 3) / float(g.hi - g.lo);
    const float c = std::min(1.0f, 0.8f * a * p2);
    const float sharp = std::clamp(m_rSegSharpness, 0.0f, 1.0f);
    const float w = 0.2f * p2 + 0.2f * (1 - sharp);
    const float cap = 230 + 25 * sharp;
    // No pressure on the sharpest crayon lays nothing (rather than 0 / 0).
    const int32_t alpha = w > 0 ? std::clamp(Round(std::min(cap, std::max(0.0f, w - (r - c)) * float(M) * p2 / w)), 0, 255) : 0;
    if (alpha != 0) {
        const CPixel paint = WithAlpha(hc.Colour(), uint32_t(alpha));
        if (m_fChalkMode) {
            const uint32_t rho = Sparkle(u, v);
            cell.GammaAlphaBlend(paint, int((uint32_t(alpha) * rho) >> 16), int((hc.m_nMetallic * rho) >> 16),
                                 m_gtGammaTable);
        } else
            m_pProfile->Blend(cell, paint, hc.Gloss(), hc.m_nMetallic);
        cell.m_nGlossWet &= 0xFE;
    }
    const float scrape = std::clamp(c, 0.0f, 1.0f);
    cell.m_nHeight = uint16_t(cell.m_nHeight - uint32_t(Round(scrape * float(cell.m_nHeight))));
}
