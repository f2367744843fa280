// The paint roller's supply of paint: loading it, picking wet paint up and
// releasing it as height, and rolling paint into one cell on worker bands.
#include "brushes/CPaintRoller.h"
#include "brushes/BrushMaths.h"
#include "cells/CPaintCell.h"
#include "raster/CRandom.h"
#include <algorithm>
#include <cmath>

using namespace mixmath;
using namespace brushmaths;

// Moves paint between the roller's head, whose cells store a supply, a colour and a height to lay,
// and the canvas. LoadToolHead fills the supply and tints the head, MixCellFromSurface trades
// supply against wet canvas paint and sets the height to release, and PutToSurface lays that
// height and colour into one canvas cell. One unit of supply weighs 20 against canvas height times
// 256 / 3. Loading advances the noise state in m_aRandom, which Streak reads without changing.
void CPaintRoller::LoadToolHead()
{
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    CPixel colour = CurrentColour();
    // An opaque colour's alpha of 255 becomes 50, so a load tints the head and leaves part of its
    // earlier colour.
    colour = WithAlpha(colour, ((colour.m_nValue >> 8) * 51) >> 24);
    const uint32_t metal = uint32_t(Round(CurrentMetallicity() * 255));
    const float size = std::min(1.0f, m_rEffectiveSize);
    // The supply grows with the square of the load and shrinks with size: load 0.5 at size 0.5
    // gives 0.25 * 6207.5, rounded to 1552.
    const uint32_t load = uint32_t(std::max(0, Round(m_rPaintLoad * m_rPaintLoad * (9550 - 6685 * size))));
    CRandom random;
    random.w0 = m_aRandom[0];
    random.w1 = m_aRandom[1];
    for (CHeadCell& h : m_aEndHead) {
        h.colour = profile.Blend(h.colour, colour);
        h.toolValue = load;
        // The jitter of 0 to 3 varies the cells; an empty load skips it, so its supply stays
        // exactly 0.
        if (load != 0) {
            random.Step();
            h.toolValue += (random.w0 ^ random.w1) & 3;
        }
        h.height = 0;
        h.materialA = 250;
        h.materialB = metal;
    }
    m_aRandom[0] = random.w0;
    m_aRandom[1] = random.w1;
}

void CPaintRoller::MixCellFromSurface(const CPaintCell* pSurface, CHeadCell* pHead, int k)
{
    if (!pHead || k < 0 || k >= kHeadCells)
        return;
    CHeadCell& h = *pHead;
    const float p = std::clamp(m_ptSegEnd.pressure, 0.0f, 1.0f);
    const float q = std::clamp(m_rSegmentThinning, 0.0f, 1.0f);
    // The release limit falls with the cube of pressure: at thinning 0.5 it is 70 with no
    // pressure, 62.5 at half and 10 at full.
    const float cap = std::max(0.0f, (1.5f - q) * (60 - 60 * p * p * p)) + 10;
    const int64_t L = 20 * int64_t(h.toolValue);
    const float f = m_aHeadProfile[k][1];
    if (!pSurface) {
        // Off the canvas the roller only releases, thirty times faster.
        const int64_t P = Round(std::min(cap, 30 * f * float(L)));
        const int64_t left = L - P;
        h.toolValue = uint32_t(left > 0 ? left / 20 : 0);
        h.height = uint32_t(std::max<int64_t>(0, P));
        if (left > 0 && h.colour.Alpha() >= 1)
            h.colour = WithAlpha(h.colour, 255);
        return;
    }
    const CPaintCell& s = *pSurface;
    const float x = m_nSegmentKind == kSegSingleDab ? 30 * f : f;
    const int32_t P = std::max(0, Round(std::min(cap, x * float(L))));
    const int64_t W3 = (s.Wet() ? int64_t(s.m_nHeight) * 256 : 0) / 3;
    // What was carried plus the wet paint taken up, less what is released. With L = 20000, W3 =
    // 512 and P = 70 the cell keeps 20442 / 20 = 1022; the remainder is dropped.
    h.toolValue = uint32_t(std::max<int64_t>(0, W3 - P + L) / 20);
    h.height = uint32_t(P);
    PickUp(s, h, f, L, W3, P);
}

void CPaintRoller::PickUp(const CPaintCell& s, CHeadCell& h, float f, int64_t L, int64_t W3, int32_t P)
{
    const int64_t e = Round(f * float(s.Alpha()));
    CPixel colour = h.colour;
    if (W3 != 0 && e != 0) {
        int64_t k;
        if (W3 > L) {
            // When the canvas holds more than the head, the pick-up moves up to halfway to 255: e
            // = 15 with an empty head gives 15 + 240 / 2 = 135. The other branch lowers it by up
            // to a quarter. W3 above 0 keeps both divisors from being zero.
            k = std::clamp<int64_t>(e + ((255 - e) * W3 / (L + W3)) / 2, 0, 255);
            const uint32_t k2 = uint32_t((k * 8454401) >> 23);
            h.materialB = Step(s.m_nMetallic, h.materialB, k2);
            h.materialA = Step(s.Gloss(), h.materialA, k2);
        } else
            k = std::clamp<int64_t>(e - (W3 * e / (L + W3)) / 2, 0, 255);
        colour = m_pProfile->Blend(h.colour, WithAlpha(s.Colour(), uint32_t(k)));
    }
    const int64_t ao = h.colour.Alpha();
    // Released paint is made opaque. With none released, a head alpha above e fades slowly: 200
    // against 100 becomes 190.
    if (P > 0)
        h.colour = WithAlpha(colour, 255);
    else if (ao > e)
        h.colour = WithAlpha(colour, uint32_t(std::clamp<int64_t>(std::llround(0.1 * double(e) + 0.9 * double(ao)), 0, 255)));
    else
        h.colour = colour;
}

float CPaintRoller::Streak(int32_t x, int32_t y) const
{
    CRandom random;
    random.w0 = m_aRandom[0];
    return float(random.SmoothNoise(int32_t(uint32_t(x) + m_nSmoothNoiseX), y)) / 65535;
}

float CPaintRoller::RaggedAmount(float u, float v, float width, float amount) const
{
    float g, lo, hi;
    switch (m_nSegmentKind) {
    case kSegMain: return amount;
    case kSegSingleDab: {
        const float n = Streak(WrapRound((0.8 * width + 40) * u), WrapRound(2.0 * m_rStreakScale * v * width));
        const float wgt = 0.1f + 0.3f * (1 - std::clamp(m_rPaintLoad, 0.0f, 1.0f));
        g = n * wgt + std::min(Bell(u - 0.5f), 0.3f + 0.7f * m_rSegmentThinning) - 0.2f;
        lo = wgt;
        hi = wgt + 0.23f;
        break;
    }
    default: {
        // d is 0 at u = 1 for starts and second corner halves, and at u = 0 for the remaining
        // kinds; the noise then breaks up the edge.
        const float d = m_nSegmentKind == kSegStart || m_nSegmentKind == kSegCornerSecond ? 1 - u : u;
        const float n = Streak(WrapRound(40.0 * u), WrapRound(double(m_rStreakScale) * v * width));
        g = Bell(d) + 0.475f * n;
        lo = 0.5f;
        hi = 0.73f;
        break;
    }
    }
    return Threshold(g, lo, hi, amount);
}

void CPaintRoller::WearFlatCell(CPaintCell& cell, uint32_t x)
{
    const uint32_t alpha = cell.Alpha();
    cell.m_nColour = WithAlpha(cell.Colour(), alpha - std::min(alpha, x)).m_nValue;
    const uint32_t gloss = cell.Gloss();
    cell.m_nGlossWet = uint8_t(gloss - std::min(gloss, 2 * x));
    cell.m_nMetallic = uint8_t(cell.m_nMetallic - std::min(uint32_t(cell.m_nMetallic), x));
}

void CPaintRoller::PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage)
{
    // Along the segment u, across the roller v.
    const float u = vu.x, v = vu.y;
    float vpos = m_fReversed ? 1 - v : v;
    if (m_nSegmentKind == kSegSingleDab) {
        const float nj = Streak(WrapRound(500000.0 * u), WrapRound(100000.0 * v)) * 65535;
        vpos = std::clamp(vpos + (nj - 32768) / 524287, 0.0f, 1.0f);
    }
    CPaintCell hc;
    float amount = 0;
    GetToolHeadCell(hc, amount, u, vpos, width);
    amount = RaggedAmount(u, v, width, amount);
    int32_t alpha = Round(float(hc.Alpha()) * float(coverage) * amount) >> 8;
    const float p = std::clamp(PressureAt(*this, u), 0.0f, 1.0f);
    const SGrainRange g = GrainRange(*this, uint32_t(Round(256 * u)), paper);
    const int32_t H = cell.m_nHeight;
    // Taken before the wet flag may be set below: on dry paint half the old height counts as
    // relief, on wet paint none does.
    const int32_t base = cell.Wet() ? g.grain : g.grain + (H >> 1);
    const float thin = std::clamp(m_rSegmentThinning, 0.0f, 1.0f);
    // Full pressure lays no height; half pressure, thinning 0.5 and a head height of 70 give 26.
    const int32_t D = Round(std::max(0.0f, 1 - p) * float(hc.m_nHeight) * (1 - thin / 2));
    const int32_t h1 = std::clamp(g.lo - base + ((alpha * D) >> 8), 0, 65535);
    const int32_t R = std::max(0, Round(float(H + 2 * (g.hi - g.grain)) * float(alpha) *
                                        (1 + p * p * amount * float(coverage) / 240) / 255));
    const int32_t left = H - std::min(R, H);
    // Once the cell is flat, removal beyond its old height goes on to wear its alpha, gloss and
    // metal.
    if (left == 0)
        WearFlatCell(cell, uint32_t(R - std::min(R, H)));
    const int32_t c2 = Round(amount * float(coverage));
    // Heights stop at the top of their 16 bits rather than wrap.
    cell.m_nHeight = uint16_t(std::min(65535, left + ((c2 * h1 + 127) >> 8)));
    if (D >= 11)
        cell.m_nGlossWet |= 1;
    // Up to 32 the paint counts as thin and its alpha depends on the grain; with an empty grain
    // range the ratio comes from pressure, 0.5 at full.
    if (D <= 32) {
        const float ratio = g.hi == g.lo ? 1 - p / 2 : GrainRatio(base, g);
        alpha = ThinPaintAlpha(alpha, float(D) / 32, ratio);
    }
    alpha = std::clamp(alpha, 0, 255);
    if (alpha != 0)
        m_pProfile->Blend(cell, WithAlpha(hc.Colour(), uint32_t(alpha)), hc.Gloss(), hc.m_nMetallic);
}
