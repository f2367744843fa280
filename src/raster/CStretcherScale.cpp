// The scaled copies of CStretcher: bilinear on the 16.16 grid, box averages
// and nearest pixels.
#include "base/gBlerp.h"
#include "raster/CStretcher.h"
#include "raster/CStretcherKernels.h"

using namespace StretcherKernels;

namespace {

// --- Shared set-up -------------------------------------------------------------

// Checks shared by the scaled copies: the common checks, the side limit that
// keeps the 16.16 positions within 32 bits, and an empty source, which has
// nothing to sample (the destination is left as it is).
int ScaleChecks(const CImNavBase* pDest, const CImNavBase* pSource)
{
    const int nResult = CommonChecks(pDest, pSource);
    if (nResult != kGoOn)
        return nResult;
    if (pSource->m_nWidth > CImageBase::kMaxSide || pSource->m_nHeight > CImageBase::kMaxSide)
        return kErrBadParam;
    return pSource->m_nWidth == 0 || pSource->m_nHeight == 0 ? kErrNone : kGoOn;
}

// --- Bilinear --------------------------------------------------------------------

// Kernels for values filtered one number at a time: Load turns a source pixel
// into the value that is interpolated, Store the result into a destination pixel.
template <class D, class S, uint32_t (*Load)(S), D (*Store)(uint32_t)>
struct CScalarKernel {
    using Dest = D;
    using Source = S;
    static D Inner(S tl, S tr, S bl, S br, uint32_t tx, uint32_t ty)
    {
        return Store(Lerp(Lerp(Load(tl), Load(tr), tx), Lerp(Load(bl), Load(br), tx), ty));
    }
    static D Edge(S top, S bottom, uint32_t ty) { return Store(Lerp(Load(top), Load(bottom), ty)); }
};

// Kernels for 32-bit sources: all four channels together.
template <class D, D (*Store)(uint32_t)>
struct CPixelKernel {
    using Dest = D;
    using Source = uint32_t;
    static D Inner(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t tx, uint32_t ty)
    {
        return Store(Blerp(tl, tr, bl, br, tx, ty));
    }
    static D Edge(uint32_t top, uint32_t bottom, uint32_t ty)
    {
        return Store(CPixel::LerpPixel256(CPixel(top), CPixel(bottom), ty + (ty >> 7)).m_nValue);
    }
};

uint32_t Load8(uint8_t v) { return v; }
uint32_t Load16(uint16_t v) { return v; }
uint32_t LoadWide8(uint8_t v) { return v * 257u; }
uint32_t LoadGrey16(uint32_t px) { return Grey32To16(px); }
uint8_t Store8(uint32_t v) { return uint8_t(v); }
uint8_t StoreHigh8(uint32_t v) { return uint8_t(v >> 8); }
uint16_t Store16(uint32_t v) { return uint16_t(v); }
uint32_t StoreGrey(uint32_t v) { return OpaqueGrey(v); }
uint32_t StoreHighGrey(uint32_t v) { return OpaqueGrey(v >> 8); }

template <class K>
void BilinearRows(CImNavBase* pDest, const CImNavBase* pSource, int32_t fx, int32_t fy)
{
    using D = typename K::Dest;
    using S = typename K::Source;
    const int64_t nOffsetX = GridOffset(fx);
    const int64_t nOffsetY = GridOffset(fy);
    const int32_t nLastColumn = pSource->m_nWidth - 1;
    const int32_t nLastRow = pSource->m_nHeight - 1;
    for (int32_t i = 0; i < pDest->m_nHeight; ++i) {
        const int64_t y = int64_t(i) * fy - nOffsetY;
        const uint32_t ty = uint32_t(y >> 8) & 0xFF;
        const bool fInnerRow = y >= 0 && (y >> 16) < nLastRow;
        const int32_t nTop = fInnerRow ? int32_t(y >> 16) : (y < 0 ? 0 : nLastRow);
        const S* pTop = reinterpret_cast<const S*>(pSource->RowAddress(nTop));
        const S* pBottom = reinterpret_cast<const S*>(pSource->RowAddress(fInnerRow ? nTop + 1 : nTop));
        D* pOut = reinterpret_cast<D*>(pDest->RowAddress(i));
        int64_t x = -nOffsetX;
        for (int32_t j = 0; j < pDest->m_nWidth; ++j, x += fx) {
            if (x >= 0 && (x >> 16) < nLastColumn) {
                const int32_t c = int32_t(x >> 16);
                const uint32_t tx = uint32_t(x >> 8) & 0xFF;
                pOut[j] = K::Inner(pTop[c], pTop[c + 1], pBottom[c], pBottom[c + 1], tx, ty);
            } else {
                const int32_t c = x < 0 ? 0 : nLastColumn;
                pOut[j] = K::Edge(pTop[c], pBottom[c], ty);
            }
        }
    }
}

using ScaleProc = void (*)(CImNavBase* pDest, const CImNavBase* pSource, int32_t fx, int32_t fy);

ScaleProc BilinearProc(int32_t nDestBytes, int32_t nSourceBytes)
{
    switch (nDestBytes * 16 + nSourceBytes) {
    case 0x11: return BilinearRows<CScalarKernel<uint8_t, uint8_t, Load8, Store8>>;
    case 0x12: return BilinearRows<CScalarKernel<uint8_t, uint16_t, Load16, StoreHigh8>>;
    case 0x14: return BilinearRows<CPixelKernel<uint8_t, Grey32To8>>;
    case 0x21: return BilinearRows<CScalarKernel<uint16_t, uint8_t, LoadWide8, Store16>>;
    case 0x22: return BilinearRows<CScalarKernel<uint16_t, uint16_t, Load16, Store16>>;
    case 0x24: return BilinearRows<CScalarKernel<uint16_t, uint32_t, LoadGrey16, Store16>>;
    case 0x41: return BilinearRows<CScalarKernel<uint32_t, uint8_t, Load8, StoreGrey>>;
    case 0x42: return BilinearRows<CScalarKernel<uint32_t, uint16_t, Load16, StoreHighGrey>>;
    case 0x44: return BilinearRows<CPixelKernel<uint32_t, Copy32>>;
    default: return nullptr;
    }
}

// --- Box averages ------------------------------------------------------------------

template <class D, class S>
void BoxRows(CImNavBase* pDest, const CImNavBase* pSource, int32_t fx, int32_t fy)
{
    for (int32_t i = 0; i < pDest->m_nHeight; ++i) {
        const CSourceSpan rows = SourceSpan(i, fy);
        D* pOut = reinterpret_cast<D*>(pDest->RowAddress(i));
        for (int32_t j = 0; j < pDest->m_nWidth; ++j) {
            const CSourceSpan columns = SourceSpan(j, fx);
            const uint64_t n = uint64_t(columns.m_nLast - columns.m_nFirst) * uint64_t(rows.m_nLast - rows.m_nFirst);
            if (n == 0)
                continue;
            CBoxSum sum;
            for (int32_t y = rows.m_nFirst; y < rows.m_nLast; ++y) {
                const S* pRow = reinterpret_cast<const S*>(pSource->RowAddress(y));
                for (int32_t x = columns.m_nFirst; x < columns.m_nLast; ++x)
                    AddToBox(sum, pRow[x]);
            }
            pOut[j] = BoxAverage<D, S>(sum, n);
        }
    }
}

ScaleProc BoxProc(int32_t nDestBytes, int32_t nSourceBytes)
{
    switch (nDestBytes * 16 + nSourceBytes) {
    case 0x44: return BoxRows<uint32_t, uint32_t>;
    case 0x14: return BoxRows<uint8_t, uint32_t>;
    case 0x11: return BoxRows<uint8_t, uint8_t>;
    case 0x41: return BoxRows<uint32_t, uint8_t>;
    default: return nullptr;
    }
}

// --- Nearest pixels ---------------------------------------------------------------

template <class D, class S, D (*F)(S)>
void PointRows(CImNavBase* pDest, const CImNavBase* pSource, int32_t fx, int32_t fy)
{
    for (int32_t i = 0; i < pDest->m_nHeight; ++i) {
        const S* pRow = reinterpret_cast<const S*>(pSource->RowAddress(SourceSpan(i, fy).m_nFirst));
        D* pOut = reinterpret_cast<D*>(pDest->RowAddress(i));
        int32_t nColumn = -1;
        D value{};
        for (int32_t j = 0; j < pDest->m_nWidth; ++j) {
            const int32_t c = SourceSpan(j, fx).m_nFirst;
            if (c != nColumn) {
                nColumn = c;
                value = F(pRow[c]);
            }
            pOut[j] = value;
        }
    }
}

ScaleProc PointProc(int32_t nDestBytes, int32_t nSourceBytes)
{
    switch (nDestBytes * 16 + nSourceBytes) {
    case 0x44: return PointRows<uint32_t, uint32_t, Copy32>;
    case 0x11: return PointRows<uint8_t, uint8_t, Copy8>;
    case 0x41: return PointRows<uint32_t, uint8_t, Grey8To32>;
    case 0x14: return PointRows<uint8_t, uint32_t, Grey32To8>;
    default: return nullptr;
    }
}

// The scaled copies after their checks: equal sizes are a Blit, otherwise the
// depth pair's procedure (none: nothing written).
int Scale(CImNavBase* pDest, CImNavBase* pSource, ScaleProc (*pChoose)(int32_t, int32_t))
{
    if (SameSize(pDest, pSource))
        return CStretcher::Blit(pDest, pSource);
    if (const ScaleProc pProc = pChoose(pDest->m_nBytesPerPixel, pSource->m_nBytesPerPixel))
        pProc(pDest, pSource, StepOf(pSource->m_nWidth, pDest->m_nWidth), StepOf(pSource->m_nHeight, pDest->m_nHeight));
    return kErrNone;
}

} // namespace

int CStretcher::StretchBlit(CImNavBase* pDest, CImNavBase* pSource, int fAllowSuperSample)
{
    const int nResult = ScaleChecks(pDest, pSource);
    if (nResult != kGoOn)
        return nResult;
    if (!SameSize(pDest, pSource) && fAllowSuperSample && StepOf(pSource->m_nWidth, pDest->m_nWidth) >= 0x20000 &&
        StepOf(pSource->m_nHeight, pDest->m_nHeight) >= 0x20000)
        return SuperSample(pDest, pSource);
    return Scale(pDest, pSource, BilinearProc);
}

int CStretcher::SuperSample(CImNavBase* pDest, CImNavBase* pSource)
{
    const int nResult = ScaleChecks(pDest, pSource);
    return nResult != kGoOn ? nResult : Scale(pDest, pSource, BoxProc);
}

int CStretcher::StretchPointSample(CImNavBase* pDest, CImNavBase* pSource)
{
    const int nResult = ScaleChecks(pDest, pSource);
    return nResult != kGoOn ? nResult : Scale(pDest, pSource, PointProc);
}
