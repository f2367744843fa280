// The vector bodies of the 32-bit layer mix rows. Each mode is the rule of
// TLayerMixRules (and AlphaBlend255 for the composites) written in 32-bit
// lanes, one pixel per lane: with 8-bit channels every intermediate fits, and
// ">>" on a signed lane is the same division toward minus infinity. Branches
// of the pixel procedures become selections between values computed for every
// lane. See VECTOR.md for how this file is built once per instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "raster/CMixRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

#include "raster/CLayerMix.h"
#include "raster/CMixRow.h"
#include "raster/CPixelLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace MixRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<int32_t>;
using V = hn::Vec<D>;
using DU = hn::RebindToUnsigned<D>;
using VU = hn::Vec<DU>;
using DF = hn::RebindToFloat<D>;

HWY_INLINE V K(int32_t n) { return hn::Set(D(), n); }
HWY_INLINE VU U(V v) { return hn::BitCast(DU(), v); }
HWY_INLINE V S(VU v) { return hn::BitCast(D(), v); }

template <int kShift>
HWY_INLINE V Channel(V w)
{
    return hn::And(hn::ShiftRight<kShift>(w), K(255));
}
HWY_INLINE V Alpha(V w) { return Channel<24>(w); }
HWY_INLINE V ColourOf(V w) { return hn::And(w, K(0xFFFFFF)); }
HWY_INLINE V Clamp(V v) { return hn::Min(hn::Max(v, K(0)), K(255)); }
HWY_INLINE V Select(hn::Mask<D> m, V yes, V no) { return hn::IfThenElse(m, yes, no); }

using PixelLanes::HWY_NAMESPACE::Quotient;

// fn (t, b) in each colour channel, with the alpha byte nAlpha.
template <class F>
HWY_INLINE V Channels(V T, V B, V nAlpha, F fn)
{
    V r = hn::ShiftLeft<24>(nAlpha);
    r = hn::Or(r, fn(Channel<0>(T), Channel<0>(B)));
    r = hn::Or(r, hn::ShiftLeft<8>(fn(Channel<8>(T), Channel<8>(B))));
    return hn::Or(r, hn::ShiftLeft<16>(fn(Channel<16>(T), Channel<16>(B))));
}

// The shared alpha step: v at full alpha a, else b moved toward v by a / 256.
HWY_INLINE V Step(V v, V b, V a)
{
    return Select(hn::Eq(a, K(255)), v, hn::Add(b, hn::ShiftRight<8>(hn::Mul(hn::Sub(v, b), a))));
}

template <class F>
HWY_INLINE V Stepped(V T, V B, V nAlpha, F fn)
{
    const V a = Alpha(T);
    return Channels(T, B, nAlpha, [&](V t, V b) { return Step(fn(t, b), b, a); });
}

template <class F>
HWY_INLINE V SteppedKeep(V T, V B, F fn)
{
    return Stepped(T, B, Alpha(B), fn);
}

// B where T's alpha is 0, else r.
HWY_INLINE V UnlessClear(V T, V B, V r) { return Select(hn::Eq(Alpha(T), K(0)), B, r); }

HWY_INLINE V Max3(V w) { return hn::Max(hn::Max(Channel<0>(w), Channel<8>(w)), Channel<16>(w)); }
HWY_INLINE V Min3(V w) { return hn::Min(hn::Min(Channel<0>(w), Channel<8>(w)), Channel<16>(w)); }

// CPixel::Step of each colour channel of d toward s's by the 8.8 weight w;
// d's alpha kept.
HWY_INLINE V StepColour(V d, V s, V w)
{
    return Channels(d, s, Alpha(d), [&](V dc, V sc) {
        const V nDelta = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Abs(hn::Sub(dc, sc)), w), K(127)));
        return Select(hn::Gt(dc, sc), hn::Sub(dc, nDelta), hn::Add(dc, nDelta));
    });
}

// x * 257 (an 8-bit alpha as a 16-bit one).
HWY_INLINE VU Wide(V x) { return U(hn::Add(hn::ShiftLeft<8>(x), x)); }

// The colour channels of the partial composite at the 16-bit alphas D of
// the destination and X of the coverage (their products reach
// 65535 * 65535: unsigned lanes), the sum scaled back by
// q = 0x01010101 / R. (s X + d D') q is taken as s (X q) + d (D' q): the
// same number modulo 2^32, with one product per channel fewer.
HWY_INLINE V Blended(V s, V d, VU nD, VU nX, VU nInvX, V nAlphaR, VU R)
{
    const VU q = U(Quotient(K(16843009), S(R)));
    const VU nSourceScale = hn::Mul(nX, q);
    const VU nDestScale = hn::Mul(hn::ShiftRight<16>(hn::Mul(nD, nInvX)), q);
    const V nMixed = Channels(s, d, K(0), [&](V sc, V dc) {
        return S(hn::ShiftRight<24>(hn::Add(hn::Mul(U(sc), nSourceScale), hn::Mul(U(dc), nDestScale))));
    });
    return hn::Or(nAlphaR, Select(hn::Eq(ColourOf(s), ColourOf(d)), ColourOf(d), nMixed));
}

// CPixel::AlphaBlend255 of s onto d at coverage a. Each case is selected in
// the order of the pixel procedure; the costly ones are computed only when a
// lane of the vector takes them.
HWY_INLINE V Composite(V s, V d, V a)
{
    const V da = Alpha(d);
    const auto fOpaque = hn::Eq(da, K(255));
    const auto fPartial = hn::And(hn::Not(fOpaque), hn::Ne(da, K(0)));
    // The 16-bit result alpha; its high byte is the new alpha.
    const VU nD = Wide(da), nX = Wide(a);
    const VU nInvX = hn::Sub(hn::Set(DU(), 65535u), nX);
    const VU R = hn::ShiftRight<16>(hn::Sub(hn::Set(DU(), 0xFFFFFFFFu), hn::Mul(hn::Sub(hn::Set(DU(), 65535u), nD), nInvX)));
    const V nAlphaR = hn::ShiftLeft<24>(S(hn::ShiftRight<8>(R)));
    V r = hn::Or(nAlphaR, ColourOf(d));
    const auto fMixed = hn::AndNot(hn::Or(hn::Eq(a, K(0)), hn::Eq(a, K(255))), fPartial);
    if (!hn::AllFalse(D(), fMixed))
        r = Blended(s, d, nD, nX, nInvX, nAlphaR, R);
    // CoverageWeight(a) = a + (a >> 7) for every a of 0..255.
    if (!hn::AllFalse(D(), fOpaque))
        r = Select(fOpaque, StepColour(d, s, hn::Add(a, hn::ShiftRight<7>(a))), r);
    r = Select(hn::Eq(da, K(0)), hn::Or(hn::ShiftLeft<24>(a), ColourOf(s)), r);
    r = Select(hn::Eq(a, K(255)), s, r);
    return Select(hn::Eq(a, K(0)), d, r);
}

// --- The modes: T top, B bottom, one pixel per lane --------------------------

HWY_INLINE V Product(V t, V b) { return hn::ShiftRight<7>(hn::Mul(t, b)); }
HWY_INLINE V Screened(V t, V b)
{
    return hn::Sub(K(255), hn::ShiftRight<7>(hn::Mul(hn::Sub(K(255), t), hn::Sub(K(255), b))));
}
HWY_INLINE V Burned(V t, V b)
{
    return hn::Sub(K(255), hn::ShiftRight<7>(hn::Mul(hn::Sub(K(255), b), hn::Sub(K(256), t))));
}
HWY_INLINE V Distance(V x, V y) { return hn::Abs(hn::Sub(x, y)); }

struct SOver {
    HWY_INLINE V operator()(V T, V B) const { return Composite(T, B, Alpha(T)); }
};
struct SUnder {
    HWY_INLINE V operator()(V T, V B) const { return Composite(B, T, Alpha(B)); }
};
struct SInto {
    HWY_INLINE V operator()(V T, V B) const
    {
        const VU nProduct = hn::Mul(hn::ShiftRight<8>(U(T)), U(hn::Add(Alpha(B), K(1))));
        const V a = S(hn::ShiftRight<24>(nProduct));
        return Composite(hn::Or(ColourOf(T), hn::ShiftLeft<24>(a)), B, a);
    }
};
struct SReplace {
    HWY_INLINE V operator()(V T, V) const { return T; }
};
struct SMultiply {
    HWY_INLINE V operator()(V T, V B) const
    {
        return SteppedKeep(T, B, [](V t, V b) { return hn::ShiftRight<8>(hn::Mul(t, b)); });
    }
};
struct SMultiplyNorm {
    HWY_INLINE V operator()(V T, V B) const
    {
        const V a = Alpha(T);
        const V nHalf = hn::ShiftRight<1>(a);
        return Channels(T, B, Alpha(B), [&](V t, V b) {
            const V m = Product(t, b);
            const V v = Select(hn::Eq(a, K(255)), m, hn::Add(b, hn::ShiftRight<7>(hn::Mul(hn::Sub(m, b), nHalf))));
            return hn::Min(v, K(255));
        });
    }
};
struct SScreen {
    HWY_INLINE V operator()(V T, V B) const
    {
        return SteppedKeep(T, B, [](V t, V b) {
            return hn::Sub(K(255), hn::ShiftRight<8>(hn::Mul(hn::Sub(K(255), t), hn::Sub(K(255), b))));
        });
    }
};
struct SScreenNorm {
    HWY_INLINE V operator()(V T, V B) const
    {
        const V nHalf = hn::ShiftRight<1>(Alpha(T));
        return Channels(T, B, Alpha(B), [&](V t, V b) {
            const V q = Product(hn::Sub(K(255), t), hn::Sub(K(255), b));
            const V nRoom = hn::Sub(hn::Sub(K(256), b), q);
            return hn::Max(K(0), hn::Add(b, hn::ShiftRight<7>(hn::Mul(nRoom, nHalf))));
        });
    }
};
struct SLighten {
    HWY_INLINE V operator()(V T, V B) const { return SteppedKeep(T, B, [](V t, V b) { return hn::Max(t, b); }); }
};
struct SDarken {
    HWY_INLINE V operator()(V T, V B) const { return SteppedKeep(T, B, [](V t, V b) { return hn::Min(t, b); }); }
};
struct SDodge {
    HWY_INLINE V operator()(V T, V B) const
    {
        return UnlessClear(T, B, Stepped(T, B, K(255), [](V t, V b) {
            const V nRoom = hn::Sub(K(255), t);
            const V v = hn::Min(K(255), Quotient(hn::ShiftLeft<8>(b), hn::Max(nRoom, K(1))));
            return Select(hn::Eq(t, K(255)), K(255), v);
        }));
    }
};
struct SBurn {
    HWY_INLINE V operator()(V T, V B) const
    {
        return UnlessClear(T, B, Stepped(T, B, K(255), [](V t, V b) {
            const V nBurnt = Quotient(hn::ShiftLeft<8>(hn::Sub(K(255), b)), hn::Max(t, K(1)));
            const V v = hn::Max(K(0), hn::Sub(K(255), nBurnt));
            return Select(hn::Eq(t, K(0)), K(0), v);
        }));
    }
};
struct SSoftLight {
    HWY_INLINE V operator()(V T, V B) const
    {
        const V nA1 = hn::Add(Alpha(T), K(1));
        return Channels(T, B, Alpha(B), [&](V t, V b) {
            const V s = hn::Sub(b, hn::ShiftRight<8>(hn::Mul(b, hn::Add(b, K(1)))));
            const V k = hn::Add(hn::Mul(hn::Sub(K(128), t), nA1), K(1));
            return hn::And(hn::Sub(b, hn::ShiftRight<15>(hn::Mul(s, k))), K(255));
        });
    }
};
struct SHardLight {
    HWY_INLINE V operator()(V T, V B) const
    {
        return UnlessClear(T, B, SteppedKeep(T, B, [](V t, V b) {
            return Select(hn::Lt(t, K(128)), hn::ShiftRight<7>(hn::Mul(hn::Add(t, K(1)), b)), Burned(t, b));
        }));
    }
};
struct SProcedural {
    HWY_INLINE V operator()(V T, V B) const
    {
        return SteppedKeep(T, B, [](V t, V b) { return Select(hn::Lt(b, K(128)), Product(t, b), Screened(t, b)); });
    }
};
struct SProceduralInv {
    HWY_INLINE V operator()(V T, V B) const
    {
        return SteppedKeep(T, B, [](V t, V b) { return Select(hn::Lt(t, K(128)), Product(t, b), Screened(t, b)); });
    }
};
struct SExtrapolate {
    HWY_INLINE V operator()(V T, V B) const
    {
        const V nHalf = hn::ShiftRight<1>(Alpha(T));
        return Channels(T, B, Alpha(B), [&](V t, V b) {
            return Clamp(hn::Sub(b, hn::ShiftRight<7>(hn::Mul(hn::Sub(t, b), nHalf))));
        });
    }
};
struct SExtrapolateInv {
    HWY_INLINE V operator()(V T, V B) const
    {
        const V a = Alpha(T);
        return Channels(T, B, Alpha(B), [&](V t, V b) {
            return Clamp(hn::Add(b, hn::ShiftRight<8>(hn::Mul(hn::ShiftLeft<1>(hn::Sub(t, b)), a))));
        });
    }
};
struct SOverlay {
    HWY_INLINE V operator()(V T, V B) const
    {
        return UnlessClear(T, B, SteppedKeep(T, B, [](V t, V b) {
            return Select(hn::Lt(b, K(128)), hn::ShiftRight<7>(hn::Mul(b, hn::Add(t, K(1)))), Burned(t, b));
        }));
    }
};
struct SDifference {
    HWY_INLINE V operator()(V T, V B) const { return SteppedKeep(T, B, [](V t, V b) { return Distance(t, b); }); }
};
struct SDifferenceInv {
    HWY_INLINE V operator()(V T, V B) const
    {
        return SteppedKeep(T, B, [](V t, V b) { return hn::Sub(K(255), Distance(t, b)); });
    }
};
struct SSimilarity {
    HWY_INLINE V operator()(V T, V B) const
    {
        return SteppedKeep(T, B, [](V t, V b) { return Distance(hn::Sub(K(255), t), b); });
    }
};
struct SSimilarityInv {
    HWY_INLINE V operator()(V T, V B) const
    {
        return SteppedKeep(T, B, [](V t, V b) { return hn::Sub(K(255), Distance(hn::Sub(K(255), t), b)); });
    }
};
struct SHue {
    HWY_INLINE V operator()(V T, V B) const
    {
        const V maxT = Max3(T), cT = hn::Sub(maxT, Min3(T));
        const V maxB = Max3(B), cB = hn::Sub(maxB, Min3(B));
        const V r = Stepped(T, B, K(255), [&](V t, V) {
            return hn::Sub(maxB, Quotient(hn::Mul(hn::Sub(maxT, t), cB), hn::Max(cT, K(1))));
        });
        return UnlessClear(T, B, Select(hn::Eq(cT, K(0)), B, r));
    }
};
struct SSaturation {
    HWY_INLINE V operator()(V T, V B) const
    {
        const V cT = hn::Sub(Max3(T), Min3(T));
        const V maxB = Max3(B), cB = hn::Sub(maxB, Min3(B));
        const V r = Stepped(T, B, K(255), [&](V, V b) {
            return Clamp(hn::Sub(maxB, Quotient(hn::Mul(hn::Sub(maxB, b), cT), hn::Max(cB, K(1)))));
        });
        return UnlessClear(T, B, Select(hn::Eq(cB, K(0)), B, r));
    }
};
struct SBrightness {
    HWY_INLINE V operator()(V T, V B) const
    {
        const V a = Alpha(T);
        const V e = hn::Sub(Max3(T), Max3(B));
        const V f = Select(hn::Eq(a, K(255)), e, hn::ShiftRight<8>(hn::Mul(e, a)));
        return UnlessClear(T, B, Channels(T, B, K(255), [&](V, V b) { return Clamp(hn::Add(b, f)); }));
    }
};

// --- Rows ----------------------------------------------------------------------

// The whole row through the mode, a vector at a time; the last part vector
// goes through a padded copy, so no pixel outside the row is touched.
template <class M>
void ModeRow(CPixel* pDest, const CPixel* pTop, const CPixel* pBottom, int32_t n)
{
    const D d;
    const size_t nLanes = hn::Lanes(d);
    const size_t nCount = n > 0 ? size_t(n) : 0;
    const auto* pT = reinterpret_cast<const int32_t*>(pTop);
    const auto* pB = reinterpret_cast<const int32_t*>(pBottom);
    auto* pD = reinterpret_cast<int32_t*>(pDest);
    const M mode;
    size_t i = 0;
    for (; i + nLanes <= nCount; i += nLanes)
        hn::StoreU(mode(hn::LoadU(d, pT + i), hn::LoadU(d, pB + i)), d, pD + i);
    if (i == nCount)
        return;
    constexpr size_t kMax = HWY_MAX_BYTES / sizeof(int32_t);
    HWY_ALIGN int32_t aTop[kMax] = {}, aBottom[kMax] = {}, aOut[kMax];
    const size_t nBytes = (nCount - i) * sizeof(int32_t);
    std::memcpy(aTop, pT + i, nBytes);
    std::memcpy(aBottom, pB + i, nBytes);
    hn::Store(mode(hn::Load(d, aTop), hn::Load(d, aBottom)), d, aOut);
    std::memcpy(pD + i, aOut, nBytes);
}

RowProc ChooseRow(int nMode)
{
    static constexpr RowProc kRows[CLayerMix::eModeCount] = {
        ModeRow<SOver>, ModeRow<SUnder>, ModeRow<SInto>, ModeRow<SReplace>, nullptr,
        ModeRow<SMultiply>, ModeRow<SMultiplyNorm>, ModeRow<SScreen>, ModeRow<SScreenNorm>,
        ModeRow<SLighten>, ModeRow<SDarken>, ModeRow<SDodge>, ModeRow<SBurn>, ModeRow<SSoftLight>,
        ModeRow<SHardLight>, ModeRow<SProcedural>, ModeRow<SProceduralInv>, ModeRow<SExtrapolate>,
        ModeRow<SExtrapolateInv>, ModeRow<SOverlay>, ModeRow<SDifference>, ModeRow<SDifferenceInv>,
        ModeRow<SSimilarity>, ModeRow<SSimilarityInv>, ModeRow<SHue>, ModeRow<SSaturation>,
        ModeRow<SBrightness>, ColourRow};
    return unsigned(nMode) < CLayerMix::eModeCount ? kRows[nMode] : nullptr;
}

}  // namespace HWY_NAMESPACE
}  // namespace MixRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace MixRow {

HWY_EXPORT(ChooseRow);

RowProc ForMode(int nMode) { return HWY_DYNAMIC_DISPATCH(ChooseRow)(nMode); }

}  // namespace MixRow
#endif
