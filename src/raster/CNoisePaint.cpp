/*
 * Prepares a render and supplies the arithmetic its pixels go through. The constructor seeds the
 * shared generator and picks the rule, so a second painter built before the first has finished
 * would reseed it. For the slope rule, CRows must be allocated once, then advanced through the
 * rows from 0 upward, each before it is painted.
 */
#include "raster/CNoisePaint.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "base/gCMemory.h"
#include "base/gRound.h"

namespace {

using EMode = CNoisePaint::EMode;
using EBlendType = CNoise::EBlendType;

EMode ModeOf(EBlendType eType, bool fValueDisplacement)
{
    if (eType == EBlendType::BlendSlope)
        return EMode::Slope;
    if (eType == EBlendType::BlendRandomMask)
        return EMode::Mask;
    if (eType == EBlendType::BlendNone && fValueDisplacement)
        return EMode::Value;
    return EMode::Blend;
}

}  // namespace

CNoisePaint::CNoisePaint(CNoise& noise, int fRaw, bool fValueDisplacement)
{
    noise.m_fDirty = 0;
    CNoise::m_rndRand.w0 = uint32_t(noise.m_nSeed >> 32);
    CNoise::m_rndRand.w1 = uint32_t(noise.m_nSeed);
    m_pTable = noise.m_Gradient.Table();
    const float k = noise.m_rBlendAmount * 0.005f;
    m_ptSlope = {k, k};
    m_rValue = k;
    if (fRaw) {
        // The mode keeps its default, Blend, so a raw render ignores the displacement and mask
        // rules.
        m_pBlend = CNoise::BlendNone;
        m_nWeight = 65536;
        return;
    }
    m_eMode = ModeOf(noise.m_eBlendType, fValueDisplacement);
    m_pBlend = noise.m_pBlendProc ? noise.m_pBlendProc : CNoise::BlendNone;
    m_nWeight = Weight(noise.m_rBlendAmount);
}

// An amount outside 0..1 (from a damaged record) would take the blends'
// sums past 32 bits.
uint32_t CNoisePaint::Weight(float rAmount)
{
    const int32_t n = RoundToInt(rAmount * 65536.0f);
    return n < 0 ? 0 : (n > 65536 ? 65536 : uint32_t(n));
}

// The differences H - L may be negative: in unsigned arithmetic the product
// and the shift still give L plus the floor of the signed step, because the
// product stays below 2^32 and only the low 16 bits are kept.
uint32_t CNoisePaint::Remap(uint32_t v) const
{
    const uint32_t e = v * 4095;
    // For a 16-bit v the index is at most 4094, so i + 1 stays within 4096 entries. 0x8000 gives
    // 2047.5: halfway between entries 2047 and 2048.
    const uint32_t i = e >> 16;
    const uint32_t f = e & 0xFFFF;
    const uint32_t nLow = m_pTable[i].m_nValue & 0xFFFF;
    const uint32_t nHigh = m_pTable[i + 1].m_nValue & 0xFFFF;
    return (nLow + (((nHigh - nLow) * f) >> 16)) & 0xFFFF;
}

uint32_t CNoisePaint::MaskWeight(uint32_t m, uint32_t nWeight)
{
    if (m <= 0x7000)
        return 0;
    if (m >= 0x9000)
        return nWeight;
    // The ramp is 0x2000 wide, hence the shift by 13: 0x8000 leaves half the weight.
    return ((m - 0x7000) * nWeight) >> 13;
}

gCRPoint CNoisePaint::SlopeOffset(int32_t h, int32_t v, gCRPoint ptK)
{
    const float a = float(h) * ptK.x;
    const float b = float(v) * ptK.y;
    // 25000000 is 5000 squared: it rules out a division by zero and bends the response, so the
    // offset's length approaches 16383 but does not pass it. a = 5000, b = 0 gives about 11585.
    const float n = 16383.0f / std::sqrt(a * a + b * b + 25000000.0f);
    return {a * n, b * n};
}

// --- The untouched rows of the slope rule ---

CNoisePaint::CRows::~CRows()
{
    if (m_pBlock)
        gCMemory::m_pFreeProc(m_pBlock);
}

int CNoisePaint::CRows::Allocate(int32_t nWidth)
{
    if (nWidth <= 0)
        return kErrOutOfMemory;
    m_pBlock = static_cast<uint16_t*>(gCMemory::m_pAllocProc(2 * uint64_t(nWidth) * sizeof(uint16_t)));
    if (!m_pBlock)
        return kErrOutOfMemory;
    m_nWidth = nWidth;
    m_pAbove = m_pBlock;
    // Advance swaps the two row pointers, so m_pBlock alone keeps the address to free.
    m_pCurrent = m_pBlock + nWidth;
    return kErrNone;
}

void CNoisePaint::CRows::Advance(const CImNav16& nav, int32_t b)
{
    const size_t nBytes = size_t(m_nWidth) * sizeof(uint16_t);
    if (b == 0)
        std::memcpy(m_pAbove, nav.Row(0), nBytes);
    else
        std::swap(m_pAbove, m_pCurrent);
    std::memcpy(m_pCurrent, nav.Row(b), nBytes);
    // The row below is not painted yet and can be read in place; the last row uses the copy, since
    // its own pixels change during painting.
    m_pBelow = b + 1 < nav.m_nHeight ? nav.Row(b + 1) : m_pCurrent;
}

gCRPoint CNoisePaint::CRows::Offset(int32_t a, gCRPoint ptK) const
{
    const int32_t nLeft = m_pCurrent[a > 0 ? a - 1 : 0];
    const int32_t nRight = m_pCurrent[a + 1 < m_nWidth ? a + 1 : a];
    const int32_t nBelow = m_pBelow[a];
    const int32_t nAbove = m_pAbove[a];
    return SlopeOffset(nLeft - nRight, nBelow - nAbove, ptK);
}
