#pragma once
#include <cstdint>

#include "base/CPixel.h"

// The procedures that combine one source pixel with one destination pixel
// under a layer's blend mode (0..27), and the height procedures of the bump
// modes. The high forms lay the mode's result over the destination with a
// final composite chosen by the quality (0 none, 1 opaque gamma blend, 2
// gamma source-over); the low forms give the mode's colour alone.
//
// A blender keeps its own final composite; the dissolve seed travels with
// every call. Nothing is shared between compositing jobs, so render workers
// and a merge may composite at once, each at its own quality.
class CLayerBlend {
public:
    using ColourBlendProc = CPixel (*)(CPixel pxDest, CPixel pxSource, const CPixel::CGammaTable& gt, uint32_t nSeed);
    using LowBlendProc = CPixel (*)(CPixel pxDest, CPixel pxSource, uint32_t nSeed);
    using FinalCompositeProc = CPixel (*)(CPixel pxDest, CPixel pxBlended, const CPixel::CGammaTable& gt);
    using BumpBlendProc = int32_t (*)(int32_t nDest, int32_t nSource, int32_t nWeight);

    enum EMode : int32_t {
        kNormal = 0, kDarken, kLighten, kHue, kSaturation, kColour, kLuminosity, kMultiply, kScreen, kDissolve,
        kOverlay, kHardLight, kSoftLight, kDifference, kExclusion, kDodge, kBurn, kLinearBurn, kLinearDodge,
        kVividLight, kLinearLight, kPinLight, kHardMix, kScreen2, kLinearBurn2, kMultiply2, kPassThrough,
        kWaterColour, kModeCount
    };
    enum EBumpMode : int32_t { kBumpMax = 0, kBumpReplace = 1, kBumpAdd = 2 };

    CLayerBlend();

    void SetBlendProc(int32_t nMode, int32_t nQuality);
    void SetLayerAndShadowBlendProc(int32_t nLayerMode, int32_t nShadowMode, int32_t nQuality);
    void SetBumpBlendProc(int32_t nBumpMode);
    // The high form of the mode at the quality; the quality's final composite
    // for 0, 26 and values out of range.
    static ColourBlendProc SelectBlendProc(int32_t nMode, int32_t nQuality);
    // Whether the mode's high form is the quality's final composite alone:
    // normal, pass-through and modes out of range.
    static bool IsFinalCompositeOnly(int32_t nMode)
    {
        return nMode <= kNormal || nMode >= kModeCount || nMode == kPassThrough;
    }
    static LowBlendProc SelectBlendProcLow(int32_t nMode);
    static BumpBlendProc SelectBumpBlendProc(int32_t nBumpMode);
    // The modes only this program has for a mode: 7 -> 25, 8 -> 23, 17 -> 24,
    // 23..27 themselves, all others 0.
    static int32_t PictovaOnlyBlendMode(int32_t nMode);

    // The blend procedure with the blender's own final composite.
    CPixel Blend(CPixel pxDest, CPixel pxSource, const CPixel::CGammaTable& gt, uint32_t nSeed) const
    {
        return m_pColourBlendProc(pxDest, pxSource, gt, nSeed);
    }

    static CPixel FinalCompositeNone(CPixel pxDest, CPixel pxBlended, const CPixel::CGammaTable& gt);
    static CPixel FinalCompositeNoneLow(CPixel pxDest, CPixel pxSource, uint32_t nSeed);
    // The dissolve seed of column x of row y of list entry nIndex, nWidth wide.
    static uint32_t Seed(int32_t x, int32_t y, int32_t nWidth, int32_t nIndex)
    {
        return uint32_t(x) + uint32_t(y) * uint32_t(nWidth) + uint32_t(nIndex) * 0x9E3779B9u;
    }
    // The dissolve draw n (0..255) of a seed.
    static uint32_t DissolveNoise(uint32_t nSeed);
    // The transparency adjustment weight t (2..256) over a destination alpha.
    static uint32_t TransparencyWeight(uint32_t nDestAlpha) { return ((256 - nDestAlpha) * 0x810101u) >> 23; }

    static int32_t BumpBlendMax(int32_t nDest, int32_t nSource, int32_t nWeight);
    static int32_t BumpBlendReplace(int32_t nDest, int32_t nSource, int32_t nWeight);
    static int32_t BumpBlendAdd(int32_t nDest, int32_t nSource, int32_t nWeight);

    static const FinalCompositeProc m_pPixelBlendLUT[3];
    // Pairs of (mode, string id) in mode order, and of (bump mode, string id).
    static const int32_t m_anBlendModeTranslationTable[kModeCount][2];
    static const int32_t m_anBumpBlendModeTranslationTable[3][2];

    ColourBlendProc m_pColourBlendProc;
    BumpBlendProc m_pBumpBlendProc = &BumpBlendMax;
    LowBlendProc m_pLayerBlendProcLow = &FinalCompositeNoneLow;
    LowBlendProc m_pShadowBlendProcLow = &FinalCompositeNoneLow;
    FinalCompositeProc m_pPixelBlendProc;
};
