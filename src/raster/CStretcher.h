#pragma once
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImNavBase.h"

// Copies one navigator's rectangle into another's: at the same size with
// depth conversion, or scaled. Destination first, source second. Results:
// kErrNone (also when there is nothing to do), kErrBadParam for a null or unlocked navigator,
// sizes that differ where they must be equal, a source side above
// CImageBase::kMaxSide, or a compressed destination. Depths are the bytes
// per pixel: 1, 2, 4 (CPixel) and 8 (CPixel64) convert into each other; 3 and
// the CMYK depths are only copied to their own depth. Pairs that are not
// defined write nothing and return kErrNone. No state: any thread may call these,
// writing disjoint destination pixels.
class CStretcher {
public:
    CStretcher() = delete;

    // Same-size copy with depth conversion; equal depths within one image
    // are moved overlap-safely.
    static int Blit(CImNavBase* pDest, CImNavBase* pSource);
    // Same-size copy between equal depths, first row first.
    static int FastBlit(CImNavBase* pDest, CImNavBase* pSource);
    // Bilinear scaled copy; shrinking by 2 or more on both axes box-averages
    // instead when fAllowSuperSample is not 0.
    static int StretchBlit(CImNavBase* pDest, CImNavBase* pSource, int fAllowSuperSample);
    // Box-averaged scaled copy (32<-32, 8<-32, 8<-8, 32<-8).
    static int SuperSample(CImNavBase* pDest, CImNavBase* pSource);
    // Nearest-pixel scaled copy (32<-32, 8<-8, 32<-8, 8<-32).
    static int StretchPointSample(CImNavBase* pDest, CImNavBase* pSource);
    // The 8-bit to 32-bit and 32-bit to 8-bit conversions.
    static int Blit(CImNav* pDest, CImNav8* pSource);
    static int Blit(CImNav8* pDest, CImNav* pSource);

    // Whole images: the navigators are locked here, and either image may be
    // compressed. A compressed destination is decompressed for the operation
    // and compressed again; a compressed source is read in its run-length
    // form. Blit copies the common top-left area (0 with nothing done for a
    // null, invalid or empty image); the stretches map the whole source onto
    // the whole destination. kErrOutOfMemory when an image does not lock.
    static int Blit(CImageBase* pDest, CImageBase* pSource);
    static int StretchBlit(CImageBase* pDest, CImageBase* pSource, int fAllowSuperSample);
    static int StretchPointSample(CImageBase* pDest, CImageBase* pSource);

    // A compressed source (CRLE for 4 bytes per pixel, CRLE8 otherwise) into
    // a locked navigator of 1 or 4 bytes per pixel, converting between the
    // two depths; other destination depths are left as they are. kErrBadParam for a
    // missing or unlocked navigator, a source that is not valid and
    // compressed, or damaged run data.
    static int BlitCompressed(CImNavBase* pDest, CImageBase* pSource);
    static int StretchBlitCompressed(CImNavBase* pDest, CImageBase* pSource, int fAllowSuperSample);
    static int SuperSampleCompressed(CImNavBase* pDest, CImageBase* pSource);
    static int StretchPointSampleCompressed(CImNavBase* pDest, CImageBase* pSource);
};
