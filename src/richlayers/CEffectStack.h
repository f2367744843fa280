#pragma once
#include <cstdint>

#include "base/CPixel.h"
#include "canvas/CLayerBlend.h"

// How one layer's effects meet its pixels, chosen once per row: the blend
// procedures of the layer's mode, of each effect's mode and of the emboss
// light, the effect colours, and which effects have a map to draw.
//
// A pixel with map values e0..e5 (drop shadow, inner shadow, outer glow,
// inner glow, emboss, stroke) is drawn as a stack: the outer effects (drop
// shadow, outer glow) and the stroke under and around the layer's paint,
// the emboss and the inner effects over it, each effect's colour blended by
// its own mode against what lies under it and weighed by its map value;
// the stack then meets the destination once, at the layer's opacity.
class CEffectStack {
public:
    static constexpr int32_t kKinds = 6;
    enum EKind : int32_t { kDropShadow, kInnerShadow, kOuterGlow, kInnerGlow, kEmboss, kStroke };

    // Modes of the layer and the effects (and the emboss light), and the
    // quality of the final composite (0 none, 1 opaque, 2 source-over).
    struct SModes {
        int32_t m_nLayer = 0;
        int32_t m_anEffect[kKinds] = {};
        int32_t m_nLight = CLayerBlend::kScreen;
        int32_t m_nQuality = 2;
    };

    CEffectStack() = default;
    CEffectStack(const SModes& modes, const CPixel (&colours)[kKinds], CPixel pxLight, float rStrokeOpacity,
                 const bool (&present)[kKinds], const CPixel::CGammaTable& gt);

    bool AnyEffect() const { return m_fAny; }
    bool OnlyDropShadow() const { return m_fOnlyDropShadow; }
    bool Present(int32_t nKind) const { return m_afPresent[nKind]; }
    const SModes& Modes() const { return m_Modes; }
    CPixel Colour(int32_t nKind) const { return m_axColour[nKind]; }
    CPixel Light() const { return m_pxLight; }
    uint32_t StrokeOpacity() const { return m_nStrokeOpacity; }
    const CPixel::CGammaTable& Gamma() const { return *m_pGamma; }

    // The reference for one pixel: false, dst untouched, when the pixel has
    // no effect value (the caller draws it plainly); otherwise true, with
    // the layer's pixel src and its effects composited onto dst at the
    // opacity (0..256). In isolated mode the result replaces dst, and only
    // for the layer shown.
    bool Pixel(CPixel& dst, CPixel src, const uint16_t (&e)[kKinds], uint32_t nOpacity, uint32_t nSeed,
               int fIsolated, int fShown) const;

    // p with its alpha replaced by the top byte of (p >> 8) x f: f = 0..256
    // weighs the alpha, as v + 1 gives an effect colour at map value v.
    static CPixel Weigh(CPixel p, uint32_t f) { return CPixel((((p.m_nValue >> 8) * f) & 0xFF000000u) | (p.m_nValue & 0xFFFFFFu)); }

private:
    void DropShadowOnly(CPixel& dst, CPixel src, uint32_t e0, uint32_t nOpacity, uint32_t nSeed, int fIsolated) const;
    // The layer with its stroke over its outer effects; then the emboss and
    // the inner effects over that.
    CPixel LayerWithOuter(CPixel dst, CPixel src, const uint16_t (&e)[kKinds], uint32_t nSeed) const;
    CPixel WithInner(CPixel r, const uint16_t (&e)[kKinds], uint32_t nSeed) const;

    SModes m_Modes;
    CLayerBlend::LowBlendProc m_pLayerLow = nullptr;
    CLayerBlend::LowBlendProc m_apLow[kKinds] = {};
    CLayerBlend::LowBlendProc m_pLightLow = nullptr;
    CLayerBlend::FinalCompositeProc m_pFinal = nullptr;
    CPixel m_axColour[kKinds];
    CPixel m_pxLight;
    uint32_t m_nStrokeOpacity = 256;
    bool m_afPresent[kKinds] = {};
    bool m_fAny = false;
    bool m_fOnlyDropShadow = false;
    const CPixel::CGammaTable* m_pGamma = nullptr;
};
