// The vector body of the text's cell rows: the colours are the transform
// widget's resampling row (the same blend that lends no colour from clear
// neighbours), the second words a plain bilinear blend four lanes of bytes
// at a time, one cell per 32-bit lane.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "canvas/TextCellRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

#include "canvas/TextCellRow.h"
#include "raster/CPixelLanes-inl.h"
#include "widgets/XFormRow.h"

HWY_BEFORE_NAMESPACE();
namespace TextCellRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DI = hn::ScalableTag<int32_t>;
using VI = hn::Vec<DI>;
using PixelLanes::HWY_NAMESPACE::LerpPixels;

HWY_INLINE VI K(int32_t n) { return hn::Set(DI(), n); }

void Materials(uint32_t* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n)
{
    if (!box.m_pMaterials)
        return ScalarMaterials(pOut, box, u, v, du, dv, n);
    const DI di;
    const hn::RebindToUnsigned<DI> d;
    const int32_t N = int32_t(hn::Lanes(di));
    const uint32_t* base = box.m_pMaterials;
    // Positions and indices in unsigned lanes: far outside the box they may
    // wrap, harmlessly, and defined.
    const auto steps = hn::Iota(d, 0);
    const auto vdu = hn::Mul(steps, hn::Set(d, uint32_t(du))), vdv = hn::Mul(steps, hn::Set(d, uint32_t(dv)));
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const VI U = hn::BitCast(di, hn::Add(hn::Set(d, uint32_t(u) + uint32_t(i) * uint32_t(du)), vdu));
        const VI V = hn::BitCast(di, hn::Add(hn::Set(d, uint32_t(v) + uint32_t(i) * uint32_t(dv)), vdv));
        const VI x = hn::ShiftRight<16>(U), y = hn::ShiftRight<16>(V);
        // A neighbour outside the box reads as 0, through index 0.
        const auto column = [&](VI cx) { return hn::And(hn::Gt(cx, K(-1)), hn::Lt(cx, K(box.m_nWidth))); };
        const auto line = [&](VI cy) { return hn::And(hn::Gt(cy, K(-1)), hn::Lt(cy, K(box.m_nHeight))); };
        const auto left = column(x), right = column(hn::Add(x, K(1)));
        const auto top = line(y), bottom = line(hn::Add(y, K(1)));
        const VI at = hn::BitCast(di, hn::Add(hn::Mul(hn::BitCast(d, y), hn::Set(d, uint32_t(box.m_nStride))), hn::BitCast(d, x)));
        const auto read = [&](decltype(left) inside, int32_t offset) {
            const VI index = hn::IfThenElseZero(inside, hn::BitCast(di, hn::Add(hn::BitCast(d, at), hn::Set(d, uint32_t(offset)))));
            return hn::IfThenElseZero(hn::RebindMask(d, inside), hn::GatherIndex(d, base, index));
        };
        const auto tl = read(hn::And(left, top), 0), tr = read(hn::And(right, top), 1);
        const auto bl = read(hn::And(left, bottom), box.m_nStride), br = read(hn::And(right, bottom), box.m_nStride + 1);
        const auto fx = hn::BitCast(d, hn::And(hn::ShiftRight<8>(U), K(255)));
        const auto fy = hn::BitCast(d, hn::And(hn::ShiftRight<8>(V), K(255)));
        const auto blend = LerpPixels(LerpPixels(tl, tr, fx), LerpPixels(bl, br, fx), fy);
        hn::StoreU(hn::And(blend, hn::Set(d, 0xFFFE0000u)), d, pOut + i);
    }
    ScalarMaterials(pOut + i, box, int32_t(uint32_t(u) + uint32_t(i) * uint32_t(du)),
                    int32_t(uint32_t(v) + uint32_t(i) * uint32_t(dv)), du, dv, n - i);
}

}  // namespace HWY_NAMESPACE
}  // namespace TextCellRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace TextCellRow {
HWY_EXPORT(Materials);

void Materials(uint32_t* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Materials)(pOut, box, u, v, du, dv, n);
}

void Row(CPaintCell* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n,
         uint32_t* pColours, uint32_t* pMaterials)
{
    const XFormRow::SSource colours{box.m_pColours, box.m_nStride, box.m_nWidth, box.m_nHeight};
    XFormRow::Sample(pColours, colours, u, v, du, dv, n);
    if (box.m_pMaterials)
        Materials(pMaterials, box, u, v, du, dv, n);
    else
        std::memset(pMaterials, 0, size_t(n) * sizeof(uint32_t));
    for (int32_t i = 0; i < n; ++i) {
        pOut[i].m_nColour = pColours[i];
        std::memcpy(&pOut[i].m_nHeight, &pMaterials[i], sizeof(uint32_t));
    }
}
}  // namespace TextCellRow
#endif
