// The thumbnail's paint over its checkerboard, compiled once per processor
// target and chosen at run time; the row's tail goes through the
// pixel-by-pixel form.
#undef HWY_TARGET_INCLUDE
// Highway includes this file again for each target, so the path must name this very file.
#define HWY_TARGET_INCLUDE "canvas/CThumbnailRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "canvas/CThumbnailRow.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_canvas {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// One channel (at the shift) of the board moved toward the paint's by the weight.
template <int kShift, class D, class V> V StepChannel(D d, V paint, V board, V weight)
{
    const auto kByte = hn::Set(d, 0xFFu);
    const auto p = hn::And(hn::ShiftRight<kShift>(paint), kByte);
    const auto k = hn::And(hn::ShiftRight<kShift>(board), kByte);
    // Lanes are unsigned, so the distance is taken as larger minus smaller, then added or
    // subtracted. With board 100, paint 200 and weight 129, (12900 + 127) >> 8 is 50, giving 150.
    // The step never exceeds the distance, so no channel spills into its neighbour.
    const auto t = hn::ShiftRight<8>(hn::Add(hn::Mul(weight, hn::Sub(hn::Max(p, k), hn::Min(p, k))), hn::Set(d, 127u)));
    const auto c = hn::IfThenElse(hn::Lt(p, k), hn::Sub(k, t), hn::Add(k, t));
    return hn::ShiftLeft<kShift>(c);
}

void OverCheckerVector(const CPixel* paint, const CPixel* checker, CPixel* out, int32_t n)
{
    const hn::ScalableTag<uint32_t> d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const auto* pPaint = reinterpret_cast<const uint32_t*>(paint);
    const auto* pBoard = reinterpret_cast<const uint32_t*>(checker);
    auto* pOut = reinterpret_cast<uint32_t*>(out);
    const auto kAlpha = hn::Set(d, 0xFF000000u);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto p = hn::LoadU(d, pPaint + i);
        const auto k = hn::LoadU(d, pBoard + i);
        const auto alpha = hn::ShiftRight<24>(p);
        // Turns alpha 0..255 into a weight of 0..256 by a multiply and a shift: 128 gives 129. The
        // largest product, 255 * 4227199, still fits in 32 bits.
        const auto w = hn::ShiftRight<22>(hn::Mul(alpha, hn::Set(d, 4227199u)));
        auto blended = hn::Or(hn::And(k, kAlpha), StepChannel<16>(d, p, k, w));
        blended = hn::Or(blended, hn::Or(StepChannel<8>(d, p, k, w), StepChannel<0>(d, p, k, w)));
        const auto zero = hn::Zero(d);
        auto result = hn::IfThenElse(hn::Eq(alpha, zero), k, blended);
        // Full alpha takes the paint whole, since the blend would keep the board's alpha byte.
        result = hn::IfThenElse(hn::Eq(alpha, hn::Set(d, 255u)), p, result);
        hn::StoreU(result, d, pOut + i);
    }
    // Fewer pixels than one vector holds remain: with 8 lanes and n = 19, two vectors do 16 and
    // this does 3.
    ThumbnailOverCheckerRowScalar(paint + i, checker + i, out + i, n - i);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_canvas
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_canvas {
HWY_EXPORT(OverCheckerVector);
} // namespace pictova_canvas

CPixel ThumbnailOverChecker(CPixel paint, CPixel checker)
{
    if (paint.Alpha() == 0)
        return checker;
    if (paint.Alpha() == 255)
        return paint;
    return CPixel::Blend(checker, paint);
}

void ThumbnailOverCheckerRowScalar(const CPixel* paint, const CPixel* checker, CPixel* out, int32_t n)
{
    for (int32_t x = 0; x < n; ++x)
        out[x] = ThumbnailOverChecker(paint[x], checker[x]);
}

// A row of zero or negative width writes nothing; otherwise the version chosen for the running
// processor is called.
void ThumbnailOverCheckerRow(const CPixel* paint, const CPixel* checker, CPixel* out, int32_t n)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_canvas::OverCheckerVector)(paint, checker, out, n);
}
#endif
