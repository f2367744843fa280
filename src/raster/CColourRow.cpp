// The vector rows of CColourSpace's conversions (see VECTOR.md): the same
// float operations in the same order as the single conversions, a colour
// per lane, with every branch a selection.
//
// The powers of the sRGB curve and of the LAB function must equal the C
// library's powf to the bit. Each lane's power is worked out in double
// precision (exp and log, a relative error near 1e-14) and rounded to float,
// which is the correctly rounded power unless the exact value lies within a
// hair of the midpoint between two floats. powf itself misses the correct
// rounding only there: compared over every float of the bases used here
// ([0.09, 2] for 2.4, [0.0031, 2] for 0.41666666, [0.0088, 2] for
// 0.33333334), it differs from the correctly rounded power only where the
// exact value is within 0.0021 of a unit in the last place from a midpoint.
// Lanes within 0.01 of a midpoint, and bases outside those ranges, take
// powf itself.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "raster/CColourRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "raster/CColourSpace.h"
#include "raster/CColourSpaceConstants.h"

HWY_BEFORE_NAMESPACE();
namespace ColourRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using namespace ColourConstants;

using DF = hn::ScalableTag<float>;
using V = hn::Vec<DF>;
using M = hn::Mask<DF>;
using DI = hn::RebindToSigned<DF>;
using DD = hn::ScalableTag<double>;
using DFD = hn::Rebind<float, DD>;  // as many floats as DD has doubles
using DID = hn::Rebind<int32_t, DD>;

constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(float);

HWY_INLINE V K(float r) { return hn::Set(DF(), r); }

// --- Powers ------------------------------------------------------------------

// The bases on which the double-precision power is known to agree with powf
// away from the midpoints (see the top of the file).
struct SPowerRange {
    float m_rPower;
    float m_rLowest;
    float m_rHighest;
};
constexpr SPowerRange kToLinearRange{kToLinearPower, 0.09f, 2.0f};
constexpr SPowerRange kFromLinearRange{kFromLinearPower, 0.0031f, 2.0f};
constexpr SPowerRange kLabRange{kLabPower, 0.0088f, 2.0f};

// The power of the floats of one double vector; lanes powf must decide are
// set in fOwn.
HWY_INLINE hn::Vec<DFD> PowerOfDoubles(hn::Vec<DFD> x, const SPowerRange& range, hn::Mask<DD>& fOwn)
{
    const DD dd;
    const DFD df;
    const DID di;
    const auto xd = hn::PromoteTo(dd, x);
    const auto yd = hn::Exp(dd, hn::Mul(hn::Set(dd, double(range.m_rPower)), hn::Log(dd, xd)));
    const auto y = hn::DemoteTo(df, yd);
    // The distance of the exact power from the float chosen, in units of the
    // step to the float on the exact power's side (all powers are positive).
    const auto nBits = hn::BitCast(di, y);
    const auto yUp = hn::PromoteTo(dd, hn::BitCast(df, hn::Add(nBits, hn::Set(di, 1))));
    const auto yDown = hn::PromoteTo(dd, hn::BitCast(df, hn::Sub(nBits, hn::Set(di, 1))));
    const auto y0 = hn::PromoteTo(dd, y);
    const auto fAbove = hn::Gt(yd, y0);
    const auto nStep = hn::IfThenElse(fAbove, hn::Sub(yUp, y0), hn::Sub(y0, yDown));
    const auto fNearMidpoint = hn::Gt(hn::Abs(hn::Sub(yd, y0)), hn::Mul(nStep, hn::Set(dd, 0.49)));
    const auto fInside = hn::And(hn::Ge(xd, hn::Set(dd, double(range.m_rLowest))),
                                 hn::Le(xd, hn::Set(dd, double(range.m_rHighest))));
    fOwn = hn::Or(hn::Not(fInside), fNearMidpoint);
    return y;
}

// powf (x, power) in the lanes of fUsed; the other lanes are left to the caller.
HWY_INLINE V Power(V x, M fUsed, const SPowerRange& range)
{
    const DF df;
    const DD dd;
    const DFD dfd;
    if (hn::AllFalse(df, fUsed))
        return x;
    HWY_ALIGN float aBase[kMaxLanes], aPower[kMaxLanes];
    hn::Store(hn::IfThenElse(fUsed, x, K(1.0f)), df, aBase);
    for (size_t i = 0; i < hn::Lanes(df); i += hn::Lanes(dd)) {
        hn::Mask<DD> fOwn;
        hn::StoreU(PowerOfDoubles(hn::LoadU(dfd, aBase + i), range, fOwn), dfd, aPower + i);
        if (hn::AllFalse(dd, fOwn))
            continue;
        HWY_ALIGN double aOwn[kMaxLanes];
        hn::Store(hn::IfThenElseZero(fOwn, hn::Set(dd, 1.0)), dd, aOwn);
        for (size_t k = 0; k < hn::Lanes(dd); ++k)
            if (aOwn[k] != 0)
                aPower[i + k] = std::pow(aBase[i + k], range.m_rPower);
    }
    return hn::Load(df, aPower);
}

// --- The curves ------------------------------------------------------------------

HWY_INLINE V ToLinear(V c)
{
    const M fPower = hn::Gt(c, K(kToLinearKnee));
    const V x = hn::Div(hn::Add(c, K(kCurveOffset)), K(kCurveScale));
    return hn::IfThenElse(fPower, Power(x, fPower, kToLinearRange), hn::Div(c, K(kCurveSlope)));
}

HWY_INLINE V FromLinear(V c)
{
    const M fPower = hn::Gt(c, K(kFromLinearKnee));
    const V v = hn::Sub(hn::Mul(K(kCurveScale), Power(c, fPower, kFromLinearRange)), K(kCurveOffset));
    return hn::IfThenElse(fPower, v, hn::Mul(K(kCurveSlope), c));
}

// FromLinear cut to 0..1 (a value that is not a number stays as it is).
HWY_INLINE V EncodeClamped(V rLinear)
{
    const V c = FromLinear(rLinear);
    return hn::IfThenElse(hn::Gt(c, K(1.0f)), K(1.0f), hn::IfThenElse(hn::Le(c, K(0.0f)), K(0.0f), c));
}

HWY_INLINE V LabF(V t)
{
    const M fPower = hn::Gt(t, K(kLabEpsilon));
    return hn::IfThenElse(fPower, Power(t, fPower, kLabRange), hn::Add(hn::Mul(K(kLabSlope), t), K(kLabOffset)));
}

HWY_INLINE V LabInverse(V t)
{
    return hn::IfThenElse(hn::Gt(t, K(kLabKnee)), hn::Mul(hn::Mul(t, t), t),
                          hn::Div(hn::Sub(t, K(kLabOffset)), K(kLabSlope)));
}

// m[0] a + m[1] b + m[2] c, added left to right.
HWY_INLINE V Dot(const float (&m)[3], V a, V b, V c)
{
    return hn::Add(hn::Add(hn::Mul(K(m[0]), a), hn::Mul(K(m[1]), b)), hn::Mul(K(m[2]), c));
}

// --- Conversions of three vectors in place ------------------------------------------

// The largest (smallest) of three, the first of equal ones: std::max and
// std::min of an initializer list.
HWY_INLINE V Largest(V a, V b, V c)
{
    const V m = hn::IfThenElse(hn::Lt(a, b), b, a);
    return hn::IfThenElse(hn::Lt(m, c), c, m);
}
HWY_INLINE V Smallest(V a, V b, V c)
{
    const V m = hn::IfThenElse(hn::Lt(b, a), b, a);
    return hn::IfThenElse(hn::Lt(c, m), c, m);
}

struct SRGBtoHSV {
    HWY_INLINE void operator()(V& r, V& g, V& b) const
    {
        const V rMax = Largest(r, g, b);
        const V d = hn::Sub(rMax, Smallest(r, g, b));
        const V k = hn::Div(K(1.0f), hn::Mul(K(6.0f), d));
        const V dr = hn::Add(hn::Mul(hn::Sub(rMax, r), k), K(0.5f));
        const V dg = hn::Add(hn::Mul(hn::Sub(rMax, g), k), K(0.5f));
        const V db = hn::Add(hn::Mul(hn::Sub(rMax, b), k), K(0.5f));
        V h = hn::IfThenElse(hn::Eq(g, rMax), hn::Sub(hn::Add(dr, K(1.0f / 3)), db),
                             hn::Sub(hn::Add(dg, K(2.0f / 3)), dr));
        h = hn::IfThenElse(hn::Eq(r, rMax), hn::Sub(db, dg), h);
        h = hn::IfThenElse(hn::Lt(h, K(0.0f)), hn::Add(h, K(1.0f)),
                           hn::IfThenElse(hn::Gt(h, K(1.0f)), hn::Sub(h, K(1.0f)), h));
        const M fGrey = hn::Eq(d, K(0.0f));
        const V s = hn::Div(d, rMax);
        r = hn::IfThenElse(fGrey, K(0.0f), h);
        g = hn::IfThenElse(fGrey, K(0.0f), s);
        b = rMax;
    }
};

struct SHSVtoRGB {
    HWY_INLINE void operator()(V& h, V& s, V& v) const
    {
        const DI di;
        const V x = hn::IfThenElse(hn::Eq(h, K(1.0f)), K(0.0f), hn::Mul(K(6.0f), h));
        const auto i = hn::ConvertTo(di, x);
        const V f = hn::Sub(x, hn::ConvertTo(DF(), i));
        const V p = hn::Mul(v, hn::Sub(K(1.0f), s));
        const V q = hn::Mul(v, hn::Sub(K(1.0f), hn::Mul(s, f)));
        const V t = hn::Mul(v, hn::Sub(K(1.0f), hn::Mul(s, hn::Sub(K(1.0f), f))));
        const auto is = [&](int32_t n) { return hn::RebindMask(DF(), hn::Eq(i, hn::Set(di, n))); };
        // The sector's three values, sector 5 (and any other) first.
        V r = v, g = p, b = q;
        const auto sector = [&](int32_t n, V rn, V gn, V bn) {
            const M m = is(n);
            r = hn::IfThenElse(m, rn, r);
            g = hn::IfThenElse(m, gn, g);
            b = hn::IfThenElse(m, bn, b);
        };
        sector(0, v, t, p);
        sector(1, q, v, p);
        sector(2, p, v, t);
        sector(3, p, q, v);
        sector(4, t, p, v);
        const M fGrey = hn::Eq(s, K(0.0f));
        h = hn::IfThenElse(fGrey, v, r);
        s = hn::IfThenElse(fGrey, v, g);
        v = hn::IfThenElse(fGrey, v, b);
    }
};

// XYZ to L, a, b in place.
HWY_INLINE void XYZtoLABInPlace(V& x, V& y, V& z)
{
    const V fx = LabF(hn::Div(x, K(kWhiteX)));
    const V fy = LabF(y);
    const V fz = LabF(hn::Div(z, K(kWhiteZ)));
    x = hn::Sub(hn::Mul(K(kLightnessScale), fy), K(kLightnessOffset));
    y = hn::Sub(fx, fy);
    z = hn::Sub(fy, fz);
}

struct SXYZtoLAB {
    HWY_INLINE void operator()(V& x, V& y, V& z) const { XYZtoLABInPlace(x, y, z); }
};

struct SRGBtoLAB {
    HWY_INLINE void operator()(V& r, V& g, V& b) const
    {
        const V lr = ToLinear(r), lg = ToLinear(g), lb = ToLinear(b);
        r = Dot(kToXYZ[0], lr, lg, lb);
        g = Dot(kToXYZ[1], lr, lg, lb);
        b = Dot(kToXYZ[2], lr, lg, lb);
        XYZtoLABInPlace(r, g, b);
    }
};

struct SLABtoRGB {
    HWY_INLINE void operator()(V& L, V& a, V& b) const
    {
        const V fy = hn::Div(hn::Add(L, K(kLightnessOffset)), K(kLightnessScale));
        const V x = hn::Mul(LabInverse(hn::Add(fy, a)), K(kWhiteX));
        const V y = LabInverse(fy);
        const V z = hn::Mul(LabInverse(hn::Sub(fy, b)), K(kWhiteZ));
        L = EncodeClamped(Dot(kFromXYZ[0], x, y, z));
        a = EncodeClamped(Dot(kFromXYZ[1], x, y, z));
        b = EncodeClamped(Dot(kFromXYZ[2], x, y, z));
    }
};

// --- Rows ----------------------------------------------------------------------------

// n colours of three interleaved floats through the conversion; the last
// part vector goes through a padded copy.
template <class TConvert>
void Row3(const float* pIn, float* pOut, int32_t n)
{
    const DF df;
    const int32_t nLanes = int32_t(hn::Lanes(df));
    const TConvert convert;
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        V a, b, c;
        hn::LoadInterleaved3(df, pIn + 3 * i, a, b, c);
        convert(a, b, c);
        hn::StoreInterleaved3(a, b, c, df, pOut + 3 * i);
    }
    if (i >= n)
        return;
    HWY_ALIGN float aPart[3 * kMaxLanes];
    std::fill(aPart, aPart + 3 * kMaxLanes, 0.5f);
    const size_t nBytes = size_t(n - i) * 3 * sizeof(float);
    std::memcpy(aPart, pIn + 3 * i, nBytes);
    V a, b, c;
    hn::LoadInterleaved3(df, aPart, a, b, c);
    convert(a, b, c);
    hn::StoreInterleaved3(a, b, c, df, aPart);
    std::memcpy(pOut + 3 * i, aPart, nBytes);
}

void RGBtoHSV(const float* pIn, float* pOut, int32_t n) { Row3<SRGBtoHSV>(pIn, pOut, n); }
void HSVtoRGB(const float* pIn, float* pOut, int32_t n) { Row3<SHSVtoRGB>(pIn, pOut, n); }
void RGBtoLAB(const float* pIn, float* pOut, int32_t n) { Row3<SRGBtoLAB>(pIn, pOut, n); }
void LABtoRGB(const float* pIn, float* pOut, int32_t n) { Row3<SLABtoRGB>(pIn, pOut, n); }
void XYZtoLAB(const float* pIn, float* pOut, int32_t n) { Row3<SXYZtoLAB>(pIn, pOut, n); }

}  // namespace HWY_NAMESPACE
}  // namespace ColourRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ColourRow {
HWY_EXPORT(RGBtoHSV);
HWY_EXPORT(HSVtoRGB);
HWY_EXPORT(RGBtoLAB);
HWY_EXPORT(LABtoRGB);
HWY_EXPORT(XYZtoLAB);
}  // namespace ColourRow

using namespace ColourRow;

void CColourSpace::RGBtoHSVRow(const float* pIn, float* pOut, int32_t n) { HWY_DYNAMIC_DISPATCH(RGBtoHSV)(pIn, pOut, n); }
void CColourSpace::HSVtoRGBRow(const float* pIn, float* pOut, int32_t n) { HWY_DYNAMIC_DISPATCH(HSVtoRGB)(pIn, pOut, n); }
void CColourSpace::RGBtoLABRow(const float* pIn, float* pOut, int32_t n) { HWY_DYNAMIC_DISPATCH(RGBtoLAB)(pIn, pOut, n); }
void CColourSpace::LABtoRGBRow(const float* pIn, float* pOut, int32_t n) { HWY_DYNAMIC_DISPATCH(LABtoRGB)(pIn, pOut, n); }
void CColourSpace::XYZtoLABRow(const float* pIn, float* pOut, int32_t n) { HWY_DYNAMIC_DISPATCH(XYZtoLAB)(pIn, pOut, n); }
#endif
