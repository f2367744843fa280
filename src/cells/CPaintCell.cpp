/*
 * Mixes paint cells in integer arithmetic. GammaAlphaBlend and Blend composite a source over the
 * cell, settling transparent and opaque cases first and leaving partial alphas on both sides to
 * SComposite. Lerp255 turns its weight into one of 256 for Lerp256, which steps colour and
 * material separately, and Blerp mixes four corners. Rounding differs by operation, some steps
 * flooring and others rounding, so swapping one helper for another changes stored results. The row
 * forms apply the single-cell methods index by index.
 */
#include "cells/CPaintCell.h"

#include "base/gBlerp.h"

namespace {

// The alpha and the destination weight of a source-over composite of 16-bit
// alphas sa and da, both below 65535 and above 0.
struct SComposite {
    // The output alpha is one minus the product of both transparencies. For two alphas of 128
    // (32896 each) nAlphaOut is 49280 and nDestWeight 16383; the weights sum to 49279, just under
    // the divisor.
    SComposite(uint32_t sa, uint32_t da)
        : nOut(0xFFFFFFFFu - (65535 - da) * (65535 - sa)), nAlphaOut(nOut >> 16), nDestWeight(((65535 - sa) * da) >> 16)
    {
    }
    // The weighted mean of a source and a destination value; never above the larger.
    uint32_t Mean(uint32_t nSource, uint32_t sa, uint32_t nDest) const
    {
        // As sa and nDestWeight together do not exceed nAlphaOut, values up to 65535 keep the sum
        // within 32 bits.
        return (nSource * sa + nDest * nDestWeight) / nAlphaOut;
    }
    // Must stay declared before nAlphaOut, which is initialised from it.
    uint32_t nOut;
    uint32_t nAlphaOut;
    uint32_t nDestWeight;
};

// Colour channel of a word at a byte shift, back from the linear mean.
uint32_t LinearMean(const CPixel::CGammaTable& gt, const SComposite& c, uint32_t s, uint32_t d, uint32_t sa, int nShift)
{
    // The mean cannot exceed the larger table value, which bounds the index into m_aFromLinear.
    const uint32_t nMean = c.Mean(gt.m_aToLinear[CPixel::ChannelAt(s, nShift)], sa,
                                  gt.m_aToLinear[CPixel::ChannelAt(d, nShift)]);
    return uint32_t(gt.m_aFromLinear[nMean]) << nShift;
}

// The weighted wet vote of Blerp: 1 when the wet neighbours outweigh half.
uint32_t WetVote(uint32_t w00, uint32_t w10, uint32_t w01, uint32_t w11, uint32_t fx, uint32_t fy)
{
    // The four weights sum to 65025, not 65536. With both left corners wet and fy 0, fx = 126
    // gives 32895 and votes wet, while fx = 127 gives 32640 and votes dry.
    const uint32_t nVote = (w00 * (255 - fx) + w10 * fx) * (255 - fy) + (w01 * (255 - fx) + w11 * fx) * fy;
    return nVote > 0x8000 ? 1 : 0;
}

// a + floor((b - a) * f / 256) on signed values.
int32_t FloorLerp256(int32_t a, int32_t b, int32_t f) { return a + ((b - a) * f >> 8); }

} // namespace

void CPaintCell::GammaAlphaBlend(CPixel s, int nGloss, int nMetallic, const CPixel::CGammaTable& gt)
{
    // Multiplying by 257 widens a byte exactly, 255 becoming 65535.
    const uint32_t sa = s.Alpha() * 257;
    const uint32_t da = Alpha() * 257;
    // Bit 0 of the gloss argument is dropped so it cannot leak into the cell's wet bit.
    const uint32_t g = uint32_t(nGloss) & 0xFE;
    const uint32_t m = uint32_t(nMetallic) & 0xFF;
    if (sa == 0)
        return;
    // Nothing of the old paint shows through, so the source is taken with its own alpha. This case
    // and the next also keep zero and full alphas away from SComposite.
    if (sa == 65535 || da == 0) {
        m_nColour = s.m_nValue;
        m_nGlossWet = uint8_t(g | Wet());
        m_nMetallic = uint8_t(m);
        return;
    }
    if (da == 65535) {
        CPixel colour = Colour();
        colour.GammaBlend(s, gt);
        m_nColour = colour.m_nValue;
        m_nGlossWet = uint8_t((FloorLerp(Gloss(), g, sa) & 0xFE) | Wet());
        m_nMetallic = uint8_t(FloorLerp(m_nMetallic, m, sa));
        return;
    }
    const SComposite c(sa, da);
    uint32_t nColour = (c.nOut >> 24) << 24;
    // The sum goes into a local because each pass still reads a channel of the old m_nColour.
    for (int nShift = 0; nShift <= 16; nShift += 8)
        nColour |= LinearMean(gt, c, s.m_nValue, m_nColour, sa, nShift);
    m_nColour = nColour;
    m_nGlossWet = uint8_t((c.Mean(g, sa, Gloss()) & 0xFE) | Wet());
    m_nMetallic = uint8_t(c.Mean(m, sa, m_nMetallic));
}

void CPaintCell::Blend(const CPaintCell& source)
{
    const uint32_t nSourceAlpha = source.Alpha();
    const uint32_t sa = nSourceAlpha * 257;
    if (sa == 0)
        return;
    // The whole cell is copied, height and wet bit included; the partial cases below keep this
    // cell's own height and wet bit.
    if (sa == 65535 || Alpha() == 0) {
        *this = source;
        return;
    }
    if (Alpha() == 255) {
        if (!Colour().SameColour(source.Colour())) {
            // Colour steps by a weight of 256 with rounding, whereas gloss and metallic below step
            // by sa of 65536 with flooring.
            const uint32_t w = Weight256(nSourceAlpha);
            uint32_t nColour = 0xFF000000;
            for (int nShift = 0; nShift <= 16; nShift += 8)
                nColour |= RoundLerp(CPixel::ChannelAt(m_nColour, nShift), CPixel::ChannelAt(source.m_nColour, nShift), w)
                           << nShift;
            m_nColour = nColour;
        }
        m_nGlossWet = uint8_t((FloorLerp(Gloss(), source.Gloss(), sa) & 0xFE) | Wet());
        m_nMetallic = uint8_t(FloorLerp(m_nMetallic, source.m_nMetallic, sa));
        return;
    }
    // Takes the cell's old alpha, so it must be built before m_nColour is overwritten.
    const SComposite c(sa, Alpha() * 257);
    CPixel colour = Colour();
    colour.AlphaBlend255(nSourceAlpha, source.Colour());
    m_nColour = colour.m_nValue;
    m_nGlossWet = uint8_t((c.Mean(source.Gloss(), sa, Gloss()) & 0xFE) | Wet());
    m_nMetallic = uint8_t(c.Mean(source.m_nMetallic, sa, m_nMetallic));
}

void CPaintCell::LerpColour(const CPaintCell& other, uint32_t w)
{
    const uint32_t nAlpha = Alpha();
    const uint32_t nOtherAlpha = other.Alpha();
    if (nAlpha == 0 && nOtherAlpha == 0)
        return;
    // A transparent cell has no colour worth mixing, so the visible side's red, green and blue are
    // kept whole and only alpha fades. From alpha 0 toward alpha 200 at weight 64 the result is
    // alpha 50.
    if (nAlpha == 0)
        m_nColour = (other.m_nColour & 0xFFFFFF) | (((nOtherAlpha * w) >> 8) << 24);
    else if (nOtherAlpha == 0)
        m_nColour = (m_nColour & 0xFFFFFF) | ((((256 - w) * nAlpha) >> 8) << 24);
    else
        m_nColour = CPixel::LerpPixel256(Colour(), other.Colour(), w).m_nValue;
}

void CPaintCell::LerpMaterial(const CPaintCell& other, uint32_t w)
{
    m_nHeight = uint16_t(RoundLerp(m_nHeight, other.m_nHeight, w));
    // The wet bit stays this cell's own at any partial weight; only the full-weight copy in the
    // callers brings the other's.
    m_nGlossWet = uint8_t((RoundLerp(Gloss(), other.Gloss(), w) & 0xFE) | Wet());
    m_nMetallic = uint8_t(RoundLerp(m_nMetallic, other.m_nMetallic, w));
}

void CPaintCell::Lerp255(const CPaintCell& other, unsigned t)
{
    if (t == 0)
        return;
    if (t >= 255) {
        *this = other;
        return;
    }
    // Here t is 1 to 254, which maps to 1 to 255, so the copy case of Lerp256 is not reached.
    Lerp256(other, Weight256(t));
}

void CPaintCell::Lerp256(const CPaintCell& other, unsigned t)
{
    if (t == 0)
        return;
    if (t >= 256) {
        *this = other;
        return;
    }
    LerpColour(other, t);
    LerpMaterial(other, t);
}

void CPaintCell::Blerp(const CPaintCell& c00, const CPaintCell& c10, const CPaintCell& c01, const CPaintCell& c11,
                       int fx, int fy)
{
    const uint32_t ux = uint32_t(fx) & 0xFF;
    const uint32_t uy = uint32_t(fy) & 0xFF;
    // Fractions are of 256 but stop at 255, so the far corner is never reached fully: heights 0
    // and 256 at fx = 255 give 255.
    const int32_t nTop = FloorLerp256(c00.m_nHeight, c10.m_nHeight, int32_t(ux));
    const int32_t nBottom = FloorLerp256(c01.m_nHeight, c11.m_nHeight, int32_t(ux));
    const uint32_t nGloss = RoundLerp(RoundLerp(c00.Gloss(), c10.Gloss(), ux), RoundLerp(c01.Gloss(), c11.Gloss(), ux), uy);
    const uint32_t nMetallic = RoundLerp(RoundLerp(c00.m_nMetallic, c10.m_nMetallic, ux),
                                         RoundLerp(c01.m_nMetallic, c11.m_nMetallic, ux), uy);
    // Each source field is read before the same field is written, so a corner may be this very
    // cell.
    m_nColour = SafeBlerp(c00.m_nColour, c10.m_nColour, c01.m_nColour, c11.m_nColour, ux, uy);
    m_nHeight = uint16_t(FloorLerp256(nTop, nBottom, int32_t(uy)));
    m_nGlossWet = uint8_t((nGloss & 0xFE) | WetVote(c00.Wet(), c10.Wet(), c01.Wet(), c11.Wet(), ux, uy));
    m_nMetallic = uint8_t(nMetallic);
}

void CPaintCell::BlerpRowScalar(const CPaintCell* p00, const CPaintCell* p10, const CPaintCell* p01,
                                const CPaintCell* p11, const uint8_t* pFx, const uint8_t* pFy, int32_t n,
                                CPaintCell* pOut)
{
    for (int32_t i = 0; i < n; ++i)
        pOut[i].Blerp(p00[i], p10[i], p01[i], p11[i], pFx[i], pFy[i]);
}

void CPaintCell::Lerp255RowScalar(CPaintCell* pCells, const CPaintCell* pOther, const uint8_t* pWeights, int32_t n)
{
    // Weight 0 leaves a cell untouched and weight 255 copies the other whole.
    for (int32_t i = 0; i < n; ++i)
        pCells[i].Lerp255(pOther[i], pWeights[i]);
}
