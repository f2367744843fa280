#include "raster/CBlur.h"

#include <cmath>
#include <cstddef>

namespace {

// --- Layouts: how a word gives the value filtered, and takes it back --------

struct SLow16 {
    using Word = uint32_t;
    using V = uint32_t;
    static V Load(Word w) { return w & 0xFFFF; }
    static Word Store(Word w, V v) { return (w & 0xFFFF0000u) | v; }
};

struct SHigh16 {
    using Word = uint32_t;
    using V = uint32_t;
    static V Load(Word w) { return w >> 16; }
    static Word Store(Word w, V v) { return (w & 0xFFFFu) | (v << 16); }
};

struct SPixel16 {
    using Word = uint16_t;
    using V = uint32_t;
    static V Load(Word w) { return w; }
    static Word Store(Word, V v) { return Word(v); }
};

struct SScalar24 {
    using Word = uint32_t;
    using V = uint32_t;
    static V Load(Word w) { return w; }
    static Word Store(Word, V v) { return v; }
};

// Both halves spread into the two 32-bit lanes of one 64-bit value: every
// intermediate of the filter stays below 2^32 per lane, so the lanes never
// carry into each other and one sum filters both halves.
struct SBoth16 {
    using Word = uint32_t;
    using V = uint64_t;
    static V Load(Word w) { return (w & 0xFFFFu) | (uint64_t(w >> 16) << 32); }
    static Word Store(Word, V v) { return uint32_t(v) | (uint32_t(v >> 32) << 16); }
};

// 1 in every lane, and the mask keeping a 16-bit value per lane.
template <class V>
constexpr V kLaneOne = V(1);
template <>
constexpr uint64_t kLaneOne<uint64_t> = 0x0000000100000001ull;
template <class V>
constexpr V kLaneMask = V(0xFFFFFFFFu);
template <>
constexpr uint64_t kLaneMask<uint64_t> = 0x0000FFFF0000FFFFull;

// --- The three-tap operators ---------------------------------------------------

// The first pass in 16.16 fixed point: [q, c, q] with c = 65536 - 2q, truncated.
struct SFixedWeight {
    uint32_t m_nSide;
    uint32_t m_nCentre;
    explicit SFixedWeight(uint32_t nFraction) : m_nSide(nFraction >> 2), m_nCentre(65536 - 2 * (nFraction >> 2)) {}
    template <class V>
    V operator()(V l, V c, V r) const
    {
        return (((l + r) * m_nSide + c * m_nCentre) >> 16) & kLaneMask<V>;
    }
};

// The first pass of the 24-bit scalar in single precision, rounded half away
// from zero.
struct SFloatWeight {
    float m_rSide;
    float m_rCentre;
    explicit SFloatWeight(float rFraction) : m_rSide(0.25f * rFraction), m_rCentre(1.0f - 2.0f * (0.25f * rFraction)) {}
    uint32_t operator()(uint32_t l, uint32_t c, uint32_t r) const
    {
        const float rSum = float(uint32_t(l + r));
        const float v = m_rCentre * float(c) + m_rSide * rSum;
        // Through 64 bits, so that words far above 2^24 cannot overflow.
        return uint32_t(int64_t(v > 0.0f ? v + 0.5f : v - 0.5f));
    }
};

SFixedWeight WeightFor(uint32_t nFraction) { return SFixedWeight(nFraction); }
SFloatWeight WeightFor(float rFraction) { return SFloatWeight(rFraction); }
constexpr uint32_t FullWeight(uint32_t) { return 65536; }
constexpr float FullWeight(float) { return 1.0f; }

// The [1, 2, 1]/4 passes; rows add 2 before the shift, columns nothing.
template <class V>
struct SSmooth {
    V m_nBias;
    V operator()(V l, V c, V r) const { return ((l + 2 * c + r + m_nBias) >> 2) & kLaneMask<V>; }
};

// --- The line filter -------------------------------------------------------------

// One pass at a gap over N adjacent lines, in place, chain by chain: each chain
// carries its previous input in a local, so the result is that of filtering a
// copy of the lines. Neighbours outside take the frozen end values.
template <class L, int N, class TOp>
void Pass(typename L::Word* p, size_t nGap, size_t nLength, size_t nStride, const typename L::V* pFirst,
          const typename L::V* pLast, const TOp& op)
{
    using V = typename L::V;
    for (size_t i = 0; i < nGap; ++i) {
        V aPrev[N];
        for (int k = 0; k < N; ++k)
            aPrev[k] = pFirst[k];
        for (size_t nPos = i; nPos < nLength; nPos += nGap) {
            typename L::Word* w = p + nPos * nStride;
            const typename L::Word* wRight = nPos + nGap < nLength ? w + nGap * nStride : nullptr;
            for (int k = 0; k < N; ++k) {
                const V c = L::Load(w[k]);
                const V r = wRight ? L::Load(wRight[k]) : pLast[k];
                w[k] = L::Store(w[k], op(aPrev[k], c, r));
                aPrev[k] = c;
            }
        }
    }
}

// The whole cascade over N adjacent lines of nLength samples nStride words
// apart: one weighted pass at the step, then [1, 2, 1]/4 at each smaller gap.
template <class L, int N, class TFrac>
void Filter(typename L::Word* p, uint32_t nStep, TFrac fraction, uint32_t nLength, size_t nStride, int fRound)
{
    using V = typename L::V;
    while (nStep > nLength) {
        nStep >>= 1;
        fraction = FullWeight(fraction);
    }
    if (nStep == 0)
        return;
    V aFirst[N];
    V aLast[N];
    for (int k = 0; k < N; ++k) {
        aFirst[k] = L::Load(p[k]);
        aLast[k] = L::Load(p[(nLength - 1) * nStride + k]);
    }
    // A zero weight leaves the line as it is.
    if (fraction != 0)
        Pass<L, N>(p, nStep, nLength, nStride, aFirst, aLast, WeightFor(fraction));
    const SSmooth<V> smooth{fRound ? V(2 * kLaneOne<V>) : V(0)};
    for (size_t nGap = nStep >> 1; nGap != 0; nGap >>= 1)
        Pass<L, N>(p, nGap, nLength, nStride, aFirst, aLast, smooth);
}

template <class L, class TFrac>
void Row(typename L::Word* p, uint32_t nStep, TFrac fraction, uint32_t nLength)
{
    Filter<L, 1>(p, nStep, fraction, nLength, 1, 1);
}

template <class L, int N, class TFrac>
void Columns(typename L::Word* p, uint32_t nStep, TFrac fraction, uint32_t nLength, uint32_t nStride)
{
    Filter<L, N>(p, nStep, fraction, nLength, nStride, 0);
}

} // namespace

// --- Radius mapping -----------------------------------------------------------

float CBlur::LogRadius(float rRadius)
{
    const float v = rRadius >= 1.0f ? rRadius : 0.5f * rRadius + 0.5f;
    return logf(v) / 0.6931472f + 1.0f;
}

void CBlur::StepAndFraction(float rLogRadius, uint32_t& nStep, float& rFraction)
{
    // No step of 2^32 or more exists; no line is that long, so the widest step
    // at full weight blurs every line as much as any wider one would.
    if (!(rLogRadius >= 0.0f)) {
        nStep = 1;
        rFraction = 0.0f;
    } else if (rLogRadius >= 32.0f) {
        nStep = 1u << 31;
        rFraction = 1.0f;
    } else {
        const int32_t k = int32_t(rLogRadius);
        nStep = 1u << k;
        rFraction = rLogRadius - float(k);
    }
}

void CBlur::StepAndFraction(float rLogRadius, uint32_t& nStep, uint32_t& nFraction)
{
    float rFraction = 0.0f;
    StepAndFraction(rLogRadius, nStep, rFraction);
    nFraction = uint32_t(double(rFraction) * 65536.0);
}

// --- Line routines ------------------------------------------------------------

void CBlur::Blur24H(unsigned int* p, unsigned int nStep, float rFraction, unsigned int nLength)
{
    Row<SScalar24>(p, nStep, rFraction, nLength);
}

void CBlur::Blur24V4(unsigned int* p, unsigned int nStep, float rFraction, unsigned int nLength,
                     unsigned int nStride)
{
    Columns<SScalar24, 4>(p, nStep, rFraction, nLength, nStride);
}

void CBlur::Blur24V1(unsigned int* p, unsigned int nStep, float rFraction, unsigned int nLength,
                     unsigned int nStride)
{
    Columns<SScalar24, 1>(p, nStep, rFraction, nLength, nStride);
}

void CBlur::BlurHi16H(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength)
{
    Row<SHigh16>(p, nStep, nFraction, nLength);
}

void CBlur::BlurHi16V4(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                       unsigned int nStride)
{
    Columns<SHigh16, 4>(p, nStep, nFraction, nLength, nStride);
}

void CBlur::BlurHi16V1(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                       unsigned int nStride)
{
    Columns<SHigh16, 1>(p, nStep, nFraction, nLength, nStride);
}

void CBlur::BlurH(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength)
{
    Row<SLow16>(p, nStep, nFraction, nLength);
}

void CBlur::BlurV4(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                   unsigned int nStride)
{
    Columns<SLow16, 4>(p, nStep, nFraction, nLength, nStride);
}

void CBlur::BlurV1(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                   unsigned int nStride)
{
    Columns<SLow16, 1>(p, nStep, nFraction, nLength, nStride);
}

void CBlur::BlurH_16x2(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength)
{
    Row<SBoth16>(p, nStep, nFraction, nLength);
}

void CBlur::BlurV4_16x2(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                        unsigned int nStride)
{
    Columns<SBoth16, 4>(p, nStep, nFraction, nLength, nStride);
}

void CBlur::BlurV1_16x2(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                        unsigned int nStride)
{
    Columns<SBoth16, 1>(p, nStep, nFraction, nLength, nStride);
}

void CBlur::BlurH(unsigned short* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength)
{
    Row<SPixel16>(p, nStep, nFraction, nLength);
}

void CBlur::BlurV4(unsigned short* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                   unsigned int nStride)
{
    Columns<SPixel16, 4>(p, nStep, nFraction, nLength, nStride);
}

void CBlur::BlurV1(unsigned short* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                   unsigned int nStride)
{
    Columns<SPixel16, 1>(p, nStep, nFraction, nLength, nStride);
}
