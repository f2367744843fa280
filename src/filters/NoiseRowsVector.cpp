// The vector form of the noise rows: a lane per cell, the same wrapping
// 32-bit arithmetic as the plain form. See src/raster/VECTOR.md for how
// this file is built once per instruction set.
#undef HWY_TARGET_INCLUDE
// Has to be defined before foreach_target.h, which includes the named file again for each further
// instruction set.
#define HWY_TARGET_INCLUDE "filters/NoiseRowsVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "filters/NoiseRows.h"

HWY_BEFORE_NAMESPACE();
namespace NoiseRows {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using DI = hn::RebindToSigned<D>;
using V = hn::Vec<D>;
using VI = hn::Vec<DI>;

HWY_INLINE V K(uint32_t n) { return hn::Set(D(), n); }

// The constants repeat those of the plain form; changing one side alone makes a row's vector part
// differ from its scalar tail.
HWY_INLINE V HashPosition(V p)
{
    return hn::Mul(hn::Add(p, K(0x9E3779B9u)), hn::Add(hn::Mul(p, K(0x343FDu)), K(0x9E3779B9u)));
}

HWY_INLINE V Fold(V h) { return hn::Xor(hn::And(h, K(0xFFFF)), hn::ShiftRight<16>(h)); }

HWY_INLINE V Sample(V hx, V hy, V k)
{
    const V t = hn::Mul(hx, k);
    return Fold(hn::Xor(hn::Xor(t, k), hn::Mul(hy, t)));
}

HWY_INLINE VI ScaleUniform(V v, V a)
{
    const V high = hn::Mul(hn::ShiftRight<10>(v), a);
    const V low = hn::ShiftRight<10>(hn::Mul(hn::And(v, K(1023)), a));
    // The result is at most 8187 at the largest amount, so the cast to signed keeps its value.
    return hn::BitCast(DI(), hn::ShiftRight<10>(hn::Add(high, low)));
}

HWY_INLINE VI ScaleGaussian(VI s, VI a)
{
    const DI di;
    // Shifts on signed lanes are arithmetic and round down, as the plain form needs for negative
    // s.
    const VI high = hn::Mul(hn::ShiftRight<10>(s), a);
    const VI low = hn::ShiftRight<10>(hn::Mul(hn::And(s, hn::Set(di, 1023)), a));
    return hn::ShiftRight<12>(hn::Add(high, low));
}

// One channel's noise for the lanes' positions.
HWY_INLINE VI ChannelNoise(const SNoise& noise, int c, V x, V hx, V hy)
{
    const DI di;
    if (noise.fGaussian) {
        V sum = hn::Zero(D());
        for (int i = 0; i < kGaussianSamples; ++i)
            sum = hn::Add(sum, Sample(hx, hy, K(noise.aGaussian[c][i])));
        return ScaleGaussian(hn::Sub(hn::BitCast(di, sum), hn::Set(di, 0x7FFFF)), hn::Set(di, noise.nA));
    }
    const V a = K(uint32_t(noise.nA));
    if (noise.fMonochrome) {
        // Monochrome uniform noise mixes the raw position into its constant, which is why x is
        // passed beside its hash.
        const V k = hn::Add(hn::Mul(hn::Add(K(noise.nSeed), hn::Mul(x, K(0x343FDu))), K(0xD5B132B9u)), K(0x41C618B1u));
        const V u = hn::Mul(hn::Add(x, K(0x9E3779B9u)), k);
        return hn::Sub(ScaleUniform(Fold(hn::Xor(hn::Mul(hy, u), u)), a), hn::Set(di, noise.nB));
    }
    return hn::Sub(ScaleUniform(Sample(hx, hy, K(noise.aUniform[c])), a), hn::Set(di, noise.nB));
}

HWY_INLINE V Noised(const SNoise& noise, V colour, V x, V hy)
{
    const DI di;
    const V hx = HashPosition(x);
    V out = hn::And(colour, K(0xFF000000u));
    // Computed once before the loop, so monochrome noise reuses this one offset for all three
    // channels.
    VI add = ChannelNoise(noise, 0, x, hx, hy);
    for (int c = 0; c < 3; ++c) {
        if (c > 0 && !noise.fMonochrome)
            add = ChannelNoise(noise, c, x, hx, hy);
        const int shift = 16 - 8 * c;
        // Signed lanes let noise darken: 10 - 63 is -53 and clamps to 0, where unsigned lanes
        // would wrap to a huge value.
        const VI channel = hn::BitCast(di, hn::And(hn::ShiftRightSame(colour, shift), K(0xFF)));
        const VI v = hn::Min(hn::Max(hn::Add(channel, add), hn::Zero(di)), hn::Set(di, 255));
        out = hn::Or(out, hn::ShiftLeftSame(hn::BitCast(D(), v), shift));
    }
    // Lanes cannot branch one by one, so cells with alpha 0 are computed too and then get their
    // old colour back.
    return hn::IfThenElse(hn::Eq(hn::ShiftRight<24>(colour), hn::Zero(D())), colour, out);
}

// Adds noise to the leading whole vectors of cells; returns how many that is.
int32_t NoiseVectors(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, int32_t x, int32_t y,
                     const SNoise& noise)
{
    const D d;
    const int32_t lanes = int32_t(hn::Lanes(d));
    // The row's y is the same for every cell, so its hash is taken once outside the loop.
    const V hy = HashPosition(K(uint32_t(y)));
    int32_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        V colour, second;
        // Reads each cell as two 32-bit words, the colour first, so this depends on the layout of
        // CPaintCell. The second word is stored back unchanged, and both are loaded before the
        // store, so working in place is fine.
        hn::LoadInterleaved2(d, reinterpret_cast<const uint32_t*>(pSource + i), colour, second);
        const V xs = hn::Iota(d, uint32_t(x + i));
        hn::StoreInterleaved2(Noised(noise, colour, xs, hy), second, d, reinterpret_cast<uint32_t*>(pDest + i));
    }
    // With 8 lanes and n = 21 this returns 16; a row shorter than one vector returns 0.
    return i;
}

}  // namespace HWY_NAMESPACE
}  // namespace NoiseRows
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace NoiseRows {

// Builds the table of compiled versions from which HWY_DYNAMIC_DISPATCH picks one for the running
// processor.
HWY_EXPORT(NoiseVectors);

void NoiseRow(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, int32_t x, int32_t y, const SNoise& noise)
{
    const int32_t done = HWY_DYNAMIC_DISPATCH(NoiseVectors)(pSource, pDest, n, x, y, noise);
    // The tail's x moves along with the pointers, since noise depends on position: with x = 100
    // and 16 cells done, it starts at 116.
    NoiseRowScalar(pSource + done, pDest + done, n - done, x + done, y, noise);
}

}  // namespace NoiseRows
#endif
