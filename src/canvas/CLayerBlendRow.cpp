#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "canvas/CLayerBlendRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "canvas/CLayerBlendRow.h"

#include <algorithm>

#include "raster/CPixelLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace LayerBlendRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using PixelLanes::HWY_NAMESPACE::DPixel;
using PixelLanes::HWY_NAMESPACE::VPixel;

enum class EKind { kNormal, kMultiply, kScreen };

HWY_INLINE VPixel Channel(VPixel v, int nShift)
{
    return hn::And(hn::ShiftRightSame(v, nShift), hn::Set(DPixel(), 0xFFu));
}

// Step of the transparency adjustment: f moved toward s by t/256.
HWY_INLINE VPixel Toward(VPixel f, VPixel s, VPixel t)
{
    const VPixel up = hn::Add(f, hn::ShiftRight<8>(hn::Mul(hn::Sub(s, f), t)));
    const VPixel down = hn::Sub(f, hn::ShiftRight<8>(hn::Mul(hn::Sub(f, s), t)));
    return hn::IfThenElse(hn::Lt(s, f), down, up);
}

template <EKind K>
HWY_INLINE VPixel Mode(VPixel dc, VPixel sc)
{
    const DPixel d;
    const VPixel k255 = hn::Set(d, 255u), kScale = hn::Set(d, 66050u);
    if constexpr (K == EKind::kMultiply)
        return hn::ShiftRight<24>(hn::Mul(hn::Mul(dc, sc), kScale));
    else
        return hn::Sub(k255, hn::ShiftRight<24>(hn::Mul(hn::Mul(hn::Sub(k255, dc), hn::Sub(k255, sc)), kScale)));
}

template <EKind K>
HWY_INLINE VPixel Low(VPixel dst, VPixel src)
{
    const DPixel d;
    if constexpr (K == EKind::kNormal)
        return src;
    const VPixel A = hn::ShiftRight<24>(src), D = hn::ShiftRight<24>(dst);
    const VPixel kColour = hn::Set(d, 0xFFFFFFu);
    VPixel f = hn::Zero(d), moved = hn::Zero(d);
    const VPixel t = hn::ShiftRight<23>(hn::Mul(hn::Sub(hn::Set(d, 256u), D), hn::Set(d, 0x810101u)));
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        const VPixel sc = Channel(src, nShift);
        const VPixel fc = Mode<K>(Channel(dst, nShift), sc);
        f = hn::Or(f, hn::ShiftLeftSame(fc, nShift));
        moved = hn::Or(moved, hn::ShiftLeftSame(Toward(fc, sc, t), nShift));
    }
    const auto fAdjust = hn::And(hn::Ne(D, hn::Set(d, 255u)), hn::Ne(f, hn::And(src, kColour)));
    const VPixel alpha = hn::ShiftLeft<24>(A);
    const VPixel result = hn::Or(alpha, hn::IfThenElse(fAdjust, moved, f));
    const auto fPass = hn::Or(hn::Eq(A, hn::Zero(d)), hn::Eq(D, hn::Zero(d)));
    return hn::IfThenElse(fPass, src, result);
}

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
    for (size_t i = 0; i < size_t(n); i += N) {
        const size_t nCount = std::min(N, size_t(n) - i);
        for (size_t j = 0; j < nCount; ++j)
            aCells[j] = pCells[(i + j) * size_t(nCellWords)];
        const VPixel s = Sources(hn::Load(d, aCells), vO);
        if (nCount == N) {
            hn::StoreU(s, d, pSource + i);
            hn::StoreU(Low<K>(hn::LoadU(d, pDest + i), s), d, pOut + i);
        } else {
            PixelLanes::HWY_NAMESPACE::StoreFirst(s, pSource + i, nCount);
            const VPixel dst = PixelLanes::HWY_NAMESPACE::LoadFirst(pDest + i, nCount);
            PixelLanes::HWY_NAMESPACE::StoreFirst(Low<K>(dst, s), pOut + i, nCount);
        }
    }
}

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
        pOut[i] = L(CPixel(pDest[i]), CPixel(pSource[i]), 0).m_nValue;
    }
}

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
    default: return nullptr;
    }
}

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
