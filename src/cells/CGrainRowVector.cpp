// The vector form of GrainRowVector::Row: one column a 32-bit lane, the
// grain image's values gathered from its two widened rows; no lerp's product
// passes 2^32 whatever the values.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cells/CGrainRowVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

#include "cells/CGrainRows.h"
#include "raster/CPixelLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace GrainRowVector {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<int32_t>;
using V = hn::Vec<D>;

HWY_INLINE V K(int32_t n) { return hn::Set(D(), n); }

// StackRows::Lerp.
HWY_INLINE V Lerp(V a, V b, V f)
{
    return PixelLanes::HWY_NAMESPACE::Lerp256(a, b, f);
}

struct SArgs {
    const int32_t* pTop;
    const int32_t* pBottom;
    V fy, k, nWeight;
    bool fInvert;
};

HWY_INLINE void Block(int32_t* pGrain, const int32_t* pLeft, const int32_t* pRight, const int32_t* pFraction,
                      const SArgs& args)
{
    const D d;
    const V xa = hn::LoadU(d, pLeft), xb = hn::LoadU(d, pRight), fx = hn::LoadU(d, pFraction);
    const V nTop = Lerp(hn::GatherIndex(d, args.pTop, xa), hn::GatherIndex(d, args.pTop, xb), fx);
    const V nBottom = Lerp(hn::GatherIndex(d, args.pBottom, xa), hn::GatherIndex(d, args.pBottom, xb), fx);
    const V v = Lerp(nTop, nBottom, args.fy);
    const V nGrain = hn::Mul(args.fInvert ? hn::Sub(v, K(255)) : v, args.k);
    hn::StoreU(Lerp(hn::LoadU(d, pGrain), nGrain, args.nWeight), d, pGrain);
}

void Row(int32_t* pGrain, int32_t n, const int32_t* pTop, const int32_t* pBottom, const int32_t* pLeft,
         const int32_t* pRight, const int32_t* pFraction, int32_t fy, int32_t k, int32_t nWeight)
{
    const D d;
    constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(int32_t);
    const size_t N = hn::Lanes(d);
    const SArgs args{pTop, pBottom, K(fy), K(k), K(nWeight), k < 0};
    size_t i = 0;
    for (; i + N <= size_t(n); i += N)
        Block(pGrain + i, pLeft + i, pRight + i, pFraction + i, args);
    if (i == size_t(n))
        return;
    // The row's tail through padded lanes: nothing past the row is touched.
    const size_t nLeft = size_t(n) - i;
    HWY_ALIGN int32_t aGrain[kMaxLanes] = {}, aLeft[kMaxLanes] = {}, aRight[kMaxLanes] = {}, aFraction[kMaxLanes] = {};
    std::memcpy(aGrain, pGrain + i, nLeft * sizeof(int32_t));
    std::memcpy(aLeft, pLeft + i, nLeft * sizeof(int32_t));
    std::memcpy(aRight, pRight + i, nLeft * sizeof(int32_t));
    std::memcpy(aFraction, pFraction + i, nLeft * sizeof(int32_t));
    Block(aGrain, aLeft, aRight, aFraction, args);
    std::memcpy(pGrain + i, aGrain, nLeft * sizeof(int32_t));
}

}  // namespace HWY_NAMESPACE
}  // namespace GrainRowVector
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace GrainRowVector {
HWY_EXPORT(Row);

void Row(int32_t* pGrain, int32_t n, const int32_t* pTop, const int32_t* pBottom, const int32_t* pLeft,
         const int32_t* pRight, const int32_t* pFraction, int32_t fy, int32_t k, int32_t nWeight)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(Row)(pGrain, n, pTop, pBottom, pLeft, pRight, pFraction, fy, k, nWeight);
}

} // namespace GrainRowVector
#endif
