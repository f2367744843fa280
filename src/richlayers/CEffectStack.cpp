/*
 * Works out, pixel by pixel, how a layer and its effects meet the destination. The constructor
 * turns the modes into blend procedures once, so Pixel looks none up. Pixel takes a short path
 * when the drop shadow is the sole effect present; otherwise it runs LayerWithOuter, or a simpler
 * stack for an isolated layer, and passes the result to WithInner. The opacity is applied once,
 * after that. The stack keeps only the address of the gamma table, which must therefore outlive
 * it.
 */
#include "richlayers/CEffectStack.h"

#include <algorithm>

namespace {

// Half away from zero.
uint32_t Round256(float r)
{
    // The clamp keeps the value non-negative, so adding 0.5 and truncating rounds to the nearest:
    // 0.75 gives 192 and 1.0 gives 256, the full weight.
    const float v = std::clamp(r, 0.0f, 1.0f) * 256.0f;
    return uint32_t(v + 0.5f);
}

CPixel Composited(CPixel under, CPixel over, const CPixel::CGammaTable& gt)
{
    return CPixel::GammaAlphaBlend(under, over, gt);
}

} // namespace

// Only the table index is clamped to 0..2; m_Modes keeps the quality as it was given.
CEffectStack::CEffectStack(const SModes& modes, const CPixel (&colours)[kKinds], CPixel pxLight,
                           float rStrokeOpacity, const bool (&present)[kKinds], const CPixel::CGammaTable& gt)
    : m_Modes(modes), m_pLayerLow(CLayerBlend::SelectBlendProcLow(modes.m_nLayer)),
      m_pLightLow(CLayerBlend::SelectBlendProcLow(modes.m_nLight)),
      m_pFinal(CLayerBlend::m_pPixelBlendLUT[std::clamp(modes.m_nQuality, 0, 2)]), m_pxLight(pxLight),
      m_nStrokeOpacity(Round256(rStrokeOpacity)), m_pGamma(&gt)
{
    for (int32_t k = 0; k < kKinds; ++k) {
        m_apLow[k] = CLayerBlend::SelectBlendProcLow(modes.m_anEffect[k]);
        m_axColour[k] = colours[k];
        m_afPresent[k] = present[k];
        m_fAny = m_fAny || present[k];
    }
    m_fOnlyDropShadow = present[kDropShadow] && std::count(present, present + kKinds, true) == 1;
}

bool CEffectStack::Pixel(CPixel& dst, CPixel src, const uint16_t (&e)[kKinds], uint32_t nOpacity, uint32_t nSeed,
                         int fIsolated, int fShown) const
{
    // Here the other five map values are never read, so this path holds only while no other kind
    // is present.
    if (m_fOnlyDropShadow) {
        if (e[kDropShadow] == 0)
            return false;
        if (!fIsolated || fShown)
            DropShadowOnly(dst, src, e[kDropShadow], nOpacity, nSeed, fIsolated);
        return true;
    }
    if (!(e[0] | e[1] | e[2] | e[3] | e[4] | e[5]))
        return false;
    // A layer that is not the one shown on its own leaves dst as it is.
    if (fIsolated && !fShown)
        return true;
    CPixel r;
    if (!fIsolated) {
        r = LayerWithOuter(dst, src, e, nSeed);
    } else {
        // A map value of 0 needs no test: the factor 1 leaves (p >> 8) below bit 24, so the alpha
        // becomes 0 and the colour stays.
        CPixel s = Weigh(m_axColour[kDropShadow], e[kDropShadow] + 1u);
        if (e[kOuterGlow]) {
            const CPixel p2 = m_apLow[kOuterGlow](s, Weigh(m_axColour[kOuterGlow], e[kOuterGlow] + 1u), nSeed);
            s.AlphaBlend255(p2.Alpha(), p2);
        }
        r = s;
        r.AlphaBlend255(src.Alpha(), src);
    }
    r = Weigh(WithInner(r, e, nSeed), nOpacity);
    dst = fIsolated ? r : m_pFinal(dst, r, *m_pGamma);
    return true;
}

// The layer with its stroke, over its outer effects.
CPixel CEffectStack::LayerWithOuter(CPixel dst, CPixel src, const uint16_t (&e)[kKinds], uint32_t nSeed) const
{
    const CPixel::CGammaTable& gt = *m_pGamma;
    CPixel base = m_pLayerLow(dst, src, nSeed);
    if (const uint32_t e5 = e[kStroke]) {
        const CPixel B = base;
        const CPixel C5 = m_axColour[kStroke];
        const CPixel K = m_apLow[kStroke](dst, Weigh(C5, (e5 & 0xFF) + 1), nSeed);
        const uint32_t a = base.Alpha();
        // Only partly covered pixels need the edge prepared. Outside, the base takes the stroke's
        // colour at its own alpha. Otherwise it is made opaque and the stroke colour is laid on by
        // the uncovered share: at alpha 64 an opaque colour is weighed by 192, giving alpha 191.
        if (a >= 1 && a <= 254) {
            if (e5 & 0x8000) {
                base = CPixel((K.m_nValue & 0xFFFFFFu) | (base.m_nValue & 0xFF000000u));
            } else {
                base = CPixel(base.m_nValue | 0xFF000000u);
                base = Composited(base, Weigh(C5, 256 - a), gt);
            }
        }
        base = Composited(base, K, gt);
        // The map leaves the stroke's opacity out, so it is applied here by mixing back towards B,
        // the layer without its stroke; full opacity passes weight 0.
        base = CPixel::LerpPixel256(base, B, 256 - m_nStrokeOpacity);
    }
    CPixel r(0);
    if (e[kDropShadow] || e[kOuterGlow]) {
        if (e[kDropShadow])
            r = m_apLow[kDropShadow](dst, Weigh(m_axColour[kDropShadow], e[kDropShadow] + 1u), nSeed);
        if (e[kOuterGlow]) {
            // The glow blends against dst, not against the shadow already in r; the isolated path
            // in Pixel uses the shadow instead, having no destination to blend with.
            const CPixel p2 = m_apLow[kOuterGlow](dst, Weigh(m_axColour[kOuterGlow], e[kOuterGlow] + 1u), nSeed);
            r.AlphaBlend255(p2.Alpha(), p2);
        }
    }
    return Composited(r, base, gt);
}

// The emboss and the inner effects over the layer.
CPixel CEffectStack::WithInner(CPixel r, const uint16_t (&e)[kKinds], uint32_t nSeed) const
{
    const CPixel::CGammaTable& gt = *m_pGamma;
    if (const uint32_t e4 = e[kEmboss]) {
        // Bit 12 picks the side: 0x1080 draws the effect colour at factor 129, 0x0080 the light
        // colour at the same factor.
        const CPixel E = (e4 & 0x1000) ? m_apLow[kEmboss](r, Weigh(m_axColour[kEmboss], (e4 & 0xFF) + 1), nSeed)
                                       : m_pLightLow(r, Weigh(m_pxLight, (e4 & 0xFF) + 1), nSeed);
        r = Composited(r, E, gt);
    }
    if (e[kInnerShadow] || e[kInnerGlow]) {
        // Both inner effects are blended against the same r before either is laid on it, so the
        // glow's blend does not see the shadow.
        const CPixel i1 = e[kInnerShadow]
                              ? m_apLow[kInnerShadow](r, Weigh(m_axColour[kInnerShadow], e[kInnerShadow] + 1u), nSeed)
                              : CPixel(0);
        const CPixel i3 = e[kInnerGlow]
                              ? m_apLow[kInnerGlow](r, Weigh(m_axColour[kInnerGlow], e[kInnerGlow] + 1u), nSeed)
                              : CPixel(0);
        r = Composited(Composited(r, i1, gt), i3, gt);
    }
    return r;
}

void CEffectStack::DropShadowOnly(CPixel& dst, CPixel src, uint32_t e0, uint32_t nOpacity, uint32_t nSeed,
                                  int fIsolated) const
{
    const CPixel S = Weigh(m_axColour[kDropShadow], e0 + 1);
    if (!fIsolated) {
        const CPixel a = m_pLayerLow(dst, src, nSeed);
        const CPixel b = m_apLow[kDropShadow](dst, S, nSeed);
        dst = m_pFinal(dst, Weigh(Composited(b, a, *m_pGamma), nOpacity), *m_pGamma);
        return;
    }
    // The layer shown on its own: its colour over the shadow's, moved by
    // its alpha, at the shadow's alpha.
    const uint32_t sa = src.Alpha();
    CPixel result = S;
    if (sa == 255) {
        result = src;
    } else if (sa != 0 && !src.SameColour(S)) {
        // Stretches the alpha to a weight out of 256: 128 gives 129, and 254 gives 255.
        const uint32_t w = (sa * 0x40807fu) >> 22;
        uint32_t v = S.m_nValue & 0xFF000000u;
        for (int nShift = 0; nShift <= 16; nShift += 8) {
            const uint32_t d = CPixel::ChannelAt(S.m_nValue, nShift), t = CPixel::ChannelAt(src.m_nValue, nShift);
            // The two cases keep the unsigned difference from wrapping. With w = 129, moving from
            // 100 to 200 gives 150, and so does moving from 200 to 100.
            const uint32_t c = t >= d ? d + (((t - d) * w + 127) >> 8) : d - (((d - t) * w + 127) >> 8);
            v |= c << nShift;
        }
        result = CPixel(v);
    }
    dst = Weigh(result, nOpacity);
}
