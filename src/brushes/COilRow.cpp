// The paint the oil brush lays into each cell of a run, compiled once per
// processor target and chosen at run time: the alpha of the paint blended
// in, the cell's new height and the head's weighed height, a vector of
// cells at a time, each lane doing the cell-by-cell form's integer and
// float operations in its order (the build contracts no multiply-adds).
// Lanes the vector cannot take exactly (amounts below none or far above
// full, places far outside the segment, coverages above full, heights or
// paper values beyond their ranges)
// send their vector through the cell-by-cell form; the row's tail is one
// more vector whose spare lanes are dropped.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "brushes/COilRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "brushes/CBlendingProfile.h"
#include "brushes/COilRow.h"
#include "brushes/MixMathLanes-inl.h"

#include <algorithm>
#include <cstdlib>

HWY_BEFORE_NAMESPACE();
namespace oilrow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// At most eight lanes: most of a segment's rows are a few cells long.
using DF = hn::CappedTag<float, 8>;
using DI = hn::RebindToSigned<DF>;
using DU = hn::RebindToUnsigned<DF>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;
using VU = hn::Vec<DU>;

HWY_INLINE VF F(float x) { return hn::Set(DF(), x); }
HWY_INLINE VI I(int32_t x) { return hn::Set(DI(), x); }

using MixMathLanes::HWY_NAMESPACE::Pad;
using MixMathLanes::HWY_NAMESPACE::RoundLanes;
using MixMathLanes::HWY_NAMESPACE::StepLanes;

HWY_INLINE VI Clamp(VI v, int32_t lo, int32_t hi) { return hn::Min(hn::Max(v, I(lo)), I(hi)); }

// a / 1900 for 0 <= a < 2^30: the float quotient truncated is at most one
// off, and is put right.
HWY_INLINE VI Div1900(VI a)
{
    const DF df;
    const DI di;
    VI q = hn::ConvertTo(di, hn::Div(hn::ConvertTo(df, a), F(1900)));
    q = hn::IfThenElse(hn::Gt(hn::Mul(q, I(1900)), a), hn::Sub(q, I(1)), q);
    return hn::IfThenElse(hn::Gt(hn::Mul(hn::Add(q, I(1)), I(1900)), a), q, hn::Add(q, I(1)));
}

// One vector of marks from the cells' start; false, with nothing stored,
// where a lane needs the cell-by-cell form.
HWY_INLINE bool MarkVector(const SOilRow& row, const SOilCells& cells, const SOilMarks& marks)
{
    const DF df;
    const DI di;
    const DU du;
    const VF u = hn::LoadU(df, cells.pAlong), a = hn::LoadU(df, cells.pAmount);
    const VI coverage = hn::BitCast(di, hn::LoadU(du, cells.pCoverage));
    const VI hh = hn::BitCast(di, hn::LoadU(du, cells.pHeight));
    const VI paper = hn::LoadU(di, cells.pPaper);
    const auto fBetween = [&](VF x, float lo, float hi) { return hn::And(hn::Ge(x, F(lo)), hn::Le(x, F(hi))); };
    const auto fWithin = [&](VI x, int32_t lo, int32_t hi) { return hn::And(hn::Gt(x, I(lo - 1)), hn::Lt(x, I(hi + 1))); };
    // Along, the ramp between the paper ranges stays within 0..256; the
    // amounts keep every product within 32 bits.
    const auto fFloats = hn::And(fBetween(u, -0.25f, 1.25f), fBetween(a, 0, 4));
    const auto ok = hn::And(hn::And(hn::RebindMask(di, fFloats), fWithin(coverage, 0, 256)),
                            hn::And(fWithin(hh, 0, 65535), fWithin(paper, 1 - SOilRow::kPaperLimit, SOilRow::kPaperLimit - 1)));
    if (!hn::AllTrue(di, ok))
        return false;
    VU headColour, headSecond, cellColour, cellSecond;
    hn::LoadInterleaved2(du, reinterpret_cast<const uint32_t*>(cells.pHead), headColour, headSecond);
    hn::LoadInterleaved2(du, reinterpret_cast<const uint32_t*>(cells.pCells), cellColour, cellSecond);
    const VI ah = hn::BitCast(di, hn::ShiftRight<24>(headColour));
    const VI K = hn::BitCast(di, hn::And(cellSecond, hn::Set(du, 0xFFFF)));
    const VI wetw = row.fDry ? hn::Zero(di)
                             : hn::BitCast(di, hn::ShiftLeft<8>(hn::And(hn::ShiftRight<16>(cellSecond), hn::Set(du, 1))));
    const VI alpha = hn::ShiftRight<8>(RoundLanes(hn::Mul(hn::Mul(hn::ConvertTo(df, ah), hn::ConvertTo(df, coverage)), a)));
    const VU t = hn::BitCast(du, RoundLanes(hn::Mul(hn::Mul(hn::Mul(hn::Sub(F(3), hn::Mul(F(2), u)), u), u), F(256))));
    const VI gHi = hn::BitCast(di, StepLanes(hn::Set(du, row.prevHi), hn::Set(du, row.hi), t));
    const VI gLo = hn::BitCast(di, StepLanes(hn::Set(du, row.prevLo), hn::Set(du, row.lo), t));
    const VI gr = hn::Min(hn::Max(paper, hn::Min(gLo, gHi)), hn::Max(gLo, gHi));
    const VI base = hn::Add(gr, hn::ShiftRight<9>(hn::Mul(hn::Sub(I(256), wetw), K)));
    const VI N = RoundLanes(hn::Mul(hn::ConvertTo(df, hh), F(row.W)));
    const VI T = hn::And(RoundLanes(hn::Mul(F(row.body), hn::ConvertTo(df, Div1900(hn::Mul(alpha, N))))), I(0xFFFF));
    const VI inner = hn::Sub(hn::Sub(hn::Add(gLo, T), hn::ShiftRight<8>(hn::Mul(wetw, K))), base);
    const VI target = Clamp(hn::Add(K, hn::ShiftRight<8>(hn::Mul(hn::Add(alpha, I(1)), inner))), 0, 65535);
    // (d k16 + 32767) >> 16 with k16 split at 2^16, as amounts above one
    // take it past 32 bits; the height wraps as the cell's 16 bits do.
    const VU k16 = hn::BitCast(du, RoundLanes(hn::Mul(F(65535), a)));
    const VU d = hn::BitCast(du, hn::Abs(hn::Sub(target, K)));
    const VU low = hn::And(k16, hn::Set(du, 0xFFFF));
    const VU move = hn::Add(hn::Mul(d, hn::ShiftRight<16>(k16)), hn::ShiftRight<16>(hn::Add(hn::Mul(d, low), hn::Set(du, 32767))));
    const VI moved = hn::IfThenElse(hn::Lt(target, K), hn::Sub(K, hn::BitCast(di, move)), hn::Add(K, hn::BitCast(di, move)));
    const VI height = hn::And(moved, I(0xFFFF));
    // A thin head's paint sinks into the paper's valleys.
    const VF s = hn::Div(hn::ConvertTo(df, N), F(32));
    const VF fa = hn::ConvertTo(df, alpha);
    const VF a2 = hn::Add(hn::Mul(hn::Sub(F(256), fa), s), fa);
    const VI den = hn::Max(I(1), hn::Sub(hn::Max(base, gHi), gLo));
    const VF ratio = hn::Div(hn::ConvertTo(df, hn::Sub(base, gLo)), hn::ConvertTo(df, den));
    const VF x = hn::Mul(hn::Add(hn::Mul(hn::Mul(hn::Sub(F(1), s), ratio), a2), hn::Mul(s, a2)), fa);
    const auto thin = hn::Lt(N, I(33));
    if (!hn::AllTrue(di, hn::Or(hn::Not(thin), hn::RebindMask(di, hn::Lt(hn::Abs(x), F(1073741824.0f))))))
        return false;
    const VI sunk = hn::ShiftRight<8>(RoundLanes(x));
    hn::StoreU(Clamp(hn::IfThenElse(thin, sunk, alpha), 0, 255), di, marks.pAlpha);
    hn::StoreU(hn::BitCast(du, height), du, marks.pHeight);
    hn::StoreU(N, di, marks.pN);
    return true;
}

HWY_INLINE SOilCells At(const SOilCells& c, int32_t i)
{
    return SOilCells{c.pCells + i, c.pAlong + i, c.pAmount + i, c.pHead + i, c.pHeight + i, c.pCoverage + i, c.pPaper + i};
}

HWY_INLINE SOilMarks At(const SOilMarks& m, int32_t i) { return SOilMarks{m.pAlpha + i, m.pHeight + i, m.pN + i}; }

void MarkLanes(const SOilRow& row, const SOilCells& cells, int32_t n, const SOilMarks& marks)
{
    const DF df;
    const int32_t nLanes = int32_t(hn::Lanes(df));
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        if (!MarkVector(row, At(cells, i), At(marks, i)))
            OilMarkRowScalar(row, cells, i, i + nLanes, marks);
    }
    const int32_t rest = n - i;
    if (rest <= 0)
        return;
    constexpr size_t kMax = hn::MaxLanes(df);
    HWY_ALIGN CPaintCell aCells[kMax], aHead[kMax];
    HWY_ALIGN float aAlong[kMax], aAmount[kMax];
    HWY_ALIGN uint32_t aHeight[kMax], aCoverage[kMax], aNewHeight[kMax];
    HWY_ALIGN int32_t aPaper[kMax], aAlpha[kMax], aN[kMax];
    const SOilCells tail = At(cells, i);
    Pad(aCells, tail.pCells, rest);
    Pad(aAlong, tail.pAlong, rest);
    Pad(aAmount, tail.pAmount, rest);
    Pad(aHead, tail.pHead, rest);
    Pad(aHeight, tail.pHeight, rest);
    Pad(aCoverage, tail.pCoverage, rest);
    Pad(aPaper, tail.pPaper, rest);
    if (!MarkVector(row, SOilCells{aCells, aAlong, aAmount, aHead, aHeight, aCoverage, aPaper},
                    SOilMarks{aAlpha, aNewHeight, aN})) {
        OilMarkRowScalar(row, cells, i, n, marks);
        return;
    }
    std::copy(aAlpha, aAlpha + rest, marks.pAlpha + i);
    std::copy(aNewHeight, aNewHeight + rest, marks.pHeight + i);
    std::copy(aN, aN + rest, marks.pN + i);
}

}  // namespace HWY_NAMESPACE
}  // namespace oilrow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oilrow {
HWY_EXPORT(MarkLanes);
}  // namespace oilrow

void OilMarkRow(const SOilRow& row, const SOilCells& cells, int32_t n, const SOilMarks& marks)
{
    static_assert(sizeof(CPaintCell) == 2 * sizeof(uint32_t));
    // The vectors' products stay within 32 bits for paper ranges, thinning
    // weights and paint bodies inside these bounds.
    const bool fLanes = std::max({row.prevLo, row.prevHi, row.lo, row.hi}) < uint32_t(SOilRow::kPaperLimit) &&
                        row.W >= 0 && row.W <= 2 && row.body >= 0 && row.body <= 1000;
    if (fLanes && n > 0)
        HWY_DYNAMIC_DISPATCH(oilrow::MarkLanes)(row, cells, n, marks);
    else
        OilMarkRowScalar(row, cells, 0, n, marks);
}

void OilMarkRowScalar(const SOilRow& row, const SOilCells& cells, int32_t i0, int32_t n, const SOilMarks& marks)
{
    for (int32_t i = i0; i < n; ++i) {
        const SOilMark mark = OilMark(row, cells.pCells[i], cells.pAlong[i], cells.pAmount[i], cells.pHead[i].Alpha(),
                                      cells.pHeight[i], cells.pCoverage[i], cells.pPaper[i]);
        marks.pAlpha[i] = mark.alpha;
        marks.pHeight[i] = mark.height;
        marks.pN[i] = mark.N;
    }
}
#endif
