/*
 * Combines a top and a bottom, pixel by pixel, into a destination under one of seven blend rules.
 * A rule works in integers on one colour channel at a time. The public forms wrap each side as a
 * navigator or constant source, the mode picks the rule once, and the walk then applies it over
 * the area. Image forms reach the same path through navigators. A separate helper derives
 * companion hues.
 */
#include "raster/CPixelMix.h"

#include <cmath>

#include "raster/CMixWalk.h"

namespace {

// floor (x / 256) of a signed value.
int32_t Div256(int32_t x) { return x >> 8; }

// fn (tc, bc, a) in each colour channel, kept to 8 bits; the bottom's alpha.
// A transparent top leaves the bottom unchanged unless fAtZero is set.
template <bool fAtZero = false, class F>
uint32_t Channels(CPixel T, CPixel B, F fn)
{
    const int32_t a = int32_t(T.Alpha());
    if (!fAtZero && a == 0)
        return B.m_nValue;
    uint32_t nResult = B.m_nValue & 0xFF000000u;
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        const int32_t tc = int32_t(CPixel::ChannelAt(T.m_nValue, nShift));
        const int32_t bc = int32_t(CPixel::ChannelAt(B.m_nValue, nShift));
        // The mask wraps instead of saturating (256 would become 0), so a rule has to keep its own
        // result within 0..255.
        nResult |= (uint32_t(fn(tc, bc, a)) & 0xFF) << nShift;
    }
    return nResult;
}

// m at full top alpha, else bc moved toward m by a / 256.
int32_t Weighted(int32_t m, int32_t bc, int32_t a) { return a == 255 ? m : bc + Div256(a * (m - bc)); }

CPixel Normal(CPixel T, CPixel B)
{
    return CPixel(Channels(T, B, [](int32_t tc, int32_t bc, int32_t a) {
        // Full alpha is a case of its own because a / 256 stops short: 0 over 255 would end at 1.
        // The + 1 offsets the floor: 255 over 0 at alpha 128 gives 128, not 127.
        return a == 255 ? tc : bc + Div256(a * (tc - bc + 1));
    }));
}

CPixel Multiply(CPixel T, CPixel B)
{
    return CPixel(Channels(T, B, [](int32_t tc, int32_t bc, int32_t a) {
        // tc + 1 makes a top of 255 neutral: (256 * bc) >> 8 is bc. A top of 127 over 200 gives
        // 100.
        return Weighted(((tc + 1) * bc) >> 8, bc, a);
    }));
}

// Worked on inverted values.
CPixel Screen(CPixel T, CPixel B)
{
    return CPixel(Channels(T, B, [](int32_t tc, int32_t bc, int32_t a) {
        const int32_t ib = 255 - bc;
        // At full alpha, top 128 over bottom 55 has ib 200, which halves to 100 and inverts back
        // to 155.
        return 255 - Weighted((ib * (256 - tc)) >> 8, ib, a);
    }));
}

CPixel Overlay(CPixel T, CPixel B)
{
    return CPixel(Channels(T, B, [](int32_t tc, int32_t bc, int32_t a) {
        // The split at 128 keeps both products at 254 or less. The lower formula would reach 256
        // for bc 128 under a top of 255, which the channel mask turns into 0.
        const int32_t m = bc >= 128 ? 255 - (((255 - bc) * (256 - tc)) >> 7) : (bc * (tc + 1)) >> 7;
        return Weighted(m, bc, a);
    }));
}

CPixel Dodge(CPixel T, CPixel B)
{
    return CPixel(Channels(T, B, [](int32_t tc, int32_t bc, int32_t a) {
        // Moves bc toward 256 by a * (tc + 1) / 65536. That fraction peaks at 65280 / 65536, so
        // the result stays at 255 or less without a clamp.
        return ((bc << 16) + a * (tc + 1) * (256 - bc)) >> 16;
    }));
}

CPixel Burn(CPixel T, CPixel B)
{
    return CPixel(Channels(T, B, [](int32_t tc, int32_t bc, int32_t a) {
        // The factor stays positive, at least 256 of 65536, so no clamp at 0 is needed. Top 128 at
        // full alpha takes 200 to 100.
        return ((65536 - a * (256 - tc)) * bc) >> 16;
    }));
}

// Applied to every pixel, a transparent top included.
CPixel SoftLight(CPixel T, CPixel B)
{
    return CPixel(Channels<true>(T, B, [](int32_t tc, int32_t bc, int32_t a) {
        // d is the room to move: 0 at both ends of the range and 64 at bc 128. At full alpha a top
        // of 0 takes 128 to 64, and 255 takes it to 192. Even at alpha 0, a top above 129 raises
        // bc by 1 where d is not 0, because the shift floors.
        const int32_t d = bc - ((bc * (bc + 1)) >> 8);
        return bc - ((d * ((128 - tc) * (a + 1) + 1)) >> 15);
    }));
}

// Runs walk with the pixel rule of the mode; an unknown mode does nothing.
template <class TWalk>
int WithMode(int nMode, TWalk walk)
{
    switch (nMode) {
    case CPixelMix::eNormal: return walk(Normal);
    case CPixelMix::eMultiply: return walk(Multiply);
    case CPixelMix::eScreen: return walk(Screen);
    case CPixelMix::eOverlay: return walk(Overlay);
    case CPixelMix::eDodge: return walk(Dodge);
    case CPixelMix::eBurn: return walk(Burn);
    case CPixelMix::eSoftLight: return walk(SoftLight);
    default: return kErrNone;
    }
}

template <class STop, class SBottom>
int RunMix(CImNav* pDest, const STop& top, const SBottom& bottom, int nMode)
{
    // An unknown mode returns before the walk starts, so the navigators are not examined then.
    return WithMode(nMode, [&](auto fn) { return MixWalk<CPixel>(pDest, top, bottom, fn); });
}

using Nav = TNavSource<CPixel, CImNav>;
using Value = TValueSource<CPixel>;

// x - 1 past a full turn.
float Wrap(float x) { return x > 1 ? x - 1 : x; }
// x reduced into 0..1.
float Mod1(float x)
{
    const float r = std::fmod(x, 1.0f);
    // fmod keeps the sign of x, so -0.03 needs a turn added to become 0.97.
    return r < 0 ? r + 1 : r;
}

// Appends the hues in order; the first failure's code.
int Append(gCArray<float>* pOut, std::initializer_list<float> hues)
{
    // Hues added before a failure stay in the array.
    for (float h : hues)
        if (const int nErr = pOut->Add(h); nErr != kErrNone)
            return nErr;
    return kErrNone;
}

} // namespace

int CPixelMix::Mix(CImNav* pDest, CImNav* pTop, CImNav* pBottom, int nMode)
{
    return RunMix(pDest, Nav{pTop}, Nav{pBottom}, nMode);
}

int CPixelMix::Mix(CImNav* pDest, CImNav* pTop, CPixel pxBottom, int nMode)
{
    return RunMix(pDest, Nav{pTop}, Value{pxBottom}, nMode);
}

int CPixelMix::Mix(CImNav* pDest, CPixel pxTop, CImNav* pBottom, int nMode)
{
    return RunMix(pDest, Value{pxTop}, Nav{pBottom}, nMode);
}

int CPixelMix::Mix(CImage* pDest, CImage* pTop, CImage* pBottom, int nMode)
{
    // The lambda receives navigators, so its Mix resolves to the navigator form and does not
    // recurse.
    return MixImages<CImNav>(pDest, pTop, pBottom,
                             [nMode](CImNav* d, CImNav* t, CImNav* b) { return Mix(d, t, b, nMode); });
}

// Each mode's four forms are Mix with that mode.
#define PICTOVA_PHOTO_MIX_FORMS(Name)                                                                      \
    int CPixelMix::Name(CImNav* pDest, CImNav* pTop, CImNav* pBottom) { return Mix(pDest, pTop, pBottom, e##Name); } \
    int CPixelMix::Name(CImage* pDest, CImage* pTop, CImage* pBottom) { return Mix(pDest, pTop, pBottom, e##Name); } \
    int CPixelMix::Name(CImNav* pDest, CImNav* pTop, CPixel pxBottom) { return Mix(pDest, pTop, pxBottom, e##Name); } \
    int CPixelMix::Name(CImNav* pDest, CPixel pxTop, CImNav* pBottom) { return Mix(pDest, pxTop, pBottom, e##Name); }

// The name is also pasted into the enumerator, so it has to match both.
PICTOVA_PHOTO_MIX_FORMS(Normal)
PICTOVA_PHOTO_MIX_FORMS(Multiply)
PICTOVA_PHOTO_MIX_FORMS(Screen)
PICTOVA_PHOTO_MIX_FORMS(Overlay)
PICTOVA_PHOTO_MIX_FORMS(Dodge)
PICTOVA_PHOTO_MIX_FORMS(Burn)
PICTOVA_PHOTO_MIX_FORMS(SoftLight)

#undef PICTOVA_PHOTO_MIX_FORMS

int CPixelMix::GetComplementaryColours(float h, int nScheme, gCArray<float>* pOut)
{
    if (!pOut)
        return kErrNone;
    switch (nScheme) {
    case 1:
        // Wrap leaves exactly 1 alone: hue 0.5 yields 1, not 0.
        return Append(pOut, {Wrap(h + 0.5f)});
    case 2: {
        const float h1 = Wrap(h + 0.333f);
        return Append(pOut, {h1, Wrap(h1 + 0.333f)});
    }
    case 3: {
        const float h1 = Wrap(h + 0.25f);
        const float h2 = Wrap(h1 + 0.25f);
        return Append(pOut, {h1, h2, Wrap(h2 + 0.25f)});
    }
    case 4:
        // h - 0.0833 can be negative, which Wrap would not bring back into range.
        return Append(pOut, {Mod1(h + 0.0833f), Mod1(h - 0.0833f)});
    case 5:
        return Append(pOut, {Mod1(h + 0.4166f), Mod1(h - 0.4166f)});
    default:
        return kErrNone;
    }
}
