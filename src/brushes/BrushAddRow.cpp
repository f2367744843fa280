// Spray amounts laid over the stroke's coverage along a row, compiled once
// per processor target and chosen at run time; the row's tail goes through
// the value-by-value form.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "brushes/BrushAddRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "brushes/BrushShared.h"
#include <algorithm>

#ifndef PICTOVA_BRUSH_ADD_ROW_ONCE
#define PICTOVA_BRUSH_ADD_ROW_ONCE
namespace {

// The coverage c with amount a (0..65536) laid over it.
inline uint32_t Grown(uint32_t c, uint32_t a)
{
    return std::min(65535u, c + (((65535u - c) * std::min(a, 65536u)) >> 16));
}

// The coverage c grows under amount a and reaches the mark.
inline bool Marked(uint32_t c, uint32_t a, uint32_t nMark)
{
    const uint32_t grown = Grown(c, a);
    return grown != c && grown >= nMark;
}

} // namespace
#endif

HWY_BEFORE_NAMESPACE();
namespace pictova_brushes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void AddRowVector(uint16_t* dst, const uint32_t* src, int32_t n, int32_t& first, int32_t& last, uint32_t nMark)
{
    const hn::ScalableTag<uint32_t> d32;
    const hn::Rebind<uint16_t, decltype(d32)> d16;
    const hn::RebindToSigned<decltype(d32)> di32; // narrowing to 16 bits starts from signed lanes
    const int32_t nLanes = int32_t(hn::Lanes(d32));
    const auto full = hn::Set(d32, 65535u);
    const auto most = hn::Set(d32, 65536u);
    // Below the mark in signed lanes: every value lies in 0..65535.
    const auto belowMark = hn::Set(di32, int32_t(nMark) - 1);
    first = n;
    last = -1;
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto c = hn::PromoteTo(d32, hn::LoadU(d16, dst + i));
        const auto a = hn::Min(hn::LoadU(d32, src + i), most);
        const auto grown = hn::Min(full, hn::Add(c, hn::ShiftRight<16>(hn::Mul(hn::Sub(full, c), a))));
        const auto grew = hn::Ne(grown, c);
        if (hn::AllFalse(d32, grew))
            continue;
        const auto changed = hn::And(grew, hn::RebindMask(d32, hn::Gt(hn::BitCast(di32, grown), belowMark)));
        const bool fMarked = !hn::AllFalse(d32, changed);
        int32_t high = nLanes - 1;
        while (fMarked && !Marked(dst[i + high], src[i + high], nMark))
            --high;
        hn::StoreU(hn::DemoteTo(d16, hn::BitCast(di32, grown)), d16, dst + i);
        if (!fMarked)
            continue;
        first = std::min(first, i + int32_t(hn::FindKnownFirstTrue(d32, changed)));
        last = i + high;
    }
    int32_t tailFirst = 0, tailLast = -1;
    brushshared::AddCoverageRowScalar(dst + i, src + i, n - i, tailFirst, tailLast, nMark);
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
HWY_EXPORT(AddRowVector);
} // namespace pictova_brushes

namespace brushshared {

void AddCoverageRowScalar(uint16_t* dst, const uint32_t* src, int32_t n, int32_t& first, int32_t& last,
                          uint32_t nMark)
{
    first = n;
    last = -1;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t grown = Grown(dst[i], src[i]);
        if (grown == dst[i])
            continue;
        dst[i] = uint16_t(grown);
        if (grown < nMark)
            continue;
        first = std::min(first, i);
        last = i;
    }
}

void AddCoverageRow(uint16_t* dst, const uint32_t* src, int32_t n, int32_t& first, int32_t& last, uint32_t nMark)
{
    first = n;
    last = -1;
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_brushes::AddRowVector)(dst, src, n, first, last, nMark);
}

} // namespace brushshared
#endif
