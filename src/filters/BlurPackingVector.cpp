// The vector form of the blur's packing: a lane per pixel, the same integer
// arithmetic as PackWord (every product stays below 2^32). See VECTOR.md for
// how this file is built once per instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/BlurPackingVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "filters/BlurPacking.h"

HWY_BEFORE_NAMESPACE();
namespace BlurPacking {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using V = hn::Vec<D>;

HWY_INLINE V K(uint32_t n) { return hn::Set(D(), n); }

HWY_INLINE V Pack(V p, int pack)
{
    const V a = hn::ShiftRight<24>(p);
    const V r = hn::And(hn::ShiftRight<16>(p), K(0xFF));
    const V g = hn::And(hn::ShiftRight<8>(p), K(0xFF));
    const V b = hn::And(p, K(0xFF));
    const V scale = K(0x10202u), k257 = K(257);
    if (pack == int(EPack::kAlphaRed))
        return hn::Or(hn::ShiftLeft<16>(hn::Mul(a, k257)), hn::ShiftRight<16>(hn::Mul(hn::Mul(r, a), scale)));
    if (pack == int(EPack::kGreenBlue))
        return hn::Or(hn::ShiftLeft<16>(hn::Mul(g, k257)), hn::Mul(b, k257));
    return hn::Or(hn::And(hn::Mul(hn::Mul(g, a), scale), K(0xFFFF0000u)),
                  hn::ShiftRight<16>(hn::Mul(hn::Mul(b, a), scale)));
}

// Packs the leading whole vectors; returns how many pixels that is and
// the alphas seen among them.
int32_t PackVectors(const uint32_t* pPixels, uint32_t* pWords, int32_t n, int pack, int32_t* pSeen)
{
    const D d;
    const int32_t lanes = int32_t(hn::Lanes(d));
    auto low = hn::Set(d, 255), high = hn::Zero(d);
    int32_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const V p = hn::LoadU(d, pPixels + i);
        const V a = hn::ShiftRight<24>(p);
        low = hn::Min(low, a);
        high = hn::Max(high, a);
        hn::StoreU(Pack(p, pack), d, pWords + i);
    }
    pSeen[0] = i > 0 && hn::GetLane(hn::MinOfLanes(d, low)) < 255 ? 1 : 0;
    pSeen[1] = i > 0 && hn::GetLane(hn::MaxOfLanes(d, high)) > 0 ? 1 : 0;
    return i;
}

}  // namespace HWY_NAMESPACE
}  // namespace BlurPacking
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace BlurPacking {

HWY_EXPORT(PackVectors);

SAlphaSeen PackRow(const uint32_t* pPixels, uint32_t* pWords, int32_t n, EPack pack)
{
    int32_t seen[2] = {0, 0};
    const int32_t done = HWY_DYNAMIC_DISPATCH(PackVectors)(pPixels, pWords, n, int(pack), seen);
    SAlphaSeen rest = PackRowScalar(pPixels + done, pWords + done, n - done, pack);
    rest.fTransparent = rest.fTransparent || seen[0];
    rest.fVisible = rest.fVisible || seen[1];
    return rest;
}

}  // namespace BlurPacking
#endif
