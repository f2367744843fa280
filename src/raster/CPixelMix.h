#pragma once
#include "base/gCArray.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "base/CPixel.h"

// The photo mix modes: a top and a bottom (navigators, whole images, or a
// constant colour on either side) combined into a destination, destination
// first. The result keeps the bottom's alpha; the top's alpha weighs the
// mode. Each pixel is read before the destination pixel at its place is
// written, so the destination may be the top or the bottom itself. The
// area is the smallest width and height of the navigators taking part.
//
// Results: kErrNone done; kErrBadParam for a missing or unlocked navigator, or a missing or
// empty image; kErrOutOfMemory when an image form cannot lock an image. Mix with a mode
// outside 0..6 does nothing and returns kErrNone. Static operations only.
class CPixelMix {
public:
    CPixelMix() = delete;

    enum EMixMode : int { eNormal, eMultiply, eScreen, eOverlay, eDodge, eBurn, eSoftLight, eModeCount };

    static int Mix(CImNav* pDest, CImNav* pTop, CImNav* pBottom, int nMode);
    static int Mix(CImage* pDest, CImage* pTop, CImage* pBottom, int nMode);
    static int Mix(CImNav* pDest, CImNav* pTop, CPixel pxBottom, int nMode);
    static int Mix(CImNav* pDest, CPixel pxTop, CImNav* pBottom, int nMode);

    static int Normal(CImNav* pDest, CImNav* pTop, CImNav* pBottom);
    static int Normal(CImage* pDest, CImage* pTop, CImage* pBottom);
    static int Normal(CImNav* pDest, CImNav* pTop, CPixel pxBottom);
    static int Normal(CImNav* pDest, CPixel pxTop, CImNav* pBottom);
    static int Multiply(CImNav* pDest, CImNav* pTop, CImNav* pBottom);
    static int Multiply(CImage* pDest, CImage* pTop, CImage* pBottom);
    static int Multiply(CImNav* pDest, CImNav* pTop, CPixel pxBottom);
    static int Multiply(CImNav* pDest, CPixel pxTop, CImNav* pBottom);
    static int Screen(CImNav* pDest, CImNav* pTop, CImNav* pBottom);
    static int Screen(CImage* pDest, CImage* pTop, CImage* pBottom);
    static int Screen(CImNav* pDest, CImNav* pTop, CPixel pxBottom);
    static int Screen(CImNav* pDest, CPixel pxTop, CImNav* pBottom);
    static int Overlay(CImNav* pDest, CImNav* pTop, CImNav* pBottom);
    static int Overlay(CImage* pDest, CImage* pTop, CImage* pBottom);
    static int Overlay(CImNav* pDest, CImNav* pTop, CPixel pxBottom);
    static int Overlay(CImNav* pDest, CPixel pxTop, CImNav* pBottom);
    static int Dodge(CImNav* pDest, CImNav* pTop, CImNav* pBottom);
    static int Dodge(CImage* pDest, CImage* pTop, CImage* pBottom);
    static int Dodge(CImNav* pDest, CImNav* pTop, CPixel pxBottom);
    static int Dodge(CImNav* pDest, CPixel pxTop, CImNav* pBottom);
    static int Burn(CImNav* pDest, CImNav* pTop, CImNav* pBottom);
    static int Burn(CImage* pDest, CImage* pTop, CImage* pBottom);
    static int Burn(CImNav* pDest, CImNav* pTop, CPixel pxBottom);
    static int Burn(CImNav* pDest, CPixel pxTop, CImNav* pBottom);
    static int SoftLight(CImNav* pDest, CImNav* pTop, CImNav* pBottom);
    static int SoftLight(CImage* pDest, CImage* pTop, CImage* pBottom);
    static int SoftLight(CImNav* pDest, CImNav* pTop, CPixel pxBottom);
    static int SoftLight(CImNav* pDest, CPixel pxTop, CImNav* pBottom);

    // Appends to pOut the hues (0..1) of the companion colours of hue h:
    // scheme 1 the complement, 2 a triad, 3 a tetrad, 4 the two analogous
    // hues, 5 the split complements. Other schemes, or a null array, add
    // nothing. kErrNone, or kErrOutOfMemory when memory runs out.
    static int GetComplementaryColours(float h, int nScheme, gCArray<float>* pOut);
};
