/*
 * Blends a whole row of cells over a destination row for the normal, multiply and screen modes,
 * many pixels at a time. Highway compiles the upper part again for each processor target, and the
 * part under HWY_ONCE a single time. Callers get a row function from ForMode, which at run time
 * dispatches to a target the processor supports; ReferenceForMode gives the scalar counterpart
 * built on the low forms.
 */
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "canvas/CLayerBlendRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "canvas/CLayerBlendRow.h"

#include <algorithm>

#include "canvas/CLayerBlendLanes-inl.h"
#include "raster/CPixelLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace LayerBlendRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using PixelLanes::HWY_NAMESPACE::DPixel;
using PixelLanes::HWY_NAMESPACE::VPixel;

using LayerBlendLanes::HWY_NAMESPACE::EKind;
using LayerBlendLanes::HWY_NAMESPACE::Low;

// Weighs the cell's alpha by o / 256 and keeps its colour: alpha 255 at o = 128 becomes 127. The
// colour bytes below the alpha take part in the product as its fraction. Up to o = 256 the product
// fits in 32 bits. A pixel whose alpha falls to 0 is cleared entirely.
HWY_INLINE VPixel Sources(VPixel c, VPixel o)
{
    const DPixel d;
    const VPixel a = hn::Mul(hn::ShiftRight<8>(c), o);
    const VPixel s = hn::Or(hn::And(a, hn::Set(d, 0xFF000000u)), hn::And(c, hn::Set(d, 0xFFFFFFu)));
    return hn::IfThenZeroElse(hn::Lt(a, hn::Set(d, 0x1000000u)), s);
}

template <EKind K>
void Row(uint32_t* pOut, uint32_t* pSource, const uint32_t* pDest, const uint32_t* pCells, int32_t nCellWords,
         int32_t n, uint32_t o)
{
    const DPixel d;
    const size_t N = hn::Lanes(d);
    const VPixel vO = hn::Set(d, o);
    HWY_ALIGN uint32_t aCells[HWY_MAX_BYTES / sizeof(uint32_t)];
    // n must not be negative, as the conversion to size_t would make it a huge count.
    for (size_t i = 0; i < size_t(n); i += N) {
        const size_t nCount = std::min(N, size_t(n) - i);
        // Cells lie nCellWords words apart and only the first word of each is used, so they are
        // gathered into one aligned block before loading.
        for (size_t j = 0; j < nCount; ++j)
            aCells[j] = pCells[(i + j) * size_t(nCellWords)];
        const VPixel s = Sources(hn::Load(d, aCells), vO);
        if (nCount == N) {
            // The source is stored before the destination is read, so pSource must not overlap
            // pDest; pOut may be the same row as pDest.
            hn::StoreU(s, d, pSource + i);
            hn::StoreU(Low<K>(hn::LoadU(d, pDest + i), s), d, pOut + i);
        } else {
            // A full vector load or store would run past the end of the rows here, so only nCount
            // pixels are moved.
            PixelLanes::HWY_NAMESPACE::StoreFirst(s, pSource + i, nCount);
            const VPixel dst = PixelLanes::HWY_NAMESPACE::LoadFirst(pDest + i, nCount);
            PixelLanes::HWY_NAMESPACE::StoreFirst(Low<K>(dst, s), pOut + i, nCount);
        }
    }
}

// HWY_EXPORT takes the name of a function, so each instance of Row gets a plain one.
void NormalRow(uint32_t* a, uint32_t* b, const uint32_t* c, const uint32_t* e, int32_t w, int32_t n, uint32_t o)
{
    Row<EKind::kNormal>(a, b, c, e, w, n, o);
}
void MultiplyRow(uint32_t* a, uint32_t* b, const uint32_t* c, const uint32_t* e, int32_t w, int32_t n, uint32_t o)
{
    Row<EKind::kMultiply>(a, b, c, e, w, n, o);
}
void ScreenRow(uint32_t* a, uint32_t* b, const uint32_t* c, const uint32_t* e, int32_t w, int32_t n, uint32_t o)
{
    Row<EKind::kScreen>(a, b, c, e, w, n, o);
}

}  // namespace HWY_NAMESPACE
}  // namespace LayerBlendRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "canvas/CLayerBlend.h"
#include "canvas/CLayerBlendLow.h"

namespace LayerBlendRow {
HWY_EXPORT(NormalRow);
HWY_EXPORT(MultiplyRow);
HWY_EXPORT(ScreenRow);

namespace {

template <CLayerBlend::LowBlendProc L>
void Reference(uint32_t* pOut, uint32_t* pSource, const uint32_t* pDest, const uint32_t* pCells, int32_t nCellWords,
               int32_t n, uint32_t o)
{
    for (int32_t i = 0; i < n; ++i) {
        pSource[i] = Source(pCells[size_t(i) * size_t(nCellWords)], o);
        // The seed can be a constant 0, since none of the modes used here reads it.
        pOut[i] = L(CPixel(pDest[i]), CPixel(pSource[i]), 0).m_nValue;
    }
}

// HWY_DYNAMIC_DISPATCH looks up the target at each call; the wrapper gives ForMode one fixed
// address to return.
void NormalDispatch(uint32_t* a, uint32_t* b, const uint32_t* c, const uint32_t* e, int32_t w, int32_t n, uint32_t o)
{
    HWY_DYNAMIC_DISPATCH(NormalRow)(a, b, c, e, w, n, o);
}
void MultiplyDispatch(uint32_t* a, uint32_t* b, const uint32_t* c, const uint32_t* e, int32_t w, int32_t n, uint32_t o)
{
    HWY_DYNAMIC_DISPATCH(MultiplyRow)(a, b, c, e, w, n, o);
}
void ScreenDispatch(uint32_t* a, uint32_t* b, const uint32_t* c, const uint32_t* e, int32_t w, int32_t n, uint32_t o)
{
    HWY_DYNAMIC_DISPATCH(ScreenRow)(a, b, c, e, w, n, o);
}

}  // namespace

RowProc ForMode(int32_t nMode)
{
    switch (nMode) {
    case CLayerBlend::kNormal:
    case CLayerBlend::kPassThrough: return &NormalDispatch;
    case CLayerBlend::kMultiply:
    case CLayerBlend::kMultiply2: return &MultiplyDispatch;
    case CLayerBlend::kScreen:
    case CLayerBlend::kScreen2: return &ScreenDispatch;
    // Null means the mode has no row function, and modes out of range get it too, where
    // SelectBlendProcLow would fall back to normal. The caller has to test for it.
    default: return nullptr;
    }
}

// Must list the same modes as ForMode, paired with the same blends, for the two to be comparable.
RowProc ReferenceForMode(int32_t nMode)
{
    switch (nMode) {
    case CLayerBlend::kNormal:
    case CLayerBlend::kPassThrough: return &Reference<&CLayerBlend::FinalCompositeNoneLow>;
    case CLayerBlend::kMultiply:
    case CLayerBlend::kMultiply2: return &Reference<&LayerBlendLow::Multiply>;
    case CLayerBlend::kScreen:
    case CLayerBlend::kScreen2: return &Reference<&LayerBlendLow::Screen>;
    default: return nullptr;
    }
}

}  // namespace LayerBlendRow
#endif
