#pragma once
#include <algorithm>
#include <cstdint>

#include "raster/CLayerMix.h"

// The per-channel rules of the layer mix modes, written once over a packed
// word of kChannels colour channels of kBits each with the alpha above them
// (32-bit pixels: 3 x 8 bits; 64-bit pixels: 3 x 16; mono words: 1 x 16).
// Each family's procedures in CLayerMix32/64/Mono.cpp call these with their
// own word type; the 8-bit constants 255, 256 and 128 become kMax, 2^kBits
// and 2^(kBits - 1). All arithmetic is exact in 64 bits; ">>" on a negative
// value is a division rounded toward minus infinity.
template <class TWord, int kBits, int kChannels>
struct TLayerMixRules {
    using W = TWord;
    using I = int64_t;
    static constexpr I kMax = (I(1) << kBits) - 1;
    static constexpr I kHalf = I(1) << (kBits - 1);
    static constexpr int kAlphaShift = kBits * kChannels;
    static constexpr W kColourMask = (W(1) << kAlphaShift) - 1;

    static I Alpha(W w) { return I(w >> kAlphaShift) & kMax; }
    static I Channel(W w, int i) { return I(w >> (i * kBits)) & kMax; }
    static I Clamp(I v) { return std::clamp<I>(v, 0, kMax); }
    static W WithAlpha(W w, I a) { return (w & kColourMask) | W(a) << kAlphaShift; }

    // The result of fn (t, b) in every colour channel, with alpha nAlpha.
    template <class F>
    static W Channels(W T, W B, I nAlpha, F fn)
    {
        W r = W(nAlpha) << kAlphaShift;
        for (int i = 0; i < kChannels; ++i)
            r |= W(fn(Channel(T, i), Channel(B, i))) << (i * kBits);
        return r;
    }

    // The shared alpha step: v at full top alpha, else b moved toward v by a.
    static I Step(I v, I b, I a) { return a == kMax ? v : b + (((v - b) * a) >> kBits); }
    // b moved toward x by half the alpha over half the range (the "a / 2 / 128"
    // weight), limited to 0..kMax.
    static I HalfStep(I x, I b, I a) { return Clamp(b + (((x - b) * (a >> 1)) >> (kBits - 1))); }

    // fn (t, b) gives the value v of a channel; the alpha step applies it.
    template <class F>
    static W Stepped(W T, W B, I nAlpha, F fn)
    {
        const I a = Alpha(T);
        return Channels(T, B, nAlpha, [&](I t, I b) { return Step(fn(t, b), b, a); });
    }
    // Stepped, keeping B's alpha.
    template <class F>
    static W Stepped(W T, W B, F fn)
    {
        return Stepped(T, B, Alpha(B), fn);
    }

    static I Max(W w)
    {
        I m = 0;
        for (int i = 0; i < kChannels; ++i)
            m = std::max(m, Channel(w, i));
        return m;
    }
    static I Min(W w)
    {
        I m = kMax;
        for (int i = 0; i < kChannels; ++i)
            m = std::min(m, Channel(w, i));
        return m;
    }

    // --- The modes every family shares ------------------------------------

    // Composite is the family's "top over bottom".
    template <class C>
    static W Into(W T, W B, C fnComposite)
    {
        const I a = I((T >> kBits) * W(Alpha(B) + 1) >> kAlphaShift) & kMax;
        return fnComposite(WithAlpha(T, a), B);
    }
    static W Dissolve(W T, W B, CLayerMix::CMixRandom& rnd)
    {
        const I rho = I(rnd.Next()) & kMax;
        return rho > Alpha(T) ? B : (B & ~kColourMask) | (T & kColourMask);
    }
    static W Multiply(W T, W B)
    {
        return Stepped(T, B, [](I t, I b) { return (t * b) >> kBits; });
    }
    static W MultiplyNorm(W T, W B)
    {
        const I a = Alpha(T);
        return Channels(T, B, Alpha(B), [a](I t, I b) {
            const I m = (t * b) >> (kBits - 1);
            const I v = a == kMax ? m : b + (((m - b) * (a >> 1)) >> (kBits - 1));
            return std::min(v, kMax);
        });
    }
    static W Screen(W T, W B)
    {
        return Stepped(T, B, [](I t, I b) { return kMax - (((kMax - t) * (kMax - b)) >> kBits); });
    }
    static W ScreenNorm(W T, W B)
    {
        const I a = Alpha(T);
        return Channels(T, B, Alpha(B), [a](I t, I b) {
            const I q = ((kMax - t) * (kMax - b)) >> (kBits - 1);
            return std::max<I>(0, b + (((kMax + 1 - b - q) * (a >> 1)) >> (kBits - 1)));
        });
    }
    static W Lighten(W T, W B)
    {
        return Stepped(T, B, [](I t, I b) { return std::max(t, b); });
    }
    static W Darken(W T, W B)
    {
        return Stepped(T, B, [](I t, I b) { return std::min(t, b); });
    }
    // s = b - b (b + 1) / 2^kBits, k = (half - t) (a + 1) + 1, moved by
    // s k / 2^(2 kBits - 1); the low kBits of the result are kept.
    static W SoftLight(W T, W B)
    {
        const I a = Alpha(T);
        return Channels(T, B, Alpha(B), [a](I t, I b) {
            const I s = b - ((b * (b + 1)) >> kBits);
            const I k = (kHalf - t) * (a + 1) + 1;
            return (b - ((s * k) >> (2 * kBits - 1))) & kMax;
        });
    }
    static W HardLight(W T, W B)
    {
        if (Alpha(T) == 0)
            return B;
        return Stepped(T, B, [](I t, I b) { return t < kHalf ? ((t + 1) * b) >> (kBits - 1) : Burned(t, b); });
    }
    static W Procedural(W T, W B)
    {
        return Stepped(T, B, [](I t, I b) { return b < kHalf ? Product(t, b) : Screened(t, b); });
    }
    static W ProceduralInv(W T, W B)
    {
        return Stepped(T, B, [](I t, I b) { return t < kHalf ? Product(t, b) : Screened(t, b); });
    }
    static W Extrapolate(W T, W B)
    {
        const I a = Alpha(T);
        return Channels(T, B, Alpha(B), [a](I t, I b) { return Clamp(b - (((t - b) * (a >> 1)) >> (kBits - 1))); });
    }
    static W ExtrapolateInv(W T, W B)
    {
        const I a = Alpha(T);
        return Channels(T, B, Alpha(B), [a](I t, I b) { return Clamp(b + ((2 * (t - b) * a) >> kBits)); });
    }
    static W Overlay(W T, W B)
    {
        if (Alpha(T) == 0)
            return B;
        return Stepped(T, B, [](I t, I b) { return b < kHalf ? (b * (t + 1)) >> (kBits - 1) : Burned(t, b); });
    }
    static W Difference(W T, W B)
    {
        return Stepped(T, B, [](I t, I b) { return t > b ? t - b : b - t; });
    }
    static W DifferenceInv(W T, W B)
    {
        return Stepped(T, B, [](I t, I b) { return kMax - (t > b ? t - b : b - t); });
    }
    static W Similarity(W T, W B)
    {
        return Stepped(T, B, [](I t, I b) { return kMax - t > b ? kMax - t - b : b - (kMax - t); });
    }
    static W SimilarityInv(W T, W B)
    {
        return Stepped(T, B, [](I t, I b) { return kMax - (kMax - t > b ? kMax - t - b : b - (kMax - t)); });
    }
    // T's hue at B's brightness and colourfulness; nAlpha is the result's.
    static W Hue(W T, W B, I nAlpha)
    {
        const I maxT = Max(T), cT = maxT - Min(T);
        const I maxB = Max(B), cB = maxB - Min(B);
        if (Alpha(T) == 0 || cT == 0)
            return B;
        return Stepped(T, B, nAlpha, [&](I t, I) { return maxB - (maxT - t) * cB / cT; });
    }
    // B's hue and brightness with T's colourfulness; nAlpha is the result's.
    // A top more colourful than the bottom would push B's smallest channels
    // below 0 (into the neighbouring field of the word): they stop at 0.
    static W Saturation(W T, W B, I nAlpha)
    {
        const I cT = Max(T) - Min(T);
        const I maxB = Max(B), cB = maxB - Min(B);
        if (Alpha(T) == 0 || cB == 0)
            return B;
        return Stepped(T, B, nAlpha, [&](I, I b) { return Clamp(maxB - (maxB - b) * cT / cB); });
    }

private:
    // t b / half, the dark half of the contrast modes.
    static I Product(I t, I b) { return (t * b) >> (kBits - 1); }
    // max - (max - t)(max - b) / half, the light half.
    static I Screened(I t, I b) { return kMax - (((kMax - t) * (kMax - b)) >> (kBits - 1)); }
    // max - (max - b)(max + 1 - t) / half, the light half of HardLight and Overlay.
    static I Burned(I t, I b) { return kMax - (((kMax - b) * (kMax + 1 - t)) >> (kBits - 1)); }
};
