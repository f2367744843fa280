// The gloop pen's gel amounts along a row, compiled once per processor
// target and chosen at run time; the row's tail goes through the
// pixel-by-pixel form.
#undef HWY_TARGET_INCLUDE
// Highway includes the file again through this path for each target, so the path has to follow the
// file if it is moved or renamed.
#define HWY_TARGET_INCLUDE "brushes/GelRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "brushes/GelRow.h"

#ifndef PICTOVA_GEL_ROW_ONCE
#define PICTOVA_GEL_ROW_ONCE
namespace {

// Squared scaled distances from this index on lie outside the dab.
constexpr float kRim = 9999.5f;
// Divides the grain's lift: a sample of 200 at depth 100 with a middle of 5000 takes (20000 -
// 5000) / 150000 = 0.1 off the amount.
constexpr float kGrainScale = 150000.0f;

} // namespace
#endif

HWY_BEFORE_NAMESPACE();
namespace pictova_brushes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Handles whole vectors only and reports in done how many pixels were written. The sums follow
// GelAmount step by step, with Mul and Add kept apart, because a fused step rounds once and could
// differ from the scalar result; change both forms together.
void GelRowVector(const gelrow::SGelRow& row, int32_t n, uint32_t* pOut, int32_t& done)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const hn::RebindToUnsigned<decltype(df)> du;
    const int32_t nLanes = int32_t(hn::Lanes(df));
    const auto zero = hn::Zero(df), one = hn::Set(df, 1.0f), half = hn::Set(df, 0.5f), two = hn::Set(df, 2.0f);
    const auto k = hn::Set(df, row.rK), S = hn::Set(df, row.rSin), C = hn::Set(df, row.rCos);
    const auto T = hn::Set(df, row.rTilt), T2 = hn::Set(df, row.rTilt * row.rTilt);
    const auto ey = hn::Set(df, row.rEy), cx = hn::Set(df, row.rCentreX), amount = hn::Set(df, row.rAmount);
    const auto S_ey = hn::Mul(S, ey), C_ey = hn::Mul(C, ey);
    const auto k200 = hn::Set(df, 200.0f), rim = hn::Set(df, kRim), scale = hn::Set(df, kGrainScale);
    const auto depth = hn::Set(di, row.nDepth), mid = hn::Set(di, row.nMid);
    // A negative depth turns the grain over: at depth -100 a sample of 55 gives (55 - 255) * -100
    // = 20000, while 200 gives only 5500.
    const auto inverted = hn::Set(di, row.nDepth < 0 ? 255 : 0);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto x = hn::ConvertTo(df, hn::Add(hn::Iota(di, 0), hn::Set(di, row.nLeft + i)));
        const auto ex = hn::Mul(hn::Sub(cx, x), k);
        const auto A = hn::Add(hn::Mul(S, ex), C_ey);
        const auto B = hn::Sub(hn::Mul(C, ex), S_ey);
        const auto qf = hn::Add(hn::Mul(hn::Mul(A, A), T), hn::Mul(B, B));
        const auto inside = hn::Lt(qf, rim);
        // Lanes outside the dab look up entry 0, so the gather stays within the table. Inside, qf
        // is below 9999.5 and rounds to 9999 at most, the last entry.
        const auto q = hn::IfThenElseZero(hn::RebindMask(di, inside), hn::ConvertTo(di, hn::Add(qf, half)));
        const auto G = hn::GatherIndex(df, row.pLut, q);
        const auto a200 = hn::Div(A, k200);
        const auto f = hn::Min(one, hn::Add(hn::Mul(hn::Sub(half, a200), T2), a200));
        // f = 0.5 makes den 1 and leaves G unchanged; f = 1 makes den equal to G and the result 1;
        // f = 0.25 turns a G of 0.5 into 0.5 / 2 = 0.25.
        const auto den = hn::Add(hn::Mul(hn::Sub(one, G), hn::Sub(hn::Div(one, f), two)), one);
        auto v = hn::Div(G, den);
        v = hn::IfThenElseZero(hn::And(hn::Gt(f, zero), hn::And(hn::Gt(den, zero), hn::Gt(v, zero))), v);
        if (row.pGrain) {
            const auto g = hn::Sub(hn::BitCast(di, hn::LoadU(du, row.pGrain + i)), inverted);
            const auto lift = hn::ConvertTo(df, hn::Sub(hn::Mul(g, depth), mid));
            v = hn::Sub(v, hn::Div(lift, scale));
            v = hn::IfThenElseZero(hn::Gt(v, zero), hn::Min(v, one));
        }
        // Outside lanes were computed from entry 0 of the table, and the grain may have raised
        // them too, so they are cleared last.
        v = hn::IfThenElseZero(inside, v);
        const auto amounts = hn::ConvertTo(di, hn::Add(hn::Mul(v, amount), half));
        hn::StoreU(hn::BitCast(du, amounts), du, pOut + i);
    }
    done = i;
}

} // namespace HWY_NAMESPACE
} // namespace pictova_brushes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_brushes {
HWY_EXPORT(GelRowVector);
} // namespace pictova_brushes

namespace gelrow {

namespace {

uint32_t GelAmount(const SGelRow& row, int32_t i)
{
    const float x = float(row.nLeft + i);
    const float ex = (row.rCentreX - x) * row.rK;
    const float A = row.rSin * ex + row.rCos * row.rEy;
    const float B = row.rCos * ex - row.rSin * row.rEy;
    const float qf = A * A * row.rTilt + B * B;
    // Written as a negation so that a distance that is not a number also gives 0 and never becomes
    // a table index.
    if (!(qf < kRim))
        return 0;
    const float G = row.pLut[int32_t(qf + 0.5f)];
    const float a200 = A / 200.0f;
    // A bend beyond 1 would divide by 0 or turn the amount negative.
    const float f = std::min(1.0f, (0.5f - a200) * (row.rTilt * row.rTilt) + a200);
    const float den = (1.0f - G) * (1.0f / f - 2.0f) + 1.0f;
    float v = G / den;
    if (!(f > 0 && den > 0 && v > 0))
        v = 0;
    if (row.pGrain) {
        const int32_t g = int32_t(row.pGrain[i]) - (row.nDepth < 0 ? 255 : 0);
        v -= float(g * row.nDepth - row.nMid) / kGrainScale;
        // unused
        v = v > 0 ? std::min(v, 1.0f) : 0.0f;
    }
    return uint32_t(int32_t(v * row.rAmount + 0.5f));
}

} // namespace

void GelAmountsScalar(const SGelRow& row, int32_t n, uint32_t* pOut)
{
    for (int32_t i = 0; i < n; ++i)
        pOut[i] = GelAmount(row, i);
}

void GelAmounts(const SGelRow& row, int32_t n, uint32_t* pOut)
{
    int32_t done = 0;
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_brushes::GelRowVector)(row, n, pOut, done);
    // With 8 lanes and n = 19 the vector form writes 16 amounts and this loop the last 3.
    for (int32_t i = done; i < n; ++i)
        pOut[i] = GelAmount(row, i);
}

} // namespace gelrow
#endif
