// The soft blend's falloff along a row of its disc, compiled once per
// processor target and chosen at run time: the distances, the table
// look-ups and the empty carry cells a vector of cells at a time, the row's
// tail cell by cell.
#undef HWY_TARGET_INCLUDE
// Works out, for a row of cells, the weight of carried paint or the layer column and weight it is
// picked up from. Highway includes the code up to HWY_AFTER_NAMESPACE once per target, while the
// part under HWY_ONCE is compiled a single time. There SoftDiscWeights and SoftSourceRow dispatch
// to the best target's loop, which returns how many cells it finished, and the scalar form carries
// on from that index. Both forms must keep the same arithmetic, or results would change where the
// vectors stop.
#define HWY_TARGET_INCLUDE "brushes/CSmudgeSoftRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "brushes/CBlendingProfile.h"
#include "brushes/CSmudgeNew.h"
#include "brushes/CSmudgeSoftRow.h"

#include <algorithm>

HWY_BEFORE_NAMESPACE();
namespace smudgesoft {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Which of a vector of carry cells hold no paint yet, as a float mask.
template <class DF>
HWY_INLINE hn::Mask<DF> EmptyCarry(DF df, const CPaintCell* pCarry)
{
    // A cell is read as two 32-bit words. It is empty when the top byte of the first is 0 and the
    // second equals the sentinel word; both tests must hold.
    const hn::RebindToUnsigned<DF> du;
    hn::Vec<decltype(du)> colour, second;
    hn::LoadInterleaved2(du, reinterpret_cast<const uint32_t*>(pCarry), colour, second);
    return hn::And(hn::RebindMask(df, hn::Eq(hn::ShiftRight<24>(colour), hn::Zero(du))),
                   hn::RebindMask(df, hn::Eq(second, hn::Set(du, CSmudgeNew::kSentinelSecondWord))));
}

// Returns how many cells it did (whole vectors only).
int32_t SourceRow(const CPaintCell* pCarry, const SSoftSourceRow& row, int32_t n, int32_t* pColumn,
                  float* pWeight)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const int32_t N = int32_t(hn::Lanes(df));
    const auto keep = hn::Set(df, row.keep);
    int32_t i = 0;
    // Stops before a vector would pass n, so neither the carry load nor the stores touch cells
    // beyond the row.
    for (; i + N <= n; i += N) {
        const auto v = hn::Sub(hn::ConvertTo(df, hn::Add(hn::Iota(di, 0), hn::Set(di, row.x0 + i))),
                               hn::Set(df, row.dx));
        // Rounds halves away from zero, since ConvertTo drops the fraction: 2.5 becomes 3.0 and
        // column 3, -0.4 becomes -0.9 and column 0, -0.5 becomes -1.0 and column -1, which is
        // outside.
        const auto half = hn::IfThenElse(hn::Gt(v, hn::Zero(df)), hn::Add(v, hn::Set(df, 0.5f)),
                                         hn::Sub(v, hn::Set(df, 0.5f)));
        const auto column = hn::ConvertTo(di, half);
        const auto inside = hn::And(hn::Gt(column, hn::Set(di, -1)), hn::Lt(column, hn::Set(di, row.width)));
        const auto w = hn::IfThenElse(EmptyCarry(df, pCarry + i), hn::Set(df, 1.0f), keep);
        // The column is stored even when it lies outside the layer; the weight of 0 is what tells
        // a caller not to read it.
        hn::StoreU(column, di, pColumn + i);
        hn::StoreU(hn::IfThenElseZero(hn::RebindMask(df, inside), w), df, pWeight + i);
    }
    return i;
}

// Returns how many cells it did (whole vectors only).
int32_t DiscWeights(const CPaintCell* pCarry, const SSoftDiscRow& row, int32_t n,
                    float* pWeight)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const int32_t N = int32_t(hn::Lanes(df));
    const auto one = hn::Set(df, 1.0f);
    const auto dy2 = hn::Set(df, row.dy * row.dy);
    const auto last = hn::Set(df, float(CToolBase::kGaussLutSize - 1));
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const auto x = hn::ConvertTo(df, hn::Add(hn::Iota(di, 0), hn::Set(di, row.x0 + i)));
        const auto dx = hn::Mul(hn::Sub(x, hn::Set(df, row.cx)), hn::Set(df, row.rInv));
        // Mul and Add stay separate because a fused MulAdd rounds once, which could change the
        // last bit from one target to another.
        const auto d2 = hn::Add(hn::Mul(dx, dx), dy2);
        // The gather reads the table for every lane, also those outside the disc, so the squared
        // distance is held to 0..1 first. That keeps the rounded index within 0 .. kGaussLutSize -
        // 1.
        const auto k = hn::Mul(hn::Min(hn::Max(d2, hn::Zero(df)), one), last);
        const auto g = hn::GatherIndex(df, CToolBase::m_rGaussLut, hn::ConvertTo(di, hn::Add(k, hn::Set(df, 0.5f))));
        const auto gs = hn::Mul(g, hn::Set(df, row.s));
        const auto w = hn::IfThenElse(hn::Lt(gs, one), gs, one);
        hn::StoreU(hn::IfThenZeroElse(hn::Or(hn::Not(hn::Lt(d2, one)), EmptyCarry(df, pCarry + i)), w), df,
                   pWeight + i);
    }
    return i;
}

}  // namespace HWY_NAMESPACE
}  // namespace smudgesoft
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace smudgesoft {
HWY_EXPORT(DiscWeights);
HWY_EXPORT(SourceRow);
}  // namespace smudgesoft

void SoftDiscWeights(const CPaintCell* pCarry, const SSoftDiscRow& row, int32_t n,
                     float* pWeight)
{
    // The vector loops reinterpret the cells as pairs of 32-bit words, so a cell of another size
    // must not compile.
    static_assert(sizeof(CPaintCell) == 2 * sizeof(uint32_t));
    // With 8 lanes and n = 10 this returns 8, and the scalar call fills cells 8 and 9. A row
    // shorter than one vector returns 0 and is done wholly by the scalar form.
    const int32_t done = HWY_DYNAMIC_DISPATCH(smudgesoft::DiscWeights)(pCarry, row, n, pWeight);
    SoftDiscWeightsScalar(pCarry, row, done, n, pWeight);
}

void SoftDiscWeightsScalar(const CPaintCell* pCarry, const SSoftDiscRow& row, int32_t i0,
                           int32_t n, float* pWeight)
{
    for (int32_t i = i0; i < n; ++i) {
        const float dx = (float(row.x0 + i) - row.cx) * row.rInv;
        const float d2 = dx * dx + row.dy * row.dy;
        pWeight[i] = d2 >= 1 || CSmudgeNew::IsSentinel(pCarry[i]) ? 0.0f : std::min(1.0f, CSmudgeNew::Gauss(d2) * row.s);
    }
}

void SoftSourceRow(const CPaintCell* pCarry, const SSoftSourceRow& row, int32_t n, int32_t* pColumn, float* pWeight)
{
    const int32_t done = HWY_DYNAMIC_DISPATCH(smudgesoft::SourceRow)(pCarry, row, n, pColumn, pWeight);
    SoftSourceRowScalar(pCarry, row, done, n, pColumn, pWeight);
}

void SoftSourceRowScalar(const CPaintCell* pCarry, const SSoftSourceRow& row, int32_t i0, int32_t n,
                         int32_t* pColumn, float* pWeight)
{
    for (int32_t i = i0; i < n; ++i) {
        pColumn[i] = mixmath::Round(float(row.x0 + i) - row.dx);
        const bool fRead = pColumn[i] >= 0 && pColumn[i] < row.width;
        // The column test comes first: a column outside the layer weighs 0 even over an empty
        // carry cell.
        pWeight[i] = !fRead ? 0.0f : CSmudgeNew::IsSentinel(pCarry[i]) ? 1.0f : row.keep;
    }
}
#endif
