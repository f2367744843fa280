// The vector forms of GrainRowVector's rows: one column a 32-bit lane, a
// grain row's values gathered at the columns' places in it; no lerp's
// product passes 2^32 whatever the values.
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

constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(int32_t);

// block(pOut, apIn) on every whole vector of n lanes of pOut and the inputs,
// then on the tail through padded lanes: nothing past the row is touched.
template <size_t kInputs, class F>
HWY_INLINE void ForBlocks(int32_t* pOut, const int32_t* const (&apIn)[kInputs], int32_t n, const F& block)
{
    const size_t N = hn::Lanes(D());
    const int32_t* apAt[kInputs];
    size_t i = 0;
    for (; i + N <= size_t(n); i += N) {
        for (size_t k = 0; k < kInputs; ++k)
            apAt[k] = apIn[k] + i;
        block(pOut + i, apAt);
    }
    if (i == size_t(n))
        return;
    const size_t nLeft = size_t(n) - i;
    HWY_ALIGN int32_t aOut[kMaxLanes] = {};
    HWY_ALIGN int32_t aIn[kInputs][kMaxLanes] = {};
    std::memcpy(aOut, pOut + i, nLeft * sizeof(int32_t));
    for (size_t k = 0; k < kInputs; ++k) {
        std::memcpy(aIn[k], apIn[k] + i, nLeft * sizeof(int32_t));
        apAt[k] = aIn[k];
    }
    block(aOut, apAt);
    std::memcpy(pOut + i, aOut, nLeft * sizeof(int32_t));
}

void Resample(int32_t* pOut, int32_t n, const int32_t* pRow, const int32_t* pLeft, const int32_t* pRight,
              const int32_t* pFraction)
{
    const D d;
    ForBlocks(pOut, {pLeft, pRight, pFraction}, n, [&](int32_t* pAt, const int32_t* const* apAt) {
        const V xa = hn::LoadU(d, apAt[0]), xb = hn::LoadU(d, apAt[1]), fx = hn::LoadU(d, apAt[2]);
        hn::StoreU(Lerp(hn::GatherIndex(d, pRow, xa), hn::GatherIndex(d, pRow, xb), fx), d, pAt);
    });
}

void Row(int32_t* pGrain, int32_t n, const int32_t* pTop, const int32_t* pBottom, int32_t fy, int32_t k,
         int32_t nWeight)
{
    const D d;
    const V vfy = K(fy), vk = K(k), vWeight = K(nWeight);
    const bool fInvert = k < 0;
    ForBlocks(pGrain, {pTop, pBottom}, n, [&](int32_t* pAt, const int32_t* const* apAt) {
        const V v = Lerp(hn::LoadU(d, apAt[0]), hn::LoadU(d, apAt[1]), vfy);
        const V nGrain = hn::Mul(fInvert ? hn::Sub(v, K(255)) : v, vk);
        hn::StoreU(Lerp(hn::LoadU(d, pAt), nGrain, vWeight), d, pAt);
    });
}

}  // namespace HWY_NAMESPACE
}  // namespace GrainRowVector
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace GrainRowVector {
HWY_EXPORT(Resample);
HWY_EXPORT(Row);

void Resample(int32_t* pOut, int32_t n, const int32_t* pRow, const int32_t* pLeft, const int32_t* pRight,
              const int32_t* pFraction)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(Resample)(pOut, n, pRow, pLeft, pRight, pFraction);
}

void Row(int32_t* pGrain, int32_t n, const int32_t* pTop, const int32_t* pBottom, int32_t fy, int32_t k,
         int32_t nWeight)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(Row)(pGrain, n, pTop, pBottom, fy, k, nWeight);
}

} // namespace GrainRowVector
#endif
