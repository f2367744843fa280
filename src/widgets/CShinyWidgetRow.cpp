// The vector body of the lighting row: one pixel per lane, in lanes as wide
// as a double so that the highlight's quotient (its dividend passes 32 bits)
// is taken exactly in double precision next to the 32-bit steps. The
// branches of the reference in CShinyWidgetRowScalar.cpp become selections;
// the first column (its left neighbour is itself) and the leftover pixels of
// a row are done by the reference.
#undef HWY_TARGET_INCLUDE
// Highway includes this file again for each instruction set it compiles for, so the path must
// follow the file if it moves.
#define HWY_TARGET_INCLUDE "widgets/CShinyWidgetRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "widgets/CShinyWidgetRow.h"

HWY_BEFORE_NAMESPACE();
namespace ShinyRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DD = hn::ScalableTag<double>;
using DI = hn::Rebind<int32_t, DD>;
using DU = hn::Rebind<uint32_t, DD>;
using DF = hn::Rebind<float, DD>;
using VI = hn::Vec<DI>;
using VF = hn::Vec<DF>;
using MI = hn::Mask<DI>;

HWY_INLINE VI K(int32_t n) { return hn::Set(DI(), n); }
HWY_INLINE VF KF(float f) { return hn::Set(DF(), f); }

struct SVecs {
    VI x, y, z;
};

// Half away from zero, then truncated, as RoundToInt.
HWY_INLINE VI RoundAway(VF v)
{
    // 2.5 becomes 3 and -2.5 becomes -3; 0 takes the subtracting side, but -0.5 still truncates to
    // 0.
    const VF half = KF(0.5f);
    return hn::ConvertTo(DI(), hn::IfThenElse(hn::Gt(v, KF(0.0f)), hn::Add(v, half), hn::Sub(v, half)));
}

// Scales the vector (gx s, gy s, 5000) to length 16383; 25000000 is 5000 squared. A scaled slope
// of 5000 along x alone gives x = z = 11585, a surface leaning 45 degrees.
HWY_INLINE SVecs SlopeNormal(VI gx, VI gy, float s)
{
    // A level pixel gets exactly (0, 0, 16384), one more than the formula would give.
    const MI flat = hn::And(hn::Eq(gx, K(0)), hn::Eq(gy, K(0)));
    const VF fx = hn::Mul(hn::ConvertTo(DF(), gx), KF(s)), fy = hn::Mul(hn::ConvertTo(DF(), gy), KF(s));
    const VF k = hn::Div(KF(16383.0f), hn::Sqrt(hn::Add(hn::Add(hn::Mul(fx, fx), hn::Mul(fy, fy)), KF(25000000.0f))));
    return {hn::IfThenZeroElse(flat, RoundAway(hn::Mul(fx, k))), hn::IfThenZeroElse(flat, RoundAway(hn::Mul(fy, k))),
            hn::IfThenElse(flat, K(16384), RoundAway(hn::Mul(KF(5000.0f), k)))};
}

// Takes z from the height itself and uses the slope just for the direction of x and y, whose
// length is set to the square root of 1 - z squared. The caller's z0 runs from -32767 to 32768, so
// z stays within -1 to 1 and the root is never taken of a negative number.
HWY_INLINE SVecs DomeNormal(VI gx, VI gy, VI z0, float s)
{
    const VF fx = hn::Mul(hn::ConvertTo(DF(), gx), KF(s)), fy = hn::Mul(hn::ConvertTo(DF(), gy), KF(s));
    const auto flat = hn::And(hn::Eq(fx, KF(0.0f)), hn::Eq(fy, KF(0.0f)));
    const VF zf = hn::Div(hn::ConvertTo(DF(), z0), KF(32768.0f));
    // Level lanes divide by 1 instead of 0; their x and y are replaced by 0 below.
    const VF g = hn::IfThenElse(flat, KF(1.0f), hn::Add(hn::Mul(fx, fx), hn::Mul(fy, fy)));
    const VF k = hn::Mul(hn::Sqrt(hn::Div(hn::Sub(KF(1.0f), hn::Mul(zf, zf)), g)), KF(16383.0f));
    const MI flatI = hn::RebindMask(DI(), flat);
    return {hn::IfThenZeroElse(flatI, RoundAway(hn::Mul(fx, k))), hn::IfThenZeroElse(flatI, RoundAway(hn::Mul(fy, k))),
            hn::IfThenElse(flatI, hn::ShiftRight<1>(z0), RoundAway(hn::Mul(zf, KF(16383.0f))))};
}

HWY_INLINE VI Accumulate(VI acc, VI term)
{
    // Holding the sum to 2^30 either way leaves room for a further term of less than 2^30 without
    // wrapping 32 bits.
    return hn::Min(hn::Max(hn::Add(acc, term), K(-(1 << 30))), K(1 << 30));
}

HWY_INLINE VI Lerp(VI a, VI b, VI f)
{
    // The weight f counts 256ths. Both directions are computed with a positive difference so that
    // they round alike: from 10 to 20 at f = 128 the step is (1280 + 127) >> 8 = 5, giving 15, and
    // from 20 to 10 it is 15 as well.
    const VI down = hn::Sub(a, hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(a, b), f), K(127))));
    const VI up = hn::Add(a, hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(b, a), f), K(127))));
    return hn::IfThenElse(hn::Gt(a, b), down, up);
}

HWY_INLINE VI Channel(VI px, int shift)
{
    // The shift is signed and drags the top bit down; the mask removes it.
    return hn::And(hn::ShiftRightSame(px, shift), K(0xFF));
}

HWY_INLINE VI Gather(const SRow& row, VI index)
{
    return hn::BitCast(DI(), hn::GatherIndex(DU(), row.env, index));
}

HWY_INLINE void Environment(const SRow& row, const SVecs& b, VI* acc, const VI* colour)
{
    // Turns the normal by the widget's angle, so the reflection stays put while the picture turns.
    // At angle 0, u is b.x and v is -b.y.
    const VI u = hn::ShiftRight<16>(hn::Sub(hn::Mul(b.x, K(row.p6)), hn::Mul(b.y, K(row.p5))));
    const VI v = hn::ShiftRight<16>(hn::Sub(hn::Neg(hn::Mul(b.y, K(row.p6))), hn::Mul(b.x, K(row.p5))));
    const int32_t w1 = row.envWidth - 1, h1 = row.envHeight - 1;
    // Maps -16384..16384 to a map position in 256ths of a pixel, clamped to the map. For a width
    // of 257, w1 is 256: u = 0 gives 32768, column 128, and u = 16384 gives 65536, column 256.
    const VI px = hn::Min(hn::Max(hn::ShiftRight<6>(hn::Add(K(w1 * 8192), hn::Mul(K(w1 >> 1), u))), K(0)), K(w1 * 256));
    const VI py = hn::Min(hn::Max(hn::ShiftRight<6>(hn::Add(K(h1 * 8192), hn::Mul(K(h1 >> 1), v))), K(0)), K(h1 * 256));
    const VI x0 = hn::ShiftRight<8>(px), y0 = hn::ShiftRight<8>(py);
    const VI fx = hn::And(px, K(255)), fy = hn::And(py, K(255));
    // In the last column or row the neighbour is the pixel itself, so the gather stays inside the
    // map.
    const VI x1 = hn::Min(hn::Add(x0, K(1)), K(w1)), y1 = hn::Min(hn::Add(y0, K(1)), K(h1));
    const VI r0 = hn::Mul(y0, K(row.envStride)), r1 = hn::Mul(y1, K(row.envStride));
    const VI tl = Gather(row, hn::Add(r0, x0)), tr = Gather(row, hn::Add(r0, x1));
    const VI bl = Gather(row, hn::Add(r1, x0)), br = Gather(row, hn::Add(r1, x1));
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const VI top = Lerp(Channel(tl, shift), Channel(tr, shift), fx);
        const VI bottom = Lerp(Channel(bl, shift), Channel(br, shift), fx);
        // At strength 200, a white surface under a white map pixel adds 200 * 255 * 255 =
        // 13005000, which is 198 after the final shift by 16.
        acc[c] = Accumulate(acc[c], hn::Mul(hn::Mul(K(row.envStrength), colour[c]), Lerp(top, bottom, fy)));
    }
}

HWY_INLINE VI Dot(const int32_t* v, const SVecs& a)
{
    return hn::Add(hn::Add(hn::Mul(K(v[0]), a.x), hn::Mul(K(v[1]), a.y)), hn::Mul(K(v[2]), a.z));
}

// The quotient (Ps d) / ((65536 - d) n + d), exact in doubles: the dividend
// is below 2^38 and the divisor below 2^31.
HWY_INLINE VI Specular(const SLight& l, const SVecs& a)
{
    const DD dd;
    const VI dot = Dot(l.half, a);
    // Above 16383 the shifted dot product is at least 1, so a lit lane has a positive d.
    const MI lit = hn::Gt(dot, K(16383));
    if (hn::AllFalse(DI(), lit))
        return K(0);
    // Unlit lanes get d = 1 to keep their divisor positive; their quotient is dropped below. At d
    // = 65536 the quotient is the full strength; at d = 32768 with exponent 42 it is one 43rd of
    // it.
    const VI d = hn::IfThenElse(lit, hn::Min(hn::ShiftRight<14>(dot), K(65536)), K(1));
    const VI divisor = hn::Add(hn::Mul(hn::Sub(K(65536), d), K(l.exponent)), d);
    const auto dividend = hn::Mul(hn::PromoteTo(dd, d), hn::Set(dd, double(l.specular)));
    const VI q = hn::DemoteTo(DI(), hn::Floor(hn::Div(dividend, hn::PromoteTo(dd, divisor))));
    const VI sp = hn::IfThenElseZero(lit, q);
    return l.negative ? hn::Neg(sp) : sp;
}

HWY_INLINE VI Diffuse(const SLight& l, const SVecs& a)
{
    // A surface turned away from the light gets 0 instead of a negative share; the 1 is then added
    // whatever the light's sign.
    const VI f = hn::Max(hn::ShiftRight<14>(Dot(l.diffuse, a)), K(0));
    return hn::Add(l.negative ? hn::Neg(f) : f, K(1));
}

// The spread of what passes 0xFFFFFF, red first, then blue, then green.
HWY_INLINE void Spread(VI& r, VI& g, VI& b)
{
    // Half of a channel's excess goes to each of the other two: red at the limit plus 2000 gives
    // green and blue 1000 each. The order matters, since each step sees what the one before passed
    // on.
    const VI full = K(0xFFFFFF), past = K(0x1000000);
    MI over = hn::Gt(r, full);
    VI x = hn::IfThenElseZero(over, hn::ShiftRight<1>(hn::Sub(r, full)));
    g = hn::Add(g, x);
    b = hn::Add(b, x);
    r = hn::Min(r, full);

    over = hn::Gt(b, full);
    x = hn::IfThenElseZero(over, hn::ShiftRight<1>(hn::Sub(b, full)));
    VI rx = hn::Add(r, x);
    MI fits = hn::Lt(rx, past);
    // Red that is already full cannot take blue's half, so green gets that too: with red full and
    // blue 2000 over, green gains all 2000.
    g = hn::Add(g, hn::Add(x, hn::IfThenZeroElse(fits, hn::Sub(rx, full))));
    r = hn::IfThenElse(fits, rx, full);
    b = hn::Min(b, full);

    over = hn::Gt(g, full);
    x = hn::IfThenElseZero(over, hn::ShiftRight<1>(hn::Sub(g, full)));
    rx = hn::Add(r, x);
    // Green comes last, so what one neighbour cannot hold goes to the other. That one may end past
    // the limit; the cap at 255 in RenderPixels catches it.
    const MI redFull = hn::And(over, hn::Gt(rx, full));
    const VI bx = hn::Add(b, x);
    const MI blueFits = hn::Lt(bx, past);
    const VI bA = hn::Add(bx, hn::Sub(rx, full));
    const VI rB = hn::IfThenElse(blueFits, rx, hn::Add(rx, hn::Sub(bx, full)));
    const VI bB = hn::IfThenElse(blueFits, bx, full);
    r = hn::IfThenElse(over, hn::IfThenElse(redFull, full, rB), r);
    b = hn::IfThenElse(over, hn::IfThenElse(redFull, bA, bB), b);
    g = hn::Min(g, full);
}

HWY_INLINE VI RenderPixels(const SRow& row, const SVecs& a, const SVecs& b, VI P)
{
    VI colour[3] = {Channel(P, 16), Channel(P, 8), Channel(P, 0)};
    // Sums are kept with the final 8-bit value in bits 16 to 23, so 0xFFFFFF is the brightest a
    // channel can show.
    VI acc[3] = {hn::Mul(colour[0], K(row.baseR)), hn::Mul(colour[1], K(row.baseG)), hn::Mul(colour[2], K(row.baseB))};
    if (row.env)
        Environment(row, b, acc, colour);
    for (int32_t i = 0; i < row.lightCount; ++i) {
        const SLight& l = row.lights[i];
        const int32_t light[3] = {l.r, l.g, l.b};
        // The tint carries over to the next light. Adding 1 keeps white under white: 255 * 255 >>
        // 8 is 254, plus 1 is 255. Under a light of 128 it becomes 128.
        for (int c = 0; c < 3; ++c)
            colour[c] = hn::Add(hn::ShiftRight<8>(hn::Mul(colour[c], K(light[c]))), K(1));
        const VI sp = Specular(l, a);
        const VI f = Diffuse(l, a);
        for (int c = 0; c < 3; ++c) {
            acc[c] = Accumulate(acc[c], hn::Mul(sp, l.metallic ? colour[c] : K(light[c])));
            // For light 255, colour 255 and f = 65537, the term is 65280 * 255 = 16646400, or 254
            // after the final shift.
            acc[c] = Accumulate(acc[c], hn::Mul(hn::ShiftRight<8>(hn::Mul(K(light[c]), f)), colour[c]));
        }
    }
    // Negative lights can take a sum below 0, which would spoil the shift and the test for white.
    for (VI& v : acc)
        v = hn::Max(v, K(0));
    // Each channel held to the limit sums past it exactly when the whole does.
    const VI limit = K(0x3000000);
    const VI sum = hn::Add(hn::Add(hn::Min(acc[0], limit), hn::Min(acc[1], limit)), hn::Min(acc[2], limit));
    // Taken before Spread changes the sums. At this total there is no room left to spread into, so
    // these lanes become white whatever Spread makes of them.
    const MI white = hn::Gt(sum, K(0x3000000 - 1));
    Spread(acc[0], acc[1], acc[2]);
    const VI alpha = hn::And(P, K(int32_t(0xFF000000u)));
    VI rgb = hn::Or(hn::ShiftLeft<16>(hn::Min(hn::ShiftRight<16>(acc[0]), K(255))),
                    hn::Or(hn::ShiftLeft<8>(hn::Min(hn::ShiftRight<16>(acc[1]), K(255))),
                           hn::Min(hn::ShiftRight<16>(acc[2]), K(255))));
    rgb = hn::IfThenElse(white, K(0xFFFFFF), rgb);
    return hn::Or(alpha, rgb);
}

HWY_INLINE VI Height(const uint32_t* p)
{
    // The height is in the low 16 bits of each word.
    return hn::And(hn::BitCast(DI(), hn::LoadU(DU(), p)), K(0xFFFF));
}

void LightRow(uint32_t* pOut, const SRow& row, int32_t from, int32_t to)
{
    const DI di;
    const int32_t N = int32_t(hn::Lanes(di));
    int32_t x = from;
    // The vector loop reads the height at x - 1, which for column 0 would lie before the row.
    if (x == 0 && x < to) {
        ScalarLightRow(pOut, row, 0, 1);
        x = 1;
    }
    const VI yc = K(row.y - row.height / 2);
    // Loads at x + 1 reach up to index to, which must still be inside the row. With 4 lanes and to
    // = 99, blocks start at 1, 5 and so on to 93, and the reference does 97 and 98.
    for (; x + N <= to; x += N) {
        const VI P = hn::BitCast(DI(), hn::LoadU(DU(), row.source + x));
        const MI clear = hn::Eq(hn::BitCast(DI(), hn::ShiftRight<24>(hn::BitCast(DU(), P))), K(0));
        // A wholly transparent block is written as zeros without any lighting, which saves the
        // work around the object.
        if (hn::AllTrue(di, clear)) {
            hn::StoreU(hn::Zero(DU()), DU(), pOut + x);
            continue;
        }
        const VI right = Height(row.mid + x + 1);
        const VI dx = hn::Sub(Height(row.mid + x - 1), right);
        const VI dy = hn::Sub(Height(row.down + x), Height(row.up + x));
        const VI xc = hn::Sub(hn::Iota(di, x), K(row.width / 2));
        // The tilt adds a slope that grows with the distance from the centre, so a flat face is
        // lit as if it were curved.
        const VI gx = hn::Add(dx, hn::Mul(K(row.tilt), xc)), gy = hn::Sub(dy, hn::Mul(K(row.tilt), yc));
        SVecs a, b;
        if (row.dome) {
            // Height 0xFFFF becomes 32768, facing the viewer. One normal serves both the lights
            // and the reflection in this mode.
            a = b = DomeNormal(gx, gy, hn::Sub(right, K(32767)), row.heightScale);
        } else {
            a = SlopeNormal(gx, gy, row.heightScale);
            // The reflection has its own normal, with the map's slopes in place of the tilt;
            // without a map that work is skipped.
            b = row.env ? SlopeNormal(hn::Add(dx, hn::Mul(K(row.envX), xc)), hn::Sub(dy, hn::Mul(K(row.envY), yc)),
                                      row.heightScale)
                        : a;
        }
        const VI lit = RenderPixels(row, a, b, P);
        // Transparent pixels in a mixed block are zeroed whole, colour included, as in the
        // shortcut above.
        hn::StoreU(hn::BitCast(DU(), hn::IfThenZeroElse(clear, lit)), DU(), pOut + x);
    }
    ScalarLightRow(pOut, row, x, to);
}

}  // namespace HWY_NAMESPACE
}  // namespace ShinyRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ShinyRow {
// Compiled once, after the passes for the instruction sets; it collects their versions of LightRow
// in a table from which the call below picks one for the running processor.
HWY_EXPORT(LightRow);

void LightRow(uint32_t* pOut, const SRow& row, int32_t from, int32_t to)
{
    HWY_DYNAMIC_DISPATCH(LightRow)(pOut, row, from, to);
}
}  // namespace ShinyRow
#endif
