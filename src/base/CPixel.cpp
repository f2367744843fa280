/*
 * Blends pixels in integer arithmetic in two ways: BlendProc and Blend255Proc mix colour and keep
 * the destination's alpha below full weight, while AlphaBlendProc and AlphaBlend255Proc composite
 * alpha too. The two pairs match in signature, so callers going through the per-thread pointers
 * get whichever pair is installed, and a CTmpBlendAlpha swaps both at once. Weights 0 and 255 are
 * settled first, which leaves partial weights for the arithmetic.
 */
#include "base/CPixel.h"

constinit thread_local CPixel::BlendProcPtr CPixel::m_pBlendProc = &CPixel::BlendProc;
constinit thread_local CPixel::Blend255ProcPtr CPixel::m_pBlend255Proc = &CPixel::Blend255Proc;

namespace {

// Each colour channel of d stepped toward s's by the 8.8 weight; d's alpha kept.
uint32_t StepColour(uint32_t d, uint32_t s, uint32_t nWeight)
{
    uint32_t nResult = d & 0xFF000000;
    for (int nShift = 0; nShift <= 16; nShift += 8)
        nResult |= CPixel::Step(CPixel::ChannelAt(d, nShift), CPixel::ChannelAt(s, nShift), nWeight) << nShift;
    return nResult;
}

// x toward y by t of 0..256, truncating.
uint32_t LerpTrunc(uint32_t x, uint32_t y, uint32_t t)
{
    // Both branches subtract the smaller value, as the operands are unsigned, and truncate toward
    // x: at t = 128, 10 toward 5 gives 8 but 5 toward 10 gives 7.
    return x > y ? x - (((x - y) * t) >> 8) : x + (((y - x) * t) >> 8);
}

// Adding 1 to the alpha keeps a channel exact at alpha 255 and still gives 0 at alpha 0.
uint32_t Premultiply(uint32_t nChannel, uint32_t nAlpha) { return (nChannel * (nAlpha + 1)) >> 8; }

}  // namespace

void CPixel::BlendProc(CPixel* pDest, CPixel pxSource)
{
    const uint32_t nAlpha = pxSource.Alpha();
    if (nAlpha == 0)
        return;
    if (nAlpha == 255) {
        *pDest = pxSource;
        return;
    }
    if (pDest->SameColour(pxSource))
        return;
    // At alpha 128 the weight is 129, so a channel of 100 under a source of 200 becomes 150.
    pDest->m_nValue = StepColour(pDest->m_nValue, pxSource.m_nValue, CoverageWeight(nAlpha));
}

void CPixel::Blend255Proc(CPixel* pDest, int nCoverage, CPixel pxSource)
{
    if (nCoverage == 0)
        return;
    if (nCoverage == 255) {
        pDest->m_nValue = pxSource.m_nValue | 0xFF000000;
        return;
    }
    if (pDest->SameColour(pxSource))
        return;
    pDest->m_nValue = StepColour(pDest->m_nValue, pxSource.m_nValue, CoverageWeight(uint32_t(nCoverage)));
}

void CPixel::AlphaBlendProc(CPixel* pDest, CPixel pxSource) { pDest->AlphaBlend255(pxSource.Alpha(), pxSource); }

void CPixel::AlphaBlend255Proc(CPixel* pDest, int nCoverage, CPixel pxSource)
{
    pDest->AlphaBlend255(uint32_t(nCoverage), pxSource);
}

CPixel CPixel::Blend(CPixel pxDest, CPixel pxSource)
{
    BlendProc(&pxDest, pxSource);
    return pxDest;
}

void CPixel::AlphaBlend255(unsigned nCoverage, CPixel pxSource)
{
    if (nCoverage == 0)
        return;
    if (nCoverage == 255) {
        *this = pxSource;
        return;
    }
    const uint32_t nDestAlpha = Alpha();
    if (nDestAlpha == 0) {
        m_nValue = (nCoverage << 24) | (pxSource.m_nValue & 0xFFFFFF);
        return;
    }
    if (nDestAlpha == 255) {
        if (!SameColour(pxSource))
            m_nValue = StepColour(m_nValue, pxSource.m_nValue, CoverageWeight(nCoverage));
        return;
    }
    // 16-bit alphas; 0x01010101 / R scales the weighted sum back so that the
    // products stay within 32 bits.
    const uint32_t D = nDestAlpha * 257;
    const uint32_t X = nCoverage * 257;
    const uint32_t R = CompositeAlpha16(D, X);
    if (SameColour(pxSource)) {
        m_nValue = ((R >> 8) << 24) | (m_nValue & 0xFFFFFF);
        return;
    }
    const uint32_t nDestWeight = (D * (65535 - X)) >> 16;
    // The two weights never sum to more than R, so the product below is at most 255 * 16843009,
    // which is 0xFFFFFFFF. With both alphas 128, R is 49280 and q is 341; a source channel of 255
    // over 0 then gives 170.
    const uint32_t q = 16843009 / R;
    uint32_t nResult = (R >> 8) << 24;
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        const uint32_t nSum = ChannelAt(pxSource.m_nValue, nShift) * X + ChannelAt(m_nValue, nShift) * nDestWeight;
        nResult |= ((nSum * q) >> 24) << nShift;
    }
    m_nValue = nResult;
}

void CPixel::AlphaMasked(unsigned nAmount, CPixel pxSource)
{
    if (nAmount == 0)
        return;
    if (nAmount == 255) {
        *this = pxSource;
        return;
    }
    const uint32_t w = nAmount * 257 + 1;
    const uint32_t nDestAlpha = Alpha();
    const uint32_t nSourceAlpha = pxSource.Alpha();
    if (nDestAlpha == 0) {
        m_nValue = (((w * nSourceAlpha) >> 16) << 24) | (pxSource.m_nValue & 0xFFFFFF);
        return;
    }
    // Moving toward a transparent source lowers only the alpha; the source's colour bytes carry no
    // meaning and must not tint the result.
    if (nSourceAlpha == 0) {
        m_nValue = ((((65536 - w) * nDestAlpha) >> 16) << 24) | (m_nValue & 0xFFFFFF);
        return;
    }
    const uint32_t N = Step16(nDestAlpha, nSourceAlpha, w);
    // Undoes Premultiply in 16.16 fixed point; N + 1 mirrors its alpha + 1 and keeps the divisor
    // above 0. For N = 127 the factor is 131072, so v = 64 becomes 128.
    const uint32_t nUnpremultiply = 16777216 / (N + 1);
    uint32_t nResult = N << 24;
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        const uint32_t v = Step16(Premultiply(ChannelAt(m_nValue, nShift), nDestAlpha),
                                  Premultiply(ChannelAt(pxSource.m_nValue, nShift), nSourceAlpha), w);
        nResult |= ((v * nUnpremultiply) >> 16) << nShift;
    }
    m_nValue = nResult;
}

CPixel CPixel::LerpPixel256(CPixel p, CPixel q, unsigned t)
{
    if (p.SameColour(q)) {
        // Step() with t in place of a weight: it rounds, and t = 256 is exact.
        return CPixel((Step(p.Alpha(), q.Alpha(), t) << 24) | (p.m_nValue & 0xFFFFFF));
    }
    uint32_t nResult = 0;
    for (int nShift = 0; nShift <= 24; nShift += 8)
        nResult |= LerpTrunc(ChannelAt(p.m_nValue, nShift), ChannelAt(q.m_nValue, nShift), t) << nShift;
    return CPixel(nResult);
}

CPixel::CTmpBlendAlpha::CTmpBlendAlpha()
{
    // The old pair is read before it is overwritten, so nested switches unwind in reverse order.
    // The object has to end on the thread that made it, since the pointers are per thread.
    m_pSavedBlendProc = m_pBlendProc;
    m_pSavedBlend255Proc = m_pBlend255Proc;
    m_pBlendProc = &AlphaBlendProc;
    m_pBlend255Proc = &AlphaBlend255Proc;
    m_fSet = 1;
}

CPixel::CTmpBlendAlpha::~CTmpBlendAlpha()
{
    if (m_fSet != 1)
        return;
    m_pBlendProc = m_pSavedBlendProc;
    m_pBlend255Proc = m_pSavedBlend255Proc;
}
