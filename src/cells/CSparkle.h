#pragma once
#include <cstdint>

#include "base/CPixel.h"

// The glitter glow: glints left in the half-size sparkle map by the lighting
// are blurred and added to the lit image around them.
class CSparkle {
public:
    // A block of pixels, nStride pixels from row to row.
    struct SPixels {
        CPixel* m_p;
        int32_t m_nWidth;
        int32_t m_nHeight;
        int32_t m_nStride;

        CPixel* Row(int32_t y) const { return m_p + int64_t(y) * m_nStride; }
    };

    // The 3-tap blur (1, 2, 1) of red, green and blue, rows then columns,
    // from source into a destination of the same size (it may be the source);
    // every output pixel is opaque. With the threshold only pixels beside a
    // bright one (red + green + blue above 191) keep their blur, the others
    // become black. Returns 1 when the threshold is off or some pixel passed
    // it (0 skips the columns pass: nothing to glow).
    static int TriFilter(const SPixels& dest, const SPixels& source, bool fThreshold);

    // TriFilter's two runs (thresholded, then plain) of the sparkle map into
    // the filtered map, as three passes over bands of rows nFirst..nLast, so
    // that bands can run side by side: each pass reads only the map the one
    // before it wrote (sparkle to filtered, filtered to scratch of the same
    // size, scratch to filtered). All of one pass must finish before the next
    // starts. GlintRows returns whether some pixel of its rows passed the
    // threshold (none: nothing to glow); pLine is scratch of the map's width.
    static bool GlintRows(const SPixels& sparkle, const SPixels& filtered, int32_t nFirst, int32_t nLast);
    static void GlintColumnsBlurRows(const SPixels& filtered, const SPixels& scratch, int32_t nFirst, int32_t nLast,
                                     CPixel* pLine);
    static void BlurColumns(const SPixels& scratch, const SPixels& filtered, int32_t nFirst, int32_t nLast);

    // One pass of the 3-tap blur over n pixels into pOut (not an input):
    // along a row (its ends clamped), or across the rows before and after
    // one. Returns whether some pixel passed the threshold. Several pixels
    // at a time where the processor allows, bit for bit the scalar forms.
    static bool FilterAlong(const CPixel* pIn, int32_t n, CPixel* pOut, bool fThreshold);
    static bool FilterAcross(const CPixel* pBefore, const CPixel* pRow, const CPixel* pAfter, int32_t n, CPixel* pOut,
                             bool fThreshold);
    static bool FilterAlongScalar(const CPixel* pIn, int32_t n, CPixel* pOut, bool fThreshold);
    static bool FilterAcrossScalar(const CPixel* pBefore, const CPixel* pRow, const CPixel* pAfter, int32_t n,
                                   CPixel* pOut, bool fThreshold);

    // Adds the glow of the filtered map to pixels x0..x1 of image row y;
    // pure white pixels stay, over-bright channels spill into the others.
    // Several pixels at a time where the processor allows, bit for bit
    // GlowScalar.
    static void Glow(CPixel* pRow, int32_t x0, int32_t x1, int32_t y, const SPixels& filtered);
    // The pixel-by-pixel form of Glow, the definition of its result.
    static void GlowScalar(CPixel* pRow, int32_t x0, int32_t x1, int32_t y, const SPixels& filtered);
};
