/*
 * Mixes pixels in plain or pigment mode and prepares the lookups that pigment mode reads. Blend
 * settles equal colours itself and hands others to the mixer of the current mode. In pigment mode
 * LerpPixel and WaterBlend come back to it, turning a weight into an alpha. The constructor goes
 * through SetProfile, so table and lookups agree from the start.
 */
#include "brushes/CBlendingProfile.h"

using namespace mixmath;

namespace {

// Luma runs 0..255 and both chroma parts are centred on 0, without the usual offset of 128, so
// weighted sums need no correction and a grey has chroma 0 up to float error.
struct SYcc {
    float y, cb, cr;
};

SYcc ToYcc(CPixel px)
{
    const float r = float(px.Red()), g = float(px.Green()), b = float(px.Blue());
    return {0.299f * r + 0.587f * g + 0.114f * b, -0.16874f * r - 0.33126f * g + 0.5f * b,
            0.5f * r - 0.41869f * g - 0.08131f * b};
}

// Channels rounded; a channel that float error pushes past the byte range
// is held to it rather than wrapped.
uint32_t ChannelOf(float v)
{
    const int32_t n = Round(v);
    return uint32_t(n < 0 ? 0 : n > 255 ? 255 : n);
}

CPixel FromYcc(const SYcc& c, uint32_t alpha)
{
    const uint32_t r = ChannelOf(c.y + 1.402f * c.cr);
    const uint32_t g = ChannelOf(c.y - 0.344133f * c.cb - 0.71414f * c.cr);
    const uint32_t b = ChannelOf(c.y + 1.772f * c.cb);
    return CPixel((alpha << 24) | (r << 16) | (g << 8) | b);
}

// (1 - s) p + s q in YCbCr.
SYcc MixYcc(const SYcc& p, float wp, const SYcc& q, float wq)
{
    return {wp * p.y + wq * q.y, wp * p.cb + wq * q.cb, wp * p.cr + wq * q.cr};
}

// Which table entries each sextant's lookup mixes, in lookup order.
constexpr int kLutEntries[6][3] = {{0, 6, 2}, {5, 8, 4}, {1, 7, 0}, {3, 6, 5}, {2, 8, 1}, {4, 7, 3}};
constexpr uint32_t kPureHues[6] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF};

} // namespace

CPixel mixmath::TruncStepColour(CPixel v, CPixel t, uint32_t k)
{
    // Channels round back toward v: from 10 to 13 by 128 the move is 384 >> 8 = 1, giving 11,
    // while 13 to 10 gives 12. A k of 256 lands on t.
    uint32_t n = v.m_nValue & 0xFF000000;
    for (int shift = 0; shift <= 16; shift += 8)
        n |= TruncStep(CPixel::ChannelAt(v.m_nValue, shift), CPixel::ChannelAt(t.m_nValue, shift), k) << shift;
    return CPixel(n);
}

void CBlendingProfile::CBlendComponentLUT::Set(CPixel hue, CPixel mix0, CPixel mix1, CPixel mix2)
{
    const CPixel order[4] = {mix0, mix1, mix2, hue};
    for (int i = 0; i < 4; ++i) {
        a[3 * i] = float(order[i].Red()) / 255;
        a[3 * i + 1] = float(order[i].Green()) / 255;
        a[3 * i + 2] = float(order[i].Blue()) / 255;
    }
}

void CBlendingProfile::CBlendComponentLUT::Entry(int n, float rgb[3]) const
{
    for (int c = 0; c < 3; ++c)
        rgb[c] = a[3 * n + c];
}

const CBlendingProfile::CBlendingProfileTable& CBlendingProfile::DefaultTable()
{
    static const CBlendingProfileTable table = {{CPixel(0xFF807010), CPixel(0xFF00F0A0), CPixel(0xFFB010A0),
                                                 CPixel(0xFF2020C0), CPixel(0xFFC02020), CPixel(0xFF00F000),
                                                 CPixel(0xFF606060), CPixel(0xFF608050), CPixel(0xFF00F020)}};
    return table;
}

CBlendingProfile& CBlendingProfile::Shared()
{
    static CBlendingProfile profile;
    return profile;
}

CBlendingProfile::CBlendingProfile() { SetProfile(DefaultTable()); }

void CBlendingProfile::SetProfile(const CBlendingProfileTable& table)
{
    m_ProfileTable = table;
    for (int s = 0; s < 6; ++s) {
        const int* e = kLutEntries[s];
        // A pair is reached from both of its hues: red with green is entry 0 of row 0 and entry 2
        // of row 2, both colour 0. Writing m_ProfileTable directly would leave these copies stale.
        m_aComponentLUT[s].Set(CPixel(kPureHues[s]), table.aColours[e[0]], table.aColours[e[1]],
                               table.aColours[e[2]]);
    }
}

CPixel CBlendingProfile::Blend(CPixel a, CPixel b) const
{
    if (a.SameColour(b)) {
        if (b.Alpha() == 0)
            return a;
        if (b.Alpha() == 255 || a.Alpha() == 0)
            return b;
        return WithAlpha(a, CPixel::CompositeAlpha16(Alpha16(a.Alpha()), Alpha16(b.Alpha())) >> 8);
    }
    return m_fProfileMixing ? PigmentBlend(a, b) : PlainBlend(a, b);
}

CPixel CBlendingProfile::PlainBlend(CPixel a, CPixel b) const
{
    if (b.Alpha() == 255)
        return b;
    if (b.Alpha() == 0)
        return a;
    if (a.Alpha() == 0)
        return b;
    const float alphaA = float(a.Alpha()) / 255, alphaB = float(b.Alpha()) / 255;
    // The two weights below add up to 1 because alpha is their shared divisor. With both alphas
    // 128, alpha is about 0.752, A weighs 0.332 and B 0.668, and the result has alpha 192. The
    // returns above keep alpha over 0.
    const float alpha = 1 - (1 - alphaA) * (1 - alphaB);
    const SYcc mix = MixYcc(ToYcc(a), (1 - alphaB) * alphaA / alpha, ToYcc(b), alphaB / alpha);
    return FromYcc(mix, uint32_t(Round(255 * alpha)));
}

CPixel CBlendingProfile::MixedColour(CPixel a, CPixel b, float w) const
{
    return Blend(WithAlpha(a, 255), WithAlpha(b, uint32_t(Round(255 * w))));
}

CPixel CBlendingProfile::LerpPixel(CPixel a, CPixel b, float x) const
{
    // An empty side lends no colour, only a lower alpha: empty toward alpha 200 by 0.25 gives B's
    // colour at 50.
    if (a.Alpha() == 0)
        return b.Alpha() == 0 ? CPixel(0) : WithAlpha(b, uint32_t(Round(x * float(b.Alpha()))));
    if (b.Alpha() == 0)
        return WithAlpha(a, uint32_t(Round((1 - x) * float(a.Alpha()))));
    if (!m_fProfileMixing)
        return CPixel::LerpPixel256(a, b, uint32_t(Round(256 * x)));
    const float alpha = float(a.Alpha()) + (float(b.Alpha()) - float(a.Alpha())) * x;
    return WithAlpha(MixedColour(a, b, x), uint32_t(Round(alpha)));
}

CPixel CBlendingProfile::WaterBlend(CPixel p1, CPixel p2, CPixel p3, float x) const
{
    if (x >= 1)
        return p3;
    CPixel q = p2;
    if (p2.Alpha() == 0)
        q = p1;
    else if (p2.Alpha() != 255 && m_fProfileMixing)
        q = Blend(p1, p2);
    else if (p2.Alpha() != 255) {
        const float a2 = float(p2.Alpha()) / 255;
        // The wash is laid as if p1 were opaque, whatever its alpha, and q comes out opaque.
        q = FromYcc(MixYcc(ToYcc(p1), 1 - a2, ToYcc(p2), a2), 255);
    }
    if (m_fProfileMixing)
        return LerpPixel(q, p3, x);
    if (q.SameColour(p3))
        return q;
    // This step keeps q's alpha; p3's counts only in pigment mode or once x reaches 1.
    return TruncStepColour(q, p3, uint32_t(Round(256 * x)));
}
