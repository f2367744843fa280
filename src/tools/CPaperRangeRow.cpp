// The vector form of the paper range's scan for values outside the range,
// compiled once per processor target and chosen at run time: a vector of
// values is looked at whole, and the first that lies outside is found in it.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tools/CPaperRangeRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "tools/CPaperRange.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_tools {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

int32_t FirstOutsideVector(const int32_t* pValues, int32_t n, int32_t nLow, int32_t nHigh)
{
    const hn::ScalableTag<int32_t> d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const auto vLow = hn::Set(d, nLow), vHigh = hn::Set(d, nHigh);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto v = hn::LoadU(d, pValues + i);
        const auto outside = hn::Or(hn::Lt(v, vLow), hn::Gt(v, vHigh));
        if (!hn::AllFalse(d, outside))
            return i + int32_t(hn::FindKnownFirstTrue(d, outside));
    }
    return i + FirstOutsideScalar(pValues + i, n - i, nLow, nHigh);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_tools
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_tools {
HWY_EXPORT(FirstOutsideVector);
} // namespace pictova_tools

int32_t FirstOutside(const int32_t* pValues, int32_t n, int32_t nLow, int32_t nHigh)
{
    return n > 0 ? HWY_DYNAMIC_DISPATCH(pictova_tools::FirstOutsideVector)(pValues, n, nLow, nHigh) : 0;
}

int32_t FirstOutsideScalar(const int32_t* pValues, int32_t n, int32_t nLow, int32_t nHigh)
{
    int32_t i = 0;
    while (i < n && pValues[i] >= nLow && pValues[i] <= nHigh)
        ++i;
    return i;
}
#endif
