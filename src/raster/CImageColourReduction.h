#pragma once
#include <cstdint>

#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "base/CPixel.h"

// Colour reductions of a 32-bit image into a second image of the same size:
// median-cut palettes (in RGB or in packed LAB, mapped plainly or with error
// diffusion), per-channel and HLS posterisation, and island cleaning. The
// destination comes first and the source second. Results: kErrNone, kErrOutOfMemory when a
// navigator does not lock or scratch memory runs out, kErrBadParam for bad arguments
// (null, invalid or equal images, sizes that differ, counts out of range).
// Static operations only; no state, so any thread may call them on images
// of its own.
class CImageColourReduction {
public:
    CImageColourReduction() = delete;

    // --- Median cut -------------------------------------------------------

    // Reduces the source to a palette of at most nColours (1..32768) found by
    // median cut in RGB, each pixel keeping its alpha; a non-zero fDither
    // maps with error diffusion. Transparent pixels are copied unchanged. A
    // count outside 1..32768 leaves the destination an exact copy.
    static int Quantize(CImage* pDest, CImage* pSource, int nColours, int fDither);
    // The same with the cut and the distances in packed LAB codes.
    static int QuantizeViaLAB(CImage* pDest, CImage* pSource, int nColours, int fDither);

    // Packed LAB code of a pixel's colour: scaled L in bits 20..31 (0..4095),
    // scaled a in bits 10..19 and scaled b in bits 0..9 (0..1023 each).
    static uint32_t PackLAB(CPixel px);
    // The opaque colour of a packed LAB code.
    static CPixel UnpackLAB(uint32_t nCode);

    // Which order a box's entries are selected in: by the red, green or blue
    // byte of a pixel, or by the L, a or b field of a packed LAB code.
    static bool CoordinatePointComparatorR(CPixel p, CPixel q);
    static bool CoordinatePointComparatorG(CPixel p, CPixel q);
    static bool CoordinatePointComparatorB(CPixel p, CPixel q);
    static bool CoordinatePointComparatorLABL(CPixel p, CPixel q);
    static bool CoordinatePointComparatorLABA(CPixel p, CPixel q);
    static bool CoordinatePointComparatorLABB(CPixel p, CPixel q);

    // How the three components of a working entry are laid out and weighed.
    // RGB entries are pixels; transparent pixels other than a box's first do
    // not widen its bounds.
    struct CRGBLayout {
        static constexpr int kShift[3] = {16, 8, 0};
        static constexpr uint32_t kMask[3] = {0xFF, 0xFF, 0xFF};
        static constexpr int kWeight[3] = {1, 1, 1};
        static constexpr bool kSkipTransparent = true;
        static constexpr bool (*kLess[3])(CPixel, CPixel) = {
            CoordinatePointComparatorR, CoordinatePointComparatorG, CoordinatePointComparatorB};
    };
    // LAB entries are packed codes held in pixel words; every code counts,
    // and the a and b distances weigh four times as much as L's.
    struct CLABLayout {
        static constexpr int kShift[3] = {20, 10, 0};
        static constexpr uint32_t kMask[3] = {0xFFF, 0x3FF, 0x3FF};
        static constexpr int kWeight[3] = {1, 4, 4};
        static constexpr bool kSkipTransparent = false;
        static constexpr bool (*kLess[3])(CPixel, CPixel) = {
            CoordinatePointComparatorLABL, CoordinatePointComparatorLABA, CoordinatePointComparatorLABB};
    };

    // One box of the cut: a contiguous run of the working array and the
    // per-component bounds of its entries, packed like the entries. A box
    // owns no memory.
    template <class TLayout>
    struct CBoxT {
        uint32_t m_nMin = 0;
        uint32_t m_nMax = 0;
        CPixel* m_pPixels = nullptr;
        int32_t m_nCount = 0;

        // Recomputes the bounds from the entries (the first always counts).
        void Shrink();
        // The component with the largest range (earlier wins ties) and that
        // range, the box's order in the cut.
        int WidestComponent() const;
        int32_t Key() const;
    };
    using Block = CBoxT<CRGBLayout>;
    using BlockLAB = CBoxT<CLABLayout>;

    // --- Per-channel, HLS and island reductions ---------------------------

    // Keeps in each of red, green and blue only the nRed, nGreen, nBlue
    // (1..255) most frequent values of the opaque pixels and moves every other
    // value to the nearest kept one (the lower at equal distance). Counts of
    // 255, 255, 255 copy the image.
    static int QuantizeChannels(CImage* pDest, CImage* pSource, unsigned char nRed, unsigned char nGreen,
                                unsigned char nBlue);
    static int QuantizeChannels(CImNav& dest, CImNav& source, unsigned char nRed, unsigned char nGreen,
                                unsigned char nBlue);
    // The same on hue, lightness and saturation; greys stay grey.
    static int ReduceHLS(CImage* pDest, CImage* pSource, unsigned char nHue, unsigned char nLightness,
                         unsigned char nSaturation);
    static int ReduceHLS(CImNav& dest, CImNav& source, unsigned char nHue, unsigned char nLightness,
                         unsigned char nSaturation);
    // Replaces each pixel by the first pixel of the most frequent luminance
    // of the opaque pixels in the nSize x nSize window (2..50) around it, or
    // by transparent black when there are none. The source is always read as
    // it was: navigators that share pixels are served from a copy.
    static int Island(CImage* pDest, CImage* pSource, int nSize);
    static int Island(CImNav& dest, CImNav& source, int nSize);

    // One entry of a channel's histogram.
    struct CChanElem {
        uint32_t m_nQty;
        uint8_t m_nIndex;

        // QuickSort orders: most frequent first; ascending values.
        static int QtySortProc(const void* pFirst, const void* pSecond, unsigned long long nContext);
        static int IndexSortProc(const void* pFirst, const void* pSecond, unsigned long long nContext);
    };

private:
    // kErrBadParam for a null, invalid or repeated image or sizes that differ, else kErrNone.
    static int CheckImages(CImage* pDest, CImage* pSource);
    template <class TLayout>
    static int MedianCut(CImage* pDest, CImage* pSource, int nColours, int fDither);
};
