#pragma once
#include "base/gCGeometry.h"
#include "raster/CImNav.h"

class CImage;

// Scaled copies of 32-bit images that weight colours by alpha, so that the
// colour of transparent pixels does not bleed into visible ones (thumbnails
// and previews). Destination first, source second. Results: kErrNone (also when
// there is nothing to do), kErrOutOfMemory when a navigator over a whole image does not
// lock, kErrBadParam for a null or unlocked navigator or a compressed source image.
//
// Enlarging, and shrinking by less than 2, samples bilinearly on the 16.16
// grid of the plain stretches; shrinking by 2 or more averages boxes of
// source pixels, with colours weighted by alpha. Box sums are 64-bit, so any
// box size is exact. No state: any thread may call these for disjoint
// destination pixels.
class CAlphaStretcher {
public:
    CAlphaStretcher() = delete;

    // Scaled copy; equal sizes are a plain Blit.
    static int StretchHiQ(CImNav* pDest, CImNav* pSource);
    // The scaled source composited over the destination.
    static int StretchHiQBlend(CImNav* pDest, CImNav* pSource);
    // As StretchHiQBlend, but only over destination pixels with alpha above
    // 0, and every destination alpha stays as it was.
    static int StretchHiQPreserveDestAlpha(CImNav* pDest, CImNav* pSource);

    // The same over whole images. A compressed destination is decompressed
    // for the call and compressed again afterwards.
    static int StretchHiQ(CImage* pDest, CImage* pSource);
    static int StretchHiQBlend(CImage* pDest, CImage* pSource);
    static int StretchHiQPreserveDestAlpha(CImage* pDest, CImage* pSource);

    // The source rectangle (in source pixels, fractions allowed) scaled onto
    // the navigator's rectangle, replacing its pixels.
    static int StretchR(CImNav* pDest, CImage* pSource, const gCRRect& rcSource);
    // The whole source scaled to the size of the navigator's image, of which
    // only the navigator's rectangle is rendered: parts rendered separately
    // join seamlessly.
    static int StretchR(CImNav* pDest, CImage* pSource);
};
