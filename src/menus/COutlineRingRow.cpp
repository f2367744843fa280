// The rings of the brush outline a row at a time, compiled once per
// processor target and chosen at run time; the row's tail goes through the
// pixel-by-pixel reference.
#undef HWY_TARGET_INCLUDE
// The header included next compiles this file again for each processor target, so the name must
// point back here and be set before that include.
#define HWY_TARGET_INCLUDE "menus/COutlineRingRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "menus/COutlineRing.h"
#include "menus/COutlineRingConstants.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_menus {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using namespace OutlineRing;

using DF = hn::ScalableTag<float>;
using DU = hn::RebindToUnsigned<DF>;
using DI = hn::RebindToSigned<DF>;
using VF = hn::Vec<DF>;
using VU = hn::Vec<DU>;
using MF = hn::Mask<DF>;

// Half-way cases up, for values at or above 0.
hn::Vec<DI> RoundUp(VF v)
{
    // The conversion to integers cuts the fraction off, so the added half makes 2.5 into 3 and
    // leaves 2.4 at 2. Lanes below 0 are not rounded properly; Shade discards the ones that it can
    // produce.
    const DF df;
    return hn::ConvertTo(DI(), hn::Add(v, hn::Set(df, 0.5f)));
}

// One colour channel moved toward the grey by the weight (CPixel::Step).
VU Step(VU d, VU grey, VU weight)
{
    // The lanes are unsigned, so of the two differences one wraps around; the comparison at the
    // end picks the one that did not. With d 200, grey 16 and weight 128, down is 200 - ((184 *
    // 128 + 127) >> 8) = 108. Weight 256 lands exactly on the grey.
    const DU du;
    const auto round = hn::Set(du, 127u);
    const auto down = hn::Sub(d, hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(d, grey), weight), round)));
    const auto up = hn::Add(d, hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(grey, d), weight), round)));
    return hn::IfThenElse(hn::Gt(d, grey), down, up);
}

// The pixels of the ring lanes shaded at distance e (ShadePixel), the others kept.
VU Shade(VU pixel, VF e, VF w, MF ring)
{
    const DF df;
    const DU du;
    const auto half = hn::Set(df, 0.5f);
    // The tone runs from 0 at e = -0.5 to 256 at e = 0.5 and stays there further out. The next
    // step zeroes the lanes at or below -0.5, whose product is not positive.
    const auto t = hn::BitCast(du, RoundUp(hn::Mul(hn::Min(hn::Add(e, half), hn::Set(df, 1.0f)), hn::Set(df, 256.0f))));
    const auto tone = hn::IfThenElseZero(hn::RebindMask(du, hn::Not(hn::Le(e, hn::Set(df, -0.5f)))), t);
    // Tone 0 gives grey 16, tone 128 gives 128 and tone 256 gives 240, so the ring goes from dark
    // on its inner side to light on its outer side.
    const auto grey = hn::Add(hn::Set(du, 0x10u), hn::ShiftRight<8>(hn::Mul(hn::Set(du, 0xE0u), tone)));
    // Coverage falls off linearly with the distance from the ring's middle line: with w = 1 and e
    // = 0.5 it is 127.5, rounded up to 128. Beyond w it is held at 0, because RoundUp needs values
    // that are not negative.
    const auto coverage = hn::Max(hn::Min(hn::Mul(hn::Sub(w, hn::Abs(e)), hn::Set(df, 255.0f)), hn::Set(df, 255.0f)),
                                  hn::Zero(df));
    const auto cover = hn::BitCast(du, RoundUp(coverage));
    const auto alpha = hn::ShiftRight<8>(hn::Mul(hn::Set(du, kDark >> 24), hn::Add(cover, hn::Set(du, 1u))));
    // This stretches alpha 0..255 to a weight of 0..256, so that Step can divide by 256 with a
    // shift: 255 becomes 256 and 128 becomes 129. The largest product, 255 * 4227199, still fits
    // 32 bits.
    const auto weight = hn::ShiftRight<22>(hn::Mul(alpha, hn::Set(du, 4227199u)));
    const auto mask = hn::Set(du, 0xFFu);
    const auto b = Step(hn::And(pixel, mask), grey, weight);
    const auto g = Step(hn::And(hn::ShiftRight<8>(pixel), mask), grey, weight);
    const auto r = Step(hn::And(hn::ShiftRight<16>(pixel), mask), grey, weight);
    const auto shaded = hn::Or(hn::Or(hn::And(pixel, hn::Set(du, 0xFF000000u)), hn::ShiftLeft<16>(r)),
                               hn::Or(hn::ShiftLeft<8>(g), b));
    // A cover of 0 always gives alpha 0, so such lanes keep their pixel even inside the ring. The
    // mask also drops lanes whose e is not a number.
    const auto drawn = hn::And(hn::RebindMask(du, ring), hn::Ne(alpha, hn::Zero(du)));
    return hn::IfThenElse(drawn, shaded, pixel);
}

VF Dx(const SRing& ring, int32_t x)
{
    // Consecutive lanes are consecutive pixels: x = 10 with cx = 12.5 gives -2.5, -1.5, -0.5 and
    // so on.
    const DF df;
    return hn::Sub(hn::Iota(df, float(x)), hn::Set(df, ring.cx));
}

// Measures each pixel along the ray from the centre: e is its distance less the ellipse's radius
// in that direction, not the shortest distance to the curve. For a = 10, b = 5, w = 1 and a pixel
// 10.5 along u, the squared bounds are 81 and 121, rho2 is 100 and e is 0.5.
void OvalRowVector(const SOval& o, int32_t y, int32_t x0, int32_t n, uint32_t* row)
{
    const DF df;
    const DU du;
    const int32_t lanes = int32_t(hn::Lanes(df));
    const SOvalConstants k = OvalConstantsOf(o);
    const SRowAxes r = RowAxesOf(o, y);
    const auto dy2 = hn::Set(df, r.dy2), lo = hn::Set(df, k.lo), hi = hn::Set(df, k.hi);
    const auto ux = hn::Set(df, o.ux), vx = hn::Set(df, o.vx), rowU = hn::Set(df, r.rowU), rowV = hn::Set(df, r.rowV);
    const auto a2 = hn::Set(df, k.a2), b2 = hn::Set(df, k.b2), w = hn::Set(df, o.w);
    const auto pIn = hn::Set(df, k.pIn), qIn = hn::Set(df, k.qIn), pOut = hn::Set(df, k.pOut), qOut = hn::Set(df, k.qOut);
    int32_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const auto dx = Dx(o, x0 + i);
        const auto d2 = hn::Add(hn::Mul(dx, dx), dy2);
        // Two circles enclose the whole ring (squared radii 16 and 121 for a = 10, b = 5, w = 1),
        // so vectors wholly outside them skip the divisions and leave the row untouched.
        const auto near = hn::And(hn::Ge(d2, lo), hn::Le(d2, hi));
        if (hn::AllFalse(df, near))
            continue;
        const auto c = hn::Add(hn::Mul(dx, ux), rowU), s = hn::Add(hn::Mul(dx, vx), rowV);
        const auto S = hn::Mul(a2, hn::Mul(s, s)), T = hn::Mul(b2, hn::Mul(c, c)), sum = hn::Add(S, T);
        // At the very centre sum is 0 and the quotients are not numbers; the comparisons for ring
        // are then false and the pixel is kept.
        const auto in = hn::Div(hn::Add(hn::Mul(S, qIn), hn::Mul(T, pIn)), sum);
        const auto out = hn::Div(hn::Add(hn::Mul(S, qOut), hn::Mul(T, pOut)), sum);
        const auto rho2 = hn::Div(hn::Add(hn::Mul(S, b2), hn::Mul(T, a2)), sum);
        const auto ring = hn::And(near, hn::And(hn::Ge(d2, in), hn::Le(d2, out)));
        const auto e = hn::Sub(hn::Sqrt(d2), hn::Sqrt(rho2));
        hn::StoreU(Shade(hn::LoadU(du, row + i), e, w, ring), du, row + i);
    }
    // Fewer than a full vector of pixels is left here, possibly none. The column and the row
    // pointer must advance by the same i.
    OvalRowReference(o, y, x0 + i, n - i, row + i);
}

// Bends the plane so that the tilted outline becomes a circle of radius r, then tests against that
// circle. With t = 1 nothing is bent; with t = 0.5 and r = 10 the shift is 6, the squeeze 1.25 and
// the stretch 0.96875.
void TiltedRowVector(const STilted& t, int32_t y, int32_t x0, int32_t n, uint32_t* row)
{
    const DF df;
    const DU du;
    const int32_t lanes = int32_t(hn::Lanes(df));
    const STiltedConstants k = TiltedConstantsOf(t);
    const SRowAxes r = RowAxesOf(t, y);
    const auto ux = hn::Set(df, t.ux), vx = hn::Set(df, t.vx), rowU = hn::Set(df, r.rowU), rowV = hn::Set(df, r.rowV);
    const auto shift = hn::Set(df, k.shift), squeeze = hn::Set(df, k.squeeze), stretch = hn::Set(df, k.stretch);
    const auto lo = hn::Set(df, k.lo), hi = hn::Set(df, k.hi), radius = hn::Set(df, t.r), w = hn::Set(df, t.w);
    int32_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const auto dx = Dx(t, x0 + i);
        const auto s1 = hn::Add(hn::Add(hn::Mul(dx, vx), rowV), shift);
        const auto c1 = hn::Mul(hn::Add(hn::Mul(dx, ux), rowU), squeeze);
        const auto d2 = hn::Add(hn::Mul(hn::Mul(s1, s1), stretch), hn::Mul(c1, c1));
        // Unlike the oval's first test, these bounds are the ring itself, so no second test
        // follows.
        const auto ring = hn::And(hn::Ge(d2, lo), hn::Le(d2, hi));
        if (hn::AllFalse(df, ring))
            continue;
        hn::StoreU(Shade(hn::LoadU(du, row + i), hn::Sub(hn::Sqrt(d2), radius), w, ring), du, row + i);
    }
    TiltedRowReference(t, y, x0 + i, n - i, row + i);
}

// Inside means c^2 / a^2 + s^2 / b^2 is at most 1, the edge included: with a = 8 and b = 4, the
// offsets 4 and 2 give 0.5.
MF InsideEllipse(const SDashes& d, const SDashConstants& k, VF dx, VF dy)
{
    const DF df;
    const auto c = hn::Add(hn::Mul(dx, hn::Set(df, d.ux)), hn::Mul(dy, hn::Set(df, d.uy)));
    const auto s = hn::Add(hn::Mul(dx, hn::Set(df, d.vx)), hn::Mul(dy, hn::Set(df, d.vy)));
    const auto q = hn::Add(hn::Mul(hn::Mul(c, c), hn::Set(df, k.ia2)), hn::Mul(hn::Mul(s, s), hn::Set(df, k.ib2)));
    return hn::Le(q, hn::Set(df, 1.0f));
}

// Folds the angle into the first eighth of the turn, where the quotient is 0..1, and unfolds it in
// the order swap, left half, lower half. For y = 1, x = -1 the polynomial gives about 0.7852 and
// the second unfolding about 2.3564.
VF Atan2(VF y, VF x)
{
    const DF df;
    const auto zero = hn::Zero(df);
    const auto ax = hn::Abs(x), ay = hn::Abs(y);
    const auto mx = hn::Max(ax, ay), mn = hn::Min(ax, ay);
    // The mask turns 0 / 0 at the centre into 0, so the angle there is 0.
    const auto a = hn::IfThenElseZero(hn::Gt(mx, zero), hn::Div(mn, mx));
    const auto s = hn::Mul(a, a);
    auto r = hn::Sub(hn::Mul(hn::Add(hn::Mul(hn::Set(df, kAtan1), s), hn::Set(df, kAtan3)), s), hn::Set(df, kAtan5));
    r = hn::Add(hn::Mul(hn::Mul(r, s), a), a);
    r = hn::IfThenElse(hn::Gt(ay, ax), hn::Sub(hn::Set(df, kHalfPi), r), r);
    r = hn::IfThenElse(hn::Lt(x, zero), hn::Sub(hn::Set(df, kPi), r), r);
    return hn::IfThenElse(hn::Lt(y, zero), hn::Neg(r), r);
}

void DashRowVector(const SDashes& d, int32_t y, int32_t x0, int32_t n, uint32_t* row)
{
    const DF df;
    const DU du;
    const int32_t lanes = int32_t(hn::Lanes(df));
    const SDashConstants k = DashConstantsOf(d);
    const SRowAxes r = RowAxesOf(d, y);
    const auto dy = hn::Set(df, r.dy), dy2 = hn::Set(df, r.dy2), hi = hn::Set(df, k.hi);
    const auto half = hn::Set(df, 0.5f), twoPi = hn::Set(df, kTwoPi);
    const DI di;
    for (int32_t i = 0; i + lanes <= n; i += lanes) {
        const auto dx = Dx(d, x0 + i);
        auto drawn = hn::And(hn::Le(hn::Add(hn::Mul(dx, dx), dy2), hi), InsideEllipse(d, k, dx, dy));
        if (hn::AllFalse(df, drawn))
            continue;
        auto inside = hn::Zero(di);
        // The nine offsets include the pixel itself, so a count of 9 means that the whole
        // neighbourhood is inside. Only pixels inside with a neighbour outside remain, which makes
        // a thin contour.
        for (float oy = -1.0f; oy <= 1.0f; oy += 1.0f)
            for (float ox = -1.0f; ox <= 1.0f; ox += 1.0f) {
                const auto in = InsideEllipse(d, k, hn::Add(dx, hn::Set(df, ox)), hn::Add(dy, hn::Set(df, oy)));
                inside = hn::Add(inside, hn::IfThenElseZero(hn::RebindMask(di, in), hn::Set(di, 1)));
            }
        drawn = hn::And(drawn, hn::RebindMask(df, hn::Ne(inside, hn::Set(di, 9))));
        auto angle = hn::Add(Atan2(dy, dx), hn::Set(df, d.turn));
        // Atan2 answers within -pi..pi, so after the turn one subtraction is made at most: 3 + 4 =
        // 7 becomes about 0.717.
        angle = hn::IfThenElse(hn::Gt(angle, twoPi), hn::Sub(angle, twoPi), angle);
        const auto product = hn::Mul(angle, hn::Set(df, d.a));
        // The conversion cuts toward zero, so the half is added away from zero on either side: 6.5
        // becomes 7 and -2.5 becomes -3.
        const auto rounded = hn::IfThenElse(hn::Gt(product, hn::Zero(df)), hn::Add(product, half), hn::Sub(product, half));
        // Bit 4 changes every four steps of angle times a: 0..3 are light, 4..7 dark. In two's
        // complement -1..-4 are dark too, so the pattern runs on through zero.
        const auto dark = hn::Ne(hn::And(hn::ConvertTo(di, rounded), hn::Set(di, 4)), hn::Zero(di));
        const auto colour = hn::IfThenElse(hn::RebindMask(du, dark), hn::Set(du, kDashDark), hn::Set(du, kDashLight));
        hn::StoreU(hn::IfThenElse(hn::RebindMask(du, drawn), colour, hn::LoadU(du, row + i)), du, row + i);
    }
    // This is where the loop stopped: 19 pixels with 8 lanes give 16, leaving 3 for the reference.
    const int32_t done = n - n % lanes;
    DashRowReference(d, y, x0 + done, n - done, row + done);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_menus
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_menus {
// The export tables are built once, after all targets are compiled, and must stand in the
// namespace around the per-target one, through which the dispatch below names them.
HWY_EXPORT(OvalRowVector);
HWY_EXPORT(TiltedRowVector);
HWY_EXPORT(DashRowVector);
} // namespace pictova_menus

namespace OutlineRing {

void OvalRow(const SOval& oval, int32_t y, int32_t x0, int32_t n, uint32_t* row)
{
    // An empty or negative count ends here, so the vector forms can rely on a positive n.
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_menus::OvalRowVector)(oval, y, x0, n, row);
}

void TiltedRow(const STilted& tilted, int32_t y, int32_t x0, int32_t n, uint32_t* row)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_menus::TiltedRowVector)(tilted, y, x0, n, row);
}

void DashRow(const SDashes& dashes, int32_t y, int32_t x0, int32_t n, uint32_t* row)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_menus::DashRowVector)(dashes, y, x0, n, row);
}

} // namespace OutlineRing
#endif
