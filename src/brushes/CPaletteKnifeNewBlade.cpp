// The blade of knife types 0 and 1: its head profile, the loading of its
// head, the pick-up of wet paint from the layer and the laying of paint
// into one cell. The per-cell step runs on worker bands and only reads the
// knife, its head and its profile.
#include <algorithm>
#include <cmath>

#include "brushes/CBlendingProfile.h"
#include "brushes/CPaletteKnifeNew.h"
#include "cells/CPaintCell.h"
#include "raster/CRandom.h"

using namespace mixmath;

namespace {

// Computes what the blade does to its head and to the canvas. SetupDerivedTool builds a two-column
// profile, pick-up and release per head cell; CalcInputEffectsBeforeStrokeSegment turns pen input
// into per-segment values; LoadToolHead and MixCellFromSurface fill the head's supply, colour and
// height; PutToSurface lays them into a canvas cell. The segment values have to be set before the
// mixing and laying that read them. Noise works on a local generator, so painting on worker bands
// leaves the tool's own state unchanged.
float Mod1(float a)
{
    a = std::fmod(a, 1.0f);
    // fmod keeps the sign, so -0.25 has to be lifted to 0.75.
    return a < 0 ? a + 1 : a;
}

// Zero up to lo, a straight ramp to hi, then the full amount: with 0.5 and 0.73, g = 0.615 gives
// half.
float Threshold(float g, float lo, float hi, float amount)
{
    if (g <= lo)
        return 0;
    return g < hi ? amount * (g - lo) / (hi - lo) : amount;
}

float Bell(float x) { return std::exp(-0.5f * (3.5f * x) * (3.5f * x)); }

} // namespace

bool CPaletteKnifeNew::MirrorCopy() const
{
    // The symmetry kind lives with the document; without it an odd copy
    // mirrors.
    return (m_nSymmetryCopy & 1) != 0;
}

// Fills the release column and leaves the pick-up column alone. The release is lowest at c; at
// cell 0 it is about 0.91 for size 0 and 0.64 for size 1, so a larger blade holds back more at its
// edges. Clamping the size keeps q above -1 and the divisor above zero.
void CPaletteKnifeNew::BuildReleases(float rSize, float c)
{
    const float q = 1.0f / (std::clamp(rSize, 0.0f, 1.0f) * 0.12f + 0.85f) - 2;
    for (int k = 0; k < kHeadCells; ++k) {
        const float t = (float(k) - c) / c * 0.94f;
        const float l = 0.9025f - t * t;
        m_aHeadProfile[k][1] = 1 - 0.95f * l / ((1 - l) * q + 1);
    }
}

void CPaletteKnifeNew::SetupDerivedTool()
{
    if (m_nBlendType == 1) {
        const bool fMirror = MirrorCopy();
        for (int k = 0; k < kHeadCells; ++k) {
            const float x = float(k) / 120;
            const float e = 0.95f * x * x;
            // Type 1 releases 0.95 at one end and falls to almost nothing at the other; a mirrored
            // copy stores the cells in reverse.
            float* pEntry = m_aHeadProfile[fMirror ? kHeadCells - 1 - k : k];
            pEntry[0] = 0.95f * e * e / (1 - 0.8888888f * (1 - e * e));
            pEntry[1] = 0.95f - 0.95f * x * x;
        }
        return;
    }
    constexpr float c = 59.5f;
    for (int k = 0; k < kHeadCells; ++k) {
        const float t = (float(k) - c) / c * 0.94f;
        const float l = 0.9025f - t * t;
        m_aHeadProfile[k][0] = l / (1 - 0.9361702f * (1 - l));
    }
    BuildReleases(m_rSegToolSize, c);
}

// An effect above zero scales x with p, one at or below zero takes away from x. x = 0.8 and p =
// 0.5 give 0.4 for e = 1 and 0.6 for e = -0.5.
float CPaletteKnifeNew::ScaledInput(EInputType kind, unsigned id, float x, float p) const
{
    const float e = InputEffect(kind, id);
    if (!(e > kNotDriven))
        return x;
    return e > 0 ? x * (p * e) : x + x * (p * e);
}

void CPaletteKnifeNew::CalcInputEffectsBeforeStrokeSegment()
{
    m_rSegToolSize = m_rSize;
    const float p = std::clamp((m_ptSegEnd.pressure + m_ptSegStart.pressure) * 0.5f, 0.0f, 1.0f);
    // Kept before it is overwritten, since PutToSurface runs the loading from the old value to the
    // new one along the segment.
    m_rPrevSegLoading = m_rSegLoading;
    m_rSegLoading = 1.0f;
    if (m_fRebuildHead) {
        SetupDerivedTool();
        m_fRebuildHead = 0;
    }
    m_rSegLoading = ScaledInput(kInputPressure, kPropWeight, m_rSegLoading, p);
    switch (m_nBlendType) {
    case kBlendSoft: m_rSegSoftAmount = ScaledInput(kInputPressure, kPropSoftAmount, m_rSoftAmount, p); break;
    case kBlendBlur: m_rSegBlurAmount = ScaledInput(kInputPressure, kPropBlurAmount, m_rBlurAmount, p); break;
    case kBlendMixMaster:
        m_rSegParticleSize = m_rMixParticleSize;
        m_rSegParticleShape = m_rMixParticleShape;
        m_rSegParticleFalloff = m_rMixParticleFalloff;
        m_rSegTravel = ScaledInput(kInputPressure, kPropTravel, m_rMixTravel, p);
        m_rSegMixEdge = ScaledInput(kInputPressure, kPropMixEdge, m_rMixEdge, p);
        break;
    default:
        if (m_nBlendType == 0 && (m_rSize != m_rHeadBuiltSize || m_nHeadBuiltType != 0)) {
            BuildReleases(m_rSize, 60);
            m_rHeadBuiltSize = m_rSize;
            m_nHeadBuiltType = m_nBlendType;
        }
        break;
    }
    // The first segment has no predecessor, so its loading stays level rather than ramping from an
    // earlier stroke.
    if (m_nSegmentIndex == 0)
        m_rPrevSegLoading = m_rSegLoading;
}

float CPaletteKnifeNew::CalcLockedRotation()
{
    float a = m_rLockedAngle;
    const float tau = m_ptSegEnd.direction;
    if (Blade()) {
        const float rho = m_ptSegEnd.rotation;
        if (const float er = InputEffect(kInputRotation, kPropLockedAngle); er > kNotDriven)
            a += er > 0 ? rho * er : 1 + rho * er;
        if (const float et = InputEffect(kInputTiltDirection, kPropLockedAngle); et > kNotDriven)
            a -= et > 0 ? tau * et : 1 + tau * et;
        a = Mod1(a);
        if (m_nSegmentIndex > 0) {
            const float s = m_rSmoothedRotation;
            // Angles are in whole turns, so the blend takes the shorter way round: a = 0.9 against
            // s = 0.1 becomes -0.1, and -0.02 + 0.08 gives 0.06.
            if (std::fabs(a - s) > 0.5f)
                a += a < s ? 1.0f : -1.0f;
            a = Mod1(a / 5 + s / 5 * 4);
        }
        m_rSmoothedRotation = a;
    }
    return MirrorCopy() ? Mod1(2 - (a + tau)) : a + tau;
}

void CPaletteKnifeNew::LoadToolHead()
{
    if (!Blade())
        return;
    const CPixel C = CurrentColour();
    const uint32_t g = uint32_t(Round(CurrentMetallicity() * 255));
    const float W = std::clamp(m_rPaintLoad, 0.0f, 1.0f);
    const bool fFresh = m_fCleanHead || m_nStrokeCount == 0;
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    for (CHeadCell& h : m_aEndHead) {
        // With no paint load a fresh or auto-cleaned head is emptied, while a used one keeps its
        // colour but gets no supply. With a load, a used head moves about a fifth of the way to
        // the current colour.
        if (W == 0 && (m_fAutoClean || fFresh)) {
            h.colour = CPixel(0u);
        } else if (W != 0) {
            h.colour = fFresh ? C : profile.LerpPixel(h.colour, C, 0.19607843f);
            const uint32_t a = h.colour.m_nValue >> 24, ac = C.m_nValue >> 24;
            if (!m_fAutoClean && a < ac)
                h.colour = a == 0 ? C : WithAlpha(h.colour, ac);
        }
        h.toolValue = uint32_t(Round(W * W * 10000));
        h.height = 0;
        h.materialA = 250;
        h.materialB = g;
    }
}

// pHead must not be null, as it is read at once; k is clamped. Without a surface the cell just
// releases paint from its supply. Otherwise S is the canvas paint on offer and lambda the carried
// paint, in the same unit.
void CPaletteKnifeNew::MixCellFromSurface(const CPaintCell* pSurface, CHeadCell* pHead, int k)
{
    CHeadCell& h = *pHead;
    const float L = m_rSegLoading;
    const int idx = std::clamp(k, 0, kHeadCells - 1);
    const float R = m_aHeadProfile[idx][1], Dp = m_aHeadProfile[idx][0];
    const int64_t lambda = int64_t(h.toolValue) * 20;
    const float k1 = 0.7f + 0.3f * (float(h.materialB) / 255 * 0.5f);
    const float cap = 2000 * L * 0.79999995f;
    // Loading 0 releases nothing. At loading 1 the cap is 1600 and k1 = 0.7 gives a factor of
    // 0.84; k1 = 0.85 gives 1.1475, which is why the cap is applied again outside.
    const auto rel = [&](int64_t x) {
        return int64_t(Round(std::min(cap, (L * k1 + 0.5f) * k1 * std::min(cap, R * float(x)))));
    };
    const uint32_t aOld = h.colour.m_nValue >> 24;
    if (!pSurface) {
        const int64_t D = rel(lambda);
        const int64_t rest = lambda - D;
        h.toolValue = rest > 0 ? uint32_t(rest / 20) : 0;
        h.height = uint32_t(std::max<int64_t>(0, D));
        if (rest > 0 && aOld != 0)
            h.colour = WithAlpha(h.colour, 255);
        return;
    }
    const CPaintCell& cell = *pSurface;
    const uint32_t alpha = cell.Alpha(), height = cell.m_nHeight;
    const bool fWet = cell.Wet() != 0;
    int64_t S = 0;
    bool fDryOpaque = false;
    if (fWet && height > 0) {
        S = int64_t(height) * 256 / 3;
    } else if (alpha >= 252) {
        S = Round(Dp * float(alpha) * L * 0.125f);
        fDryOpaque = true;
    }
    int64_t D = 0, rest = 0;
    if (lambda > S) {
        D = rel(lambda - S);
        rest = std::max<int64_t>(0, lambda - D);
    } else {
        // With lambda = 1000, S = 3000, R = 0.07 and a factor of 0.84, 235 is released and 2765 +
        // 1000 stays, stored as 188.
        D = rel(S + lambda);
        rest = std::max<int64_t>(0, S - D) + lambda;
    }
    // Dry opaque paint leaves the head no supply beyond the height just released.
    if (fDryOpaque)
        rest = 0;
    h.toolValue = uint32_t(rest / 20);
    h.height = uint32_t(std::max<int64_t>(0, D));
    int64_t P = Round(R * float(alpha) * 0.7f);
    // With nothing released and less than one stored unit left, the pick-up ignores the cell's
    // release share and follows the loading instead.
    if (D == 0 && rest < 20)
        P = Round(L * float(alpha) * 0.5f);
    if (P > 0) {
        int64_t a = S > 0 ? std::min<int64_t>(255, P - ((S * P) / (S + lambda)) / 2) : P / 2;
        // Canvas paint thicker than the head's supply weakens the pick-up less: P = 100, S = 3000
        // and lambda = 1000 give 84 in place of 63. lambda below S also means S is not zero here.
        if (lambda < S)
            a = P - ((lambda * P) / S) / 2;
        a = std::clamp<int64_t>(a, 0, 255);
        const CPixel picked = WithAlpha(cell.Colour(), uint32_t(a));
        if (aOld == 0) {
            h.colour = picked;
            h.materialA = cell.Gloss();
            h.materialB = cell.m_nMetallic;
        } else {
            h.colour = m_pProfile->Blend(h.colour, picked);
            const uint32_t f = (uint32_t(a) * 0x810101u) >> 23;
            h.materialA = Step(h.materialA, cell.Gloss(), f);
            h.materialB = Step(h.materialB, cell.m_nMetallic, f);
        }
    }
    // Released paint goes out opaque. Otherwise an old alpha above P fades, 200 against 100
    // becoming 190, or drops to 0 where S came from dry paint.
    if (D > 0 && (h.colour.m_nValue >> 24) != 0) {
        h.colour = WithAlpha(h.colour, 255);
    } else if (int64_t(aOld) > P) {
        const bool fKeep = S == 0 || fWet;
        const uint32_t a = fKeep ? uint32_t(std::clamp(Round(0.9f * float(aOld) + 0.1f * float(P)), 0, 255)) : 0;
        h.colour = WithAlpha(h.colour, a);
    }
}

uint32_t CPaletteKnifeNew::Noise(int32_t x, int32_t y) const
{
    CRandom random;
    random.w0 = m_aRandom[0];
    return random.SmoothNoise(x, y);
}

float CPaletteKnifeNew::EdgeAmount(float u, float v, float width, float m) const
{
    // The noise offset runs on for ever: wrapping unsigned arithmetic.
    const auto noiseAt = [this](int32_t x, int32_t y) {
        return float(Noise(int32_t(uint32_t(x) + m_nSmoothNoiseX), y)) / 65535;
    };
    if (m_nSegmentKind == kSegMain)
        return m;
    if (m_nSegmentKind == kSegSingleDab) {
        const float n = noiseAt(Round((0.8f * width + 40) * u), Round(v * 20000 * width));
        const float wgt = (1 - std::clamp(m_rPaintLoad, 0.0f, 1.0f)) * 0.3f + 0.1f;
        const float g = n * wgt + Bell(u - 0.5f) - 0.2f;
        return Threshold(g, wgt, wgt + 0.23f, m);
    }
    // d is 0 where the edge is fullest: at u = 1 for starts and second corner halves, at u = 0 for
    // the rest.
    const float d = m_nSegmentKind == kSegStart || m_nSegmentKind == kSegCornerSecond ? 1 - u : u;
    const float n = noiseAt(Round(40 * u), Round(v * 20000 * width));
    return Threshold(Bell(d) + 0.475f * n, 0.5f, 0.73f, m);
}

void CPaletteKnifeNew::PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage)
{
    if (!Blade())
        return;
    const float u = vu.x, v = vu.y;
    float vpos = m_fReversed ? 1 - v : v;
    if (m_nSegmentKind == kSegSingleDab) {
        const float n = float(Noise(int32_t(uint32_t(Round(u * 500000)) + m_nSmoothNoiseX), Round(v * 1000000)));
        vpos = std::clamp(vpos + (n - 32768) / 524287, 0.0f, 1.0f);
    }
    CPaintCell H;
    float m = 0;
    GetToolHeadCell(H, m, u, vpos, width);
    m = EdgeAmount(u, v, width, m);
    const int32_t c8 = Round(float(H.Alpha()) * float(coverage) * m) >> 8;
    // Smoothstep scaled to 256, easing the paper range from the last segment's to this one's: u =
    // 0.25 gives 40, u = 0.5 gives 128.
    const uint32_t t = uint32_t(Round((3 - 2 * u) * u * u * 256));
    const int32_t gHi = int32_t(Step(uint32_t(m_aPrevPaperRange[1]), uint32_t(m_aPaperRange[1]), t));
    const int32_t gLo = int32_t(Step(uint32_t(m_aPrevPaperRange[0]), uint32_t(m_aPaperRange[0]), t));
    const int32_t grain = std::clamp(paper, std::min(gLo, gHi), std::max(gLo, gHi));
    const int32_t h = cell.m_nHeight;
    const int32_t w = int32_t(cell.Wet());
    const int32_t lev = w ? grain : grain + h / 2;
    const int32_t hh = Round(float(H.m_nHeight) * 0.99f);
    const int32_t f = std::clamp((gLo - lev) + (c8 * hh) / 1900, 0, 65535);
    const float L = m_rSegLoading, Lp = m_rPrevSegLoading;
    const float Lu = std::min(1.0f, u * (L - Lp) + Lp);
    // w makes this 0 on dry paint, and the next line leaves a wet cell at least 5 of its height,
    // or all of it when it holds less.
    const int32_t rmax = Round(float(h + 280) * 256 * float(w) * Lu * Lu * m * float(c8) * float(coverage) *
                               (1.0f / 16777216.0f));
    const int32_t rm = std::min(std::max(0, h - 5), rmax);
    const int32_t hKept = h - rm;
    // Wet paint is filled up to f, dry paint gets f on top: with f = 13 and 5 kept, 8 is added
    // when wet and 13 when dry.
    const int32_t extra = std::max(0, f - (w ? hKept : 0));
    const int32_t nNewHeight = std::min(65535, ((extra * c8) >> 8) + hKept);
    cell.m_nHeight = uint16_t(nNewHeight);
    int32_t alpha = c8;
    if (hh >= 33) {
        cell.m_nGlossWet |= 1;
    } else {
        // At hh = 32, phi is 1 and k is 256, so alpha equals c8 and meets the thick branch without
        // a jump. Thinner paint follows the grain more, and den is held at 1 or above for a flat
        // paper range.
        const float phi = float(hh) / 32;
        const float k = (256 - float(c8)) * phi + float(c8);
        const float den = float(std::max(1, std::max(lev, gHi) - gLo));
        alpha = Round(((1 - phi) * (float(lev - gLo) / den) * k + k * phi) * float(c8)) >> 8;
        // Where no height is laid and none remains, the cell's own alpha moves towards the head's,
        // by a weight of at most 256.
        if (hh == 0 && nNewHeight == 0 && cell.Alpha() > 0) {
            const uint32_t wk = uint32_t(std::clamp(Round(m * float(coverage) / 20 * Lu), 0, 256));
            cell.m_nColour = WithAlpha(cell.Colour(), Step(cell.Alpha(), H.Alpha(), wk)).m_nValue;
        }
    }
    alpha = std::clamp(alpha, 0, 255);
    if (alpha != 0)
        m_pProfile->Blend(cell, WithAlpha(H.Colour(), uint32_t(alpha)), H.Gloss(), H.m_nMetallic);
}
