// The tool head's blur, compiled once per processor target and chosen at run
// time: the head is laid out in planes (one per channel and value, with the
// edge cells repeated beyond each end), blurred a vector of cells at a time,
// and the row's tail goes through the cell-by-cell form.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tools/CHeadBlurRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "tools/CHeadBlurRow.h"
#include <algorithm>

#ifndef PICTOVA_HEAD_BLUR_ROW_ONCE
#define PICTOVA_HEAD_BLUR_ROW_ONCE
namespace headblur {

using CHeadCell = CToolBase::CHeadCell;

// The head in planes: entry j + 1 holds cell j, entries 0 and n + 1 repeat
// the first and last cells. Colour channels are 16-bit (x 257); covered is
// 1 for a covered cell.
struct SPlanes {
    static constexpr int32_t kSize = CToolBase::kHeadCells + 2;
    enum { kAlpha, kRed, kGreen, kBlue, kToolValue, kMaterialA, kMaterialB, kCovered, kPlanes };
    int32_t m_a[kPlanes][kSize];

    // False when some value reaches 2^24: the vector sums would not be exact.
    bool Fill(const CHeadCell* pCells, int32_t n)
    {
        uint32_t nValues = 0;
        for (int32_t j = 0; j < n; ++j) {
            const CHeadCell& c = pCells[j];
            int32_t* p = &m_a[0][j + 1];
            p[kAlpha * kSize] = int32_t(c.colour.Alpha());
            p[kRed * kSize] = int32_t(c.colour.Red() * 257);
            p[kGreen * kSize] = int32_t(c.colour.Green() * 257);
            p[kBlue * kSize] = int32_t(c.colour.Blue() * 257);
            p[kToolValue * kSize] = int32_t(c.toolValue);
            p[kMaterialA * kSize] = int32_t(c.materialA);
            p[kMaterialB * kSize] = int32_t(c.materialB);
            p[kCovered * kSize] = j > 0 && c.colour.Alpha() > 0;
            nValues |= c.toolValue | c.materialA | c.materialB;
        }
        for (int32_t k = 0; k < kPlanes; ++k) {
            m_a[k][0] = m_a[k][1];
            m_a[k][n + 1] = m_a[k][n];
        }
        return nValues < (1u << 24);
    }
};

} // namespace headblur
#endif

HWY_BEFORE_NAMESPACE();
namespace pictova_tools {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<int32_t>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;

// num / den rounded down, exactly, for 0 <= num < 2^26 and 1 <= den < 2^10:
// the float quotient is off by a few at most, and the remainder's own float
// quotient (small, so exact once floored) mends it.
V DivExact(V num, V den)
{
    const D d;
    const hn::RebindToFloat<D> df;
    const auto fDen = hn::ConvertTo(df, den);
    const V q = hn::ConvertTo(d, hn::ConvertTo(df, num) / fDen);
    const V r = hn::Sub(num, hn::Mul(q, den));
    return hn::Add(q, hn::ConvertTo(d, hn::Floor(hn::ConvertTo(df, r) / fDen)));
}

// Alpha and 16-bit channels of a vector of colours.
struct SLaneColour {
    V a, c[3];
};

SLaneColour LoadColour(const headblur::SPlanes& planes, int32_t j)
{
    const D d;
    using P = headblur::SPlanes;
    return SLaneColour{hn::LoadU(d, &planes.m_a[P::kAlpha][j]),
                       {hn::LoadU(d, &planes.m_a[P::kRed][j]), hn::LoadU(d, &planes.m_a[P::kGreen][j]),
                        hn::LoadU(d, &planes.m_a[P::kBlue][j])}};
}

// The alpha-weighted mean of two colours with the mean alpha; without alpha
// a colour drops out and the other counts with half its alpha.
SLaneColour Mean(const SLaneColour& x, const SLaneColour& y)
{
    const D d;
    const M xNone = hn::Eq(x.a, hn::Zero(d));
    const M either = hn::Or(xNone, hn::Eq(y.a, hn::Zero(d)));
    const V sum = hn::Add(x.a, y.a);
    const V den = hn::IfThenElse(either, hn::Set(d, 1), sum);
    SLaneColour m;
    m.a = hn::ShiftRight<1>(hn::IfThenElse(either, hn::IfThenElse(xNone, y.a, x.a), sum));
    for (int k = 0; k < 3; ++k) {
        const V mean = DivExact(hn::Add(hn::Mul(x.c[k], x.a), hn::Mul(y.c[k], y.a)), den);
        m.c[k] = hn::IfThenElse(either, hn::IfThenElse(xNone, y.c[k], x.c[k]), mean);
    }
    return m;
}

// The blurred colours of cells j .. j + lanes - 1, packed.
V BlurColours(const headblur::SPlanes& planes, int32_t j)
{
    const D d;
    const SLaneColour left = LoadColour(planes, j), own = LoadColour(planes, j + 1), right = LoadColour(planes, j + 2);
    const SLaneColour mean = Mean(Mean(left, right), own);
    const V alpha = hn::ShiftRight<2>(hn::Add(hn::Add(left.a, right.a), hn::ShiftLeft<1>(own.a)));
    V packed = hn::ShiftLeft<24>(alpha);
    const V half = hn::Set(d, 128), den = hn::Set(d, 257);
    packed = hn::Or(packed, hn::ShiftLeft<16>(DivExact(hn::Add(mean.c[0], half), den)));
    packed = hn::Or(packed, hn::ShiftLeft<8>(DivExact(hn::Add(mean.c[1], half), den)));
    return hn::Or(packed, DivExact(hn::Add(mean.c[2], half), den));
}

// One value of cells j .. j + lanes - 1: a covered cell weighted double
// against its covered neighbours, an uncovered one their mean.
V BlurValues(const int32_t* pPlane, M leftCovered, M ownCovered, M rightCovered, int32_t j)
{
    const D d;
    const V left = hn::LoadU(d, pPlane + j), own = hn::LoadU(d, pPlane + j + 1), right = hn::LoadU(d, pPlane + j + 2);
    const V both = hn::IfThenElse(ownCovered, hn::ShiftRight<2>(hn::Add(hn::Add(left, right), hn::ShiftLeft<1>(own))),
                                  hn::ShiftRight<1>(hn::Add(left, right)));
    const V one = hn::IfThenElse(leftCovered, left, right);
    const V oneWithOwn = hn::IfThenElse(ownCovered, DivExact(hn::Add(one, hn::ShiftLeft<1>(own)), hn::Set(d, 3)), one);
    return hn::IfThenElse(hn::And(leftCovered, rightCovered), both,
                          hn::IfThenElse(hn::Or(leftCovered, rightCovered), oneWithOwn, own));
}

void BlurHeadRowVector(CToolBase::CHeadCell* pCells, int32_t n)
{
    using P = headblur::SPlanes;
    const D d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    CToolBase::CHeadCell old[CToolBase::kHeadCells];
    std::copy(pCells, pCells + n, old);
    P planes;
    if (!planes.Fill(pCells, n)) {
        for (int32_t i = 0; i < n; ++i)
            BlurHeadCell(old, n, i, pCells[i]);
        return;
    }
    HWY_ALIGN int32_t colour[hn::MaxLanes(d)], values[3][hn::MaxLanes(d)];
    const V zero = hn::Zero(d);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const int32_t* pCovered = &planes.m_a[P::kCovered][i];
        // The first cell is never covered, so it is no left neighbour for
        // the values, nor is the copy of it before it.
        const M leftCovered = hn::Ne(hn::LoadU(d, pCovered), zero);
        const M ownCovered = hn::Ne(hn::LoadU(d, pCovered + 1), zero);
        const M rightCovered = hn::Ne(hn::LoadU(d, pCovered + 2), zero);
        hn::Store(BlurColours(planes, i), d, colour);
        for (int k = 0; k < 3; ++k)
            hn::Store(BlurValues(planes.m_a[P::kToolValue + k], leftCovered, ownCovered, rightCovered, i), d, values[k]);
        for (int32_t l = 0; l < nLanes; ++l) {
            CToolBase::CHeadCell& cell = pCells[i + l];
            cell.colour = CPixel(uint32_t(colour[l]));
            cell.toolValue = uint32_t(values[0][l]);
            cell.materialA = uint32_t(values[1][l]);
            cell.materialB = uint32_t(values[2][l]);
        }
    }
    for (; i < n; ++i)
        BlurHeadCell(old, n, i, pCells[i]);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_tools
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_tools {
HWY_EXPORT(BlurHeadRowVector);
} // namespace pictova_tools

namespace {

using CHeadCell = CToolBase::CHeadCell;

// 16-bit colour channels weighted by alpha, for the blur's averages.
struct SWeighted {
    uint32_t m_nAlpha = 0;
    uint32_t m_aChannel[3] = {};

    static SWeighted Of(CPixel px)
    {
        return SWeighted{px.Alpha(), {px.Red() * 257, px.Green() * 257, px.Blue() * 257}};
    }

    // The alpha-weighted mean of two colours with the mean alpha; without
    // alpha a colour drops out and the other counts with half its alpha.
    static SWeighted Mean(const SWeighted& a, const SWeighted& b)
    {
        if (a.m_nAlpha == 0 || b.m_nAlpha == 0) {
            SWeighted only = a.m_nAlpha == 0 ? b : a;
            only.m_nAlpha /= 2;
            return only;
        }
        SWeighted mean{(a.m_nAlpha + b.m_nAlpha) / 2, {}};
        const uint32_t nAlphas = a.m_nAlpha + b.m_nAlpha;
        for (int c = 0; c < 3; ++c)
            mean.m_aChannel[c] = (a.m_aChannel[c] * a.m_nAlpha + b.m_aChannel[c] * b.m_nAlpha) / nAlphas;
        return mean;
    }
};

CPixel BlurColour(CPixel left, CPixel own, CPixel right)
{
    const SWeighted mean = SWeighted::Mean(SWeighted::Mean(SWeighted::Of(left), SWeighted::Of(right)), SWeighted::Of(own));
    const uint32_t nAlpha = (left.Alpha() + 2 * own.Alpha() + right.Alpha()) / 4;
    uint32_t nValue = nAlpha << 24;
    for (int c = 0; c < 3; ++c)
        nValue |= ((mean.m_aChannel[c] + 128) / 257) << (16 - 8 * c);
    return CPixel(nValue);
}

// A covered cell keeps its value weighted double against its covered
// neighbours; an uncovered one takes their mean.
uint32_t BlurValue(const uint32_t* pLeft, uint32_t nOwn, bool fOwnCovered, const uint32_t* pRight)
{
    if (pLeft && pRight)
        return fOwnCovered ? (*pLeft + 2 * nOwn + *pRight) / 4 : (*pLeft + *pRight) / 2;
    const uint32_t* pOne = pLeft ? pLeft : pRight;
    if (!pOne)
        return nOwn;
    return fOwnCovered ? (*pOne + 2 * nOwn) / 3 : *pOne;
}

} // namespace

void BlurHeadCell(const CHeadCell* pOld, int32_t n, int32_t i, CHeadCell& cell)
{
    const auto covered = [&](int32_t k) { return k > 0 && pOld[k].colour.Alpha() > 0; };
    const int32_t nLeft = std::max(i - 1, 0);
    const int32_t nRight = std::min(i + 1, n - 1);
    cell.colour = BlurColour(pOld[nLeft].colour, pOld[i].colour, pOld[nRight].colour);
    // The first cell has no left neighbour for the values.
    const bool fLeft = i > 0 && covered(nLeft);
    const bool fRight = covered(nRight);
    const auto blur = [&](uint32_t CHeadCell::*pValue) {
        return BlurValue(fLeft ? &(pOld[nLeft].*pValue) : nullptr, pOld[i].*pValue, covered(i),
                         fRight ? &(pOld[nRight].*pValue) : nullptr);
    };
    cell.toolValue = blur(&CHeadCell::toolValue);
    cell.materialA = blur(&CHeadCell::materialA);
    cell.materialB = blur(&CHeadCell::materialB);
}

void BlurHeadRowScalar(CHeadCell* pCells, int32_t n)
{
    CHeadCell old[CToolBase::kHeadCells];
    std::copy(pCells, pCells + n, old);
    for (int32_t i = 0; i < n; ++i)
        BlurHeadCell(old, n, i, pCells[i]);
}

void BlurHeadRow(CHeadCell* pCells, int32_t n)
{
    if (n > 0 && n <= CToolBase::kHeadCells)
        HWY_DYNAMIC_DISPATCH(pictova_tools::BlurHeadRowVector)(pCells, n);
}
#endif
