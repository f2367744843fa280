// The vector bodies of the shadow's and the light's row loops; the
// leftover pixels of a row are done by the reference.
#undef HWY_TARGET_INCLUDE
// Highway's foreach_target includes this file again for each target it compiles, so the path must
// keep naming this very file.
#define HWY_TARGET_INCLUDE "stencils/ShadowRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "stencils/ShadowRow.h"

// Code from here to HWY_AFTER_NAMESPACE is compiled per target, each time in that target's own
// HWY_NAMESPACE.
HWY_BEFORE_NAMESPACE();
namespace ShadowRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D32 = hn::ScalableTag<uint32_t>;
using D8 = hn::Rebind<uint8_t, D32>;
using V32 = hn::Vec<D32>;

// One byte goes into each 32-bit lane, leaving room for the products below.
V32 LoadBytes(const uint8_t* p)
{
    return hn::PromoteTo(D32(), hn::LoadU(D8(), p));
}

void StoreBytes(V32 v, uint8_t* p)
{
    // The demotion to bytes starts from signed lanes and saturates, so values of 0..255 pass
    // unchanged and larger ones would become 255.
    const hn::RebindToSigned<D32> di;
    hn::StoreU(hn::DemoteTo(D8(), hn::BitCast(di, v)), D8(), p);
}

// c moved toward t by the weight f/256, rounding (values 0..255).
V32 Step(V32 c, V32 t, V32 f)
{
    const D32 d;
    // The lanes are unsigned, so the distance is taken as larger less smaller and its direction is
    // restored below. From 10 toward 20 at f = 64: (640 + 127) >> 8 = 2, giving 12; from 20 toward
    // 10 it gives 18.
    const auto moved = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(hn::Max(c, t), hn::Min(c, t)), f), hn::Set(d, 127u)));
    return hn::IfThenElse(hn::Gt(c, t), hn::Sub(c, moved), hn::Add(c, moved));
}

// Counted in 32-bit lanes, so it is the number of pixels per round in the loops here, even where
// they read or write bytes.
int32_t Lanes()
{
    return int32_t(hn::Lanes(D32()));
}

void ShadowPixels(uint32_t* pOut, const uint8_t* pShadow, uint32_t amount, int32_t n)
{
    const D32 d;
    const auto k = hn::Set(d, amount);
    int32_t i = 0;
    // Shadow 200 with amount 181 gives 36200 >> 8 = 141, the pixel 0x8D000000.
    for (; i + Lanes() <= n; i += Lanes())
        hn::StoreU(hn::ShiftLeft<24>(hn::ShiftRight<8>(hn::Mul(LoadBytes(pShadow + i), k))), d, pOut + i);
    ScalarShadowPixels(pOut + i, pShadow + i, amount, n - i);
}

void ScaleAlphas(uint32_t* pRow, uint32_t k, int32_t n)
{
    const D32 d;
    const auto kv = hn::Set(d, k), colour = hn::Set(d, 0xFFFFFFu);
    int32_t i = 0;
    for (; i + Lanes() <= n; i += Lanes()) {
        const auto px = hn::LoadU(d, pRow + i);
        // With k = 256 the alpha comes back exactly; k = 255 would already turn 255 into 254.
        const auto a = hn::ShiftLeft<24>(hn::ShiftRight<8>(hn::Mul(hn::ShiftRight<24>(px), kv)));
        hn::StoreU(hn::Or(a, hn::And(px, colour)), d, pRow + i);
    }
    ScalarScaleAlphas(pRow + i, k, n - i);
}

void BoxAlphas(uint8_t* pOut, const uint32_t* pRow, size_t stride, int32_t n)
{
    const D32 d;
    int32_t i = 0;
    for (; i + Lanes() <= n; i += Lanes()) {
        auto sum = hn::Zero(d);
        for (size_t r = 0; r < 4; ++r) {
            V32 v0, v1, v2, v3;
            // Deinterleaving puts the four columns of a block into the same lane of v0 to v3, so
            // adding the vectors sums each block by itself.
            hn::LoadInterleaved4(d, pRow + r * stride + size_t(4 * i), v0, v1, v2, v3);
            sum = hn::Add(sum, hn::Add(hn::Add(hn::ShiftRight<24>(v0), hn::ShiftRight<24>(v1)),
                                       hn::Add(hn::ShiftRight<24>(v2), hn::ShiftRight<24>(v3))));
        }
        // Sixteen alphas of 255 make 4080, which shifts down to 255, so the byte cannot overflow.
        StoreBytes(hn::ShiftRight<4>(sum), pOut + i);
    }
    ScalarBoxAlphas(pOut + i, pRow + 4 * i, stride, n - i);
}

void LerpRows(uint8_t* pOut, const uint8_t* pP, const uint8_t* pQ, uint32_t f, int32_t n)
{
    const auto fv = hn::Set(D32(), f);
    int32_t i = 0;
    // At f = 0 the result is exactly p and at f = 256 exactly q, since the added 127 never carries
    // by itself.
    for (; i + Lanes() <= n; i += Lanes())
        StoreBytes(Step(LoadBytes(pP + i), LoadBytes(pQ + i), fv), pOut + i);
    ScalarLerpRows(pOut + i, pP + i, pQ + i, f, n - i);
}

void Quadruple(uint8_t* pOut, const uint8_t* pIn, int32_t n)
{
    const D32 d;
    const D8 d8;
    const hn::RebindToSigned<D32> di;
    const auto quarter = hn::Set(d, 64u), half = hn::Set(d, 128u), threeQuarters = hn::Set(d, 192u);
    int32_t i = 0;
    for (; i + Lanes() <= n; i += Lanes()) {
        // The second load is one byte further on, which is why the input needs n + 1 values. The
        // neighbours 10 and 20 give 10, 12, 15, 17; the 20 itself starts the next group.
        const auto p = LoadBytes(pIn + i), q = LoadBytes(pIn + i + 1);
        hn::StoreInterleaved4(hn::DemoteTo(d8, hn::BitCast(di, p)),
                              hn::DemoteTo(d8, hn::BitCast(di, Step(p, q, quarter))),
                              hn::DemoteTo(d8, hn::BitCast(di, Step(p, q, half))),
                              hn::DemoteTo(d8, hn::BitCast(di, Step(p, q, threeQuarters))), d8, pOut + 4 * i);
    }
    ScalarQuadruple(pOut + 4 * i, pIn + i, n - i);
}

void WidenBytes(uint32_t* pOut, const uint8_t* pIn, int32_t n)
{
    int32_t i = 0;
    for (; i + Lanes() <= n; i += Lanes())
        hn::StoreU(LoadBytes(pIn + i), D32(), pOut + i);
    ScalarWidenBytes(pOut + i, pIn + i, n - i);
}

void LowBytes(uint8_t* pOut, const uint32_t* pIn, int32_t n)
{
    const D32 d;
    const auto low = hn::Set(d, 0xFFu);
    int32_t i = 0;
    // Masked before the store because the demotion saturates: 0x100 would otherwise become 255
    // instead of 0.
    for (; i + Lanes() <= n; i += Lanes())
        StoreBytes(hn::And(hn::LoadU(d, pIn + i), low), pOut + i);
    ScalarLowBytes(pOut + i, pIn + i, n - i);
}

void CoverageWords(uint32_t* pOut, const uint8_t* pCoverage, int32_t n)
{
    const D32 d;
    // Multiplying copies the byte into three places without carries: 0x80 becomes 0x80008080.
    const auto spread = hn::Set(d, 0x01000101u);
    int32_t i = 0;
    for (; i + Lanes() <= n; i += Lanes())
        hn::StoreU(hn::Mul(LoadBytes(pCoverage + i), spread), d, pOut + i);
    ScalarCoverageWords(pOut + i, pCoverage + i, n - i);
}

V32 GreenHalves(V32 px)
{
    // At most 127, which keeps the light computed from two of these within a byte.
    return hn::ShiftRight<1>(hn::And(hn::ShiftRight<8>(px), hn::Set(D32(), 0xFFu)));
}

void Light(uint32_t* pRow, const uint32_t* pBelow, const uint32_t* pAbove, int32_t n)
{
    const D32 d;
    const auto opaque = hn::Set(d, 0xFFFFFFu), keep = hn::Set(d, 0xFF00FFFFu), mid = hn::Set(d, 128u);
    // The first and the last pixel hold their neighbours to the row.
    int32_t i = 1;
    // Stops one pixel short of the end, because the load from the row below reaches one pixel
    // further right.
    for (; i + Lanes() <= n - 1; i += Lanes()) {
        const auto px = hn::LoadU(d, pRow + i);
        // Ranges from 128 - 127 = 1 to 128 + 127 = 255, so it neither borrows nor spills out of
        // the red byte.
        const auto e = hn::Sub(hn::Add(mid, GreenHalves(hn::LoadU(d, pBelow + i + 1))),
                               GreenHalves(hn::LoadU(d, pAbove + i - 1)));
        // A word above 0xFFFFFF has a non-zero alpha. Only red is replaced, so the greens that
        // neighbouring rows read stay intact.
        hn::StoreU(hn::IfThenElse(hn::Gt(px, opaque), hn::Or(hn::And(px, keep), hn::ShiftLeft<16>(e)), px), d,
                   pRow + i);
    }
    // Pixel 0 has no left neighbour for the vector loop; the range is empty when the row is.
    ScalarLightRange(pRow, pBelow, pAbove, n, 0, n < 1 ? 0 : 1);
    // Takes the leftover pixels and the last one, which has no right neighbour.
    ScalarLightRange(pRow, pBelow, pAbove, n, i, n);
}

// Light must have filled the red byte first. Shading overwrites it with colour, so a second call
// would take that colour for light.
void Shade(uint32_t* pRow, uint32_t colour, uint32_t base, int32_t n)
{
    const D32 d;
    const auto clear = hn::Set(d, 0xFFFFFFu), alpha = hn::Set(d, 0xFF000000u), mid = hn::Set(d, 128u),
               low = hn::Set(d, 0xFFu), weight = hn::Set(d, 4227199u), zero = hn::Zero(d);
    int32_t i = 0;
    for (; i + Lanes() <= n; i += Lanes()) {
        const auto px = hn::LoadU(d, pRow + i);
        const auto e = hn::And(hn::ShiftRight<16>(px), low);
        // At e = 128 the weight is 0, so the colour stays as it is whichever target is chosen.
        const auto dark = hn::Lt(e, hn::Set(d, 129u));
        // At e = 0 the weight is 129, about half way: a channel of 200 loses (200 * 129 + 127) >>
        // 8 = 101 and becomes 99. The largest product still fits in 32 bits.
        const auto f = hn::ShiftRight<22>(hn::Mul(hn::Sub(hn::Max(e, mid), hn::Min(e, mid)), weight));
        auto out = hn::And(px, alpha);
        for (int shift = 0; shift <= 16; shift += 8) {
            const auto c = hn::Set(d, (colour >> shift) & 0xFFu);
            const auto t = hn::IfThenElse(dark, zero, hn::Set(d, (base >> shift) & 0xFFu));
            // Step stays within 0..255, so the shifted channels never overlap.
            out = hn::Or(out, hn::Shl(Step(c, t, f), hn::Set(d, uint32_t(shift))));
        }
        hn::StoreU(hn::IfThenElse(hn::Gt(px, clear), out, px), d, pRow + i);
    }
    ScalarShade(pRow + i, colour, base, n - i);
}

}  // namespace HWY_NAMESPACE
}  // namespace ShadowRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ShadowRow {
// Each export builds the table of per-target versions that the function of the same name below
// chooses from; a new row loop needs both. HWY_ONCE keeps them to a single compilation.
HWY_EXPORT(ShadowPixels);
HWY_EXPORT(ScaleAlphas);
HWY_EXPORT(BoxAlphas);
HWY_EXPORT(LerpRows);
HWY_EXPORT(Quadruple);
HWY_EXPORT(WidenBytes);
HWY_EXPORT(LowBytes);
HWY_EXPORT(CoverageWords);
HWY_EXPORT(Light);
HWY_EXPORT(Shade);

// Callers reach the vector code through these functions, which pick the version for the running
// processor.
void ShadowPixels(uint32_t* pOut, const uint8_t* pShadow, uint32_t amount, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(ShadowPixels)(pOut, pShadow, amount, n);
}

void ScaleAlphas(uint32_t* pRow, uint32_t k, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(ScaleAlphas)(pRow, k, n);
}

void BoxAlphas(uint8_t* pOut, const uint32_t* pRow, size_t stride, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(BoxAlphas)(pOut, pRow, stride, n);
}

void LerpRows(uint8_t* pOut, const uint8_t* pP, const uint8_t* pQ, uint32_t f, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(LerpRows)(pOut, pP, pQ, f, n);
}

void Quadruple(uint8_t* pOut, const uint8_t* pIn, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Quadruple)(pOut, pIn, n);
}

void WidenBytes(uint32_t* pOut, const uint8_t* pIn, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(WidenBytes)(pOut, pIn, n);
}

void LowBytes(uint8_t* pOut, const uint32_t* pIn, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(LowBytes)(pOut, pIn, n);
}

void CoverageWords(uint32_t* pOut, const uint8_t* pCoverage, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(CoverageWords)(pOut, pCoverage, n);
}

void Light(uint32_t* pRow, const uint32_t* pBelow, const uint32_t* pAbove, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Light)(pRow, pBelow, pAbove, n);
}

// Colour and base pass through as plain words; the chosen version splits them into channels.
void Shade(uint32_t* pRow, uint32_t colour, uint32_t base, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Shade)(pRow, colour, base, n);
}
}  // namespace ShadowRow
#endif
