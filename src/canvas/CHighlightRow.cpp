// The highlight's halo row, compiled once per processor target and chosen at
// run time; the row's tail goes through the pixel-by-pixel form.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each further processor target, so the
// name must be set before that include. The shared block below has its own guard because the
// repeated passes would otherwise define it twice.
#define HWY_TARGET_INCLUDE "canvas/CHighlightRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "canvas/CHighlightRow.h"
#include <algorithm>
#include <cmath>

#ifndef PICTOVA_HIGHLIGHT_ROW_SHARED
#define PICTOVA_HIGHLIGHT_ROW_SHARED
namespace {

// What every pixel of a row shares.
struct SHaloConstants {
    // The limits are squared so that they compare directly with a pixel's squared distance. far
    // tells whether the Gaussian band can be drawn at all.
    float r2, edge2, outer2, dy2;
    bool far;
};

// A table index at or above this rounds past the table's last entry.
constexpr float kIndexLimit = float(SHaloRow::kGaussEntries) - 0.5f;

SHaloConstants ConstantsOf(const SHaloRow& halo, int32_t y)
{
    const float r = halo.m_rRadius;
    const float w = halo.m_rFalloff;
    const float dy = float(y) - halo.m_rCentreY;
    // Radius 10 and falloff 5 give r2 = 100, edge2 = 121 and outer2 = 225. Requiring w > 0 keeps
    // the later division by the falloff away from zero.
    return SHaloConstants{r * r, (1.0f + r) * (1.0f + r), (r + w) * (r + w), dy * dy,
                          halo.m_pGauss != nullptr && w > 0};
}

} // namespace
#endif

HWY_BEFORE_NAMESPACE();
namespace pictova_canvas {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Half-way cases away from zero, for the non-negative values this rounds.
template <class D, class V> V RoundHalfUpVector(D d, V v)
{
    // Testing the fraction differs from adding 0.5 and truncating: in float 0.49999997 + 0.5
    // rounds to 1, where this gives 0.
    const auto t = hn::Trunc(v);
    return hn::IfThenElse(hn::Ge(hn::Sub(v, t), hn::Set(d, 0.5f)), hn::Add(t, hn::Set(d, 1.0f)), t);
}

void HaloRowVector(const SHaloRow& halo, int32_t y, int32_t x0, int32_t n, CPixel* out)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const hn::RebindToUnsigned<decltype(df)> du;
    const int32_t nLanes = int32_t(hn::Lanes(df));
    const SHaloConstants k = ConstantsOf(halo, y);
    const auto r2 = hn::Set(df, k.r2), edge2 = hn::Set(df, k.edge2), outer2 = hn::Set(df, k.outer2);
    const auto dy2 = hn::Set(df, k.dy2), radius = hn::Set(df, halo.m_rRadius), centre = hn::Set(df, halo.m_rCentreX);
    const auto falloff = hn::Set(df, halo.m_rFalloff), hundred = hn::Set(df, 100.0f);
    const auto strength = hn::Set(df, halo.m_rStrength), limit = hn::Set(df, kIndexLimit);
    const auto colour = hn::Set(du, halo.m_nColour >> 8), rgb = hn::Set(du, halo.m_nColour & 0xFFFFFFu);
    auto* pOut = reinterpret_cast<uint32_t*>(out);
    int32_t i = 0;
    // Only full vectors are stored here, so nothing past out[n - 1] is written: with 8 lanes and n
    // = 21 the loop does 16 pixels and the scalar form the last 5.
    for (; i + nLanes <= n; i += nLanes) {
        const auto dx = hn::Sub(hn::Iota(df, float(x0 + i)), centre);
        // Multiply and add stay separate steps, as HaloAlpha writes them; a fused form rounds once
        // and could change the last bit.
        const auto d2 = hn::Add(hn::Mul(dx, dx), dy2);
        auto m = hn::Sub(hn::Sqrt(d2), radius);
        const auto edge = hn::Lt(d2, edge2);
        auto drawn = hn::And(hn::Not(hn::Lt(d2, r2)), hn::Not(hn::Gt(d2, outer2)));
        if (k.far) {
            // The table is indexed by the squared percentage of the way across the band: halfway
            // out nn = 50 and x = 2500, while the outer edge gives 10000, past the last entry
            // 9999.
            const auto nn = hn::Div(hn::Mul(hundred, m), falloff);
            const auto x = hn::Mul(nn, nn);
            const auto inTable = hn::Lt(x, limit);
            // The gather reads memory for every lane, so lanes beyond the table are pointed at
            // entry 0. Their value is never shown: edge lanes keep m and the others drop out of
            // drawn.
            const auto index = hn::ConvertTo(di, RoundHalfUpVector(df, hn::IfThenElseZero(inTable, x)));
            m = hn::IfThenElse(edge, m, hn::GatherIndex(df, halo.m_pGauss, index));
            drawn = hn::And(drawn, hn::Or(edge, inTable));
        } else {
            drawn = hn::And(drawn, edge);
        }
        const auto a = hn::Max(hn::ConvertTo(di, RoundHalfUpVector(df, hn::Mul(m, strength))), hn::Zero(di));
        // The colour's alpha sits in the top byte of a 24-bit factor, so alpha 255 with a = 128
        // gives 127. The product fits 32 bits up to a = 256.
        const auto alpha = hn::ShiftRight<24>(hn::Mul(colour, hn::BitCast(du, a)));
        const auto pixel = hn::Or(rgb, hn::ShiftLeft<24>(alpha));
        const auto shown = hn::And(hn::RebindMask(du, drawn), hn::Ne(alpha, hn::Zero(du)));
        hn::StoreU(hn::IfThenElseZero(shown, pixel), du, pOut + i);
    }
    HaloRowScalar(halo, y, x0 + i, n - i, out + i);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_canvas
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_canvas {
// The table of per-target functions is built once, after every target's version has been compiled.
HWY_EXPORT(HaloRowVector);
} // namespace pictova_canvas

namespace {

float RoundHalfUp(float v)
{
    const float t = std::trunc(v);
    return v - t >= 0.5f ? t + 1.0f : t;
}

// The halo's alpha at a pixel dx from the centre along the row.
uint32_t HaloAlpha(const SHaloRow& halo, const SHaloConstants& k, float dx)
{
    const float d2 = dx * dx + k.dy2;
    if (d2 < k.r2 || d2 > k.outer2)
        return 0;
    float m = std::sqrt(d2) - halo.m_rRadius;
    if (!(d2 < k.edge2)) {
        if (!k.far)
            return 0;
        const float n = 100.0f * m / halo.m_rFalloff;
        const float x = n * n;
        // The negated test also turns away a NaN, which must not be converted to an index.
        if (!(x < kIndexLimit))
            return 0;
        m = halo.m_pGauss[int32_t(RoundHalfUp(x))];
    }
    const int32_t a = std::max(int32_t(RoundHalfUp(m * halo.m_rStrength)), 0);
    return ((halo.m_nColour >> 8) * uint32_t(a)) >> 24;
}

} // namespace

void HaloRowScalar(const SHaloRow& halo, int32_t y, int32_t x0, int32_t n, CPixel* out)
{
    const SHaloConstants k = ConstantsOf(halo, y);
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t alpha = HaloAlpha(halo, k, float(x0 + i) - halo.m_rCentreX);
        out[i] = CPixel(alpha ? (halo.m_nColour & 0xFFFFFFu) | (alpha << 24) : 0u);
    }
}

void HaloRow(const SHaloRow& halo, int32_t y, int32_t x0, int32_t n, CPixel* out)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_canvas::HaloRowVector)(halo, y, x0, n, out);
}
#endif
