// How much colour the crayon lays into each cell of a run, compiled once per
// processor target and chosen at run time: the tilt profile across the head
// and the alpha and scrape of every cell a vector of cells at a time, each
// lane doing the cell-by-cell form's float operations in its order (the
// build contracts no multiply-adds), the row's tail as one more vector.
#undef HWY_TARGET_INCLUDE
// Works in two passes that the caller joins: sines and places across the head become amounts, then
// amounts, head cells, coverage and paper become alpha and scrape. The row functions dispatch to
// the vector code, and CrayonMarkRow finishes cell by cell whatever that code leaves.
// CrayonProfile and CrayonMark define the results, so a change to their operations or the order of
// them must be repeated in ProfileVector and MarkVector. The path named here is what
// foreach_target includes again for each target, so it must follow the file if it moves.
#define HWY_TARGET_INCLUDE "brushes/CCrayonRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "brushes/BrushMaths.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CCrayonRow.h"
#include "brushes/MixMathLanes-inl.h"

#include <algorithm>
#include <cmath>

// Up to HWY_AFTER_NAMESPACE the code is compiled with the current target's instructions, and
// HWY_NAMESPACE has a different name in each pass so that the copies do not collide.
HWY_BEFORE_NAMESPACE();
namespace crayonrow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using DU = hn::RebindToUnsigned<DF>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;
using VU = hn::Vec<DU>;

HWY_INLINE VF F(float x) { return hn::Set(DF(), x); }

using MixMathLanes::HWY_NAMESPACE::Pad;
using MixMathLanes::HWY_NAMESPACE::RoundLanes;
using MixMathLanes::HWY_NAMESPACE::StepLanes;

// One vector of profile values from cell i.
HWY_INLINE void ProfileVector(const SCrayonRow& row, const float* pSigma, const float* pAcross, float* pAmount)
{
    const DF df;
    const VF one = F(1), peak = F(row.peak), rest = F(1 - row.peak);
    const VF v = hn::LoadU(df, pAcross), sigma = hn::LoadU(df, pSigma);
    // A sine of zero or below mirrors the head, the same test as in CrayonProfile.
    const VF vv = hn::IfThenElse(hn::Le(sigma, hn::Zero(df)), hn::Sub(one, v), v);
    const VF e = hn::Mul(hn::Abs(sigma), F(row.tilt));
    // Both slopes are worked out in each lane and one is kept; a peak strictly between 0 and 1
    // keeps both divisors non-zero.
    const VF lean = hn::IfThenElse(hn::Le(vv, peak), hn::Div(vv, peak), hn::Sub(one, hn::Div(hn::Sub(vv, peak), rest)));
    const VF g = hn::IfThenElseZero(hn::And(hn::Gt(vv, hn::Zero(df)), hn::Lt(vv, one)), lean);
    const VF d = hn::Mul(F(1.9f), hn::Sub(vv, F(0.5f)));
    const VF f = hn::Sub(F(0.9025f), hn::Mul(d, d));
    // Multiplies before dividing, as the cell-by-cell form does; folding the constants together
    // would change the last bits.
    const VF leaned = hn::Add(f, hn::Div(hn::Mul(hn::Sub(g, f), hn::Sub(e, F(0.05f))), F(0.95f)));
    hn::StoreU(hn::IfThenElse(hn::Gt(e, F(0.05f)), leaned, f), df, pAmount);
}

void ProfileLanes(const SCrayonRow& row, const float* pSigma, const float* pAcross, int32_t n, float* pAmount)
{
    const DF df;
    const int32_t N = int32_t(hn::Lanes(df));
    int32_t i = 0;
    for (; i + N <= n; i += N)
        ProfileVector(row, pSigma + i, pAcross + i, pAmount + i);
    const int32_t rest = n - i;
    if (rest <= 0)
        return;
    // The tail runs through local arrays because a full vector would read and write beyond the
    // caller's n cells. With 8 lanes and n = 20, two vectors go directly and 4 cells come through
    // here.
    HWY_ALIGN float aSigma[hn::MaxLanes(df)], aAcross[hn::MaxLanes(df)], aAmount[hn::MaxLanes(df)];
    Pad(aSigma, pSigma + i, rest);
    Pad(aAcross, pAcross + i, rest);
    ProfileVector(row, aSigma, aAcross, aAmount);
    std::copy(aAmount, aAmount + rest, pAmount + i);
}

// One vector of marks from the cells' start; false, with nothing stored,
// for a coverage beyond the signed range (left to the cell-by-cell form).
HWY_INLINE bool MarkVector(const SCrayonRow& row, const SCrayonCells& cells, int32_t* pAlpha, float* pScrape)
{
    const DF df;
    const DI di;
    const DU du;
    const VF zero = hn::Zero(df), one = F(1);
    // The lanes convert coverage as a signed number. From 0x80000000 up it would turn negative
    // here, while CrayonMark converts it unsigned.
    const VI coverage = hn::BitCast(di, hn::LoadU(du, cells.pCoverage));
    if (!hn::AllTrue(di, hn::Gt(coverage, hn::Set(di, -1))))
        return false;
    VU colour, second;
    // Splits the two 32-bit words of each head cell into separate vectors. Only the colour word is
    // used, with the alpha in its top byte.
    hn::LoadInterleaved2(du, reinterpret_cast<const uint32_t*>(cells.pHead), colour, second);
    const VF headAlpha = hn::ConvertTo(df, hn::BitCast(di, hn::ShiftRight<24>(colour)));
    const VF u = hn::LoadU(df, cells.pAlong), a = hn::LoadU(df, cells.pAmount);
    // The product runs left to right as in CrayonMark, since another grouping could round
    // differently.
    const VI M = hn::ShiftRight<8>(RoundLanes(hn::Mul(hn::Mul(headAlpha, hn::ConvertTo(df, coverage)), a)));
    const VU t = hn::BitCast(du, RoundLanes(hn::Mul(F(256), u)));
    const VI hi = hn::BitCast(di, StepLanes(hn::Set(du, row.prevHi), hn::Set(du, row.hi), t));
    const VI lo = hn::BitCast(di, StepLanes(hn::Set(du, row.prevLo), hn::Set(du, row.lo), t));
    // Taking the smaller and larger end first makes the clamp work whichever way round the range
    // is.
    const VI grain = hn::Min(hn::Max(hn::LoadU(di, cells.pPaper), hn::Min(lo, hi)), hn::Max(lo, hi));
    const VF p = hn::Add(F(row.p0), hn::Mul(F(row.p1 - row.p0), u));
    const VF p2 = hn::Mul(p, p);
    // Where hi equals lo this divides by zero; the select below discards that lane and puts -0.05
    // in its place.
    const VF ratio =
        hn::Div(hn::ConvertTo(df, hn::Add(hn::Sub(grain, lo), hn::Set(di, 3))), hn::ConvertTo(df, hn::Sub(hi, lo)));
    const VF r = hn::IfThenElse(hn::RebindMask(df, hn::Eq(hi, lo)), F(-0.05f),
                                hn::Sub(hn::Add(hn::Div(p2, F(3)), F(0.4f)), ratio));
    const VF c0 = hn::Mul(hn::Mul(F(0.8f), a), p2);
    // A compare and select rather than a plain Min, so that a NaN lane gives 1 just as
    // std::min(1.0f, x) does. The selects below follow std::max and std::min in the same way.
    const VF c = hn::IfThenElse(hn::Lt(c0, one), c0, one);
    const VF w = hn::Add(hn::Mul(F(0.2f), p2), F(row.rough));
    const VF y = hn::Sub(w, hn::Sub(r, c));
    const VF x = hn::Div(hn::Mul(hn::Mul(hn::IfThenElse(hn::Gt(y, zero), y, zero), hn::ConvertTo(df, M)), p2), w);
    const VF capped = hn::IfThenElse(hn::Lt(x, F(row.cap)), x, F(row.cap));
    // A lane whose w is not positive is set to zero before rounding, so the result of a division
    // by zero never reaches the integer conversion.
    const VI alpha =
        hn::Min(hn::Max(RoundLanes(hn::IfThenElse(hn::Gt(w, zero), capped, zero)), hn::Zero(di)), hn::Set(di, 255));
    hn::StoreU(hn::IfThenElseZero(hn::RebindMask(di, hn::Gt(w, zero)), alpha), di, pAlpha);
    hn::StoreU(hn::IfThenElse(hn::Lt(c, zero), zero, c), df, pScrape);
    return true;
}

// Returns how many cells it did; it stops at a vector MarkVector leaves.
int32_t MarkLanes(const SCrayonRow& row, const SCrayonCells& cells, int32_t n, int32_t* pAlpha, float* pScrape)
{
    const DF df;
    const int32_t N = int32_t(hn::Lanes(df));
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const SCrayonCells at{cells.pAlong + i, cells.pAmount + i, cells.pHead + i, cells.pCoverage + i,
                              cells.pPaper + i};
        // Nothing of this vector has been stored, so i is exactly where the cell-by-cell form must
        // resume. With 8 lanes and an oversized coverage at cell 19 this returns 16, and the
        // remaining cells are done singly.
        if (!MarkVector(row, at, pAlpha + i, pScrape + i))
            return i;
    }
    const int32_t rest = n - i;
    if (rest <= 0)
        return n;
    constexpr size_t kMax = hn::MaxLanes(df);
    HWY_ALIGN float aAlong[kMax], aAmount[kMax], aScrape[kMax];
    HWY_ALIGN CPaintCell aHead[kMax];
    HWY_ALIGN uint32_t aCoverage[kMax];
    HWY_ALIGN int32_t aPaper[kMax], aAlpha[kMax];
    Pad(aAlong, cells.pAlong + i, rest);
    Pad(aAmount, cells.pAmount + i, rest);
    Pad(aHead, cells.pHead + i, rest);
    Pad(aCoverage, cells.pCoverage + i, rest);
    Pad(aPaper, cells.pPaper + i, rest);
    if (!MarkVector(row, SCrayonCells{aAlong, aAmount, aHead, aCoverage, aPaper}, aAlpha, aScrape))
        return i;
    // Only the real cells are copied back; the padded lanes' results are dropped.
    std::copy(aAlpha, aAlpha + rest, pAlpha + i);
    std::copy(aScrape, aScrape + rest, pScrape + i);
    return n;
}

}  // namespace HWY_NAMESPACE
}  // namespace crayonrow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace crayonrow {
// Holds a pointer to each target's copy, from which HWY_DYNAMIC_DISPATCH chooses at run time.
// These tables and the functions below sit under HWY_ONCE because the file is compiled several
// times and they may be defined only once.
HWY_EXPORT(ProfileLanes);
HWY_EXPORT(MarkLanes);
}  // namespace crayonrow

float CrayonProfile(const SCrayonRow& row, float sigma, float v)
{
    const float vv = sigma <= 0 ? 1 - v : v;
    const float e = std::abs(sigma) * row.tilt;
    float g = 0;
    // A triangle that rises from 0 at the edge to 1 at the peak and falls back to 0 at the other
    // edge.
    if (vv > 0 && vv < 1)
        g = vv <= row.peak ? vv / row.peak : 1 - (vv - row.peak) / (1 - row.peak);
    const float d = 1.9f * (vv - 0.5f);
    // The upright dome: 0.9025 in the middle and 0 at both edges, where d is 0.95 either way.
    float f = 0.9025f - d * d;
    // The lean grows from nothing at e = 0.05, so there is no step at the threshold. At e = 1 the
    // triangle replaces the dome: with the peak at 0.05, v = 0.05 gives 1 and v = 0.5 gives about
    // 0.53.
    if (e > 0.05f)
        f += (g - f) * (e - 0.05f) / 0.95f;
    return f;
}

SCrayonMark CrayonMark(const SCrayonRow& row, float u, float a, uint32_t nHeadAlpha, uint32_t nCoverage, int32_t nPaper)
{
    using mixmath::Round;
    const int32_t M = Round(float(nHeadAlpha) * float(nCoverage) * a) >> 8;
    const brushmaths::SGrainRange g = brushmaths::GrainRange(row.prevLo, row.prevHi, row.lo, row.hi, uint32_t(Round(256 * u)), nPaper);
    const int32_t hi = g.hi, lo = g.lo, grain = g.grain;
    const float p = row.p0 + (row.p1 - row.p0) * u;
    const float p2 = p * p;
    // Higher grain lowers r and so raises the alpha. Flat paper has no range to divide by and
    // takes the fixed -0.05, whatever its grain.
    const float r = hi == lo ? -0.05f : p2 / 3 + 0.4f - float(grain - lo + 3) / float(hi - lo);
    const float c = std::min(1.0f, 0.8f * a * p2);
    const float w = 0.2f * p2 + row.rough;
    SCrayonMark mark;
    // No pressure on the sharpest crayon lays nothing (rather than 0 / 0).
    mark.alpha = w > 0 ? std::clamp(Round(std::min(row.cap, std::max(0.0f, w - (r - c)) * float(M) * p2 / w)), 0, 255) : 0;
    mark.scrape = std::clamp(c, 0.0f, 1.0f);
    return mark;
}

void CrayonProfileRow(const SCrayonRow& row, const float* pSigma, const float* pAcross, int32_t n, float* pAmount)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(crayonrow::ProfileLanes)(row, pSigma, pAcross, n, pAmount);
}

void CrayonProfileRowScalar(const SCrayonRow& row, const float* pSigma, const float* pAcross, int32_t i0, int32_t n,
                            float* pAmount)
{
    for (int32_t i = i0; i < n; ++i)
        pAmount[i] = CrayonProfile(row, pSigma[i], pAcross[i]);
}

void CrayonMarkRow(const SCrayonRow& row, const SCrayonCells& cells, int32_t n, int32_t* pAlpha, float* pScrape)
{
    // MarkVector reads the head cells as pairs of 32-bit words, so a cell of another size would
    // break its loads.
    static_assert(sizeof(CPaintCell) == 2 * sizeof(uint32_t));
    // A count of zero or less skips the dispatch, and the call below then has no cells to do.
    const int32_t done = n > 0 ? HWY_DYNAMIC_DISPATCH(crayonrow::MarkLanes)(row, cells, n, pAlpha, pScrape) : 0;
    CrayonMarkRowScalar(row, cells, done, n, pAlpha, pScrape);
}

void CrayonMarkRowScalar(const SCrayonRow& row, const SCrayonCells& cells, int32_t i0, int32_t n, int32_t* pAlpha,
                         float* pScrape)
{
    // i0 is an index into the same arrays, not an offset already added to the pointers, so cells
    // before it keep what the vector code stored.
    for (int32_t i = i0; i < n; ++i) {
        const SCrayonMark mark =
            CrayonMark(row, cells.pAlong[i], cells.pAmount[i], cells.pHead[i].Alpha(), cells.pCoverage[i], cells.pPaper[i]);
        pAlpha[i] = mark.alpha;
        pScrape[i] = mark.scrape;
    }
}
#endif
