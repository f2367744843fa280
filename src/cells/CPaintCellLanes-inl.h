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

// Lerp of both 16-bit halves of each lane at once, for halves of 255 or
// less and w (up to 256) in both halves of its lane: one narrow multiply
// steps two bytes (the one-lane target, which has no narrower lanes, steps
// each half alone).
HWY_INLINE V LerpPairs(D d, V a, V b, V w2, uint16_t nRound)
{
#if HWY_TARGET == HWY_SCALAR
    const V kLow = hn::Set(d, 0xFFFF), w = hn::And(w2, kLow);
    const V nLow = Lerp(d, hn::And(a, kLow), hn::And(b, kLow), w, nRound);
    return hn::Or(nLow, hn::ShiftLeft<16>(Lerp(d, hn::ShiftRight<16>(a), hn::ShiftRight<16>(b), w, nRound)));
#else
    (void)d;
    const hn::Repartition<uint16_t, D> d16;
    const hn::Repartition<int16_t, D> di16;
    const auto a16 = hn::BitCast(d16, a), b16 = hn::BitCast(d16, b);
    const auto nDiff = hn::Sub(hn::Max(a16, b16), hn::Min(a16, b16));
    const auto nStep = hn::ShiftRight<8>(hn::Add(hn::Mul(nDiff, hn::BitCast(d16, w2)), hn::Set(d16, nRound)));
    // Halves of 255 or less compare alike signed.
    const auto fDown = hn::RebindMask(d16, hn::Gt(hn::BitCast(di16, a), hn::BitCast(di16, b)));
    return hn::BitCast(d, hn::IfThenElse(fDown, hn::Sub(a16, nStep), hn::Add(a16, nStep)));
#endif
}

// w (up to 256) in both 16-bit halves of its lane.
HWY_INLINE V BothHalves(V w) { return hn::Or(w, hn::ShiftLeft<16>(w)); }

// Gloss (bit 0 cleared) in the low half, metallic value in the high one.
HWY_INLINE V GlossMetal(D d, V s)
{
    return hn::Or(hn::And(hn::ShiftRight<16>(s), hn::Set(d, 0xFE)), hn::ShiftLeft<16>(hn::ShiftRight<24>(s)));
}

// The second word toward the other's by w of 256, rounding: height, gloss
// with the own wet bit, metallic value.
HWY_INLINE V LerpMaterial(D d, V s, V os, V w)
{
    const V kHeight = hn::Set(d, 0xFFFF);
    const V nHeight = Lerp(d, hn::And(s, kHeight), hn::And(os, kHeight), w, 127);
    const V nGlossMetal = LerpPairs(d, GlossMetal(d, s), GlossMetal(d, os), BothHalves(w), 127);
    const V nGloss = hn::And(nGlossMetal, hn::Set(d, 0xFE));
    const V nWet = hn::And(s, hn::Set(d, 0x10000));
    const V nMetallic = hn::ShiftRight<16>(nGlossMetal);
    return hn::Or(hn::Or(nHeight, hn::ShiftLeft<16>(nGloss)), hn::Or(nWet, hn::ShiftLeft<24>(nMetallic)));
}

// Each colour channel of c toward o by w of 256, truncating, with alpha a:
// blue and red in one pair of halves, green in the other.
HWY_INLINE V StepColour(D d, V c, V o, V w, V a)
{
    const V kEven = hn::Set(d, 0x00FF00FF);
    const V w2 = BothHalves(w);
    const V nEven = LerpPairs(d, hn::And(c, kEven), hn::And(o, kEven), w2, 0);
    const V nGreen = LerpPairs(d, hn::And(hn::ShiftRight<8>(c), hn::Set(d, 0xFF)),
                               hn::And(hn::ShiftRight<8>(o), hn::Set(d, 0xFF)), w2, 0);
    return hn::Or(hn::Or(nEven, hn::ShiftLeft<8>(nGreen)), hn::ShiftLeft<24>(a));
}

} // namespace HWY_NAMESPACE
} // namespace PaintCellLanes
HWY_AFTER_NAMESPACE();

#endif
