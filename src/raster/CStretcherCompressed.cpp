// The blits and stretches that read a compressed source through its
// run-length reader, without unpacking it.
#include <algorithm>
#include <type_traits>

#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CRLEInterp.h"
#include "raster/CStretcher.h"
#include "raster/CStretcherKernels.h"

using namespace StretcherKernels;

namespace {

// --- Source and destination -------------------------------------------------

// Calls fn with the source's run-length form (CRLE for 4 bytes per pixel,
// CRLE8 otherwise) and answers its result, or kErrBadParam when the source holds none or
// a read met damaged data.
template <class F>
int WithForm(CImageBase* pSource, F fn)
{
    auto run = [&](auto* pRLE) -> int {
        if (!pRLE || !pRLE->m_fCompressed)
            return kErrBadParam;
        pRLE->ResetReadError();
        const int nResult = fn(*pRLE);
        return pRLE->ReadError() ? kErrBadParam : nResult;
    };
    if (pSource->BytesPerPixel() == 4) {
        auto* pImage = dynamic_cast<CImage*>(pSource);
        return run(pImage ? pImage->RLE() : nullptr);
    }
    auto* pImage = dynamic_cast<CImage8*>(pSource);
    return run(pImage ? pImage->RLE() : nullptr);
}

// Calls fn with a null pointer of the destination's pixel type: uint32_t for
// 4 bytes per pixel, uint8_t for 1. Other depths are left as they are.
template <class F>
int WithDestination(CImNavBase* pDest, F fn)
{
    switch (pDest->m_nBytesPerPixel) {
    case 4: return fn(static_cast<uint32_t*>(nullptr));
    case 1: return fn(static_cast<uint8_t*>(nullptr));
    default: return kErrNone;
    }
}

// kErrBadParam for a missing or unlocked navigator or an invalid source, kErrNone for an empty
// destination, else kGoOn.
int CompressedChecks(const CImNavBase* pDest, const CImageBase* pSource)
{
    if (!pDest || !pSource || !pDest->m_fLocked || !pSource->IsValid())
        return kErrBadParam;
    return pDest->m_nWidth == 0 || pDest->m_nHeight == 0 ? kErrNone : kGoOn;
}

// The checks, then fn (form, destination pixel pointer) for the pair.
template <class F>
int Run(CImNavBase* pDest, CImageBase* pSource, F fn)
{
    const int nResult = CompressedChecks(pDest, pSource);
    if (nResult != kGoOn)
        return nResult;
    return WithForm(pSource, [&](auto& rle) {
        return WithDestination(pDest, [&](auto* pTag) { return fn(rle, pTag); });
    });
}

template <class D>
D* DestRow(CImNavBase* pDest, int32_t y)
{
    return reinterpret_cast<D*>(pDest->RowAddress(y));
}

// A source value into a destination pixel: copied at equal depths, grey8
// from a 32-bit pixel, opaque grey from a byte.
inline void Put(uint32_t& d, uint32_t s) { d = s; }
inline void Put(uint8_t& d, uint32_t s) { d = Grey32To8(s); }
inline void Put(uint32_t& d, uint8_t s) { d = OpaqueGrey(s); }
inline void Put(uint8_t& d, uint8_t s) { d = s; }
template <class D>
void Put(D& d, CPixel s)
{
    Put(d, s.m_nValue);
}

// The interpolating reader of a form.
template <class TRLE>
using InterpOf = std::conditional_t<std::is_same_v<TRLE, CRLE>, CRLEInterp, CRLEInterp8>;

} // namespace

int CStretcher::BlitCompressed(CImNavBase* pDest, CImageBase* pSource)
{
    return Run(pDest, pSource, [&](auto& rle, auto* pTag) {
        using D = std::remove_pointer_t<decltype(pTag)>;
        const int32_t w = std::min(pDest->m_nWidth, rle.m_nWidth);
        const int32_t h = std::min(pDest->m_nHeight, rle.m_nHeight);
        for (int32_t i = 0; i < h && rle.StartRLE(0, i) == 0; ++i) {
            D* pOut = DestRow<D>(pDest, i);
            for (int32_t j = 0; j < w; ++j) {
                Put(pOut[j], *rle.m_pCur);
                rle.NextPixel();
            }
        }
        return kErrNone;
    });
}

int CStretcher::StretchPointSampleCompressed(CImNavBase* pDest, CImageBase* pSource)
{
    return Run(pDest, pSource, [&](auto& rle, auto* pTag) {
        using D = std::remove_pointer_t<decltype(pTag)>;
        const int32_t fx = StepOf(rle.m_nWidth, pDest->m_nWidth);
        const int32_t fy = StepOf(rle.m_nHeight, pDest->m_nHeight);
        for (int32_t i = 0; i < pDest->m_nHeight && rle.StartRLE(0, SourceSpan(i, fy).m_nFirst) == 0; ++i) {
            D* pOut = DestRow<D>(pDest, i);
            int32_t nColumn = 0;
            int32_t nLastRead = -1;
            D value{};
            for (int32_t j = 0; j < pDest->m_nWidth; ++j) {
                const int32_t s = SourceSpan(j, fx).m_nFirst;
                if (s > nLastRead) {
                    for (; nColumn < s; ++nColumn)
                        rle.NextPixel();
                    Put(value, *rle.m_pCur);
                    nLastRead = s;
                }
                pOut[j] = value;
            }
        }
        return kErrNone;
    });
}

int CStretcher::SuperSampleCompressed(CImNavBase* pDest, CImageBase* pSource)
{
    return Run(pDest, pSource, [&](auto& rle, auto* pTag) {
        using D = std::remove_pointer_t<decltype(pTag)>;
        using S = typename std::remove_reference_t<decltype(rle)>::Element;
        const int32_t fx = StepOf(rle.m_nWidth, pDest->m_nWidth);
        const int32_t fy = StepOf(rle.m_nHeight, pDest->m_nHeight);
        for (int32_t i = 0; i < pDest->m_nHeight; ++i) {
            const CSourceSpan rows = SourceSpan(i, fy);
            D* pOut = DestRow<D>(pDest, i);
            for (int32_t j = 0; j < pDest->m_nWidth; ++j) {
                const CSourceSpan columns = SourceSpan(j, fx);
                const uint64_t n = uint64_t(columns.m_nLast - columns.m_nFirst) * uint64_t(rows.m_nLast - rows.m_nFirst);
                if (n == 0)
                    continue;
                CBoxSum sum;
                for (int32_t r = rows.m_nFirst; r < rows.m_nLast; ++r) {
                    if (rle.StartRLE(columns.m_nFirst, r) != 0)
                        return kErrBadParam;
                    for (int32_t x = columns.m_nFirst; x < columns.m_nLast; ++x) {
                        AddToBox(sum, S(*rle.m_pCur));
                        rle.NextPixel();
                    }
                }
                pOut[j] = BoxAverage<D, S>(sum, n);
            }
        }
        return kErrNone;
    });
}

int CStretcher::StretchBlitCompressed(CImNavBase* pDest, CImageBase* pSource, int fAllowSuperSample)
{
    const int nResult = CompressedChecks(pDest, pSource);
    if (nResult != kGoOn)
        return nResult;
    const int32_t fx = StepOf(pSource->Width(), pDest->m_nWidth);
    const int32_t fy = StepOf(pSource->Height(), pDest->m_nHeight);
    if (fx > 0x1FFFF && fAllowSuperSample && fy > 0x1FFFF)
        return SuperSampleCompressed(pDest, pSource);
    return Run(pDest, pSource, [&](auto& rle, auto* pTag) {
        using D = std::remove_pointer_t<decltype(pTag)>;
        InterpOf<std::remove_reference_t<decltype(rle)>> interp;
        interp.m_pRLE = &rle;
        const int64_t nOffsetX = GridOffset(fx);
        const int64_t nOffsetY = GridOffset(fy);
        for (int32_t i = 0; i < pDest->m_nHeight; ++i) {
            const int64_t y = int64_t(i) * fy - nOffsetY;
            interp.StartInterp(-1, int32_t(y >> 16), int32_t(y >> 16) + 1);
            const uint32_t ty = uint32_t(y >> 8) & 0xFF;
            D* pOut = DestRow<D>(pDest, i);
            for (int32_t k = 0; k < pDest->m_nWidth; ++k) {
                const int64_t x = int64_t(k) * fx - nOffsetX;
                Put(pOut[k], interp.Interp(int32_t(x >> 16), uint32_t(x >> 8) & 0xFF, ty));
            }
        }
        return kErrNone;
    });
}
