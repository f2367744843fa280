/*
 * Carries the pixel mixing over to whole cells, where gloss and metal change along with the
 * colour. The lerps settle a weight of 0 as no change and one of 1 or more as a full copy, wet
 * flag included. Between these, height and materials step by x while the colour may use a weight
 * of its own.
 */
#include "brushes/CBlendingProfile.h"
#include "cells/CPaintCell.h"

using namespace mixmath;

namespace {

// Height and both materials of a toward b by k of 256; a's wet flag stays.
void StepMaterials(CPaintCell& a, const CPaintCell& b, uint32_t k)
{
    a.m_nHeight = uint16_t(Step(a.m_nHeight, b.m_nHeight, k));
    a.m_nGlossWet = GlossKeepingWet(a, Step(a.Gloss(), b.Gloss(), k));
    a.m_nMetallic = uint8_t(Step(a.m_nMetallic, b.m_nMetallic, k));
}

} // namespace

void CBlendingProfile::Blend(CPaintCell& cell, CPixel paint, uint32_t m1, uint32_t m2) const
{
    const uint32_t pa = paint.Alpha();
    if (pa == 0)
        return;
    SetBlended(cell, pa == 255 || cell.Alpha() == 0 ? paint : Blend(cell.Colour(), paint), paint, m1, m2);
}

void CBlendingProfile::LerpAB(CPaintCell& a, const CPaintCell& b, float x) const
{
    if (x == 0)
        return;
    if (x >= 1) {
        a = b;
        return;
    }
    const CPixel pa = a.Colour(), pb = b.Colour();
    CPixel colour;
    if (pa.Alpha() == 0 || pb.Alpha() == 0)
        colour = LerpPixel(pa, pb, x);
    else {
        const float fa = float(pa.Alpha()) / 255, fb = float(pb.Alpha()) / 255;
        const float g = fa + (fb - fa) * x;
        // This comes to fb * x / g, B's share of the alpha: with fa 1, fb 0.5 and x 0.5, g is 0.75
        // and w a third. BetweenColour repeats these float steps in this order, so both must
        // change together to stay equal bit for bit.
        const float w = ((2 * fb - fa) * x + fa) / g - 1;
        colour = m_fProfileMixing ? MixedColour(pa, pb, w)
                 : pa.SameColour(pb) ? pa
                                     : TruncStepColour(pa, pb, uint32_t(Round(256 * w)));
        colour = WithAlpha(colour, uint32_t(Round(255 * g)));
    }
    a.m_nColour = colour.m_nValue;
    StepMaterials(a, b, uint32_t(Round(256 * x)));
}

void CBlendingProfile::PaintLerpAB(CPaintCell& a, const CPaintCell& b, float x) const
{
    if (x == 0)
        return;
    if (x >= 1) {
        a = b;
        return;
    }
    // Read now, because StepMaterials overwrites a's height.
    const float hA = a.m_nHeight, hB = b.m_nHeight;
    StepMaterials(a, b, uint32_t(Round(256 * x)));
    const bool fBiased = hA != hB && !(hA <= 32 && hB <= 32) && !(hA >= 32 && hB >= 32);
    if (!fBiased) {
        a.m_nColour = LerpPixel(a.Colour(), b.Colour(), x).m_nValue;
        return;
    }
    // The thicker side pulls the colour: at x 0.5, height 64 toward 16 gives 0.125 and 16 toward
    // 64 gives 0.875. The divisor is above 32 here.
    const float biased = hA > hB ? (1 - (hA - hB) / hA) * x : x + (1 - x) * (hB - hA) / hB;
    a.m_nColour = LerpPixel(a.Colour(), b.Colour(), biased).m_nValue;
    if (hA < hB && a.m_nHeight > 32)
        a.m_nGlossWet = uint8_t(a.Gloss() | b.Wet());
}
