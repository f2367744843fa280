// The vector form of GammaRow::SourceOver: one pixel a 32-bit lane, every
// case of CPixel::GammaAlphaBlend worked out for all lanes and the one that
// applies picked in the order the pixel procedure tests them. The gamma
// tables are read with 32-bit gathers at byte offsets, the wanted entry cut
// out of the word; no gather reaches past the table.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "raster/CGammaRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

#include "raster/CGammaRow.h"
#include "raster/CPixelLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace GammaRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using PixelLanes::HWY_NAMESPACE::Channel;
using PixelLanes::HWY_NAMESPACE::Quotient;

using D = hn::ScalableTag<int32_t>;
using V = hn::Vec<D>;

HWY_INLINE V K(int32_t n) { return hn::Set(D(), n); }

// The linear value of each lane's channel value (0..255).
HWY_INLINE V ToLinear(const CPixel::CGammaTable& gt, V c)
{
    const int32_t* pBase = reinterpret_cast<const int32_t*>(gt.m_aToLinear);
    return hn::And(hn::GatherOffset(D(), pBase, hn::Add(c, c)), K(0xFFFF));
}

// The channel value of each lane's linear value (0..4095); the last three
// entries are cut from the word that ends at the table's end.
HWY_INLINE V FromLinear(const CPixel::CGammaTable& gt, V v)
{
    constexpr int32_t kLast = int32_t(sizeof gt.m_aFromLinear) - 4;
    const int32_t* pBase = reinterpret_cast<const int32_t*>(gt.m_aFromLinear);
    const V nAt = hn::Min(v, K(kLast));
    const V w = hn::GatherOffset(D(), pBase, nAt);
    return hn::And(hn::Shr(w, hn::ShiftLeft<3>(hn::Sub(v, nAt))), K(255));
}

// CPixel::Step16 of linear values x toward y by the 16-bit weight A.
HWY_INLINE V Step16(V x, V y, V A)
{
    const hn::RebindToUnsigned<D> du;
    const auto Toward = [&](V from, V to) {
        return hn::BitCast(D(), hn::ShiftRight<16>(hn::Add(hn::Mul(hn::BitCast(du, hn::Sub(to, from)), hn::BitCast(du, A)),
                                                          hn::Set(du, 0x7FFFu))));
    };
    return hn::IfThenElse(hn::Gt(x, y), hn::Sub(x, Toward(y, x)), hn::Add(x, Toward(x, y)));
}

// CPixel's LinearBlend of s over an opaque d by the 16-bit weight A.
HWY_INLINE V LinearBlend(const CPixel::CGammaTable& gt, const V (&x)[3], const V (&y)[3], V A)
{
    V r = K(int32_t(0xFF000000u));
    for (int i = 0; i < 3; ++i)
        r = hn::Or(r, hn::ShiftLeftSame(FromLinear(gt, Step16(x[i], y[i], A)), 8 * i));
    return r;
}

// CPixel's LinearComposite of s over a translucent d, with their 16-bit
// alphas D16 and A.
HWY_INLINE V LinearComposite(const CPixel::CGammaTable& gt, const V (&x)[3], const V (&y)[3], V D16, V A)
{
    const hn::RebindToUnsigned<D> du;
    // CPixel::CompositeAlpha16 and the destination's weight, in unsigned lanes.
    const auto R = hn::ShiftRight<16>(hn::Sub(hn::Set(du, 0xFFFFFFFFu), hn::Mul(hn::BitCast(du, hn::Sub(K(65535), D16)),
                                                                             hn::BitCast(du, hn::Sub(K(65535), A)))));
    const auto nDestWeight = hn::ShiftRight<16>(hn::Mul(hn::BitCast(du, D16), hn::BitCast(du, hn::Sub(K(65536), A))));
    // Lanes of no composite alpha take no part; their quotient is not used.
    const V nR = hn::Max(hn::BitCast(D(), R), K(1));
    V r = hn::ShiftLeft<24>(hn::ShiftRight<8>(nR));
    for (int i = 0; i < 3; ++i) {
        const auto nSum = hn::Add(hn::Mul(hn::BitCast(du, y[i]), hn::BitCast(du, A)),
                                  hn::Mul(hn::BitCast(du, x[i]), nDestWeight));
        r = hn::Or(r, hn::ShiftLeftSame(FromLinear(gt, Quotient(hn::BitCast(D(), nSum), nR)), 8 * i));
    }
    return r;
}

// CPixel::GammaAlphaBlend of each lane. The gamma paths are worked out only
// when some lane takes them.
HWY_INLINE V Blend(const CPixel::CGammaTable& gt, V d, V s)
{
    const V a = Channel<24>(s), da = Channel<24>(d);
    const auto fKeep = hn::Eq(a, K(0));
    const auto fDone = hn::Or(fKeep, hn::Or(hn::Eq(a, K(255)), hn::Eq(da, K(0))));
    V r = hn::IfThenElse(fKeep, d, s);
    if (hn::AllTrue(D(), fDone))
        return r;
    const auto fOpaque = hn::Eq(da, K(255));
    const auto fBlend = hn::AndNot(fDone, fOpaque);
    const auto fComposite = hn::AndNot(fDone, hn::Not(fOpaque));
    const V A = hn::Mul(a, K(257));
    const V x[3] = {ToLinear(gt, Channel<0>(d)), ToLinear(gt, Channel<8>(d)), ToLinear(gt, Channel<16>(d))};
    const V y[3] = {ToLinear(gt, Channel<0>(s)), ToLinear(gt, Channel<8>(s)), ToLinear(gt, Channel<16>(s))};
    if (!hn::AllFalse(D(), fBlend))
        r = hn::IfThenElse(fBlend, LinearBlend(gt, x, y, A), r);
    if (!hn::AllFalse(D(), fComposite))
        r = hn::IfThenElse(fComposite, LinearComposite(gt, x, y, hn::Mul(da, K(257)), A), r);
    return r;
}

void SourceOver(CPixel* pDest, const CPixel* pSource, int32_t n, const CPixel::CGammaTable& gt)
{
    const D d;
    const size_t N = hn::Lanes(d);
    int32_t* pD = reinterpret_cast<int32_t*>(pDest);
    const int32_t* pS = reinterpret_cast<const int32_t*>(pSource);
    size_t i = 0;
    for (; i + N <= size_t(n); i += N)
        hn::StoreU(Blend(gt, hn::LoadU(d, pD + i), hn::LoadU(d, pS + i)), d, pD + i);
    if (i == size_t(n))
        return;
    // The row's tail through padded lanes: nothing past the row is touched.
    constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(int32_t);
    HWY_ALIGN int32_t aDest[kMaxLanes] = {};
    HWY_ALIGN int32_t aSource[kMaxLanes] = {};
    const size_t nLeft = size_t(n) - i;
    std::memcpy(aDest, pD + i, nLeft * sizeof(int32_t));
    std::memcpy(aSource, pS + i, nLeft * sizeof(int32_t));
    hn::Store(Blend(gt, hn::Load(d, aDest), hn::Load(d, aSource)), d, aDest);
    std::memcpy(pD + i, aDest, nLeft * sizeof(int32_t));
}

}  // namespace HWY_NAMESPACE
}  // namespace GammaRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace GammaRow {
HWY_EXPORT(SourceOver);

void SourceOver(CPixel* pDest, const CPixel* pSource, int32_t n, const CPixel::CGammaTable& gt)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(SourceOver)(pDest, pSource, n, gt);
}

void SourceOverReference(CPixel* pDest, const CPixel* pSource, int32_t n, const CPixel::CGammaTable& gt)
{
    for (int32_t i = 0; i < n; ++i)
        pDest[i] = CPixel::GammaAlphaBlend(pDest[i], pSource[i], gt);
}

} // namespace GammaRow
#endif
