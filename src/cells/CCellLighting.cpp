/*
 * Lights one pixel at a time in integer fixed point. Both render methods split the colour into
 * channels, take the environment's share from EnvironmentTerm and the highlight and diffuse totals
 * from LightSums, add them per channel and let Spill bring the sums into range before packing.
 * LightSums may also change a sparkle pixel through Glint as it goes over the lights. The object
 * itself is never modified by rendering; the sparkle pixel is the only other output, and it
 * belongs to the caller.
 */
#include "cells/CCellLighting.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounded half away from zero, for the non-negative light terms.
int64_t RoundUp(float r)
{
    return int64_t(r + 0.5f);
}

// Packs without clamping: a channel above 255 would run into its neighbour, so callers limit their
// values first.
CPixel Rgba(int64_t r, int64_t g, int64_t b, uint32_t a)
{
    return CPixel((a << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b));
}

void Channels(CPixel px, uint32_t a[3])
{
    a[0] = px.Red();
    a[1] = px.Green();
    a[2] = px.Blue();
}

// The glitter colour a glint moves toward: lighter for dark paint, darker for
// light paint.
void GlintTarget(const uint32_t c[3], uint32_t t[3])
{
    const uint32_t nSum = c[0] + c[1] + c[2];
    // Two thirds of the channel sum, 0 to 510. A sum below 384 gives at most 255, so the unsigned
    // 256 - nLum below cannot wrap.
    const uint32_t nLum = (nSum * 87382) >> 17;
    // Black gains 256 / 6 = 42 in each channel. White has nLum 510, so it becomes (255 x 258) >> 9
    // = 128. At a sum of 384 the factor is 512 / 512 and the colour stays as it is.
    for (int i = 0; i < 3; ++i)
        t[i] = nSum < 384 ? std::min<uint32_t>(c[i] + (256 - nLum) / 6, 255) : (c[i] * (768 - nLum)) >> 9;
}

} // namespace

// A null light array or a negative count becomes zero lights, so the light loop needs no check of
// its own.
CCellLighting::CCellLighting(const CPV2Light* pLights, int32_t nLights, const SEnvironmentMap* pEnvironment)
    : m_pLights(pLights), m_nLights(pLights ? std::max(nLights, 0) : 0), m_pEnvironment(pEnvironment)
{
}

C3RPoint CCellLighting::Normal(double rDx, double rDy)
{
    if (rDx == 0 && rDy == 0)
        return C3RPoint{0, 0, -1};
    // The constant depth keeps the length above zero. A slope of (112680, 0) gives about (0.707,
    // 0, -0.707).
    const double rLength = std::sqrt(rDx * rDx + rDy * rDy + kFlatDepth * kFlatDepth);
    return C3RPoint{float(rDx / rLength), float(rDy / rLength), float(-kFlatDepth / rLength)};
}

// Bilinear sample of the map as an 8.8 level. The caller must have checked that the map is usable,
// as nothing is tested here.
uint32_t CCellLighting::EnvironmentLevel(float rEx, float rEy) const
{
    const SEnvironmentMap& m = *m_pEnvironment;
    // 16.16 positions; a unit vector keeps them inside the map.
    const int64_t ix = std::max<int64_t>(RoundUp(float(m.m_nWidth - 1) * (rEx + 1) * 32768.0f), 0);
    const int64_t iy = std::max<int64_t>(RoundUp(float(m.m_nHeight - 1) * (rEy + 1) * 32768.0f), 0);
    // Stopping at the last column but one keeps the right-hand neighbour inside the map; the same
    // holds for rows.
    const int64_t x0 = std::min<int64_t>(ix >> 16, m.m_nWidth - 2);
    const int64_t y0 = std::min<int64_t>(iy >> 16, m.m_nHeight - 2);
    const int64_t fx = ix & 0xFFFF;
    const int64_t fy = iy & 0xFFFF;
    const uint8_t* p0 = m.m_pBytes + y0 * m.m_nRowBytes + x0;
    const uint8_t* p1 = p0 + m.m_nRowBytes;
    const int64_t nTop = (int64_t(p0[0]) * 65536 + (int64_t(p0[1]) - p0[0]) * fx) & 0xFFFFFF;
    const int64_t nBottom = (int64_t(p1[0]) * 65536 + (int64_t(p1[1]) - p1[0]) * fx) & 0xFFFFFF;
    // The rows are 8.16 values, blended with 20 fractional bits and cut to 8. Four bytes of 128
    // give 32768, the level at which EnvironmentTerm changes formula.
    return uint32_t(((nTop * 16 + ((nBottom - nTop) >> 12) * fy) >> 12) & 0xFFFF);
}

void CCellLighting::EnvironmentTerm(float rEx, float rEy, const uint32_t aChannels[3], int32_t nMetalWeight,
                                    int64_t aEnv[3]) const
{
    aEnv[0] = aEnv[1] = aEnv[2] = 0;
    if (!m_pEnvironment || !m_pEnvironment->IsUsable() || nMetalWeight <= 1)
        return;
    const int64_t v = EnvironmentLevel(rEx, rEy);
    const int64_t b = nMetalWeight;
    // Both formulas give c x c x b at level 32768, so they meet there. With c = 100 and weight 256
    // the term is about 39 in whole channel units at that level and 100 at 65280, the brightest.
    for (int i = 0; i < 3; ++i) {
        const int64_t c = aChannels[i];
        if (v <= 32768)
            aEnv[i] = (c * c * ((v * b) >> 7)) >> 8;
        else
            aEnv[i] = c * b * (c + (((260 - c) * (v - 32768)) >> 15));
    }
}

void CCellLighting::Glint(int64_t nSpecular, const uint32_t aChannels[3], CPixel& pxSparkle)
{
    // Only strong highlights pass: 2369 gives 256 and leaves no glint, 2370 gives 257 and weight
    // 1, and from 3342 on the weight is the full 255.
    const int64_t q = (nSpecular * nSpecular * 3) >> 16;
    if (q <= 256)
        return;
    const uint32_t w = uint32_t(std::min<int64_t>(q - 256, 255));
    uint32_t t[3];
    GlintTarget(aChannels, t);
    const CPixel pxTarget = Rgba(t[0], t[1], t[2], 255);
    if (w == 255) {
        pxSparkle = pxTarget;
        return;
    }
    if (pxSparkle.SameColour(pxTarget))
        return;
    const uint32_t nWeight = CPixel::CoverageWeight(w);
    // A partial glint keeps the sparkle pixel's alpha, unlike the full one above, which makes it
    // opaque.
    pxSparkle = Rgba(CPixel::Step(pxSparkle.Red(), t[0], nWeight), CPixel::Step(pxSparkle.Green(), t[1], nWeight),
                     CPixel::Step(pxSparkle.Blue(), t[2], nWeight), pxSparkle.Alpha());
}

CCellLighting::SLightSums CCellLighting::LightSums(const C3RPoint& n, const uint32_t aChannels[3], int32_t nGloss,
                                                   int32_t nMetalWeight, CPixel* pSparkle) const
{
    SLightSums sums;
    const bool fGlitter = nGloss > 253 && nMetalWeight == 256;
    for (int32_t i = 0; i < m_nLights; ++i) {
        const CPV2Light& light = m_pLights[i];
        if (nGloss != 0 && light.m_fSpecular != 0) {
            const float k = CPV2Light::Dot(light.m_ptHalf, n);
            float s = 0;
            if (k > 0) {
                const float rShininess = light.m_rShininess;
                // A cheap substitute for k to the power of the shininess: k = 1 gives 1 before the
                // strength is applied, and k = 0.5 with shininess 9 gives 0.5 / 5 = 0.1.
                s = k / (rShininess - k * rShininess + k) * light.m_rSpecularStrength;
            }
            const int64_t l = RoundUp(s * float(nGloss + 1));
            if (l > 0) {
                sums.m_nSpecular += l;
                if (fGlitter && pSparkle)
                    Glint(l, aChannels, *pSparkle);
            }
        }
        const float d = std::max(CPV2Light::Dot(light.m_ptDirection, n), 0.0f);
        // The light's alpha acts as its brightness. Metal weight 256 removes diffuse light
        // altogether, leaving highlights and the environment.
        sums.m_nDiffuse += RoundUp(float(light.m_pxColour.Alpha()) * d * float(256 - nMetalWeight));
    }
    return sums;
}

void CCellLighting::Spill(int64_t& r, int64_t& g, int64_t& b, int64_t nLimit)
{
    // Half the excess goes to each other channel, red first, then green, then blue. With limit
    // 100, (160, 90, 20) becomes (100, 120, 50) and then (100, 100, 70), as red's new excess
    // passes on to blue.
    if (r > nLimit) {
        const int64_t h = (r - nLimit) >> 1;
        g += h;
        b += h;
        r = nLimit;
    }
    if (g > nLimit) {
        const int64_t h = (g - nLimit) >> 1;
        r += h;
        if (r > nLimit) {
            b += r - nLimit;
            r = nLimit;
        }
        b += h;
        g = nLimit;
    }
    if (b > nLimit) {
        const int64_t h = (b - nLimit) >> 1;
        r += h;
        g += h;
        if (r > nLimit) {
            g += r - nLimit;
            r = nLimit;
        }
        if (g > nLimit) {
            r = std::min(r + (g - nLimit), nLimit);
            g = nLimit;
        }
        b = nLimit;
    }
}

CPixel CCellLighting::RenderPixel(const C3RPoint& n, const C3RPoint& e, CPixel px, int32_t nGloss, int32_t nMetalWeight,
                                  CPixel& pxSparkle) const
{
    if (px.Alpha() == 0)
        return CPixel(0);
    uint32_t c[3];
    Channels(px, c);
    int64_t aEnv[3];
    EnvironmentTerm(e.x, e.y, c, nMetalWeight, aEnv);
    const SLightSums sums = LightSums(n, c, nGloss, nMetalWeight, &pxSparkle);
    int64_t aSum[3];
    // The added 768 makes highlights mostly white with a tint of the paint. For diffuse light,
    // channel 200 under a sum of 65025 gives 13005000, which is 198 after the shift.
    for (int i = 0; i < 3; ++i)
        aSum[i] = (int64_t(c[i]) + 768) * sums.m_nSpecular + int64_t(c[i]) * sums.m_nDiffuse + aEnv[i];
    Spill(aSum[0], aSum[1], aSum[2], kSumLimit);
    return Rgba(aSum[0] >> 16, aSum[1] >> 16, aSum[2] >> 16, px.Alpha());
}

CPixel CCellLighting::RenderTransparentPixel(const C3RPoint& n, CPixel px, int32_t nGloss, int32_t nMetalWeight,
                                             CPixel* pSparkle) const
{
    const uint32_t nAlpha = px.Alpha();
    // A fully transparent pixel counts as black, so colour bits left under alpha 0 have no effect,
    // yet it can still take a highlight.
    uint32_t c[3] = {0, 0, 0};
    if (nAlpha != 0)
        Channels(px, c);
    int64_t aEnv[3];
    EnvironmentTerm(n.x, n.y, c, nMetalWeight, aEnv);
    const SLightSums sums = LightSums(n, c, nGloss, nMetalWeight, pSparkle);
    int64_t aLit[3];
    for (int i = 0; i < 3; ++i)
        aLit[i] = (aEnv[i] + int64_t(c[i]) * sums.m_nDiffuse) >> 8;
    Spill(aLit[0], aLit[1], aLit[2], 0xFFFF);
    CPixel pxResult = Rgba(aLit[0] >> 8, aLit[1] >> 8, aLit[2] >> 8, nAlpha);
    int64_t aHigh[3];
    for (int i = 0; i < 3; ++i) {
        const int64_t p = int64_t(c[i]) * nAlpha;
        // The highlight's base is 255 at alpha 0 and 192 for opaque black, before the lit colour
        // is added.
        const int64_t h = ((((p ^ 0xFFFF) * (256 - nAlpha)) >> 8) + 0x30000 + p) >> 2;
        aHigh[i] = std::min<int64_t>(h + aLit[i], 0xFFFF) >> 8;
    }
    // The highlight covers fully once the specular sum reaches 8160, and not at all below 32.
    const unsigned k = unsigned(std::min<int64_t>(sums.m_nSpecular >> 5, 255));
    pxResult.AlphaBlend255(k, Rgba(aHigh[0], aHigh[1], aHigh[2], 255));
    return pxResult;
}
