#pragma once
#include "base/CPixel.h"
#include "cells/CPaintCell.h"
#include <cstdint>

// The one model of what colour results when wet paint meets paint that is
// already there. Plain mode averages the colours by their alpha shares in
// JFIF YCbCr; pigment mode mixes on the hue wheel, distant hues through a
// table of nine mixture colours, with lightness and saturation carried
// apart. Every operation but SetProfile only reads the instance, so worker
// bands call them at once; the mode and the table change only between
// strokes, on the main thread.
class CBlendingProfile {
public:
    // The mixtures of the nine pairs of primary hues two or three sixths
    // apart; only their red, green and blue are used.
    struct CBlendingProfileTable {
        CPixel aColours[9];
    };

    // One primary hue's lookup: its mixtures with the hues two, three and
    // four sixths further round, then the pure hue, as RGB floats 0..1.
    struct CBlendComponentLUT {
        float a[12] = {};
        void Set(CPixel hue, CPixel mix0, CPixel mix1, CPixel mix2);
        void Entry(int n, float rgb[3]) const;
    };

    CBlendingProfile();

    // The table the program starts with.
    static const CBlendingProfileTable& DefaultTable();
    // The instance every brush mixes through.
    static CBlendingProfile& Shared();

    // Copies the table and rebuilds the lookups; the mode stays.
    void SetProfile(const CBlendingProfileTable& table);

    // B laid on A.
    CPixel Blend(CPixel a, CPixel b) const;
    // Blend of each of n pixels of A with B's pixel at the same index, in
    // place; several pixels at a time in plain mode, equal to the
    // pixel-by-pixel form bit for bit. B's pixels of alpha 0 leave A's.
    void BlendRow(CPixel* pA, const CPixel* pB, int32_t n) const;
    // A moved toward B by x (0..1), alpha included.
    CPixel LerpPixel(CPixel a, CPixel b, float x) const;
    // LerpPixel of each of n pixels toward one colour by x; several pixels at
    // a time in plain mode, equal to the pixel-by-pixel form bit for bit.
    void LerpPixelRow(CPixel* pRow, CPixel target, float x, int32_t n) const;
    // Paint (its coverage in its alpha) with materials m1 (gloss, bit 0
    // ignored) and m2 (metal) into the cell; height and wet flag stay.
    void Blend(CPaintCell& cell, CPixel paint, uint32_t m1, uint32_t m2) const;
    // Blend of the paint into the cell given mixed, the Blend of the cell's
    // colour with the paint (as BlendRow works it out for a row of cells).
    void SetBlended(CPaintCell& cell, CPixel mixed, CPixel paint, uint32_t m1, uint32_t m2) const;
    // Cell A toward B by x in colour, alpha, height and materials.
    void LerpAB(CPaintCell& a, const CPaintCell& b, float x) const;
    // LerpAB of each of n cells of A toward B's cell at the same index by
    // the weight at that index; in plain mode opaque pairs go several cells at
    // a time, equal to the cell-by-cell form bit for bit.
    void LerpABRow(CPaintCell* pA, const CPaintCell* pB, const float* pX, int32_t n) const;
    // LerpABRow cell by cell.
    void LerpABRowScalar(CPaintCell* pA, const CPaintCell* pB, const float* pX, int32_t n) const;
    // LerpAB with the colour weight biased where thin paint meets thick.
    void PaintLerpAB(CPaintCell& a, const CPaintCell& b, float x) const;
    // Wash p2 laid on base p1, then moved toward p3 by x.
    CPixel WaterBlend(CPixel p1, CPixel p2, CPixel p3, float x) const;

    CBlendingProfileTable m_ProfileTable{};
    CBlendComponentLUT m_aComponentLUT[6];
    int32_t m_fProfileMixing = 0;

private:
    CPixel PlainBlend(CPixel a, CPixel b) const;
    CPixel PigmentBlend(CPixel a, CPixel b) const;
    CPixel DistantHues(CPixel a, CPixel b, const float hlsA[3], const float hlsB[3], float t, float rLMix,
                       float rCMix) const;
    // The colour of Blend (A made opaque, B at alpha round(255 w)).
    CPixel MixedColour(CPixel a, CPixel b, float w) const;
};

// Shared arithmetic of the mixing model.
namespace mixmath {
// Half away from zero.
inline int32_t Round(float v) { return int32_t(v > 0 ? v + 0.5f : v - 0.5f); }
// Truncating step of v toward t by k of 256.
inline uint32_t TruncStep(uint32_t v, uint32_t t, uint32_t k)
{
    return t < v ? v - (((v - t) * k) >> 8) : v + (((t - v) * k) >> 8);
}
// Rounded step of v toward t by k of 256.
inline uint32_t Step(uint32_t v, uint32_t t, uint32_t k) { return CPixel::Step(v, t, k); }
inline uint32_t Alpha16(uint32_t a) { return a * 257; }
inline CPixel WithAlpha(CPixel px, uint32_t a) { return CPixel((px.m_nValue & 0xFFFFFF) | ((a & 0xFF) << 24)); }
// Gloss with bit 0 cleared and the cell's wet flag put back.
inline uint8_t GlossKeepingWet(const CPaintCell& cell, uint32_t gloss) { return uint8_t((gloss & 0xFE) | cell.Wet()); }
// Each channel of v toward t by k, truncating; alpha from v.
CPixel TruncStepColour(CPixel v, CPixel t, uint32_t k);
} // namespace mixmath

// Inline: the per-cell lay loops call it for every cell they paint.
inline void CBlendingProfile::SetBlended(CPaintCell& cell, CPixel mixed, CPixel paint, uint32_t m1, uint32_t m2) const
{
    const uint32_t pa = paint.Alpha();
    if (pa == 0)
        return;
    m1 &= 0xFE;
    if (pa == 255 || cell.Alpha() == 0) {
        cell.m_nColour = paint.m_nValue;
        cell.m_nGlossWet = mixmath::GlossKeepingWet(cell, m1);
        cell.m_nMetallic = uint8_t(m2);
        return;
    }
    const CPixel before = cell.Colour();
    cell.m_nColour = mixed.m_nValue;
    if (!before.SameColour(paint) && before.Alpha() == 255) {
        const uint32_t u = CPixel::CoverageWeight(pa);
        cell.m_nGlossWet = mixmath::GlossKeepingWet(cell, mixmath::Step(cell.Gloss(), m1, u));
        cell.m_nMetallic = uint8_t(mixmath::Step(cell.m_nMetallic, m2, u));
        return;
    }
    const uint32_t p16 = mixmath::Alpha16(pa), c16 = mixmath::Alpha16(before.Alpha());
    const uint32_t w = ((65535 - p16) * c16) >> 16;
    const uint32_t sum = CPixel::CompositeAlpha16(c16, p16);
    cell.m_nGlossWet = mixmath::GlossKeepingWet(cell, uint32_t((uint64_t(cell.Gloss()) * w + uint64_t(m1) * p16) / sum));
    cell.m_nMetallic = uint8_t((uint64_t(cell.m_nMetallic) * w + uint64_t(m2) * p16) / sum);
}
