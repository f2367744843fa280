// A row of the marquee's edge map, compiled once per processor target and
// chosen at run time; the row's tail goes through the pixel-by-pixel form.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tools/CSelectionEdgeRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "tools/CSelectionEdgeRow.h"
#include <algorithm>
#include <cstring>

// Compiled once, though the file is read once per target.
#ifndef PICTOVA_SELECTION_EDGE_ROW_TAIL
#define PICTOVA_SELECTION_EDGE_ROW_TAIL
namespace {

constexpr uint16_t kInsideBelow = 0x8000;
constexpr uint16_t kCountsUpTo = 0xFEFF;

// Pixels from start on, one at a time; the words were cleared before.
void EdgeTail(const uint16_t* values, int32_t start, int32_t n, uint32_t* words, int32_t& first, int32_t& last)
{
    for (int32_t x = start; x < n; ++x) {
        const uint16_t v = values[x];
        if (v < kInsideBelow)
            words[x >> 5] |= 1u << (x & 31);
        if (v <= kCountsUpTo) {
            first = std::min(first, x);
            last = x;
        }
    }
}

} // namespace
#endif

HWY_BEFORE_NAMESPACE();
namespace pictova_tools {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void EdgeRowVector(const uint16_t* values, int32_t n, uint32_t* words, int32_t& first, int32_t& last)
{
    const hn::ScalableTag<uint16_t> d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    int32_t x = 0;
    // Whole bytes of bits only: narrower vectors leave the row to the tail.
    if (nLanes % 8 == 0) {
        auto* bytes = reinterpret_cast<uint8_t*>(words);
        const auto inside = hn::Set(d, kInsideBelow);
        const auto counts = hn::Set(d, uint16_t(kCountsUpTo + 1));
        int32_t lastBlock = -1;
        for (; x + nLanes <= n; x += nLanes) {
            const auto v = hn::LoadU(d, values + x);
            hn::StoreMaskBits(d, hn::Lt(v, inside), bytes + (x >> 3));
            const auto counted = hn::Lt(v, counts);
            if (hn::AllFalse(d, counted))
                continue;
            if (first > x)
                first = x + int32_t(hn::FindFirstTrue(d, counted));
            lastBlock = x;
        }
        for (int32_t i = lastBlock + nLanes - 1; lastBlock >= 0 && i >= lastBlock; --i)
            if (values[i] <= kCountsUpTo) {
                last = i;
                break;
            }
    }
    EdgeTail(values, x, n, words, first, last);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_tools
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_tools {
HWY_EXPORT(EdgeRowVector);
} // namespace pictova_tools

namespace {

void ClearRow(int32_t n, uint32_t* words, int32_t& first, int32_t& last)
{
    std::memset(words, 0, size_t((n + 31) / 32) * sizeof(uint32_t));
    first = n;
    last = -1;
}

} // namespace

void SelectionEdgeRowScalar(const uint16_t* values, int32_t n, uint32_t* words, int32_t& first, int32_t& last)
{
    ClearRow(n, words, first, last);
    EdgeTail(values, 0, n, words, first, last);
}

void SelectionEdgeRow(const uint16_t* values, int32_t n, uint32_t* words, int32_t& first, int32_t& last)
{
    ClearRow(n, words, first, last);
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_tools::EdgeRowVector)(values, n, words, first, last);
}
#endif
