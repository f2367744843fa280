// Lane helpers for paint cells, compiled once per target with each vector
// file that includes it: a cell's two words in 32-bit lanes (colour, and
// height, gloss with the wet bit, metallic value), stepped as the
// cell-by-cell arithmetic steps them.
#if defined(PICTOVA_CELLS_PAINT_CELL_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PICTOVA_CELLS_PAINT_CELL_LANES_INL_H_
#undef PICTOVA_CELLS_PAINT_CELL_LANES_INL_H_
#else
#define PICTOVA_CELLS_PAINT_CELL_LANES_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace PaintCellLanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using V = hn::Vec<D>;

// a toward b by w of 256: rounded (nRound 127, CPixel::Step) or truncated
// (nRound 0).
HWY_INLINE V Lerp(D d, V a, V b, V w, uint32_t nRound)
{
    const V nStep = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(hn::Max(a, b), hn::Min(a, b)), w), hn::Set(d, nRound)));
    return hn::IfThenElse(hn::Gt(a, b), hn::Sub(a, nStep), hn::Add(a, nStep));
}

HWY_INLINE V Byte(D d, V v, int nShift) { return hn::And(hn::ShiftRightSame(v, nShift), hn::Set(d, 0xFF)); }

// The second word toward the other's by w of 256, rounding: height, gloss
// with the own wet bit, metallic value.
HWY_INLINE V LerpMaterial(D d, V s, V os, V w)
{
    const V kHeight = hn::Set(d, 0xFFFF);
    const V kGloss = hn::Set(d, 0xFE);
    const V nHeight = Lerp(d, hn::And(s, kHeight), hn::And(os, kHeight), w, 127);
    const V nGloss = hn::And(Lerp(d, hn::And(hn::ShiftRight<16>(s), kGloss), hn::And(hn::ShiftRight<16>(os), kGloss), w, 127), kGloss);
    const V nWet = hn::And(s, hn::Set(d, 0x10000));
    const V nMetallic = Lerp(d, hn::ShiftRight<24>(s), hn::ShiftRight<24>(os), w, 127);
    return hn::Or(hn::Or(nHeight, hn::ShiftLeft<16>(nGloss)), hn::Or(nWet, hn::ShiftLeft<24>(nMetallic)));
}

} // namespace HWY_NAMESPACE
} // namespace PaintCellLanes
HWY_AFTER_NAMESPACE();

#endif
