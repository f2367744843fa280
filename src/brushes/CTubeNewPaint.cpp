// Laying the tube's bead into one cell; runs on worker bands and only reads
// the tube, its profiles and the stroke state.
#include "brushes/CTubeNew.h"
#include "base/gMaths.h"
#include "brushes/BrushMaths.h"
#include "cells/CPaintCell.h"
#include "raster/CRandom.h"
#include <algorithm>
#include <cmath>

using namespace mixmath;
using namespace brushmaths;

namespace {

// Turns a cell's place along and across a segment into an amount of paint, a bead height and a
// scrape strength, then applies them to the cell. PutToSurface drives it: Shape chooses by segment
// kind and hands end caps and single dabs to BlobShape, and RidgedHeight roughens the bead of all
// but the dabs. The old paint is scraped first, wet paint is pressed down next, and only then are
// the new height and colour laid. The head profiles and segment colour must be set beforehand.
constexpr float kTwoPiF = 6.28318530718f;

// The share of a shape's amount that scrapes: m = A / (1 - 0.75 (1 - A)).
float ScrapeWeight(float a) { return a / (1 - 0.75f * (1 - a)); }

// The rim of a blob: full inside 0.9, fading to nothing at 1.
float RimAmount(float L) { return L <= 1 ? 1 - 10 * (L - 0.9f) : 0.0f; }

// cos(phi) for phi in 0..2pi from the shared table, interpolated.
float TableCos(float phi)
{
    const float idx = phi * 63992.0f / 50.265484f;
    // Stops one short of the last entry, because the interpolation also reads i + 1.
    const int32_t i = std::clamp(int32_t(idx), 0, kSinCosLutSize - 2);
    const float f = idx - float(i);
    return g_SinCosLut[i][1] + (g_SinCosLut[i + 1][1] - g_SinCosLut[i][1]) * f;
}

} // namespace

CTubeNew::SShape CTubeNew::BlobShape(float u, float v, float width, float A, float pc, bool fDab) const
{
    const int32_t H0 = BeadHeight();
    const float du = 2 * (u - 0.5f), dv = 2 * (v - 0.5f);
    const float d = std::sqrt(du * du + dv * dv);
    CRandom random;
    random.w0 = m_aRandom[0];
    // Shifts the noise by stroke number, so that successive blobs do not share one outline.
    const double stroke = 200.0 * double(StrokeNum());
    const float c = float(random.SCloud16(WrapRound(stroke + 10000.0 * u * width), WrapRound(10000.0 * v * width)) & 0xFFFF);
    // The cloud noise moves the distance by up to about 1/6 either way, which makes the outline
    // uneven.
    float L = (c - 32768) / 196608 + d;
    int32_t H = H0;
    if (fDab) {
        const float theta = std::atan2(du, dv);
        const float hi = kSizeHigh;
        const float q = float(LineNoise(WrapRound(stroke + ((100 - std::min(hi, width)) * 50000.0 + 500000) * theta)));
        // A dab adds noise taken along the angle, up to about 0.02 at distance 1 and fading to
        // none at the middle.
        L = (c - 32768) / 196608 + (q - 32768) * d / 1572864 + d;
    }
    const float t = L / 0.9f;
    // 1 at t = 0, 0.25 at t = 0.5 and 0 at t = 1, so an end cap stands 5 x H0 high at t = 0 and
    // meets the ribbon's H0 at the rim.
    const float dome = 1 - t / (1 - 0.6666666f * (1 - t));
    if (!fDab) {
        if (L <= 0.9f)
            H = H0 + Round(4 * float(H0) * dome);
        else if (du > 0)
            A = RimAmount(L);
        const float a = A;
        return {a, H, ScrapeWeight(a), 255};
    }
    float x;
    if (L <= 0.9f) {
        H = Round(4 * float(H0) * dome);
        // Pressing beyond half raises a ring near the rim. Its factor is 0 at t = 0 and t = 1 and
        // about 0.31 at t = 0.9.
        if (pc > 0.5f)
            H += Round((2 * pc - 1) * (1 - t / (1 + 10.5f * (1 - t))) * (t / (1 + 6.333334f * (1 - t))) * 4 * float(H0));
        x = t;
    } else {
        A = RimAmount(L);
        H = 0;
        x = std::min(1.0f, L);
    }
    const float b = float((std::cos(3.14159265358979 * double(x)) + 1) / 2.0000009536743164);
    // A dab scrapes by the cosine falloff, not by its amount: b = 0.5 gives 0.5 / 0.625 = 0.8.
    return {A, H, ScrapeWeight(b), 255};
}

CTubeNew::SShape CTubeNew::Shape(float u, float v, float width, float A, float R, float pc) const
{
    switch (m_nSegmentKind) {
    // The divisor 285 leaves some paint under the ribbon: at R = 1 and coverage 255 the scrape
    // takes 255 / 285, about 0.89 of the height. The other kinds divide by 255 and can take it
    // all.
    case kSegMain: return {A, BeadHeight(), R / (1 + 0.22222233f * (1 - R)), 285};
    case kSegEndCap: return BlobShape(u, v, width, A, pc, false);
    case kSegSingleDab: return BlobShape(u, v, width, A, pc, true);
    default: break;
    }
    const float across = Bell(v - 0.5f);
    const float o = m_nSegmentKind == kSegCornerFirst ? Bell(2 * u) * across : across * Bell(2 * (1 - u));
    // Cuts off the faint fringe of a corner piece and ramps up to the full amount: o = 0.2 gives
    // half of A.
    const float a = o <= 0.1f ? 0.0f : o < 0.3f ? A * (o - 0.1f) / 0.2f : A;
    return {a, BeadHeight(), ScrapeWeight(a), 255};
}

int32_t CTubeNew::RidgedHeight(float u, float v, float width, int32_t H, float pc) const
{
    const float s1 = std::min(1.0f, m_rSize);
    // Measured from the start of the stroke, so ridges run on across segment joins.
    const float az = u * m_rSegmentLength + m_rStrokeLength;
    const float q1 = float(LineNoise(WrapRound((5000 - 3500 * s1) * double(az))));
    float phi = 1.4f * (v - 0.5f);
    // TableCos clamps below 0, so negative angles are moved up one turn first.
    if (phi < 0)
        phi += kTwoPiF;
    // The cosine bends the ridges into arcs: at the head's edges (phi = 0.7) it is 0.76 against 1
    // in the middle.
    const float Q = az + width * (TableCos(phi) + q1 / 300000);
    const float j = std::sin(Q / (3.5f * s1 + 0.5f));
    CRandom random;
    random.w0 = m_aRandom[0];
    const float sn = float(random.SmoothNoise(WrapRound(300.0 * az), WrapRound(20000.0 * width * (v - 0.5f)))) / 65535;
    float e = 512 * sn / (1 - 0.75f * (1 - sn));
    if (pc > 0.5f) {
        const float q3 = float(LineNoise(WrapRound(8000.0 * Q - 3000.0 * s1))) / 65536;
        // The smoothed j term peaks at both 1 and -1, giving two ridges per sine period. At full
        // pressure they add at most H / 8, 2500 for a bead of 20000.
        e += (pc - 0.5f) * 0.25f * float(H) * q3 * (3 - 2 * std::abs(j)) * j * j;
    }
    return std::max(0, H + Round(e));
}

void CTubeNew::PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage)
{
    // Along the segment u, across the head v.
    const float u = vu.x, v = vu.y;
    // A reversed segment flips only the profile look-ups; the shape and the ridges keep v as
    // given.
    const float vpos = m_fReversed ? 1 - v : v;
    float A = 0, R = 0;
    GetToolHeadCell(A, R, vpos, width);
    const float Tv = GetToolHeadArrayVal(m_rPushProfile, vpos, width);
    const float pc = std::clamp(PressureAt(*this, u), 0.0f, 1.0f);
    const bool fDab = m_nSegmentKind == kSegSingleDab;
    const SShape sh = Shape(u, v, width, A, R, pc);
    // Scraping flattens what lies under the tube first.
    const int32_t K = cell.m_nHeight;
    // The share is capped at 1, so scraping cannot take the height below 0.
    const int32_t K1 = K - Round(std::min(1.0f, float(coverage) * sh.m / sh.W) * float(K));
    int32_t alpha = Round(float(m_SegColour.Alpha()) * float(coverage) * sh.A) >> 8;
    const int32_t Hr = fDab ? sh.H : RidgedHeight(u, v, width, sh.H, pc);
    const SGrainRange g = GrainRange(*this, uint32_t(Round(256 * u)), paper);
    const int32_t wetw = cell.Wet() ? 256 : 0;
    // Dry paint counts half its height towards the base and nothing as wet; wet paint is the
    // reverse. K1 = 1000 gives grain + 500 and wetN 0 when dry, grain and wetN 1000 when wet.
    const int32_t base = g.grain + (((256 - wetw) * K1) >> 9);
    const int32_t wetN = (wetw * K1) >> 8;
    int32_t K2 = K1;
    if (!fDab) {
        const float hi = kSizeHigh;
        const float F = std::min(hi, width) * 0.045f / hi + 0.95f;
        // Steepens the push profile so that Tv = 0.5 already gives T = F, which is 0.95 to 0.995
        // by width. Wet paint is thus pressed down almost evenly, except near the edges.
        const float T = Tv / ((1 - Tv) * (1 / F - 2) + 1);
        K2 = K1 - int32_t(float(wetN) * float(alpha) * T / 255);
    }
    const float r = fDab ? 1.0f : R;
    const int32_t Hs = Round(float(alpha) * float(Hr) * r / 1760);
    const int32_t U = std::clamp(wetN + g.lo - base + Hs, 0, 65535);
    // Moves the pressed height by the difference from the old wet level, weighted by alpha; the
    // clamp keeps it within 16 bits.
    cell.m_nHeight = uint16_t(std::clamp(K2 + (((U - wetN) * alpha) >> 8), 0, 65535));
    if (alpha * int32_t(coverage) != 0)
        cell.m_nGlossWet |= 1;
    // A bead of 32 or less is thinned against the grain. This comes after the height and the gloss
    // bit, which use the alpha before thinning.
    if (Hr <= 32)
        alpha = ThinPaintAlpha(alpha, float(Hr) / 32, GrainRatio(base, g));
    alpha = std::clamp(alpha, 0, 255);
    if (alpha != 0)
        cell.GammaAlphaBlend(WithAlpha(m_SegColour, uint32_t(alpha)), Round(std::clamp(m_rShine, 0.0f, 1.0f) * 255),
                             Round(m_rSegMetal * 255), m_gtGammaTable);
}
