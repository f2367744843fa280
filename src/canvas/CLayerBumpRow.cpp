// The vector rows of the bump modes: one cell a 32-bit lane. A height
// times an alpha stays below 2^24.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each enabled target, so the code down to
// HWY_AFTER_NAMESPACE is compiled once per instruction set. The path has to follow the file if it
// is moved.
#define HWY_TARGET_INCLUDE "canvas/CLayerBumpRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

#include "canvas/CLayerBumpRow.h"
#include "raster/CPixelLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace LayerBumpRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<int32_t>;
using V = hn::Vec<D>;
using DU = hn::RebindToUnsigned<D>;

enum class EKind { kMax, kReplace, kAdd };

HWY_INLINE V K(int32_t n) { return hn::Set(D(), n); }

// CLayerBlend::BumpBlendReplace: dest moved toward the source by the
// weight's scale w (at most 256) of their distance, rounded.
HWY_INLINE V Replace(V nDest, V nSource, V a)
{
    // Maps an alpha of 0..255 to a scale of 0..256 without a division: 255 gives 256, 128 gives
    // 129 and 1 gives 1. The largest product, 255 * 0x40807F, still fits a signed lane.
    const V w = hn::Min(hn::ShiftRight<22>(hn::Mul(a, K(0x40807F))), K(256));
    return PixelLanes::HWY_NAMESPACE::Lerp256(nDest, nSource, w);
}

// Blends one full vector of cells into the heights in place. The parameter K hides the helper K()
// in here, which is why constants are spelled with hn::Set.
template <EKind K>
HWY_INLINE void Block(int32_t* pHeights, const int32_t* pCells, V o)
{
    const D d;
    const DU du;
    V c, nSecond;
    hn::LoadInterleaved2(d, pCells, c, nSecond);
    // Both shifts work on unsigned lanes, so an alpha of 128 or more is not sign-extended. Alpha
    // 128 at opacity 128 gives 64.
    const V a = hn::BitCast(d, hn::ShiftRight<8>(hn::Mul(hn::ShiftRight<24>(hn::BitCast(du, c)), hn::BitCast(du, o))));
    // Only the low 16 bits of the cell's second word are the height; the rest must be masked off
    // before the product.
    const V nSource = hn::Mul(hn::And(nSecond, hn::Set(d, 0xFFFF)), a);
    const V nDest = hn::LoadU(d, pHeights);
    V r;
    // Settled at compile time, so each row holds a single formula. The add goes through unsigned
    // lanes and wraps on overflow.
    if constexpr (K == EKind::kMax)
        r = hn::Max(nDest, nSource);
    else if constexpr (K == EKind::kAdd)
        r = hn::BitCast(d, hn::Add(hn::BitCast(du, nDest), hn::BitCast(du, nSource)));
    else
        r = Replace(nDest, nSource, a);
    hn::StoreU(r, d, pHeights);
}

// Whole vectors first, then the rest: with 8 lanes and n = 19, two blocks cover 16 cells and the
// tail 3. n must not be negative, because it is compared as size_t.
template <EKind K>
void Row(int32_t* pHeights, const CPaintCell* pCells, int32_t n, int32_t o)
{
    const D d;
    // An upper bound known at compile time to size the tail arrays; the real lane count N may be
    // known only at run time.
    constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(int32_t);
    const size_t N = hn::Lanes(d);
    const V vO = hn::Set(d, o);
    const int32_t* pC = reinterpret_cast<const int32_t*>(pCells);
    size_t i = 0;
    for (; i + N <= size_t(n); i += N)
        Block<K>(pHeights + i, pC + 2 * i, vO);
    if (i == size_t(n))
        return;
    // The row's tail through padded lanes: nothing past the row is touched.
    const size_t nLeft = size_t(n) - i;
    HWY_ALIGN int32_t aHeights[kMaxLanes] = {};
    HWY_ALIGN int32_t aCells[2 * kMaxLanes] = {};
    std::memcpy(aHeights, pHeights + i, nLeft * sizeof(int32_t));
    std::memcpy(aCells, pC + 2 * i, nLeft * sizeof(CPaintCell));
    Block<K>(aHeights, aCells, vO);
    std::memcpy(pHeights + i, aHeights, nLeft * sizeof(int32_t));
}

void MaxRow(int32_t* h, const CPaintCell* c, int32_t n, int32_t o) { Row<EKind::kMax>(h, c, n, o); }
void ReplaceRow(int32_t* h, const CPaintCell* c, int32_t n, int32_t o) { Row<EKind::kReplace>(h, c, n, o); }
void AddRow(int32_t* h, const CPaintCell* c, int32_t n, int32_t o) { Row<EKind::kAdd>(h, c, n, o); }

}  // namespace HWY_NAMESPACE
}  // namespace LayerBumpRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "canvas/CLayerBlend.h"

namespace LayerBumpRow {
// Under HWY_ONCE, so the tables of per-target functions are built a single time.
HWY_EXPORT(MaxRow);
HWY_EXPORT(ReplaceRow);
HWY_EXPORT(AddRow);

namespace {

template <CLayerBlend::BumpBlendProc F>
void Reference(int32_t* pHeights, const CPaintCell* pCells, int32_t n, int32_t o)
{
    for (int32_t i = 0; i < n; ++i) {
        const int32_t a = int32_t((pCells[i].Alpha() * uint32_t(o)) >> 8);
        pHeights[i] = F(pHeights[i], int32_t(pCells[i].m_nHeight) * a, a);
    }
}

// The target is picked inside the call, which gives ForMode one fixed address per mode to hand
// out.
void MaxDispatch(int32_t* h, const CPaintCell* c, int32_t n, int32_t o) { HWY_DYNAMIC_DISPATCH(MaxRow)(h, c, n, o); }
void ReplaceDispatch(int32_t* h, const CPaintCell* c, int32_t n, int32_t o)
{
    HWY_DYNAMIC_DISPATCH(ReplaceRow)(h, c, n, o);
}
void AddDispatch(int32_t* h, const CPaintCell* c, int32_t n, int32_t o) { HWY_DYNAMIC_DISPATCH(AddRow)(h, c, n, o); }

}  // namespace

// An unknown mode falls to the maximum here and in ReferenceForMode; the two switches must stay in
// step.
RowProc ForMode(int32_t nBumpMode)
{
    switch (nBumpMode) {
    case CLayerBlend::kBumpReplace: return &ReplaceDispatch;
    case CLayerBlend::kBumpAdd: return &AddDispatch;
    default: return &MaxDispatch;
    }
}

RowProc ReferenceForMode(int32_t nBumpMode)
{
    switch (nBumpMode) {
    case CLayerBlend::kBumpReplace: return &Reference<&CLayerBlend::BumpBlendReplace>;
    case CLayerBlend::kBumpAdd: return &Reference<&CLayerBlend::BumpBlendAdd>;
    default: return &Reference<&CLayerBlend::BumpBlendMax>;
    }
}

}  // namespace LayerBumpRow
#endif
