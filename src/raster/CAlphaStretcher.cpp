#include "raster/CAlphaStretcher.h"

#include <algorithm>

#include "base/gBlerp.h"
#include "base/gRound.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include "raster/CStretcherKernels.h"

using namespace StretcherKernels;

namespace {

// How a sample reaches its destination pixel.
enum class EPut { kReplace, kBlend, kPreserveAlpha };

void Put(CPixel& d, CPixel s, EPut put)
{
    if (put == EPut::kReplace) {
        d = s;
        return;
    }
    const uint32_t nAlpha = d.Alpha();
    if (put == EPut::kPreserveAlpha && nAlpha == 0)
        return;
    d.AlphaBlend255(s.Alpha(), s);
    if (put == EPut::kPreserveAlpha)
        d.m_nValue = (d.m_nValue & 0xFFFFFFu) | (nAlpha << 24);
}

// Every destination pixel from fnSample(column, row).
template <class F>
void Render(CImNav& dest, EPut put, F fnSample)
{
    for (int32_t i = 0; i < dest.m_nHeight; ++i) {
        CPixel* pRow = dest.Row(i);
        for (int32_t j = 0; j < dest.m_nWidth; ++j)
            Put(pRow[j], fnSample(j, i), put);
    }
}

// --- Samples -----------------------------------------------------------------

// The sample of an outer column between two rows. Rows of equal alpha blend
// plainly (transparent black when both are transparent); otherwise colours
// are weighted by alpha as inside, so that no colour of a transparent pixel
// bleeds in at the edges either.
CPixel EdgeAt(CPixel top, CPixel bottom, uint32_t ty)
{
    if (top.Alpha() == bottom.Alpha())
        return top.Alpha() == 0 ? CPixel(0) : CPixel::LerpPixel256(top, bottom, ty + (ty >> 7));
    return CPixel(SafeBlerp(top.m_nValue, top.m_nValue, bottom.m_nValue, bottom.m_nValue, 0, ty));
}

// The alpha-weighted bilinear sample at a 16.16 position. A row position
// outside the source uses the nearest row for both rows; a column position
// outside it blends the nearest column's two rows.
CPixel BilinearAt(const CImNav& src, int64_t x, int64_t y)
{
    const int32_t nLastRow = src.m_nHeight - 1;
    const int32_t nLastColumn = src.m_nWidth - 1;
    const uint32_t ty = uint32_t(y >> 8) & 0xFF;
    const bool fInnerRow = y >= 0 && (y >> 16) < nLastRow;
    const int32_t nTop = fInnerRow ? int32_t(y >> 16) : (y < 0 ? 0 : nLastRow);
    const CPixel* pTop = src.Row(nTop);
    const CPixel* pBottom = src.Row(fInnerRow ? nTop + 1 : nTop);
    if (x >= 0 && (x >> 16) < nLastColumn) {
        const int32_t c = int32_t(x >> 16);
        return CPixel(SafeBlerp(pTop[c].m_nValue, pTop[c + 1].m_nValue, pBottom[c].m_nValue,
                                pBottom[c + 1].m_nValue, uint32_t(x >> 8) & 0xFF, ty));
    }
    const int32_t c = x < 0 ? 0 : nLastColumn;
    return EdgeAt(pTop[c], pBottom[c], ty);
}

// Source pixels [m_nFirst, m_nLast) on one axis.
struct CSpan {
    int64_t m_nFirst;
    int64_t m_nLast;
};

// The span limited to a source side: an empty span samples nothing.
CSpan Limited(CSpan s, int32_t nSize)
{
    return CSpan{std::max<int64_t>(0, s.m_nFirst), std::min<int64_t>(s.m_nLast, nSize)};
}

// The alpha-weighted average of a box: colours weighted by their alphas, the
// alpha averaged over the box; transparent black when every alpha is 0.
// 64-bit sums: 32 bits overflow for boxes above about 181 x 181 pixels.
CPixel BoxAt(const CImNav& src, CSpan columns, CSpan rows)
{
    uint64_t r = 0, g = 0, b = 0, a = 0;
    for (int64_t y = rows.m_nFirst; y < rows.m_nLast; ++y) {
        const CPixel* pRow = src.Row(int32_t(y));
        for (int64_t x = columns.m_nFirst; x < columns.m_nLast; ++x) {
            const CPixel px = pRow[x];
            const uint32_t nAlpha = px.Alpha();
            r += px.Red() * nAlpha;
            g += px.Green() * nAlpha;
            b += px.Blue() * nAlpha;
            a += nAlpha;
        }
    }
    if (a == 0)
        return CPixel(0);
    const uint64_t n = uint64_t(columns.m_nLast - columns.m_nFirst) * uint64_t(rows.m_nLast - rows.m_nFirst);
    return CPixel(uint32_t(a / n) << 24 | uint32_t(r / a) << 16 | uint32_t(g / a) << 8 | uint32_t(b / a));
}

// --- The 16.16 grid ------------------------------------------------------------

// Steps from destination to source pixels and the index of the first
// destination column and row (not 0 when a part of a larger image is drawn).
struct CGrid {
    int64_t m_nStepX;
    int64_t m_nStepY;
    int32_t m_nLeft = 0;
    int32_t m_nTop = 0;
};

int64_t GridOffset(int64_t nStep)
{
    return nStep < 0x8000 ? 0x8000 : 0x10000 - nStep;
}

// The bilinear sample of every destination pixel on the grid.
auto BilinearGrid(const CImNav& src, const CGrid& g)
{
    return [&src, g](int32_t j, int32_t i) {
        return BilinearAt(src, (j + int64_t(g.m_nLeft)) * g.m_nStepX - GridOffset(g.m_nStepX),
                          (i + int64_t(g.m_nTop)) * g.m_nStepY - GridOffset(g.m_nStepY));
    };
}

// Destination index k's source span for a step; with fAtLeastOne an
// enlarged axis still takes one pixel.
CSpan GridSpan(int64_t k, int64_t nStep, bool fAtLeastOne, int32_t nSize)
{
    CSpan s{(k * nStep) >> 16, ((k + 1) * nStep) >> 16};
    if (fAtLeastOne)
        s.m_nLast = std::max(s.m_nLast, s.m_nFirst + 1);
    return Limited(s, nSize);
}

// The box sample of every destination pixel on the grid.
auto BoxGrid(const CImNav& src, const CGrid& g, bool fAtLeastOne)
{
    return [&src, g, fAtLeastOne](int32_t j, int32_t i) {
        return BoxAt(src, GridSpan(j + int64_t(g.m_nLeft), g.m_nStepX, fAtLeastOne, src.m_nWidth),
                     GridSpan(i + int64_t(g.m_nTop), g.m_nStepY, fAtLeastOne, src.m_nHeight));
    };
}

// --- Operations ----------------------------------------------------------------

int StretchNav(CImNav* pDest, CImNav* pSource, EPut put)
{
    const int nResult = CommonChecks(pDest, pSource);
    if (nResult != kGoOn)
        return nResult;
    if (pSource->m_nWidth == 0 || pSource->m_nHeight == 0)
        return kErrNone;
    if (SameSize(pDest, pSource)) {
        if (put == EPut::kReplace)
            return CStretcher::Blit(pDest, pSource);
        Render(*pDest, put, [pSource](int32_t j, int32_t i) { return pSource->Row(i)[j]; });
        return kErrNone;
    }
    const CGrid g{StepOf(pSource->m_nWidth, pDest->m_nWidth), StepOf(pSource->m_nHeight, pDest->m_nHeight)};
    // The plain copy boxes as soon as one axis shrinks by 2; the composites
    // only when both do.
    const bool fShrinkX = g.m_nStepX >= 0x20000;
    const bool fShrinkY = g.m_nStepY >= 0x20000;
    const bool fBox = put == EPut::kReplace ? (fShrinkX || fShrinkY) : (fShrinkX && fShrinkY);
    if (fBox)
        Render(*pDest, put, BoxGrid(*pSource, g, put == EPut::kReplace));
    else
        Render(*pDest, put, BilinearGrid(*pSource, g));
    return kErrNone;
}

int StretchImages(CImage* pDest, CImage* pSource, EPut put)
{
    if (!pDest || !pSource || pSource->IsCompressed())
        return kErrBadParam;
    const int fWasCompressed = pDest->IsCompressed();
    if (fWasCompressed) {
        const int nResult = pDest->Decompress();
        if (nResult != 0)
            return nResult;
    }
    int nResult = kErrOutOfMemory;
    {
        CImNav dest(pDest);
        CImNav source(pSource);
        if (dest.m_fLocked && source.m_fLocked)
            nResult = StretchNav(&dest, &source, put);
    }
    return nResult == 0 && fWasCompressed ? pDest->Compress() : nResult;
}

// The checks of StretchR: kErrBadParam for a missing or unlocked navigator or a missing
// source, 0 for an empty navigator, else kGoOn.
int RenderChecks(const CImNav* pDest, const CImage* pSource)
{
    if (!pDest || !pDest->m_fLocked || !pSource)
        return kErrBadParam;
    return pDest->m_nWidth == 0 || pDest->m_nHeight == 0 ? kErrNone : kGoOn;
}

// The span of a box with a float start and size: rounded bounds, at least
// one pixel.
CSpan FloatSpan(float rStart, float rSize, int32_t nSize)
{
    CSpan s{std::max<int64_t>(0, RoundToInt(rStart)), RoundToInt(rStart + rSize)};
    s.m_nLast = std::max(s.m_nLast, s.m_nFirst + 1);
    return Limited(s, nSize);
}

// The start offset of float bilinear positions for a scale.
float FloatOffset(float rScale)
{
    return rScale >= 0.5f ? 1.0f - rScale : 0.5f;
}

// A float position (in source pixels) as 16.16 through the 24.8 rounding.
int64_t FloatPosition(float rPos)
{
    return int64_t(RoundToInt(rPos * 256.0f)) * 256;
}

} // namespace

int CAlphaStretcher::StretchHiQ(CImNav* pDest, CImNav* pSource)
{
    return StretchNav(pDest, pSource, EPut::kReplace);
}

int CAlphaStretcher::StretchHiQBlend(CImNav* pDest, CImNav* pSource)
{
    return StretchNav(pDest, pSource, EPut::kBlend);
}

int CAlphaStretcher::StretchHiQPreserveDestAlpha(CImNav* pDest, CImNav* pSource)
{
    return StretchNav(pDest, pSource, EPut::kPreserveAlpha);
}

int CAlphaStretcher::StretchHiQ(CImage* pDest, CImage* pSource)
{
    return StretchImages(pDest, pSource, EPut::kReplace);
}

int CAlphaStretcher::StretchHiQBlend(CImage* pDest, CImage* pSource)
{
    return StretchImages(pDest, pSource, EPut::kBlend);
}

int CAlphaStretcher::StretchHiQPreserveDestAlpha(CImage* pDest, CImage* pSource)
{
    return StretchImages(pDest, pSource, EPut::kPreserveAlpha);
}

int CAlphaStretcher::StretchR(CImNav* pDest, CImage* pSource, const gCRRect& rcSource)
{
    const int nResult = RenderChecks(pDest, pSource);
    if (nResult != kGoOn)
        return nResult;
    CImNav source(pSource);
    if (!source.m_fLocked)
        return kErrOutOfMemory;
    if (source.m_nWidth == 0 || source.m_nHeight == 0)
        return kErrNone;
    const float sx = (rcSource.right - rcSource.left) / float(pDest->m_nWidth);
    const float sy = (rcSource.bottom - rcSource.top) / float(pDest->m_nHeight);
    if (sx >= 2.0f || sy >= 2.0f) {
        Render(*pDest, EPut::kReplace, [&](int32_t i, int32_t v) {
            return BoxAt(source, FloatSpan(float(i) * sx + rcSource.left, sx, source.m_nWidth),
                         FloatSpan(float(v) * sy + rcSource.top, sy, source.m_nHeight));
        });
        return kErrNone;
    }
    const float ox = FloatOffset(sx);
    const float oy = FloatOffset(sy);
    Render(*pDest, EPut::kReplace, [&](int32_t i, int32_t v) {
        return BilinearAt(source, FloatPosition(float(i) * sx + rcSource.left - ox),
                          FloatPosition(float(v) * sy + rcSource.top - oy));
    });
    return kErrNone;
}

int CAlphaStretcher::StretchR(CImNav* pDest, CImage* pSource)
{
    const int nResult = RenderChecks(pDest, pSource);
    if (nResult != kGoOn)
        return nResult;
    const float sx = float(pSource->Width()) / float(pDest->m_pImage->Width());
    const float sy = float(pSource->Height()) / float(pDest->m_pImage->Height());
    if (sx == 1.0f && sy == 1.0f) {
        CImNav source(pSource, &pDest->m_rcLock);
        return CStretcher::Blit(pDest, &source);
    }
    CImNav source(pSource);
    if (!source.m_fLocked)
        return kErrOutOfMemory;
    if (source.m_nWidth == 0 || source.m_nHeight == 0)
        return kErrNone;
    const CGrid g{RoundToInt(sx * 65536.0f), RoundToInt(sy * 65536.0f), pDest->m_rcLock.left,
                  pDest->m_rcLock.top};
    if (g.m_nStepX > 0x1FFFF || g.m_nStepY > 0x1FFFF)
        Render(*pDest, EPut::kReplace, BoxGrid(source, g, true));
    else
        Render(*pDest, EPut::kReplace, BilinearGrid(source, g));
    return kErrNone;
}
