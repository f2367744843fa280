#pragma once
// Pixel conversions and checks shared by the blits and the stretches. Pixels
// are handled as raw words: uint8_t, uint16_t, uint32_t (0xAARRGGBB) and
// uint64_t (16 bits per channel, alpha on top).
#include <cstdint>
#include <type_traits>

#include "base/ErrorCodes.h"
#include "raster/CImNavBase.h"
#include "base/CPixel.h"

namespace StretcherKernels {

// CommonChecks answers this when the operation has work to do.
constexpr int kGoOn = -1;

// kErrBadParam for a missing or unlocked navigator, kErrNone for an empty destination, else kGoOn.
inline int CommonChecks(const CImNavBase* pDest, const CImNavBase* pSource)
{
    if (!pDest || !pSource || !pDest->m_fLocked || !pSource->m_fLocked)
        return kErrBadParam;
    return pDest->m_nWidth == 0 || pDest->m_nHeight == 0 ? kErrNone : kGoOn;
}

inline bool SameSize(const CImNavBase* pDest, const CImNavBase* pSource)
{
    return pDest->m_nWidth == pSource->m_nWidth && pDest->m_nHeight == pSource->m_nHeight;
}

// The 16.16 step from destination to source pixels.
inline int32_t StepOf(int32_t nSource, int32_t nDest)
{
    return int32_t((int64_t(nSource) << 16) / nDest);
}

// --- Channel arithmetic ----------------------------------------------------

inline uint32_t SumRGB(uint32_t px)
{
    return (px & 0xFF) + ((px >> 8) & 0xFF) + ((px >> 16) & 0xFF);
}
inline uint64_t SumRGB64(uint64_t px)
{
    return (px & 0xFFFF) + ((px >> 16) & 0xFFFF) + ((px >> 32) & 0xFFFF);
}
inline uint32_t OpaqueGrey(uint32_t v) { return v * 0x010101u + 0xFF000000u; }
inline uint64_t OpaqueGrey64(uint64_t v) { return v * 0x000100010001ull + 0xFFFF000000000000ull; }
// The rounding lerp of 8-bit values (exact on 16-bit values too).
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t t) { return CPixel::Step(a, b, t); }

// --- Pixel conversions, named Source-to-Destination by depth ----------------

inline uint8_t Copy8(uint8_t v) { return v; }
inline uint16_t Copy16(uint16_t v) { return v; }
inline uint32_t Copy32(uint32_t v) { return v; }
inline uint16_t Widen8To16(uint8_t v) { return uint16_t(v * 257); }
inline uint32_t Grey8To32(uint8_t v) { return OpaqueGrey(v); }
inline uint64_t Grey8To64(uint8_t v) { return OpaqueGrey64(v * 257u); }
inline uint8_t Narrow16To8(uint16_t v) { return uint8_t(v / 257); }
inline uint32_t Grey16To32(uint16_t v) { return OpaqueGrey(v / 257u); }
inline uint64_t Grey16To64(uint16_t v) { return OpaqueGrey64(v); }
inline uint8_t Grey32To8(uint32_t px) { return uint8_t(SumRGB(px) / 3); }
inline uint16_t Grey32To16(uint32_t px) { return uint16_t((SumRGB(px) * 0x55AB00u) >> 16); }
inline uint64_t Widen32To64(uint32_t px)
{
    uint64_t nResult = 0;
    for (int nShift = 0; nShift < 32; nShift += 8)
        nResult |= uint64_t(CPixel::ChannelAt(px, nShift) * 257u) << (2 * nShift);
    return nResult;
}
inline uint8_t Grey64To8(uint64_t px) { return uint8_t(SumRGB64(px) / 768); }
inline uint16_t Grey64To16(uint64_t px) { return uint16_t(SumRGB64(px) / 3); }
inline uint32_t Narrow64To32(uint64_t px)
{
    uint32_t nResult = 0;
    for (int nShift = 0; nShift < 32; nShift += 8)
        nResult |= uint32_t((px >> (2 * nShift + 8)) & 0xFF) << nShift;
    return nResult;
}

// --- Sampling grid -----------------------------------------------------------

// The start offset of the bilinear grid for a 16.16 step.
inline int64_t GridOffset(int32_t nStep)
{
    return nStep < 0x8000 ? 0x8000 : 0x10000 - nStep;
}

// The source pixels [first, last) of destination index k for a 16.16 step.
struct CSourceSpan {
    int32_t m_nFirst;
    int32_t m_nLast;
};
inline CSourceSpan SourceSpan(int32_t k, int32_t nStep)
{
    return CSourceSpan{int32_t((int64_t(k) * nStep) >> 16), int32_t((int64_t(k + 1) * nStep) >> 16)};
}

// --- Box averages --------------------------------------------------------------

// Box sums in 64 bits: a 32-bit sum of a channel overflows past about 16.8
// million pixels per box, which a thumbnail of a large canvas reaches.
struct CBoxSum {
    uint64_t m_aChannel[4] = {};
};

// Adds a source pixel: every channel of a 32-bit pixel, or one byte value.
template <class S>
void AddToBox(CBoxSum& sum, S px)
{
    static_assert(std::is_same_v<S, uint32_t> || std::is_same_v<S, uint8_t>);
    if constexpr (std::is_same_v<S, uint32_t>) {
        for (int k = 0; k < 4; ++k)
            sum.m_aChannel[k] += CPixel::ChannelAt(px, 8 * k);
    } else {
        sum.m_aChannel[0] += px;
    }
}

// The average of n source pixels S as a destination pixel D: channel by
// channel at equal depths, grey8 from 32-bit sums, opaque grey from bytes.
template <class D, class S>
D BoxAverage(const CBoxSum& sum, uint64_t n)
{
    static_assert(std::is_same_v<D, uint32_t> || std::is_same_v<D, uint8_t>);
    if constexpr (std::is_same_v<S, uint32_t> && std::is_same_v<D, uint32_t>) {
        uint32_t nResult = 0;
        for (int k = 0; k < 4; ++k)
            nResult |= uint32_t(sum.m_aChannel[k] / n) << (8 * k);
        return nResult;
    } else if constexpr (std::is_same_v<S, uint32_t>) {
        return uint8_t((sum.m_aChannel[0] + sum.m_aChannel[1] + sum.m_aChannel[2]) / (3 * n));
    } else if constexpr (std::is_same_v<D, uint8_t>) {
        return uint8_t(sum.m_aChannel[0] / n);
    } else {
        return OpaqueGrey(uint32_t(sum.m_aChannel[0] / n));
    }
}

// One row of n pixels converted with F.
template <class D, class S, D (*F)(S)>
void ConvertRow(void* pDest, const void* pSource, int32_t n)
{
    D* pD = static_cast<D*>(pDest);
    const S* pS = static_cast<const S*>(pSource);
    for (int32_t i = 0; i < n; ++i)
        pD[i] = F(pS[i]);
}

using RowProc = void (*)(void* pDest, const void* pSource, int32_t n);

// The row conversion between two different depths (bytes per pixel), or null
// for a pair that has none.
RowProc ConvertProc(int32_t nDestBytes, int32_t nSourceBytes);

// Every row of the source converted into the destination (same sizes).
void ConvertRows(CImNavBase* pDest, const CImNavBase* pSource, RowProc pProc);

} // namespace StretcherKernels
