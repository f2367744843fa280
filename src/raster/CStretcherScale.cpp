// The scaled copies of CStretcher: bilinear on the 16.16 grid, box averages
// and nearest pixels.
#include <algorithm>

#include "base/gBlerp.h"
#include "raster/CStretchRow.h"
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

// The source rows of destination row i and the vertical fraction: one row
// for both at the edges (row 0 above the first, the last below the last).
struct CRowPair {
    int32_t m_nTop;
    int32_t m_nBottom;
    uint32_t m_nFraction;
};

CRowPair RowPairAt(int32_t i, int32_t fy, int64_t nOffsetY, int32_t nLastRow)
{
    const int64_t y = int64_t(i) * fy - nOffsetY;
    const bool fInnerRow = y >= 0 && (y >> 16) < nLastRow;
    const int32_t nTop = fInnerRow ? int32_t(y >> 16) : (y < 0 ? 0 : nLastRow);
    return CRowPair{nTop, fInnerRow ? nTop + 1 : nTop, uint32_t(y >> 8) & 0xFF};
}

template <class T>
const T* SourceRow(const CImNavBase* pSource, int32_t y)
{
    return reinterpret_cast<const T*>(pSource->RowAddress(y));
}

// Destination columns j0 .. j1 - 1 of row i by the kernel's edge rule.
template <class K>
void EdgeColumns(CImNavBase* pDest, const CImNavBase* pSource, int32_t i, const CRowPair& rows, int32_t j0,
                 int32_t j1, int64_t x0, int32_t fx)
{
    using S = typename K::Source;
    const S* pTop = SourceRow<S>(pSource, rows.m_nTop);
    const S* pBottom = SourceRow<S>(pSource, rows.m_nBottom);
    auto* pOut = reinterpret_cast<typename K::Dest*>(pDest->RowAddress(i));
    int64_t x = x0 + int64_t(j0) * fx;
    for (int32_t j = j0; j < j1; ++j, x += fx) {
        const int32_t c = x < 0 ? 0 : pSource->m_nWidth - 1;
        pOut[j] = K::Edge(pTop[c], pBottom[c], rows.m_nFraction);
    }
}

// The destination columns whose samples have both neighbours inside the
// source row, [first, end): x = j fx - offset grows with j, so they are one run.
struct CInnerColumns {
    int32_t m_nFirst = 0;
    int32_t m_nEnd = 0;
};

CInnerColumns InnerColumns(int32_t nDestWidth, int32_t nSourceWidth, int32_t fx, int64_t nOffsetX)
{
    CInnerColumns run;
    const auto x = [&](int32_t j) { return int64_t(j) * fx - nOffsetX; };
    while (run.m_nFirst < nDestWidth && x(run.m_nFirst) < 0)
        ++run.m_nFirst;
    run.m_nEnd = run.m_nFirst;
    while (run.m_nEnd < nDestWidth && (x(run.m_nEnd) >> 16) < nSourceWidth - 1)
        ++run.m_nEnd;
    return run;
}

template <class K>
void BilinearRows(CImNavBase* pDest, const CImNavBase* pSource, int32_t fx, int32_t fy)
{
    using D = typename K::Dest;
    using S = typename K::Source;
    const int64_t nOffsetX = GridOffset(fx);
    const int64_t nOffsetY = GridOffset(fy);
    const CInnerColumns inner = InnerColumns(pDest->m_nWidth, pSource->m_nWidth, fx, nOffsetX);
    for (int32_t i = 0; i < pDest->m_nHeight; ++i) {
        const CRowPair rows = RowPairAt(i, fy, nOffsetY, pSource->m_nHeight - 1);
        const S* pTop = SourceRow<S>(pSource, rows.m_nTop);
        const S* pBottom = SourceRow<S>(pSource, rows.m_nBottom);
        D* pOut = reinterpret_cast<D*>(pDest->RowAddress(i));
        EdgeColumns<K>(pDest, pSource, i, rows, 0, inner.m_nFirst, -nOffsetX, fx);
        int64_t x = int64_t(inner.m_nFirst) * fx - nOffsetX;
        for (int32_t j = inner.m_nFirst; j < inner.m_nEnd; ++j, x += fx) {
            const int32_t c = int32_t(x >> 16);
            const uint32_t tx = uint32_t(x >> 8) & 0xFF;
            pOut[j] = K::Inner(pTop[c], pTop[c + 1], pBottom[c], pBottom[c + 1], tx, rows.m_nFraction);
        }
        EdgeColumns<K>(pDest, pSource, i, rows, inner.m_nEnd, pDest->m_nWidth, -nOffsetX, fx);
    }
}

// The horizontal lerps of one source row over a strip of destination
// columns; two of them serve every destination row between those rows.
struct CAcross {
    // Wide enough that a destination row is written in long runs.
    static constexpr int32_t kStrip = 4096;
    int32_t m_nRow = -1;
    uint32_t m_aPixel[kStrip];
};

// 32-bit bilinear rows in vectors. Blerp is the lerp across the top row, the
// lerp across the bottom row, then the lerp between the two: a strip's lerps
// across a source row are made once and kept while the next destination rows
// still sample that row. The edge columns take the edge rule pixel by pixel.
void BilinearRows32(CImNavBase* pDest, const CImNavBase* pSource, int32_t fx, int32_t fy)
{
    using K = CPixelKernel<uint32_t, Copy32>;
    const int64_t nOffsetX = GridOffset(fx);
    const int64_t nOffsetY = GridOffset(fy);
    const int32_t nLastRow = pSource->m_nHeight - 1;
    const CInnerColumns inner = InnerColumns(pDest->m_nWidth, pSource->m_nWidth, fx, nOffsetX);
    for (int32_t i = 0; i < pDest->m_nHeight; ++i) {
        const CRowPair rows = RowPairAt(i, fy, nOffsetY, nLastRow);
        EdgeColumns<K>(pDest, pSource, i, rows, 0, inner.m_nFirst, -nOffsetX, fx);
        EdgeColumns<K>(pDest, pSource, i, rows, inner.m_nEnd, pDest->m_nWidth, -nOffsetX, fx);
    }
    CAcross aAcross[2];
    for (int32_t j0 = inner.m_nFirst; j0 < inner.m_nEnd; j0 += CAcross::kStrip) {
        const int32_t n = std::min(CAcross::kStrip, inner.m_nEnd - j0);
        const int32_t x0 = int32_t(int64_t(j0) * fx - nOffsetX);
        aAcross[0].m_nRow = aAcross[1].m_nRow = -1;
        // The lerps of source row y, made in the entry that does not hold row nKeep.
        const auto across = [&](int32_t y, int32_t nKeep) -> const uint32_t* {
            for (CAcross& a : aAcross)
                if (a.m_nRow == y)
                    return a.m_aPixel;
            CAcross& a = aAcross[aAcross[0].m_nRow == nKeep ? 1 : 0];
            a.m_nRow = y;
            StretchRow::LerpAcross(a.m_aPixel, SourceRow<uint32_t>(pSource, y), x0, fx, n);
            return a.m_aPixel;
        };
        for (int32_t i = 0; i < pDest->m_nHeight; ++i) {
            const CRowPair rows = RowPairAt(i, fy, nOffsetY, nLastRow);
            const uint32_t* pTop = across(rows.m_nTop, rows.m_nBottom);
            const uint32_t* pBottom = across(rows.m_nBottom, rows.m_nTop);
            auto* pOut = reinterpret_cast<uint32_t*>(pDest->RowAddress(i)) + j0;
            // A lerp by 0, or between equal rows, is the top row itself.
            if (rows.m_nFraction == 0 || pTop == pBottom)
                std::copy(pTop, pTop + n, pOut);
            else
                StretchRow::LerpBetween(pOut, pTop, pBottom, rows.m_nFraction, n);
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
    case 0x44: return BilinearRows32;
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

// 32-bit box averages in vectors while every box is at least a pixel wide and
// high and small enough for the vector sums; the scalar rows otherwise.
void BoxRows32(CImNavBase* pDest, const CImNavBase* pSource, int32_t fx, int32_t fy)
{
    const int64_t nLargestBox = int64_t((fx >> 16) + 1) * int64_t((fy >> 16) + 1);
    if (fx < 0x10000 || fy < 0x10000 || nLargestBox >= 65793) {
        BoxRows<uint32_t, uint32_t>(pDest, pSource, fx, fy);
        return;
    }
    for (int32_t i = 0; i < pDest->m_nHeight; ++i) {
        const CSourceSpan rows = SourceSpan(i, fy);
        StretchRow::BoxAverages(reinterpret_cast<uint32_t*>(pDest->RowAddress(i)), pSource->RowAddress(rows.m_nFirst),
                                pSource->m_nRowBytes, rows.m_nLast - rows.m_nFirst, 0, fx, pDest->m_nWidth);
    }
}

ScaleProc BoxProc(int32_t nDestBytes, int32_t nSourceBytes)
{
    switch (nDestBytes * 16 + nSourceBytes) {
    case 0x44: return BoxRows32;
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
