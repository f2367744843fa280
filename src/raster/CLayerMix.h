#pragma once
#include <cstdint>

#include "raster/CImNav.h"
#include "raster/CImNav64.h"
#include "raster/CImage.h"
#include "raster/CImage64.h"
#include "base/CPixel.h"
#include "raster/CPixel64.h"

// The 28 layer mix modes: a top pixel combined with a bottom pixel, in three
// families: 32-bit CPixel, 64-bit CPixel64 (16 bits per channel) and mono
// words (a 16-bit alpha in bits 16..31 over a 16-bit grey in bits 0..15).
// Each mode is a procedure of its own; GetMixFunction* map a mode number to
// it, and the Mix* forms apply a mode over navigators or whole images.
// Static operations only.
//
// Every Mix form takes the destination first, then the top, then the bottom.
// The destination may be the top or the bottom itself: each pixel is read
// before its result is stored. Results: kErrNone done (also for an empty area);
// kErrBadParam for a missing or unlocked navigator, a missing or empty image, or a
// mode outside 0..27; kErrOutOfMemory when an image form cannot lock an image.
class CLayerMix {
public:
    CLayerMix() = delete;

    enum EMixMode : int {
        eOver, eUnder, eInto, eReplace, eDissolve, eMultiply, eMultiplyNorm, eScreen, eScreenNorm,
        eLighten, eDarken, eDodge, eBurn, eSoftLight, eHardLight, eProcedural, eProceduralInv,
        eExtrapolate, eExtrapolateInv, eOverlay, eDifference, eDifferenceInv, eSimilarity,
        eSimilarityInv, eHue, eSaturation, eBrightness, eColour,
        eModeCount
    };

    // The random source of the dissolve modes (two multiply-with-carry
    // generators). A Mix call runs its own source from (0, 0), so its result
    // never depends on earlier calls or on the thread that runs it.
    struct CMixRandom {
        uint32_t z = 0;
        uint32_t w = 0;
        // One step; the low bits of the result are the dissolve threshold.
        uint32_t Next()
        {
            z = 36969 * (z & 0xFFFF) + (z >> 16) + 214013;
            w = 18000 * (w & 0xFFFF) + (w >> 16) + 0x9E3779B9u;
            return z ^ w;
        }
    };
    // The source the two-argument dissolve procedures step: one per thread
    // (from (0, 0) when the thread starts), shared by the three families.
    static thread_local CMixRandom m_rndRand;

    using MixProc = CPixel (*)(CPixel pxTop, CPixel pxBottom);
    using MixProc64 = CPixel64 (*)(const CPixel64& pxTop, const CPixel64& pxBottom);
    using MixProcMono = unsigned (*)(unsigned nTop, unsigned nBottom);

    // The procedure of a mode; null for a mode outside 0..27.
    static MixProc GetMixFunction(int nMode);
    static MixProc64 GetMixFunction64(int nMode);
    static MixProcMono GetMixFunctionMono(int nMode);

    static int Mix(CImNav* pDest, CImNav* pTop, CImNav* pBottom, int nMode);
    static int Mix(CImage* pDest, CImage* pTop, CImage* pBottom, int nMode);
    static int Mix(CImNav* pDest, CImNav* pTop, CPixel pxBottom, int nMode);
    static int Mix(CImNav* pDest, CPixel pxTop, CImNav* pBottom, int nMode);

    static int Mix64(CImNav64* pDest, CImNav64* pTop, CImNav64* pBottom, int nMode);
    static int Mix64(CImage64* pDest, CImage64* pTop, CImage64* pBottom, int nMode);
    static int Mix64(CImNav64* pDest, CImNav64* pTop, const CPixel64& pxBottom, int nMode);
    static int Mix64(CImNav64* pDest, const CPixel64& pxTop, CImNav64* pBottom, int nMode);

    // Each 32-bit element of the navigators or images is one mono word.
    static int MixMono(CImNav* pDest, CImNav* pTop, CImNav* pBottom, int nMode);
    static int MixMono(CImage* pDest, CImage* pTop, CImage* pBottom, int nMode);
    static int MixMono(CImNav* pDest, CImNav* pTop, unsigned nBottom, int nMode);
    static int MixMono(CImNav* pDest, unsigned nTop, CImNav* pBottom, int nMode);

    // --- 32-bit procedures (top, bottom) -----------------------------------
    static CPixel Over(CPixel T, CPixel B);
    static CPixel Under(CPixel T, CPixel B);
    static CPixel Into(CPixel T, CPixel B);
    static CPixel Replace(CPixel T, CPixel B);
    static CPixel Dissolve(CPixel T, CPixel B);
    static CPixel Dissolve(CPixel T, CPixel B, CMixRandom& rnd);
    static CPixel Multiply(CPixel T, CPixel B);
    static CPixel MultiplyNorm(CPixel T, CPixel B);
    static CPixel Screen(CPixel T, CPixel B);
    static CPixel ScreenNorm(CPixel T, CPixel B);
    static CPixel Lighten(CPixel T, CPixel B);
    static CPixel Darken(CPixel T, CPixel B);
    static CPixel Dodge(CPixel T, CPixel B);
    static CPixel Burn(CPixel T, CPixel B);
    static CPixel SoftLight(CPixel T, CPixel B);
    static CPixel HardLight(CPixel T, CPixel B);
    static CPixel Procedural(CPixel T, CPixel B);
    static CPixel ProceduralInv(CPixel T, CPixel B);
    static CPixel Extrapolate(CPixel T, CPixel B);
    static CPixel ExtrapolateInv(CPixel T, CPixel B);
    static CPixel Overlay(CPixel T, CPixel B);
    static CPixel Difference(CPixel T, CPixel B);
    static CPixel DifferenceInv(CPixel T, CPixel B);
    static CPixel Similarity(CPixel T, CPixel B);
    static CPixel SimilarityInv(CPixel T, CPixel B);
    static CPixel Hue(CPixel T, CPixel B);
    static CPixel Saturation(CPixel T, CPixel B);
    static CPixel Brightness(CPixel T, CPixel B);
    static CPixel Colour(CPixel T, CPixel B);

    // --- 64-bit procedures -------------------------------------------------
    static CPixel64 Over64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Under64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Into64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Replace64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Dissolve64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Dissolve64(const CPixel64& T, const CPixel64& B, CMixRandom& rnd);
    static CPixel64 Multiply64(const CPixel64& T, const CPixel64& B);
    static CPixel64 MultiplyNorm64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Screen64(const CPixel64& T, const CPixel64& B);
    static CPixel64 ScreenNorm64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Lighten64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Darken64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Dodge64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Burn64(const CPixel64& T, const CPixel64& B);
    static CPixel64 SoftLight64(const CPixel64& T, const CPixel64& B);
    static CPixel64 HardLight64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Procedural64(const CPixel64& T, const CPixel64& B);
    static CPixel64 ProceduralInv64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Extrapolate64(const CPixel64& T, const CPixel64& B);
    static CPixel64 ExtrapolateInv64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Overlay64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Difference64(const CPixel64& T, const CPixel64& B);
    static CPixel64 DifferenceInv64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Similarity64(const CPixel64& T, const CPixel64& B);
    static CPixel64 SimilarityInv64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Hue64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Saturation64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Brightness64(const CPixel64& T, const CPixel64& B);
    static CPixel64 Colour64(const CPixel64& T, const CPixel64& B);

    // --- Mono procedures ---------------------------------------------------
    static unsigned OverMono(unsigned T, unsigned B);
    static unsigned UnderMono(unsigned T, unsigned B);
    static unsigned IntoMono(unsigned T, unsigned B);
    static unsigned ReplaceMono(unsigned T, unsigned B);
    static unsigned DissolveMono(unsigned T, unsigned B);
    static unsigned DissolveMono(unsigned T, unsigned B, CMixRandom& rnd);
    static unsigned MultiplyMono(unsigned T, unsigned B);
    static unsigned MultiplyNormMono(unsigned T, unsigned B);
    static unsigned ScreenMono(unsigned T, unsigned B);
    static unsigned ScreenNormMono(unsigned T, unsigned B);
    static unsigned LightenMono(unsigned T, unsigned B);
    static unsigned DarkenMono(unsigned T, unsigned B);
    static unsigned DodgeMono(unsigned T, unsigned B);
    static unsigned BurnMono(unsigned T, unsigned B);
    static unsigned SoftLightMono(unsigned T, unsigned B);
    static unsigned HardLightMono(unsigned T, unsigned B);
    static unsigned ProceduralMono(unsigned T, unsigned B);
    static unsigned ProceduralInvMono(unsigned T, unsigned B);
    static unsigned ExtrapolateMono(unsigned T, unsigned B);
    static unsigned ExtrapolateInvMono(unsigned T, unsigned B);
    static unsigned OverlayMono(unsigned T, unsigned B);
    static unsigned DifferenceMono(unsigned T, unsigned B);
    static unsigned DifferenceInvMono(unsigned T, unsigned B);
    static unsigned SimilarityMono(unsigned T, unsigned B);
    static unsigned SimilarityInvMono(unsigned T, unsigned B);
    static unsigned HueMono(unsigned T, unsigned B);
    static unsigned SaturationMono(unsigned T, unsigned B);
    static unsigned BrightnessMono(unsigned T, unsigned B);
    static unsigned ColourMono(unsigned T, unsigned B);
};
