/*
 * Mixes pigments by hue, with lightness and chroma averaged apart from it. PigmentBlend turns the
 * alphas into A's share t, then picks a path by how many sextants part the hues. Near hues are
 * blended as pure colours to find how much they dull; distant ones go to DistantHues, which bends
 * the mix through the lookups SetProfile built. Black, white and greys, having no usable hue, take
 * an alpha blend instead.
 */
#include "brushes/CBlendingProfile.h"
#include "raster/CColourSpace.h"
#include <algorithm>
#include <cmath>

using namespace mixmath;

namespace {

enum { kH, kL, kS };

void ToHls(CPixel px, float hls[3])
{
    CColourSpace::RGBtoHLS(float(px.Red()) / 255, float(px.Green()) / 255, float(px.Blue()) / 255, hls[kH],
                           hls[kL], hls[kS]);
}

uint32_t ByteOf(float v)
{
    const int32_t n = Round(255 * v);
    return uint32_t(n < 0 ? 0 : n > 255 ? 255 : n);
}

CPixel Grey(float l, uint32_t alpha)
{
    const uint32_t g = ByteOf(l);
    return CPixel((alpha << 24) | (g << 16) | (g << 8) | g);
}

// HLS (h, l, s) as a pixel, or the grey of l when s is 0.
CPixel FromHls(float h, float l, float s, uint32_t alpha)
{
    if (s == 0)
        return Grey(l, alpha);
    float r = 0, g = 0, b = 0;
    CColourSpace::HLStoRGB(h, l, s, r, g, b);
    return CPixel((alpha << 24) | (ByteOf(r) << 16) | (ByteOf(g) << 8) | ByteOf(b));
}

int Sextant(float h)
{
    // Hue 0.95 gives 5.7, rounds to 6 and becomes sextant 0, the same red as hue 0.
    const int n = Round(6 * h);
    return n == 6 ? 0 : n;
}

int Wrap6(int n) { return ((n % 6) + 6) % 6; }

// The sextant next to a hue's own on the side the hue leans to.
int NeighbourSextant(float h, int i)
{
    const float h6 = 6 * h;
    if (h6 == float(i))
        return i;
    // Hue 0.95 belongs to sextant 0 but leans to 5; the test below would send it to 1.
    if (i == 0 && h6 > 5)
        return 5;
    return Wrap6(h6 > float(i) ? i + 1 : i - 1);
}

float CentreOffset(float h, int i)
{
    float h6 = 6 * h;
    if (i == 0 && h6 > 5)
        h6 -= 6;
    return std::fabs(h6 - float(i));
}

float Chroma(float l, float s) { return (1 - 2 * std::fabs(0.5f - l)) * s; }

// Hue from hb toward ha by t the short way round.
float HueBetween(float ha, float hb, float t)
{
    // From 0.9 toward 0.1 by 0.75 the path crosses 1: 0.9 + 0.75 * 0.2 = 1.05, which wraps to
    // 0.05.
    float h;
    if (hb > ha && hb - ha > 0.5f)
        h = hb + t * (ha + 1 - hb);
    else if (ha > hb && ha - hb > 0.5f)
        h = hb + 1 + t * (ha - (hb + 1));
    else
        h = hb + t * (ha - hb);
    return h >= 1 ? h - 1 : h;
}

} // namespace

CPixel CBlendingProfile::PigmentBlend(CPixel a, CPixel b) const
{
    if (b.Alpha() == 0)
        return a;
    if (b.Alpha() == 255 || a.Alpha() == 0)
        return b;
    float A[3], B[3];
    ToHls(a, A);
    ToHls(b, B);
    if (B[kL] == 1 || B[kL] == 0 || A[kL] == 1 || A[kL] == 0 || A[kS] == 0 || B[kS] == 0) {
        CPixel r = a;
        r.AlphaBlend255(b.Alpha(), b);
        return r;
    }
    const uint32_t c16 = CPixel::CompositeAlpha16(Alpha16(a.Alpha()), Alpha16(b.Alpha()));
    const uint32_t alpha = c16 >> 8;
    // With A opaque and B at alpha 51 this is 1 - 13107 / 65535 = 0.8.
    const float t = 1 - float(Alpha16(b.Alpha())) / float(c16);
    const float lMix = B[kL] + (A[kL] - B[kL]) * t;
    const float cB = Chroma(B[kL], B[kS]);
    const float cMix = cB + (Chroma(A[kL], A[kS]) - cB) * t;
    // A difference of 5 is a single step round the wheel, so it counts as near.
    const int d = std::abs(Sextant(A[kH]) - Sextant(B[kH]));
    if (d >= 2 && d <= 4)
        return WithAlpha(DistantHues(a, b, A, B, t, lMix, cMix), alpha);
    CPixel pure = FromHls(A[kH], 0.5f, 1, a.Alpha());
    pure.AlphaBlend255(b.Alpha(), FromHls(B[kH], 0.5f, 1, b.Alpha()));
    float M[3];
    ToHls(pure, M);
    const float l = M[kL] < 0.5f ? 2 * lMix * M[kL] : lMix;
    const float span = 1 - 2 * std::fabs(0.5f - l);
    // Undoes Chroma at the new lightness: cMix 0.3 with M[kS] 1 and l 0.25 gives 0.3 / 0.5 = 0.6.
    // Black or white leaves no span to divide by.
    const float s = span > 0 ? std::min(1.0f, cMix * M[kS] / span) : 0.0f;
    return FromHls(HueBetween(A[kH], B[kH], t), l, s, alpha);
}

CPixel CBlendingProfile::DistantHues(CPixel a, CPixel b, const float A[3], const float B[3], float t, float lMix,
                                     float cMix) const
{
    const int iA = Sextant(A[kH]), iB = Sextant(B[kH]);
    const int nA = NeighbourSextant(A[kH], iA), nB = NeighbourSextant(B[kH], iB);
    float x0[3], x1[3];
    m_aComponentLUT[iB].Entry(Wrap6(iA - iB) - 2, x0);
    // The hues' own sextants are two to four apart, but their neighbours may be closer, where the
    // table has no mixture. A red and a green leaning toward each other share yellow, so dn is 0
    // and yellow's pure hue is taken.
    const int dn = Wrap6(nA - nB);
    if (dn <= 1 || dn == 5)
        m_aComponentLUT[nA].Entry(3, x1);
    else
        m_aComponentLUT[nB].Entry(dn - 2, x1);
    const float oB = CentreOffset(B[kH], iB);
    const float f = oB + (CentreOffset(A[kH], iA) - oB) * t;
    float x[3], M[3];
    for (int c = 0; c < 3; ++c)
        x[c] = x0[c] + (x1[c] - x0[c]) * f;
    CColourSpace::RGBtoHLS(x[0], x[1], x[2], M[kH], M[kL], M[kS]);
    const float lDash = lMix < 0.5f ? 2 * M[kL] * lMix : M[kL] + (lMix - 0.5f) * 2 * M[kL];
    const float l = lMix + cMix * (lDash - lMix);
    const float s = (B[kS] + (A[kS] - B[kS]) * t) * M[kS];
    const CPixel mix = FromHls(M[kH], l, s, 255);
    CPixel colour;
    float lTarget;
    // Two legs meet in the mix at t 0.5: t 0.25 steps halfway from b to it, with k 128, and t 0.75
    // halfway from it to a. The caller replaces the alpha left here.
    if (t <= 0.5f) {
        colour = TruncStepColour(b, mix, uint32_t(Round(512 * t)));
        lTarget = B[kL] + (l - B[kL]) * 2 * t;
    } else {
        colour = TruncStepColour(mix, a, uint32_t(Round(512 * (t - 0.5f))));
        lTarget = l + (A[kL] - l) * (2 * t - 1);
    }
    const uint32_t hi = std::max({colour.Red(), colour.Green(), colour.Blue()});
    const uint32_t lo = std::min({colour.Red(), colour.Green(), colour.Blue()});
    // Only a colour lighter than the target is rebuilt, so this step darkens and does not lighten.
    if (float(hi + lo) / 512 <= lTarget)
        return colour;
    float C[3];
    ToHls(colour, C);
    return FromHls(C[kH], lTarget, C[kS], 255);
}
