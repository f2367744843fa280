// The stroke's coverage kept at its largest along a row, compiled once per
// processor target and chosen at run time; the row's tail goes through the
// value-by-value form.
#undef HWY_TARGET_INCLUDE
// Raises each destination value to the source value where that is larger and finds the first and
// last index that changed. MaxCoverageRow runs the build of MaxRowVector that suits the processor;
// that one takes whole vectors and leaves the remainder to MaxCoverageRowScalar, whose tail
// indices it shifts back by i. An unchanged row leaves each of the three with first = n and last =
// -1.
#define HWY_TARGET_INCLUDE "brushes/BrushMaxRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "brushes/BrushShared.h"
#include <algorithm>

HWY_BEFORE_NAMESPACE();
namespace pictova_brushes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void MaxRowVector(uint16_t* dst, const uint16_t* src, int32_t n, int32_t& first, int32_t& last)
{
    const hn::ScalableTag<uint16_t> d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    first = n;
    last = -1;
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto old = hn::LoadU(d, dst + i);
        const auto add = hn::LoadU(d, src + i);
        const auto grew = hn::Gt(add, old);
        if (hn::AllFalse(d, grew))
            continue;
        // Scans back to the last lane that grew. AllFalse has ruled out a block without one, so
        // high stays at 0 or above. The scan must come before the store, after which no src value
        // exceeds dst.
        int32_t high = nLanes - 1;
        while (src[i + high] <= dst[i + high])
            --high;
        hn::StoreU(hn::Max(old, add), d, dst + i);
        first = std::min(first, i + int32_t(hn::FindKnownFirstTrue(d, grew)));
        last = i + high;
    }
    // With 8 lanes and n = 20, two blocks cover 0 to 15 and the tail has 4 values, so a tail index
    // of 2 becomes 18.
    int32_t tailFirst = 0, tailLast = -1;
    brushshared::MaxCoverageRowScalar(dst + i, src + i, n - i, tailFirst, tailLast);
    if (tailLast >= tailFirst) {
        first = std::min(first, i + tailFirst);
        last = i + tailLast;
    }
}

} // namespace HWY_NAMESPACE
} // namespace pictova_brushes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_brushes {
HWY_EXPORT(MaxRowVector);
} // namespace pictova_brushes

namespace brushshared {

void MaxCoverageRowScalar(uint16_t* dst, const uint16_t* src, int32_t n, int32_t& first, int32_t& last)
{
    first = n;
    last = -1;
    for (int32_t i = 0; i < n; ++i) {
        if (src[i] <= dst[i])
            continue;
        dst[i] = src[i];
        first = std::min(first, i);
        last = i;
    }
}

void MaxCoverageRow(uint16_t* dst, const uint16_t* src, int32_t n, int32_t& first, int32_t& last)
{
    first = n;
    last = -1;
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_brushes::MaxRowVector)(dst, src, n, first, last);
}

} // namespace brushshared
#endif
