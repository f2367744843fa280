// The vector forms of the paper range's scan for values outside the range
// and of a row's extremes, compiled once per processor target and chosen at
// run time: a vector of values is looked at whole, and the first that lies
// outside is found in it.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tools/CPaperRangeRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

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

void ValueExtremesVector(const int32_t* pValues, int32_t n, int32_t& nMin, int32_t& nMax)
{
    const hn::ScalableTag<int32_t> d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    int32_t i = 0;
    nMin = nMax = pValues[0];
    if (n >= nLanes) {
        auto vMin = hn::LoadU(d, pValues), vMax = vMin;
        for (i = nLanes; i + nLanes <= n; i += nLanes) {
            const auto v = hn::LoadU(d, pValues + i);
            vMin = hn::Min(vMin, v);
            vMax = hn::Max(vMax, v);
        }
        nMin = hn::GetLane(hn::MinOfLanes(d, vMin));
        nMax = hn::GetLane(hn::MaxOfLanes(d, vMax));
    }
    for (; i < n; ++i) {
        nMin = std::min(nMin, pValues[i]);
        nMax = std::max(nMax, pValues[i]);
    }
}

} // namespace HWY_NAMESPACE
} // namespace pictova_tools
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_tools {
HWY_EXPORT(FirstOutsideVector);
HWY_EXPORT(ValueExtremesVector);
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

void ValueExtremes(const int32_t* pValues, int32_t n, int32_t& nMin, int32_t& nMax)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_tools::ValueExtremesVector)(pValues, n, nMin, nMax);
}

void ValueExtremesScalar(const int32_t* pValues, int32_t n, int32_t& nMin, int32_t& nMax)
{
    if (n <= 0)
        return;
    nMin = nMax = pValues[0];
    for (int32_t i = 1; i < n; ++i) {
        nMin = std::min(nMin, pValues[i]);
        nMax = std::max(nMax, pValues[i]);
    }
}
#endif
