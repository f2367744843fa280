// The vector bodies of the canvas view's rows (see raster/VECTOR.md): the
// unrotated shadow and the interior of the rotated bilinear pass. Each lane
// follows the scalar reference in CCanvasViewRows.cpp exactly.
#undef HWY_TARGET_INCLUDE
// Computes rows of pixels with Highway vectors: one kernel turns a profile row into shadow pixels,
// the other samples an image along a straight walk. The Highway include compiles the code up to
// HWY_AFTER_NAMESPACE once for each target, while the part under HWY_ONCE exports both kernels and
// dispatches to the one that suits the running CPU. Rows go a whole vector at a time, and a
// shorter last piece passes through LoadFirst and StoreFirst, so the same arithmetic serves it.
#define HWY_TARGET_INCLUDE "cells/CCanvasViewVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

#include "cells/CCanvasViewRows.h"
#include "raster/CPixelLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace CanvasViewVector {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using PixelLanes::HWY_NAMESPACE::LerpPixels;

using D = hn::ScalableTag<uint32_t>;
using V = hn::Vec<D>;
using DI = hn::RebindToSigned<D>;
using VI = hn::Vec<DI>;

HWY_INLINE V K(uint32_t n) { return hn::Set(D(), n); }

using PixelLanes::HWY_NAMESPACE::LoadFirst;
using PixelLanes::HWY_NAMESPACE::StoreFirst;

void ShadowRow(uint32_t* pOut, const uint32_t* pProfile, uint32_t nVertical, uint32_t nColour, int32_t n)
{
    const D d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    for (int32_t i = 0; i < n; i += nLanes) {
        const size_t nCount = size_t(std::min(nLanes, n - i));
        const V x = nCount == size_t(nLanes) ? hn::LoadU(d, pProfile + i) : LoadFirst(pProfile + i, nCount);
        // The lane multiply keeps only the low 32 bits, so profile times nVertical must fit them.
        // The top byte is the shadow's strength, 0 to 255.
        const V a = hn::ShiftRight<24>(hn::Mul(x, K(nVertical)));
        // After the shift the colour's alpha sits in bits 16 to 23, so the product's top byte is
        // about alpha x a / 256: black of alpha 128 with a = 255 gives 0x7F800000, hence alpha
        // 127. The colour channels go in unscaled.
        const V v = hn::Or(K(nColour & 0xFFFFFF), hn::And(hn::Mul(K(nColour >> 8), a), K(0xFF000000)));
        if (nCount == size_t(nLanes))
            hn::StoreU(v, d, pOut + i);
        else
            StoreFirst(v, pOut + i, nCount);
    }
}

// The smoothstep of 16-bit fractions, to 16 bits; every product stays below 2^32.
HWY_INLINE V Smooth16(V f)
{
    // This is f x f x (3 - 2f) in fixed point: f = 0x4000 squares to 0x1000, times 0x28000 is
    // 0x28000000, and the result is 0x2800.
    return hn::ShiftRight<16>(hn::Mul(hn::Sub(K(0x30000), hn::Add(f, f)), hn::ShiftRight<16>(hn::Mul(f, f))));
}

void RotatedInteriorRow(uint32_t* pRow, uint32_t* pDone, int32_t n, const CanvasViewRows::SAffineWalk& walk,
                        const uint32_t* pImage, int32_t nStride, int32_t w, int32_t h, bool fSmooth)
{
    const D d;
    const DI di;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const VI iota = hn::Iota(di, 0);
    for (int32_t i = 0; i < n; i += nLanes) {
        const size_t nCount = size_t(std::min(nLanes, n - i));
        const bool fWhole = nCount == size_t(nLanes);
        const V p = fWhole ? hn::LoadU(d, pRow + i) : LoadFirst(pRow + i, nCount);
        const VI k = hn::Add(iota, hn::Set(di, i));
        const VI u = hn::Add(hn::Set(di, walk.m_nU), hn::Mul(k, hn::Set(di, walk.m_nDU)));
        const VI v = hn::Add(hn::Set(di, walk.m_nV), hn::Mul(k, hn::Set(di, walk.m_nDV)));
        // The signed shift rounds down, so a position just before the image gives -1 and fails the
        // test below instead of landing in column or row 0.
        const VI col = hn::ShiftRight<16>(u), row = hn::ShiftRight<16>(v);
        // A sample also reads the next column and row, so the last column and row do not count as
        // inside.
        const auto fInside = hn::And(
            hn::And(hn::Gt(col, hn::Set(di, -1)), hn::Lt(col, hn::Set(di, w - 1))),
            hn::And(hn::Gt(row, hn::Set(di, -1)), hn::Lt(row, hn::Set(di, h - 1))));
        const auto fClear = hn::RebindMask(di, hn::Eq(hn::ShiftRight<24>(p), hn::Zero(d)));
        const auto fTake = hn::And(fInside, fClear);
        // The gathers read memory for every lane, taken or not. Untaken lanes get index 0, so the
        // image needs at least 2 by 2 pixels for those reads to stay inside it.
        const VI nIndex = hn::IfThenElseZero(fTake, hn::Add(hn::Mul(row, hn::Set(di, nStride)), col));
        V fu = hn::And(hn::BitCast(d, u), K(0xFFFF));
        V fv = hn::And(hn::BitCast(d, v), K(0xFFFF));
        if (fSmooth) {
            fu = Smooth16(fu);
            fv = Smooth16(fv);
        }
        fu = hn::ShiftRight<8>(fu);
        fv = hn::ShiftRight<8>(fv);
        const V nTop = LerpPixels(hn::GatherIndex(d, pImage, nIndex), hn::GatherIndex(d, pImage + 1, nIndex), fu);
        const V nBottom = LerpPixels(hn::GatherIndex(d, pImage + nStride, nIndex),
                                     hn::GatherIndex(d, pImage + nStride + 1, nIndex), fu);
        const V s = LerpPixels(nTop, nBottom, fv);
        // Only a fully opaque sample over a clear pixel is written. Any other lane keeps its pixel
        // and gets flag 0, so the caller can tell which pixels remain.
        const auto fDone = hn::And(hn::RebindMask(d, fTake), hn::Eq(hn::ShiftRight<24>(s), K(255)));
        const V nOut = hn::IfThenElse(fDone, s, p);
        const V nFlag = hn::IfThenElseZero(fDone, K(1));
        if (fWhole) {
            hn::StoreU(nOut, d, pRow + i);
            hn::StoreU(nFlag, d, pDone + i);
        } else {
            StoreFirst(nOut, pRow + i, nCount);
            StoreFirst(nFlag, pDone + i, nCount);
        }
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace CanvasViewVector
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace CanvasViewVector {
HWY_EXPORT(ShadowRow);
HWY_EXPORT(RotatedInteriorRow);
}  // namespace CanvasViewVector

void CanvasViewRows::ShadowRow(uint32_t* pOut, const uint32_t* pProfile, uint32_t nVertical, uint32_t nColour,
                               int32_t n)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(CanvasViewVector::ShadowRow)(pOut, pProfile, nVertical, nColour, n);
}

void CanvasViewRows::RotatedInteriorRow(uint32_t* pRow, uint32_t* pDone, int32_t n, const SAffineWalk& walk,
                                        const uint32_t* pImage, int32_t nStride, int32_t w, int32_t h, bool fSmooth)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(CanvasViewVector::RotatedInteriorRow)(pRow, pDone, n, walk, pImage, nStride, w, h,
                                                                   fSmooth);
}
#endif
